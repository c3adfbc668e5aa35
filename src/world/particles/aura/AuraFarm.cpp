/*
 * Runs particles that mostly exist to spawn others: farms tied to a caster or a spot, the bits
 * they release, wild fire, starfall and the holy cone. An Init fills the record and picks its
 * life; an Update keeps the old clock, lets the base class advance the record, then compares old
 * and new clock to time spawns, shots and hit checks. The behaviours hold no state, so flags
 * carries the kind while aux, size and traj are reused per kind as phase, index, target or timer.
 * Register puts the seven behaviours into the catalog's table.
 */
#include "world/particles/aura/AuraFarm.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "content/MonsterDef.h"
#include "world/game/QuakeManager.h"
#include "gfx/SpriteTools.h"
#include "world/particles/FamilyCommon.h"
#include "world/particles/magic/MagicSpell.h"
#include "world/player/Player.h"
#include "core/GameClock.h"

using namespace fx;

namespace {
// Floor, not a cast, keeps the result from 0 up to 1 for negative input too: Frac(-0.25) is 0.75.
// Both the ring phases and the world heights passed in can be negative.
float Frac(float v) { return v - std::floor(v); }
void BeginPoolBlend(int pool) {
    // Has to match the blend the scene begins for each pool, because a Draw that switched blends
    // uses it to put the batch back for the particles after it.
    switch (pool) {
    case PM::BACK_SUB:
    case PM::FORE_SUB: SpriteTools::BeginSubtractive(); break;
    case PM::BACK_ADD:
    case PM::FORE_ADD:
    case PM::BACK_REFRACT: SpriteTools::BeginAdditive(); break;
    default: SpriteTools::BeginAlpha(); break;
    }
}
// A live caster: its slot exists and its HP is above 0.
Character* Caster(const Particle& p) {
    Character* c = BaseParticle::GetOwner(p);
    return c != nullptr && c->hp > 0 ? c : nullptr;
}
Particle* AddBit(Vector2 at, Vector2 traj, float rotation, int kind, int owner) {
    // The kind travels in the flags argument, from which the bit's Init picks its life. That Init
    // also zeroes aux, so a caller wanting an index or phase must set it on the returned record,
    // which is null when the spawn failed.
    return At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::AURA_FARM_BIT, at, traj, 1, rotation, kind, owner));
}
}  // namespace

// ---- Aura farm -------------------------------------------------------------------------------

bool AuraFarm::NeedsCaster(int kind) {
    // Update reads the caster without a further test in its cases for 23, 24, 25 and 45, so a new
    // kind that does the same must be added here. Kinds 9 and 10 are left out and run on without a
    // living caster.
    return kind == 22 || kind == 23 || kind == 24 || kind == 25 || kind == 32 || kind == 43 || kind == 45;
}

int AuraFarm::GetCloseTarg(float maxDist, const Character& owner) {
    int best = -1;
    float bestDist = 0;
    for (Character& c : CharMgr::character) {
        if (!c.exists || !(c.hp > 0) || &c == &owner) continue;
        // Characters that no player controls count as targets only once they are aggrod.
        if (!c.aggrod && c.playerIdx < 0) continue;
        const MonsterDef* def = c.GetDef();
        // A character without a definition is treated as an NPC, so the type filter below still
        // has a value to test.
        const int type = def != nullptr ? def->type : MonsterDef::TYPE_NPC;
        if (type >= MonsterDef::TYPE_CHEST && type <= MonsterDef::TYPE_DESTRUCTIBLE_TRAP) continue;
        if (HitManager::GetSameTeam(c, owner)) continue;
        // Distance is the sum of the two offsets, not the straight line: a target 500 across and
        // 400 down counts as 900 and is out of an 800 range, though it is about 640 away. On a tie
        // the earlier character stays.
        const float d = std::fabs(c.loc.X - owner.loc.X) + std::fabs(c.loc.Y - owner.loc.Y);
        if (best < 0 || d < bestDist) best = c.ID, bestDist = d;
    }
    // Testing the range once is enough: if the nearest candidate is too far, so are the others.
    return best >= 0 && bestDist < maxDist ? best : -1;
}

void AuraFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    // The start values double as markers. Update detects the first step of kinds 22, 32 and 43 by
    // the clock leaving 10, and that of kind 10 by a clock of exactly 0.5, so a changed life needs
    // the matching test changed.
    switch (flags) {
    case 22: case 24: case 32: case 43: p.frame = 10; break;
    case 23: p.frame = 60; break;
    case 45: {
        p.frame = 60;
        // For this kind aux is the swing state, 0 at rest and 1 swinging, and size is the swing's
        // timer. Both need setting, since the slot may hold a former particle's aux and the
        // caller's size means nothing here.
        p.aux = 0;
        p.size = 0;
        const Character* c = GetOwner(p);
        p.face = c != nullptr ? c->face : 0;
        break;
    }
    case 25: p.frame = 30; break;
    default: p.frame = 0.5f; break;
    }
    // Passes p.size rather than the argument, so that the zero set for kind 45 is what the base
    // class gets.
    BaseParticle::Init(p, loc, traj, p.size, rotation, flags, owner);
}

