#include "world/map/WaterLine.h"

#include <cmath>

#include "audio/Sound.h"
#include "core/GameClock.h"
#include "gfx/ScrollManager.h"
#include "gfx/Textures.h"
#include "gfx/Water.h"
#include "gfx/XTexture.h"
#include "world/game/LogoRender.h"
#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/game/CamMgr.h"
#include "world/game/GameStateManager.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/player/Player.h"

namespace {

using GSM = GameStateManager;

}  // namespace

void WaterLine::Update(int layer, int, Map* map, Player* p) {
    // Behind the title this pass also keeps the title clock: it advances the
    // logo's animation and rings the loop sound every 4 s while the logo shows.
    const bool title = GSM::InTitleMenus();
    // Behind the title the water is searched around the title camera's ellipse
    // over the sea; the camera's own update puts it back before the next draw.
    if (title && p) {
        const float t = LogoRender::frame;
        p->camMgr.scroll = TITLE_WATER_CENTRE + Vector2{700 * std::cos(0.1f * t), 100 * std::sin(0.1f * t)} +
                           Vector2{0, -100};
        p->camMgr.zoom = -10;
    }
    const Character* c = p ? CharMgr::Get(p->charIdx) : nullptr;
    if (c != nullptr && !c->exists) c = nullptr;
    if (c == nullptr && !title) return;
    const int area = title ? 0 : CamMgr::GetAreaAt(c->loc - Vector2{0, 10});
    Water::waterLev = -1;
    if (title) {
        const float prev = LogoRender::frame;
        LogoRender::frame += GameClock::frameTime;
        if (GSM::gameState == GSM::GAME_STATE_MENU_INTRO && LogoRender::drawFrame > 1 &&
            int(prev / 4) != int(LogoRender::frame / 4))
            Sound::PlaySnd("omiloop");
    }
    if (map == nullptr || layer < 0 || layer >= Layer::TOTAL_LAYERS) return;
    const bool swamp = area == Map::LAYER_SWAMP;
    if (!swamp && area != Map::LAYER_OUTSIDE && area != Map::LAYER_LAKE && area != Map::LAYER_DARKWOODS &&
        area != Map::LAYER_STARRY)
        return;
    if (map->mapGrid.needsUpdate) map->mapGrid.Create(*map);
    const Vector2 cam = p ? p->camMgr.scroll : ScrollManager::scroll;
    const Vector2 scroll = ScrollManager::scroll;
    const int ccx = int(cam.X / MapGrid::CHUNK_W), ccy = int(cam.Y / MapGrid::CHUNK_H);
    const int want = swamp ? MapFlags::MAP_FLAGS_SWAMP_WATER : MapFlags::MAP_FLAGS_WATER;
    float best = -1;
    const Layer& lay = map->layer[layer];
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
                if (swamp || best < 0 || d < best) {
                    best = d;
                    Water::waterLev = s.loc.Y;
                    Water::waterX = s.loc.X;
                }
            }
        }
    if (Water::waterLev >= 0 && area == Map::LAYER_OUTSIDE && Water::waterX < cam.X - 3000) Water::waterLev = -1;
    // The surf is heard only down by the sea: with the camera deeper than
    // world y 6000 (y grows downward) and the water's x within 3000 px.
    if (GSM::gameState == GSM::GAME_STATE_PLAYING && Water::waterLev >= 0 && cam.Y > 6000 &&
        std::fabs(Water::waterX - cam.X) < 3000) {
        WorldSound::PlaySpre(Sound::SPRE_SMALL_WAVES, Vector2{Water::waterX, cam.Y}, WorldSound::RANGE_FAR);
        WorldSound::PlaySpre(Sound::SPRE_SMALL_WAVES_2, Vector2{Water::waterX - 500, cam.Y}, WorldSound::RANGE_FAR);
    }
}
