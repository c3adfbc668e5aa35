/*
 * Runs the magic effects of the world: a homing bolt with its trail, a rune that launches a second
 * bolt, a charged beam, a flame line, floor traps and rising blades. Each class here keeps its
 * running state in the Particle record it is handed: `frame` counts down as the remaining life,
 * while `aux`, `flags` and `face` take on whatever meaning the class needs. An emitter's Update
 * spawns the next stage through PM::AddParticle, and the stages that do damage pass their own
 * record to HitManager::CheckHit. Init writes a default `aux`, so a spawner that wants another
 * variant must set it after AddParticle returns.
 */
#include "world/particles/sorcery/Sorcery.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "world/combat/HitPoint.h"
#include "content/MonsterDef.h"
#include "world/game/QuakeManager.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"
#include "world/game/LogoRender.h"

using namespace fx;
using SB = SorcerorBolt;

namespace {

constexpr float HALF_PI = Trig::PI / 2;

// The remainder of a negative `v` is negative in C++, so `n` is added and the remainder taken
// again: Mod(-1, 4) goes -1, 3, 3. `n` must be above zero.
int Mod(int v, int n) { return ((v % n) + n) % n; }
// A trail puff of a variant; answers the record when the pool had room.
Particle* Trail(int list, Vector2 at, Vector2 vel, float size, float rotation, int variant, int owner) {
    // The variant is written after the spawn because SorcerorTrail::Init resets `aux` to 0.
    // Callers must accept nullptr when no record was free.
    Particle* t = At(list, PM::AddParticle(list, PC::SORCEROR_TRAIL, at, vel, size, rotation, 0, owner));
    if (t != nullptr) t->aux = variant;
    return t;
}
void Refract(Vector2 at, Vector2 vel, float size) {
    PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, at, vel, size, 0, 0, -1);
}
// A cell of the logo sheet at a world point on the play plane.
void DrawLogo(Vector2 loc, int cell, float scale, float rotation, float r, float g, float b, float a) {
    // Without the logo sheet nothing is drawn. This helper converts to screen space and scales by
    // depth itself, so callers pass world positions and unscaled sizes.
    XTexture* sheet = Textures::Get(LogoRender::logoTexIdx);
    if (sheet == nullptr) return;
    const Vector2 at = ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH);
    sheet->Draw(at, cell, Vector2{scale, scale} * Depth(), rotation, r, g, b, a);
}

}  // namespace

// ---- The bolt ---------------------------------------------------------------------------

Character* SorcerorBolt::Target(const Particle& p) { return LiveChar(p.face); }

// Speed in px/s from the variant and the remaining life `f`, so a falling `f` means a later
// moment. The ramps meet their neighbours without a jump: AUX_WITCH flies at 300 down to f = 1.5,
// at 800 when f = 1 and at 1300 from 0.5 on, while AUX_STONE brakes from 1500 at f = 2 to 600 at f
// = 1.5.
float SorcerorBolt::Speed(int variant, float f) {
    switch (variant) {
    case AUX_WITCH: return f > 1.5f ? 300 : f > 0.5f ? 300 + (1.5f - f) * 1000 : 1300;
    case AUX_GRIFF:
    case AUX_WITCH_LASER: return 1200;
    case AUX_WITCH_RAPID: return f > 1.8f ? 1400 - (f - 1.8f) * 1000 : 1400;
    case AUX_GHOST: return 1500;
    case AUX_STONE: return f > 1.5f ? 1500 - (2 - f) * 1800 : 600;
    default: return 500;
    }
}

// How hard a bolt steers, as the share of the remaining angle closed per second. Update multiplies
// it by dt, so a gain of 4 over a step of 1/60 s closes one fifteenth of the angle. AUX_WITCH
// climbs from 1 at f = 1.5 to 5 at f = 1 and then falls toward 0, AUX_ZAP stops steering below
// 0.75, and AUX_NAME flies straight until 1.5.
float SorcerorBolt::Gain(int variant, float f) {
    switch (variant) {
    case AUX_WITCH_LASER: return f > 1.8f ? 20 : 0.5f;
    case AUX_WITCH: return f > 1.5f ? 1 : f > 1 ? 1 + (1.5f - f) * 8 : 5 * f;
    case AUX_ZAP: return std::max((f - 0.75f) * 2, 0.f);
    case AUX_STONE: return f > 1.8f ? (2 - f) * 10 : 2;
    case AUX_NAME: return f > 1.5f ? 0 : 4;
    default: return 4;
    }
}

