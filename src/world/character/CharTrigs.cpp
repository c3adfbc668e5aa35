/*
 * Turns the trigger markers among an animation frame's parts into game events such as hit probes,
 * projectiles, spells, blood, quakes and spawned characters. Both UpdateTrigs forms lead to Run,
 * which walks the parts, places a marker in the world with GetGeometry, charges its stamina and
 * passes it to Fire, which acts itself or calls a helper. State on the object carries over between
 * calls: steering sets the torso goal that later poses follow, and lastFlame joins successive
 * flames into one stream. CharTrigEffects shares the walk and sees a part before its trigger is
 * considered.
 */
#include "world/character/CharTrigs.h"

#include <cmath>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/HitManager.h"
#include "content/Animation.h"
#include "content/CharDef.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/MonsterDef.h"
#include "content/Triggers.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "world/game/QuakeManager.h"
#include "world/player/Player.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/LevelMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerInv.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "menu/WriteMessage.h"
#include "world/online/OnlineServiceMgr.h"
#include "core/GameClock.h"
#include "content/KindNames.h"

namespace {

using PM = ParticleManager;
using PC = ParticleCatalog;

float R(float a, float b) { return Rand::GetRandomFloat(a, b); }
// A random offset in [-x, x] by [-y, y].
Vector2 Jitter(float x, float y) { return Rand::GetRandomVec2(-x, x, -y, y); }
Vector2 Jitter(float n) { return Jitter(n, n); }
// Zero counts as positive, so a speed multiplied by this never becomes 0.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
Vector2 Unit(Vector2 v) { return BaseParticle::Unit(v); }
float AngleOf(Vector2 v) { return BaseParticle::AngleAlong(v); }
Vector2 FromAngle(float a, float speed) { return Vector2{std::cos(a), std::sin(a)} * speed; }

void Play(const char* cue, Vector2 at) { WorldSound::Play3DSound(cue, at, WorldSound::RANGE_CLOSE); }

// A spawn that an effect may edit afterwards: nullptr when the pool refused it.
Particle* Spawned(int list, int idx) { return ParticleManager::GetParticle(list, idx); }

bool InList(int id, std::initializer_list<int> ids) {
    for (int i : ids)
        if (i == id) return true;
    return false;
}

bool InRange(int id, int lo, int hi) { return id >= lo && id <= hi; }

// Melee slashes: a probe with a slash particle, arc and mouth.
bool IsMeleeSlash(int id) {
    // Fire tests this first, ahead of IsThrust and its switch, so an id added to these ranges no
    // longer reaches a case label there.
    return InRange(id, 0, 5) || InRange(id, 19, 34) || InRange(id, 40, 55) || InRange(id, 133, 142) ||
           id == 146 || id == 147 || id == 155 || InRange(id, 205, 214) || InRange(id, 219, 228);
}

// Thrusts, bites and blows: a bare probe.
bool IsThrust(int id) {
    // Fire tests these after the slashes and before its switch. They get a probe without the slash
    // particle, arc or mouth movement.
    return InList(id, {17, 18, 36, 56, 79, 86, 90, 91, 153, 164, 173, 180, 184, 186, 187, 199, 200, 230}) ||
           InRange(id, 63, 65) || InRange(id, 67, 76) || InRange(id, 123, 132);
}

// The backswing slashes mirror their arc.
bool IsBackswing(int id) {
    // Forward and back swings alternate: in the first range the even ids are the back ones, in the
    // second the odd ids. So 20 and 41 are backswings while 21 and 42 are not.
    return (InRange(id, 20, 32) && id % 2 == 0) || (InRange(id, 41, 53) && id % 2 == 1);
}

}  // namespace

// Splits the ids between the two UpdateTrigs forms. Id 19 fires only in the single-frame form, 88
// only in the continuous one, and 6 in both. An id that should fire while a frame is blending must
// be in the first list; one that must not fire in the single-frame form must be in the second as
// well.
bool CharTrigs::Fires(int id, bool continuous) {
    if (id == Triggers::TRIGGER_STUMP_BLOOD) return true;
    if (continuous)
        return InList(id, {6, 35, 77, 84, 88, 90, 91, 105, 106, 107, 114, 118, 120, 151, 154, 156, 168, 175, 180,
                           181, 184, 191, 192, 198, 242}) ||
               InRange(id, 98, 103);
    return !InList(id, {88, 118, 151, 154, 191});
}

// Maps a trigger id to its base stamina cost, its hold and its grip factors. Costs made by plain
// skip the weapon discounts in GetStaminaPaid. An id without a case gets a default cost, which
// PayStamina tests with Costed before it does anything.
CharTrigs::StaminaCost CharTrigs::GetStaminaCost(int id) {
    auto plain = [](float cost, float hold) { return StaminaCost{cost, hold, 1, 1, false}; };
    auto weapon = [](float cost, float hold, float g1 = 1, float g2 = 1) { return StaminaCost{cost, hold, g1, g2, true}; };
    // Grip factors: H1 raises the cost by a tenth in one hand and H2 lowers it by a fifth in two,
    // while AXE2 makes a two-handed grip a quarter dearer.
    const float H1 = 1.1f, H2 = 0.8f, AXE2 = 1.25f;
    switch (id) {
    case 0: case 1: case 2: case 17: case 155: return plain(10, 1);
    case 4: case 18: case 83: return plain(20, 1);
    case 13: case 144: case 145: case 163: return plain(30, 1);
    case 148: case 149: case 150: return plain(25, 1);
    case 16: case 37: case 189: case 190: return plain(10, 1);
    case 218: return plain(15, 1);
    case 235: return plain(40, 1);
    case 187: return plain(0.5f, 1);
    case 230: return plain(0.1f, 1);
    case 19: case 20: case 146: case 147: return weapon(25, 1);
    case 21: case 22: return weapon(20, 1);
    case 23: case 24: return weapon(40, 1, H1, H2);
    case 25: case 26: return weapon(30, 1, 1, AXE2);
    case 27: case 28: return weapon(70, 1, H1, H2);
    case 29: case 30: return weapon(80, 1, H1, H2);
    case 31: case 32: return weapon(90, 1, H1, H2);
    case 33: case 34: return weapon(35, 1, 1, AXE2);
    case 36: case 141: return weapon(30, 1);
    case 39: case 142: return weapon(25, 1);
    case 40: case 41: return weapon(50, 1.5f);
    case 42: case 43: case 134: return weapon(45, 1.5f);
    case 44: case 45: case 135: return weapon(80, 1.5f, H1, H2);
    case 46: case 47: return weapon(60, 1.5f, 1, AXE2);
    case 48: case 49: case 137: return weapon(120, 2, H1, H2);
    case 50: case 51: case 138: return weapon(140, 2, H1, H2);
    case 52: case 53: case 139: return weapon(160, 2, H1, H2);
    case 54: case 55: return weapon(65, 1.5f, 1, AXE2);
    case 56: return weapon(50, 1.5f);
    case 57: return weapon(45, 1.5f);
    case 133: return weapon(10, 1);
    case 136: return weapon(12, 1);
    case 140: return weapon(14, 1);
    case 205: case 219: return weapon(10, 1);
    case 206: return weapon(45, 1.5f);
    case 207: case 221: return weapon(80, 1.5f, H1, H2);
    case 208: return weapon(12, 1);
    case 209: case 223: return weapon(120, 2, H1, H2);
    case 210: case 224: return weapon(140, 2, H1, H2);
    case 211: case 225: return weapon(160, 2, H1, H2);
    case 213: case 227: return weapon(60, 1.5f, 1, AXE2);
    case 214: case 228: return weapon(25, 1);
    case 220: return weapon(45, 1.5f);
    case 222: return weapon(60, 1.5f, 1, AXE2);
    case 226: return weapon(14, 1);
    default: return {};
    }
}

// Applies the weapon discount, then the charm, then the grip. Id 27 starts at 70: the weapon
// factor makes it 45.5, the charm 36.4, and two hands 29.12. The grip counts only while the
// equipment is active, and plain costs come through unchanged because their grip factors are 1.
float CharTrigs::GetStaminaPaid(int id, bool activeEquipment, bool twoHanding, bool staminaCharm) {
    StaminaCost s = GetStaminaCost(id);
    float cost = s.cost;
    if (s.weapon) {
        cost *= 0.65f;
        if (staminaCharm) cost *= 0.8f;
    }
    if (activeEquipment) cost *= twoHanding ? s.grip2h : s.grip1h;
    return cost;
}

// Keeps the aimed direction straj only when it lies within VALID_PROJ_ANGLE of the marker's own
// direction gTraj, and otherwise shoots along the marker. The remainder wraps the difference into
// half a turn either way: angles 3.0 and -3.0 differ by about 0.28, not by 6.
Vector2 CharTrigs::GetValidProjTraj(Vector2 gTraj, Vector2 straj) {
    float a = std::atan2(gTraj.Y, gTraj.X), b = std::atan2(straj.Y, straj.X);
    float d = std::remainder(b - a, Trig::TWO_PI);
    return std::fabs(d) <= VALID_PROJ_ANGLE ? straj : gTraj;
}

// Fires the markers of one frame as they stand: with next at -1 and progress 0 there is nothing to
// blend toward.
void CharTrigs::UpdateTrigs(int frameIdx, float pDelta) { Run(frameIdx, false, -1, 0, pDelta); }

// Fires the markers between frameIdx and next, at the blended position prog of the way along. Only
// the ids that Fires allows for the continuous form take part.
void CharTrigs::UpdateTrigs(int frameIdx, int next, float prog, float pDelta) {
    Run(frameIdx, true, next, prog, pDelta);
}

// Works out where a part is on screen right now. The steps build on each other: place the part for
// the facing, take the posed torso position or blend toward the next frame, mirror for an
// upside-down character, then derive the direction vectors from the final rotation. Callers
// without a trigger pass -1 as id, which only leaves out the flame wobble.
CharTrigs::Geometry CharTrigs::GetGeometry(const Frame& frame, int slot, const Frame* next, float prog,
                                           int id) const {
    const MonsterDef* def = c->GetDef();
    const float scale = def != nullptr ? def->scale : 1.0f;
    const bool right = c->face == Character::FACE_RIGHT;
    const Vector2 loc = c->loc;
    // Facing right mirrors the part about the character's X and negates its rotation. With the
    // character at X 100 and the part 20 to the right, P.X is 120 facing left and 80 facing right.
    // Both frames go through this before blending, so the blend happens in world space.
    auto place = [&](const Part& part, Vector2& P, float& r, Vector2& S) {
        P = loc + part.location * scale;
        if (right) P.X = loc.X - (P.X - loc.X);
        r = right ? -part.rotation : part.rotation;
        S = part.scaling * scale;
    };
    const Part& part = frame.GetPart(slot);
    Geometry g;
    place(part, g.P, g.r, g.S);
    // Only the position comes from the posed skeleton here; rotation and scale stay those of the
    // frame, and the blend below is skipped.
    if (torsoPosed) {
        // The posed skeleton is already blended and mirrored for the facing.
        g.P = loc + part.drawLoc * scale;
    } else if (next != nullptr && Frame::CanLerp(frame, *next, slot)) {
        Vector2 P2, S2;
        float r2;
        place(next->GetPart(slot), P2, r2, S2);
        g.P = Frame::LerpLoc(g.P, P2, prog);
        g.r = Frame::LerpRotation(g.r, r2, prog);
        g.S = Frame::LerpScale(g.S, S2, prog);
    }
    g.f = part.flip == c->face;
    // Done after the blend, so that works on upright values. Height is mirrored about the
    // character's position, the rotation becomes pi minus itself, and the flip is toggled to
    // match.
    if (c->UpsideDown()) {
        g.P.Y = loc.Y - (g.P.Y - loc.Y);
        g.r = Trig::PI - g.r;
        g.f = !g.f;
    }
    // These three flames get a fresh wobble of up to 0.1 radian each time their geometry is taken,
    // so a held stream wavers.
    if (id == Triggers::TRIGGER_DRAGON_FLAME || id == Triggers::TRIGGER_POISON_FIRE || id == Triggers::TRIGGER_BLUEDRAGON_FIRE)
        g.r += R(-0.1f, 0.1f);
    // The rotation as stored in the frame, without mirroring or blending. Probes and many
    // projectiles are given this one, while g.r is the rotation as placed.
    g.stored = part.rotation;
    // A is the marker's direction with its X scale as length, so a wider marker also throws
    // faster. Ahat is A with Y reversed, which is the form most particles take as velocity, and u
    // is Ahat reduced to a unit vector for callers that set their own speed.
    g.A = PM::GetTrajFromFaceRot(c->face, g.r) * g.S.X;
    g.Ahat = {g.A.X, -g.A.Y};
    g.u = Unit(g.Ahat);
    return g;
}

