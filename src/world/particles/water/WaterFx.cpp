/*
 * Runs the water effects, the heat haze and the small red healing cross as classes that set a
 * particle up, move it and draw it. The objects at the end hold no per-particle state: what
 * changes lives in the Particle passed in, so one object serves all particles of its id. Init has
 * to come first, because it sets frame to the life left, and the later methods time fades, growth
 * and changes of motion by it. Update overrides adjust speed and spin, then call the base Update,
 * which counts frame down. Register enters the objects in the table by id.
 */
#include "world/particles/water/WaterFx.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCols.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

namespace {
// A glint of light on the water.
void Glint(Vector2 at) {
    const float s = R(0.1f, 0.2f);
    BaseParticle::DrawCellAt(at, 0, {s, s}, 0, 1, 1, 1, 1);
}
}  // namespace

// ---- Heat haze ----------------------------------------------------------------------

void RefractSmoke::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    // Taken in a statement of its own, the life is always drawn before the cell; C++ leaves the
    // order of evaluation of function arguments open.
    const float life = R(0.5f, 1);
    Start(p, loc, traj, size, rotation, owner, life, RI(41, 50));
    p.rDir = R(-12, 22);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

// In the last half second a fast rise is braked by 1500 px/s² down to 50 px/s. The min keeps a
// long frame from braking past that into a slower rise or a fall.
void RefractSmoke::Update(Particle& p, float frameTime) {
    if (p.frame < 0.5f && p.traj.Y < -50) p.traj.Y = std::min(-50.f, p.traj.Y + 1500 * frameTime);
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

// Lives above 0.8 s start unseen. The alpha is 2f * 2(0.8 - f): 0 at 0.8 s left, 0.64 at 0.4 and 0
// at the end. A life of 0.5 s is visible at once, at 0.6.
void RefractSmoke::Draw(Particle& p, float) {
    if (p.frame > 0.8f) return;
    const float l = (0.8f - p.frame) * 2;
    const float s = p.size + (1 - p.frame) * 0.1f;
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 0, 1, 0, p.frame * 2 * l);
}

// ---- Cave trickle -------------------------------------------------------------------

void CaveTrickle::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, rotation, owner, LIFE, RI(16, 21));
    // p.flags holds the cell picked above, so the direction passed in flags has to live in aux,
    // where Update multiplies the acceleration by it.
    p.aux = flags;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void CaveTrickle::Update(Particle& p, float frameTime) {
    p.traj.Y += ACCEL * float(p.aux) * frameTime;
    BaseParticle::Update(p, frameTime);
}

// The drop stretches from 1 to 7 times its size in height as frame runs from 1 to 0. Since
// rotation carries the brightness, the angle passed to the draw call is a fixed 0.
void CaveTrickle::Draw(Particle& p, float) {
    const float bright = p.rotation;
    float w = p.size;
    if (bright < 1) w *= p.frame;
    const float h = ((1 - p.frame) * 6 + 1) * p.size;
    const bool white = p.owner == 1;
    DrawCellAt(p.loc, p.flags, {w, h}, 0, white ? 1.f : 0.f, 1, white ? 1.f : 0.f, p.frame * R(2.5f, 3) * bright);
}

// ---- Fountain -----------------------------------------------------------------------

void AldrenWater::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Start(p, loc, traj, size, 0, owner, 1, RI(16, 21));
    p.rDir = R(-6, 0);
    BaseParticle::Init(p, loc, traj, size, 0, flags, owner);
}

void AldrenWater::Update(Particle& p, float frameTime) {
    p.traj.Y += 1000 * frameTime;
    p.rotation += p.rDir * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // A third of a second in, the velocity is replaced, not added to: the roughly 330 px/s gained
    // in falling is dropped and each drop scatters its own way, which breaks up the spout.
    if (Passes(f0, p.frame, 0.67f)) p.traj = RV(-100, 100, -50, 0);
}

