/*
 * Finds the nearest water line around the camera and draws a rippled copy of the scene from that
 * line down. The timed Update moves two ripple phases; the map Update writes waterLev and waterX,
 * where a waterLev of -1 means no water and makes Prepare and Draw do nothing. Prepare then
 * renders the finished scene into the half-size waterTarg, and Draw stretches that target over the
 * view, so the order is Update, Prepare, Draw. Prepare leaves waterTarg bound, so another target
 * has to be bound before Draw samples it.
 */
#include "gfx/Water.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "gfx/XTexture.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "core/GameClock.h"

namespace {

using GSM = GameStateManager;

EffectParameterRef pHorizon("horizon"), pDelta("delta"), pTheta("theta");

bool TitleState() {
    return GSM::gameState == GSM::GAME_STATE_MENU || GSM::gameState == GSM::GAME_STATE_MENU_INTRO;
}

}  // namespace

void Water::Init(ContentManager* content) {
    if (content == nullptr) return;
    waterEffect = content->LoadEffect("fx/water");
    waterTex = content->LoadTexture("gfx/water");
}

void Water::CreateTarg() {
    // Half the screen per side, so 1920 x 1080 gives 960 x 540; the floor of 1 keeps a zero or one
    // pixel screen from asking for an empty target.
    const int w = std::max(1, int(ScrollManager::screenSize.X) / 2), h = std::max(1, int(ScrollManager::screenSize.Y) / 2);
    waterTarg = std::make_unique<RenderTarget2D>(w, h);
}

void Water::ReleaseTarg() { waterTarg.reset(); }

void Water::Reset() {
    waterEffect = nullptr;
    waterTex = nullptr;
    // Not negative, so until a map Update overwrites it the level counts as water present. The
    // render target stays; only ReleaseTarg frees it.
    waterLev = 3500;
    waterX = 0;
    waterDelta = waterTheta = 0;
}

void Water::Update() {
    DrawTrace::Step("Water.Update");
    const float ft = GameClock::frameTime;
    waterDelta += ft * 0.095f;
    waterTheta += ft * 0.075f;
    // Subtracting 1 instead of zeroing keeps the overshoot: 1.002 becomes 0.002, so the ripple
    // speed doesn't depend on the frame length.
    if (waterDelta > 1) waterDelta -= 1;
    if (waterTheta > 1) waterTheta -= 1;
}

void Water::Update(int layer, int, Map* map, Player* p) {
    // Behind the title this pass also keeps the title clock: it advances the
    // logo's animation and rings the loop sound every 4 s while the logo shows.
    const bool title = TitleState();
    // Behind the title the water is searched around the title camera's ellipse
    // over the sea; the camera's own update puts it back before the next draw.
    if (title && p) {
        // Read before the clock advances further down. At t = 0 the offset from the centre is
        // (700, -100).
        const float t = LogoRender::frame;
        p->camMgr.scroll = TITLE_WATER_CENTRE + Vector2{700 * std::cos(0.1f * t), 100 * std::sin(0.1f * t)} +
                           Vector2{0, -100};
        p->camMgr.zoom = -10;
    }
    const Character* c = p ? CharMgr::Get(p->charIdx) : nullptr;
    if (c != nullptr && !c->exists) c = nullptr;
    // Returns before waterLev is cleared, so the last level found stays in force while there is no
    // character to search around.
    if (c == nullptr && !title) return;
    const int area = title ? 0 : CamMgr::GetAreaAt(c->loc - Vector2{0, 10});
    waterLev = -1;
    if (title) {
        const float prev = LogoRender::frame;
        LogoRender::frame += GameClock::frameTime;
        if (GSM::gameState == GSM::GAME_STATE_MENU_INTRO && LogoRender::drawFrame > 1 &&
            int(prev / 4) != int(LogoRender::frame / 4))
            Sound::PlaySnd("omiloop");
    }
    // Checked after the title clock, which therefore runs on even when there is no map or the
    // layer is out of range.
    if (map == nullptr || layer < 0 || layer >= Layer::TOTAL_LAYERS) return;
    const bool swamp = area == Map::LAYER_SWAMP;
    if (!swamp && area != Map::LAYER_OUTSIDE && area != Map::LAYER_LAKE && area != Map::LAYER_DARKWOODS &&
        area != Map::LAYER_STARRY)
        return;
    // The search below reads segments through the grid's chunks, so a stale grid has to be rebuilt
    // first.
    if (map->mapGrid.needsUpdate) map->mapGrid.Create(*map);
    const Vector2 cam = p ? p->camMgr.scroll : ScrollManager::scroll;
    const Vector2 scroll = ScrollManager::scroll;
    const int ccx = int(cam.X / MapGrid::CHUNK_W), ccy = int(cam.Y / MapGrid::CHUNK_H);
    const int want = swamp ? MapFlags::MAP_FLAGS_SWAMP_WATER : MapFlags::MAP_FLAGS_WATER;
    float best = -1;
    const Layer& lay = map->layer[layer];
    // The camera's chunk and its eight neighbours; water further out is not found.
    for (int cx = ccx - 1; cx <= ccx + 1; cx++)
        for (int cy = ccy - 1; cy <= ccy + 1; cy++) {
            const GridChunk* chunk = map->mapGrid.Get(cx, cy);
            if (chunk == nullptr) continue;
            for (int segIdx : chunk->layer[size_t(layer)]) {
                if (segIdx < 0 || size_t(segIdx) >= lay.seg.size()) continue;
                const Seg& s = lay.seg[size_t(segIdx)];
                const XTexture* t = Textures::Get(s.textureIdx);
                if (t == nullptr || t->type != XTexture::TYPE_MAP || !t->HasCell(s.idx) || t->cell[s.idx].flags != want)
                    continue;
                const float d = (s.loc - scroll).LengthSquared();
                // In the swamp each match replaces the one before, so the last one visited wins.
                // Elsewhere the nearest wins, and best < 0 lets the first match in.
                if (swamp || best < 0 || d < best) {
                    best = d;
                    waterLev = s.loc.Y;
                    waterX = s.loc.X;
                }
            }
        }
    // Outside, water more than 3000 to the left of the camera is dropped: with cam.X at 10000, a
    // waterX of 6900 clears the level and 7100 keeps it.
    if (waterLev >= 0 && area == Map::LAYER_OUTSIDE && waterX < cam.X - 3000) waterLev = -1;
    if (GSM::gameState == GSM::GAME_STATE_PLAYING && waterLev >= 0 && cam.Y < 6000 &&
        std::fabs(waterX - cam.X) < 3000) {
        // Both loops under the one test: the water's x within 3000 px.
        WorldSound::PlaySpre(Sound::SPRE_SMALL_WAVES, Vector2{waterX, cam.Y}, WorldSound::RANGE_FAR);
        WorldSound::PlaySpre(Sound::SPRE_SMALL_WAVES_2, Vector2{waterX - 500, cam.Y}, WorldSound::RANGE_FAR);
    }
}