void AuraFarm::Shoot(const Particle& p, Vector2 from, Vector2 vel, int kind, float life) {
    Particle* s = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::MAGIC_SPELL, from, vel, 1, 0, kind, p.owner));
    if (s == nullptr) return;
    // Set after the spawn, because Particle::Init clears grounded.
    s->grounded = true;   // a farm's shot keeps its own strength
    // A negative life keeps the one the spell's own Init chose.
    if (life >= 0) s->frame = life;
}

void AuraFarm::Update(Particle& p, float frameTime) {
    // Kept before the base update moves the clock; the timed events below need the values from
    // both sides of the step.
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    const int kind = p.flags;
    Character* c = Caster(p);
    if (NeedsCaster(kind) && c == nullptr) {   // the caster is gone or dead: so is its spell
        p.exists = false;
        return;
    }
    if (!p.exists) return;
    switch (kind) {
    case 9:
    case 10:
        p.loc.Y = CharCols::GetGround(p.loc + Vector2{0, -32});
        // An exact compare works because Init stored this very value: it holds just for a step
        // that starts from the untouched clock, so the thunder marks the beginning.
        if (kind == 10 && f0 == 0.5f) WorldSound::Play3DSound("rainthunder", p.loc, WorldSound::RANGE_CLOSE);
        if (FarmTick(f0, p.frame, 20)) {
            // Kind 9 looks up the ground anew at each bit's own x, so bits follow uneven floors;
            // kind 10 leaves its bits hanging 300 to 500 px above the farm.
            if (kind == 9) {
                const float x = p.loc.X + R(-180, 180);
                AddBit({x, CharCols::GetGround({x, p.loc.Y - 32})}, {}, 0, kind, p.owner);
            } else {
                AddBit(p.loc + RV(-80, 80, -500, -300), {}, 0, kind, p.owner);
            }
        }
        break;
    case 23: {
        const Vector2 goal = c->loc + Vector2{(0.5f - c->face) * 180, -180} +
                             Vector2{std::cos(4 * p.frame), std::sin(5 * p.frame)} * 30;
        // Closes a share of the gap per step instead of jumping: at 1/60 s that share is 10/60, a
        // sixth. The hover point is 90 px to one side of the caster and 180 px up, plus a wobble
        // of 30 px.
        p.loc += (goal - p.loc) * frameTime * 10;
        if (FarmTick(f0, p.frame, 60))
            PM::AddParticle(PM::FORE_ADD, PC::ZAP, p.loc, {}, R(0.1f, 0.3f), 0, 23, p.owner);
        // Halving both clock values makes the rate of 1 count against a clock at half speed. The
        // limits keep the first second and the last two of the 60 s free of shots.
        if (FarmTick(f0 / 2, p.frame / 2, 1) && p.frame < 59 && p.frame > 2) {
            if (const Character* t = CharMgr::Get(GetCloseTarg(800, *c))) {
                Shoot(p, p.loc, Unit(t->loc + Vector2{0, -40} - p.loc) * 800, 1);
                WorldSound::Play3DSound("zexplode", p.loc, WorldSound::RANGE_CLOSE);
            }
        }
        break;
    }
    case 25:
        if (FarmTick(f0 / 2, p.frame / 2, 1) && p.frame < 29 && p.frame > 2) {
            if (const Character* t = CharMgr::Get(GetCloseTarg(800, *c))) {
                // The same formula places the glow in Draw, so the shot leaves from the light the
                // player sees; change both together.
                const Vector2 m = p.loc + Vector2{std::cos(4 * p.frame) * 8, std::sin(6 * p.frame) * 10 - 90};
                Shoot(p, m, Unit(t->loc + Vector2{0, -60} - m) * 400, 7);
                WorldSound::Play3DSound("flame", p.loc, WorldSound::RANGE_CLOSE);
            }
        }
        break;
    case 24: {
        Vector2 goal = c->loc + Vector2{(0.5f - c->face) * 180, -180} +
                       Vector2{std::cos(4 * p.frame), std::sin(5 * p.frame)} * 80;
        if (FarmTick(f0, p.frame, 60)) {
            // Drawn into a variable first, because the order in which a call's arguments are
            // evaluated is not fixed and the random numbers would otherwise be taken in an
            // unspecified order.
            const Vector2 traj = Spread(10);
            PM::AddParticle(PM::FORE_ADD, PC::NOVA_SOURCE, p.loc, traj, R(0.2f, 0.6f), 0, 0, -1);
        }
        // For its first second the orb stays by the caster; after that the nearest target within
        // 1200 becomes the goal, and from clock 8 down it also fires.
        if (p.frame < 9) {
            if (const Character* t = CharMgr::Get(GetCloseTarg(1200, *c))) {
                goal = t->loc + Vector2{0, -40};
                if (p.frame < 8 && FarmTick(f0, p.frame, 1)) {
                    Shoot(p, p.loc, p.traj * 0.1f, 19, 0.1f);
                    // Each shot costs life: one fired at clock 6.9 leaves 5.65. The jump is not
                    // mistaken for another tick, since the next step takes its old clock from the
                    // shortened value.
                    p.frame -= 1.25f;
                }
            }
        }
        p.loc += (goal - p.loc) * frameTime * 2;
        break;
    }
    case 22:
    case 32:
    case 43:
        // Init starts these kinds at 10, so this holds once, on the step that takes the clock
        // below it. The rest of the farm's life does nothing further here; the bits run by
        // themselves.
        if (f0 >= 10 && p.frame < 10) {
            for (Particle& q : PM::particleList[PM::FORE_ADD].particle)
                if (q.exists && q.type == PC::AURA_FARM_BIT && q.flags == kind && q.owner == p.owner) q.exists = false;
            // The index in aux spreads the bits: four at quarter turns for kinds 22 and 32, five
            // at half a radian apart for kind 43.
            const int n = kind == 43 ? 5 : 4;
            for (int i = 0; i < n; i++)
                if (Particle* b = AddBit(p.loc, {}, 0, kind, p.owner)) b->aux = i;
        }
        break;
    case 45: UpdateBlade(p, *c, frameTime, f0); break;
    default: break;
    }
}

