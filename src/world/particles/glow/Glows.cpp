/*
 * Implements a family of light effects and three attacks, with one shared handler object per
 * effect and the changing state kept in the Particle. Init sets life, cell and motion, Update
 * moves and ages the particle, and Draw works out size and alpha from the life left in frame. Farm
 * particles draw nothing here: they spawn other particles by id. Several handlers reuse a field
 * for another purpose, such as size for age or rotation for a position on a line, so check all
 * three methods before changing one. Register puts the handlers into the table by id.
 */
#include "world/particles/glow/Glows.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "world/game/QuakeManager.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"
#include "platform/Graphics.h"
#include "world/game/LogoRender.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

using namespace fx;

namespace {
Vector2 Screen(Vector2 world) { return ScrollManager::GetScreenLoc(world, ScrollManager::PLAY_DEPTH); }
// A cell of the logo sheet at a world point on the play plane.
void DrawLogo(Vector2 loc, int cell, float scale, float rotation, float r, float g, float b, float a) {
    XTexture* sheet = Textures::Get(LogoRender::logoTexIdx);
    if (sheet == nullptr) return;
    const float s = scale * Depth();
    sheet->Draw(Screen(loc), cell, {s, s}, rotation, r, g, b, a);
}
// A 128 x 128 square of a plain texture, centred on a world point.
void DrawSquare(Texture2D* tex, Vector2 loc, Rectangle src, Vector2 scale, float rotation, Color c) {
    if (tex == nullptr || SpriteTools::sprite == nullptr) return;
    // The origin (64, 64) is the middle of a 128 px source, so rotation and scale leave the centre
    // on the world point.
    SpriteTools::sprite->Draw(tex, Screen(loc), &src, c, rotation, {64, 64}, scale * Depth());
}
// The white pixel stretched over a screen rectangle.
void DrawRect(Vector2 topLeft, Vector2 size, Color c) {
    if (SpriteTools::nullTex == nullptr || SpriteTools::sprite == nullptr) return;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, topLeft, nullptr, c, 0, {0, 0}, size);
}
}  // namespace

// ---- Pickups ------------------------------------------------------------------------

void PickupGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    // Smoke keeps the spawner's angle, while a streak gets a random one.
    const float turn = smoke ? rotation : R(0, Trig::TWO_PI);
    const float life = R(0.5f, 1);
    Start(p, loc, traj, size, turn, owner, life, smoke ? RI(41, 50) : RI(1, 5));
    p.rDir = R(-2, 2);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void PickupGlow::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    // In the last half second a fast rise is braked, and the min stops the braking at -50 so that
    // it never turns into a fall. Smoke at -300 needs 250 / 1500, about 0.17 s, to get there; a
    // streak barely slows.
    if (p.frame < 0.5f && p.traj.Y < -50) p.traj.Y = std::min(-50.f, p.traj.Y + (smoke ? 1500 : 15) * frameTime);
    if (!smoke) p.traj.Y += 5 * frameTime;
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void PickupGlow::Draw(Particle& p, float) {
    // The sprite grows as life runs out: with 1 s left it has its own size, at the end 0.1 more.
    const float f = p.frame, s = p.size + (1 - f) * 0.1f;
    // Red stays at 0.6 while green and blue sink with the life left, so the light reddens as it
    // fades.
    if (smoke) DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 0.6f, f * 0.55f, f * 0.4f, f * 0.85f);
    else DrawCellAt(p.loc, p.flags, Vector2{1, 0.05f} * s, p.rotation, 0.6f, f * 0.55f, f * 0.4f, f * 1.65f);
}

// ---- Door, obelisk and gold twinkles ---------------------------------------------------

void DoorGlow::Init(Particle& p, Vector2 loc, Vector2, float, float rotation, int flags, int owner) {
    // The spawner's size is ignored; the random 1 to 3 becomes the streak's length in Draw.
    Start(p, loc, {0, 0}, R(1, 3), rotation, owner, 0.5f, 0);
    BaseParticle::Init(p, loc, {}, p.size, rotation, flags, owner);
}

