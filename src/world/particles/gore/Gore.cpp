/*
 * Sprays and draws the gore of a blow. A BloodArc is purely an emitter: it steps its frame along
 * part of an ellipse and at each tick spawns other particles there, chosen by face. Several of
 * these are Drops, which share one behaviour and differ by a constant Kind row, so a change in
 * Drop reaches every row that takes that branch. BrainBit and BloodTrail follow rules of their
 * own, and a trail link finds its neighbour by slot number. The objects registered at the end
 * serve all particles of their id, so whatever changes during a life is kept in the Particle.
 */
#include "world/particles/gore/Gore.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "gfx/MapBlood.h"
#include "platform/Graphics.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;

namespace {
constexpr int STAIN_BLOOD = 3, STAIN_GOO = 6, STAIN_DEMON = 8;
}

// ---- Blood arc ----------------------------------------------------------

BloodArc::Pace BloodArc::PaceOf(int kind) {
    // Sub-steps times clock gives the speed of the sweep: kind 5 runs 12 x 0.25 = 3 times as fast
    // as the game, kind 10 at 1 and the others at 2. A LIFE of 0.12 thus lasts 0.04 s, 0.12 s and
    // 0.06 s.
    if (kind == 5) return {12, 0.25f, 240};
    if (kind == 10) return {4, 0.25f, 240};
    return {2, 1, 60};
}

void BloodArc::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = {std::fabs(traj.X), std::fabs(traj.Y)};
    p.size = size;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.frame = LIFE;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void BloodArc::PointAt(const Particle& p, float frame, bool jitter, Vector2& at, float& angle) {
    const float t = p.flags == 0 ? frame : 0.2f - frame;
    // A clock span of 0.2 is half a turn, so a LIFE of 0.12 covers about 1.88 radians. With flags
    // 0 the angle runs from 0.31 down to -1.57, with flags 1 from 2.83 up to 4.71: mirror images
    // that both end at the top of the ellipse, before the rotation is added.
    float th = t * 5 * 3.14f + (p.flags == 1 ? 1.57f : -1.57f);
    if (jitter) th += R(-0.05f, 0.05f);
    const Vector2 v(std::cos(th) * 100 * p.traj.X, std::sin(th) * 100 * p.traj.Y);
    // The rotation changes sign with the mirrored sweep, so that both directions tilt as mirror
    // images too.
    angle = AngleAgainst(v) + (p.flags == 1 ? -p.rotation : p.rotation);
    at = p.loc + Dir(angle) * v.Length();
}

void BloodArc::Update(Particle& p, float frameTime) {
    const Pace pace = PaceOf(p.face);
    for (int i = 0; i < pace.subSteps && p.exists; i++) {
        const float f0 = p.frame;
        // The arc counts its own frame and leaves the base update out, because traj holds
        // half-axes here and not a speed. At 60 steps a second a kind 5 sub-step is 1/240 s,
        // exactly its tick, so it acts about 12 times per step.
        p.frame -= frameTime * pace.clock;
        if (FarmTick(f0, p.frame, pace.tick)) Act(p, frameTime, pace.clock);
    }
    if (p.frame < 0) p.exists = false;
}