// The passed rotation is ignored: the heading comes from `traj`, and Update rebuilds the velocity
// from that heading, so only the direction of `traj` matters. The target is picked once, here, and
// kept as a character ID in `face`, with -1 for none.
void SorcerorBolt::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, AngleAlong(traj), flags, owner);
    p.frame = LIFE;
    p.rDir = R(-9, 9);
    p.aux = AUX_SORCERY;
    p.face = -1;
    if (const Character* o = GetOwner(p)) {
        if (o->playerIdx >= 0) {
            // Squared distances are compared, which saves the root. `best` starts at the seek
            // range and shrinks with each closer match, so nothing outside the range is picked and
            // the nearest opposing monster or mimic wins.
            float best = SEEK_SQ;
            for (const Character& c : CharMgr::character) {
                if (!c.exists || c.ID == o->ID) continue;
                const MonsterDef* def = c.GetDef();
                if (def == nullptr || (def->type != MonsterDef::TYPE_MONSTER && def->type != MonsterDef::TYPE_MIMIC))
                    continue;
                if (HitManager::GetSameTeam(c, *o)) continue;
                const Vector2 d = c.loc - loc;
                const float sq = d.X * d.X + d.Y * d.Y;
                if (sq < best) {
                    best = sq;
                    p.face = c.ID;
                }
            }
        } else if (const Character* t = CharMgr::Get(o->charAI.targetIdx); t != nullptr && t->exists) {
            // An owner that is not a player does not search; the bolt takes the target its AI
            // already holds, provided that character still exists.
            p.face = t->ID;
        }
    }
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// Moves, steers, tests for a hit, then ages the bolt, without calling the base Update. The move
// comes before the steering, so a turn shows in the flight from the next step on.
void SorcerorBolt::Update(Particle& p, float dt) {
    const int v = p.aux;
    p.traj = Dir(p.rotation) * Speed(v, p.frame);
    p.loc += p.traj * dt;
    const Character* target = Target(p);
    if (target != nullptr && Homes(v)) {
        // Aims 50 px above the target's position, since y grows downward. WrapAngle is applied to
        // the difference, not to the heading, so that the bolt does not take the long way round
        // when the two angles lie on either side of the wrap.
        const float want = AngleAlong(target->loc + Vector2{0, -50} - p.loc);
        p.rotation += WrapAngle(want - p.rotation) * dt * Gain(v, p.frame);
    }
    // A hit only sets the life below zero. The end branch further down then runs in this same
    // step, so a collision and a life that ran out share one burst and one sound.
    if (HitManager::CheckHit(p) || Solid(p.loc)) p.frame = -1;
    const float f0 = p.frame;
    p.frame -= dt;
    // A coin toss removes some of these bolts as their life passes 1.9, and the early return skips
    // the burst and the sound.
    if (v == AUX_NAME && Passes(f0, p.frame, 1.9f) && Coin()) {
        p.exists = false;
        return;
    }
    if (p.frame <= 0) {
        if (v != AUX_GHOST && v != AUX_NAME && v != AUX_WITCH_LASER) {
            // The random values go into locals first because C++ leaves the evaluation order of
            // function arguments open; this way the sequence of draws is fixed.
            const Vector2 vel = Spread(40) + p.traj * 0.5f;
            const float size = R(0, 1);
            Trail(PM::FORE_ADD, p.loc, vel, size, R(0, Trig::TWO_PI), v, p.owner);
        }
        if (v == AUX_ZAP || v == AUX_GRIFF) {
            Say("zelem", p.loc);
        } else {
            Say("sorchit", p.loc);
            if (v == AUX_GHOST)
                for (int i = 0; i < 4; i++) {
                    const Vector2 spread = Spread(40);
                    // Subtracting a share of the velocity, up to 0.4 of it, throws these puffs
                    // back along the path the bolt came by.
                    const Vector2 vel = spread - p.traj * R(0, 0.4f);
                    const float size = R(0.5f, 2);
                    Trail(PM::FORE_ADD, p.loc, vel, size, R(0, Trig::TWO_PI), v,
                          p.owner);
                }
        }
        p.exists = false;
        return;
    }
    // Between 1.7 and 1.5 the stone variant may snap to a new heading: straight at the target, off
    // by up to 2 radians either way. This replaces the heading outright instead of going through
    // Gain, and three puffs mark the kink.
    if (v == AUX_STONE && p.frame < 1.7f && p.frame >= 1.5f && FarmTick(f0, p.frame, 5) && target != nullptr &&
        Rand::CoinToss(0.4f)) {
        p.rotation = AngleAlong(target->loc + Vector2{0, -50} - p.loc) + R(-2, 2);
        for (int i = 0; i < 3; i++) {
            const Vector2 vel = Spread(40);
            const float size = R(0.4f, 0.6f);
            Trail(PM::FORE_ADD, p.loc, vel, size, R(0, Trig::TWO_PI), AUX_GHOST, p.owner);
        }
    }
    // What follows is the wake, spawned only on ticks, so its density does not follow the frame
    // rate.
    if (!FarmTick(f0, p.frame, 60)) return;
    const Vector2 puff = RV(-10, 10, -100, 10);
    if (v == AUX_SORCERY) PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, puff, R(0, 0.5f), 0, 0, -1);
    if (v != AUX_SORCERY && v != AUX_NAME && v != AUX_WITCH_LASER)
        if (Particle* z = At(PM::BACK_SUB, PM::AddParticle(PM::BACK_SUB, PC::ZAP, p.loc, puff, R(0, 0.75f), 0, 0, -1)))
            z->aux = 1;
    if (v == AUX_WITCH_LASER) {
        const Vector2 traj = Spread(10);
        PM::AddParticle(PM::BACK_SUB, PC::BLOOD_BUILD, p.loc, traj, R(0.3f, 0.4f), p.rotation, 0, p.owner);
    }
    // Layer 0 lies behind and brings a refraction puff with it; the higher layers lie in front.
    // AUX_SORCERY runs 0 to 2 for three puffs, AUX_STONE and AUX_NAME run 1 to 1 for a single
    // front puff without haze, and the rest run 0 to 0.
    const int first = v == AUX_STONE || v == AUX_NAME ? 1 : 0;
    const int last = v == AUX_SORCERY ? 2 : first;
    for (int k = first; k <= last; k++) {
        const int list = k == 0 ? PM::BACK_ADD : PM::FORE_ADD;
        const float rot = v == AUX_SORCERY ? R(0, Trig::TWO_PI) : p.rotation;
        const Vector2 trailVel = Spread(10);
        Particle* t = Trail(list, p.loc, trailVel, R(0.2f, 0.6f), rot, v, p.owner);
        if (t != nullptr && v == AUX_HOLY) t->rotation = R(0, Trig::TWO_PI);
        if (k == 0) {
            const Vector2 hazeVel = Spread(10);
            Refract(p.loc, hazeVel, R(0.2f, 0.6f));
        }
    }
}

