/*
 * Moves and draws the particles of several attacks: shots with their flashes, orbiting scythes, a
 * falling blade, a void field and its bolts, rune swords and a gas blast. The frame counts down
 * from the value set in Init, and much of the behaviour hangs on it passing a threshold or a tick,
 * so Update keeps the frame from before the step in f0. The farm and circle classes spawn other
 * particles and pass their owner on, and hits are tested through HitManager::CheckHit. Fields such
 * as aux, rDir, size and traj change meaning from class to class, so read a class's Init, Update
 * and Draw together before altering one.
 */
#include "world/particles/guns/Guns.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

namespace {

constexpr float HALF_PI = Trig::PI / 2;

void Tinted(Vector2 at, int cell, Vector2 scale, float rotation, Vector3 c, float a) {
    BaseParticle::DrawCellAt(at, cell, scale, rotation, c.X, c.Y, c.Z, a);
}

}  // namespace

// ---- Blunderbuss ------------------------------------------------------------------------

void BlunderShot::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int, int owner) {
    Keep(p, loc, traj, size, rotation, 0, owner);
    p.frame = LIFE;
    // Not a spin here: rDir is the frame at which the shot stops shedding bits, drawn at random so
    // that trails differ in length.
    p.rDir = R(0.8f, 0.95f);
    BaseParticle::Init(p, loc, traj, size, rotation, 0, owner);
}

void BlunderShot::Update(Particle& p, float dt) {
    // Hits and walls are tested where the last step left the shot, before it moves again. A hit
    // comes first, so a shot that strikes a character at a wall throws no wall bits.
    if (HitManager::CheckHit(p)) {
        p.frame = -1;
        p.exists = false;
        return;
    }
    if (Solid(p.loc, true)) {
        for (int i = 0; i < 3; i++) {
            // The negative factor sends the bits back the way the shot came, at up to a tenth of
            // its speed; the half turn added to the rotation matches that.
            const Vector2 bitTraj = p.traj * R(-0.1f, 0);
            PM::AddParticle(PM::FORE_ADD, PC::BLUNDER_BIT, p.loc, bitTraj, R(0, 0.3f), p.rotation + Trig::PI, p.flags,
                            p.owner);
        }
        p.exists = false;
        return;
    }
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (p.exists && p.frame > p.rDir && FarmTick(f0, p.frame, 60)) {
        const int list = Coin() ? PM::BACK_ADD : PM::FORE_ADD;
        const Vector2 along = p.traj * R(0, 0.1f);
        const Vector2 traj = along + Spread(120);
        // The shot's flags reach the bit as its colour variant. Init stores 0, which is white, so
        // a coloured trail needs flags set after the spawn.
        PM::AddParticle(list, PC::BLUNDER_BIT, p.loc, traj, R(0, 0.85f), p.rotation,
                        p.flags, p.owner);
    }
}

void BlunderShot::Draw(Particle& p, float) { DrawCellAt(p.loc, 0, {1, 0.1f}, p.rotation, 1, 1, 1, 1); }

Vector3 BlunderBit::Colour(int variant) {
    return variant == 13 ? Vector3{0.3f, 0.6f, 1} : variant == 14 ? Vector3{0.5f, 1, 0.3f} : Vector3{1, 1, 1};
}

void BlunderBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, RI(5, 9), owner);
    // The variant moves to aux because flags now holds the random sprite cell.
    p.aux = flags;
    p.frame = R(0.3f, 0.7f);
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, rotation, p.flags, owner);
}

void BlunderBit::Update(Particle& p, float dt) {
    if (p.frame < 0.35f) p.traj.Y -= 100 * dt;
    p.rotation += p.rDir * dt;
    BaseParticle::Update(p, dt);
}