void AuraFarm::UpdateBlade(Particle& p, Character& c, float frameTime, float f0) {
    if (p.aux == 0) {
        // The face is copied just while at rest, so turning round in mid-swing does not flip the
        // stroke.
        p.face = c.face;
        const Player* pl = c.GetPlayer();
        // Characters without a player may swing too; a player does not while checking the
        // inventory, where the same keys may be held.
        if ((c.keys.keyAttack || c.keys.keyStrong) && !(pl != nullptr && pl->CheckingInv())) {
            p.aux = 1;
            p.size = SWING;
        }
    } else if (p.aux == 1) {
        const float s0 = p.size;
        // The swing timer runs on realTime, while the easing further down uses frameTime, which
        // GetStep cuts to a quarter during the owner's hit-stop.
        p.size -= GameClock::realTime;
        if (p.size <= 0.2f) p.aux = 0;
        if (Passes(s0, p.size, 0.8f)) WorldSound::Play3DSound("holybolt", p.loc, WorldSound::RANGE_CLOSE);
    } else {
        p.aux = 0;
    }
    const float f = p.frame, side = p.face == Character::FACE_RIGHT ? 1.f : -1.f;
    Vector2 q = c.loc + Vector2{(0.5f - p.face) * 180, -100} + Vector2{std::cos(2 * f), std::sin(3 * f)} * 20;
    float rho = (p.face - 0.5f) * -0.5f + std::cos(3 * f) * 0.25f;
    float k = 5;
    // Read after the state change above, so the step that brings the timer to 0.2 or less already
    // moves the blade as at rest.
    const bool swinging = p.aux == 1;
    const float clock = p.size;
    const bool striking = swinging && clock > 0.6f && clock < 0.9f;
    if (swinging) {
        // The blend b pulls the blade from its hover pose towards a point 300 px to the side. Down
        // to 0.9 it is just raised; from 0.9 to 0.8 b climbs to 1, so a timer of 0.85 gives 0.5
        // with k at 6; it holds until 0.6, then falls back, with 0.35 giving 0.5 again.
        const Vector2 s = c.loc + Vector2{300 * side, -40};
        float strike = 5.340708f * side;
        float b = 0;
        if (clock > 0.9f) {
            q.Y -= (1.5f - clock) * 300;
        } else if (clock > 0.8f) {
            b = (0.9f - clock) * 10;
            k = 1 + 10 * b;
        } else if (clock > 0.6f) {
            b = 1;
            k = 10;
        } else if (clock > 0.1f) {
            b = (clock - 0.1f) * 2;
            // The strike angle is more than half a turn. Wrapping both it and the blade's own
            // angle keeps the return from unwinding that long sweep.
            strike = WrapAngle(strike);
            p.rotation = WrapAngle(p.rotation);
        }
        q += (s - q) * b;
        rho += (strike - rho) * b;
    }
    p.loc += (q - p.loc) * frameTime * k;
    p.rotation += (rho - p.rotation) * frameTime * k;
    if (FarmTick(f0, p.frame, 60)) {
        const int n = striking ? 10 : 1;
        for (int i = 0; i < n; i++)
            PM::AddParticle(PM::FORE_ADD, PC::ELEMENTAL_DECAY, p.loc + Dir(p.rotation + Trig::PI / 2) * R(-10, 100),
                            {}, 1, 0, 5, p.owner);
    }
    // Contact counts just while the timer is between 0.6 and 0.9, and is tested on farm ticks
    // instead of each step, so the number of hits does not grow with the frame rate.
    if (striking && FarmTick(f0, p.frame, 30)) HitManager::CheckHit(p);
}

