/*
 * Runs smoke, dust, ash, rubble, boulders and gusts of wind. Each behaviour is a single shared
 * object that smoke::Register puts into a table by particle id, and what changes during a
 * particle's life is kept in the Particle passed to Init, Update and Draw. In all of them frame is
 * the time left in seconds, counting down to zero, and sizes and alphas are worked out from it.
 * Puff covers eight looks with one set of methods driven by a Kind, and some behaviours feed
 * others: a fast boulder starts a DustFarm, which lays smash dust.
 */
#include "world/particles/smoke/Smoke.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/combat/HitManager.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;


// ---- Smoke ------------------------------------------------------------------------

void Smoke::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = Rand::GetRandomFloat(0.4f, 0.8f);
    p.flags = Rand::GetRandomInt(41, 50);   // one of the smoke cells
    p.rDir = Rand::GetRandomFloat(-2, 2);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Smoke::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    // At 60 updates a second the brake takes 25 px/s each time, so a climb at 200 is down to 50
    // after six updates. Sideways speed is left alone.
    if (p.frame < 0.5f) {
        // An old puff loses its climb (or its fall) down to 50 px/s.
        if (p.traj.Y < -50)
            p.traj.Y = std::min(-50.f, p.traj.Y + 1500 * frameTime);
        else if (p.traj.Y > 50)
            p.traj.Y = std::max(50.f, p.traj.Y - 1500 * frameTime);
    }
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void Smoke::Draw(Particle& p, float) {
    Particle puff = p;
    puff.size = 1;
    // Growth is added, not multiplied, so small puffs swell more in proportion: one of size 0.1
    // doubles to 0.2 by its end.
    const float s = p.size + (1 - p.frame) * 0.1f;
    DrawCell(puff, p.flags, {s, s}, 1, 1, 1, p.frame * 2);
}

// ---- Puffs ------------------------------------------------------------------------

void Puff::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = kind.randomRotation ? R(0, Trig::TWO_PI) : rotation;
    p.owner = owner;
    // A kind with equal bounds has a fixed life and draws no random number.
    p.frame = kind.life0 == kind.life1 ? kind.life0 : R(kind.life0, kind.life1);
    p.flags = RI(kind.cell0, kind.cell0 + kind.cells);
    p.rDir = R(-kind.spin, kind.spin);
    // The random shade is rolled once and kept in aux, so a puff holds its colour from frame to
    // frame.
    if (kind.shade != SHADE_FIXED) p.aux = RI(0, 10);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void Puff::Update(Particle& p, float frameTime) {
    if (kind.trim) TrimFrame(p);
    // Brakes only a climb, unlike Smoke, which also slows a fall. The min stops the brake at 50
    // px/s upward, so it cannot turn the puff round.
    if (p.frame < 0.5f && kind.brakeRise > 0 && p.traj.Y < -50)
        p.traj.Y = std::min(-50.f, p.traj.Y + kind.brakeRise * frameTime);
    p.traj.Y += kind.gravity * frameTime;
    p.rotation += p.rDir * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    for (const Slow& s : kind.slow)
        if (s.at > 0 && Passes(f0, p.frame, s.at)) {
            p.traj = p.traj * s.v;
            p.rDir *= s.spin;
        }
    if (kind.tick > 0 && FarmTick(f0, p.frame, kind.tick)) p.traj = p.traj * kind.tickMul;
}