// Walks the parts of a frame and fires those that are markers. Returns quietly when there is no
// owner, no definition or no such frame. A missing next frame turns blending off but still leaves
// the continuous id list in force.
void CharTrigs::Run(int frameIdx, bool continuous, int next, float prog, float pDelta) {
    if (c == nullptr) return;
    CharDef* def = c->anim.GetDef();
    if (def == nullptr || !def->HasFrame(frameIdx)) return;
    // A player with a turned torso poses the skeleton first, so trigger points follow the torso.
    torsoPosed = false;
    if (c->playerIdx >= 0 && torsoAngle != 0) {
        if (const Animation* anim = c->anim.GetAnimation()) {
            c->draw.UpdateLerpedSkeleton(*anim, c->anim.key, c->anim.frame, def->GetFrame(frameIdx), *def,
                                         continuous && def->HasFrame(next) ? next : frameIdx, 1 - c->face);
            torsoPosed = true;
        }
    }
    // Runs after the skeleton has been posed, so this pass uses the angle as it stood and the
    // eased one shows at the next pose. It keeps going while either angle is nonzero, which lets
    // the torso settle back once the goal is 0.
    if (torsoAngle != 0 || torsoGoalAngle != 0) UpdateTorsoAngles(GameClock::frameTime);
    const Frame& frame = def->GetFrame(frameIdx);
    const Frame* nextFrame = continuous && def->HasFrame(next) ? &def->GetFrame(next) : nullptr;
    // Has to come before the loop, because UpdatePart reads the tick it sets.
    effects.SetClock(pDelta, trigDelta);
    const MonsterDef* kind = c->GetDef();
    const bool obelisk = kind != nullptr && kind->type == MonsterDef::TYPE_SWITCH &&
                         kind->flags == MonsterDef::FLAGS_OBELISK && !c->UpsideDown();
    for (int slot = 0; slot < Frame::MAX_PARTS && slot < frame.parts; slot++) {
        const Part& part = frame.GetPart(slot);
        if (part.idx < 0) continue;
        effects.UpdatePart(frame, slot, nextFrame, prog);
        // Stands inside the part loop, so the number of glows grows with the number of used parts
        // in the frame. Half the glows are meant for behind the character and half for in front.
        if (obelisk && PlayerMgr::GetMainPlayer()->runes[0]) {
            int list = Rand::CoinToss(0.5f) ? PM::BACK_ADD : PM::FORE_ADD;
            const Vector2 glowAt = c->loc + Vector2{R(-50, 50), -R(0, 200)};
            const Vector2 glowTraj{R(-1, 1), R(-100, -20)};
            PM::AddParticle(list, PC::OBELISK_GLOW, glowAt, glowTraj, R(0, 0.1f), 0, 0, -1);
        }
        // A part thrown off as a gib piece while its parent stayed on bleeds at the stump.
        if (const CharGib* gib = c->draw.charGib.get(); gib && gib->Covers(slot) && part.parent >= 0 &&
                                                         part.parent < Frame::MAX_PARTS && !gib->Covers(part.parent)) {
            // Ends with continue, so a part that bleeds as a stump is not looked at as a trigger
            // as well. A thrown-off part whose parent went with it does not come here, which keeps
            // the blood to the place of the cut.
            Geometry g = GetGeometry(frame, slot, nextFrame, prog, Triggers::TRIGGER_STUMP_BLOOD);
            fireTally[Triggers::TRIGGER_STUMP_BLOOD]++;
            Fire(Triggers::TRIGGER_STUMP_BLOOD, g, continuous);
            continue;
        }
        // Tested before the trigger range, so an actor marker is never read as a trigger id.
        if (part.idx >= CharDef::ACTOR_IDX) {
            GuardHeld(GetGeometry(frame, slot, nextFrame, prog, -1).P);
            continue;
        }
        // Parts below the trigger range give -1. The bounds test that follows also protects the
        // index into fireTally.
        int id = part.idx >= CharDef::TRIGGER_IDX ? part.idx - CharDef::TRIGGER_IDX : -1;
        if (id < 0 || id >= Triggers::TOTAL_TRIGGERS || !Fires(id, continuous)) continue;
        Geometry g = GetGeometry(frame, slot, nextFrame, prog, id);
        fireTally[size_t(id)]++;
        CharAI::NoteActs(c->monsterIdx);
        // Paid before Fire runs, because a trigger can change the owner: the thrown axe turns it
        // into another kind, and a fall can end its existence.
        PayStamina(id);
        Fire(id, g, continuous);
    }
}

// Charges the stamina of a trigger and the side costs of two charms. Triggers without a cost leave
// early, so they neither reset the attack speed flags nor set off the charms.
void CharTrigs::PayStamina(int id) {
    StaminaCost s = GetStaminaCost(id);
    if (!s.Costed()) return;
    const bool player = c->playerIdx >= 0;
    float cost = GetStaminaPaid(id, c->equipment.active, c->equipment.IsTwoHanding(),
                                player && c->stats.HasCharmFlag(17));
    // The speed flags are spent with the first costed trigger of an attack.
    c->anim.slowAttack = c->anim.fastAttack = c->anim.fastDrawAttack = false;
    c->update.BurnStamina(cost, s.hold);
    // This charm pays with poison worth a twentieth of maximum health: at 400 health it is 20.
    if (player && c->stats.HasCharmFlag(14))
        c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, c->stats.GetMaxHealth() * 0.05f, 1);
    if (player && c->stats.HasCharmFlag(15)) {
        if (Player* p = c->GetPlayer()) {
            // One hundredth of the orul between this level and the next, in whole numbers: a gap
            // of 1250 costs 12, and one below 100 costs nothing. The purse stops at 0.
            int price = LevelMgr::GetLevelOrulDifference(p->stats.level, p->stats.level + 1) / 100;
            p->orul = std::max(0, p->orul - price);
        }
    }
}

void CharTrigs::GuardHeld(Vector2 P) {
    // This character is held and poses its holder at P: it keeps the pair out of walls and off ledges.
    Character* holder = c->GetHolder();
    if (holder == nullptr || c->equipment.active) return;
    bool inWall = false;
    // Four points around the holder's place: 16 px to either side, at 4 px and at 80 px above the
    // feet, so both low steps and walls at body height count.
    for (float dx : {-16.0f, 16.0f})
        for (float up : {4.0f, 80.0f}) inWall = inWall || CharCols::TestCol(P + Vector2{dx, -up}, false, 0);
    // Hanging means that the point is no higher than 16 px above the held character's feet and has
    // no ground 24 px below it. A holder lifted further than that is not treated as standing over
    // a ledge.
    const bool hanging = P.Y > c->loc.Y - 16 && !CharCols::TestCol(P + Vector2{0, 24}, true, 0);
    if (!inWall && !hanging) return;
    // Slides toward the X where the holder last stood safely, at 300 px per second, or 5 px in a
    // sixtieth of a second. When less than a step remains it lands exactly there, which avoids
    // swinging back and forth around the goal.
    const float goal = holder->update.lastSafeLoc.X, step = 300 * GameClock::frameTime;
    if (std::fabs(goal - c->loc.X) <= step) c->loc.X = goal;
    else c->loc.X += goal > c->loc.X ? step : -step;
    // The height is looked up after the sideways move, so the feet match the ground of the new
    // column.
    c->loc.Y = CharCols::GetGround(c->loc);
}

// The HIT particle carries the marker's reach in its velocity and the stored rotation as its
// angle; its flags tell which attack it is, usually the trigger id. The sign of X follows the flip
// and the sign of Y the facing: scale (2, 1) without flip, facing left, gives (-2, 1). The
// returned index belongs to the FORE_NORMAL list.
int CharTrigs::AddProbe(int id, const Geometry& g, int flags) const {
    Vector2 probe{g.f ? g.S.X : -g.S.X, c->face == Character::FACE_RIGHT ? -g.S.Y : g.S.Y};
    (void)id;
    return PM::AddNormalParticle(PC::HIT, g.P, probe, 0, g.stored, flags, c->ID);
}

// A target that no longer exists counts as none, so callers need only the null test.
Character* CharTrigs::GetTarget() const {
    Character* t = CharMgr::Get(c->charAI.targetIdx);
    return t != nullptr && t->exists ? t : nullptr;
}

// Traps keep to the direction they were placed in: AimAtTarget and the ghost zap do not turn
// toward a target for them, and the lightning attack flattens its fan.
bool CharTrigs::IsTrapKind() const {
    const MonsterDef* def = c->GetDef();
    return def != nullptr && (def->type == MonsterDef::TYPE_TRAP || def->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP);
}

// Gives a direction toward the target, or the fallback when there is no target, the owner is a
// trap, or the target lies too far off the marker's line. An upside-down target is aimed at 60 px
// further down. The raise is random and lifts the shot, since Y grows downward: with 0.05 and a
// speed of 1200 it adds up to 60 px per second upward.
Vector2 CharTrigs::AimAtTarget(Vector2 from, Vector2 fallback, float raise) const {
    Character* t = GetTarget();
    if (t == nullptr || IsTrapKind()) return fallback;
    Vector2 goal = t->loc;
    if (t->UpsideDown()) goal.Y += 60;
    Vector2 d = Unit(goal - from);
    if (raise > 0) d.Y -= R(0, raise);
    return GetValidProjTraj(fallback, d);
}

// Lets a lasting attack start a new swipe, but only when the current one is older than the given
// age. A flame that asks with 0.5 on each firing therefore resets about twice a second, not on
// every frame.
void CharTrigs::ClearHitList(float olderThan) {
    if (c->update.hitSwipeFrame > olderThan) {
        c->update.ResetSwipes();
        c->update.hitSwipeFrame = 0;
    }
}