void AuraFarm::Draw(Particle& p, float) {
    const float f = p.frame;
    switch (p.flags) {
    case 23:
        DrawCellAt(p.loc, 0, {1, 1}, 0, 1, 1, 1, 0.2f);
        DrawCellAt(p.loc, 0, {0.2f, 0.2f}, 0, 1, 1, 1, 0.2f);
        DrawCellAt(p.loc, 56, {0.5f, 0.5f}, -10 * f, 1, 1, 1, 0.125f);
        DrawCellAt(p.loc, 58, {0.5f, 0.5f}, 10 * f, 1, 1, 1, 0.125f);
        break;
    case 24: {
        // Fades in over the first half second and out over the last: clock 9.75 and clock 0.25
        // both give 0.5.
        const float a = f > 9.5f ? (10 - f) * 2 : std::min(2 * f, 1.f);
        for (int i = 0; i < 6; i++)
            for (int j = 0; j < 2; j++) {
                // Two wings that share the centre at i = 0 and reach 50 px to either side at i =
                // 5, where the flap is also widest, at 27 px.
                const Vector2 at = p.loc + Vector2{(j - 0.5f) * i * 20, std::sin(16 * f + 0.5f * i) * (2 + 5 * i)};
                const float s0 = (10 - i) / 15.f, s1 = (8 - i) / 15.f * R(0.9f, 1.1f);
                DrawCellAt(at, 0, {s0, s0}, (i - 0.5f) * f * 0.5f, 1, 1, 1, a * 0.125f);
                const float cellRotation = R(0, Trig::TWO_PI);
                DrawCellAt(at, (i + j) % 3 + 56, {s1, s1}, cellRotation, 1, 1, 1, a * R(0, 1));
                // Spawned while drawing, so the amount follows the frames drawn and not the
                // particle's clock. The pool's draw loop reads its mark again at each step to
                // allow for this.
                if (Rand::CoinToss(0.1f)) {
                    const Vector2 traj = RV(-1, 1, -50, 10);
                    PM::AddParticle(PM::FORE_ADD, PC::ZAP, at, traj, R(0, 0.45f), 0, 0, -1);
                }
            }
        break;
    }
    case 25: {
        const float a = f > 29.5f ? (30 - f) * 2 : std::min(2 * f, 1.f);
        // Blends are switched only when a batch is open, since End needs one. The flames are drawn
        // twice, first in alpha for body and then additive for glow.
        const bool batch = SpriteTools::sprite != nullptr;
        for (int pass = 0; pass < 2; pass++) {
            if (batch) {
                SpriteTools::End();
                if (pass == 0) SpriteTools::BeginAlpha();
                else SpriteTools::BeginAdditive();
            }
            for (int m = 0; m < 2; m++)
                for (int i = 0; i < 10; i++) {
                    // Two strands half a turn apart wind upward; along each the cells shrink from
                    // 0.5 to 0.2 and the opacity drops from 0.8 to 0.2.
                    const float th = 6 * f + m * Trig::PI, c = std::cos(th + 0.5f * i);
                    const float s = (15 - i) / 30.f;
                    DrawCellAt(p.loc + Vector2{c * (1.5f * i + 8), c * i - 10 * i - 10}, (i + m) % 4 + 5, {s, s},
                               (i - 0.5f) * f * 0.5f, 1, 1, 1, (12 - i) / 15.f * a);
                }
        }
        for (int k = 0; k < 4; k++) {
            // The clock runs down, so u falls from 1 to 0 and a ring grows as it fades: at u = 0.5
            // it has half its full size. The quarter-second offsets keep four rings at different
            // stages.
            const float u = Frac(f - 0.25f * k);
            DrawCellAt(p.loc, 5 + k, Vector2{1, 0.3f} * ((1 - u) * 1.8f), 0, 1, 1, 1, 2 * u * a);
        }
        const Vector2 m = p.loc + Vector2{std::cos(4 * f) * 8, std::sin(6 * f) * 10 - 90};
        DrawCellAt(m, 0, {0.5f, 0.5f}, 0, 1, 1, 1, a);
        if (batch) {   // back to the blend its pool is drawn with
            SpriteTools::End();
            BeginPoolBlend(p.particleType);
        }
        break;
    }
    case 45: DrawCellAt(p.loc, 165, {0.5f, 0.5f}, p.rotation, 1, 1, 1, 1); break;
    default: break;
    }
}

// ---- Farm bits ---------------------------------------------------------------------------------

void AuraFarmBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    // Cleared because the slot may still hold a former particle's aux, which Update would read as
    // a launched state, an index or a target.
    p.aux = 0;
    p.frame = 1;
    // A zero traj means still circling the caster, so a velocity passed in must not survive.
    if (flags == 32) p.traj = {0, 0};
    if (flags == 22 || flags == 32 || flags == 43) p.frame = 10;
    if (flags == 43) {
        // For kind 43 size is the angle its rays are drawn at and rDir the speed it changes by;
        // flipping both signs makes some stars turn the other way.
        p.rDir = R(0, 1);
        p.size = R(4, 5);
        if (Coin()) p.rDir = -p.rDir, p.size = -p.size;
    }
    BaseParticle::Init(p, loc, p.traj, p.size, rotation, flags, owner);
}

void AuraFarmBit::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (!p.exists) return;
    const int kind = p.flags;
    switch (kind) {
    case 43: {
        // The launched state is tested before the caster is looked up, so a star in flight
        // outlives its caster while one still waiting dies with him. AUX_LAUNCHED and
        // AUX_STAR_FARM_TRAP must stay different from the waiting indices 0 to 4.
        if (p.aux == AUX_LAUNCHED) {
            if (CharCols::TestCol(p.loc, false, 0)) {
                p.exists = false;
            } else if (HitManager::CheckHit(p)) {
                for (int i = 0; i < 4; i++) { const Vector2 traj = Spread(40); PM::AddParticle(PM::FORE_ADD, PC::WISP, p.loc, traj, R(0, 1), 0, 0, -1); }
                WorldSound::Play3DSound("holybolt", p.loc, WorldSound::RANGE_CLOSE);
                p.exists = false;
            }
            break;
        }
        if (p.aux == AUX_STAR_FARM_TRAP) {
            // The fraction of the height serves as a random delay. After a second of hanging a
            // star leaves when (clock + phi) * 3 drops past a whole number: with phi = 0.5 that is
            // at about clock 8.83, with phi = 0 right at 9.
            const float phi = Frac(p.loc.Y);
            if (p.frame < 9 && int((f0 + phi) * 3) != int((p.frame + phi) * 3)) {
                // Cuts the remaining life to 4 s. The direction is the rotation given at the
                // spawn, so no target is looked for.
                p.frame = 4;
                p.aux = AUX_LAUNCHED;
                p.traj = Dir(p.rotation) * 1000;
                WorldSound::Play3DSound("holybolt", p.loc, WorldSound::RANGE_CLOSE);
            }
            break;
        }
        Character* c = Caster(p);
        if (c == nullptr) {
            p.exists = false;
            break;
        }
        // Indices 0 to 4 give angles from 0.95 to 2.95 in steps of 0.5, an arc above the caster
        // that is mirrored with his face.
        const float beta = 0.5f * p.aux + 0.95f;
        const MonsterDef* def = c->GetDef();
        const float r = def != nullptr && def->boxHeight > 300 ? 200 : 100;
        const float s = c->face == Character::FACE_RIGHT ? 1 : -1;
        const Vector2 goal = c->loc + Vector2{0, -50} + Vector2{std::cos(beta) * r * s, -std::sin(beta) * r};
        p.loc += (goal - p.loc) * GameClock::realTime * 10;
        p.size += p.rDir * GameClock::realTime;
        // The angle also staggers the launches: stars 0, 2 and 4 first look for a target near
        // clock 7.72, stars 1 and 3 near 7.88. A star that finds none tries again a third of a
        // second later.
        if (p.frame < 8 && int((f0 + beta) * 3) != int((p.frame + beta) * 3)) {
            if (const Character* t = CharMgr::Get(MagicSpell::FindTarg(p))) {
                const Vector2 aim = t->loc + Vector2{0, -60};
                p.frame = 4;
                p.aux = AUX_LAUNCHED;
                p.rotation = Trig::GetAngle(aim, p.loc);
                p.traj = Dir(p.rotation) * 1000;
                WorldSound::Play3DSound("holybolt", p.loc, WorldSound::RANGE_CLOSE);
            }
        }
        break;
    }
    case 32: {
        Character* c = Caster(p);
        if (c == nullptr) {
            p.exists = false;
            break;
        }
        if (p.traj.X == 0 && p.traj.Y == 0) {
            // The clock falls, so the angle does too, and a bit circles once in about 1.26 s.
            const float lambda = 5 * p.frame + p.aux * Trig::PI / 2;
            p.loc = c->loc + Dir(lambda) * 100 + Vector2{0, -50};
            // After two seconds a bit may leave, but just from the part of the circle where the
            // sine is below -0.6, so the bits go off one by one as they come round.
            if (p.frame < 8 && FarmTick(f0, p.frame, 3) && std::sin(lambda) < -0.6f) {
                const int t = MagicSpell::FindTarg(p);
                if (t >= 0) {
                    p.frame = 4;
                    // From here aux holds the target's slot instead of the place on the circle.
                    // That works because the non-zero traj set below keeps the circling branch
                    // from reading it again.
                    p.aux = t;
                    // The angle is falling, so a quarter turn less is the direction the bit is
                    // already moving in, and it leaves along the tangent without a kink.
                    p.rotation = lambda - Trig::PI / 2;
                    // A unit vector is enough to mark the bit as launched; the next update sets
                    // the real speed, 300 * 2 = 600 px/s.
                    p.traj = Dir(p.rotation);
                    WorldSound::Play3DSound("holybolt", p.loc, WorldSound::RANGE_CLOSE);
                }
            }
        } else {
            if (const Character* t = LiveChar(p.aux)) {   // a target that is gone leaves the bit flying straight on
                const float want = Trig::GetAngle(t->loc + Vector2{0, -50}, p.loc);
                const float d = WrapAngle(want - p.rotation);
                // Steering starts at nothing and tightens: 0.8 radians a second at clock 3.9, and
                // the cap of 5 from clock 3.375 down. The bit therefore flies out before it curves
                // in.
                const float turn = frameTime * std::min((4 - p.frame) * 8, 5.f);
                p.rotation = WrapTurn(p.rotation + std::clamp(d, -turn, turn));
            }
            p.traj = Dir(p.rotation) * (300 * std::min((5 - p.frame) * 2, 2.f));
        }
        if (FarmTick(f0, p.frame, 30)) {
            const Vector2 traj = RV(-10, 10, -100, -40);
            if (Particle* t = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::SORCEROR_TRAIL, p.loc, traj,
                                                                R(0.25f, 0.5f), 0, 0, p.owner))) {
                t->aux = 5;
                t->rotation = R(0, Trig::TWO_PI);
            }
        }
        // Reached in both states, so a bit still circling also strikes what it touches, and is
        // used up by it.
        if (HitManager::CheckHit(p)) {
            WorldSound::Play3DSound("holybolt", p.loc, WorldSound::RANGE_CLOSE);
            p.exists = false;
        }
        break;
    }
    case 22: {
        Character* c = Caster(p);
        if (c == nullptr) {
            p.exists = false;
            break;
        }
        // The same circle as kind 32, but these bits stay on it until they hit something, their
        // life runs out or the caster is gone.
        const float lambda = 5 * p.frame + p.aux * Trig::PI / 2;
        p.loc = c->loc + Dir(lambda) * 100 + Vector2{0, -50};
        if (FarmTick(f0, p.frame, 30)) {
            const Vector2 traj = RV(-10, 10, -100, -40);
            PM::AddParticle(PM::FORE_ADD, PC::FIRE, p.loc, traj, R(0.25f, 0.5f), 0, 0, -1);
        }
        if (HitManager::CheckHit(p)) p.exists = false;
        break;
    }
    case 10:
        // Spells fall during the first half of the 1 s life. The test on f0 leaves out the first
        // step, whose old clock is still 1.
        if (f0 < 1 && p.frame > 0.5f && FarmTick(f0, p.frame, 10)) {
            PM::AddParticle(PM::FORE_ADD, PC::MAGIC_SPELL, p.loc + Vector2{0, -10}, {R(-100, 100), 1000}, 1, 0, 0,
                            p.owner);
            QuakeManager::SetQuake(0.5f, p.loc);
        }
        break;
    default:
        if (FarmTick(f0, p.frame, 30)) {
            const Vector2 fireTraj = RV(-10, 10, -1000, -400);
            // The owner is passed on just for a flame from the bit's first step. WildFire tests
            // for hits only with an owner, so the later flames are for show and the column does
            // not strike again with each of them.
            PM::AddParticle(PM::FORE_ADD, PC::WILD_FIRE, p.loc + Vector2{0, -10}, fireTraj, R(0.5f, 1), 0, 0,
                            f0 >= 1 ? p.owner : -1);
            QuakeManager::SetQuake(0.5f, p.loc);
        }
        break;
    }
}