void SorcerorBolt::Draw(Particle& p, float) {
    const Vector2 at = p.loc;
    const float r = p.rotation, f = p.frame;
    // A muzzle flash over the first `window` seconds of life, fading linearly to zero. With a
    // window of 0.1 and k = 10 the alpha starts at 0.1 x 10 = 1; with 0.2 and k = 2 it starts at
    // 0.4.
    const auto flash = [&](float window, Vector2 scale, float cr, float cg, float cb, float k) {
        if (f > LIFE - window) DrawCellAt(at, 0, scale, r, cr, cg, cb, (f - (LIFE - window)) * k);
    };
    switch (p.aux) {
    case AUX_WITCH: {
        DrawCellAt(at, 0, {0.25f, 0.25f}, r, 0, 0, 0, 1);
        const int smudgeCell = RI(56, 59);
        DrawCellAt(at, smudgeCell, {0.5f, 0.5f}, R(0, Trig::TWO_PI), 0, 0, 0, 0.5f);
        for (float x : {-6.f, 6.f}) DrawCellAt(at + Vector2{x, -6}, 0, {0.1f, 0.1f}, 0, 1, 1, 1, 1);
        break;
    }
    case AUX_GRIFF:
        flash(0.1f, {2, 2}, 1, 1, 1, 10);
        DrawCellAt(at, 0, {0.25f, 0.25f}, r, 1, 1, 1, 1);
        break;
    case AUX_WITCH_RAPID: {
        flash(0.2f, {2, 2}, 1, 0.5f, 0.5f, 2);
        DrawCellAt(at, 0, Vector2{2, 1} * 0.25f, r, 1, 1, 1, 1);
        const int sparkCell = RI(56, 59);
        DrawCellAt(at, sparkCell, {0.5f, 0.5f}, R(0, Trig::TWO_PI), 1, 1, 1, 0.5f);
        break;
    }
    case AUX_HOLY: DrawCellAt(at, 0, {0.5f, 0.5f}, r, 1, 1, 1, 1); break;
    case AUX_GHOST:
        DrawCellAt(at, 0, {0.25f, 0.25f}, r, 1, 1, 1, 1);
        DrawCellAt(at, 0, Vector2{4, 1} * 0.25f, r, 1, 1, 1, 1);
        flash(0.1f, {3, 3}, 1, 1, 1, 10);
        break;
    case AUX_STONE:
        DrawCellAt(at, 0, {0.25f, 0.25f}, r, 0.8f, 1, 0.8f, 1);
        DrawCellAt(at, 0, Vector2{4, 1} * 0.25f, r, 0, 1, 0, 1);
        flash(0.1f, {3, 3}, 0.1f, 1, 0.1f, 10);
        break;
    case AUX_NAME:
        DrawCellAt(at, 0, {0.25f, 0.25f}, r, 1, 1, 1, 1);
        flash(0.1f, {1, 5}, 1, 1, 1, 10);
        break;
    case AUX_WITCH_LASER:
        DrawCellAt(at, 0, Vector2{1, 0.1f} * R(0.6f, 0.8f), r, 1, 0, 0, 1);
        DrawCellAt(at, 0, Vector2{1, 0.1f} * R(0.2f, 0.4f), r, 0, 0, 0, 1);
        break;
    default: DrawCellAt(at, 0, {0.25f, 0.25f}, r, 1, 1, 1, 1); break;
    }
}

// ---- The trail --------------------------------------------------------------------------

void SorcerorTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int, int owner) {
    // The incoming flags are dropped: `flags` holds a randomly chosen sheet cell from here on, and
    // Draw reads it back on each frame so that the puff keeps its shape.
    Keep(p, loc, traj, size, rotation, RI(41, 50), owner);
    p.frame = R(0.3f, 0.7f);
    p.aux = 0;
    BaseParticle::Init(p, loc, traj, size, rotation, p.flags, owner);
}

void SorcerorTrail::Update(Particle& p, float dt) {
    const int v = p.aux;
    // Variants outside this list are held upright, so a rotation given at spawn has no effect on
    // them.
    if (v != 0 && v != 3 && v != 5 && v != 8 && v != 9 && v != AUX_BLUE_ZAP) p.rotation = 0;
    p.traj.Y -= 100 * dt;
    // Small puffs rise faster: below size 0.4 the upward pull totals 300 px/s² instead of 100.
    if (v != AUX_BLUE_ZAP && p.size < 0.4f) p.traj.Y -= 200 * dt;
    // An extra dt on top of the base step, which makes this variant burn out sooner than the
    // others.
    if (v == 3) p.frame -= dt;
    BaseParticle::Update(p, dt);
}

// How far a puff is stretched while its owner warps, from 0 for no stretch up to 0.9. Warping in
// takes precedence over warping out, and a puff without an owner is not stretched.
float SorcerorTrail::WarpStretch(const Particle& p) {
    const Character* o = GetOwner(p);
    if (o == nullptr) return 0;
    const float in = o->update.warpInFrame, out = o->update.warpOutFrame;
    return 0.9f * (in > 0 ? in : out > 0 ? 1 - out : 0);
}