// The steering vector has Y upward and particles need it downward. Calling this also turns the
// character and sets the torso goal, so it is more than a lookup.
Vector2 CharTrigs::Steered() {
    Vector2 d = GetSteeredSTraj();
    return {d.X, -d.Y};
}

// Ends an execution grab at the moment of the blow. The victim loses its poise and its link first,
// then the probe is stepped at once without waiting for the particle update, and only then is the
// owner's own link cleared, so that step still runs with grabbingExe set. A missing victim or
// probe is skipped, and the link is cleared either way.
void CharTrigs::CheckGrabbingExe(Particle* probe) {
    Character* victim = CharMgr::Get(c->grabbingExe);
    QuakeManager::SetQuake(0.75f, c->loc);
    if (Player* p = c->GetPlayer()) p->camMgr.ZoomBump(3, c->ID, c->grabbingExe);
    if (victim != nullptr) {
        victim->poise = 0;
        victim->grabbedByExe = -1;
    }
    if (probe != nullptr && probe->exists) probe->Update(GameClock::frameTime);
    c->grabbingExe = -1;
}

// Turns the sticks into a unit direction with Y upward, limited to a range around the current
// facing. As side effects it turns the character toward the stick and sets the torso goal. With
// the stick near rest it returns the plain facing direction and changes neither.
Vector2 CharTrigs::GetSteeredSTraj() {
    const bool upsideDown = c->UpsideDown();
    Vector2 d0{c->face == Character::FACE_RIGHT ? 1.0f : -1.0f, 0};
    Vector2 s{c->keys.keyMove.X, -c->keys.keyMove.Y};
    // The look stick wins over the movement keys when it is pushed far enough. This limit is on
    // the squared length, so it needs about 0.84, while the test below needs a plain length of
    // 0.7: a push of 0.8 counts for movement but not for looking.
    if (c->keys.lookVec.LengthSquared() > 0.7f) s = {c->keys.lookVec.X, -c->keys.lookVec.Y};
    if (upsideDown) s.Y = -s.Y;
    // Written as a negated comparison so that a NaN length also ends in the plain facing
    // direction.
    if (!(s.Length() > 0.7f)) return d0;
    float a0 = std::atan2(d0.Y, d0.X);
    // The angle is measured from the facing before it may change and wrapped to half a turn either
    // way, so the limit works the same around straight left, where plain angles jump from pi to
    // -pi.
    float delta = std::remainder(std::atan2(s.Y, s.X) - a0, Trig::TWO_PI);
    if (delta > ANGLE_RANGE_MAX) delta = ANGLE_RANGE_MAX;
    if (delta < -ANGLE_RANGE_MAX) delta = -ANGLE_RANGE_MAX;
    float theta = a0 + delta;
    c->face = s.X > 0 ? Character::FACE_RIGHT : Character::FACE_LEFT;
    // The goal is the lean away from the facing, so the half turn is added for left. Facing left
    // with the stick up and left at 45 degrees, theta is about 2.36 and the goal 5.50, which is
    // the same angle as -0.79.
    torsoGoalAngle = theta + (c->face == Character::FACE_LEFT ? Trig::PI : 0);
    Vector2 out{std::cos(theta), std::sin(theta)};
    if (upsideDown) out.Y = -out.Y;
    return out;
}

// Eases the torso toward its goal by 12 times the error per second: an error of 0.5 over a
// sixtieth of a second closes by 0.1. The remainder takes the short way round, so goals that
// differ by a full turn behave alike.
void CharTrigs::UpdateTorsoAngles(float frameTime) {
    float e = std::remainder(torsoAngle - torsoGoalAngle, Trig::TWO_PI);
    torsoAngle -= 12 * e * frameTime;
    if (torsoGoalAngle == 0) {
        // With no aim left the return is quicker, and below 0.1 radian it snaps to exactly 0. Run
        // compares with 0, so without the snap the skeleton would go on being posed for a lean too
        // small to see.
        torsoAngle -= 5 * e * frameTime;
        torsoAngle = std::remainder(torsoAngle, Trig::TWO_PI);
        if (std::fabs(torsoAngle) < 0.1f) torsoAngle = 0;
    }
}

// Adds what belongs to a weapon swing: the slash particle, a push on the cloth, the hit probe and
// the open mouth. It changes the flip and position in g first, so the probe added later by
// AddProbe agrees with the slash that is drawn.
void CharTrigs::FireMeleeSlash(int id, Geometry& g) {
    // Takes back the flip that GetGeometry toggled for an upside-down character; the mirrored
    // height and rotation stay.
    if (c->UpsideDown()) g.f = !g.f;
    if (c->equipment.active && c->stats.HasCharmFlag(3)) g.P.X += c->FaceSign() * 10;
    Vector2 probe{g.f ? g.S.X : -g.S.X, c->face == Character::FACE_RIGHT ? -g.S.Y : g.S.Y};
    // The arc is added only for characters whose equipment is not active. It gets half of the
    // probe's reach, and the swing direction decides between an upward and a downward slash.
    if (!c->equipment.active) {
        HitManager::AddArc(g.P, probe * 0.5f, g.stored, c->ID, 5,
                           IsBackswing(id) ? HitManager::HIT_SLASH_DOWN : HitManager::HIT_SLASH_UP);
    }
    const Vector2 slashVel = probe * Vector2{R(0.8f, 1.1f), R(0.8f, 1.1f)};
    PM::AddNormalParticle(PC::SLASH, g.P, slashVel, 1, g.stored + R(-0.05f, 0.05f), g.f ? 1 : 0, c->ID);
    for (auto& cloth : c->draw.charCloth) cloth->AddForce(g.P);
    int probeIdx = AddProbe(id, g, id);
    c->anim.mouthMode = CharAnim::MOUTHMODE_ATTACK;
    c->anim.mouthFrame = 0.28f;
    c->anim.mouthAngle = 0;
    // An execution in progress is finished by the first slash that fires, with its fresh probe.
    if (c->grabbingExe >= 0) CheckGrabbingExe(Spawned(PM::FORE_NORMAL, probeIdx));
}

// Fires an arrow, bolt or shot. Characters without a player get their ammunition flags from the
// trigger id and aim at their target, within the allowed cone; a player's flags come from the
// equipped ammunition and the direction from the sticks. Both then share the same particles, told
// apart by trigger id.
void CharTrigs::FireProjectile(int id, const Geometry& g) {
    Play(id == Triggers::TRIGGER_FLINTLOCK ? "blunder" : "bowfire", g.P);
    int flags = 10;
    Vector2 dir;
    if (c->playerIdx < 0) {
        if (id == Triggers::TRIGGER_POISON_DART || id == Triggers::TRIGGER_POISON_ARROW || id == Triggers::TRIGGER_POISON_BOLT) flags = 14;
        else if (id == Triggers::TRIGGER_FIRE_ARROW || id == Triggers::TRIGGER_FIRE_BOLT) flags = 12;
        else if (id == Triggers::TRIGGER_GOLD_ARROW) flags = 6;
        // The aim is taken from the character's position, not from the weapon point, although the
        // shot starts at the weapon point.
        dir = AimAtTarget(c->loc, g.u, 0.05f);
    } else {
        flags = UseAmmunition(flags);
        dir = Steered();
    }
    int added = -1;
    if (id == Triggers::TRIGGER_BOLT || id == Triggers::TRIGGER_FIRE_BOLT || id == Triggers::TRIGGER_POISON_BOLT) {
        added = PM::AddNormalParticle(PC::BOLT, g.P, dir * 1200, 1, g.stored, flags, c->ID);
    } else if (id == Triggers::TRIGGER_FLINTLOCK) {
        float a = AngleOf(dir);
        for (int i = 0; i < 15; i++) {
            // The flash is a cone of 15 sparks around the aim, up to 0.48 radian to a side, and
            // fastest in the middle. At u of 0 the speed is between 875 and 3500; at the edge,
            // where q is 0.2, it is between 175 and 700.
            float u = R(-0.8f, 0.8f), q = 1 - std::fabs(u), angle = a + 0.6f * u;
            const Vector2 flashTraj = FromAngle(angle, 3500 * R(q / 4, q));
            int m = PM::AddAdditiveParticle(PC::MUZZLE_FLASH, g.P, flashTraj, R(0.35f, 0.8f), angle, flags, c->ID);
            if (Particle* p = Spawned(PM::FORE_ADD, m)) p->grounded = true;
        }
        added = PM::AddNormalParticle(PC::FLINT_SHOT, g.P, dir * 1200, 1, g.stored, flags, c->ID);
    } else if (id == Triggers::TRIGGER_GOLD_ARROW) {
        added = PM::AddAdditiveParticle(PC::ARROW, g.P, dir * 1600, 1, g.stored, flags, c->ID);
    } else {
        added = PM::AddNormalParticle(PC::ARROW, g.P, dir * 1200, 1, g.stored, flags, c->ID);
    }
    // The torso jumps to its aim only when the shot really was added; if the pool refused it, the
    // torso goes on easing.
    if (added >= 0) torsoAngle = torsoGoalAngle;
}

// Takes one piece of ammunition from the slot after the last attack index and returns the flags
// the shot should carry. Without a player, with unlimited ammunition or with a bad slot the given
// flags come back and nothing is used up.
int CharTrigs::UseAmmunition(int flags) {
    const int slotIdx = c->update.lastAttackIdx + 1;
    Player* player = c->GetPlayer();
    if (player == nullptr || DebugMgr::unlimitedAmmo || slotIdx < 0 || slotIdx >= CharEquipment::LOADOUT_ITEMS)
        return flags;
    CharEquipment::EquippedLoot& slot = c->equipment.Slot(slotIdx);
    PlayerInv& inv = player->playerInv;
    if (slot.invIdx < 0 || slot.invIdx >= PlayerInv::TOTAL_SLOTS) return flags;
    // Read before the removal below, which may empty the slot this item comes from. Only flags
    // from 12 to 17 replace the given ones.
    if (const LootDef* ammo = inv.GetLootFromIdx(slot.invIdx); ammo != nullptr && ammo->flags >= 12 && ammo->flags <= 17)
        flags = ammo->flags;
    // When the removal reports true, both indices of the slot are cleared, so the slot no longer
    // points at an inventory entry.
    if (inv.inventory[slot.invIdx] && slot.category == LootCatalog::CATEGORY_CONSUMABLE &&
        inv.RemoveConsumable(slot.invIdx, c, false))
        slot.invIdx = slot.catalogIdx = -1;
    return flags;
}