// For the first 0.2 s the drop is a wide smear: at frame 1 it is shifted 12 px right and doubled
// in width, and both shrink to nothing by 0.8. After that it flattens, down to a fifth of its
// height at the end.
void AldrenWater::Draw(Particle& p, float) {
    const float f = p.frame;
    Vector2 at = p.loc, s{1, 1};
    if (f > 0.8f) {
        at.X += (f - 0.8f) * 60;
        s.X += (f - 0.8f) * 5;
    } else {
        s.Y -= 0.8f - f;
    }
    // The refraction copy grows twice as fast as the light one, by 0.2 over its life against 0.1.
    s = s * (p.size + (1 - f) * (refract ? 0.2f : 0.1f));
    if (refract) {
        DrawCellAt(at, p.flags, s, p.rotation, 0, 1, 0, f * R(0, 4));
        return;
    }
    DrawCellAt(at, p.flags, s, p.rotation, 1, 1, 1, f * R(0.5f, 0.7f));
    if (f > 0.6f && Rand::CoinToss(0.1f)) Glint(at);
}

// ---- Holy water ---------------------------------------------------------------------

void HolyWater::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    // Only the light copy is turned to its flight direction. The rotation argument is unused in
    // both, so the base Init below is given p.rotation.
    Start(p, loc, traj, size, refract ? 0 : AngleAgainst(traj), owner, 1, RI(16, 21));
    p.rDir = refract ? R(-26, 26) : R(-16, 16);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void HolyWater::Update(Particle& p, float frameTime) {
    p.traj.Y += 1600 * frameTime;
    if (!refract) p.traj.X += 200 * frameTime;
    p.rotation += p.rDir * frameTime;
    // Inside a wall or floor this comes on top of the normal ageing, so a full life of 1 s is gone
    // in about a tenth of a second.
    if (CharCols::TestCol(p.loc, false, 0)) p.frame -= 10 * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (Passes(f0, p.frame, 0.9f)) p.traj = p.traj * 0.5f;
    // A drop that ended in the base Update above must not shed a glow, hence the exists test. The
    // glow has owner -1, and of the drop's velocity its Init keeps only a quarter of the sideways
    // part.
    if (!refract && p.exists && FarmTick(f0, p.frame, 10) && Rand::CoinToss(0.1f))
        PM::AddParticle(PM::FORE_ADD, PC::HEAL_GLOW, p.loc, p.traj, 1, 0, 0, -1);
}

void HolyWater::Draw(Particle& p, float) {
    const float f = p.frame;
    if (refract) {
        const float s = p.size + (1 - f) * 0.2f;
        DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 0, 1, 0, f * R(0, 20));
        return;
    }
    const float s = p.size + (1 - f) * 0.1f;
    // The cap holds the alpha at 0.1 until half a second is left, then it falls evenly to 0.
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 1, 1, 1, std::min(f * 0.2f, 0.1f));
    if (Rand::CoinToss(0.1f)) Glint(p.loc);
}

// ---- Heal glow ----------------------------------------------------------------------

void HealGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    const float rise = R(-100, 0);
    Start(p, loc, {traj.X * 0.25f, rise}, size, rotation, owner, LIFE, RI(1, 5));
    // The base Init gets the changed velocity in p.traj, not the one passed in.
    BaseParticle::Init(p, loc, p.traj, size, rotation, flags, owner);
}

// t climbs from 0 at 0.4 s left to 0.2 at half life and falls back to 0. The upright bar therefore
// peaks at full alpha and the crossbar, half as long, at 0.2.
void HealGlow::Draw(Particle& p, float) {
    const float t = p.frame <= 0.2f ? p.frame : 0.4f - p.frame;
    DrawCellAt(p.loc, p.flags, {0.1f, p.size}, 0, 1, 0.2f, 0.2f, t * 5);
    DrawCellAt(p.loc, p.flags, {0.1f, p.size * 0.5f}, Trig::PI / 2, 1, 0.2f, 0.2f, t);
}

// ---- Splashes -----------------------------------------------------------------------

void WaterSplash::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    const float life = R(0.5f, 0.6f);
    // The random 1 to 3 is no cell here: Draw reads it from p.flags to pick the shape and uses a
    // fixed cell.
    Start(p, loc, traj, size, rotation, owner, life, RI(1, 4));
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void WaterSplash::Draw(Particle& p, float) {
    Vector2 s;
    float r;
    switch (p.flags) {
    case 1: s = {0.2f, 1}, r = 3 * Trig::PI / 2; break;
    case 2: s = {1, 0.2f}, r = Trig::PI; break;
    case 3: s = {1, 0.2f}, r = 0; break;
    default: return;
    }
    // With a life of at most 0.6 s, the splash starts 0.4 or more above its size and ends 1 above
    // it, while the alpha falls from about 0.5 to 0.
    DrawCellAt(p.loc, 43, s * (p.size + (1 - p.frame)), r, 1, 1, 1, p.frame);
}

void WaterSplashBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    const float life = R(0.35f, 0.4f);
    Start(p, loc, traj, size, rotation, owner, life, RI(145, 151));
    p.rDir = R(-3, 3);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void WaterSplashBit::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    p.traj.Y += 1000 * frameTime;
    BaseParticle::Update(p, frameTime);
}

// 0.4 is the longest life Init gives, so the growth never starts below 0 and the alpha never above
// 1.
void WaterSplashBit::Draw(Particle& p, float) {
    const float s = p.size + (0.4f - p.frame);
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 1, 1, 1, p.frame * 2.5f);
}

void EndWaterSplash::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    const float tilt = R(-0.1f, 0.1f);
    Start(p, loc, traj, size, rotation + tilt, owner, 0.5f, RI(1, 4));
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// The two halves of the fade meet at 0.25 s left: 0.25 * 0.25 * 4 is 0.25 again. The alpha rises
// from 0 at 0.5 to that peak, then falls with frame.
void EndWaterSplash::Draw(Particle& p, float) {
    float a = p.frame;
    if (p.frame > 0.25f) a *= (0.5f - p.frame) * 4;
    // The double modulo keeps the result at 0 or 1 even for negative flags, where % alone could
    // give -1.
    const int cell = 156 + ((p.flags % 2) + 2) % 2;
    DrawCellAt(p.loc, cell, Vector2{1, 0.5f} * (p.size * (2 - p.frame)), p.rotation, 1, 1, 1, a);
}

void EndWaterSplashBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    const float turn = R(0, Trig::TWO_PI);
    Start(p, loc, traj, size, turn, owner, 2, RI(145, 151));
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// Bubbles speed up towards the surface until they reach 200 px/s. From then on each frame passes
// the limit again, so the clamp also keeps adding the sideways drift.
void EndWaterSplashBit::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    p.traj.Y -= 1000 * frameTime;
    if (p.traj.Y < -200) {
        p.traj.Y = -200;
        p.traj.X += 100 * frameTime;
    }
    BaseParticle::Update(p, frameTime);
}

void EndWaterSplashBit::Draw(Particle& p, float) {
    const float s = p.size + (2 - p.frame) * 0.5f;
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 1, 1, 1, p.frame * 0.25f);
}

// ---- Catalog ------------------------------------------------------------------------

namespace {
RefractSmoke refractSmoke;
CaveTrickle caveTrickle;
// One class serves both copies of an effect; refract is fixed at construction and chooses between
// the two looks.
AldrenWater aldrenWater(false), refractAldrenWater(true);
HolyWater holyWater(false), refractHolyWater(true);
HealGlow healGlow;
WaterSplash waterSplash;
WaterSplashBit waterSplashBit;
EndWaterSplash endWaterSplash;
EndWaterSplashBit endWaterSplashBit;
}  // namespace

// The table keeps plain pointers to the static objects above, so nothing has to be freed. byId
// must reach past the highest id used here.
void waterfx::Register(BaseParticle** byId) {
    byId[PC::REFRACT_SMOKE] = &refractSmoke;
    byId[PC::REFRACT_CAVE_TRICKLE] = &caveTrickle;
    byId[PC::ALDREN_WATER] = &aldrenWater;
    byId[PC::REFRACT_ALDREN_WATER] = &refractAldrenWater;
    byId[PC::HOLY_WATER] = &holyWater;
    byId[PC::REFRACT_HOLY_WATER] = &refractHolyWater;
    byId[PC::HEAL_GLOW] = &healGlow;
    byId[PC::WATER_SPLASH] = &waterSplash;
    byId[PC::WATER_SPLASH_BIT] = &waterSplashBit;
    byId[PC::END_WATER_SPLASH] = &endWaterSplash;
    byId[PC::END_WATER_SPLASH_BIT] = &endWaterSplashBit;
}