void SorcerorTrail::Draw(Particle& p, float) {
    const float w = WarpStretch(p), f = p.frame;
    // The stretch narrows the puff and makes it taller. At w = 0.45 it is 0.55 wide and 3.25 tall;
    // the cap of 0.9 on w keeps the width from reaching zero.
    const Vector2 base = Vector2{1 - w, 1 + 5 * w} * p.size;
    const Vector2 at = p.loc;
    const float r = p.rotation;
    const int cell = p.flags;
    switch (p.aux) {
    case 1:
    case 4: DrawCellAt(at, cell, base, r, 1, 0.2f, 0.2f, f); break;
    // Folds the stored cell into the four cells from 56 on: 41 gives 1 + 56 = 57.
    case 2: DrawCellAt(at, Mod(cell, 4) + 56, base, r, 1, 1, 1, f * 1.5f); break;
    case 3: DrawCellAt(at, Mod(cell, 4) + 56, Vector2{2 - w, 1 + 5 * w} * p.size, r, 1, 1, 1, f * 1.5f); break;
    case 5:
        DrawCellAt(at, cell, base, r, 1, 0.9f, 0.75f, f * 2);
        DrawCellAt(at, cell, base * Vector2{2, 0.1f}, r, 1, 0.9f, 0.75f, f * 2);
        break;
    case 6: DrawCellAt(at, cell, base, r, 1, 1, 1, f * 2); break;
    case 7: DrawCellAt(at, cell, base, r, 0.1f, 1, 0.1f, f * 2); break;
    case 8:
    case AUX_BLUE_ZAP:
        // The height grows as the life runs out: 0.4 of the size at f = 0.3, and 0.7 at the end.
        // The longest life Init can give is 0.7, so the height does not start below zero.
        DrawCellAt(at, 65 + Mod(cell, 3), Vector2{1 - w, 0.7f - f} * p.size, r, 1, 1, 1, f * 3);
        break;
    case 9: DrawCellAt(at, cell, Vector2{2 - w, (1 + 5 * w) * 0.5f} * p.size, r, 1, 0.2f, 0.2f, f * 3); break;
    default:
        DrawCellAt(at, cell, base, r, 0.5f, 1, 0.7f, f * 0.5f);
        DrawCellAt(at, cell, base * Vector2{2, 0.1f}, r, 0.5f, 1, 0.7f, f * 2);
        break;
    }
}

// ---- The sorcerer's rune ------------------------------------------------------------------

void Sorcerory::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int, int owner) {
    Keep(p, loc, traj, size, rotation, RI(41, 50), owner);
    p.frame = 2;
    p.aux = 0;   // 1 once the first rune has been placed
    BaseParticle::Init(p, loc, traj, size, rotation, p.flags, owner);
}

// Nothing is placed during the first second. After that, each tick tries to set one rune on the
// ground.
void Sorcerory::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (!p.exists || p.frame > 1 || !FarmTick(f0, p.frame, 6)) return;
    Character* caster = GetOwner(p);
    // Only the first try aims at the owner's target. `aux` is set whether or not that works, so if
    // the target is off the ground at that moment, this try and the later ones use the caster's
    // warp spot.
    const Character* t = p.aux == 0 ? OwnerTarget(p) : nullptr;
    p.aux = 1;
    // -1 in either coordinate means no place was found. It covers a missing caster as well, since
    // `place` then keeps its starting value.
    Vector2 place{-1, -1};
    if (t != nullptr && t->state == Character::STATE_GROUND) place = t->loc;
    else if (caster != nullptr) place = caster->update.GetWarpVec(false);
    if (place.X == -1 || place.Y == -1) return;
    PM::AddParticle(PM::FORE_ADD, PC::SORCERY_RUNE, place, {}, 1, 0, 0, p.owner);
}

void Sorcerory::Draw(Particle& p, float) {
    // A triangle over the two seconds: alpha 1 at 1.5, a peak of 2 at 1, and back to 1 at 0.5.
    const float a = 2 * (p.frame > 1 ? 2 - p.frame : p.frame);
    DrawCellAt(p.loc, 0, {4, 1}, 0, 0.5f, 1, 0.7f, a);
}

void SorceryRune::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 1;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SorceryRune::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // The bolt leaves late in the rune's one second of life, so the glow serves as a warning. Only
    // the upward direction of the given velocity counts, because the bolt sets its own speed.
    if (Passes(f0, p.frame, 0.25f)) {
        PM::AddParticle(PM::BACK_ADD, PC::SORCERY_RUNE_BOLT, p.loc, {0, -400}, 1, 0, 0, p.owner);
        Say("sorcpop", p.loc);
    }
    if (FarmTick(f0, p.frame, 30)) {
        const Vector2 trailAt = p.loc + Vector2{R(-30, 30), 0};
        const Vector2 trailVel = RV(-10, 10, -500, 0);
        Trail(PM::BACK_ADD, trailAt, trailVel, R(0.1f, 0.3f), HALF_PI, 0, p.owner);
        const Vector2 hazeAt = p.loc + Vector2{R(-30, 30), 0};
        const Vector2 hazeVel = RV(-10, 10, -300, 0);
        Refract(hazeAt, hazeVel, R(0.1f, 0.3f));
    }
}

void SorceryRune::Draw(Particle& p, float) {
    const float a = 2 * (p.frame > 0.5f ? 1 - p.frame : p.frame);
    DrawCellAt(p.loc, 0, Vector2{4, 1} * 0.5f, 0, 0.5f, 1, 0.7f, a);
    DrawCellAt(p.loc + Vector2{0, -60}, 0, Vector2{4, 4} * 0.5f, 0, 0.5f, 1, 0.7f, a * 0.4f);
}

