/*
 * Turns each asking player's fallen character into a textured statue, then animates, draws and
 * breaks it. A request waits on the Player as a flag, a pose and a position until
 * ProcessOrulStatues renders it into the statue's own texture and brings the statue to life. From
 * then on Update runs its clocks and sheds particles, and Draw puts the texture on screen. DoHit
 * starts the break-up and pays the orul back. Player index and statue slot are the same number
 * throughout, and destroyFrame tells an intact statue (negative) from a breaking one.
 */
#include "world/map/OrulStatueMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/DrawTrace.h"
#include "core/Rand.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/Particle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "core/GameClock.h"

namespace {
constexpr float PI = std::numbers::pi_v<float>;
}   // namespace

// Swapping so that x <= y folds the random square onto one half, which the shear x - y / 2 turns
// into an upright triangle: the tip lies 100 above the base, and the base is 100 wide. With s = 1,
// a roll of (80, 20) becomes x = 20, y = 80 and gives (-20, -20) + (100, 197) = (80, 177). A
// smaller s shrinks the triangle toward the middle of its base.
Vector2 OrulStatue::TrianglePoint(float s) {
    float x = Rand::GetRandomFloat(0, 100), y = Rand::GetRandomFloat(0, 100);
    if (x > y)
        std::swap(x, y);
    return Vector2{x - y / 2, y - 100} * s + Vector2{100, 197};
}

void OrulStatue::Update(float frameTime) {
    if (!exists)
        return;
    const float prev = frame;
    // The wrap takes off 100 PI, which is a whole number of turns for the factors 1, 0.7 and 1.1
    // used in Draw (50, 35 and 55 turns), so those waves do not jump. The clock lands near 100 PI
    // and not near 0, where a new statue starts.
    frame += frameTime;
    if (frame > 200 * PI)
        frame -= 100 * PI;
    // Once DoHit has set destroyFrame to 0, the statue lives on until this count passes 1, which
    // leaves Draw time to play the break-up.
    if (destroyFrame >= 0) {
        destroyFrame += frameTime;
        if (destroyFrame > 1) {
            exists = false;
            return;
        }
    }
    // Particles come only when the clock enters a new tenth: 0.19 to 0.21 emits, 0.21 to 0.25 does
    // not. This keeps their number independent of the frame rate as long as frames are shorter
    // than a tenth.
    if (std::floor(prev * 10) == std::floor(frame * 10))
        return;
    const Vector2 centre = ScrollManager::scroll;
    if (std::fabs(loc.X - centre.X) >= 800 || std::fabs(loc.Y - centre.Y) >= 500)
        return;
    const Vector2 origin{100, 180};
    // Subtracting (100, 180), the texture point that Draw pins to loc, turns a texture position
    // into a world one. The points then span 50 to either side of loc and from 83 above it to 17
    // below.
    const Vector2 glowAt = loc + TrianglePoint(1) - origin;
    ParticleManager::AddAdditiveParticle(ParticleCatalog::STATUE_WISP, glowAt, {}, Rand::GetRandomFloat(0.1f, 1), 0,
                                         0, -1);
    const Vector2 shadeAt = loc + TrianglePoint(1) - origin;
    const Vector2 shadeVel{0, -Rand::GetRandomFloat(0, 600)};
    ParticleManager::AddBackSubtractiveParticle(ParticleCatalog::STATUE_WISP, shadeAt, shadeVel,
                                                Rand::GetRandomFloat(0.1f, 1), 0, 0, -1);
}