void BloodArc::Act(Particle& p, float frameTime, float clock) {
    const int kind = p.face;
    const bool smooth = kind == 5 || kind == 10;
    // An aux other than the two named values counts as behind the body for the whole sweep.
    const bool front = InFront(p);
    const int owner = p.owner;
    auto add = [owner](int list, int type, Vector2 at, Vector2 vel, float size, float rot = 0) {
        return At(list, PM::AddParticle(list, type, at, vel, size, rot, 0, owner));
    };
    // Two points per tick; for the jittered kinds they land slightly apart on the curve, and each
    // draws its own speed.
    for (int point = 0; point < 2; point++) {
        Vector2 P;
        float a;
        PointAt(p, p.frame, !smooth, P, a);
        float s = R(140, 180);
        if (p.flags == 0) s = -s;
        // A quarter turn on from the outward angle is the tangent, so the spray flies along the
        // sweep. The sign of s keeps it moving the right way when flags is 0.
        const Vector2 u(std::cos(a + 1.57f) * p.traj.X * s, std::sin(a + 1.57f) * p.traj.Y * s);
        // Pieces grow along the sweep: 0.6 at frame 0.12, 1.2 at frame 0.
        const float b = (0.2f - p.frame) * 5 + 0.2f;
        // Limits the globs to one per tick, and holds them back until the sweep has begun.
        const bool first = point == 0 && p.frame < 0.1f;
        switch (kind) {
        case 0:
        case 9:
            add(PM::FORE_NORMAL, PC::BONE_DUST, P, u, b * 0.5f);
            break;
        case 1: {
            float m = p.frame * 8;
            // Makes the dust swell at the start: at frame 0.12, m is 0.96 + 0.21 x 15 = 4.11,
            // while from 0.09 on it is 0.72 or less.
            if (m > 0.75f) m += (m - 0.75f) * 15;
            add(PM::FORE_NORMAL, PC::BONE_DUST, P, u * R(0, 0.5f), b * 0.5f * m);
            break;
        }
        case 2:
            for (int k = 0; k < 2; k++) {
                float sp = R(180, 1220);
                if (p.flags == 0) sp = -sp;
                const Vector2 d = Dir(a + 1.57f);
                add(PM::FORE_ADD, PC::SPARK, P, {d.X * p.traj.X * sp, d.Y * p.traj.Y * sp}, b);
            }
            break;
        case 3:
        case 6:
        case 8: {
            const int spurt = kind == 3 ? PC::SPURT_SUB : kind == 6 ? PC::GOO_SPURT : PC::DEMON_SPURT;
            const int splash = kind == 3 ? PC::SPLASH_NORM : kind == 6 ? PC::GOO_SPLASH : PC::DEMON_SPLASH;
            const int glob = kind == 3 ? PC::GLOB_SUB : kind == 6 ? PC::GOO_GLOB : PC::DEMON_GLOB;
            if (front) {
                // Two pieces per point at 5 and 3 times the base speed, so the spray stretches out
                // instead of moving as one clump.
                for (float f : {5.f, 3.f}) {
                    if (Coin()) add(PM::FORE_SUB, spurt, P, u * f, b);
                    else add(PM::FORE_NORMAL, splash, P, u * f, b);
                }
                if (first) add(PM::FORE_SUB, splash, P, u, b);
            } else {
                for (float f : {5.f, 3.f}) {
                    if (Coin()) add(PM::BACK_REFRACT, PC::REFRACT_ARC_SPRAY, P, u * f, b);
                    else add(PM::BACK_NORMAL, splash, P, u * f, b);
                }
                // The aux mark lets the glob play a spatter sound when it ends, see Drop::Update.
                // It has to be set after the spawn because Drop::Init clears aux.
                if (first)
                    if (Particle* g = add(PM::BACK_SUB, glob, P, u, b)) g->aux = 1;
            }
            break;
        }
        case 4:
            if (Coin()) add(PM::FORE_NORMAL, PC::BONE_DUST, P, u * 0.2f, b * 0.25f);
            else add(PM::FORE_SUB, PC::SPURT_SUB, P, u * 3, b * 0.5f);
            if (first) add(PM::FORE_SUB, PC::GLOB_SUB, P, u, b * 0.5f);
            break;
        case 5:
        case 10: {
            Vector2 Q;
            float qa;
            // Looks two sub-steps ahead on the curve and spans the gap to there, so successive
            // pieces overlap into one streak. Both points must be free of jitter, or the length
            // and angle would jump from piece to piece.
            PointAt(p, p.frame - 2 * frameTime * clock, false, Q, qa);
            const float len = Trig::GetDist(P, Q);
            const float ang = Trig::GetAngle(P, Q);
            if (kind == 5) {
                add(front ? PM::FORE_NORMAL : PM::BACK_NORMAL, PC::WOOSH, P, Dir(ang) * len, len, ang);
            } else {
                if (Particle* g = add(front ? PM::FORE_ADD : PM::BACK_ADD, PC::JUMP_GLOW, P, Dir(ang) * len * 10,
                                      R(0, 1) * len * 0.2f, ang))
                    g->aux = 10;
                add(PM::BACK_ADD, PC::WISP, P, Dir(a + 1.57f) * R(180, 1220), b);
            }
            break;
        }
        case 7:
            add(front ? PM::FORE_ADD : PM::BACK_ADD, PC::METAL_SPURT, P, u * 5, b);
            break;
        default:
            break;
        }
    }
}

// ---- Drops, globs and sprays ---------------------------------------------

void Drop::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    // Clears what the slot's last user may have left. A spawner that wants the spatter sound or
    // the second spray colour sets aux to 1 afterwards.
    p.aux = 0;
    // The caller's flags and rotation are ignored: flags becomes the sprite cell, and the rotation
    // follows from traj.
    p.flags = kind.cell0 + RI(0, kind.cells);
    p.frame = R(kind.life0, kind.life1);
    p.rotation = AngleAgainst(traj);
    p.rDir = kind.shape == SHAPE_SPRAY ? 0 : R(-2, 2);
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
}

