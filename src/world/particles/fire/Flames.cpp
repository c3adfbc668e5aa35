/*
 * Runs a family of short-lived fire particles: Init fills a Particle record, Update steps it, and
 * Draw derives colour, stretch and alpha mostly from the life left in frame. One shared object
 * serves each particle id, so what differs between two particles sits in the record, often in
 * reused fields: flags usually ends up as the sprite cell, and size can hold an angle or a speed.
 * Some particles feed others, as droplets shed flames, a spark farm bursts into sparks and chain
 * links spill smoke or poison. Droplets and chain links also act on characters, through buffs and
 * hit checks. Register enters the objects in the table by id.
 */
#include "world/particles/fire/Flames.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "world/combat/HitPoint.h"
#include "content/MonsterDef.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

namespace {
float Clamp1(float v) { return std::min(v, 1.f); }
}  // namespace

// ---- Body fire --------------------------------------------------------------

void BodyFire::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.frame = R(0.3f, 1);
    p.flags = RI(5, 9);
    p.rotation = AngleAgainst(traj);
    p.rDir = R(-1, 1);
    // Draw turns this coin flip into an extra half turn, so flames sharing a cell and a direction
    // don't all look alike.
    p.aux = Coin() ? 1 : 0;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void BodyFire::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void BodyFire::Draw(Particle& p, float) {
    // Green and blue follow the life left, 1.2 at frame 1 but 0.36 at 0.3, while red stays full;
    // that is what reddens the dying flame.
    DrawCellAt(p.loc, p.flags, Vector2{2, 1} * p.size, p.rotation + (p.aux == 1 ? Trig::PI : 0), 1, p.frame * 1.2f,
               p.frame * 1.2f, p.frame * 0.5f);
}

// ---- Burning droplets ---------------------------------------------------------

void FlameTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = grenado ? R(0.5f, 0.6f) : R(1, 1.2f);
    p.aux = AUX_FALLING;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void FlameTrail::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    const Vector2 old = p.loc;
    if (p.aux == AUX_FALLING) {
        p.traj.Y += 500 * frameTime;
        // A droplet that starts inside something solid, or entered a wall sideways in the last
        // update, stops dead and counts as landed.
        if (Solid(p.loc)) {
            p.traj = {0, 0};
            p.aux = AUX_LANDED;
        }
    }
    p.loc.Y += p.traj.Y * frameTime;
    if (Solid(p.loc, p.traj.Y > 0)) {
        // Only the height is restored and the sideways speed is kept, so a landed droplet slides
        // on along the floor. Gravity no longer applies to it, since that depends on AUX_FALLING.
        p.loc.Y = old.Y;
        p.aux = AUX_LANDED;
    }
    p.loc.X += p.traj.X * frameTime;
    // The step into the wall is not undone; a droplet still falling is therefore caught by the
    // solid test at the start of its next update and sticks there.
    if (Solid(p.loc)) p.traj.X = 0;
    p.frame -= frameTime;
    if (p.frame <= 0) {
        p.exists = false;
        return;
    }
    // Acts as friction: each of these sparse ticks leaves 60% of the sideways speed, in the air as
    // well as on the ground.
    if (FarmTick(f0, p.frame, 2)) p.traj.X *= 0.6f;
    if (FarmTick(f0, p.frame, 60)) {
        if (p.aux == AUX_FALLING) {
            const Vector2 fireAt = p.loc + RV(-20, 20, -40, 40);
            // The flame's sideways speed lies between half the droplet's speed backward and its
            // full speed forward, so a moving droplet leaves a ragged trail and a stopped one
            // burns straight up.
            const Vector2 fireTraj = RV(-p.traj.X * 0.5f, p.traj.X, -300, 0);
            PM::AddParticle(PM::FORE_ADD, PC::FIRE, fireAt, fireTraj, R(0.5f, 1) * p.size * (grenado ? 0.5f : 1.5f), 0,
                            0, -1);
        } else {
            const Vector2 fireAt = p.loc + RV(-40, 40, 0, 0);
            const Vector2 fireTraj = RV(-10, 100, -300, -100);
            PM::AddParticle(PM::FORE_ADD, PC::BODYFIRE, fireAt, fireTraj, R(0.5f, 1) * p.size * 0.6f, 0, 0, -1);
        }
    }
    if (FarmTick(f0, p.frame, 30)) {
        const Vector2 at = p.loc + RV(-40, 40, -30, 0), vel = RV(-10, 50, -300, -100);
        if (grenado) {
            PM::AddParticle(PM::BACK_NORMAL, PC::DUST, at, vel, p.size * R(0, 2), 0, 0, -1);
        } else {
            PM::AddParticle(PM::BACK_SUB, PC::SMOKE, at, vel, p.size * R(0, 1), 0, 0, -1);
            // Burning is tied to this tick and not to every frame, and it happens while the
            // droplet falls as well as after it lands. The grenade's branch never gets here, so
            // its droplets do no harm.
            Burn(p);
        }
    }
}