void DoorGlow::Draw(Particle& p, float) {
    const float r = PM::indoors ? p.rotation : -p.rotation;
    // Dividing by 0.25 brings the triangle's peak to 1, so PEAK_ALPHA is the true maximum. With
    // 0.4 s left, Tri gives 0.1 and the alpha is 0.08.
    DrawCellAt(p.loc, 0, Vector2{p.size, 0.25f}, r, 1, 0.8f, 0.6f, PEAK_ALPHA * Tri(p.frame, 0.25f) / 0.25f);
}

void ObeliskGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, rotation, owner, 0.5f, 0);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void ObeliskGlow::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    BaseParticle::Update(p, frameTime);
}

void ObeliskGlow::Draw(Particle& p, float) {
    // Tri peaks at 0.25, so the alpha never exceeds 0.5.
    DrawCellAt(p.loc, 0, {p.size, p.size}, p.rotation, 1, 0.1f, 1, 2 * Tri(p.frame, 0.25f));
}

void GoldGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    Start(p, loc, traj, size, R(0, Trig::TWO_PI), owner, 0.5f, 0);
    p.rDir = R(-10, 10);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void GoldGlow::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void GoldGlow::Draw(Particle& p, float) {
    const float a = 2 * Tri(p.frame, 0.25f), s = p.size;
    // Two thin streaks at right angles share one rotation and so spin as a cross; a round glow at
    // half their alpha fills the middle.
    DrawCellAt(p.loc, 0, Vector2{1, 0.1f} * s, p.rotation, 1, 0.8f, 0.25f, a);
    DrawCellAt(p.loc, 0, Vector2{0.1f, 1} * s, p.rotation, 1, 0.8f, 0.25f, a);
    DrawCellAt(p.loc, 0, {s, s}, p.rotation, 1, 0.8f, 0.25f, a * 0.5f);
}

// ---- Rune ring ----------------------------------------------------------------------

void RuneGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, rotation, owner, 1, flags);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void RuneGlow::Draw(Particle& p, float) {
    const float f = p.frame;
    // Fades in over the first tenth of its life and out over the rest; both branches give 1 at
    // 0.9.
    const float a = f < 0.9f ? f / 0.9f : (1 - f) / 0.1f;
    const Vector2 P = p.loc + Vector2{0, -40};
    DrawLogo(P, LogoRender::IMG_RING, 1, f * 0.5f, 1, 0.5f, 1, a);
    DrawLogo(P, LogoRender::IMG_O_RING_1, 0.3f, f, 1, 0.5f, 1, a);
    DrawLogo(P, LogoRender::IMG_O_RING_2, 0.3f, -f, 1, 0.5f, 1, a);
    for (int k = 0; k < 8; k++) {
        // The runes stand an eighth of a turn apart on a circle of radius 100, and the whole
        // circle turns as f falls.
        const Vector2 at = P + Dir(f + k / 8.f * Trig::TWO_PI) * 100;
        // Each rune runs 0.01 behind the one before it, so they light up one after another. The
        // test skips a rune before its start and once t reaches 0.8.
        const float t = 1 - (f + 0.01f * k);
        if (!(t > 0 && t < 0.8f)) continue;
        // Brightness climbs to 1 at t = 0.1, then sinks to 0.125 by t = 0.8, where the rune is
        // dropped.
        const float b = t < 0.1f ? t / 0.1f : (0.9f - t) / 0.8f;
        DrawCellAt(at, 0, {1.25f, 1.25f}, 0, 1, 0, 1, b * 0.5f * f);
        DrawSquare(InterfaceRender::itemsTex, at, {768, 2432, 128, 128}, {0.5f, 0.5f}, 0, Color(b, b, b, b * f));
        // A white flash covers the rune near its brightest: b from 0.8 to 1 maps to c from 0 to 1.
        if (b > 0.8f) {
            const float c = (b - 0.8f) * 5;
            DrawCellAt(at, 0, {1, 1}, 0, c, c, c, c * f);
        }
    }
}

// ---- Jumps --------------------------------------------------------------------------

void JumpGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    const float alpha = R(0.5f, 1);
    Start(p, loc, traj, size, Trig::GetAngle(traj, {0, 0}), owner, alpha, RI(16, 19));
    // The spawner's flags choose the colour, but p.flags already holds the random sprite cell, so
    // the choice is kept in aux.
    p.aux = flags;
    p.rDir = 0;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void JumpGlow::Update(Particle& p, float frameTime) {
    // The fade-in reaches 1 after a tenth of a second and stays there.
    p.rDir = std::min(p.rDir + 10 * frameTime, 1.f);
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (FarmTick(f0, p.frame, 7)) p.traj = p.traj * 0.5f;
}

