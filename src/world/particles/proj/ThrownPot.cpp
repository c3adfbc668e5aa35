/*
 * Flies a spinning pot until it meets the map, or for some kinds a body, then lets the kind decide
 * what it leaves. ThrownPot::Update does the moving, testing and sound and calls the virtual Break
 * once, after clearing exists. Break gets the place before the last move as well as the pot
 * itself, whose loc may by then lie inside a wall. Particles that act for the thrower are given
 * p.owner, while the ones added for looks get -1.
 */
#include "world/particles/proj/ThrownPot.h"

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "content/MonsterDef.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/proj/Missile.h"
#include "content/KindNames.h"

using namespace fx;

void ThrownPot::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    p.rotation = Trig::PI / 2;
    // PotsFire reads aux as its kind, so a pot of fire needs it set to 0 after this Init.
    p.aux = 1;
    p.rDir = SpinSign(traj, false);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void ThrownPot::Update(Particle& p, float frameTime) {
    p.traj.Y += GRAVITY * frameTime;
    const Vector2 old = p.loc;
    p.rotation += p.rDir * frameTime * 20;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    Missile::ThrowPuff(p, f0, LIFE, 4.9f);
    // A pot whose time runs out in the air vanishes without a sound or a Break.
    if (!p.exists) return;
    // The map is tested first, so a pot already in a wall does not strike a body too. Kinds that
    // do not break on bodies never reach CheckHit.
    const bool hit = CharCols::TestCol(p.loc, false, 0) || (BreaksOnBodies() && HitManager::CheckHit(p));
    if (!hit) return;
    p.exists = false;
    WorldSound::Play3DSound(Cue(), p.loc, WorldSound::RANGE_CLOSE);
    Break(p, old);
}

void ThrownPot::Draw(Particle& p, float) {
    DrawCellAt(p.loc, Cell(p), {Scale(), Scale()}, p.rotation, 1, 1, 1, p.frame * 2);
}

// Only X keeps part of the throw: at 800 px/s it is 200 plus or minus 400. Y is drawn afresh and
// always points up, however fast the pot fell.
Vector2 ThrownPot::Splash(const Particle& p) {
    Vector2 v = p.traj * 0.25f + RV(-400, 400, -200, 0);
    v.Y = R(-800, -100);
    return v;
}

void Firepot::Break(Particle& p, Vector2 old) const {
    for (int i = 0; i < 4; i++)
        PM::AddParticle(PM::FORE_ADD, PC::FLAME_TRAIL, old, p.traj * 0.25f + RV(-400, 400, -200, 0), 0.5f, 0, 0,
                        p.owner);
}

void Waterpot::Break(Particle& p, Vector2 old) const {
    // These eight carry the owner and the hits; the drops below are only for show.
    for (int i = 0; i < 8; i++) PM::AddParticle(PM::FORE_NORMAL, PC::WATER_HIT, old, Splash(p), 0, 0, 0, p.owner);
    for (int i = 0; i < 24; i++) {
        const Vector2 v = Splash(p);
        const float s = R(0.25f, 1);
        PM::AddParticle(i % 2 == 0 ? PM::BACK_ADD : PM::FORE_ADD, PC::HOLY_WATER, old, v, s, 0, 0, -1);
        // The refracting twin shares the drop's velocity and size, so that both set out as one.
        PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_HOLY_WATER, old, v, s, 0, 0, -1);
    }
}

void BloodPot::Break(Particle& p, Vector2 old) const {
    for (int i = 0; i < 8; i++) PM::AddParticle(PM::FORE_NORMAL, PC::BLOOD_HIT, old, Splash(p), 0, 0, 0, p.owner);
    for (int i = 0; i < 12; i++) {
        const Vector2 splash = Splash(p);
        // Scales the whole splash by one random factor, so the spray fills the space between the
        // pot and the farthest drops.
        const Vector2 v = splash * R(0, 1);
        const float s = R(0.1f, 2);
        // The add may yield no particle, so the result is tested before aux is written. It is
        // written afterwards because AddParticle takes no aux.
        if (Particle* q = At(PM::FORE_SUB, PM::AddParticle(PM::FORE_SUB, PC::BLOOD_SPRAY, p.loc, v, s, 0, 0, -1)))
            q->aux = 1;
        if (Particle* q = At(PM::BACK_REFRACT,
                             PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SPRAY, p.loc, v, s, 0, 0, -1)))
            q->aux = 1;
    }
}

void PotsFire::Break(Particle& p, Vector2 old) const {
    if (Particle* q = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::POTS_FIRE_CHASERS, old,
                                                         {0, R(-300, -100)}, 0, 0, 0, p.owner)))
        q->aux = p.aux;
    if (p.aux == 1)
        for (int i = 0; i < 3; i++)
            PM::AddParticle(PM::FORE_ADD, PC::NOVA_SOURCE, p.loc, {0, 0}, 5, R(0, Trig::TWO_PI), 0, -1);
}

// Counts living characters by the name in their definition, passing over those that have none.
int PotsPoison::LiveOfKind(const char* kind) {
    int n = 0;
    for (const Character& c : CharMgr::character) {
        if (!c.exists) continue;
        const MonsterDef* def = c.GetDef();
        if (def != nullptr && def->name == kind) n++;
    }
    return n;
}

void PotsPoison::Break(Particle& p, Vector2 old) const {
    // With nine blobs alive one more is added, and with ten none is. The goo and the cloud below
    // come either way.
    if (LiveOfKind(KindNames::BLOB) < MAX_BLOBS) {
        Character* blob =
            CharMgr::Get(CharMgr::AddCharacter(KindNames::BLOB, old, RI(0, 2), -1, Character::TEAM_BAD_GUYS));
        if (blob != nullptr) {
            blob->aggrod = true;
            blob->charAI.alertMode = CharAI::ALERT_MODE_ACTIVE;
            blob->anim.SetAnimation("land", true, false);
            blob->spawnedChild = true;
        }
    }
    for (int i = 0; i < 10; i++) {
        const Vector2 traj = RV(-500, 500, -500, 0);
        PM::AddParticle(PM::FORE_SUB, PC::GOO_SPURT, old, traj, R(0.5f, 3), 0, 0, -1);
    }
    PM::AddParticle(PM::FORE_NORMAL, PC::POISON_BARF, old, {0, -100}, 0, 0, 0, p.owner);
}

void PotsAux::Break(Particle& p, Vector2 old) const {
    PM::AddParticle(PM::FORE_SUB, PC::POTS_AUX_GAS, old, {0, 0}, 0, 0, 0, p.owner);
}

void Egg::Break(Particle& p, Vector2 old) const {
    PM::AddParticle(PM::FORE_NORMAL, PC::POISON_BARF, p.loc, {0, -300}, 0, 0, 0, p.owner);
    // Starts 10 px above the place before the impact, so that the search for ground below begins
    // over the surface. The hatchling is then set on that ground, even if the egg broke on a body
    // in the air.
    Character* hatchling =
        CharMgr::Get(CharMgr::AddCharacter(KindNames::SLIMELING, old + Vector2{0, -10}, RI(0, 2), -1, Character::TEAM_BAD_GUYS));
    if (hatchling == nullptr) return;
    hatchling->loc.Y = CharCols::GetGround(hatchling->loc);
    hatchling->anim.SetAnimation("egg");
}