void SorceryRuneBolt::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Keep(p, loc, traj, size, AngleAlong(traj), flags, owner);
    p.frame = 0.5f;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void SorceryRuneBolt::Update(Particle& p, float dt) {
    // Each substep uses the full dt, so the bolt ages and flies SUB_STEPS times as fast as the
    // clock while still testing for hits at every short step. Its 0.5 s of life at 500 px/s gives
    // a reach of about 250 px.
    for (int s = 0; s < SUB_STEPS; s++) {
        p.traj = Dir(p.rotation) * 500;
        p.loc += p.traj * dt;
        if (HitManager::CheckHit(p) || Solid(p.loc)) p.frame = -1;
        const float f0 = p.frame;
        p.frame -= dt;
        // Returning here also leaves the substep loop; without it a finished bolt would go on
        // moving and could burst again.
        if (p.frame <= 0) {
            const Vector2 burstVel = Spread(40) + p.traj * 0.5f;
            Trail(PM::FORE_ADD, p.loc, burstVel, R(0, 1), HALF_PI, 0, p.owner);
            p.exists = false;
            return;
        }
        // Skips the wake for this substep only. A return here would drop the remaining substeps
        // and slow the bolt.
        if (!FarmTick(f0, p.frame, 60)) continue;
        const Vector2 smokeTraj = RV(-10, 10, -100, 10);
        PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, smokeTraj, R(0, 0.5f), 0, 0, -1);
        for (int k = 0; k < 3; k++) {
            // The spread narrows with the life, from 50 px either way at the start to nothing at
            // the end.
            const Vector2 at = p.loc + Vector2{R(-100, 100) * p.frame, 0};
            const Vector2 trailVel = RV(-80, 80, -10, 10);
            Trail(k == 0 ? PM::BACK_ADD : PM::FORE_ADD, at, trailVel, R(0.1f, 0.5f), HALF_PI, 0, p.owner);
            if (k == 0) {
                const Vector2 hazeVel = RV(-80, 80, -10, 10);
                Refract(at, hazeVel, R(0.1f, 0.5f));
            }
        }
    }
}

void SorceryRuneBolt::Draw(Particle& p, float) {
    const float f = p.frame;
    // Swells from nothing to 25 x 0.25 = 6.25 at half life and shrinks back again.
    const float s = 25 * (f > 0.25f ? 0.5f - f : f);
    DrawCellAt(p.loc, 0, Vector2{0.5f, 1} * 0.25f, 0, 1, 1, 1, 1);
    DrawCellAt(p.loc, 0, Vector2{0.5f, 1} * s, 0, 0.1f, 0.7f, 0.1f, 1);
    DrawCellAt(p.loc, 0, Vector2{0.5f, 1} * (s * 0.5f), 0, 0.7f, 0.7f, 0.7f, 1);
}

// ---- The charged beam ---------------------------------------------------------------------

void BuildGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    p.aux = AUX_NORMAL;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void BuildGlow::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // No new bits appear in the last half second. A bit lives 0.5 s itself, so the last ones fade
    // out about when the glow does.
    if (p.frame <= 0.5f || !FarmTick(f0, p.frame, 60)) return;
    const float a = R(0, Trig::TWO_PI);
    // A bit starts 50 to 600 px out, and its velocity is the negated offset, so the far ones fly
    // in faster. At 400 px out it moves at 400 px/s toward the centre.
    const Vector2 off = Dir(a) * R(50, 600);
    // The glow's ID travels in the bit's flags so that the bit can find it again. BuildGlowBit
    // looks it up in FORE_ADD, so the glow itself has to live in that pool.
    if (Particle* b = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::BUILD_GLOW_BIT, p.loc + off, off * -1.f, 1,
                                                        a, p.ID, p.owner)))
        b->aux = p.aux;
}

void BuildGlow::Draw(Particle& p, float) {
    // Fades in over the first second and out over the last quarter: at 0.1 s left the factor is
    // 0.4.
    float b = std::min(LIFE - p.frame, 1.f);
    if (p.frame < 0.25f) b *= 4 * p.frame;
    if (p.aux == AUX_GRIFF_GLOW) {
        DrawCellAt(p.loc, 0, {1, 1}, p.rotation, 0.2f, 0.2f, 1, b);
        DrawCellAt(p.loc, 0, {12, 12}, p.rotation, 0.2f, 0.2f, 1, b);
    } else {
        DrawCellAt(p.loc, 0, {12, 12}, p.rotation, 1, 0.5f, 0.2f, b);
    }
}

void BuildGlowBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 0.5f;
    p.aux = 0;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void BuildGlowBit::Update(Particle& p, float dt) {
    // Keeps the streak pointing at the glow as both move. With no glow found, the bit keeps the
    // angle it was spawned with, which is what the bits of a blast rely on: they carry -1 in
    // flags.
    if (const Particle* glow = GetPartner(PM::FORE_ADD, p.flags, PC::BUILD_GLOW))
        p.rotation = AngleAlong(glow->loc - p.loc);
    BaseParticle::Update(p, dt);
}

void BuildGlowBit::Draw(Particle& p, float) {
    const float f = p.frame;
    if (p.aux == BuildGlow::AUX_GRIFF_GLOW) {
        DrawCellAt(p.loc, 0, {1, 0.1f}, p.rotation, 0.2f, 0.2f, 1, f * 3);
        // The blue variant leaves before the light is added, so only the orange bits brighten
        // their surroundings.
        return;
    }
    DrawCellAt(p.loc, 0, {1, 0.1f}, p.rotation, 1, 0.5f, 0.2f, f * 2);
    AddLight(p.loc, 0, 0.1f, 0.1f, 0.1f, 5 * Depth() * (f <= 0.25f ? f : 0.5f - f));
}