void JumpGlow::Draw(Particle& p, float) {
    const float a = p.rDir * p.frame;
    float g = 0.3f, b = 1;
    // Kinds 0 and 1 are red and 10 is white; other values keep the magenta set above.
    if (p.aux == 0 || p.aux == 1) g = 0, b = 0;
    else if (p.aux == 10) g = 1, b = 1;
    DrawCellAt(p.loc, p.flags, Vector2{1, 0.1f} * p.size, p.rotation, 1, g, b, a * 2);
    // A white flash marks the first 0.05 s: it is full at rDir 0.1, half at 0.3 and gone at 0.5.
    if (p.rDir < 0.5f) {
        const float fa = p.rDir < 0.1f ? p.rDir / 0.1f : (0.5f - p.rDir) / 0.4f;
        DrawCellAt(p.loc, 0, Vector2{1.2f, 0.4f} * p.size, p.rotation, 1, 1, 1, fa);
    }
}

// ---- Desecration --------------------------------------------------------------------

void DesecrationGlow::Init(Particle& p, Vector2 loc, Vector2, float, float rotation, int flags, int owner) {
    Start(p, loc, {0, 0}, 1, rotation, owner, 3, 0);
    BaseParticle::Init(p, loc, {}, 1, rotation, flags, owner);
}

void DesecrationGlow::Draw(Particle& p, float) {
    const float f = p.frame;
    // Alpha falls with the life left, and the next line ramps it up over the first tenth of a
    // second, so it peaks near 0.58 at f = 2.9.
    float a = f / 3 * 0.6f;
    if (f > 2.9f) a *= (3 - f) / 0.1f;
    // The glow spreads from scale 2 at birth to 8 at its end.
    const float s = (4 - f) * 2;
    DrawCellAt(p.loc, 0, {s, s}, 0, 0.6f, 1, 1, a);
}

void DesecrationBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    const float alpha = R(0.5f, 1);
    // The streak starts a tenth of a second along its path, which leaves a gap at the burst's
    // centre. The base Init below must get p.loc, not loc, to be given that shifted start.
    Start(p, loc + traj * 0.1f, traj, size, Trig::GetAngle(traj, {0, 0}), owner, alpha, RI(41, 50));
    BaseParticle::Init(p, p.loc, traj, size, p.rotation, flags, owner);
}

void DesecrationBit::Update(Particle& p, float frameTime) {
    p.loc += p.traj * frameTime;
    const float f0 = p.frame;
    // Below HANG the clock runs at a tenth of its speed, so the last 0.4 of life takes 4 s.
    // Movement above still uses real time, which is why the speed is cut to a tenth on crossing
    // HANG.
    p.frame -= p.frame >= HANG ? frameTime : 0.1f * frameTime;
    if (Passes(f0, p.frame, HANG)) p.traj = p.traj * 0.1f;
    if (p.frame <= 0) p.exists = false;
}

void DesecrationBit::Draw(Particle& p, float) {
    const float f = p.frame;
    // The width shrinks from 1 to 0.2 between frame 0.4 and 0.35; at 0.375 it is 0.6. At 0.2 it
    // equals the height, which makes the streak a dot.
    const float w = f > HANG ? 1 : f > 0.35f ? 0.2f + (f - 0.35f) / 0.05f * 0.8f : 0.2f;
    const float r = PM::indoors ? p.rotation : -p.rotation;
    DrawCellAt(p.loc, p.flags, Vector2{w, 0.2f} * 1.5f, r, 0.6f, 1, 1, f * 2);
}

// ---- Gaze ---------------------------------------------------------------------------

void EyeGlow::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    // Here rotation is no angle: it is the glint's place on the line from the eye (0) to the point
    // looked at (1).
    const float rotation = R(0.1f, 0.9f);
    Start(p, loc, traj, size, rotation, owner, 0.5f, RI(41, 50));
    p.rDir = R(-1, 1);
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