void Puff::Draw(Particle& p, float) {
    const float f = p.frame;
    float s = p.size + (1 - f) * 0.1f;
    switch (kind.scale) {
    case SCALE_GROW: break;
    case SCALE_POISON: s *= 2; break;
    case SCALE_BREATH: s = p.size + (1 - f) * 0.3f; break;
    // The swelling kind goes from twice its size with 2 s left to four times at the end.
    case SCALE_SWELL: s = p.size * (4 - f); break;
    // Despite its name this scale grows as time runs out, from half size with 1 s left to full
    // size at zero.
    case SCALE_SHRINK: s = p.size * (1 - f * 0.5f); break;
    }
    float r = kind.r, g = kind.g, b = kind.b;
    // The clamp keeps the tint within its range even if aux holds something other than the 0 to 9
    // rolled in Init.
    const float shade = float(std::clamp(p.aux, 0, 9));
    if (kind.shade == SHADE_POISON) {
        // A shade of 5 gives red 0.75, green 0.5 and blue 1, so puffs range from violet to nearly
        // white.
        r = shade / 20 + 0.5f, g = shade / 10, b = 1;
    } else if (kind.shade == SHADE_BREATH) {
        // Shades 0 to 3 run from 0.6 to 0.93 and give a bluish tint; from 4 up the cap makes the
        // puff white.
        const float l = std::min(0.6f + shade / 9, 1.f);
        r = l, g = l, b = 1;
    }
    float a = f * kind.alpha;
    // Rises from 0 at 1.5 s left to full strength at 1 s, with half at 1.25. A kind that fades in
    // must not live longer than 1.5 s, or its alpha would start below zero.
    if (kind.fadeIn && f > 1) a *= (1.5f - f) * 2;
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, r, g, b, a);
}

// ---- Ash --------------------------------------------------------------------------

void Ash::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    // About six flakes in a hundred last 3 s, the others 0.5 to 1 s.
    p.frame = Rand::CoinToss(0.06f) ? 3 : R(0.5f, 1);
    p.flags = RI(50, 56);   // a flake
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Ash::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    // The ranges are lopsided, so the jitter averages 50 px/s per second to the right and as much
    // upward, and the ash drifts that way while it flutters.
    p.traj += RV(-900, 1000, -1000, 900) * frameTime;
    // Only the two directions of the drift are capped, at 200 px/s; moves left or down have no
    // limit here.
    p.traj.X = std::min(p.traj.X, 200.f);
    p.traj.Y = std::max(p.traj.Y, -200.f);
    // In the last second this comes on top of the time the base update takes, so the flake ages
    // twice as fast.
    if (p.frame < 1) p.frame -= frameTime;
    BaseParticle::Update(p, frameTime);
}

void Ash::Draw(Particle& p, float) {
    // Makes the flake seem to turn over once a second: its width goes from 0 to full and back, so
    // 2.25 s left gives half width. The height stays the same.
    const float t = p.frame - std::floor(p.frame);
    const float w = t < 0.5f ? 2 * t : 2 * (1 - t);
    DrawCellAt(p.loc, p.flags, Vector2{w, 1} * p.size, p.rotation, 1, 1, 1, std::min(p.frame * 6, 0.5f));
}

// ---- Candle -----------------------------------------------------------------------

void Candle::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.frame = LIFE;
    p.flags = RI(41, 50);
    p.rDir = R(-9, 9);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Candle::Update(Particle& p, float frameTime) {
    const float age = LIFE - p.frame;
    // While young the puff is held along its flight; afterwards the spin carries on from the last
    // such angle, without a jump.
    if (age < 0.3f) p.rotation = AngleAlong(p.traj);   // pointing along its flight
    else p.rotation += p.rDir * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // Sheds a quarter of the speed five times a second, so about a third is left after four ticks.
    if (FarmTick(f0, p.frame, 5)) p.traj = p.traj * 0.75f;
}

void Candle::Draw(Particle& p, float) {
    const float a = LIFE - p.frame;
    // Begins twice as wide and flat, and evens out: after 0.15 s it is 1.5 by 0.5. Both branches
    // meet at 1 by 1 after 0.3 s, and from there it grows evenly.
    const Vector2 s = a < 0.3f ? Vector2{1 + (0.3f - a) / 0.3f, a / 0.3f} : Vector2{1 + (a - 0.3f), 1 + (a - 0.3f)};
    DrawCellAt(p.loc, p.flags, s * p.size, p.rotation, 1, 1, 1, std::min(p.frame * 5, 0.25f));
}