// Casts the magic item in the slot after the last attack index. The switch settles the cue, the
// number of particles and the shift in magic balance, and may step the animation back for a held
// spell. The stamina gate comes next, then the payment, then the particles, so a caster who cannot
// pay shows no spell.
void CharTrigs::FireSpell(const Geometry& g) {
    const int hand = c->update.lastAttackIdx;
    const LootDef* spell = c->equipment.GetSlotItem(hand + 1);
    if (spell == nullptr || spell->category != LootCatalog::CATEGORY_MAGIC) return;
    const int flags = spell->flags;
    const bool held = c->keys.keyHoldX || c->keys.keyHoldY || c->keys.keyBlock;
    const bool wand = c->anim.animName == "xwand";
    const bool castable = c->stats.GetCanCast();
    // Steering comes before the gate, so the character turns and sets its torso goal even when the
    // cast then fails.
    const Vector2 D = Steered();
    // Steps the animation back so the cast repeats while the key is held.
    auto repeatCast = [&](int limit) {
        // Bounds the repeats of a held spell. At the limit nothing is stepped back, so the
        // animation runs on to its end, and this last cast goes out without a balance shift.
        if (c->script.magicAutoCount >= limit) return false;
        c->script.magicAutoCount++;
        // Three keys back, but not below the first, which makes the animation pass the casting key
        // again.
        c->anim.key = std::max(0, c->anim.key - 3);
        c->anim.frame = 40;
        return true;
    };
    // The torso snaps to its aim; the cast burns stamina and tires the caster.
    auto payCast = [&] {
        // Order matters at the end: the lowered cap on stamina is worked out from the cost and
        // then limited. A cost of 20 with a weight fraction of 0.5 adds 20 times 0.725 over 2, or
        // 7.25. For a player the total stays between 0 and what leaves the minimum needed for
        // casting.
        torsoAngle = torsoGoalAngle;
        const float cost = c->equipment.GetSpellCost(c, hand);
        NoteCast(spell->type, flags);
        c->update.BurnStamina(cost, 0);
        c->spCapDmg += cost * (0.45f + 0.55f * c->stats.GetEquippedWeightFraction()) / 2;
        if (c->playerIdx >= 0)
            c->spCapDmg = std::max(0.0f, std::min(c->spCapDmg, c->stats.GetMaxSP() - c->stats.GetCastMin()));
    };
    if (spell->type == Magic::TYPE_ELEMENTAL_SPELL) {
        int n = 1;
        const char* cue = nullptr;
        float balance = 0;
        bool potent = false;
        // Lightning spells move the balance down and fire spells up. A flag without a case keeps
        // one particle, no cue and no shift, and is still paid for and cast.
        switch (flags) {
        case Magic::FLAGS_BOLT: n = 2; cue = "zbomb"; balance = -2; break;
        case Magic::FLAGS_GREAT_BOLT: n = 5; cue = "zexplode"; balance = -2; break;
        case Magic::FLAGS_BALL: cue = "zbomb"; balance = -2; break;
        case Magic::FLAGS_GREAT_BALL: cue = "zexplode"; balance = -2; break;
        case Magic::FLAGS_FIREBALL: case Magic::FLAGS_GREAT_FIREBALL: cue = "flame"; balance = 2; break;
        case Magic::FLAGS_FLASHFIRE: cue = "flame"; balance = 1; break;
        case Magic::FLAGS_FIRESTAR: cue = "flame"; balance = 2; break;
        case Magic::FLAGS_RAPID: case Magic::FLAGS_GREAT_RAPID: {
            const float sign = flags == Magic::FLAGS_RAPID ? -1.0f : 1.0f;
            // A released key leaves the switch at once: a single spell still goes out, without
            // sound, balance shift or repeat.
            if (!held) break;
            cue = flags == Magic::FLAGS_RAPID ? "zbomb" : "flame";
            if (wand) {
                balance = 2 * sign;
                n = 3;
            } else if (repeatCast(11)) {
                balance = 0.2f * sign;
                ClearHitList(0.1f);
                // A repeated cast in the air sets the caster floating.
                if (c->state == Character::STATE_AIR) c->floating = true;
            }
            break;
        }
        case Magic::FLAGS_DRAGONFIRE:
            cue = "flamebit";
            if (held && !wand && repeatCast(15)) balance = 0.2f, potent = true;
            break;
        default: break;
        }
        if (!castable) return;
        if (cue != nullptr) Play(cue, g.P);
        if (balance != 0) c->buffs.AddMagBalance(balance, potent);
        payCast();
        // These two are sprays: eight pairs, in front of and behind the character, with angles up
        // to 1 radian around the aim. The size argument carries the angle opposite to the aim.
        if (flags == Magic::FLAGS_FLASHFIRE || flags == Magic::FLAGS_FIRESTAR) {
            const float a = AngleOf(D);
            for (int i = 0; i < 8; i++) {
                PM::AddAdditiveParticle(PC::MAGIC_SPRAY, g.P, D, a + Trig::PI, a + R(-1, 1), flags, c->ID);
                PM::AddBackAdditiveParticle(PC::MAGIC_SPRAY, g.P, D, a + Trig::PI, a + R(-1, 1), flags, c->ID);
            }
        } else if (flags == Magic::FLAGS_DRAGONFIRE) {
            ClearHitList(0.1f);
            // Tested before FireFlame, which sets lastFlame: the roar is played when a stream
            // starts and not for the flames that continue it.
            if (lastFlame < 0) Play("dragonflame", g.P);
            FireFlame(g.P, D * 1000, PM::FORE_ADD, PC::DRAGON_FIRE, -1);
        } else {
            for (int i = 0; i < n; i++) PM::AddAdditiveParticle(PC::MAGIC_SPELL, g.P, D * 500, 1, 0, flags, c->ID);
        }
    } else if (spell->type == Magic::TYPE_BLOOD_SPELL) {
        // Blood spells leave the balance alone. Flag 0 sends three particles and the others one,
        // the laser uses the additive spell particle, and the caster is marked as bloodied.
        const bool laser = flags == Magic::FLAGS_WITCH_LASER;
        const int n = flags == 0 ? 3 : 1;
        if (!castable) return;
        if (flags == 0) Play("darkspray", g.P);
        else if (flags == 1 || laser) Play("darkzap", g.P);
        payCast();
        c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_BLOODIED, 10);
        for (int i = 0; i < n; i++) {
            if (laser) PM::AddAdditiveParticle(PC::MAGIC_SPELL, g.P, D * 500, 1, 0, flags, c->ID);
            else PM::AddSubtractiveParticle(PC::BLOOD_SPELL, g.P, D * 500, 1, 0, flags, c->ID);
        }
    }
}

// Adds one head flame with three loose bits and ties it to the flame before it. If the earlier
// head is still there, an extra flame is put halfway between the two, and the aux links run from
// the new head to the middle and on to the old head. With heads at X 100 and 140 the middle is at
// 120, so a fast stream shows no gaps.
void CharTrigs::FireFlame(Vector2 P, Vector2 v, int list, int headType, int flags) {
    int head = PM::AddParticle(list, headType, P, v, 1, 0, flags, c->ID);
    for (int i = 0; i < 3; i++) {
        Vector2 bit = v + Jitter(400);
        PM::AddParticle(list, PC::DRAGON_FIRE_BIT, P, bit, R(0, 1), AngleOf(bit), flags, c->ID);
    }
    // A refused head breaks the stream: lastFlame goes back to -1, and the next flame starts a new
    // chain with nothing to link to.
    Particle* h = Spawned(list, head);
    if (h == nullptr) {
        lastFlame = -1;
        return;
    }
    // Set to no link first; only a found partner replaces it.
    h->aux = -1;
    if (Particle* prev = BaseParticle::GetPartner(list, lastFlame, headType)) {
        int mid = PM::AddParticle(list, headType, (h->loc + prev->loc) * 0.5f, (h->traj + prev->traj) * 0.5f, 1, 0,
                                  flags, c->ID);
        h->aux = mid;
        if (Particle* m = Spawned(list, mid)) m->aux = lastFlame;
    }
    lastFlame = head;
}

// The jet of a burning trap or character, in two phases. The charge is a slow flame at a tenth of
// the speed, without an owner and without a link; the flame phase adds some sideways and forward
// spread, belongs to the character and links to the jet before it.
void CharTrigs::FireFlameJet(int id, const Geometry& g) {
    const bool charge = id == Triggers::TRIGGER_FLAMEJET_CHARGE;
    // The jet's roar is kept going where it burns.
    WorldSound::PlaySpre(charge ? Sound::SPRE_FLAMEJET_START : Sound::SPRE_FLAMEJET_BIT, g.P, WorldSound::RANGE_CLOSE);
    ClearHitList(0.5f);
    // The negative Y factor turns the marker's upward Y into the downward one of particles, while
    // also varying the length by up to a tenth.
    Vector2 v = g.A * Vector2{R(0.9f, 1.1f), R(-1.1f, -0.9f)} * 50;
    if (charge) {
        v *= 0.1f;
    } else {
        v.Y += R(-50, 50);
        v.X *= R(1, 1.4f);
    }
    int jet = PM::AddAdditiveParticle(PC::FLAME_JET, g.P, v, 1, 0, 0, charge ? -1 : c->ID);
    for (int i = 0; i < 3; i++) PM::AddBackAdditiveParticle(PC::DRAGON_FIRE_BIT, g.P, v + Jitter(400), 1, 0, 0, c->ID);
    if (Particle* p = Spawned(PM::FORE_ADD, jet))
        p->aux = !charge && BaseParticle::GetPartner(PM::FORE_ADD, lastFlame, PC::FLAME_JET) ? lastFlame : -1;
    // The charge clears the chain, so the first real flame after it does not link back to an old
    // jet.
    lastFlame = charge ? -1 : jet;
}

// Sprays blood whose look follows the kind of creature. Kinds without a case do not bleed, and at
// a gore level of 5 or more nothing is added.
void CharTrigs::FireBlood(int id, const Geometry& g) {
    const Character* holder = CharMgr::Get(c->grabbedBy);
    // While an existing character holds this one, the holder's kind decides the look.
    const MonsterDef* def = holder != nullptr && holder->exists ? holder->GetDef() : c->GetDef();
    if (def == nullptr || c->anim.GetGore() >= 5) return;
    int spurt, splash, glob, spray;
    switch (def->creature) {
    case MonsterDef::CREATURE_HUMAN: case MonsterDef::CREATURE_ZOMBIE: case MonsterDef::CREATURE_DEMON:
    case MonsterDef::CREATURE_METAL:
        spurt = PC::SPURT_SUB, splash = PC::SPLASH_NORM, glob = PC::GLOB_SUB, spray = PC::BLOOD_SPRAY;
        break;
    case MonsterDef::CREATURE_INSECT:
        spurt = PC::DEMON_SPURT, splash = PC::DEMON_SPLASH, glob = PC::DEMON_GLOB, spray = PC::DEMON_BLOOD_SPRAY;
        break;
    case MonsterDef::CREATURE_BLOB:
        spurt = PC::GOO_SPURT, splash = PC::GOO_SPLASH, glob = PC::GOO_GLOB, spray = -1;
        break;
    default: return;
    }
    // A stump has no direction of its own marker to use, so the blood wells slightly upward; the
    // spray marker bleeds along its own direction.
    Vector2 b = id == Triggers::TRIGGER_STUMP_BLOOD ? Vector2{R(-1, 1), R(-10, 0)} : g.Ahat;
    // The two random steps are separate statements because the operands of a sum may be evaluated
    // in either order; this keeps the length drawn before the jitter.
    auto bloodVel = [&] {
        const Vector2 along = b * R(1, 50);
        return along + Jitter(50);
    };
    if (Rand::CoinToss(0.5f)) {
        const Vector2 traj = bloodVel();
        PM::AddNormalParticle(splash, g.P, traj, R(0.5f, 1), 0, 0, c->ID);
    } else {
        const Vector2 traj = bloodVel();
        PM::AddSubtractiveParticle(spurt, g.P, traj, R(0.5f, 1), 0, 0, c->ID);
    }
    // A creature with no spray type, marked by -1, skips the coin toss and goes straight to the
    // globs.
    if (spray >= 0 && Rand::CoinToss(0.5f)) {
        Vector2 at = g.P + b;
        const Vector2 sprayAlong = b * R(1, 50);
        const Vector2 sprayTraj = sprayAlong + Jitter(150, 50);
        int s = PM::AddSubtractiveParticle(spray, at, sprayTraj, R(0.2f, 0.4f), 0, 0, c->ID);
        if (Particle* p = Spawned(PM::FORE_SUB, s)) p->aux = 1;
        const Vector2 hazeAlong = b * R(1, 50);
        const Vector2 hazeTraj = hazeAlong + Jitter(150, 50);
        PM::AddBackRefractParticle(PC::REFRACT_SPRAY, at, hazeTraj, R(0.2f, 0.4f), 0, 0, c->ID);
    } else {
        const Vector2 globTraj = bloodVel();
        int gl = PM::AddSubtractiveParticle(glob, g.P, globTraj, R(0.5f, 1), 0, 0, c->ID);
        if (Particle* p = Spawned(PM::FORE_SUB, gl); p != nullptr && Rand::CoinToss(0.2f)) p->aux = 1;
    }
}