void BuildGlowBlast::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 3;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void BuildGlowBlast::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (FarmTick(f0, p.frame, 60)) {
        const Vector2 traj = Spread(60);
        PM::AddParticle(PM::BACK_ADD, PC::BUILD_GLOW_BIT, p.loc, traj, 1, p.rotation + R(-0.1f, 0.1f), -1,
                        p.owner);
    }
    // `exists` is tested first, so a blast that expired in this step can no longer hit.
    if (p.exists && HitManager::CheckHit(p)) p.exists = false;
}

void BuildGlowBlast::Draw(Particle& p, float) {
    const float f = p.frame;
    float b = std::min(3 - f, 1.f);
    if (f < 1) b *= f;
    DrawCellAt(p.loc, 0, {1, 1}, p.rotation, 1, 0.5f, 0.2f, b);
    if (f > 2.9f) {
        // The flash shrinks over the first tenth of a second, from 0.1 x 120 + 1 = 13 down to 1.
        const float s = (f - 2.9f) * 120 + 1;
        DrawCellAt(p.loc, 0, {s, s}, p.rotation, 1, 1, 1, 1);
    }
    AddLight(p.loc, 0, 0.25f, 0.25f, 0.25f, 8 * Depth());
}

// ---- The flame trap -----------------------------------------------------------------------

void FlameBladeTrap::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    // The random start staggers traps set at the same moment. Draw shows nothing above 3, so the
    // extra time is an unseen delay.
    p.frame = R(3, 4);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void FlameBladeTrap::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // Everything below happens once, as the life passes ERUPT: the quake, the fires and the
    // damage.
    if (!Passes(f0, p.frame, ERUPT)) return;
    QuakeManager::SetQuake(0.2f, p.loc);
    Say("flametrap", p.loc);
    const Vector2 along = Dir(p.rotation);
    for (int k = -5; k <= 5; k++) {
        // The distance is drawn anew for each step, so the fires are spaced unevenly: step 3 lands
        // 240 to 270 px from the centre.
        const Vector2 at = p.loc + along * (k * R(80, 90));
        const Vector2 fireTraj = RV(-10, 10, -200, 0);
        PM::AddParticle(PM::BACK_ADD, PC::FIRE, at, fireTraj, R(0.5f, 1), 0, 0, p.owner);
        const Vector2 smokeTraj{0, R(-100, 0)};
        PM::AddParticle(PM::BACK_SUB, PC::SMOKE, at, smokeTraj, R(0.5f, 1), 0, 0, p.owner);
    }
    const Character* caster = GetOwner(p);
    if (caster == nullptr) return;   // no caster, no damage to carry
    const Vector2 home = p.loc;
    for (int i = 0; i < CharMgr::maxChars && i < CharMgr::MAX_CHARS; i++) {
        const Character& c = CharMgr::character[i];
        if (!c.exists || &c == caster || HitManager::GetSameTeam(c, *caster)) continue;
        // Walks probe points along the blade until one touches this character. The break limits it
        // to one CheckHit call per character, however many points would touch.
        for (int k = -10; k <= 9; k++) {
            const Vector2 at = home + along * (k * R(80, 90));
            if (!HitPoint::CheckPoint(at, c, 0)) continue;
            // CheckHit works on the particle, so the trap is moved to the point of contact for the
            // call and put back afterwards. Without the restore, later probes would still use
            // `home`, but the trap would be drawn in the wrong place.
            p.loc = at;
            HitManager::CheckHit(p);
            p.loc = home;
            break;
        }
    }
}

void FlameBladeTrap::Draw(Particle& p, float) {
    const float f = p.frame;
    if (f > 3) return;
    const float r = p.rotation;
    // The warning line fades in between 3 and 2, then holds until the eruption; after that a white
    // line fades with the remaining life.
    if (f > ERUPT) {
        const float a = f > 2 ? 3 - f : 1;
        DrawCellAt(p.loc, 0, {20, 0.25f}, r, 1, 0.3f, 0.2f, a);
    } else {
        DrawCellAt(p.loc, 0, {20, 0.25f}, r, 1, 1, 1, f);
    }
    if (f < 1.05f && f > 0.9f)
        DrawCellAt(p.loc, 0, {20, 1}, r, 1, 1, 1, f > 1 ? (1.05f - f) * 20 : (f - 0.9f) * 10);
}

// ---- Priest traps -------------------------------------------------------------------------

void PriestTrapFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 4;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void PriestTrapFarm::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    // Size and flags are handed on unchanged, so whoever spawns the farm sets them for its traps
    // as well.
    if (FarmTick(f0, p.frame, 2))
        PM::AddParticle(PM::FORE_ADD, PC::PRIEST_TRAP, p.loc + RV(-800, 800, -400, 800), {}, p.size, 0, p.flags,
                        p.owner);
}

void PriestTrapFarm::Draw(Particle&, float) {}

void PriestTrap::Init(Particle& p, Vector2 loc, Vector2, float size, float rotation, int flags, int owner) {
    // The given velocity is discarded: a trap stays where it was placed.
    Keep(p, loc, {0, 0}, size, rotation, flags, owner);
    p.frame = LIFE;
    p.aux = 1;
    BaseParticle::Init(p, loc, {0, 0}, size, rotation, flags, owner);
}