// ---- Dust farms -------------------------------------------------------------------

void DustFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    // The size of a farm is its life in seconds; Boulder passes 0.25.
    p.frame = size;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void DustFarm::Update(Particle& p, float frameTime) {
    // Every sub-step takes the full frameTime, so the farm travels and ages SUB_STEPS times as
    // fast. Checking the tick after each one spreads the dust along the path instead of heaping it
    // at the end of the update.
    for (int i = 0; i < SUB_STEPS && p.exists; i++) {
        const float f0 = p.frame;
        BaseParticle::Update(p, frameTime);
        if (!p.exists || !FarmTick(f0, p.frame, 60)) continue;
        for (int k = 0; k < 2; k++) {
            // The dust rises less as the farm runs out: without slide the top speed is 1250 px/s
            // at 0.25 s left and 500 at 0.1. A sliding farm also gives it a tenth of its own
            // sideways speed.
            const float rise = (kind.slide ? -2000 : -5000) * p.frame;
            const float x = kind.slide ? p.traj.X * 0.1f : 0;
            const Vector2 dustTraj = RV(x - 10, x + 10, rise, 0);
            PM::AddParticle(kind.pool, PC::SMASH_DUST, p.loc, dustTraj, R(0.1f, 3), 0, 0, -1);
        }
    }
}

// ---- Rubble -----------------------------------------------------------------------

void Rubble::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.aux = owner;   // the material; a spawner may write it after the add
    p.flags = flags;
    p.frame = R(4, 5);
    p.rDir = R(-5, 5);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

// Returns null for a material without a sound, which Update takes as silence.
const char* Rubble::MaterialSound(int material) {
    switch (material) {
    case MAT_WOOD: return "woodbit";
    case MAT_JUNK: return "junkbit";
    case MAT_POT: return "potbit";
    case MAT_ROCK: return "rockbit";
    default: return nullptr;
    }
}

// Turns a fallen piece towards the nearer flat angle, 0 or half a turn. It expects r from 0 up to
// a full turn, which WrapTurn provides at landing. From 2 rad it goes up to PI, and from 4 back
// down to PI.
float Rubble::LieDown(float r, float dt) {
    const float step = LIE_SPEED * dt;
    constexpr float HALF = Trig::PI / 2, PI = Trig::PI;
    // The exact comparison works because the steps below are clamped to these very values.
    if (r == 0 || r == PI) return r;
    if (r < HALF) return std::max(0.f, r - step);
    if (r < PI) return std::min(PI, r + step);
    if (r < PI + HALF) return std::max(PI, r - step);
    const float up = r + step;
    // A full turn is returned as 0, so that the next call sees the piece as already flat.
    return up >= Trig::TWO_PI ? 0 : up;
}

void Rubble::Update(Particle& p, float frameTime) {
    if (!rotWood) TrimFrame(p);
    if (!p.grounded) {
        const Vector2 old = p.loc;
        p.traj.Y += GRAVITY * frameTime;
        p.rotation += p.rDir * frameTime;
        p.loc.X += p.traj.X * frameTime;
        // X and Y are moved and tested apart, so the piece knows whether a wall or the ground
        // stopped it and turns back only that speed.
        if (Solid(p.loc, true)) {
            p.loc.X = old.X;
            p.traj.X *= -0.5f;
        }
        p.loc.Y += p.traj.Y * frameTime;
        if (Solid(p.loc, true)) {
            // Only a piece that is not rising comes to rest: one thrown up
            // into a ceiling bounces off it.
            if (p.traj.Y >= 0 && p.traj.Y < REST_SPEED && std::fabs(p.traj.X) < REST_SPEED) {
                p.grounded = true;
                p.traj = {0, 0};
                p.rotation = WrapTurn(p.rotation);
            } else {
                p.loc.Y = old.Y;
                // A fall at 800 px/s bounces up at 200 and the sideways speed halves, so repeated
                // bounces bring both below REST_SPEED.
                p.traj.Y *= -0.25f;
                p.traj.X *= 0.5f;
                p.rDir = R(-15, 15);
            }
            // Sounds for each bounce and once more on coming to rest. After that grounded skips
            // this block, so a lying piece is silent.
            if (const char* snd = rotWood ? "woodbit" : MaterialSound(p.aux))
                WorldSound::Play3DSound(snd, p.loc, WorldSound::RANGE_CLOSE);
        }
    } else {
        p.rotation = LieDown(p.rotation, frameTime);
    }
    // The moves above replace the base update, so the remaining life has to be counted here.
    p.frame -= frameTime;
    if (p.frame <= 0) p.exists = false;
}

