/*
 * Keeps a fixed pool of blood stains and lays them over the map's own artwork. Add places a stain
 * where the map's bloodDrawable grid allows it, and Update ages stains until their slots are free
 * again. Each frame Prepare renders a blood layer's map art into one target and its stains into
 * another; Draw then combines the two on the current render target. CreateTarg must have run
 * before Prepare can do anything, and Draw skips a layer that Prepare did not complete.
 */
#include "gfx/MapBlood.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCols.h"
#include "core/DrawTrace.h"
#include "core/Rand.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/Seg.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/Player.h"
#include "core/GameClock.h"

namespace {

EffectParameterRef pA("a"), pBloodSat("bloodSat"), pBloodAlpha("bloodAlpha");

// The view cell under a world point on the play plane, -1 outside the view.
int ViewCell(Vector2 loc) {
    const Vector2 view = ScrollManager::screenSize;
    if (view.X <= 0 || view.Y <= 0) return -1;
    const Vector2 s = ScrollManager::GetScreenLoc(loc, 1);
    // The finite test is needed because NaN fails every comparison here and would otherwise reach
    // the integer conversion.
    if (!std::isfinite(s.X) || !std::isfinite(s.Y) || s.X < 0 || s.Y < 0 || s.X >= view.X || s.Y >= view.Y)
        return -1;
    const int x = std::min(MapBlood::DRAW_GRID_WIDTH - 1, int(s.X / view.X * MapBlood::DRAW_GRID_WIDTH));
    const int y = std::min(MapBlood::DRAW_GRID_HEIGHT - 1, int(s.Y / view.Y * MapBlood::DRAW_GRID_HEIGHT));
    // Cells are numbered row by row from the top left.
    return y * MapBlood::DRAW_GRID_WIDTH + x;
}

void DrawStains(XTexture* sheet, bool wall) {
    // Wall stains scale and scroll with depth 2, floor stains with depth 1, to stay fixed to the
    // map art of their layer.
    const int canned = wall ? ScrollManager::DEPTH_TWO : ScrollManager::DEPTH_ONE;
    const float depthScale = ScrollManager::cannedDepth[canned];
    for (const BloodDrop& d : MapBlood::bloodDrop) {
        if (!d.exists) continue;
        int cell = wall ? d.wallIdx : d.floorIdx;
        // An allDrops stain shows its floor cell on both layers. A negative cell means nothing to
        // draw on this one.
        if (d.allDrops) cell = d.floorIdx;
        if (cell < 0) continue;
        // The clock runs down, so opacity holds at 0.35 and fades only over the last 0.35 of the
        // stain's life.
        const float alpha = std::min(d.frame, 0.35f);
        float size = d.scale;
        const float age = BloodDrop::MAX - d.frame;
        // A new stain grows to full size over its first 0.1: at age 0.05 it has half its scale.
        if (age < 0.1f) size *= age * 10;
        // Ordinary wall stains stay upright; allDrops ones turn by up to 0.3 either way.
        const float rot = wall ? (d.allDrops ? d.r * 3 : 0) : d.r;
        const Vector2 at = ScrollManager::GetScreenLocCanned(d.loc, canned);
        sheet->Draw(at, cell, Vector2{size, size} * depthScale, rot, 0.2f, 1, 1, alpha);
    }
}

}  // namespace

void MapBlood::Init(ContentManager* content) {
    if (content) mapBloodEffect = content->LoadEffect("fx/mapblood");
}

void MapBlood::CreateTarg() {
    // Keeps each side at least one pixel, even for an empty view.
    const int w = std::max(1, int(ScrollManager::screenSize.X)), h = std::max(1, int(ScrollManager::screenSize.Y));
    for (MapBloodLayer& l : bloodLayer) {
        l.mapBloodTarg = std::make_unique<RenderTarget2D>(w, h);
        l.bloodTarg = std::make_unique<RenderTarget2D>(w, h);
        // A new target has no map art yet, so Draw must wait for the next Prepare.
        l.prepared = false;
    }
}

void MapBlood::ReleaseTargs() {
    for (MapBloodLayer& l : bloodLayer) {
        l.mapBloodTarg.reset();
        l.bloodTarg.reset();
        l.prepared = false;
    }
}

void MapBlood::Reset() {
    for (BloodDrop& d : bloodDrop) d = BloodDrop{};
}

// Returns the slot used, or -1 when no stain was placed: a bad position, a close neighbour, a full
// pool, a point outside the view, no map or an unmarked cell.
int MapBlood::Add(Vector2 loc, int creature) {
    if (!std::isfinite(loc.X) || !std::isfinite(loc.Y)) return -1;
    int free = -1;
    // The scan goes on past the first free slot because a live stain in a later slot may still be
    // too close.
    for (int i = 0; i < TOTAL_BLOOD_DROPS; i++) {
        const BloodDrop& d = bloodDrop[size_t(i)];
        if (!d.exists) {
            if (free < 0) free = i;
        } else if ((d.loc - loc).LengthSquared() < MIN_SPACING_SQ) {
            return -1;
        }
    }
    if (free < 0) return -1;
    // A point outside the view has no view cell and takes no stain.
    const int cell = ViewCell(loc);
    const Map* map = MapMgr::map;
    if (cell < 0 || map == nullptr) return -1;
    // The grid is indexed by view cell, not world position, so the answer depends on the current
    // scroll and zoom.
    const bool floorOk = map->bloodDrawable[BLOOD_LAYER_MID][cell];
    bool wallOk = map->bloodDrawable[BLOOD_LAYER_BACK][cell];
    if (!floorOk && !wallOk) return -1;
    const int area = CharCols::GetLayer(loc);
    if (area == Map::LAYER_SHIP_OUT) wallOk = false;
    BloodDrop& d = bloodDrop[size_t(free)];
    // Clears what the slot's last stain left behind, since the wall and floor cells below are set
    // only conditionally.
    d = BloodDrop{};
    d.exists = true;
    d.loc = loc;
    d.frame = BloodDrop::MAX;
    d.creature = creature;
    d.allDrops = area == Map::LAYER_OUTSIDE || area == Map::LAYER_FOREST || area == Map::LAYER_SWAMP;
    if (wallOk) d.wallIdx = Rand::GetRandomInt(23, 31);
    if (floorOk) d.floorIdx = Rand::GetRandomInt(31, 41);
    d.r = Rand::GetRandomFloat(-0.1f, 0.1f);
    d.scale = Rand::GetRandomFloat(0.8f, 1.75f);
    return free;
}