void OrulStatue::Draw(Effect* effect) {
    if (!exists || !rTarg || !SpriteTools::sprite)
        return;
    const float f = frame;
    if (effect) {
        // The glint is a short spike once per 2 units of the clock. At f = 0.1, g is 0.05 and the
        // glint 0.85; it peaks at 1.7 when g reaches 0.1 and is gone from g = 0.2 on.
        const float g = f / 2 - std::floor(f / 2);
        const float glint = g < 0.1f ? 17 * g : g < 0.2f ? 17 * (0.2f - g) : 0;
        effect->Parameters("x").SetValue(-0.01f * std::cos(f));
        effect->Parameters("y").SetValue(-0.01f * std::sin(f));
        effect->Parameters("afac").SetValue(0.5f + 0.2f * std::cos(f));
        effect->Parameters("mx").SetValue(0.1f + 0.01f * std::cos(0.7f * f));
        effect->Parameters("my").SetValue(0.1f + 0.01f * std::sin(0.7f * f));
        effect->Parameters("mfac").SetValue(0.5f + 0.2f * std::cos(0.7f * f));
        effect->Parameters("gx").SetValue(-0.25f);
        effect->Parameters("gy").SetValue(0.25f);
        effect->Parameters("gfac").SetValue(0.5f + 0.2f * std::cos(1.1f * f) + glint);
        // An intact statue passes its growing clock, starting from 0; a breaking one passes a
        // value that falls from 1 to 0 as destroyFrame runs.
        effect->Parameters("min").SetValue(destroyFrame < 0 ? frame : 1 - destroyFrame);
        // The shared noise field eats and gilds the picture; without it the
        // statue would sample whatever texture unit 1 last held.
        if (CharEffects::noiseTex)
            effect->Parameters("Texture1").SetValue(CharEffects::noiseTex);
    }
    SpriteTools::BeginPMAlpha(effect);
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    SpriteTools::sprite->Draw(rTarg, ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH), nullptr, Color::White(), 0,
                              Vector2{100, 180}, size, SpriteEffects::None, 0);
    SpriteTools::End();
}

void OrulStatueMgr::Init(ContentManager* content) {
    orulStatueEffect = content ? content->LoadEffect("fx/statue") : nullptr;
}

// Each statue owns its render target, so it must be deleted before the assignment overwrites the
// pointer. The effect is only let go here, not deleted.
void OrulStatueMgr::Reset() {
    needsOrulStatue = false;
    for (OrulStatue& s : statue) {
        delete s.rTarg;
        s = OrulStatue{};
    }
    orulStatueEffect = nullptr;
    dev = nullptr;
}

void OrulStatueMgr::Update() {
    DrawTrace::Step("OrulStatueMgr.Update");
    for (OrulStatue& s : statue)
        s.Update(GameClock::frameTime);
}

void OrulStatueMgr::ProcessOrulStatues(GraphicsDevice* device) {
    needsOrulStatue = false;
    dev = device;
    for (int i = 0; i < MAX_STATUES; i++) {
        Player* p = PlayerMgr::Get(i);
        if (!p || !p->needsOrulStatue)
            continue;
        // The request is cleared before the character is looked up, so a failed one is not tried
        // again every frame.
        p->needsOrulStatue = false;
        Character* c = CharMgr::GetPlayerCharacter(p);
        if (!c || !c->exists)
            continue;   // no character: no statue, the request is cleared
        OrulStatue& s = statue[size_t(i)];
        // Resetting both clocks also turns a statue that is still breaking up back into an intact
        // one, since a player has a single slot.
        s.frame = 0;
        s.destroyFrame = -1;
        s.orul = p->statue.orul;
        // Without a device or sprite batch only the picture is skipped; the statue still gets its
        // place and its orul and can be struck.
        if (device && SpriteTools::sprite) {
            if (!s.rTarg)
                s.rTarg = new RenderTarget2D(OrulStatue::W, OrulStatue::W);
            // The caller's render target is put back at the end, or the rest of the scene would be
            // drawn into the statue's texture.
            RenderTarget2D* before = device->GetRenderTarget();
            device->SetRenderTarget(s.rTarg);
            device->Clear(Color::Transparent());
            XTexture* sheet = MapMgr::map ? Textures::Get(MapMgr::map->particleSheetIdx) : nullptr;
            auto scatter = [&](int n, float scale0, float scale1, float tri) {
                if (!sheet || !sheet->IsLoaded())
                    return;
                for (int k = 0; k < n; k++) {
                    const float sc = Rand::GetRandomFloat(scale0, scale1);
                    const Vector2 speckAt = OrulStatue::TrianglePoint(tri);
                    const int idx = Rand::GetRandomInt(61, 65);
                    sheet->Draw(speckAt, idx, Vector2{sc, sc}, Rand::GetRandomFloat(0, 2 * PI), 1, 1, 1, 1);
                }
            };
            SpriteTools::BeginAlpha();
            // The larger specks go down first and lie behind the body. The 16 smaller ones come
            // after it, on top, within a triangle shrunk to 65 percent.
            scatter(24, 0.5f, 1, 1);
            SpriteTools::End();
            // The dead character in the stored pose.
            const int anim = c->anim.anim, key = c->anim.key, face = c->face;
            // The live character is borrowed as the model: its animation and facing are saved,
            // replaced by the stored pose for one draw, and restored so that its own animation
            // goes on undisturbed.
            const float fr = c->anim.frame;
            c->anim.anim = p->orulStatueAnim;
            c->anim.key = p->orulStatueKey;
            c->anim.frame = 0;
            c->face = p->orulStatueFace;
            c->draw.Draw(Vector2{100, 180}, 1, false);
            c->anim.anim = anim;
            c->anim.key = key;
            c->anim.frame = fr;
            c->face = face;
            SpriteTools::BeginAlpha();
            scatter(16, 0.25f, 0.5f, 0.65f);
            SpriteTools::End();
            device->SetRenderTarget(before);
        }
        s.loc = p->orulStatueVec;
        s.exists = true;
        p->statue.exists = true;
    }
}