bool FlameTrail::Burnable(const Character& c) {
    const MonsterDef* def = c.GetDef();
    // A character without a definition is judged as TYPE_NPC.
    const int type = def != nullptr ? def->type : MonsterDef::TYPE_NPC;
    // The test excludes one closed range of type numbers, so it relies on the order of the
    // MonsterDef constants: a new type numbered between these two becomes fireproof.
    return type < MonsterDef::TYPE_CHEST || type > MonsterDef::TYPE_DESTRUCTIBLE_TRAP;
}

// Sets the fire debuff on each character that passes all the filters. The droplet is not used up,
// so it can burn several characters at once and the same one again on later ticks.
void FlameTrail::Burn(const Particle& p) {
    const Character* owner = GetOwner(p);
    for (Character& c : CharMgr::character) {
        if (!c.exists || !Burnable(c)) continue;
        // A droplet without an owner skips the team test and can burn either side.
        if (owner != nullptr && HitManager::GetSameTeam(c, *owner)) continue;
        // A cheap box test that spares distant characters the exact point check below.
        if (!(std::fabs(c.loc.X - p.loc.X) < BURN_REACH && std::fabs(c.loc.Y - p.loc.Y) < BURN_REACH)) continue;
        if (!HitPoint::CheckPoint(p.loc, c, 0)) continue;
        c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, c.stats.GetAdjustedDamage(1.0f, 2));
        // Characters that are already roused are left alone, so repeated ticks don't rouse them
        // again.
        if (!c.aggrod) c.Aggro(false);
    }
}

// ---- Grenade sparks -----------------------------------------------------------

void SparkFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = R(0.1f, 0.5f);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SparkFarm::Update(Particle& p, float frameTime) {
    BaseParticle::Update(p, frameTime);
    // The base update ages the farm and clears exists when its life runs out, so the burst below
    // happens just once, at the farm's last position. The random life from Init staggers the
    // bursts of farms laid together.
    if (p.exists) return;
    PM::AddParticle(PM::FORE_ADD, PC::SPARK_GLOW, p.loc, {0, 0}, R(0.5f, 1), 0, 0, -1);
    for (int i = 0; i < 5; i++) {
        const Vector2 traj = RV(-1200, 1200, -1200, 1200);
        PM::AddParticle(PM::FORE_ADD, PC::GLOW_SPARK, p.loc, traj, R(1, 1.25f), 0, 0, -1);
    }
}

void SparkGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = 0.1f;
    p.flags = 0;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

// The life starts at 0.1, so the alpha runs from 1 down to 0.
void SparkGlow::Draw(Particle& p, float) { DrawCell(p, 0, {1, 1}, 1, 1, 1, p.frame * 10); }