void BlunderBit::Draw(Particle& p, float) {
    const Vector3 c = Colour(p.aux);
    const float f = p.frame, s = p.size;
    Tinted(p.loc, 0, {s, s}, p.rotation, c, f * 0.5f);
    Tinted(p.loc, p.flags, Vector2{3, 1} * s, p.rotation, c, f);
    // A short glint: t climbs from 0 at frame 0.3 to 0.025 at 0.275 and falls back to 0 at 0.25.
    // The alpha 2 x 0.025 x 20 peaks at 1.
    if (f < 0.3f && f > 0.25f) {
        float t = 0.3f - f;
        if (t > 0.025f) t = 0.05f - t;
        Tinted(p.loc, 0, {s, s}, p.rotation, c, 2 * t * 20);
    }
}

Vector3 MuzzleFlash::Colour(int variant) {
    return variant == 13 ? Vector3{0.1f, 0.5f, 1} : variant == 14 ? Vector3{0.1f, 1, 0.1f} : Vector3{1, 1, 1};
}

void MuzzleFlash::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, RI(5, 9), owner);
    p.aux = flags;
    p.frame = LIFE;
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, rotation, p.flags, owner);
}

void MuzzleFlash::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    // Here grounded selects a second kind of flash, one that stays put in angle and sheds bits.
    // Init does not set it, so that is left to the spawner.
    if (p.grounded) {
        // Together with the base update below, this makes the second half-second pass at double
        // speed.
        if (p.frame < 0.5f) p.frame -= dt;
        // The base update has not run yet, so the tick is tested against the frame it is about to
        // leave.
        if (FarmTick(f0, p.frame - dt, 10)) {
            const Vector2 bitTraj = p.traj * R(0, 0.1f);
            PM::AddParticle(PM::BACK_ADD, PC::BLUNDER_BIT, p.loc, bitTraj, R(0, 0.2f), p.rotation, p.aux, p.owner);
        }
    } else {
        if (p.frame < 0.35f) p.traj.Y -= 100 * dt;
        p.rotation += p.rDir * dt;
    }
    BaseParticle::Update(p, dt);
}

void MuzzleFlash::Draw(Particle& p, float) {
    const Vector3 c = Colour(p.aux);
    const float f = p.frame;
    Tinted(p.loc + Dir(p.rotation) * 100, p.flags, Vector2{3, 1} * p.size, p.rotation, c, p.grounded ? f * 2 : f);
    // The white glow is brief: its alpha is 1 at frame 0.275 and 0 at 0.25, while the coloured
    // flash lasts on.
    if (f > 0.25f) {
        const float s = p.size * 2.5f;
        DrawCellAt(p.loc, 0, {s, s}, p.rotation, 1, 1, 1, (f - 0.25f) * 40);
    }
}

void BlunderRainFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int, int owner) {
    Keep(p, loc, traj, size, rotation, 0, owner);
    p.frame = 2;
    BaseParticle::Init(p, loc, traj, size, rotation, 0, owner);
}

void BlunderRainFarm::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // The first second is a pause. In the second one about ten shots fall, one per tick of 0.1 s.
    if (!p.exists || p.frame >= 1 || !FarmTick(f0, p.frame, 10)) return;
    // Y grows downwards, so a quarter turn points straight down; each shot leans up to 0.5 radians
    // to either side.
    const float a = HALF_PI + R(-0.5f, 0.5f);
    PM::AddParticle(PM::FORE_ADD, PC::BLUNDER_SHOT, p.loc + Vector2{R(-300, 300), -400}, Dir(a) * 4000, 1, a, 0,
                    p.owner);
}

// ---- Scythes --------------------------------------------------------------------------------

void Scythe::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, 0, flags, owner);
    p.frame = LIFE;
    // By default the scythe circles its owner. For AUX_POINT the spawner sets aux afterwards and
    // puts the centre of the orbit in traj.
    p.aux = AUX_OWNER;
    BaseParticle::Init(p, loc, traj, size, 0, flags, owner);
}

