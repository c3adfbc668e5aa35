#include "gfx/MapBlood.h"
#include "core/DrawTrace.h"

#include "gfx/SpriteTools.h"
#include "map/Map.h"
#include "map/MapMgr.h"
#include "map/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "shell/Game1.h"

#include <algorithm>

void MapBlood::Init(ContentManager*) {
    // AWAITS(screen effects): loads "fx/mapblood", which tints the layers with the stains; the plain pass stands in
    effect = nullptr;
}

void MapBlood::CreateTarg() {
    const int w = std::max(1, static_cast<int>(ScrollManager::screenSize.X));
    const int h = std::max(1, static_cast<int>(ScrollManager::screenSize.Y));
    for (MapBloodLayer& l : layer) {
        l.ownedTarg = std::make_unique<RenderTarget2D>(w, h);
        l.mapBloodTarg = l.ownedTarg.get();
    }
}

void MapBlood::Reset() {}

void MapBlood::Update(Player*) { DrawTrace::Step("MapBlood.Update"); }

void MapBlood::ResetGrids() {
    for (MapBloodLayer& l : layer)
        for (auto& column : l.canDraw) std::fill(std::begin(column), std::end(column), false);
    if (MapMgr::map)
        for (auto& cells : MapMgr::map->bloodDrawable) std::fill(std::begin(cells), std::end(cells), false);
}

// Each blood layer's target receives its map layers: the outdoor one weighted
// by 1 - indoors and the indoor one by indoors, each only while it shows.
// The map's drawing marks the view cells where it laid a surface.
void MapBlood::Prepare(Player* p, Effect* fx) {
    DrawTrace::Step("MapBlood.Prepare");
    Map* map = MapMgr::map;
    if (map == nullptr || SpriteTools::sprite == nullptr) return;
    const float indoors = p ? p->camMgr.indoors : 0;
    GraphicsDevice& device = Platform::Device();
    for (int b = 0; b < TOTAL_BLOOD_LAYERS; b++) {
        MapBloodLayer& l = layer[b];
        if (l.mapBloodTarg == nullptr) continue;
        device.SetRenderTarget(l.mapBloodTarg);
        device.Clear(Color{0, 0, 0, 0});
        SpriteTools::BeginAlpha();
        if (indoors < 1) MapMgr::DrawBloodBack(OutdoorLayer(b), 1 - indoors, fx, p);
        if (indoors > 0) MapMgr::DrawBloodBack(IndoorLayer(b), indoors, fx, p);
        SpriteTools::End();
        for (int x = 0; x < DRAW_GRID_WIDTH; x++)
            for (int y = 0; y < DRAW_GRID_HEIGHT; y++)
                l.canDraw[x][y] = map->bloodDrawable[b][y * Map::BLOOD_W + x];
    }
    // AWAITS(screen effects): each layer's blood target receives its live stains additively
}

// Lays a blood layer's target over the current target at the view origin.
// The target holds premultiplied colour (the map passes premultiply), so the
// pass that lays it down is premultiplied too.
void MapBlood::Draw(int, int, float, int back) {
    DrawTrace::Step(back ? "MapBlood.DrawBack" : "MapBlood.DrawMid");
    const MapBloodLayer& l = layer[back ? BLOOD_LAYER_BACK : BLOOD_LAYER_MID];
    if (l.mapBloodTarg == nullptr || SpriteTools::sprite == nullptr) return;
    SpriteTools::BeginPMAlpha();
    SpriteTools::sprite->Draw(l.mapBloodTarg, Vector2{0, 0}, Color::White());
    SpriteTools::End();
}

void MapBlood::Clear() {
    for (MapBloodLayer& l : layer) {
        l.mapBloodTarg = nullptr;
        l.ownedTarg.reset();
        for (auto& column : l.canDraw) std::fill(std::begin(column), std::end(column), false);
    }
    effect = nullptr;
}