void EyeGlow::Update(Particle& p, float frameTime) {
    // rDir moves the glint along the line, and the clamp keeps it off both ends.
    p.rotation = std::clamp(p.rotation + p.rDir * frameTime, 0.1f, 0.9f);
    // The eye end follows the owner, 70 above its loc; without an owner it stays where it last
    // was. Since traj is a point and not a velocity, this method must not add it to loc.
    if (const Character* c = GetOwner(p)) p.loc = c->loc + Vector2{0, -70};
    p.frame -= frameTime;
    if (p.frame <= 0) p.exists = false;
}

void EyeGlow::Draw(Particle& p, float) {
    const Vector2 at = p.loc + (p.traj - p.loc) * p.rotation;
    DrawCellAt(at, p.flags, Vector2{1.2f, 0.5f} * p.size, Trig::GetAngle(p.traj, p.loc), 1, 1, 1,
               Tri(p.frame, 0.25f));
}

// ---- Nightmare scream ---------------------------------------------------------------

void NightmareScreamFarm::Init(Particle& p, Vector2 loc, Vector2, float size, float rotation, int flags,
                               int owner) {
    Start(p, loc, {0, 0}, size, rotation, owner, 1, flags);
    BaseParticle::Init(p, loc, {}, size, rotation, flags, owner);
}

void NightmareScreamFarm::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // The result is ignored, so a hit doesn't end the scream.
    if (FarmTick(f0, p.frame, 10)) HitManager::CheckHit(p);
    if (FarmTick(f0, p.frame, 60)) {
        // The order must match the KIND_ constants: k travels as the bit's flags and tells its
        // Draw how to look, so each pool has to get its own kind.
        const int pools[3] = {PM::BACK_REFRACT, PM::FORE_SUB, PM::BACK_ADD};
        for (int k = 0; k < 3; k++) {
            const float a = R(0, Trig::TWO_PI);
            const Vector2 v = Dir(a) * 2500;
            // Bits start 62.5 units out (2500 * 0.025), already on their way.
            PM::AddParticle(pools[k], PC::NIGHTMARESCREAM_BIT, p.loc + v * 0.025f, v, 1, a, k, p.owner);
        }
    }
    QuakeManager::SetQuake(0.25f, p.loc);
}

void NightmareScreamBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                              int owner) {
    Start(p, loc, traj, size, rotation, owner, 0.5f, RI(41, 50));
    // The kind moves to aux because p.flags holds the random sprite cell.
    p.aux = flags;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void NightmareScreamBit::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (FarmTick(f0, p.frame, 10)) p.traj = p.traj * 0.5f;
}

void NightmareScreamBit::Draw(Particle& p, float) {
    // The streak shortens from 2.5 to 0.5 over its life. Alpha starts at 3 and drops below 1 only
    // in the last sixth of a second.
    const float x = p.frame * 4 + 0.5f, a = p.frame * 6;
    switch (p.aux) {
    case NightmareScreamFarm::KIND_REFRACT:
        DrawCellAt(p.loc + Spread(100), p.flags, Vector2{x, 1} * p.size, p.rotation, 0, 1, 0, a);
        break;
    case NightmareScreamFarm::KIND_SUBTRACT:
        DrawCellAt(p.loc, p.flags, Vector2{x, 0.5f} * p.size, p.rotation, 0.5f, 0.5f, 0.5f, a);
        break;
    case NightmareScreamFarm::KIND_ADD:
        DrawCellAt(p.loc, p.flags, Vector2{x, 0.1f} * p.size, p.rotation, 0.5f, 0.45f, 0.4f, a);
        break;
    default: break;
    }
}

// ---- Word spell ---------------------------------------------------------------------

void SpellWordFarm::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, rotation, owner, 2, flags);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SpellWordFarm::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    p.loc += p.traj * frameTime;
    // Life burns at double speed, so the farm lasts 1 s, and the 1.2 limit below confines the
    // glyphs to its first 0.4 s.
    p.frame -= 2 * frameTime;
    if (p.frame > 1.2f && FarmTick(f0, p.frame, 20)) {
        // The cell counts down as life falls: frame 1.5 gives 30 % 16 = 14, and 1.45 gives 13.
        const int glyph = int(std::trunc(p.frame * 20)) % 16;
        const Vector2 wordTraj = p.traj * 10 + Spread(300);
        // The rotation argument carries the glyph's life. A glyph let out at frame 2 gets 3.5 to
        // 3.7 s, one at 1.3 gets 2.8 to 3, so later glyphs tend to launch sooner.
        PM::AddParticle(PM::FORE_ADD, PC::SPELL_WORD, p.loc, wordTraj, 0, p.frame + R(1.5f, 1.7f), glyph, p.owner);
    }
    if (p.frame <= 0) p.exists = false;
}