// The family of ground smashes: a sound, five puffs of dust and a dust farm shared by all, then
// the wave that belongs to the id. The plain and the big crash have no case in the switch and stop
// at the dust.
void CharTrigs::FireCrash(int id, const Geometry& g) {
    Play(id == Triggers::TRIGGER_CRASH ? "crash" : "crashbig", g.P);
    if (id != Triggers::TRIGGER_CRASH && id != Triggers::TRIGGER_BIG_CRASH) Play("giantstep", g.P);
    const int dustOwner = id == Triggers::TRIGGER_BIG_CRASH ? -1 : c->ID;
    for (int i = 0; i < 5; i++) {
        const Vector2 traj{R(-10, 10), R(-500, 0)};
        PM::AddNormalParticle(PC::SMASH_DUST, g.P, traj, R(1, 2), 0, 0, dustOwner);
    }
    // The shared dust runs the way the character faces, while the one-way waves run the way the
    // marker points. The two may differ when the blow lands behind the body.
    const float face = c->FaceSign(), side = Sign(g.A.X);
    const float farmSize = id == Triggers::TRIGGER_CRASH ? 0.125f : 0.25f;
    PM::AddNormalParticle(PC::DUST_FARM, g.P, {800 * face, 0}, farmSize, 0, 0, c->ID);
    if (id == Triggers::TRIGGER_MEGASMASH_TALL) PM::AddNormalParticle(PC::DUST_FARM, g.P, {-800 * face, 0}, farmSize, 0, 0, c->ID);
    auto farm = [&](int type, float speed) { PM::AddNormalParticle(type, g.P, {speed, 0}, 1, 0, 0, c->ID); };
    switch (id) {
    case Triggers::TRIGGER_MEGASMASH: farm(PC::MEGA_SMASH_FARM, 1000 * side); break;
    case Triggers::TRIGGER_DOUBLE_MEGASMASH: farm(PC::MEGA_SMASH_FARM, 1000); farm(PC::MEGA_SMASH_FARM, -1000); break;
    case Triggers::TRIGGER_MEGASMASH_TALL:
        farm(PC::MEGA_SMASH_FARM_TALL, 1000);
        farm(PC::MEGA_SMASH_FARM_TALL, -1000);
        QuakeManager::SetQuake(1.0f, g.P);
        break;
    case Triggers::TRIGGER_FAST_MEGASMASH: farm(PC::MEGA_SMASH_FARM_FAST, 1000 * side); break;
    case Triggers::TRIGGER_DRAGON_TAIL: farm(PC::TAIL_SMASH_FARM, 2000 * side); break;
    case Triggers::TRIGGER_SHORT_SMASH: farm(PC::MEGA_SMASH_FARM_SHORT, 1000); farm(PC::MEGA_SMASH_FARM_SHORT, -1000); break;
    default: break;
    }
}

// Keeps one child character hanging below each marker. The id gives the child's number from 0 to
// 5; a living child with that number is moved, and otherwise a new one is made. Because the marker
// places it on each firing, the child follows the boss's pose.
void CharTrigs::FireBossPart(int id, const Geometry& g) {
    const int k = id - Triggers::TRIGGER_TORTURE_VIC_1;
    Character* part = nullptr;
    for (Character& o : CharMgr::character)
        if (o.exists && o.bossParentIdx == c->ID && o.bossChildIdx == k) part = &o;
    if (part == nullptr) {
        // The count rises with each child made and is not lowered here, so a lost child is
        // replaced only while fewer than six have been made.
        if (c->bossChildCount >= 6) return;
        int idx = CharMgr::AddCharacter(KindNames::TORTURED, g.P, Rand::GetRandomInt(0, 2), -1, Character::TEAM_BAD_GUYS);
        part = CharMgr::Get(idx);
        if (part == nullptr) return;
        part->bossParentIdx = c->ID;
        part->bossChildIdx = k;
        c->bossChildCount++;
    }
    part->loc = g.P + Vector2{0, 220};
    // The hover target moves along with the position, so the child is not drawn back to an older
    // place.
    part->charAI.hoverTarg = part->loc;
}

// Spawns a second character that takes over from or fights beside the owner, and hands it the
// owner's target. A failed spawn returns before the owner is changed, so the owner is never lost
// without its successor.
void CharTrigs::FireCompanion(int id, const Geometry& g) {
    const float back = -c->FaceSign();
    switch (id) {
    case Triggers::TRIGGER_GAS_FACE: {
        Character* o = CharMgr::Get(CharMgr::AddCharacter(KindNames::GAS_FACE, g.P, c->face, -1, Character::TEAM_BAD_GUYS));
        if (o == nullptr) return;
        o->aggrod = true;
        o->charAI.targetIdx = c->charAI.targetIdx;
        o->traj = g.A;
        o->anim.SetAnimation("attack");
        o->anim.Gotoframe(10);
        break;
    }
    case Triggers::TRIGGER_STAKEFALL:
    case Triggers::TRIGGER_HORSE_FALL: {
        const bool stake = id == Triggers::TRIGGER_STAKEFALL;
        Character* o = CharMgr::Get(
            CharMgr::AddCharacter(stake ? KindNames::HEAD_HORSE : KindNames::HORSE_KNIGHT, g.P, c->face, -1, c->team));
        if (o == nullptr) return;
        o->state = Character::STATE_AIR;
        // The new body is thrown backward and up, the horse gently and the rider hard.
        o->traj = {back * (stake ? 100.0f : 600.0f), -300};
        o->anim.SetAnimation(stake ? "fhit" : "jmid");
        // Must be copied before the end of this case, where the rider's own health is set to 0.
        // The stake form removes the owner outright.
        o->hp = c->hp;
        o->aggrod = true;
        o->charAI.targetIdx = c->charAI.targetIdx;
        o->charAI.job = 3;
        o->charAI.attackFrame = -1;
        o->aldreneIdx = c->aldreneIdx;
        if (stake) c->exists = false;
        else c->hp = 0;
        break;
    }
    // The owner becomes the flying axe and the new character takes its place as the knight.
    // Animation, health and boss role are copied first, because ChangeKind then remakes the owner
    // as the axe.
    case Triggers::TRIGGER_RUIN_AXE_THROW: {
        Character* o = CharMgr::Get(CharMgr::AddCharacter(KindNames::RUIN_KNIGHT, c->loc, c->face, -1, Character::TEAM_BAD_GUYS));
        if (o == nullptr) return;
        o->anim.SetAnimation(c->anim.animName, true, false);
        // One key further on, so the copy does not start on the key that holds this throw marker
        // and throw again.
        o->anim.key = c->anim.key + 1;
        o->anim.frame = 0;
        o->state = Character::STATE_HOVER;
        o->hp = c->hp;
        o->traj = {0, 0};
        o->charAI.alertMode = 2;
        o->charAI.job = 0;
        o->charAI.jobFrame = 3;
        o->charAI.attackType = 0;
        o->aggrod = true;
        o->charAI.targetIdx = c->charAI.targetIdx;
        o->boss = c->boss;
        // Read while the owner still has its keys; they are cleared a few lines below.
        Vector2 D = Steered();
        c->loc = g.P;
        c->ChangeKind("ruinaxe");
        c->keys.Clear();
        c->state = Character::STATE_AIR;
        c->anim.SetAnimation("fly");
        c->traj = D * 500;
        break;
    }
    default: break;
    }
}