void AuraFarmBit::Draw(Particle& p, float) {
    const float f = p.frame;
    // For the kinds that live 1 s: in over the first tenth, so 0.95 gives 0.5, and out over the
    // last half second.
    const float a = f > 0.9f ? (1 - f) * 10 : std::min(2 * f, 1.f);
    switch (p.flags) {
    case 43:
        if (p.aux != AUX_LAUNCHED) {
            const float b = std::min(f, 0.4f);
            for (float k : {1.27f, 1.9f, 1.1f, 2.75f, 2.8f}) {
                const float s = 0.35f * R(0, 2);
                DrawCellAt(p.loc, 164, {s, s}, p.size * k, 0.8f, 0.9f, 1, b);
            }
            const float s = 0.35f * R(0, 2);
            DrawCellAt(p.loc, 0, {s, s}, 0, 0.8f, 0.9f, 1, b);
        } else {
            // A launch sets the clock to 4, so the flash starts at twice the cell's size and
            // shrinks to nothing within a tenth of a second.
            if (f > 3.9f) DrawCellAt(p.loc, 0, Vector2{1, 1} * ((f - 3.9f) * 20), 0, 1, 1, 1, 1);
            const float s = 0.35f * R(1, 2);
            DrawCellAt(p.loc, 164, {s, s}, p.rotation + Trig::PI, 0.8f, 0.9f, 1, 1);
        }
        break;
    case 22:
    case 32: DrawCellAt(p.loc, 0, {0.4f, 0.4f}, p.rotation, 1, 0.9f, 0.8f, f); break;
    case 10: DrawCellAt(p.loc, 0, Vector2{1, 0.25f} * 1.5f, 0, 0.1f, 0.5f, 1, a); break;
    default: DrawCellAt(p.loc, 0, Vector2{1, 0.2f} * 1.5f, 0, 1, 0.9f, 0.8f, a); break;
    }
}