void Scythe::Update(Particle& p, float dt) {
    // The base update is not called, because while orbiting the position is computed outright and
    // traj may be a centre rather than a speed. Movement along traj therefore happens here, after
    // launch alone.
    if (p.aux == AUX_LAUNCHED) p.loc += p.traj * dt;
    const float f0 = p.frame;
    p.frame -= dt;
    if (p.frame <= 0) {
        p.exists = false;
        return;
    }
    const float f = p.frame;
    // Flags 0 to 3 place four scythes a quarter turn apart on one orbit. The blade itself spins
    // six times as fast as it circles.
    const float a = p.flags * HALF_PI + f * 3;
    p.rotation = a * 6;
    if (f > LIFE - 1) {
        // Staggers the sounds of a group of four: flags 0 speaks 0.1 s after the start, flags 3
        // after 0.4 s.
        if (p.flags >= 0 && p.flags < 4 && Passes(f0, f, LIFE - 0.1f * (p.flags + 1))) Say("swordrune", p.loc);
    } else if (FarmTick(f0, f, 60)) {
        PM::AddParticle(PM::FORE_SUB, PC::SCYTHE_TRAIL, p.loc, Spread(100), p.size, p.rotation, 0, -1);
    }
    // The orbit opens from its centre to full radius during the first second.
    const float r = f > LIFE - 1 ? RADIUS * (LIFE - f) : RADIUS;
    if (p.aux == AUX_POINT) {
        p.loc = p.traj + Dir(a) * r;
    } else if (p.aux == AUX_OWNER) {
        // If the owner is gone the scythe stays where it was, but can still launch.
        if (const Character* o = GetOwner(p)) p.loc = o->loc + Vector2{0, -60} + Dir(a) * r;
        // From frame 3 each tenth of a second has one chance in four to launch, so a group leaves
        // one by one. Below frame 1 the launch is forced.
        if (f < 3 && ((FarmTick(f0, f, 10) && Rand::CoinToss(0.25f)) || f < 1)) {
            p.aux = AUX_LAUNCHED;
            Say("sword", p.loc);
            const Character* t = OwnerTarget(p);
            // The aim is taken once and not corrected later. Without a target the scythe hangs in
            // place until its frame runs out.
            p.traj = t != nullptr ? Unit(t->loc + Vector2{0, -30} - p.loc) * SPEED : Vector2{0, 0};
        }
    }
    // Harmless while it appears, during the first second; after that the first hit ends it.
    if (f < LIFE - 1 && HitManager::CheckHit(p)) p.exists = false;
}

void Scythe::Draw(Particle& p, float) {
    const float f = p.frame;
    float a1 = std::min(f * 2, 1.f);
    if (f > LIFE - 1) {
        a1 *= LIFE - f;
        float t = LIFE - f;
        // Joins the rising alpha without a jump: at 0.8 the product 0.8 x 0.2 x 5 is 0.8 again,
        // and at 1 it is zero.
        if (t > 0.8f) t = t * (1 - t) * 5;
        for (int k = 0; k < 3; k++) {
            // The three copies differ in size and close in on the blade as the frame falls, all
            // reaching 0.6 at frame 4.
            const float s = 0.6f * (1 + k * 0.5f * (f - 4));
            DrawCellAt(p.loc, 96, {s, s}, p.rotation, 1, 1, 1, t);
        }
    }
    DrawCellAt(p.loc, 96, {0.6f, 0.6f}, p.rotation, 1, 1, 1, a1);
    DrawCellAt(p.loc + Dir(p.rotation - HALF_PI) * 30, 0, {0.6f, 0.6f}, p.rotation, 1, 0, 0, a1 * 0.5f);
}

void ScytheTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 0.25f;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void ScytheTrail::Update(Particle& p, float dt) {
    TrimFrame(p);
    BaseParticle::Update(p, dt);
}

void ScytheTrail::Draw(Particle& p, float) { DrawCellAt(p.loc, 97, {0.6f, 0.6f}, p.rotation, 1, 0.9f, 0.8f, p.frame * 3); }

// ---- The falling blade -----------------------------------------------------------------------

void NameBlade::Init(Particle& p, Vector2 loc, Vector2, float size, float rotation, int flags, int owner) {
    Keep(p, loc, {0, 0}, size, rotation, flags, owner);
    p.face = flags;
    p.frame = LIFE;
    p.aux = 1;
    BaseParticle::Init(p, loc, {0, 0}, size, rotation, flags, owner);
}