void Rubble::Draw(Particle& p, float) {
    const float a = p.frame * 2;
    if (rotWood) {
        DrawCellAt(p.loc, p.flags, {0.55f, 1}, p.rotation, 1, 1, 1, a);
        return;
    }
    XTexture* sheet = Textures::Get(SmashMgr::smashBitIdx);
    // Without the sheet of smash pieces nothing can be drawn, but the piece still moves and ages.
    if (sheet == nullptr) return;
    const float d = Depth();
    sheet->Draw(ScrollManager::GetScreenLoc(p.loc, ScrollManager::PLAY_DEPTH), p.flags, {d, d}, p.rotation, 1, 1, 1,
                a);
}

// ---- Boulder ----------------------------------------------------------------------

void Boulder::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = LIFE;
    // Ties the spin to the speed so that the boulder seems to roll: 300 px/s gives 3 rad/s. Update
    // sets it again whenever it changes the sideways speed.
    p.rDir = traj.X * 0.01f;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Boulder::Update(Particle& p, float frameTime) {
    // The result is ignored, so bodies do not stop the boulder. In its last second, while it
    // fades, it no longer hits.
    if (p.frame > 1) HitManager::CheckHit(p);
    p.rotation += p.rDir * frameTime;
    p.traj.Y += GRAVITY * frameTime;
    p.loc.Y += p.traj.Y * frameTime;
    // The lowest point is tested, not the centre, and the same offset is taken off again when the
    // boulder is set on the ground.
    const Vector2 probe = p.loc + Vector2{0, RADIUS};
    if (Solid(probe, true)) {
        const int code = CharCols::GetCol(probe);
        if (code == 2 || code == 6) {
            // On these slopes any speed to the right is dropped before the push to the left; speed
            // already going left is kept and added to. The other pair of codes mirrors this.
            p.traj.X = std::min(p.traj.X, 0.f) - SLOPE_PUSH;
            p.rDir = p.traj.X * 0.01f;
        } else if (code == 3 || code == 7) {
            p.traj.X = std::max(p.traj.X, 0.f) + SLOPE_PUSH;
            p.rDir = p.traj.X * 0.01f;
        }
        p.loc.Y = CharCols::GetGround(probe) - RADIUS;
        // Throws the boulder up into a small hop, so that the sound and dust below come with
        // landings and not while it is in the air.
        p.traj.Y = -200;
        // Read after the slope push, so the new speed decides whether this landing is loud and
        // which way the dust runs.
        if (std::fabs(p.traj.X) > LOUD_SPEED) {
            WorldSound::Play3DSound("stonedoor", p.loc, WorldSound::RANGE_CLOSE);
            PM::AddParticle(PM::FORE_NORMAL, PC::DUST_FARM, probe, {p.traj.X > 0 ? 800.f : -800.f, 0}, 0.25f, 0, 0,
                            -1);
        }
    }
    const float oldX = p.loc.X;
    p.loc.X += p.traj.X * frameTime;
    if (Solid(p.loc + Vector2{p.traj.X > 0 ? RADIUS : -RADIUS, 0})) {
        p.loc.X = oldX;
        p.traj.X *= -0.1f;
        p.rDir = p.traj.X * 0.01f;
        // A wall cuts the life to its last second, which starts the fade and ends the hits. The
        // test keeps a later knock from lengthening a life already shorter.
        if (p.frame > 1) p.frame = 1;
    }
    p.frame -= frameTime;
    if (p.frame <= 0) p.exists = false;
}