void SpellWord::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    // The spawner's rotation value is the glyph's life.
    Start(p, loc, traj, 0, 0, owner, std::isfinite(rotation) ? rotation : 0, flags);
    BaseParticle::Init(p, loc, traj, 0, 0, flags, owner);
}

void SpellWord::Update(Particle& p, float frameTime) {
    // Size counts the glyph's age from 0, for the delay below and the entry effects in Draw.
    p.size += frameTime;
    const Character* owner = GetOwner(p);
    // For its first 0.1 s a glyph flies freely on the farm's velocity; after that it is drawn to
    // the ring until launch.
    if (owner != nullptr && p.frame > LAUNCH && p.size > 0.1f) {
        // Each of the 16 cells has its own slot on the ring, and the frame term turns the ring a
        // quarter turn per second.
        const float th = (Glyph(p) / 16.f + p.frame * 0.25f) * Trig::TWO_PI;
        const Vector2 centre = owner->loc + Vector2{500 * owner->FaceSign(), -200};
        const Vector2 d = centre + Dir(th) * RING - p.loc;
        p.traj += (d - p.traj) * (frameTime * 100);
        if (p.frame < 1.5f) p.traj = d;
    }
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // A glyph that ran out of life in the base step must not launch or hit.
    if (!p.exists) return;
    if (Passes(f0, p.frame, LAUNCH) && owner != nullptr) {
        // A target that is gone (or never was) leaves the glyph on its course.
        const Character* target = CharMgr::Get(owner->charAI.targetIdx);
        if (target != nullptr && target->exists) {
            // The aim is taken once, at a random height up to 100 above the target's loc; the
            // glyph doesn't home in afterwards.
            const Vector2 aim = target->loc + Vector2{0, R(-100, 0)};
            p.traj = Unit(aim - p.loc) * SPEED;
            p.rotation = Trig::GetAngle(p.traj, {0, 0});
        }
    }
    // Glyphs in the ring do no harm: hits count only after launch, and the first one ends the
    // glyph.
    if (p.frame < LAUNCH && HitManager::CheckHit(p)) p.exists = false;
}

void SpellWord::Draw(Particle& p, float) {
    const float life = p.frame, age = p.size;
    // Fades out over the last half second of life and, on the next line, in over the first half
    // second of age.
    float a = std::min(life * 2, 1.f);
    if (age < 0.5f) a *= age / 0.5f;
    // A new glyph starts at three times its size and settles by age 0.5, while its extra width,
    // four times at first, is gone by 0.3.
    const float g = age < 0.5f ? 1 + (0.5f - age) * 4 : 1;
    float sx = age < 0.3f ? 1 + (0.3f - age) * 10 : 1, sy = 1;
    if (life < LAUNCH) {
        // Launched: the glyph stretches along its flight.
        sx = 2 + (LAUNCH - life);
        // The height snaps to 2.5 at launch and falls to 0.5 within 0.05 s.
        sy = life > 1.2f ? 0.5f + (life - 1.2f) * 40 : 0.5f;
    }
    const int glyph = Glyph(p);
    // The glyphs lie four to a row from (512, 320): glyph 6 is in column 2, row 1, at (768, 448).
    const Rectangle src{512 + (glyph % 4) * 128, 320 + (glyph / 4) * 128, 128, 128};
    DrawSquare(Text::texture, p.loc, src, Vector2{sx, sy} * (0.5f * g), p.rotation, Color(1, 0.8f, 0.5f, a));
}

// ---- Guide door ---------------------------------------------------------------------

void GuideDoor::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, rotation, owner, LIFE, flags);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
    WorldSound::Play3DSound("guidedoor", loc, WorldSound::RANGE_CLOSE);
}