void NameBlade::Update(Particle& p, float dt) {
    const float f = p.frame;
    const float spin = p.face == 1 ? -1.f : 1.f;
    p.rotation = HALF_PI;
    if (f > 4.1f) {
        // At frame 4.1 the cosine is 1 and the swing is five half turns, which is the same pose as
        // the fixed angle of the fall below. Changing the 5 to an even number would make the blade
        // flip there.
        p.rotation += std::cos((f - 4.1f) / 2 * Trig::PI) * Trig::PI * 5 * spin;
        p.loc += Dir(p.rotation) * (100 * dt);
    } else if (f > 3.5f) {
        p.rotation = HALF_PI + Trig::PI;
        // Once landed the blade is held still, and the crash and its two smash farms are not
        // repeated.
        if (!p.grounded) {
            p.loc.Y += 2000 * dt;
            const Vector2 below = p.loc + Vector2{0, 60};
            if (Solid(below, true)) {
                Say("crashbig", p.loc);
                Say("giantstep", p.loc);
                // The solid test looks 60 px below the blade, and the landing height is taken from
                // that same point, so the blade ends 30 px above the surface found.
                p.loc.Y = CharCols::GetMinY(below) - 30;
                for (float x : {-1000.f, 1000.f})
                    PM::AddParticle(PM::FORE_NORMAL, PC::MEGA_SMASH_FARM_SHORT, p.loc, {x, 0}, 1, 0, 0, p.owner);
                p.grounded = true;
            }
        }
    } else {
        // Clearing this brings back the sprite used in the air. The swing starts from the pose of
        // the fall, as the cosine is 1 at frame 3.5, and then unwinds as the blade rises.
        p.grounded = false;
        p.rotation = HALF_PI + Trig::TWO_PI + std::cos((f - 3.5f) / 2 * Trig::PI) * Trig::PI * 5 * spin;
        p.loc.Y -= 500 * dt;
    }
    const float f0 = p.frame;
    // The traj is zero, so this runs the frame down while the position stays with the code above.
    BaseParticle::Update(p, dt);
    if (p.frame < ENDS) {
        p.exists = false;
        return;
    }
    // The blade is pulled out of the ground with one jerk, sounds and dust; testing the crossing
    // makes it happen once.
    if (Passes(f0, p.frame, 3.5f)) {
        p.loc.Y -= 20;
        Say("crashbig", p.loc);
        Say("giantstep", p.loc);
        for (int i = 0; i < 2; i++) {
            const Vector2 traj = RV(-10, 10, -500, 0);
            PM::AddParticle(PM::FORE_NORMAL, PC::SMASH_DUST, p.loc, traj, R(0.1f, 3), 0, 0, -1);
        }
    }
}

void NameBlade::Draw(Particle& p, float) {
    const float f = p.frame;
    const float a = f > 4.9f ? (LIFE - f) * 10 : f < 3.3f ? (f - ENDS) * 10 : 1;
    DrawCellAt(p.loc, p.grounded ? 152 : 151, {0.5f, 0.5f}, p.rotation, 1, 1, 1, a);
}

// ---- The void field --------------------------------------------------------------------------

void NameVoidFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 3;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void NameVoidFarm::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // Bits appear for two seconds; during the last one the field just fades, giving them time to
    // die out.
    if (p.frame <= 1 || !FarmTick(f0, p.frame, 60)) return;
    static constexpr int LISTS[3] = {PM::FORE_ADD, PM::BACK_ADD, PM::BACK_REFRACT};
    const int pick = RI(0, 4);
    // A pick of 3 leaves the tick empty, which makes the stream uneven.
    if (pick < 3) {
        const Vector2 bitAt = p.loc + Vector2{R(-160, 160), 0};
        const Vector2 bitTraj{0, R(-400, 0)};
        PM::AddParticle(LISTS[pick], PC::NAME_VOID_BIT, bitAt, bitTraj, R(0.25f, 0.5f), 0, 0, p.owner);
    }
}

