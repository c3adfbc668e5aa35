#include "gfx/MapBlood.h"

#include <algorithm>

#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "map/Map.h"
#include "map/MapMgr.h"
#include "map/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "shell/Game1.h"

void MapBlood::Init(ContentManager*) {}

void MapBlood::CreateTarg() {
    const int w = std::max(1, int(ScrollManager::screenSize.X)), h = std::max(1, int(ScrollManager::screenSize.Y));
    for (auto& t : mapBloodTarg)
        t = std::make_unique<RenderTarget2D>(w, h);
}

void MapBlood::ReleaseTargs() {
    for (auto& t : mapBloodTarg) t.reset();
    std::fill(std::begin(prepared), std::end(prepared), false);
}

// The stains of gore come with the gore behaviours; until then the map layers
// pass through their targets unstained.
void MapBlood::Reset() {}

// AWAITS(screen effects): paints a stain of that kind at loc into the blood layer under it
void MapBlood::Add(Vector2, int) {}
void MapBlood::Update(Player*) { DrawTrace::Step("MapBlood.Update"); }

void MapBlood::ResetGrids() {
    if (MapMgr::map)
        for (auto& grid : MapMgr::map->bloodDrawable)
            std::fill(std::begin(grid), std::end(grid), false);
}

void MapBlood::Prepare(Player* p, Effect* fx) {
    DrawTrace::Step("MapBlood.Prepare");
    const float indoors = p ? p->camMgr.indoors : 0;
    for (int b = 0; b < TOTAL_BLOOD_LAYERS; b++) {
        prepared[b] = false;
        RenderTarget2D* t = mapBloodTarg[b].get();
        if (!t || !MapMgr::map || !SpriteTools::sprite)
            continue;
        GraphicsDevice& device = Platform::Device();
        device.SetRenderTarget(t);
        device.Clear(Color::Transparent());
        const int outdoor = b == BLOOD_LAYER_MID ? Layer::O_MID : Layer::O_BACK_1;
        SpriteTools::BeginAlpha();
        if (indoors < 1)
            MapMgr::DrawBloodBack(outdoor, 1 - indoors, fx, p);
        if (indoors > 0)
            MapMgr::DrawBloodBack(outdoor + Layer::I_MID - Layer::O_MID, indoors, fx, p);
        SpriteTools::End();
        prepared[b] = true;
    }
}

void MapBlood::Draw(int, int, float, int back) {
    DrawTrace::Step(back ? "MapBlood.DrawBack" : "MapBlood.DrawMid");
    const int b = back ? BLOOD_LAYER_BACK : BLOOD_LAYER_MID;
    RenderTarget2D* t = mapBloodTarg[b].get();
    if (!t || !prepared[b] || !SpriteTools::sprite)
        return;
    // The target holds premultiplied colour: the map's batches blend onto a clear target.
    SpriteTools::BeginPMAlpha();
    SpriteTools::sprite->Draw(t, Vector2{0, 0}, Color::White());
    SpriteTools::End();
}