// ---- Wild fire and starfall ----------------------------------------------------------------------

void WildFire::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    // Here flags is the sprite cell that Draw shows, picked at random, and not a kind.
    p.flags = RI(5, 9);
    p.frame = R(0.2f, 0.3f);
    p.rDir = R(-9, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void WildFire::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    // Runs before the base update, so the hit is tested where the flame was last drawn, and while
    // the record is still live.
    if (p.owner >= 0) HitManager::CheckHit(p);
    BaseParticle::Update(p, frameTime);
}

void WildFire::Draw(Particle& p, float) {
    // Green and blue fade with the clock while red stays full, so the flame reddens as it dies: a
    // life of 0.3 starts at 0.6 and goes to 0.
    const float c = std::min(2 * p.frame, 1.f);
    DrawCell(p, p.flags, {1, 1}, 1, c, c, p.frame * 2);
}

void StarfallFarm::Init(Particle& p, Vector2 loc, Vector2, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = {0, 0};
    p.size = size;
    // The caller's rotation and traj are ignored; this random lean tilts the light shaft in Draw.
    p.rotation = R(-1, 1);
    p.owner = owner;
    p.flags = flags;
    p.frame = 3;
    BaseParticle::Init(p, loc, p.traj, size, p.rotation, flags, owner);
}

void StarfallFarm::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (!p.exists || !FarmTick(f0, p.frame, 30)) return;
    if (p.frame < 3) {
        const Vector2 smokeAt = p.loc + RV(-80, 80, -20, 0);
        const Vector2 smokeTraj = RV(-10, 10, -300, 0);
        PM::AddParticle(PM::FORE_ADD, PC::SPELL_SMOKE, smokeAt, smokeTraj, R(0.1f, 1), 0, p.flags, p.owner);
    }
    // Stars are released in the first half second of the 3 s, from 400 to 500 px above, turned
    // towards the farm with up to 0.35 radians of scatter.
    if (p.frame > 2.5f) {
        const Vector2 at = p.loc + RV(-400, 400, -500, -400);
        if (Particle* b = AddBit(at, {}, Trig::GetAngle(p.loc, at) + R(-0.35f, 0.35f), p.flags, p.owner))
            b->aux = AuraFarmBit::AUX_STAR_FARM_TRAP;
    }
}

void StarfallFarm::Draw(Particle& p, float) {
    const float f = p.frame;
    // Nothing is drawn until the first update has moved the clock off 3.
    if (!(f < 3)) return;
    const float a = f > 2.8f ? (3 - f) * 5 : f < 1 ? f : 1;
    DrawCellAt(p.loc, 0, {2, 0.5f}, 0, 1, 1, 1, a);
    const float r = p.rotation + Trig::PI / 2;
    DrawCellAt(p.loc - Dir(r) * 200, 0, {5, 1}, r, 1, 1, 1, a * 0.1f);
}

// ---- Holy cone ----------------------------------------------------------------------------------

void HolyConeFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = 1;
    p.rDir = R(-9, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

namespace {
void Beam(int list, Vector2 at, Vector2 vel, float rotJitter, float size) {
    if (Particle* b = At(list, PM::AddParticle(list, PC::ALDRENE_BEAM, at, vel, 500, 0, 0, -1))) {
        // Written after the spawn to replace what the beam's own Init chose; the 500 passed as
        // size does not last either.
        b->rotation = Trig::PI / 2 + R(-rotJitter, rotJitter);
        b->frame = 1.5f;
        b->size = size;
    }
}
}  // namespace

void HolyConeFarm::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // Beams appear in the first 0.2 s alone; the remaining 0.8 s just lets the light in Draw fade.
    if (!p.exists || !(p.frame > 0.8f) || !FarmTick(f0, p.frame, 60)) return;
    for (int k = 0; k < 6; k++) {
        // The spawn height climbs as the clock falls: at 0.9 it lies between 300 and 450 px above
        // the farm.
        const float h = (1 - p.frame) * 2 + R(0, 0.1f);
        // Each call draws a new random point, so the refraction particle and the beam of the same
        // round do not coincide.
        auto base = [&] { return p.loc + RV(-60, 60, -10, 10) + Vector2{0, -1500 * h}; };
        if (k == 0) PM::AddParticle(PM::FORE_REFRACT, PC::REFRACT_HOLY_WATER, base(), {}, 25, 0, 0, -1);
        const Vector2 at = base();
        const int list = Coin() ? PM::FORE_ADD : PM::BACK_ADD;
        // Even rounds give thin beams that stand still, odd ones wide beams that drift away from
        // the centre, faster the further out they start.
        Beam(list, at, k % 2 == 0 ? Vector2{} : Vector2{at.X - p.loc.X, 0}, 0.05f, k % 2 == 0 ? 50.f : 250.f);
    }
}

void HolyConeFarm::Draw(Particle& p, float) {
    const float f = p.frame;
    if (f > 0.7f) {
        // A flash that rises and falls evenly: 0 at clock 1, its peak of 0.75 at 0.85, and 0 again
        // at 0.7.
        const float u = f - 0.7f, w = 5 * (u <= 0.15f ? u : 0.3f - u);
        for (int i = 0; i < 4; i++)
            DrawCellAt(p.loc + Vector2{0, -500.f * i - 20}, 0, Vector2{1, 2} * 5, 0, 1, 0.9f, 0.8f, w);
    }
    DrawCellAt(p.loc, 0, Vector2{2, 0.5f} * 5, 0, 1, 0.9f, 0.8f, f * (f > 0.9f ? (1 - f) * 10 : 1));
}

void HolyConeFarmBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = 0.125f;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void HolyConeFarmBit::Update(Particle& p, float frameTime) {
    // Four whole steps per update, so the clock runs four times as fast and the 0.125 s life lasts
    // about 0.03 s. Splitting the time lets the tick test see each part of it.
    for (int s = 0; s < 4; s++) {
        const float f0 = p.frame;
        BaseParticle::Update(p, frameTime);
        if (!p.exists) return;
        if (FarmTick(f0, p.frame, 60))
            PM::AddParticle(PM::FORE_ADD, PC::HOLY_CONE_BIT, p.loc, {0, -1000}, 1, 0, p.flags, p.owner);
    }
}

void HolyConeBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = 1;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void HolyConeBit::Update(Particle& p, float frameTime) {
    for (int s = 0; s < 4; s++) {
        // The bit covers four steps per update, and testing before each one keeps the gaps small:
        // at 1000 px/s and 1/60 s the tests lie about 17 px apart instead of 67.
        if (HitManager::CheckHit(p)) {
            p.exists = false;
            return;
        }
        const float f0 = p.frame;
        BaseParticle::Update(p, frameTime);
        if (!p.exists) return;
        if (!FarmTick(f0, p.frame, 30)) continue;
        if (Coin()) {
            const Vector2 smokeAt = p.loc + RV(-80, 80, -20, 0);
            const Vector2 smokeTraj = RV(-10, 10, -300, 0);
            PM::AddParticle(PM::FORE_ADD, PC::PICKUP_SMOKE, smokeAt, smokeTraj, R(0.1f, 1), 0, 0, -1);
        } else if (Coin()) {
            const Vector2 at = p.loc + RV(-40, 40, 0, 0);
            const Vector2 vel = RV(-10, 10, -100, 0);
            Beam(PM::FORE_ADD, at, vel, 0.01f, R(0, 50));
        } else
            Beam(PM::BACK_ADD, p.loc, {}, 0.01f, R(0, 50));
    }
}

// ---- Catalog ------------------------------------------------------------------------------------

namespace {
// Register hands out the addresses of these objects, so they must last as long as the catalog's
// table.
AuraFarm auraFarm;
AuraFarmBit auraFarmBit;
WildFire wildFire;
StarfallFarm starfallFarm;
HolyConeFarm holyConeFarm;
HolyConeFarmBit holyConeFarmBit;
HolyConeBit holyConeBit;
}  // namespace

void farms::Register(BaseParticle** byId) {
    // The array must reach past the highest of these ids, as its size is not known here.
    byId[PC::AURA_FARM] = &auraFarm;
    byId[PC::AURA_FARM_BIT] = &auraFarmBit;
    byId[PC::WILD_FIRE] = &wildFire;
    byId[PC::STARFALL_FARM] = &starfallFarm;
    byId[PC::HOLY_CONE_FARM] = &holyConeFarm;
    byId[PC::HOLY_CONE_FARM_BIT] = &holyConeFarmBit;
    byId[PC::HOLY_CONE_BIT] = &holyConeBit;
}