void NameVoidFarm::Draw(Particle& p, float) {
    DrawCellAt(p.loc, 0, {5, 1}, 0, 1, 1, 1, p.frame > 2 ? 3 - p.frame : p.frame);
}

void NameVoidBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    const float turn = Coin() ? 0 : Trig::PI;
    Keep(p, loc, traj, size, turn, RI(65, 67), owner);
    p.frame = 1;
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void NameVoidBit::Update(Particle& p, float dt) {
    p.rotation += p.rDir * dt;
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // Ten ticks in a life of one second, each with a chance of one in ten, give about one sudden
    // turn per bit.
    if (FarmTick(f0, p.frame, 10) && Rand::CoinToss(0.1f)) p.rotation = R(0, Trig::TWO_PI);
}

void NameVoidBit::Draw(Particle& p, float) {
    const float f = p.frame, s = p.size;
    // The random scale is drawn anew at every draw, so the bit flickers even when it does not
    // move.
    DrawCellAt(p.loc, p.flags, Vector2{R(0.9f, 1), R(0, 1)} * s, p.rotation, 1, 0.5f, 0.5f, f * 8);
    // The glow gets taller and thinner as it ages: at frame 1 it is 1 by 1, at 0.5 the height is
    // 1.5 + 0.5 = 2 and the width 0.5.
    const float tall = 2 - f + (f < 0.75f ? (0.75f - f) * 2 : 0);
    DrawCellAt(p.loc, 0, Vector2{f, tall} * (s * R(0, 1)), p.rotation, 1, 1, 1, f * 8);
}

void NameVoidZap::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    // The spawner names the target in flags; it is kept in aux, and flags holds the fork cell.
    Keep(p, loc, traj, size, 0, RI(65, 67), owner);
    p.aux = flags;
    p.frame = 3;
    // The flash variant is just a quarter-second flicker at a random angle; it neither moves under
    // its own rules nor hits.
    if (p.aux == AUX_FLASH) {
        p.frame = 0.25f;
        p.rotation = R(0, Trig::TWO_PI);
    }
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void NameVoidZap::Update(Particle& p, float dt) {
    if (p.aux == AUX_FLASH) {
        BaseParticle::Update(p, dt);
        return;
    }
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (!p.exists) return;
    const float f = p.frame;
    const bool tick = FarmTick(f0, f, 10);
    if (tick) {
        p.rotation = R(0, Trig::TWO_PI);
        p.rDir = R(-10, 10);
    }
    p.rotation += p.rDir * dt;
    // Slows to a near stop during the first second: ten ticks leave 0.6^10, under 1 percent of the
    // speed.
    if (f > 2 && tick) p.traj *= 0.6f;
    if (Passes(f0, f, 2)) {
        // Aims once, up to 100 px above the target's position. If the target is no longer alive
        // the bolt keeps what is left of its drift.
        if (const Character* t = LiveChar(p.aux)) p.traj = Unit(t->loc - Vector2{0, R(0, 100)} - p.loc) * 400;
        // From here on size holds the heading, which Draw uses as an angle. Do not use it as a
        // scale.
        p.size = AngleAgainst(p.traj);
    }
    if (f < 2) {
        // Speeds up again by ticks: five of them take 400 to about 1485.
        if (tick) p.traj *= 1.3f;
        // Walls count in flight alone, so a bolt that hangs inside one during the first second
        // survives.
        if (Solid(p.loc)) p.exists = false;
    }
    if (p.exists && HitManager::CheckHit(p)) p.exists = false;
}