void Drop::Update(Particle& p, float frameTime) {
    if (kind.trim) TrimFrame(p);
    // Cuts short a fast rise. A glob going up at 300 slows by 500 + 1500 = 2000 a second and is
    // back to 50 after about 0.125 s, where the brake lets go.
    if (p.frame < 0.5f && p.traj.Y < BRAKE_RISE) p.traj.Y += BRAKE * frameTime;
    p.traj.Y += GRAVITY * frameTime;
    if (kind.shape != SHAPE_GLOB && p.frame < LATE) p.traj.Y += LATE_GRAVITY * frameTime;
    p.rotation += p.rDir * frameTime;
    if (kind.shape == SHAPE_GLOB) {
        if (kind.stain != 0 && Rand::CoinToss(STAIN_CHANCE)) MapBlood::Add(p.loc, kind.stain);
        BaseParticle::Update(p, frameTime);
        // The base update is what ends the glob, so this test must follow it; it can succeed in
        // the last step alone.
        if (!p.exists && p.aux == 1 && Rand::CoinToss(SPATTER_CHANCE))
            WorldSound::Play3DSound("spatter", p.loc, WorldSound::RANGE_CLOSE);
        return;
    }
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (kind.shape == SHAPE_SPRAY) {
        // Sprays fly without turning until they pass this frame. One that starts at or below it
        // never crosses it and stays unturned.
        if (f0 > SPRAY_SPIN_AT && p.frame <= SPRAY_SPIN_AT) p.rDir = R(-1, 1);
    } else if (f0 > LATE && p.frame <= LATE) {
        // Happens once, on the crossing: a drop moving at 600 goes on at 120, and the late gravity
        // then bends it down.
        p.traj *= 0.2f;
    }
    if (kind.stain != 0 && Rand::CoinToss(STAIN_CHANCE)) MapBlood::Add(p.loc, kind.stain);
}

void Drop::Draw(Particle& p, float) {
    float sc = kind.scale;
    // The ramp grows the sprite as the frame falls: 0 at frame 0.6, 0.3 at 0.5, and full size from
    // about 0.27 down.
    if (kind.refractRamp) sc *= std::min((0.6f - p.frame) * 3, 1.f);
    const float s = sc * (p.size + (1 - p.frame) * 0.1f);
    float r = kind.r, g = kind.g, b = kind.b;
    float a = p.frame * kind.alpha;
    if (kind.colour == COLOUR_METAL) {
        static constexpr float tint[4][3] = {{1, 0.75f, 1}, {0.75f, 1, 1}, {1, 1, 0.75f}, {1, 1, 1}};
        // In C++ the remainder takes the sign of the left side, so a plain % 4 could index before
        // the table. This form stays within 0 to 3: 9 gives 1, and so does -3.
        const int m = ((p.flags % 4) + 4) % 4;
        r = tint[m][0], g = tint[m][1], b = tint[m][2];
    } else if (kind.colour == COLOUR_SPRAY) {
        if (p.aux == 1) r = kind.r1, g = kind.g1, b = kind.b1;
        // Holds 0.6 until frame 0.12, then fades to nothing. The refraction rows are COLOUR_FIXED
        // despite their spray shape, so they use frame x 3 instead.
        a = std::min(p.frame * 5, 0.6f);
    }
    DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, r, g, b, a);
}

// ---- Brain bits -----------------------------------------------------------

void BrainBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    // The caller's flags choose the colour and move to face, because flags is needed for the
    // sprite cell.
    p.face = flags;
    p.flags = RI(145, 151);
    // About half of the bits become larger and slower, which breaks up the burst. The rotation
    // below is taken from p.traj, after this change.
    if (Coin()) {
        p.flags = RI(145, 151);
        p.size *= 1.5f;
        p.traj *= 0.8f;
    }
    p.frame = R(1.1f, 1.15f);
    p.rotation = AngleAgainst(p.traj);
    p.rDir = R(-2, 2);
    BaseParticle::Init(p, loc, p.traj, p.size, p.rotation, p.flags, owner);
}

void BrainBit::Update(Particle& p, float frameTime) {
    p.traj.Y += 400 * frameTime;
    if (Rand::CoinToss(0.01f)) MapBlood::Add(p.loc, STAIN_BLOOD);
    p.rotation += p.rDir * frameTime;
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (!p.exists) return;
    // The base update has already taken one step off the frame, so this second one doubles the
    // pace. The bit flies for 0.1 to 0.15 s above frame 1, then fades in about half a second.
    if (p.frame < 1.0f) {
        p.frame -= frameTime;
        if (p.frame <= 0) p.exists = false;
    }
    if (f0 > 1.0f && p.frame <= 1.0f) p.traj *= 0.2f;
}