void GlowSpark::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.frame = R(0.1f, 0.3f);
    p.flags = RI(50, 56);
    p.rotation = Trig::GetAngle(traj, {0, 0});
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// Sparks that start with more than 0.2 of life have an alpha above 1 at first, for example 1.5 at
// 0.3, and begin to fade visibly later than the others. The 1 to 0.1 scale makes the cell a thin
// line along the flight direction set in Init.
void GlowSpark::Draw(Particle& p, float) { DrawCell(p, p.flags, {1, 0.1f}, 1, 1, 1, p.frame * 5); }

// ---- Flame chains ---------------------------------------------------------------

void FlameChain::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = 1;
    // The spawner's flags pick the fire's colour and must be saved here, because the next line
    // reuses flags for the cell. Jets ignore them.
    p.face = kind.jet ? 0 : flags;
    p.flags = kind.cell0 + RI(0, kind.cells);
    // A link has no size of its own: this field is the puff's angle, which Update turns by rDir
    // and Draw passes as the rotation. The size argument is ignored.
    p.size = R(0, Trig::TWO_PI);
    p.rDir = R(-1, 1) * 8;
    BaseParticle::Init(p, loc, traj, p.size, rotation, flags, owner);
    // Minus one means no link before this one, so Partner returns nullptr until aux is given a
    // slot.
    p.aux = -1;
}

const Particle* FlameChain::Partner(const Particle& p) const {
    if (p.aux <= -1) return nullptr;
    const Particle* q = PM::GetParticle(kind.pool, p.aux);
    // Slots get reused, so a record of another type means the earlier link is gone; callers then
    // treat this link as standing alone.
    return q != nullptr && q->type == kind.type ? q : nullptr;
}

void FlameChain::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    const Vector2 old = p.loc;
    const bool owned = p.owner >= 0;
    p.loc.X += p.traj.X * frameTime;
    // A wall undoes the sideways step but keeps the speed, so the link presses on and can still
    // climb or fall along the wall.
    if (Solid(p.loc)) p.loc.X = old.X;
    if (kind.jet) {
        p.traj.Y -= 100 * frameTime;
        // An unowned jet rises five times as hard as an owned one, 500 against 100.
        if (!owned) p.traj.Y -= 400 * frameTime;
    }
    p.loc.Y += p.traj.Y * frameTime;
    if (Solid(p.loc, p.traj.Y > 0)) {
        p.loc.Y = old.Y;
        // On a floor the fall turns into a run: a speed of (200, 600) becomes 600 to the right and
        // (-200, 600) becomes 600 to the left; a link with no sideways speed goes left. This must
        // come before the next line, which replaces the vertical speed with a small random lift.
        p.traj.X = p.traj.X > 0 ? p.traj.Y : -p.traj.Y;
        p.traj.Y = R(-300, 0);
    }
    if (!kind.jet || owned) HitManager::CheckHit(p);
    // Life counts down from 1, so a breathed link lasts one second, an owned jet half a second and
    // an unowned jet a third.
    p.frame -= frameTime * (kind.jet ? (owned ? 2.f : 3.f) : 1.f);
    if (p.frame <= 0) {
        p.exists = false;
        return;
    }
    // The three brakes multiply to 0.15, so the flame bursts out quickly and then hangs in the air
    // for the second half of its life.
    if (Passes(f0, p.frame, 0.7f)) p.traj *= 0.5f;
    if (Passes(f0, p.frame, 0.6f)) p.traj *= 0.6f;
    if (Passes(f0, p.frame, 0.5f)) p.traj *= 0.5f;
    if (kind.jet && FarmTick(f0, p.frame, 30) && Rand::CoinToss(0.1f)) {
        const Vector2 traj = RV(-80, 80, -200, 0);
        PM::AddParticle(PM::FORE_REFRACT, PC::REFRACT_SMOKE, p.loc, traj, R(0.125f, 0.95f), 0, 0,
                        -1);
    }
    if (p.frame > 0.4f && FarmTick(f0, p.frame, 60) && Rand::CoinToss(0.1f)) {
        if (const Particle* q = Partner(p)) {
            const Vector2 m = (p.loc + q->loc) * 0.5f;
            // One random vector serves both smoke and fire, so the pair sets off together from the
            // middle of the streak.
            const Vector2 spill = RV(-10, 100, -300, 0);
            // Later spills are larger: 0.25 at the start of the link's life and 0.52 near the 0.4
            // cutoff.
            const float size = (1 - p.frame) * 0.45f + 0.25f;
            if (kind.poison) {
                PM::AddParticle(PM::FORE_SUB, PC::POISON, m, p.traj * 0.1f + spill, size, R(-1, 1), 0, 0);
            } else {
                PM::AddParticle(PM::FORE_SUB, PC::SMOKE, m, p.traj * 0.1f + spill, size, R(-1, 1), 0, 0);
                PM::AddParticle(PM::FORE_ADD, PC::FIRE, m, p.traj * 0.25f + spill, size, R(-1, 1), 0, 0);
            }
        }
    }
    p.size += p.rDir * frameTime;
}