void OrulStatueMgr::Draw() {
    for (OrulStatue& s : statue)
        s.Draw(orulStatueEffect);
}

// The particle's owner leads to a player index and so to that player's statue; the other statues
// are not tested. A statue already breaking is refused, so the orul cannot be paid twice.
bool OrulStatueMgr::DoHit(const Particle& p, Vector2 point) {
    const Character* owner = CharMgr::Get(p.owner);
    if (!owner || !owner->exists || owner->playerIdx < 0)
        return false;
    OrulStatue* s = Get(owner->playerIdx);
    Player* pl = PlayerMgr::Get(owner->playerIdx);
    if (!s || !pl || !s->exists || s->destroyFrame >= 0)
        return false;
    // The hit box is relative to loc, 60 to either side, 100 up and 10 down, with the edges
    // excluded: an offset of (0, -50) hits, (0, 10) misses.
    const Vector2 d = point - s->loc;
    if (!(d.X > -60 && d.X < 60 && d.Y > -100 && d.Y < 10))
        return false;
    s->destroyFrame = 0;
    WorldSound::Play3DSound("hit", s->loc, WorldSound::RANGE_CLOSE);
    WorldSound::Play3DSound("skinless", s->loc, WorldSound::RANGE_CLOSE);
    const Vector2 at = s->loc - Vector2{0, 30};
    // Of the 96 particles, four in each six are additive and two subtractive. Position and
    // velocity share the same offset, so each one flies outward from a point 30 above loc.
    for (int b = 0; b < 16; b++)
        for (int k = 0; k < 6; k++) {
            Vector2 off = Rand::GetRandomVec2(-1, 1, -1, 1);
            off.X *= 1.25f;
            if (k < 4)
                ParticleManager::AddAdditiveParticle(ParticleCatalog::WISP, at + off * 10, off * 20, Rand::GetRandomFloat(0.2f, 1), 0, 0, -1);
            else
                ParticleManager::AddBackSubtractiveParticle(ParticleCatalog::WISP, at + off * 10, off * 15, Rand::GetRandomFloat(0.2f, 1), 0, 0,
                                                            -1);
        }
    pl->AddOrul(s->orul, 1.0f);
    s->orul = 0;
    // The player's own record of the statue is emptied together with the statue's orul, so both
    // sides agree that nothing is left to recover.
    pl->statue = Player::Statue{};
    return true;
}