void GuideDoor::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    const float life = p.frame;
    if (Passes(f0, life, OPEN)) {
        WorldSound::Play3DSound("door", p.loc, WorldSound::RANGE_CLOSE);
        WorldSound::Play3DSound("doorclick", p.loc, WorldSound::RANGE_CLOSE);
    }
    if (FarmTick(f0, life, 60)) {
        for (float s : {-1.f, 1.f}) {
            // The lintel is traced from the middle outwards, reaching half of WIDTH on each side
            // after 0.1 s.
            const float w = s * std::min((LIFE - life) * 500, 50.f);
            const Vector2 lintelAt = p.loc + Vector2{R(0, w), -HEIGHT};
            PM::AddParticle(PM::BACK_ADD, PC::GUIDE_DOOR_BIT, lintelAt, {0, 0}, R(0.1f, 0.5f), 0, 0, -1);
            if (life < 4.9f) {
                // The jambs begin once the lintel is full and run down at 500 units a second,
                // reaching HEIGHT after 0.34 s.
                const float h = std::min((4.9f - life) * 500, HEIGHT);
                for (int k = 0; k < 2; k++) {
                    const Vector2 jambAt = p.loc + Vector2{w, -HEIGHT + R(0, h)};
                    PM::AddParticle(PM::BACK_ADD, PC::GUIDE_DOOR_BIT, jambAt, {0, 0}, R(0.1f, 0.5f), 0, 0, -1);
                }
            }
        }
    }
    if (life < GONE) p.exists = false;
}

// The panel starts to move at OPEN: with 2.5 s left it is at sin(0.5), about 0.48, and when the
// door vanishes at GONE about 0.84.
float GuideDoor::Swing(float life) { return life < OPEN ? std::sin(std::min(OPEN - life, 1.7f)) : 0; }

void GuideDoor::Draw(Particle& p, float) {
    const float life = p.frame;
    // For the first 0.6 s there are only the sparks.
    if (life >= 4.4f) return;
    const float d = Depth();
    const Vector2 tl = Screen(p.loc + Vector2{-WIDTH / 2, -HEIGHT});
    const Vector2 size = Vector2{WIDTH, HEIGHT} * d;
    // The black doorway and the panel appear while the white light is at full strength, so their
    // sudden arrival is hidden beneath it.
    if (life < 4) {
        DrawRect(tl, size, Color::Black());
        const float s = Swing(life);
        XTexture* sheet = Textures::Get(PM::spritesTexIdx);
        if (sheet != nullptr && sheet->HasCell(161)) {
            // The panel's picture is stretched over the doorway and narrows as it swings.
            const XTexture::Cell& c = sheet->cell[161];
            // The max keeps an empty cell from causing a division by zero.
            const Vector2 fit{WIDTH / std::max(1, c.srcRect.Width), HEIGHT / std::max(1, c.srcRect.Height)};
            const Vector2 scale{fit.X * (1 - s) * d, fit.Y * d};
            const Vector2 pivot{c.origin.X - c.srcRect.X, c.origin.Y - c.srcRect.Y};
            // The cell is placed by its origin, so adding the scaled pivot holds the panel's left
            // edge on the doorway's, like a hinge, as it narrows. It also darkens by the same 1 -
            // s.
            sheet->Draw(tl + Vector2{pivot.X * scale.X, pivot.Y * scale.Y}, 161, scale, 0, 1 - s, 1 - s, 1 - s, 1);
        }
    }
    float w = 0;
    // The light rises from 4.4 to 4, holds until 3.5 and is gone at 3, just as the panel starts to
    // swing; at 4.2 it is 0.5.
    if (life > 4) w = (4.4f - life) / 0.4f;
    else if (life >= 3.5f) w = 1;
    else if (life > 3) w = (life - 3) / 0.5f;
    if (w > 0) DrawRect(tl, size, Color(1, 1, 1, w));
}