void FlameChain::Draw(Particle& p, float) {
    // Unowned jets draw no streak, just a spinning puff that grows from 0 to 0.4 while it fades.
    if (kind.jet && p.owner < 0) {
        const float s = (1 - p.frame) * 0.4f;
        DrawCellAt(p.loc, p.flags, {s, s}, p.size, 1, 0.7f, 0.6f, p.frame);
        return;
    }
    Vector2 c = p.loc;
    float len = 1;
    if (const Particle* q = Partner(p)) {
        c = (p.loc + q->loc) * 0.5f;
        p.rotation = Trig::GetAngle(p.loc, q->loc);
        // The sprite is centred between the two links and stretched by their distance in units: 80
        // apart with a unit of 40 gives a length of 2.
        len = Trig::GetDist(p.loc, q->loc) / kind.unit;
    }
    // Thickness grows from 0.3 to 2.3 over the link's life. Alpha holds at 0.5 until frame 0.25,
    // apart from a quick fade-in over the first 0.05.
    float t = 0.3f + (1 - p.frame) * 2;
    float a = std::min(p.frame * 2, 0.5f);
    if (p.frame > 0.95f) a *= (1 - p.frame) * 20;
    // Keeps thickness between 0.2 and 3 times the length. With t 0.3 and len 4 the length is cut
    // to 1.5; with t 0.5 and len 0.1 the thickness drops to 0.3. Two links at the same spot give a
    // length of 0, which must not be divided by.
    if (len > 0) {
        if (t / len < 0.2f) len = t / 0.2f;
        else if (t / len > 3) t = 3 * len;
    }
    const bool blue = kind.type == PC::DRAGON_FIRE && p.face == FACE_BLUEFIRE;
    if (p.frame > 0.4f) {
        float sa = a;
        // The streak fades out between 0.5 and 0.4, so it doesn't vanish abruptly at the cutoff.
        // This works on a copy, since the puff below still needs a.
        if (p.frame < 0.5f) sa *= (p.frame - 0.4f) * 10;
        if (blue) DrawCellAt(c, p.flags, {len, t * kind.streakY}, p.rotation, 0.1f, 0.1f, 1, sa);
        else DrawCellAt(c, p.flags, {len, t * kind.streakY}, p.rotation, kind.sr, kind.sg, kind.sb, sa);
    }
    // Links whose aux is a multiple of 8 keep their puff; the others lose it as they thicken, and
    // at alpha 0.5 it is gone once t reaches 0.75. This thins out overlapping puffs along the
    // chain.
    if (!(p.aux == 0 || (p.aux > 0 && p.aux % 8 == 0)) && t > 0.5f) a -= (t - 0.5f) * 2;
    if (!(a > 0)) return;
    // Past 0.65 the puff grows at a tenth of the rate, so t 2.3 becomes 0.815. The fade above
    // needs the uncompressed value and has to come first.
    if (t > 0.65f) t = 0.65f + (t - 0.65f) * 0.1f;
    const float ps = t * kind.puff;
    if (blue) DrawCellAt(c, p.flags, {ps, ps}, p.size, 0.5f, 0.5f, 1, a * 0.5f);
    else DrawCellAt(c, p.flags, {ps, ps}, p.size, kind.pr, kind.pg, kind.pb, a * 0.5f);
    // Blue fire gets an extra flicker whose cell, size and angle are rolled anew at every draw.
    if (blue) {
        const float s = t * R(1, 2);
        const int cell = RI(59, 61);
        DrawCellAt(c, cell, {s, s}, R(0, Trig::TWO_PI), 1, 1, 1, a * 0.5f);
    }
}