void BrainBit::Draw(Particle& p, float) {
    const float s = 0.85f * (p.size + (1 - p.frame) * 0.1f);
    if (p.face == FACE_RED) DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 0.85f, 0, 0, p.frame * 1.5f);
    else DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 0.5f, 1, 1, p.frame * 0.95f);
}

// ---- Trails ---------------------------------------------------------------

void BloodTrail::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.flags = RI(9, 16);
    p.frame = LIFE;
    p.rotation = AngleAgainst(traj);
    p.rDir = R(-2, 2);
    BaseParticle::Init(p, loc, traj, size, p.rotation, p.flags, owner);
    // No partner yet: until the spawner writes a slot here, the link draws nothing.
    p.aux = -1;
}

void BloodTrail::Update(Particle& p, float frameTime) {
    p.traj.Y += GRAVITY * frameTime;
    BaseParticle::Update(p, frameTime);
}

const Particle* BloodTrail::Partner(const Particle& p) const {
    const Particle* q = PM::GetParticle(list, p.aux);
    // A slot number outlives the particle it was taken for, and the slot may since hold something
    // else. The type and the remaining life are therefore checked at each draw.
    return q != nullptr && q->type == p.type && q->frame > PARTNER_MIN ? q : nullptr;
}

void BloodTrail::Draw(Particle& p, float) {
    const Particle* q = Partner(p);
    if (q == nullptr) return;
    // Alpha stays at 0.3 down to frame 0.2 and reaches zero at 0.05, the same frame at which a
    // link stops serving as a partner.
    const float a = std::min((p.frame - 0.05f) * 2, 0.3f);
    // Written as a negation so that a NaN is turned away as well.
    if (!(a > 0)) return;
    const float d = Trig::GetDist(p.loc, q->loc);
    const float rot = Trig::GetAngle(p.loc, q->loc);
    const Vector2 mid = (p.loc + q->loc) * 0.5f;
    // The sprite is stretched to the gap, 100 px giving a scale of 1.1, and thickens with age: the
    // factor for plain blood goes from 0.2 at frame 0.3 to 0.725 at 0.05.
    const Vector2 s(d * 0.011f, p.size * ((demon ? 1.1f : 0.2f) + (0.3f - p.frame) * 2.1f));
    if (demon) DrawCellAt(mid, p.flags, s, rot, 1, 1, 1, a);
    else DrawCellAt(mid, p.flags, s, rot, 1, 0, 0, a * 1.5f);
}

// ---- Catalog --------------------------------------------------------------