void Boulder::Draw(Particle& p, float) {
    DrawCellAt(p.loc, 142, {1, 1}, p.rotation, 1, 1, 1, std::min(p.frame, 1.f), p.flags != 0);
}

// ---- Wind -------------------------------------------------------------------------

void AirWoosh::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = AngleAgainst(traj);
    p.owner = owner;
    p.frame = 1;
    p.flags = RI(41, 50);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void AirWoosh::Update(Particle& p, float frameTime) {
    BaseParticle::Update(p, frameTime);
    // The second full update doubles both travel and ageing, so the 1 s life is over in half a
    // second. It is skipped if the first has ended the gust.
    if (p.exists) BaseParticle::Update(p, frameTime);
}

void AirWoosh::Draw(Particle& p, float) {
    // Fades in and out again, with a peak of 0.5 halfway: both 0.8 and 0.2 s left give 0.2.
    const float a = p.frame <= 0.5f ? p.frame : 1 - p.frame;
    DrawCellAt(p.loc, p.flags, Vector2{2, 1} * p.size, p.rotation, 1, 1, 1, a);
}

void RotatairWoosh::Update(Particle& p, float frameTime) {
    // Here traj.X is a turning speed, not a movement. The base update is left out because it would
    // carry the gust away, and time runs at twice the rate as in AirWoosh.
    p.rotation += p.traj.X * frameTime;
    p.frame -= 2 * frameTime;
    if (p.frame <= 0) p.exists = false;
}

void RotatairWoosh::Draw(Particle& p, float) {
    const float a = p.frame <= 0.5f ? p.frame : 1 - p.frame;
    DrawCellAt(p.loc, p.flags, Vector2{1, 1} * p.size, p.rotation, 1, 1, 1, a);
}

// ---- Catalog ----------------------------------------------------------------------