void PriestTrap::Update(Particle& p, float dt) {
    // The trap ages on its own scaled clock and skips the base Update. The thresholds here and in
    // Draw are therefore clock units, not seconds, and a change to CLOCK stretches the whole
    // animation evenly.
    p.frame -= CLOCK * dt;
    if (p.aux == 1 && p.frame < ARMS_BELOW && HitManager::CheckHit(p)) {
        Say("sorchit", p.loc);
        // Disarming comes with the first hit, so a trap strikes once. The record lives on with
        // `aux` 0, and Draw then leaves out the armed parts while the rest plays to its end.
        p.aux = 0;
        for (int i = 0; i < 8; i++) {
            const Vector2 at = p.loc + Spread(50);
            const Vector2 vel = Spread(80);
            const float size = R(0.1f, 3);
            Trail(PM::FORE_ADD, at, vel, size, R(0, Trig::TWO_PI), 5, p.owner);
        }
    }
    if (p.frame <= 0) p.exists = false;
}

void PriestTrap::Draw(Particle& p, float) {
    const float f = p.frame;
    const bool armed = p.aux == 1;
    const float a = f > 4.8f ? (5 - f) / 2 : f < 0.5f ? f / 0.5f : 1;
    const float grow = f > 4 ? 5 - f : 1;
    // Runs from 0 at 4.1 to 1 at 4.0 and is negative before that, so it may only be used under the
    // f < 4.1 tests below.
    const float lit = std::min((4.1f - f) / 0.1f, 1.f);
    if (armed) DrawCellAt(p.loc, 0, {2, 2}, f, 0.9f, 1, 0.9f, a * 0.5f);
    for (int j = 0; j < 2; j++) {
        // Two copies of each ring, the second a tenth larger and turned by one radian.
        const float k = (1 + j / 10.f) * grow;
        DrawLogo(p.loc, 10, 0.175f * k, f + j, 0.9f, 1, 0.9f, a);
        DrawLogo(p.loc, 11, 0.175f * k, -f + j, 0.9f, 1, 0.9f, a);
        DrawLogo(p.loc, 18, 0.6f * k, f + j, 0.9f, 1, 0.9f, a);
        if (armed && f < 4.1f) DrawLogo(p.loc, 12, 0.175f * k, -0.1f * f + 0.1f * j, 0.9f, 1, 0.9f, a * lit);
    }
    if (f > 4) {
        const float a2 = a * std::clamp((4.1f - f) / 0.1f, 0.f, 1.f);
        for (int i = 0; i < 12; i++) {
            const float x = 3 * f + i / 10.f;
            // `u` is the fractional part, so each copy repeats a cycle from 0 to 1 with its own
            // offset. The alpha factor 2 x min(u, 1 - u) is zero at both ends, which hides the
            // jump in size at the wrap. At f = 4.05 and i = 3, x is 12.45, u is 0.45 and the
            // factor is 0.9.
            const float u = x - std::floor(x);
            DrawLogo(p.loc, 12, 0.175f + 0.2f * u, -0.1f * f - u, 0.9f, 1, 0.9f, a2 * 2 * std::min(u, 1 - u));
        }
    }
    if (armed && f < 4.1f) {
        const float c = f < 0.5f ? f / 0.5f : lit;
        AddLight(p.loc, 0, 1, 1, 0.9f, 2 * c);
        AddLight(p.loc, 1, 0.2f, 0.1f, 0.09f, 3 * c);
    }
    if (f < 4.1f && f > 3.9f) {
        // A triangle centred on 4.0: at f = 3.95, t is 0.15, folds to 0.05, and the flash is 0.5.
        float t = 4.1f - f;
        if (t > 0.1f) t = 0.2f - t;
        const float flash = 10 * t;
        DrawCellAt(p.loc, 0, {2, 2}, 0, 1, 1, 1, flash);
        AddLight(p.loc, 1, 0.3f * flash, 0.2f * flash, 0.1f * flash, 5);
    }
}

// ---- Cloak blades -------------------------------------------------------------------------

void CloakBladeFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = 0.91f;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void CloakBladeFarm::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    if (!FarmTick(f0, p.frame, 10)) return;
    // `at` is a copy, so moving it to the ground leaves the caller's point alone. The callers pass
    // points above the floor and leave the final height to GetGround.
    const auto blade = [&p](Vector2 at) {
        at.Y = CharCols::GetGround(at);
        PM::AddParticle(PM::FORE_NORMAL, PC::CLOAK_BLADE, at, {}, p.size, 0, p.flags, p.owner);
    };
    // The target is looked up again on each tick, so the blades follow a moving one and the farm
    // switches to the outward pattern if it is lost.
    if (const Character* t = OwnerTarget(p)) {
        blade(t->loc + Vector2{R(-200, 200), -100});
    } else {
        // Without a target the blades come in pairs that walk outward: 400 px to each side at
        // frame 0.5, and close to 800 at the end.
        const float s = (1 - p.frame) * 800;
        blade(p.loc + Vector2{s, -300});
        blade(p.loc + Vector2{-s, -300});
    }
}

void CloakBladeFarm::Draw(Particle&, float) {}