void GuideDoorBit::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    Start(p, loc, traj, size, rotation, owner, 0.5f, RI(41, 50));
    p.rDir = R(-10, 10);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void GuideDoorBit::Update(Particle& p, float frameTime) {
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void GuideDoorBit::Draw(Particle& p, float) {
    const float s = p.size;
    DrawCellAt(p.loc, p.flags, Vector2{s, s} * 0.5f, p.rotation, 1, 1, 1, p.frame);
    // The thin streak shares the puff's rotation, so the two spin as one.
    DrawCellAt(p.loc, 0, Vector2{1, 0.1f} * s, p.rotation, 1, 1, 1, p.frame);
}

// ---- Upgrade aura -------------------------------------------------------------------

void UpgradeAura::Init(Particle& p, Vector2 loc, Vector2, float size, float, int flags, int owner) {
    Start(p, loc, {0, 0}, size, 0, owner, 4, flags);
    BaseParticle::Init(p, loc, {}, size, 0, flags, owner);
}

void UpgradeAura::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    // Spawning stops with 1 s left, when the aura itself starts to fade.
    if (p.frame > 1 && FarmTick(f0, p.frame, 30)) {
        const Vector2 beamAt = p.loc + RV(-80, 80, -100, 0);
        // The beam takes its length from its speed, so the size of 1 has no effect; a quarter turn
        // stands it upright along its rise.
        PM::AddParticle(PM::BACK_ADD, PC::ALDRENE_BEAM, beamAt, {0, R(-100, 0)}, 1, Trig::PI / 2, 0, 0);
        const Vector2 smokeAt = p.loc + RV(-80, 80, -20, 0);
        const Vector2 smokeTraj = RV(-10, 10, -300, 0);
        PM::AddParticle(PM::FORE_ADD, PC::PICKUP_SMOKE, smokeAt, smokeTraj, R(0.1f, 1), 0, 0, -1);
    }
}

void UpgradeAura::Draw(Particle& p, float) {
    const float f = p.frame;
    // Fades in over the first second and out over the last.
    const float a = f < 1 ? f : std::min(4 - f, 1.f);
    DrawLogo(p.loc, LogoRender::IMG_ROOTS, 0.5f * (1 + (6 - f) * 0.1f), Trig::PI, 1, 0.9f, 0.8f, a * 0.35f);
    // The glow widens from scale 2 to 6 over the four seconds, while the roots grow only from 0.6
    // to 0.8.
    DrawCellAt(p.loc, 0, Vector2{1, 0.2f} * (6 - f), 0, 1, 0.9f, 0.8f, a);
}

// ---- Catalog ------------------------------------------------------------------------

namespace {
// One class serves both pickup looks, told apart by its const flag. These objects are shared by
// all particles of their kind, so anything that differs per particle belongs in Particle.
PickupGlow pickupGlow(false), pickupSmoke(true);
DoorGlow doorGlow;
ObeliskGlow obeliskGlow;
GoldGlow goldGlow;
RuneGlow runeGlow;
JumpGlow jumpGlow;
DesecrationGlow desecrationGlow;
DesecrationBit desecrationBit;
EyeGlow eyeGlow;
NightmareScreamFarm nightmareScreamFarm;
NightmareScreamBit nightmareScreamBit;
SpellWordFarm spellWordFarm;
SpellWord spellWord;
GuideDoor guideDoor;
GuideDoorBit guideDoorBit;
UpgradeAura upgradeAura;
}  // namespace

// The caller's table must reach past the highest id used here. It receives pointers to static
// objects, which must not be deleted.
void glows::Register(BaseParticle** byId) {
    byId[PC::PICKUP_GLOW] = &pickupGlow;
    byId[PC::PICKUP_SMOKE] = &pickupSmoke;
    byId[PC::DOOR_GLOW] = &doorGlow;
    byId[PC::OBELISK_GLOW] = &obeliskGlow;
    byId[PC::GOLD_GLOW] = &goldGlow;
    byId[PC::RUNE_GLOW] = &runeGlow;
    byId[PC::JUMP_GLOW] = &jumpGlow;
    byId[PC::DESECRATION_GLOW] = &desecrationGlow;
    byId[PC::DESECRATION_BIT] = &desecrationBit;
    byId[PC::EYE_GLOW] = &eyeGlow;
    byId[PC::NIGHTMARESCREAM_FARM] = &nightmareScreamFarm;
    byId[PC::NIGHTMARESCREAM_BIT] = &nightmareScreamBit;
    byId[PC::SPELL_WORD_FARM] = &spellWordFarm;
    byId[PC::SPELL_WORD] = &spellWord;
    byId[PC::GUIDE_DOOR] = &guideDoor;
    byId[PC::GUIDE_DOOR_BIT] = &guideDoorBit;
    byId[PC::UPGRADE_AURA] = &upgradeAura;
}