namespace {
// shape, trim, stain, cells, life, scale, ramp, colouring, colours, alpha factor
constexpr Drop::Kind SPURT{Drop::SHAPE_DROP, true, STAIN_BLOOD, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_FIXED, 0.5f, 1, 1, 0, 0, 0, 0.75f};
// Same motion and life as SPURT; the two rows differ in green and blue alone.
constexpr Drop::Kind SPLASH{Drop::SHAPE_DROP, true, STAIN_BLOOD, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_FIXED, 0.5f, 0, 0, 0, 0, 0, 0.75f};
constexpr Drop::Kind GLOB{Drop::SHAPE_GLOB, true, STAIN_BLOOD, 16, 3, 0.125f, 0.4f, 0.85f * 0.35f, false, Drop::COLOUR_FIXED, 0.5f, 1, 1, 0, 0, 0, 0.95f};
constexpr Drop::Kind DEMON_SPURT{Drop::SHAPE_DROP, false, STAIN_DEMON, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_FIXED, 1, 1, 1, 0, 0, 0, 0.75f};
constexpr Drop::Kind DEMON_SPLASH{Drop::SHAPE_DROP, false, STAIN_DEMON, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_FIXED, 0.25f, 0, 0.25f, 0, 0, 0, 0.75f};
constexpr Drop::Kind DEMON_GLOB{Drop::SHAPE_GLOB, false, STAIN_DEMON, 16, 3, 0.125f, 0.4f, 0.85f * 0.35f, false, Drop::COLOUR_FIXED, 1, 1, 1, 0, 0, 0, 0.95f};
constexpr Drop::Kind GOO_SPURT{Drop::SHAPE_DROP, false, STAIN_GOO, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_FIXED, 0.2f, 0.2f, 1, 0, 0, 0, 0.75f};
constexpr Drop::Kind GOO_SPLASH{Drop::SHAPE_DROP, false, STAIN_GOO, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_FIXED, 0.25f, 0.25f, 0, 0, 0, 0, 0.75f};
constexpr Drop::Kind GOO_GLOB{Drop::SHAPE_GLOB, false, STAIN_GOO, 16, 3, 0.125f, 0.4f, 0.85f * 0.35f, false, Drop::COLOUR_FIXED, 0.5f, 0.5f, 1, 0, 0, 0, 0.95f};
// The three 1s are unused, since COLOUR_METAL picks a tint from the cell number. Stain 0 means it
// never marks the map.
constexpr Drop::Kind METAL_SPURT{Drop::SHAPE_DROP, false, 0, 9, 7, 0.25f, 0.3f, 0.55f, false, Drop::COLOUR_METAL, 1, 1, 1, 0, 0, 0, 0.5f};
// The alpha factor of 0 has no effect here, because COLOUR_SPRAY works out its own alpha.
constexpr Drop::Kind SPRAY{Drop::SHAPE_SPRAY, true, STAIN_BLOOD, 145, 6, 0.3f, 0.5f, 1, false, Drop::COLOUR_SPRAY, 0.5f, 0, 0, 0, 1, 1, 0};
constexpr Drop::Kind DEMON_SPRAY{Drop::SHAPE_SPRAY, false, STAIN_BLOOD, 145, 6, 0.3f, 0.5f, 1, false, Drop::COLOUR_SPRAY, 0.1f, 0, 0.1f, 0.8f, 1, 0.8f, 0};
// The longest life matches the point where the ramp is zero, so a spray starting at 0.6 grows from
// nothing. The arc version below lives 0.4 at most and starts at 0.6 of full scale or more.
constexpr Drop::Kind REFRACT_SPRAY{Drop::SHAPE_SPRAY, true, 0, 145, 6, 0.3f, 0.6f, 1.5f, true, Drop::COLOUR_FIXED, 1, 0, 0, 0, 0, 0, 3};
constexpr Drop::Kind REFRACT_ARC_SPRAY{Drop::SHAPE_SPRAY, true, 0, 145, 6, 0.2f, 0.4f, 0.7f, true, Drop::COLOUR_FIXED, 1, 0, 0, 0, 0, 0, 3};

BloodArc bloodArc;
Drop spurt(SPURT), splash(SPLASH), glob(GLOB), demonSpurt(DEMON_SPURT), demonSplash(DEMON_SPLASH),
    demonGlob(DEMON_GLOB), gooSpurt(GOO_SPURT), gooSplash(GOO_SPLASH), gooGlob(GOO_GLOB), metalSpurt(METAL_SPURT),
    spray(SPRAY), demonSpray(DEMON_SPRAY), refractSpray(REFRACT_SPRAY), refractArcSpray(REFRACT_ARC_SPRAY);
BrainBit brainBit;
// The list given here is the one searched for the partner's slot, so the links must be spawned
// into that same list.
BloodTrail bloodTrail(PM::BACK_REFRACT, false), demonBloodTrail(PM::BACK_SUB, true);
}  // namespace

// The table receives plain pointers to the static objects above and does not own them.
void gore::Register(BaseParticle** byId) {
    byId[PC::BLOOD_ARC] = &bloodArc;
    byId[PC::SPURT_SUB] = &spurt;
    byId[PC::SPLASH_NORM] = &splash;
    byId[PC::GLOB_SUB] = &glob;
    byId[PC::DEMON_SPURT] = &demonSpurt;
    byId[PC::DEMON_SPLASH] = &demonSplash;
    byId[PC::DEMON_GLOB] = &demonGlob;
    byId[PC::GOO_SPURT] = &gooSpurt;
    byId[PC::GOO_SPLASH] = &gooSplash;
    byId[PC::GOO_GLOB] = &gooGlob;
    byId[PC::METAL_SPURT] = &metalSpurt;
    byId[PC::BLOOD_SPRAY] = &spray;
    byId[PC::DEMON_BLOOD_SPRAY] = &demonSpray;
    byId[PC::REFRACT_SPRAY] = &refractSpray;
    byId[PC::REFRACT_ARC_SPRAY] = &refractArcSpray;
    byId[PC::BRAIN_BIT] = &brainBit;
    byId[PC::BLOOD_TRAIL] = &bloodTrail;
    byId[PC::DEMON_BLOOD_TRAIL] = &demonBloodTrail;
}