void CloakBlade::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    // The tilt replaces the passed rotation, and `flags` holds a random cell for the wisps instead
    // of the passed flags. `grounded` is borrowed here as a coin toss that turns one of the wisps
    // around.
    const float tilt = R(-0.1f, 0.1f);
    Keep(p, loc, traj, size, tilt, RI(41, 50), owner);
    p.frame = 4;
    p.grounded = Coin();
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void CloakBlade::Update(Particle& p, float dt) {
    const float f0 = p.frame;
    BaseParticle::Update(p, dt);
    const auto dust = [](Vector2 at, Vector2 vel, float size) {
        PM::AddParticle(PM::FORE_NORMAL, PC::DUST, at, vel, size, 0, 0, -1);
    };
    // Dust marks both the moment the blade breaks out and the moment just before it is gone; the
    // sound comes with the first only.
    if (Passes(f0, p.frame, 2) || Passes(f0, p.frame, 0.3f)) dust(p.loc + Vector2{R(-10, 10), 0}, {}, 1);
    if (Passes(f0, p.frame, 2)) Say("gsword", p.loc);
    // The blade can hurt only during this tenth of a second, while it shoots up. Before it there
    // is just the warning, and afterwards the standing blade does no damage.
    if (!p.exists || p.frame > 2 || p.frame <= 1.9f) return;
    const Vector2 home = p.loc;
    // The tip climbs at 2000 px/s: 100 px at frame 1.95 and nearly 200 px at the end of the
    // window.
    const Vector2 tip = home - Vector2{0, (2 - p.frame) * 2000};
    if (FarmTick(f0, p.frame, 60)) dust(tip, RV(-10, 10, -100, 0), 0.5f + (p.frame - 1.9f) * 5);
    // The record is moved to the tip so that CheckHit tests there, then put back, because Draw and
    // the dust use the foot of the blade.
    p.loc = tip;
    HitManager::CheckHit(p);
    p.loc = home;
}

void CloakBlade::Draw(Particle& p, float) {
    const float f = p.frame;
    const float a = std::min(f > 3 ? 4 - f : f > 2 ? 1 : f, 1.f);
    const float turn = p.grounded ? Trig::PI : 0;
    DrawCellAt(p.loc, 0, Vector2{2, 0.5f} * (a * 0.6f), 0, 0, 0, 0, f * 2);
    // The wisps of the warning grow taller and drift up as time passes: at f = 2 this one sits 30
    // px above the foot and the next one 60.
    DrawCellAt(p.loc + Vector2{0, -(4 - f) * 15}, p.flags, Vector2{1, (4 - f) * 0.5f} * 0.6f, turn, 0.8f, 0.4f, 0.4f,
               a * 0.65f, p.grounded);
    DrawCellAt(p.loc + Vector2{0, -(4 - f) * 30}, p.flags, Vector2{1, 4 - f} * 0.6f, turn, 0.4f, 0, 0, a * 0.65f);
    if (f >= 2) return;
    // The blade pops up to full size within 0.1 s, then settles to 0.9 over the next hundredth.
    // The pieces join without a jump: 1 - 0.01 x 10 = 0.9.
    float b = f > 1.9f ? (2 - f) * 10 : f > 1.89f ? 1 - (1.9f - f) * 10 : 0.9f;
    if (f < 0.2f) b *= 5 * f;
    float rot = HALF_PI + p.rotation;
    // Shakes the blade while it comes up and again as it leaves; in between it stands at its fixed
    // tilt.
    if (f > 1.89f || f < 0.25f) rot += R(-0.1f, 0.1f);
    // The colour goes from red at f = 2 to white at 1.8, where both branches give 1, and then
    // darkens to black at 0.8.
    const float c = f > 1.8f ? (2 - f) * 5 : f - 0.8f;
    const float cr = f > 1.8f ? 1 : c;
    DrawCellAt(p.loc, 155, Vector2{b, b} * 0.5f, rot, cr, c, c, 4 * f);
    DrawCellAt(p.loc, 0, Vector2{2, 0.5f} * (b * 0.5f), 0, 0.1f, 0, 0, 1);
}

// ---- Catalog ----------------------------------------------------------------------------

namespace {
// One shared instance per effect serves all of its particles, so anything that belongs to a single
// particle must go into its record and not into a member.
SorcerorBolt sorcerorBolt;
SorcerorTrail sorcerorTrail;
Sorcerory sorcerory;
SorceryRune sorceryRune;
SorceryRuneBolt sorceryRuneBolt;
BuildGlow buildGlow;
BuildGlowBit buildGlowBit;
BuildGlowBlast buildGlowBlast;
FlameBladeTrap flameBladeTrap;
PriestTrapFarm priestTrapFarm;
PriestTrap priestTrap;
CloakBladeFarm cloakBladeFarm;
CloakBlade cloakBlade;
}  // namespace

// Fills the lookup table from particle ID to behaviour. The table stores plain pointers to the
// static objects above, does not own them, and must be large enough for the highest ID used here.
// A new effect needs both an instance and a line here.
void sorcery::Register(BaseParticle** byId) {
    byId[PC::SORCEROR_BOLT] = &sorcerorBolt;
    byId[PC::SORCEROR_TRAIL] = &sorcerorTrail;
    byId[PC::SORCERORY] = &sorcerory;
    byId[PC::SORCERY_RUNE] = &sorceryRune;
    byId[PC::SORCERY_RUNE_BOLT] = &sorceryRuneBolt;
    byId[PC::BUILD_GLOW] = &buildGlow;
    byId[PC::BUILD_GLOW_BIT] = &buildGlowBit;
    byId[PC::BUILD_GLOW_BLAST] = &buildGlowBlast;
    byId[PC::FLAME_BLADE_TRAP] = &flameBladeTrap;
    byId[PC::PRIEST_TRAP_FARM] = &priestTrapFarm;
    byId[PC::PRIEST_TRAP] = &priestTrap;
    byId[PC::CLOAK_BLADE_FARM] = &cloakBladeFarm;
    byId[PC::CLOAK_BLADE] = &cloakBlade;
}