float Water::ScreenY() {
    if (waterLev < 0) return -1;
    return ScrollManager::GetScreenLocCanned(Vector2{0, waterLev}, ScrollManager::DEPTH_ONE).Y;
}

void Water::Prepare(RenderTarget2D* scene) {
    DrawTrace::Step("Water.Prepare");
    RenderTarget2D* t = waterTarg.get();
    if (waterLev < 0 || scene == nullptr || t == nullptr || SpriteTools::sprite == nullptr) return;
    GraphicsDevice& device = Platform::Device();
    // Slot 1 holds the water texture for the effect; wrapping repeats it when coordinates leave 0
    // to 1. Both the texture and the sampler are put back at the end, so later draws don't inherit
    // them.
    device.SamplerStates[1] = SamplerState::LinearWrap;
    device.SetRenderTarget(t);
    device.Clear(Color::Transparent());
    const Vector2 view = ScrollManager::screenSize;
    device.Textures[1] = waterTex;
    if (Effect* e = waterEffect) {
        // The horizon is a fraction of the view height: a line at y 540 in a 1080 view gives 0.5.
        // The floor of 1 prevents a division by zero.
        pHorizon.In(*e).SetValue(ScreenY() / std::max(1.f, view.Y));
        pDelta.In(*e).SetValue(6.28f - waterDelta);
        pTheta.In(*e).SetValue(6.28f - waterTheta);
        SpriteTools::BeginOpaque(e);
    } else {
        // Without the effect the scene is copied plainly, with no reflection or ripple.
        SpriteTools::BeginAlpha();
    }
    const Rectangle src{0, 0, int(view.X), int(view.Y)};
    SpriteTools::sprite->Draw(scene, Rectangle{0, 0, t->Width, t->Height}, &src, Color::White());
    SpriteTools::End();
    device.Textures[1] = nullptr;
    device.SamplerStates[1] = SamplerState::LinearClamp;
}

void Water::Draw() {
    DrawTrace::Step("Water.Draw");
    RenderTarget2D* t = waterTarg.get();
    if (waterLev < 0 || t == nullptr || SpriteTools::sprite == nullptr) return;
    const Vector2 view = ScrollManager::screenSize;
    const float y = ScreenY();
    // The line lies below the view's bottom edge, so no water is visible.
    if (y >= view.Y) return;
    SpriteTools::BeginAlpha();
    // The destination keeps the full view height, so the picture isn't squashed: at y 300 in a
    // 1080 view it spans 300 to 1380 and the part below the screen is cut off.
    SpriteTools::sprite->Draw(t, Rectangle{0, int(y), int(view.X), int(view.Y)}, Color::White());
    SpriteTools::End();
}
