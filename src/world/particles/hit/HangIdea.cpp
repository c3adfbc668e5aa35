/*
 * Runs a timed grab that ends in a swap of two characters. Update follows the victim, drops the
 * particle as soon as the owner leaves its attack, and calls Swap once when frame runs out. Draw
 * works from frame and the stored location alone.
 */
#include "world/particles/hit/HangIdea.h"

#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

namespace {

Character* Victim(const Particle& p) { return LiveChar(p.flags); }

// Tests just the four corners of a box 32 wide, from 80 above the point to 20 below it.
bool Clear(Vector2 at) {
    for (Vector2 o : {Vector2{-16, 20}, Vector2{16, 20}, Vector2{-16, -80}, Vector2{16, -80}})
        if (CharCols::TestCol(at + o, false, 0)) return false;
    return true;
}

void Wisps(Vector2 at) {
    for (int list : {PM::FORE_SUB, PM::BACK_SUB}) {
        const Vector2 loc = at + RV(-10, 10, -120, 0);
        PM::AddParticle(list, PC::WISP, loc, {0, 0}, R(1, 2), 0, -1, -1);
    }
}

// Tries twelve heights from the owner's location up to 110 above it and takes the first that is
// clear and on the victim's layer. If none fits, the victim stays where it was.
void Swap(Character& owner, Character& victim, const Particle& p) {
    Vector2 spot = victim.loc;
    const int layer = CharCols::GetLayer(victim.loc + Vector2{0, -10});
    for (int k = 0; k < 12; k++) {
        Vector2 at = owner.loc + Vector2{0, -10.0f * k};
        if (CharCols::GetLayer(at + Vector2{0, -10}) == layer && Clear(at)) {
            spot = at;
            break;
        }
    }
    // Saved before the victim is moved, since the owner takes over both values.
    const Vector2 old = victim.loc;
    const int oldFace = victim.face;
    victim.face = owner.face;
    victim.loc = spot;
    victim.traj = {0, 0};
    victim.anim.SetAnimation("noose", true, true);
    victim.state = Character::STATE_AIR;
    owner.loc = old;
    owner.face = oldFace;
    for (int i = 0; i < 8; i++) {
        Wisps(spot);
        Wisps(old);
    }
    victim.update.lastGroundedLoc.Y = victim.loc.Y;
    victim.update.Damage(victim.loc + Vector2{0, -70},
                         victim.stats.GetAdjustedDamage(owner.stats.GetAttackVal(p, 0), 0), 0);
}

}  // namespace

void HangIdea::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    fx::Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void HangIdea::Update(Particle& p, float frameTime) {
    p.frame -= frameTime;
    Character* owner = GetOwner(p);
    if (owner == nullptr || owner->anim.animName != "attack") {
        p.exists = false;
        return;
    }
    Character* victim = Victim(p);
    // With no live victim the marks stay at the last place.
    if (victim != nullptr) p.loc = victim->loc + Vector2{0, -40};
    if (p.frame > 0) return;
    p.exists = false;
    if (victim != nullptr && victim != owner && victim->dyingFrame <= 0 && victim->hp > 0)
        Swap(*owner, *victim, p);
}

void HangIdea::Draw(Particle& p, float) {
    float a = (LIFE - p.frame) / LIFE;
    if (p.frame < 0.2f) a *= p.frame / 2;
    // The marks close from 160 to 70 over the three seconds, while frame in the angle turns the
    // ring.
    const float reach = 160 - (LIFE - p.frame) * 30;
    for (int k = 0; k < 4; k++) {
        const float ang = k / 4.0f * Trig::TWO_PI + p.frame;
        DrawCellAt(p.loc + Dir(ang) * reach + Vector2{0, -40}, 0, {1, 0.1f}, ang, 1, 1, 1, a);
    }
}