void MapBlood::Update(Player*) {
    DrawTrace::Step("MapBlood.Update");
    for (BloodDrop& d : bloodDrop) {
        if (!d.exists) continue;
        d.frame -= GameClock::frameTime;
        // Frees the slot for Add.
        if (d.frame < 0) d.exists = false;
    }
}

int MapBlood::LiveCount() {
    int n = 0;
    for (const BloodDrop& d : bloodDrop) n += d.exists ? 1 : 0;
    return n;
}

// Afterwards Add refuses every point until cells are marked again.
void MapBlood::ResetGrids() {
    if (MapMgr::map)
        for (auto& grid : MapMgr::map->bloodDrawable)
            std::fill(std::begin(grid), std::end(grid), false);
}

void MapBlood::Prepare(Player* p, Effect* fx) {
    DrawTrace::Step("MapBlood.Prepare");
    // Without a player the view counts as fully outdoors.
    const float indoors = p ? p->camMgr.indoors : 0;
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    for (int b = 0; b < TOTAL_BLOOD_LAYERS; b++) {
        MapBloodLayer& layer = bloodLayer[size_t(b)];
        // Cleared first, so a layer skipped below is not drawn with an earlier frame's content.
        layer.prepared = false;
        RenderTarget2D* t = layer.mapBloodTarg.get();
        if (!t || !MapMgr::map || !SpriteTools::sprite)
            continue;
        GraphicsDevice& device = Platform::Device();
        // The previous render target is not restored, so the caller must set its own before
        // drawing on.
        device.SetRenderTarget(t);
        device.Clear(Color::Transparent());
        const int outdoor = b == BLOOD_LAYER_MID ? Layer::O_MID : Layer::O_BACK_1;
        SpriteTools::BeginAlpha();
        // The two sets are cross-faded by weight: indoors = 0.25 draws the outdoor layers at 0.75
        // and the indoor ones at 0.25.
        if (indoors < 1)
            MapMgr::DrawBloodBack(outdoor, 1 - indoors, fx, p);
        // One offset serves both blood layers, so O_BACK_1 must lie as far from its indoor partner
        // as O_MID does from I_MID.
        if (indoors > 0)
            MapMgr::DrawBloodBack(outdoor + Layer::I_MID - Layer::O_MID, indoors, fx, p);
        SpriteTools::End();
        layer.prepared = true;

        if (RenderTarget2D* stains = layer.bloodTarg.get()) {
            device.SetRenderTarget(stains);
            // Stains add onto black, so black means no blood. Without a sprite sheet the whole
            // target stays that way.
            device.Clear(Color::Black());
            if (sheet != nullptr) {
                SpriteTools::BeginAdditive();
                DrawStains(sheet, b == BLOOD_LAYER_BACK);
                SpriteTools::End();
            }
        }
    }
}

void MapBlood::Draw(int cur, int prev, float t, int back) {
    DrawTrace::Step(back ? "MapBlood.DrawBack" : "MapBlood.DrawMid");
    const int b = back ? BLOOD_LAYER_BACK : BLOOD_LAYER_MID;
    MapBloodLayer& layer = bloodLayer[size_t(b)];
    RenderTarget2D* target = layer.mapBloodTarg.get();
    if (!target || !layer.prepared || !SpriteTools::sprite)
        return;
    GraphicsDevice& device = Platform::Device();
    // Bound until after End, when the deferred draw samples it.
    device.Textures[1] = layer.bloodTarg.get();
    if (Effect* e = mapBloodEffect) {
        // A negative layer index has no tint data to blend, so fixed values are used: saturation
        // 0.5 and alpha 1.
        const bool graded = cur >= 0 && prev >= 0;
        pA.In(*e).SetValue(1.0f);
        pBloodSat.In(*e).SetValue(graded ? LayerTintCatalog::Blend(cur, prev, t, [](const LayerTintData& d) { return d.bloodSat; })
                                         : 0.5f);
        // The mid layer keeps full alpha; only the back layer follows the tint data.
        pBloodAlpha.In(*e).SetValue(
            b == BLOOD_LAYER_MID || !graded ? 1.f
                                            : LayerTintCatalog::Blend(cur, prev, t, [](const LayerTintData& d) { return d.bloodAlpha; }));
        SpriteTools::BeginPMAlpha(e);
    } else {
        // The target holds premultiplied colour: the map's batches blend onto a clear target.
        SpriteTools::BeginPMAlpha();
    }
    SpriteTools::sprite->Draw(target, Vector2{0, 0}, Color::White());
    SpriteTools::End();
    device.Textures[1] = nullptr;
}