// ---- Bits and sparks ------------------------------------------------------------

void DragonFireBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = 0.2f;
    p.face = flags;
    p.flags = RI(5, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void DragonFireBit::Draw(Particle& p, float) {
    float a = Clamp1(p.frame * 3);
    // Fades in over the first 0.02 of life: at frame 0.19 the alpha is 0.57 times 0.5, or 0.285.
    if (p.frame > 0.18f) a *= (0.2f - p.frame) * 50;
    if (p.face == 1) DrawCell(p, p.flags, {1, 0.1f}, 0.1f, 0.1f, 1, a);
    else DrawCell(p, p.flags, {1, 0.1f}, 1, 1, 1, a);
}

void GolemFire::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.frame = R(0.3f, 0.7f);
    p.flags = RI(1, 9);
    p.rDir = R(-9, 9);
    p.rotation = Trig::GetAngle(traj, {0, 0});
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void GolemFire::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    p.rotation += p.rDir * frameTime;
    // Taken before the base update ages the particle, since FarmTick compares the life before and
    // after the step.
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (p.exists && FarmTick(f0, p.frame, 30) && Rand::CoinToss(0.25f)) {
        p.traj += Vector2{R(-100, 120), R(-100, 80)};
        // The kick changes the heading, so the angle is aligned afresh and the spin gathered so
        // far is dropped.
        p.rotation = Trig::GetAngle(p.traj, {0, 0});
    }
}

void GolemFire::Draw(Particle& p, float) {
    // Above frame 0.48 red and green are both clamped to 1 and the flame is white; by 0.3 they
    // have sunk to 0.25 and 0.1, which leaves it blue.
    const float l = std::max((p.frame - 0.3f) * 5, 0.f);
    const float k = p.flags >= 5 ? 1.5f : 2.f;
    DrawCell(p, p.flags, Vector2{1, 0.6f} * k, Clamp1(0.25f + l), Clamp1(0.1f + l), 1, p.frame * 2);
}

void GolemSpark::Init(Particle& p, Vector2 loc, Vector2 traj, float, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.owner = owner;
    p.frame = R(0.3f, 0.7f);
    p.flags = RI(5, 9);
    p.rotation = AngleAgainst(traj);
    // Size holds the speed, which Draw turns into the streak's length: a speed of 500 gives 0.5.
    // Update must therefore refresh it along with the angle whenever it changes traj.
    p.size = traj.Length();
    BaseParticle::Init(p, loc, traj, p.size, p.rotation, flags, owner);
}

void GolemSpark::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (FarmTick(f0, p.frame, 20)) {
        p.traj += RV(-200, 200, -200, 200);
        p.rotation = AngleAgainst(p.traj);
        p.size = p.traj.Length();
    }
}

void GolemSpark::Draw(Particle& p, float) {
    DrawCellAt(p.loc, p.flags, {p.size / 1000, 0.06f}, p.rotation, 0.25f, 0.1f, 1, p.frame * 2);
}

void BlockGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = 0.5f;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void BlockGlow::Draw(Particle& p, float) {
    // Rises and falls in a straight line over the half second: 0 at both ends and 1 at frame 0.25.
    const float a = 4 * (p.frame <= 0.25f ? p.frame : 0.5f - p.frame);
    const bool blue = p.flags == GLOW_BLUE;
    DrawCellAt(p.loc, 126, Vector2{0.4f, 1} * p.size, 0, blue ? 0.2f : 1, 0.2f, blue ? 1 : 0.2f, a);
}

void SmashSpark::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    // Starts a tenth of a second's travel out from the given point, and the base Init below is
    // given this shifted position, not loc.
    p.loc = loc + traj * 0.1f;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.frame = R(0.08f, 0.1f);
    p.flags = 166;
    p.rotation = AngleAgainst(traj);
    BaseParticle::Init(p, p.loc, traj, size, p.rotation, flags, owner);
}

void SmashSpark::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    BaseParticle::Update(p, frameTime);
    // A second step in the same frame doubles both speed and ageing; it is skipped if the first
    // one ended the spark.
    if (p.exists) BaseParticle::Update(p, frameTime);
}

void SmashSpark::Draw(Particle& p, float) {
    // Begins as a long flash and shrinks fast: 10 times the length at frame 0.1, 4 times at 0.08
    // and normal size from 0.07 down.
    const float l = p.frame > 0.07f ? 1 + (p.frame - 0.07f) * 300 : 1;
    DrawCell(p, 166, {l, 1}, 1, 1, 1, p.frame * 15);
}

// ---- Catalog ----------------------------------------------------------------------

namespace {
// The values follow the field order of FlameChain::Kind. The pool must be the one the links are
// spawned in, because Partner looks up aux there.
constexpr FlameChain::Kind DRAGON{PC::DRAGON_FIRE, PM::FORE_ADD, false, false, 5, 4, 40, 1, 1, 1, 1, 2, 1, 0.7f, 0.6f};
constexpr FlameChain::Kind JET{PC::FLAME_JET, PM::FORE_ADD, true, false, 5, 4, 40, 0.5f, 1, 1, 1, 0.8f, 1, 0.7f, 0.6f};
constexpr FlameChain::Kind POISON{PC::POISON_FIRE, PM::FORE_SUB, false, true, 41, 9, 60, 1, 1, 0, 1, 2, 1, 0.8f, 1};

BodyFire bodyFire;
FlameTrail flameTrail(false), grenadoTrail(true);
SparkFarm sparkFarm;
SparkGlow sparkGlow;
GlowSpark glowSpark;
FlameChain dragonFire(DRAGON), flameJet(JET), poisonFire(POISON);
DragonFireBit dragonFireBit;
GolemFire golemFire;
GolemSpark golemSpark;
BlockGlow blockGlow;
SmashSpark smashSpark;
}  // namespace

// The table keeps plain pointers to the objects above, which live as long as the program; byId
// must have room for each id used here.
void flames::Register(BaseParticle** byId) {
    byId[PC::BODYFIRE] = &bodyFire;
    byId[PC::FLAME_TRAIL] = &flameTrail;
    byId[PC::GRENADO_TRAIL] = &grenadoTrail;
    byId[PC::SPARK_FARM] = &sparkFarm;
    byId[PC::SPARK_GLOW] = &sparkGlow;
    byId[PC::GLOW_SPARK] = &glowSpark;
    byId[PC::DRAGON_FIRE] = &dragonFire;
    byId[PC::FLAME_JET] = &flameJet;
    byId[PC::POISON_FIRE] = &poisonFire;
    byId[PC::DRAGON_FIRE_BIT] = &dragonFireBit;
    byId[PC::GOLEM_FIRE] = &golemFire;
    byId[PC::GOLEM_SPARK] = &golemSpark;
    byId[PC::BLOCK_GLOW] = &blockGlow;
    byId[PC::SMASH_SPARK] = &smashSpark;
}