// Carries out one trigger at a placed marker. Slashes and thrusts leave early, the rest goes
// through the switch, and an id without a case does nothing. The geometry is passed by reference
// because the slash helper adjusts it.
void CharTrigs::Fire(int id, Geometry& g, bool continuous) {
    (void)continuous;
    const int me = c->ID;
    const Vector2 P = g.P, A = g.A, Ah = g.Ahat, u = g.u;
    const float face = c->FaceSign();
    auto add = [&](int list, int type, Vector2 at, Vector2 v, float size, float rot, int flags, int owner) {
        return PM::AddParticle(list, type, at, v, size, rot, flags, owner);
    };
    // Does nothing when the pool refused the particle.
    auto setAux = [](int list, int idx, int aux) {
        if (Particle* p = Spawned(list, idx)) p->aux = aux;
    };
    auto exeCheck = [&](int probe) {
        if (c->grabbingExe >= 0) CheckGrabbingExe(Spawned(PM::FORE_NORMAL, probe));
    };

    if (IsMeleeSlash(id)) {
        FireMeleeSlash(id, g);
        return;
    }
    if (IsThrust(id)) {
        // Lets one marker hit again: the strong spear opens a new swipe at every firing, while the
        // two spins do so only once the present one is older than 0.05 or 0.025 s.
        if (id == Triggers::TRIGGER_STRONG_SPEAR) c->update.ResetSwipes();
        if (id == Triggers::TRIGGER_SPEAR_SPIN) ClearHitList(0.05f);
        if (id == Triggers::TRIGGER_DAGGER_SPIN) ClearHitList(0.025f);
        exeCheck(AddProbe(id, g, id));
        return;
    }

    switch (id) {
    case Triggers::TRIGGER_FIRE_BITE:
        add(PM::FORE_ADD, PC::BODYFIRE, P, A * 10, R(0, 1), 0, 0, me);
        AddProbe(id, g, id);
        break;
    case Triggers::TRIGGER_WHIP: case Triggers::TRIGGER_STRONG_WHIP: case Triggers::TRIGGER_KICK:
        Play("swing", P);
        add(PM::FORE_NORMAL, PC::DUST, P, {}, 0.5f, 0, 0, me);
        AddProbe(id, g, id);
        break;
    case Triggers::TRIGGER_SHIELD_SMASH: case Triggers::TRIGGER_PUNCH: case Triggers::TRIGGER_UPPERCUT: case Triggers::TRIGGER_STRONG_PUNCH:
        add(PM::FORE_NORMAL, PC::DUST, P, {}, 0.5f, 0, 0, me);
        AddProbe(id, g, id);
        break;
    case Triggers::TRIGGER_MAGIC_STAR_SLASH: {
        QuakeManager::SetQuake(0.6f, P);
        Play("holybolt", P);
        for (int i = 0; i < 5; i++) {
            // A with X reversed is the direction opposite to Ahat, so the glows stream back from
            // the blow.
            const Vector2 glowVel = Vector2{-A.X, A.Y} * R(0, 10);
            int j = add(PM::FORE_ADD, PC::JUMP_GLOW, P, glowVel, R(0, 5), AngleOf(A), 2, me);
            setAux(PM::FORE_ADD, j, 10);
        }
        Vector2 probe{g.f ? g.S.X : -g.S.X, c->face == Character::FACE_RIGHT ? -g.S.Y : g.S.Y};
        const Vector2 slashVel = probe * Vector2{R(0.8f, 1.1f), R(0.8f, 1.1f)};
        add(PM::FORE_NORMAL, PC::SLASH, P, slashVel, 1, g.stored + R(-0.05f, 0.05f), g.f ? 1 : 0, me);
        HitManager::AddArc(P, probe * 0.5f, g.stored, me, 10,
                           IsBackswing(id) ? HitManager::HIT_SLASH_DOWN : HitManager::HIT_SLASH_UP);
        AddProbe(id, g, id);
        break;
    }
    case Triggers::TRIGGER_ARROW: case Triggers::TRIGGER_POISON_DART: case Triggers::TRIGGER_FIRE_ARROW: case Triggers::TRIGGER_POISON_ARROW:
    case Triggers::TRIGGER_BOLT: case Triggers::TRIGGER_FIRE_BOLT: case Triggers::TRIGGER_POISON_BOLT: case Triggers::TRIGGER_FLINTLOCK:
    case Triggers::TRIGGER_GOLD_ARROW:
        FireProjectile(id, g);
        break;
    case Triggers::TRIGGER_SPELL:
        FireSpell(g);
        break;
    // Shows the gathering power in the hand before the cast, without touching stamina. Size and
    // spread both grow with the marker's length: at 10 the size is 0.2 and the jitter up to 80, so
    // the animation can swell the glow by scaling its marker.
    case Triggers::TRIGGER_SPELL_BUILD: {
        const LootDef* spell = c->equipment.GetSlotItem(c->update.lastAttackIdx + 1);
        if (spell == nullptr || spell->category != LootCatalog::CATEGORY_MAGIC) break;
        const float ax = std::fabs(A.X);
        if (spell->type == Magic::TYPE_ELEMENTAL_SPELL)
            add(PM::FORE_ADD, PC::MAGIC_BUILD, P, Jitter(8 * ax), 0.02f * ax, 0, spell->flags, -1);
        else if (spell->type == Magic::TYPE_BLOOD_SPELL) {
            const Vector2 v = Jitter(10);
            add(PM::FORE_SUB, PC::BLOOD_BUILD, P, v, 0.02f * ax, R(0, Trig::TWO_PI), spell->flags, -1);
        }
        break;
    }
    case Triggers::TRIGGER_LIT_BUILD:
        add(PM::FORE_ADD, PC::MAGIC_BUILD, P, Jitter(8 * std::fabs(A.X)), 0.5f + 0.02f * std::fabs(A.X), 0, 0, -1);
        break;
    case Triggers::TRIGGER_FLAME_BUILD:
        add(PM::FORE_ADD, PC::MAGIC_BUILD, P, Jitter(5 * std::fabs(A.X)), 0.04f * std::fabs(A.X), 0, 7, -1);
        break;
    case Triggers::TRIGGER_DARK_GLOW:
        if (g.S.X > 0) {
            add(PM::FORE_SUB, PC::ELEMENTAL_DECAY, P, A, 0.02f * std::fabs(A.X), 0, 6, -1);
            add(PM::FORE_SUB, PC::ELEMENTAL_BIT, P, A, 0.02f * std::fabs(A.X), 0, 6, -1);
        }
        break;
    case Triggers::TRIGGER_LIT_ATTACK:
        for (int k = 1; k <= 3; k++) {
            // Three bolts fan downward, steeper with k. With A of (10, 0) the vectors are (5000,
            // 4000), (5000, 8000) and (5000, 12000), or about 39, 58 and 67 degrees below level. A
            // trap sends them along the level instead.
            Vector2 v = A * 500 + Vector2{0, 4000.0f * k};
            if (IsTrapKind()) v.Y = 0;
            add(PM::FORE_ADD, PC::MAGIC_SPELL, P, Unit(v) * 1000, 1, 0, 0, me);
        }
        break;
    case Triggers::TRIGGER_LIT_GLOBE:
        add(PM::FORE_ADD, PC::MAGIC_SPELL, P, {30 * A.X, 0}, 1, 0, 19, me);
        break;
    case Triggers::TRIGGER_FIREBALL: {
        Play("flame", P);
        // The middle ball goes to the target when it is within the cone, and the other two leave
        // 0.4 radian to either side.
        float a = AngleOf(AimAtTarget(c->loc, u, 0));
        for (float d : {-0.4f, 0.0f, 0.4f})
            add(PM::FORE_ADD, PC::MAGIC_SPELL, P, FromAngle(a + d, 800), 1, g.stored, 8, me);
        break;
    }
    case Triggers::TRIGGER_FIRE_BLADES: {
        QuakeManager::SetQuake(0.5f, P);
        float a = AngleOf(u);
        for (float d : {-0.4f, 0.0f, 0.4f}) add(PM::FORE_ADD, PC::MAGIC_SPELL, P, FromAngle(a + d, 1600), 1, 0, 9, me);
        break;
    }
    case Triggers::TRIGGER_FIRE_BLADETRAPS:
        QuakeManager::SetQuake(0.5f, P);
        for (int i = 0; i < 8; i++) {
            // The blades are scattered around a point 300 px ahead, so they reach from 500 px
            // behind the marker to 1100 px in front, and 10 to 100 px above it.
            const Vector2 at = P + Vector2{300 * face, 0} + Vector2{R(-800, 800), -R(10, 100)};
            add(PM::FORE_ADD, PC::FLAME_BLADE_TRAP, at, {},
                1, Trig::PI / 2 + R(-1, 1), 0, me);
        }
        break;
    case Triggers::TRIGGER_WITCH_LASERS:
        add(PM::FORE_ADD, PC::MAGIC_SPELL, P, u * 800, 1, 0, 41, me);
        break;
    case Triggers::TRIGGER_WORD_SPELL:
        Play("flame", P);
        add(PM::FORE_ADD, PC::SPELL_WORD_FARM, P, u * 100, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_FIRESTORM: case Triggers::TRIGGER_WITCH_AURA: case Triggers::TRIGGER_MAGIC_STAR_ARROWS:
    case Triggers::TRIGGER_MAGIC_STARFALL: {
        int flags = id == Triggers::TRIGGER_FIRESTORM ? 9 : id == Triggers::TRIGGER_WITCH_AURA ? 40
                    : id == Triggers::TRIGGER_MAGIC_STAR_ARROWS ? 43 : 44;
        PM::AddBackAdditiveParticle(PC::MAGIC_AURA, P, {}, 1, 0, flags, me);
        break;
    }
    case Triggers::TRIGGER_NOVA_SOURCE: {
        for (int i = 0; i < 2; i++) add(PM::FORE_ADD, PC::NOVA_SOURCE, P, {}, 1, 0, 0, me);
        const Vector2 decayAt = c->loc + Vector2{R(-200, 200), 0};
        add(PM::FORE_ADD, PC::ELEMENTAL_DECAY, decayAt, {0, -R(0, 300)}, 1, 0, 2, -1);
        QuakeManager::SetQuake(0.1f, c->loc);
        break;
    }
    case Triggers::TRIGGER_NOVA_BLAST:
        add(PM::FORE_ADD, PC::NOVA_BLAST, P, {}, 10, 0, 0, -1);
        for (int i = 0; i < 10; i++) { const Vector2 v = Jitter(1500, 500); add(PM::FORE_ADD, PC::ZAP_ARC, P, v, 1, R(0, Trig::TWO_PI), 0, -1); }
        add(PM::FORE_ADD, PC::NOVA_BOLT, P, {800, 0}, 10, Trig::PI, 0, me);
        add(PM::FORE_ADD, PC::NOVA_BOLT, P, {-800, 0}, 10, 0, 0, me);
        QuakeManager::SetQuake(0.1f, c->loc);
        break;
    case Triggers::TRIGGER_SORCERY_SOURCE: case Triggers::TRIGGER_HOLY_SOURCE: case Triggers::TRIGGER_WITCH_BUILD:
    case Triggers::TRIGGER_GHOST_BUILD: {
        // w is how far the body is dissolved by a warp, and 0 otherwise. It widens the cloud of
        // trails, to 60 by 100 px around the marker at 1. Arrival is looked at before departure.
        float w = c->update.warpInFrame > 0 ? c->update.warpInFrame
                  : c->update.warpOutFrame > 0 ? 1 - c->update.warpOutFrame : 0;
        int aux = id == Triggers::TRIGGER_HOLY_SOURCE ? 5 : id == Triggers::TRIGGER_WITCH_BUILD ? 1
                  : id == Triggers::TRIGGER_GHOST_BUILD ? 6 : 0;
        for (int i = 0; i < 3; i++) {
            int list = i == 0 ? PM::BACK_ADD : PM::FORE_ADD;
            const Vector2 trailAt = P + Jitter(60 * w, 100 * w);
            const Vector2 jitter = Jitter(5);
            const Vector2 trailVel = jitter + Vector2{0, R(-50, 50) * w};
            int t = add(list, PC::SORCEROR_TRAIL, trailAt, trailVel, R(0.125f, 0.7f), 0, 0, me);
            setAux(list, t, aux);
            // Refracting smoke rises only from a body at rest, and only with the first of the
            // three trails.
            if (i == 0 && w == 0) {
                const Vector2 v{R(-80, 80), R(-200, 0)};
                add(PM::BACK_REFRACT, PC::REFRACT_SMOKE, P, v, R(0.125f, 0.5f), 0, 0, -1);
            }
        }
        break;
    }
    case Triggers::TRIGGER_SORCERY_ZAP: case Triggers::TRIGGER_HOLY_ZAP:
        setAux(PM::FORE_ADD, add(PM::FORE_ADD, PC::SORCEROR_BOLT, P, {500 * Sign(A.X), 0}, 1, 0, 0, me),
               id == Triggers::TRIGGER_HOLY_ZAP ? 5 : 0);
        break;
    case Triggers::TRIGGER_WITCH_ZAP:
        Play("darkspray", P);
        setAux(PM::FORE_ADD, add(PM::FORE_ADD, PC::SORCEROR_BOLT, P, Ah + Vector2{0, R(-10, 10)}, 1, 0, 0, me), 4);
        break;
    case Triggers::TRIGGER_WITCH_BLAST:
        // Ten bolts share one sideways speed, with vertical speeds from -1600 to 2000 in steps of
        // 400, which makes a tall fan that reaches slightly further down.
        for (int k = -4; k <= 5; k++)
            setAux(PM::FORE_NORMAL,
                   add(PM::FORE_NORMAL, PC::SORCEROR_BOLT, P, {500 * Sign(A.X), 400.0f * k}, 1, 0, 0, me), 1);
        break;
    case Triggers::TRIGGER_GRIFFBLAST_BLAST: {
        float a = std::atan2(A.Y, A.X);
        for (float d : {-0.2f, 0.0f, 0.2f})
            setAux(PM::FORE_ADD,
                   add(PM::FORE_ADD, PC::SORCEROR_BOLT, P, {std::cos(a + d), -std::sin(a + d)}, 1, 0, 0, me), 3);
        break;
    }
    case Triggers::TRIGGER_GHOST_ZAP: {
        Vector2 v = Ah;
        Character* t = GetTarget();
        // Only a target in front is aimed at, 60 px above its feet; otherwise the bolt follows the
        // marker. The vector keeps its full length here and is not reduced to a unit.
        if (t != nullptr && !IsTrapKind() && (t->loc.X - c->loc.X) * face > 0) v = t->loc - Vector2{0, 60} - P;
        setAux(PM::FORE_ADD, add(PM::FORE_ADD, PC::SORCEROR_BOLT, P, v, 1, 0, 0, me), 6);
        break;
    }
    case Triggers::TRIGGER_STONE_BLAST:
        for (int i = 0; i < 8; i++)
            setAux(PM::FORE_ADD,
                   add(PM::FORE_ADD, PC::SORCEROR_BOLT, P, FromAngle(Trig::TWO_PI * i / 8 + R(0, 1), 1000), 1, 0, 0, me),
                   7);
        break;
    case Triggers::TRIGGER_BLUEZAP_BUILD:
    case Triggers::TRIGGER_BLUEZAP_ZAP:
        for (int k = -1; k <= 1; k++) {
            // Three points 60 px apart on a line across the marker's rotation: one at the marker
            // and one to either side. The build phase then shifts them a random way along the
            // rotation, against it when flipped.
            Vector2 at = P + Vector2{std::cos(g.r + Trig::PI / 2), std::sin(g.r + Trig::PI / 2)} * (60.0f * k);
            if (id == Triggers::TRIGGER_BLUEZAP_BUILD) {
                at += Vector2{std::cos(g.r), std::sin(g.r)} * (R(0, 100) * (g.f ? -1.0f : 1.0f));
                add(PM::FORE_ADD, PC::BLUEZAP_BUILD, at, Jitter(10), 0.6f * std::fabs(g.S.X), 0, 0, -1);
            } else {
                add(PM::FORE_ADD, PC::BLUEZAP_ZAP, at, Ah * 60, 1, 0, 0, me);
            }
        }
        break;
    case Triggers::TRIGGER_BLUEZAP_NOVA: {
        Character* t = GetTarget();
        // Without a target the nova goes forward and down at 45 degrees.
        Vector2 v = t != nullptr ? Unit(t->loc - P) * 500 : Vector2{500 * face, 500};
        add(PM::FORE_ADD, PC::BLUENOVA, P, v, 1, 0, 1, me);
        break;
    }
    case Triggers::TRIGGER_NAMEVOIDZAP:
        if (Rand::CoinToss(0.5f))
            add(PM::FORE_ADD, PC::NAME_VOID_ZAP, P, Vector2{-Sign(A.X) * R(0.1f, 1), -R(0.1f, 1)} * 2500, 1, 0,
                c->charAI.targetIdx, me);
        add(PM::FORE_ADD, PC::NAME_VOID_ZAP, P, {}, 1, 0, -1, me);
        break;
    case Triggers::TRIGGER_NAMEBLADE: {
        Character* t = GetTarget();
        add(PM::FORE_NORMAL, PC::NAMEBLADE, t != nullptr ? t->loc - Vector2{0, 300} : P, {}, 1, 0, c->face, me);
        break;
    }
    case Triggers::TRIGGER_NAMEVOID:
        add(PM::FORE_ADD, PC::NAME_VOID_FARM, P, {}, 1, 0, c->face, -1);
        break;
    case Triggers::TRIGGER_DRAGON_FLAME: case Triggers::TRIGGER_BLUEDRAGON_FIRE:
        ClearHitList(0.5f);
        FireFlame(P, Ah * 50, PM::FORE_ADD, PC::DRAGON_FIRE, id == Triggers::TRIGGER_DRAGON_FLAME ? 0 : 1);
        break;
    case Triggers::TRIGGER_POISON_FIRE:
        ClearHitList(0.5f);
        FireFlame(P, Ah * 50, PM::FORE_SUB, PC::POISON_FIRE, -1);
        break;
    case Triggers::TRIGGER_FLAMEJET_CHARGE: case Triggers::TRIGGER_FLAMEJET_FLAME:
        FireFlameJet(id, g);
        break;
    case Triggers::TRIGGER_TORTUREBLAST_BUILD: case Triggers::TRIGGER_GRIFFBLAST_BUILD: {
        Particle* glow = nullptr;
        // One glow is enough for the build-up: an existing one in the list is moved to the marker,
        // and a new one is added only when none is found. The search goes by type and does not ask
        // who owns it.
        for (Particle& p : PM::particleList[PM::FORE_ADD].particle)
            if (p.exists && p.type == PC::BUILD_GLOW) {
                glow = &p;
                break;
            }
        if (glow != nullptr) glow->loc = P;
        else setAux(PM::FORE_ADD, add(PM::FORE_ADD, PC::BUILD_GLOW, P, {}, 1, 0, 0, me),
                    id == Triggers::TRIGGER_GRIFFBLAST_BUILD ? 1 : 0);
        break;
    }
    case Triggers::TRIGGER_TORTUREBLAST_BLAST: {
        float j = R(-0.1f, 0.1f);
        for (int i = 0; i < 5; i++) {
            // Five blasts 0.6 radian apart, centred on straight down. The small offset j is
            // shared, so the whole fan turns and its gaps stay even.
            float a = (i - 2) * 0.6f + Trig::PI / 2 + j;
            add(PM::FORE_ADD, PC::BUILD_GLOW_BLAST, P, FromAngle(a, 1600), 1, a, -1, me);
        }
        break;
    }
    case Triggers::TRIGGER_TORTURE_HOOK:
        add(PM::FORE_NORMAL, PC::HOOK, P, {300 * face, -1200}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_BOULDER:
        add(PM::FORE_NORMAL, PC::BOULDER, P, {300 * face, -10}, 1, g.r, c->face, me);
        break;
    case Triggers::TRIGGER_TORTURE_VIC_1: case Triggers::TRIGGER_TORTURE_VIC_2: case Triggers::TRIGGER_TORTURE_VIC_3:
    case Triggers::TRIGGER_TORTURE_VIC_4: case Triggers::TRIGGER_TORTURE_VIC_5: case Triggers::TRIGGER_TORTURE_VIC_6:
        FireBossPart(id, g);
        break;
    case Triggers::TRIGGER_GAS_FACE: case Triggers::TRIGGER_STAKEFALL: case Triggers::TRIGGER_HORSE_FALL: case Triggers::TRIGGER_RUIN_AXE_THROW:
        FireCompanion(id, g);
        break;
    // Ends the stomp execution. The link is cleared on both characters, so neither goes on
    // believing in the grab, and the victim's health is set to 0 last, after the burst has been
    // made from it.
    case Triggers::TRIGGER_STOMP: {
        Character* victim = CharMgr::Get(c->grabbingExe);
        if (victim == nullptr) break;
        victim->anim.SetAnimation("stomped");
        if (Player* player = c->GetPlayer()) player->hitVibration = 1;
        HitManager::MakeBloodsplosion(P, c, victim);
        victim->grabbedByExe = -1;
        c->grabbingExe = -1;
        victim->hp = 0;
        break;
    }
    case Triggers::TRIGGER_BLOODSPLOSION: {
        Character* victim = CharMgr::Get(c->grabbingExe);
        // Without a living victim the owner itself bursts.
        HitManager::MakeBloodsplosion(P, victim && victim->exists ? victim : c, c);
        break;
    }
    case Triggers::TRIGGER_SPRAY: case Triggers::TRIGGER_STUMP_BLOOD:
        FireBlood(id, g);
        break;
    case Triggers::TRIGGER_MEGASMASH: case Triggers::TRIGGER_CRASH: case Triggers::TRIGGER_BIG_CRASH: case Triggers::TRIGGER_SHORT_SMASH:
    case Triggers::TRIGGER_DRAGON_TAIL: case Triggers::TRIGGER_FAST_MEGASMASH: case Triggers::TRIGGER_MEGASMASH_TALL:
    case Triggers::TRIGGER_DOUBLE_MEGASMASH:
        FireCrash(id, g);
        break;
    case Triggers::TRIGGER_BACKSLIDE_CRASH: case Triggers::TRIGGER_BACK_BACKSLIDE_CRASH:
        Play("crash", P);
        add(PM::FORE_NORMAL, id == Triggers::TRIGGER_BACKSLIDE_CRASH ? PC::BACK_SLIDE_CRASH : PC::BACK_BACK_SLIDE_CRASH, P,
            {-1600 * face, 0}, 0.125f, 0, 0, me);
        break;
    case Triggers::TRIGGER_BLUNDER_SHOOT: case Triggers::TRIGGER_BLUNDER_RAIN: {
        const Vector2 dir = id == Triggers::TRIGGER_BLUNDER_SHOOT ? A : Ah;
        Play("blunder", P);
        QuakeManager::SetQuake(0.5f, P);
        for (int i = 0; i < 5; i++) {
            Vector2 v = dir * 100 + Jitter(500);
            add(PM::FORE_ADD, PC::BLUNDER_SHOT, P, v, 1, AngleOf(v), 0, me);
        }
        for (int i = 0; i < 15; i++) {
            const Vector2 at = P + Jitter(50);
            const Vector2 v = dir * 50 + Jitter(500);
            add(PM::FORE_ADD, PC::MUZZLE_FLASH, at, v, R(0.5f, 1.2f), 0, 0, me);
        }
        // The shot hits at close range through a probe, while the rain leaves it to the farm
        // particle to bring down its shots.
        if (id == Triggers::TRIGGER_BLUNDER_SHOOT) AddProbe(id, g, Triggers::TRIGGER_BLUNDER_SHOOT);
        else add(PM::FORE_ADD, PC::BLUNDER_RAIN_FARM, P, {}, 1, 0, 0, me);
        break;
    }
    case Triggers::TRIGGER_ORUL:
        QuakeManager::SetQuake(0.5f, c->loc);
        Play("hit", P);
        Play("skinless", P);
        for (int i = 0; i < 50; i++) {
            // The offset also sets the velocity, so wisps that start further out fly faster and
            // the cloud opens from its centre: an offset of (50, 0) gives 1250 px per second in
            // the front layer.
            Vector2 q = Jitter(50);
            add(PM::FORE_ADD, PC::WISP, P + q, q * 20 * Vector2{1.25f, 1}, R(0.5f, 2), 0, 0, -1);
            add(PM::BACK_SUB, PC::WISP, P + q, q * 15 * Vector2{1.25f, 1}, R(0.5f, 2), 0, 0, me);
        }
        break;
    case Triggers::TRIGGER_SMITHHAMMER:
        Play("black", P);
        for (int i = 0; i < 16; i++) { const Vector2 v = Jitter(40); add(PM::FORE_ADD, PC::PICKUP_SMOKE, P, v, R(0, 0.4f), 0, 0, -1); }
        for (int i = 0; i < 32; i++) { const Vector2 v = Jitter(500); add(PM::FORE_ADD, PC::SMASH_SPARK, P, v, R(0.05f, 0.15f), 0, 0, -1); }
        break;
    case Triggers::TRIGGER_CHEMISTHAND: {
        const Vector2 smokeVel{0, R(0, 10)};
        add(PM::FORE_ADD, PC::PICKUP_SMOKE, P, smokeVel, R(0, 0.1f), 0, 0, -1);
        const Vector2 poisonVel{0, -R(0, 60)};
        add(PM::FORE_SUB, PC::POISON, P, poisonVel, R(0, 0.1f), 0, 0, -1);
        break;
    }
    case Triggers::TRIGGER_CRYSTAL_CRUSH:
        Play("crystal", P);
        for (int i = 0; i < 5; i++) { const Vector2 v = Jitter(50); const float size = R(0.5f, 1); add(PM::FORE_ADD, PC::WISP, P, v, size, R(0, Trig::TWO_PI), 0, -1); }
        break;
    case Triggers::TRIGGER_PICKUP_GLOW:
        for (int i = 0; i < 2; i++) {
            const Vector2 tl = ScrollManager::tL, br = ScrollManager::bR;
            // Markers outside the view add nothing, which spares the pool for pickups that can be
            // seen.
            if (P.X < tl.X || P.X > br.X || P.Y < tl.Y || P.Y > br.Y) continue;
            add(PM::BACK_ADD, PC::PICKUP_GLOW, P, {}, 1, 0, 0, -1);
            add(PM::FORE_ADD, PC::PICKUP_GLOW, P, {}, 1, 0, 0, -1);
            const Vector2 smokeVel{R(0, 50), R(-200, 0)};
            add(PM::BACK_ADD, PC::PICKUP_SMOKE, P, smokeVel, R(0.1f, 0.5f), 0, 0, -1);
        }
        break;
    case Triggers::TRIGGER_DESECRATION_GLOW:
        add(PM::FORE_SUB, PC::DESECRATION_GLOW, P, {}, 1, 0, 0, me);
        for (int i = 0; i < 32; i++) {
            // Speeds between 500 and 600 in random directions keep the bits close together as a
            // widening ring.
            const float angle = R(0, Trig::TWO_PI);
            add(PM::FORE_SUB, PC::DESECRATION_BIT, P, FromAngle(angle, R(500, 600)), 1, 0, 0, me);
        }
        break;
    case Triggers::TRIGGER_CANDLE: {
        float m = Map::delta;
        // The map clock sways the smoke: its sideways speed swings between -10 and 30 and its rise
        // between 250 and 350, before the jitter.
        const Vector2 candleVel = Vector2{10 + 20 * std::cos(2 * m), -300 + 50 * std::sin(2 * m)} + Jitter(20, 40);
        add(PM::BACK_SUB, PC::CANDLE, P, candleVel, R(0.05f, 0.1f), 0, 0, -1);
        break;
    }
    case Triggers::TRIGGER_PRIEST_TRAPS:
        add(PM::FORE_NORMAL, PC::PRIEST_TRAP_FARM, P, {}, 1, 0, 176, me);
        break;
    case Triggers::TRIGGER_STAKEBITS:
        Play("wood", P);
        for (float dy : {-32.0f, 0.0f, 32.0f}) {
            const Vector2 v = Jitter(10);
            add(PM::FORE_NORMAL, PC::DUST, P + Vector2{0, dy}, v, R(1, 2), Trig::PI / 2, 0, -1);
        }
        add(PM::FORE_NORMAL, PC::SMASH_BIT, P - Vector2{0, 32}, {}, 1, Trig::PI / 2, 119, -1);
        add(PM::FORE_NORMAL, PC::SMASH_BIT, P + Vector2{0, 32}, {}, 1, Trig::PI / 2, 120, -1);
        break;
    case Triggers::TRIGGER_BRANDED_BURN: {
        const Vector2 fireVel{R(-10, 10), R(-10, 0)};
        add(PM::FORE_ADD, PC::FIRE, P, fireVel, R(0.05f, 0.1f), 0, c->face, me);
        const Vector2 sparkVel{R(-10, 10), R(-300, 0)};
        add(PM::FORE_ADD, PC::TORCH_SPARK, P, sparkVel, R(0.05f, 0.1f), 0, c->face, me);
        const Vector2 candleVel{R(-10, 10), R(-200, 0)};
        add(PM::FORE_SUB, PC::CANDLE, P, candleVel, R(0.05f, 0.1f), 0, c->face, me);
        break;
    }
    case Triggers::TRIGGER_BRANDED_FLASH:
        for (int i = 0; i < 16; i++) {
            const Vector2 fireVel{R(-100, 100), R(-100, 0)};
            add(PM::FORE_ADD, PC::FIRE, P, fireVel, R(0.2f, 0.5f), 0, c->face, me);
            const Vector2 sparkVel{R(-100, 100), R(-300, 100)};
            add(PM::FORE_ADD, PC::TORCH_SPARK, P, sparkVel, R(0.05f, 0.1f), 0, c->face, me);
        }
        break;
    case Triggers::TRIGGER_SWORD_RING:
        add(PM::FORE_NORMAL, PC::SWORD_RUNE_CIRCLE, P, {}, 1, 0, c->face, me);
        break;
    case Triggers::TRIGGER_CLOAK_BLADES:
        add(PM::BACK_NORMAL, PC::CLOAK_BLADE_FARM, P, {}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_GAS_BLAST:
        add(PM::FORE_NORMAL, PC::GAS_BLAST_FARM, P, {}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_NIGHTMARE_SCREAM:
        add(PM::BACK_ADD, PC::NIGHTMARESCREAM_FARM, P, {}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_SCYTHE_RING: case Triggers::TRIGGER_STATIONARY_SCYTHE:
        for (int i = 0; i < 4; i++) {
            bool still = id == Triggers::TRIGGER_STATIONARY_SCYTHE;
            // The flags number the four blades of the ring. The stationary form passes its own
            // position in place of a velocity and is marked with aux 2.
            int s = add(PM::FORE_ADD, PC::SCYTHE, P, still ? P : Vector2{}, 1, 0, i, me);
            if (still) setAux(PM::FORE_ADD, s, 2);
        }
        break;
    case Triggers::TRIGGER_POTS_FIRE: case Triggers::TRIGGER_POTS_LIT: {
        Vector2 v = u * 500 - Vector2{0, 200};
        // Three pots at growing speeds from one throw, so they come down one beyond another. Aux
        // tells the fire pots from the lightning ones.
        for (float k : {1.0f, 1.6f, 2.2f})
            setAux(PM::FORE_NORMAL, add(PM::FORE_NORMAL, PC::POTS_FIRE, P, v * k, 1, 0, 0, me),
                   id == Triggers::TRIGGER_POTS_FIRE ? 0 : 1);
        break;
    }
    case Triggers::TRIGGER_POTS_POISON:
        add(PM::FORE_NORMAL, PC::POTS_POISON, P, u * 500 - Vector2{0, 400}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_POTS_AUX:
        add(PM::FORE_NORMAL, PC::POTS_AUX, P, u * 500, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_BLOOD_POT: case Triggers::TRIGGER_AXE_LOB: case Triggers::TRIGGER_ARM_LOB: {
        Vector2 v = u * 1000;
        Character* t = c->playerIdx < 0 ? GetTarget() : nullptr;
        if (t != nullptr) {
            // Only characters without a player work out a lob onto their target. A result with a
            // zero component is not used, and the throw then goes straight along the marker at
            // 1000.
            Vector2 lob = Trig::GetLobVec(P, t->loc + Vector2{R(-5, 5), -R(30, 40)}, 15, 80, 2500, -1300);
            if (lob.X != 0 && lob.Y != 0) v = lob;
        }
        int type = id == Triggers::TRIGGER_BLOOD_POT ? PC::BLOOD_POT : PC::AXE_LOB;
        add(PM::FORE_NORMAL, type, P, v, 1, g.stored, id == Triggers::TRIGGER_ARM_LOB ? 143 : 69, me);
        break;
    }
    case Triggers::TRIGGER_TORTURE_SMASH:
        add(PM::FORE_NORMAL, PC::TORTURE_SMASH, P, {1000 * Sign(A.X), 0}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_EGG:
        add(PM::FORE_NORMAL, PC::EGG, P, u * 1000, 1, g.stored, 162, me);
        break;
    case Triggers::TRIGGER_POISON_DAGGER: {
        Vector2 v = u * 1000;
        Character* t = c->playerIdx < 0 ? GetTarget() : nullptr;
        if (t != nullptr) {
            // Aims from the character at a random height on the target's body, with no cone test,
            // so the dagger can leave against the marker's direction. A zero offset has no
            // direction and keeps the marker's.
            Vector2 off = t->loc + Vector2{R(-10, 10), -R(0, 100)} - c->loc;
            if (off.X != 0 || off.Y != 0) v = Unit(off) * 1200;
        }
        add(PM::FORE_NORMAL, PC::DAGGER, P, v, 1, g.stored, 62, me);
        break;
    }
    case Triggers::TRIGGER_LAVA_BARF:
        add(PM::FORE_ADD, PC::LAVA_BARF, P, Ah * 40 * Vector2{R(0.7f, 1.1f), R(0.7f, 1.1f)}, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_POISON_BARF:
        add(PM::FORE_NORMAL, PC::POISON_BARF, P, Ah * 15, 1, 0, 0, me);
        break;
    case Triggers::TRIGGER_BOTTLE:
        // The kneeling hand lets the bottle go: it lies on the ground the hero
        // kneels on, where a reader's feet find it.
        if (Player* player = c->GetPlayer())
            if (auto* w = player->dialogMenu.Get<WriteMessage>(DialogMenuMgr::LEVEL_WRITE_MESSAGE))
                OnlineServiceMgr::AddMessageToWrite(player, Vector2{P.X, c->state == Character::STATE_GROUND ? c->loc.Y : P.Y},
                                                    w->GetMessageString(), "", w->grammaticallyCorrect);
        break;
    case Triggers::TRIGGER_ITEM_THROW:
        // The item gets the steering vector with Y upward, as GetSteeredSTraj returns it, while
        // arrows and spells go through Steered.
        if (Player* player = c->GetPlayer()) player->playerInv.FireUseItem(c, P, GetSteeredSTraj() * 10);
        break;
    case Triggers::TRIGGER_SMOKE:
        if (c->state == Character::STATE_GROUND) { const Vector2 v = Jitter(50); add(PM::FORE_NORMAL, PC::DUST, P, v, R(0.5f, 1), 0, 0, me); }
        break;
    case Triggers::TRIGGER_MINISTEP:
        // Feet in the air stay silent and raise no dust.
        if (c->state == Character::STATE_GROUND) {
            const Vector2 dustVel = Jitter(50);
            add(PM::FORE_NORMAL, PC::DUST, P, dustVel, R(0.25f, 0.35f), 0, 0, me);
            c->stats.PlayStep();
        }
        break;
    case Triggers::TRIGGER_STEP:
        if (GameStateManager::wordsFrame < 2) effects.MakeStep(*c, P);
        break;
    default:
        break;   // grab markers, nooses and other points read by drawing
    }
}