void NameVoidZap::Draw(Particle& p, float) {
    const float f = p.frame;
    if (p.aux == AUX_FLASH) {
        // A triangle that rises to 0.5 at frame 0.125 and falls back to zero.
        const float a = 4 * (f <= 0.125f ? f : 0.25f - f);
        DrawCellAt(p.loc, 0, Vector2{1, 4} * R(0.5f, 1), p.rotation, 1, 1, 1, a);
        const float s = R(0.5f, 1);
        DrawCellAt(p.loc, RI(65, 68), {s, s}, p.rotation, 1, 0.5f, 0.5f, a);
        return;
    }
    const float g = R(0.5f, 1);
    DrawCellAt(p.loc, 0, {g, g}, p.size, 1, 1, 1, 0.2f);
    // The streak jumps to three times its length as the bolt sets off at frame 2, and reaches 7 at
    // frame 1.
    const float s = f < 2 ? 1 + (2.5f - f) * 4 : 1;
    DrawCellAt(p.loc, 0, Vector2{s, 1} * R(0.2f, 0.3f), p.size, 1, 1, 1, f * 8);
    const float k = R(0.2f, 0.3f);
    DrawCellAt(p.loc, RI(65, 68), {k, k}, p.rotation, 1, 0, 0, f * 8);
}

// ---- Rune swords ----------------------------------------------------------------------------

void SwordRuneCircle::Init(Particle& p, Vector2 loc, Vector2, float size, float rotation, int flags, int owner) {
    Keep(p, loc, {0, 0}, size, rotation, flags, owner);
    p.frame = 0.8f;
    BaseParticle::Init(p, loc, {0, 0}, size, rotation, flags, owner);
}

void SwordRuneCircle::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (!FarmTick(f0, p.frame, 10)) return;
    // One full circle over the life of 0.8 s, at about eight ticks, with some scatter in the
    // angle.
    float a = p.frame / 0.8f * Trig::TWO_PI + R(0.5f, 1.5f);
    // Mirrors the angle left to right, so flags 0 goes round the other way.
    if (p.flags == 0) a = Trig::PI - a;
    const Vector2 at = p.loc + Dir(a) * R(70, 90);
    // The sword gets its outward angle as rotation and later launches along it, so the ring bursts
    // apart. The glow shares place and angle to lie exactly over it.
    PM::AddParticle(PM::FORE_NORMAL, PC::SWORD_RUNE, at, {}, 1, a, 0, p.owner);
    PM::AddParticle(PM::FORE_ADD, PC::SWORD_RUNE_GLOW, at, {}, 1, a, 0, p.owner);
}

void SwordRune::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    p.aux = 0;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SwordRune::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (!p.exists) return;
    // A sword that touches solid ground sticks for good, even before launch. This stands ahead of
    // the launch below, so a stuck sword gets no speed there.
    if (p.aux == 0 && Solid(p.loc)) {
        p.aux = 1;
        p.traj = {0, 0};
    }
    // The result is ignored, so a hit does not stop the sword.
    if (p.aux == 0 && p.frame < LAUNCH) HitManager::CheckHit(p);
    if (Passes(f0, p.frame, 4.85f)) Say("swordrune", p.loc);
    if (Passes(f0, p.frame, LAUNCH)) {
        Say("gsword", p.loc);
        if (p.aux == 0) p.traj = Dir(p.rotation) * SPEED;
    }
}

void SwordRune::Draw(Particle& p, float) {
    const float f = p.frame;
    const float a = f > 4.5f ? LIFE - f : f < 0.5f ? f * 2 : 1;
    DrawCellAt(p.loc, 68, {0.55f, 0.55f}, p.rotation, 1, 1, 1, a);
}

void SwordRuneGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 0.5f;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SwordRuneGlow::Draw(Particle& p, float) {
    const float f = p.frame;
    // The glow brightens as it closes in and drops away at the end: 0.8 at frame 0.1, then 0.9 x
    // 0.5 = 0.45 at 0.05. The copies start at 2, 3 and 4 times the length and shrink to that of
    // the sword.
    float a = (0.5f - f) * 2;
    if (f < 0.1f) a *= f / 0.1f;
    for (int k = 0; k < 3; k++)
        DrawCellAt(p.loc, 68, Vector2{1, 1 + (k + 1) * f * 2} * 0.55f, p.rotation, 1, 1, 1, a);
}

// ---- Gas blast ------------------------------------------------------------------------------

void GasBlastFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 3;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void GasBlastFarm::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // The blast strikes a single time, 0.1 s after it starts; the clouds are for show.
    if (Passes(f0, p.frame, 2.9f)) HitManager::CheckHit(p);
    if (p.frame <= 2.5f || !FarmTick(f0, p.frame, 60)) return;
    // Twelve bits per tick, half behind and half in front, make about 360 over the half-second of
    // spawning.
    for (int i = 0; i < 6; i++)
        for (int list : {PM::BACK_SUB, PM::FORE_SUB}) {
            const Vector2 dir = Dir(R(0, Trig::TWO_PI));
            PM::AddParticle(list, PC::GAS_BLAST_BIT, p.loc, dir * R(2500, 3000), 1, 0, 0, p.owner);
        }
}

void GasBlastBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    Keep(p, loc, traj, size, AngleAlong(traj), RI(41, 50), owner);
    p.frame = R(0.9f, 0.95f);
    p.rDir = 0;
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void GasBlastBit::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (Passes(f0, p.frame, 0.8f)) {
        // Brakes in two stages: 3000 drops to 300 at frame 0.8 and to 150 at 0.7. The cloud thus
        // bursts out, then hangs and starts to turn.
        p.traj *= 0.1f;
        p.rDir = R(-1, 1);
    }
    if (Passes(f0, p.frame, 0.7f)) p.traj *= 0.5f;
    if (p.frame < 0.8f) p.rotation += p.rDir * dt;
}

void GasBlastBit::Draw(Particle& p, float) {
    const float f = p.frame;
    // The streak shortens as the bit brakes. The middle formula gives 3 at frame 0.8 and 1 at 0.7,
    // so neither end jumps.
    const Vector2 scale = f > 0.8f ? Vector2{3, 1} : f > 0.7f ? Vector2{1 + (f - 0.7f) * 20, 1} : Vector2{1, 1};
    XTexture* sheet = Textures::Get(PM::spritesTexIdx);
    // Without the sprite sheet the bit is skipped for this draw.
    if (sheet == nullptr) return;
    sheet->Draw(ScrollManager::GetScreenLoc(p.loc, ScrollManager::PLAY_DEPTH), p.flags, scale * p.size, p.rotation, 1,
                1, 1, f);
}

// ---- Catalog ----------------------------------------------------------------------------

namespace {
// One object per id serves all particles of that id, so these classes must not keep the state of a
// single particle in members.
BlunderShot blunderShot;
BlunderBit blunderBit;
MuzzleFlash muzzleFlash;
BlunderRainFarm blunderRainFarm;
Scythe scythe;
ScytheTrail scytheTrail;
NameBlade nameBlade;
NameVoidFarm nameVoidFarm;
NameVoidBit nameVoidBit;
NameVoidZap nameVoidZap;
SwordRuneCircle swordRuneCircle;
SwordRune swordRune;
SwordRuneGlow swordRuneGlow;
GasBlastFarm gasBlastFarm;
GasBlastBit gasBlastBit;
}  // namespace

void guns::Register(BaseParticle** byId) {
    byId[PC::BLUNDER_SHOT] = &blunderShot;
    byId[PC::BLUNDER_BIT] = &blunderBit;
    byId[PC::MUZZLE_FLASH] = &muzzleFlash;
    byId[PC::BLUNDER_RAIN_FARM] = &blunderRainFarm;
    byId[PC::SCYTHE] = &scythe;
    byId[PC::SCYTHE_TRAIL] = &scytheTrail;
    byId[PC::NAMEBLADE] = &nameBlade;
    byId[PC::NAME_VOID_FARM] = &nameVoidFarm;
    byId[PC::NAME_VOID_BIT] = &nameVoidBit;
    byId[PC::NAME_VOID_ZAP] = &nameVoidZap;
    byId[PC::SWORD_RUNE_CIRCLE] = &swordRuneCircle;
    byId[PC::SWORD_RUNE] = &swordRune;
    byId[PC::SWORD_RUNE_GLOW] = &swordRuneGlow;
    byId[PC::GAS_BLAST_FARM] = &gasBlastFarm;
    byId[PC::GAS_BLAST_BIT] = &gasBlastBit;
}