namespace {
// Fills an unused slot: the mark of 0 fails the test in Puff::Update, and the factors of 1 would
// change nothing.
constexpr Puff::Slow NO{0, 1, 1};
// life, cells, spin, trim, random rotation, brake, gravity, slows, tick, scale, shade, colour, alpha, fade-in
constexpr Puff::Kind DUST{0.5f, 1,    1,  4, 2, true,  false, 0,    0, {Puff::Slow{0.3f, 0.1f, 1}, NO, NO},
                 0, 1, Puff::SCALE_GROW, Puff::SHADE_FIXED, 0.5f, 0.5f, 0.5f, 0.75f, false};
constexpr Puff::Kind BONE{0.5f, 1,    1,  4, 2, false, false, 15,   5, {NO, NO, NO},
                 0, 1, Puff::SCALE_GROW, Puff::SHADE_FIXED, 0.6f, 0.55f, 0.4f, 0.65f, false};
constexpr Puff::Kind WISP{1.55f, 1.6f, 41, 9, 2, false, false, 0,   0, {Puff::Slow{1.5f, 0.1f, 0.5f}, Puff::Slow{1.4f, 0.1f, 0.5f}, NO},
                 0, 1, Puff::SCALE_GROW, Puff::SHADE_FIXED, 1, 1, 1, 0.15f, false};
// The one kind that fades in; its life of 1.5 s is where that fade starts from zero.
constexpr Puff::Kind STATUE{1.5f, 1.5f, 41, 9, 2, false, false, 0,  0, {Puff::Slow{1.5f, 0.1f, 0.5f}, Puff::Slow{1.4f, 0.1f, 0.5f}, NO},
                   0, 1, Puff::SCALE_GROW, Puff::SHADE_FIXED, 1, 1, 1, 0.15f, true};
constexpr Puff::Kind SSMOKE{0.45f, 2,  41, 9, 1, true,  true,  0,   0, {NO, NO, NO},
                   0, 1, Puff::SCALE_SWELL, Puff::SHADE_FIXED, 0.5f, 0.5f, 0.5f, 0.85f, false};
// Halves its speed five times a second, so the fast dust of a DustFarm soon hangs still.
constexpr Puff::Kind SDUST{0.9f, 1,    1,  4, 1, true,  true,  0,   0, {NO, NO, NO},
                  5, 0.5f, Puff::SCALE_SHRINK, Puff::SHADE_FIXED, 0.39f, 0.31f, 0.21f, 0.85f, false};
// The two slows leave an eighth of the speed: 400 px/s becomes 200 and then 50.
constexpr Puff::Kind POISON{0.9f, 1,   41, 9, 2, false, false, 0,   0, {Puff::Slow{0.6f, 0.5f, 0.5f}, Puff::Slow{0.4f, 0.25f, 0.5f}, NO},
                   0, 1, Puff::SCALE_POISON, Puff::SHADE_POISON, 1, 1, 1, 0.25f, false};
constexpr Puff::Kind BREATH{0.5f, 1,   41, 9, 5, false, false, 1500, 0,
                   {Puff::Slow{0.75f, 0.5f, 1}, Puff::Slow{0.5f, 0.5f, 1}, Puff::Slow{0.25f, 0.5f, 1}},
                   0, 1, Puff::SCALE_BREATH, Puff::SHADE_BREATH, 1, 1, 1, 0.3f, false};

// One object serves all particles of its id, so a behaviour must not keep the state of a single
// particle in its own members.
Smoke smokePuff;
Puff dust(DUST), boneDust(BONE), wisp(WISP), statueWisp(STATUE), smashSmoke(SSMOKE), smashDust(SDUST),
    poison(POISON), faceBreath(BREATH);
Ash ash;
Candle candle;
DustFarm dustFarm({PM::FORE_NORMAL, false}), backSlideCrash({PM::FORE_NORMAL, true}),
    backBackSlideCrash({PM::BACK_NORMAL, true});
Rubble smashbit(false), rotWoodBit(true);
Boulder boulder;
AirWoosh airWoosh;
RotatairWoosh rotatairWoosh;
}  // namespace

// The table receives plain pointers to the static objects above, which must not be deleted through
// it. It needs room for the highest id used here, and other entries are left untouched.
void smoke::Register(BaseParticle** byId) {
    byId[PC::SMOKE] = &smokePuff;
    byId[PC::DUST] = &dust;
    byId[PC::BONE_DUST] = &boneDust;
    byId[PC::WISP] = &wisp;
    byId[PC::ASH] = &ash;
    byId[PC::SMASH_BIT] = &smashbit;
    byId[PC::SMASH_SMOKE] = &smashSmoke;
    byId[PC::SMASH_DUST] = &smashDust;
    byId[PC::DUST_FARM] = &dustFarm;
    byId[PC::BACK_SLIDE_CRASH] = &backSlideCrash;
    byId[PC::BACK_BACK_SLIDE_CRASH] = &backBackSlideCrash;
    byId[PC::STATUE_WISP] = &statueWisp;
    byId[PC::POISON] = &poison;
    byId[PC::FACEBREATH] = &faceBreath;
    byId[PC::ROT_WOOD_BIT] = &rotWoodBit;
    byId[PC::CANDLE] = &candle;
    byId[PC::AIR_WOOSH] = &airWoosh;
    byId[PC::ROTAT_AIR_WOOSH] = &rotatairWoosh;
    byId[PC::BOULDER] = &boulder;
}
