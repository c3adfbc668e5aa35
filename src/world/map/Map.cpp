/*
 * Loads a world map and draws its layered scenery, the glows that scenery gives off and two debug
 * overlays. Reading parses into a temporary record, and Install then moves it in and sets up the
 * managers that depend on it. Draw finds nearby segments through a chunk grid, draws the plain
 * ones at once and defers the others to lists that DrawListed works through. Four layers keep
 * their additive list after Draw, so DrawAdditives has to follow Draw for them, before that layer
 * is drawn again. Nearly all motion is computed from the shared clock delta and the segment's
 * location, so segments hold no animation state.
 */
#include "world/map/Map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/map/AmbientEmitters.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/GlowMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/online/WorldEventsMgr.h"
#include "core/GameClock.h"

namespace {
// The layer alpha of the map shader, set at every batch switch.
EffectParameterRef layerAlpha("a");
}  // namespace

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Uses floor rather than truncation, so negative input wraps upward too: -0.25 gives 0.75, not
// -0.25. The looping animations below rely on this, because segment locations may be negative.
float Frac(float v) { return v - std::floor(v); }

// How the map treats each kind of segment when drawing.
enum DrawKind : uint8_t { DRAW_PLAIN, DRAW_HIDDEN, DRAW_ADDITIVE, DRAW_NO_PARCHMENT, DRAW_BOTH_LISTS };

// Maps a segment flag to the way Draw treats it. Flags not set here keep the zero value,
// DRAW_PLAIN. The table is built at compile time, so a number outside MAP_FLAGS_TOTAL stops the
// build instead of writing past the array.
struct DrawKindTable {
    DrawKind kind[MapFlags::MAP_FLAGS_TOTAL] = {};
    constexpr DrawKindTable() {
        // Both ends are included, so set(25, 26, k) marks two flags. A later call overwrites an
        // earlier one where ranges meet.
        auto set = [this](int a, int b, DrawKind k) {
            for (int i = a; i <= b; i++)
                kind[i] = k;
        };
        // Markers and scenery drawn by their own managers.
        set(1, 3, DRAW_HIDDEN);
        set(9, 16, DRAW_HIDDEN);
        set(27, 30, DRAW_HIDDEN);
        set(33, 33, DRAW_HIDDEN);
        set(36, 52, DRAW_HIDDEN);
        set(63, 63, DRAW_HIDDEN);
        set(75, 77, DRAW_HIDDEN);
        set(80, 86, DRAW_HIDDEN);
        set(88, 88, DRAW_HIDDEN);
        set(90, 90, DRAW_HIDDEN);
        set(93, 93, DRAW_HIDDEN);
        // Drawn after the rest of their layer.
        set(20, 20, DRAW_NO_PARCHMENT);
        set(32, 32, DRAW_NO_PARCHMENT);
        set(91, 91, DRAW_BOTH_LISTS);
        set(8, 8, DRAW_ADDITIVE);
        set(21, 21, DRAW_ADDITIVE);
        set(25, 26, DRAW_ADDITIVE);
        set(53, 60, DRAW_ADDITIVE);
        set(65, 65, DRAW_ADDITIVE);
        set(78, 79, DRAW_ADDITIVE);
        set(87, 87, DRAW_ADDITIVE);
        set(89, 89, DRAW_ADDITIVE);
    }
};
constexpr DrawKindTable DRAW_KINDS;

// A flag outside the table counts as plain, so the segment is still drawn instead of reading past
// the array.
DrawKind KindOf(int flag) {
    return flag >= 0 && flag < MapFlags::MAP_FLAGS_TOTAL ? DRAW_KINDS.kind[flag] : DRAW_PLAIN;
}

// Sheets of other types and cells that the sheet lacks give 0, which the table leaves as
// DRAW_PLAIN.
int FlagOf(const XTexture* t, int idx) {
    return t->type == XTexture::TYPE_MAP && t->HasCell(idx) ? t->cell[idx].flags : 0;
}

// The sway of animated scenery.
float AnimatedRotation(int flag, float rotation, Vector2 loc) {
    // Adding the location to the phase puts neighbouring pieces out of step, so a row of grass
    // does not swing as one.
    float t = Map::delta, xy = loc.X + loc.Y;
    switch (flag) {
    case MapFlags::MAP_FLAGS_SWAY:
    case MapFlags::MAP_FLAGS_GRASS: return rotation + std::cos(2 * t + xy) * 0.1f;
    case MapFlags::MAP_FLAGS_LANTERN: return rotation + std::cos(2.5f * t + xy) * 0.1f;
    case MapFlags::MAP_FLAGS_SLOW_SWAY: return rotation + std::cos(0.5f * t + xy) * 0.05f;
    case MapFlags::MAP_FLAGS_LEAF_SWAY:
    case MapFlags::MAP_FLAGS_BRANCH_SWAY: return rotation + std::cos(t + xy) * 0.015f;
    default: return rotation;
    }
}

// Additive wins over the effect: with additive set, the effect is ignored.
void BeginBatch(bool additive, Effect* effect) {
    if (additive)
        SpriteTools::BeginAdditive();
    else if (effect)
        SpriteTools::BeginPMAlpha(effect);
    else
        SpriteTools::BeginAlpha();
}

// Lets the drawing code close whatever batch is open without knowing whether one is.
void EndIfBegun() {
    if (SpriteTools::sprite && SpriteTools::sprite->IsBegun())
        SpriteTools::End();
}

}  // namespace

// Caches the box around the rotated and scaled sprite, relative to its pivot and at layer size 1;
// Draw multiplies it by the layer's size. The origin must be in the same coordinates as src.
// Unrotated, a 100 by 50 src starting at 0,0 with origin 50,25 and scaling 2 gives about -100,-50
// to 100,50. After a change of rotation, scaling or cell the box is stale until this runs again or
// hasVisRect is cleared.
void Seg::UpdateVisRect(const Rectangle& src, Vector2 origin) {
    Vector2 a1{std::cos(rotation), std::sin(rotation)};
    Vector2 a2{std::cos(rotation + 1.57f), std::sin(rotation + 1.57f)};
    Vector2 corners[4] = {{float(src.Left()), float(src.Top())},
                          {float(src.Right()), float(src.Top())},
                          {float(src.Left()), float(src.Bottom())},
                          {float(src.Right()), float(src.Bottom())}};
    // Starting from zero keeps the pivot inside the box even when the sprite lies wholly to one
    // side of it. The box can then be too large, but never too small.
    visTL = {0, 0};
    visBR = {0, 0};
    for (Vector2 c : corners) {
        Vector2 rel = c - origin;
        Vector2 v = a1 * (rel.X * scaling.X) + a2 * (rel.Y * scaling.Y);
        visTL.X = std::min(visTL.X, v.X);
        visTL.Y = std::min(visTL.Y, v.Y);
        visBR.X = std::max(visBR.X, v.X);
        visBR.Y = std::max(visBR.Y, v.Y);
    }
    hasVisRect = true;
}

// Sorts the segments of each layer into chunks by pivot location. The chunks hold indices into the
// layer's seg list, so adding, removing or reordering segments calls for needsUpdate. The extra
// column and row take the remainder when the map is not a whole number of chunks.
void MapGrid::Create(const Map& map) {
    tX = map.xUnits / GRID_WIDTH + 1;
    tY = map.yUnits / GRID_HEIGHT + 1;
    chunk.assign(size_t(tX) * size_t(tY), GridChunk{});
    for (int L = 0; L < Layer::TOTAL_LAYERS; L++) {
        const auto& segs = map.layer[L].seg;
        for (int i = 0; i < int(segs.size()); i++) {
            // The cast truncates toward zero, so a pivot less than one chunk left of or above the
            // map still lands in chunk 0. Pivots further out, or past the far edge, enter no chunk
            // and Draw never reaches them.
            int cx = int(segs[i].loc.X / CHUNK_W), cy = int(segs[i].loc.Y / CHUNK_H);
            if (cx >= 0 && cy >= 0 && cx < tX && cy < tY)
                chunk[size_t(cx) * tY + cy].layer[L].push_back(i);
        }
    }
    needsUpdate = false;
}

// Leaves one default collision cell in place, so col is not empty before the first map is
// installed.
Map::Map() {
    ResetLayers();
    col.assign(1, Col{});
}

// Assigning a fresh Layer also wipes its depth, which is why the depth is restored from the table
// straight after. Sequences go as well, so anything to be kept has to be moved in after this call.
void Map::ResetLayers() {
    for (int L = 0; L < Layer::TOTAL_LAYERS; L++) {
        layer[L] = Layer{};
        layer[L].depth = Layer::DEPTHS[L];
    }
    sequenceMgr = SequenceMgr{};
}

// Segments carry a copy of their layer's depth, so this has to run again whenever a seg list is
// replaced or a layer's depth changes.
void Map::RefreshDepths() {
    for (Layer& l : layer)
        for (Seg& s : l.seg)
            s.depth = l.depth;
}

void Map::UpdateDelta() { UpdateDelta(GameClock::frameTime); }

// The clock moves first, so the emitters work with this frame's delta.
void Map::Update() {
    UpdateDelta();
    AmbientEmitters::Update(*this);
}

// Keeps the previous value in pDelta before advancing. On the frame that wraps, delta is smaller
// than pDelta, so code comparing the two must allow for that. The wrap is taken off once, which is
// enough as long as a frame is shorter than DELTA_WRAP.
void Map::UpdateDelta(float frameTime) {
    pDelta = delta;
    delta += frameTime;
    if (delta > DELTA_WRAP)
        delta -= DELTA_WRAP;
}

// An empty path means the name was refused. The reader is then built empty and marked as failed,
// so the refusal goes through the same logging and false return as a damaged file.
bool Map::Read(const std::string& name) {
    std::string relative = "map/data/" + name + ".zax";
    std::string path = FileMgr::ResolvePath(relative);
    RecordReader reader = path.empty() ? RecordReader({}, relative) : RecordReader::FromFile(path, relative);
    if (path.empty())
        reader.Fail("refused map name");
    LoadedSheetLookup sheets;
    return Read(reader, sheets);
}

// Parses into a local MapFile and installs it only on success, so a failed load leaves the current
// map as it was. The reader's notes are written only for maps that load.
bool Map::Read(RecordReader& reader, const MapSheetLookup& sheets) {
    MapFile file;
    if (!reader.Ok() || !MapFile::Read(reader, sheets, file)) {
        GameConsole::WriteLine("Map not loaded: " + reader.Error());
        return false;
    }
    reader.WriteNotes();
    Install(std::move(file), sheets);
    return true;
}

// Takes over the contents of file, which is left moved-from. The order matters: ResetLayers clears
// layers and sequences, so both are filled after it, depths are copied once the segments are in
// place, and the managers are started last because they are handed the finished map.
void Map::Install(MapFile&& file, const MapSheetLookup& sheets) {
    ResetLayers();
    xUnits = file.xUnits;
    yUnits = file.yUnits;
    col = std::move(file.col);
    for (int L = 0; L < Layer::TOTAL_LAYERS; L++)
        layer[L].seg = std::move(file.layers[L]);
    sequenceMgr.sequences = std::move(file.sequences);
    // The lists hold segment indices of the previous map, which could point past the end of the
    // new seg lists.
    for (auto& list : additiveSegs)
        list.totalAdditiveSegs = 0;
    totalNoParchmentSegs = 0;
    RefreshDepths();
    int type = 0;
    // An index of -1 marks a sheet that was not found. Draw compares each segment's sheet with
    // smashSheetIdx to leave out the smashables.
    if (!sheets.Find("smashables", type, smashSheetIdx))
        smashSheetIdx = -1;
    if (!sheets.Find("sprites", type, particleSheetIdx))
        particleSheetIdx = -1;
    MapMgr::GameInit(*this);
    triggerMgr.Init(*this);
    // The areas, and the arenas of the bosses made so far; the world's character
    // creation rebuilds the arenas once its bosses stand.
    triggerMgr.InitArenas(*this);
    // The chunks still index the old segments; the next Draw rebuilds them before using them.
    mapGrid.needsUpdate = true;
}

// Four layers have a list of their own that outlives Draw, for DrawAdditives to use later. The
// others share ADDITIVE_SEG_ANY, which Draw empties before it leaves the layer.
int Map::AdditiveIndexOf(int layerIdx) {
    switch (layerIdx) {
    case Layer::I_BACK_1: return ADDITIVE_SEG_I_BACK;
    case Layer::I_MID: return ADDITIVE_SEG_I_MID;
    case Layer::O_BACK_1: return ADDITIVE_SEG_O_BACK;
    case Layer::O_MID: return ADDITIVE_SEG_O_MID;
    default: return ADDITIVE_SEG_ANY;
    }
}

// Draws layers startLayer up to but not including endLayer. In each, plain segments come first,
// then the no-parchment list, then the shared additive list. If any batch was switched, the
// function returns with a plain premultiplied-alpha batch open; otherwise the caller's batch is
// left untouched.
void Map::Draw(int startLayer, int endLayer, GlowMgr*, Effect* effect, float alpha, Player* player) {
    if (DebugMgr::disableMapDraw || !SpriteTools::sprite)
        return;
    if (mapGrid.needsUpdate)
        mapGrid.Create(*this);
    startLayer = std::max(startLayer, 0);
    endLayer = std::min(endLayer, int(Layer::LAYER_ENTITIES));   // the entity layer is never drawn
    const Vector2 scroll = ScrollManager::scroll;
    const Vector2 view = ScrollManager::screenSize;
    // The scroll point maps to the middle of the screen, and only the 3 by 3 chunks around it are
    // searched. A small layer size widens the world area in view: 1280 pixels at size 0.5 reach
    // 1280 units to either side of the scroll. Chunks must be large enough for that, or scenery is
    // missing near the edges.
    const int ccx = int(scroll.X / MapGrid::CHUNK_W), ccy = int(scroll.Y / MapGrid::CHUNK_H);
    bool switched = false;

    for (int L = startLayer; L < endLayer; L++) {
        Layer& lay = layer[L];
        const float size = ScrollManager::GetSize(lay.depth);
        const int addIdx = AdditiveIndexOf(L);
        AdditveSegStruct& adds = additiveSegs[addIdx];
        adds.totalAdditiveSegs = 0;
        totalNoParchmentSegs = 0;
        // Two pairs of layers mark the blood grids: 4 and 14 mark grid 1, 5 and 15 mark grid 0.
        // The value -1 means the layer marks none.
        const int bloodLayer = (L == 4 || L == 14) ? 1 : (L == 5 || L == 15) ? 0 : -1;
        bool layerBatch = false;

        for (int cx = ccx - 1; cx <= ccx + 1; cx++) {
            for (int cy = ccy - 1; cy <= ccy + 1; cy++) {
                const GridChunk* chunk = mapGrid.Get(cx, cy);
                if (!chunk)
                    continue;
                for (int segIdx : chunk->layer[L]) {
                    Seg& s = lay.seg[segIdx];
                    XTexture* t = Textures::Get(s.textureIdx);
                    if (!t || t->type == XTexture::TYPE_CHARACTER || s.textureIdx == smashSheetIdx)
                        continue;
                    const int flag = FlagOf(t, s.idx);
                    const DrawKind kind = KindOf(flag);
                    if (kind == DRAW_HIDDEN || !t->IsLoaded())
                        continue;

                    Vector2 p = (s.loc - scroll) * size + ScrollManager::halfScreenSize;
                    Vector2 drawScale = s.scaling * size;
                    const bool wheel = flag == MapFlags::MAP_FLAGS_WATERWHEEL_BASE;
                    bool visible = false;
                    // Until the box is cached, a rough test uses the sprite's longer side as reach
                    // around the pivot. A 100 by 50 sprite at scale 1 gets 100, while its corners
                    // are about 56 from a central pivot. Passing it once computes the exact box,
                    // which decides from then on.
                    if (!s.hasVisRect) {
                        Rectangle src = t->GetSpriteRect(s.idx);
                        float r = float(std::max(src.Width, src.Height)) *
                                  std::max(std::fabs(drawScale.X), std::fabs(drawScale.Y));
                        // A waterwheel also draws drops and a second wheel 1000 units below its
                        // pivot, so it must stay visible while the pivot is far above the screen.
                        // It never gets a cached box, since that would cover the upper wheel
                        // alone.
                        float top = wheel ? -800.f - r : -r;
                        visible = p.X > -r && p.Y > top && p.X < view.X + r && p.Y < view.Y + r;
                        if (visible && !wheel)
                            s.UpdateVisRect(src, t->GetSpriteOrigin(s.idx));
                    }
                    if (s.hasVisRect) {
                        Vector2 br = p + s.visBR * size, tl = p + s.visTL * size;
                        visible = br.X > 0 && br.Y > 0 && tl.X < view.X && tl.Y < view.Y;
                    }
                    // Runs before the visibility check, so a lamp just off screen still throws its
                    // light into view.
                    UpdateGlows(s, flag, p);
                    if (!visible)
                        continue;
                    // The shift comes after the visibility check and is random for each segment.
                    // It touches only p, so segments on the deferred lists, which DrawListed
                    // places from their location, do not shake.
                    if (MapMgr::scarecrowShake > 0)
                        p += Rand::GetRandomVec2(-1, 1, -1, 1) * (2 * MapMgr::scarecrowShake);
                    // Marks the grid cell under the pivot; a pivot in the middle of the screen
                    // marks the middle column and row. The test for p below zero is needed because
                    // truncation would turn a slightly negative position into cell 0.
                    if (bloodLayer >= 0 && view.X > 0 && view.Y > 0) {
                        int bx = int(BLOOD_W * p.X / view.X), by = int(BLOOD_H * p.Y / view.Y);
                        if (p.X >= 0 && p.Y >= 0 && bx < BLOOD_W && by < BLOOD_H)
                            bloodDrawable[bloodLayer][by * BLOOD_W + bx] = true;
                    }
                    // Segments beyond the list's capacity are dropped and not drawn in this pass.
                    // DRAW_BOTH_LISTS enters the segment here and in the additive list, so it is
                    // drawn twice by different routines.
                    if (kind == DRAW_NO_PARCHMENT || kind == DRAW_BOTH_LISTS) {
                        if (totalNoParchmentSegs < MAX_NO_PARCHMENT_SEGS)
                            noParchmentSegs[totalNoParchmentSegs++] = segIdx;
                    }
                    if (kind == DRAW_ADDITIVE || kind == DRAW_BOTH_LISTS)
                        adds.Add(segIdx);
                    if (kind != DRAW_PLAIN)
                        continue;

                    // Tubes and vessels draw their bubbles and glints beneath
                    // themselves (a tube that opens the layer's batch skips them).
                    if (layerBatch && flag >= MapFlags::MAP_FLAGS_TUBE_1 && flag <= MapFlags::MAP_FLAGS_TUBE_3)
                        DrawTubeBubbles(s, flag, size);
                    // The batch is opened at the first visible plain segment, so a layer with none
                    // causes no switch here. The open batch is closed before the effect's values
                    // change, so that sprites already submitted keep the tint and alpha of the
                    // previous layer.
                    if (!layerBatch) {
                        EndIfBegun();
                        if (effect) {
                            LayerTintCatalog::SetBloomTint(effect, L, player ? 0.5f : 1.0f, player);
                            layerAlpha.In(*effect).SetValue(alpha);
                        }
                        BeginBatch(false, effect);
                        layerBatch = true;
                        switched = true;
                    }
                    if (flag >= MapFlags::MAP_FLAGS_VESSEL_1 && flag <= MapFlags::MAP_FLAGS_VESSEL_3)
                        DrawVesselGlints(s, flag, p, size);
                    t->Draw(p, s.idx, drawScale, AnimatedRotation(flag, s.rotation, s.loc), brite, brite, brite, 1);
                }
            }
        }

        // This pass needs its own batch because it passes 0 to SetBloomTint where the plain pass
        // passes 0.5 or 1.
        if (totalNoParchmentSegs > 0) {
            EndIfBegun();
            if (effect) {
                LayerTintCatalog::SetBloomTint(effect, L, 0, player);
                layerAlpha.In(*effect).SetValue(alpha);
            }
            BeginBatch(false, effect);
            switched = true;
            for (int i = 0; i < totalNoParchmentSegs; i++)
                DrawListed(L, noParchmentSegs[i], size, false);
            totalNoParchmentSegs = 0;
            layerBatch = false;
        }
        // Layers with their own list skip this, and their entries wait for DrawAdditives.
        if (addIdx == ADDITIVE_SEG_ANY && adds.totalAdditiveSegs > 0) {
            EndIfBegun();
            BeginBatch(true, nullptr);
            switched = true;
            for (int i = 0; i < adds.totalAdditiveSegs; i++)
                DrawListed(L, adds.additiveSegs[i], size, true);
            adds.totalAdditiveSegs = 0;
            layerBatch = false;
        }
        // The normal glows gathered so far shine over the depth-0 layers.
        if (L == Layer::O_FORE_1 || L == Layer::I_FORE_2) {
            EndIfBegun();
            GlowMgr::Draw(Textures::Get(particleSheetIdx));
            switched = true;
        }
    }
    if (switched) {
        EndIfBegun();
        SpriteTools::BeginPMAlpha();
    }
}

// Adds the glows of one segment for the current frame: GLOW_LIGHTMAP entries for the light map and
// GLOW_NORMAL ones for the visible shine. It is called from Draw, so drawing a layer twice in a
// frame adds its glows twice. Here p is a screen position, and sizes follow the depth-1 scale
// whatever layer the segment is on.
void Map::UpdateGlows(const Seg& s, int flag, Vector2 p) {
    using GM = GlowMgr;
    const float t = delta, xy = s.loc.X + s.loc.Y, sz = ScrollManager::GetSize(1);
    const float c = std::cos(t + xy), sn = std::sin(t + xy), gb = glowBrite;
    auto light = [](Vector2 at, float r, float g, float b, float size) {
        GM::Add(GM::GLOW_LIGHTMAP, at, r, g, b, size);
    };
    auto normal = [](Vector2 at, float r, float g, float b, float size) { GM::Add(GM::GLOW_NORMAL, at, r, g, b, size); };
    auto warm = [](Vector2 at, float v, float size) { GM::Add(GM::GLOW_NORMAL, at, v, v, v, size, Glow::TYPE_WARM); };
    switch (flag) {
    case MapFlags::MAP_FLAGS_TORCH:
        light(p, 1, 1, 1, 10 * sz);
        warm(p, gb, 7.5f * sz);
        break;
    case MapFlags::MAP_FLAGS_CANDLE:
        light(p, 1, 1, 1, 10 * sz);
        warm(p, gb, 7.5f * sz);
        // The random factor makes the flame flicker between 1 and 1.2 times sz, while the cosine
        // and sine drift its green and blue slowly. Green stays between 0.7 and 0.9 of glowBrite.
        normal(p, gb, gb * (0.8f + 0.1f * c), gb * (0.5f + 0.2f * sn), 10 * sz * Rand::GetRandomFloat(0.1f, 0.12f));
        break;
    case MapFlags::MAP_FLAGS_CAMP_FIRE:
    case MapFlags::MAP_FLAGS_FIREPLACE:
    case MapFlags::MAP_FLAGS_BRAZIER:
    case MapFlags::MAP_FLAGS_BRAND_FIRE:
        light(p, 1, 1, 1, 20 * sz);
        warm(p, gb, 15 * sz);
        normal(p, 0.15f, 0.1f * (0.7f + 0.1f * c), 0.1f * (0.5f + 0.2f * sn),
               20 * sz * Rand::GetRandomFloat(0.1f, 0.12f));
        break;
    case MapFlags::MAP_FLAGS_LANTERN: {
        // The lantern swings; its light hangs 100 px below the hook.
        const float a = PI / 2 + 0.1f * std::cos(2.5f * t + xy);
        // The angle uses the same 2.5 * t + xy and 0.1 swing as AnimatedRotation, so the light
        // stays on the drawn lantern. Change both together. PI / 2 points down the screen, and the
        // swing moves the light about 10 * sz to either side.
        const Vector2 at = p + Vector2{std::cos(a), std::sin(a)} * (100 * sz);
        light(at, 1, 1, 1, 12 * sz);
        warm(at, gb, 4 * sz);
        warm(at, gb, 8 * sz);
        break;
    }
    case MapFlags::MAP_FLAGS_GLOW_MUSHROOM_BIG:
        light(p, 0.1f, 1, 1, 10 * sz);
        normal(p, 1.2f * gb * (0.7f + 0.1f * c), 0.25f * gb * (0.5f + 0.2f * sn), 0.24f, 7.5f * sz);
        break;
    case MapFlags::MAP_FLAGS_GLOW_MUSHROOM_SMALL:
        light(p, 0.1f, 1, 1, 5 * sz);
        normal(p, 0.125f * gb * (0.8f + 0.1f * c), 0.5f * gb * (0.5f + 0.2f * sn), 0.2f, 5 * sz);
        break;
    case MapFlags::MAP_FLAGS_OBELISK_LIMIT:
        if (GameStateManager::upsideDown) {
            const float red = gb * (0.7f + 0.1f * c);
            light(p, 1, 0.1f, 1, 5 * sz);
            normal(p, red, 0, gb, sz);
            normal(p, red, 0, 0, 0.5f * sz);
        }
        break;
    case MapFlags::MAP_FLAGS_BOSS_CANDLES:
        GM::AddBossCandles(s, p);
        break;
    case MapFlags::MAP_FLAGS_SPRITECANDLE:
        light(p, 1, 1, 1, 10 * sz);
        normal(p, gb * (0.5f + 0.2f * sn), gb * (0.7f + 0.1f * c), gb, 10 * sz);
        normal(p, gb * (0.5f + 0.2f * sn), gb * (0.7f + 0.1f * c), gb, 10 * sz * Rand::GetRandomFloat(0.1f, 0.12f));
        normal(p, 1, 1, 1, 10 * sz * Rand::GetRandomFloat(0.01f, 0.012f));
        break;
    default: break;
    }
}

// Sends four sprites, a quarter of the way apart, along the tube's own axis. The flag must be one
// of the three tube flags, because it indexes the size tables. Everything is drawn into the batch
// that is already open.
void Map::DrawTubeBubbles(const Seg& s, int flag, float size) {
    XTexture* parts = Textures::Get(particleSheetIdx);
    if (!parts)
        return;
    static constexpr float WIDTH[3] = {34, 58, 112}, LENGTH[3] = {472, 379, 218};
    const int kind = flag - MapFlags::MAP_FLAGS_TUBE_1;
    const float width = WIDTH[kind] * s.scaling.X, length = LENGTH[kind] * s.scaling.Y;
    const Vector2 dir{std::cos(s.rotation + PI / 2), std::sin(s.rotation + PI / 2)};
    for (int k = 0; k < 4; k++) {
        float f = Frac(2 * delta / (2 * PI) + s.loc.X + k / 4.f);
        // Stretch along the tube: it grows up to f = 0.4, holds 1.5, then shrinks from 0.6. At f =
        // 0.2 and at 0.8 it is 0.75. It is zero at both ends, which hides the jump when f wraps
        // from 1 to 0.
        float a = 1.5f * (f < 0.4f ? f / 0.4f : f > 0.6f ? (1 - f) / 0.4f : 1.f);
        Vector2 at = s.loc + dir * ((f - 0.5f) * length);
        Vector2 sp = (at - ScrollManager::scroll) * size + ScrollManager::halfScreenSize;
        parts->Draw(sp, 138 + k, Vector2{width, a * length} * (size * 0.0065f), s.rotation, brite, brite, brite, 1);
    }
}

// Overlays four sprites on the vessel's position, turning at -0.6, -0.2, 0.2 and 0.6 times delta,
// so two go each way. The flag must be a vessel flag, as it indexes SIZE. It needs an open batch,
// and the caller draws the vessel afterwards, on top.
void Map::DrawVesselGlints(const Seg& s, int flag, Vector2 p, float size) {
    XTexture* parts = Textures::Get(particleSheetIdx);
    if (!parts)
        return;
    static constexpr float SIZE[3] = {430, 256, 180};
    const float sizeValue = SIZE[flag - MapFlags::MAP_FLAGS_VESSEL_1];
    for (int k = 0; k < 4; k++)
        parts->Draw(p, 138 + k, s.scaling * (size * sizeValue * 0.0065f), 0.2f * 2 * delta * (k - 1.5f) + s.loc.X,
                    brite, brite, brite, 1);
}

// Draws what the last Draw of this layer left in its own list, then empties it, so a second call
// draws nothing. Layers that use the shared list return at once.
void Map::DrawAdditives(int layerIdx) {
    int addIdx = AdditiveIndexOf(layerIdx);
    if (addIdx == ADDITIVE_SEG_ANY || !SpriteTools::sprite)
        return;
    AdditveSegStruct& adds = additiveSegs[addIdx];
    if (adds.totalAdditiveSegs == 0)
        return;
    bool callerBatch = SpriteTools::sprite->IsBegun();
    EndIfBegun();
    BeginBatch(true, nullptr);
    float size = ScrollManager::GetSize(layer[layerIdx].depth);
    for (int i = 0; i < adds.totalAdditiveSegs; i++)
        DrawListed(layerIdx, adds.additiveSegs[i], size, true);
    adds.totalAdditiveSegs = 0;
    SpriteTools::End();
    // The caller gets a plain premultiplied-alpha batch back, not the effect it may have had set;
    // without an open batch on entry, none is left open.
    if (callerBatch)
        SpriteTools::BeginPMAlpha();
}

// Segments deferred to the no-parchment pass or to an additive batch, each
// drawn by its own animated routine.
void Map::DrawListed(int layerIdx, int segIdx, float size, bool additive) {
    // The index is used unchecked, so the lists must come from the same seg list that is installed
    // now.
    const Seg& s = layer[layerIdx].seg[segIdx];
    XTexture* t = Textures::Get(s.textureIdx);
    if (!t)
        return;
    const int flag = FlagOf(t, s.idx);
    const float tm = delta, x = s.loc.X, y = s.loc.Y;
    const Vector2 scale = s.scaling * size;
    auto screen = [&](Vector2 world) { return (world - ScrollManager::scroll) * size + ScrollManager::halfScreenSize; };
    auto draw = [&](Vector2 world, int cell, Vector2 sc, float rot, float bright) {
        t->Draw(screen(world), cell, sc, rot, bright, bright, bright, 1);
    };
    const float viewW = ScrollManager::screenSize.X;

    if (!additive) {
        switch (flag) {
        case MapFlags::MAP_FLAGS_WAVE: {
            float q = tm + 0.1f * x + 0.1f * y;
            Vector2 v{std::cos(q), std::sin(q)};
            Vector2 at = s.loc + v * Vector2{-400, 100};
            // The piece circles its location, 400 units to each side and 100 up. The lower half is
            // doubled: at v.Y = 1 the offset is 100 + 100 = 200 down.
            if (v.Y > 0)
                at.Y += 100 * v.Y;
            draw(at, s.idx, scale, s.rotation + std::cos(3 * tm + x + y) * 0.05f, brite);
            draw(at + Vector2{(100 * v.X - 200) * s.scaling.X, 0}, s.idx + 1, scale, s.rotation - 0.5f, brite);
            return;
        }
        case MapFlags::MAP_FLAGS_WATERWHEEL_BASE: {
            // The drops are 100 units apart and f moves them by one spacing, so the wrap of f
            // cannot be seen. The left column rises while the right one falls: for k = 3 and f =
            // 0.25 they are at 275 and 225.
            float f = Frac(20 * tm / (2 * PI));
            Vector2 drop = Vector2{1, 0.9f} * size;
            for (int k = 1; k <= 10; k++) {
                draw(s.loc + Vector2{-236, 100.f * k - 100 * f}, s.idx + 2, drop, 0, brite);
                draw(s.loc + Vector2{236, 100.f * (k - 1) + 100 * f}, s.idx + 2, drop, 0, brite);
            }
            draw(s.loc, s.idx, scale, s.rotation + tm, brite);
            draw(s.loc + Vector2{0, 1000}, s.idx, scale, s.rotation + tm, brite);
            return;
        }
        case MapFlags::MAP_FLAGS_BLUE_WAVES: {
            for (int k = 0; k < 10; k++) {
                // Ten copies, 900 units apart, drift across a span of 9000, g running from -0.5 to
                // 0.5. The phase of the height sway below grows by 40 * PI over that run, a whole
                // number of turns, so the sway does not jump when g wraps.
                float g = Frac(tm / (20 * PI) + k / 10.f) - 0.5f;
                Vector2 at = s.loc + Vector2{9000 * g, 0};
                Vector2 sp = screen(at);
                if (sp.X < -380 || sp.X > viewW + 380)
                    continue;
                Vector2 sc = scale;
                sc.Y += std::cos(x + (2 * g + 1) * 20 * PI + 3.7f * k) * 0.1f * size;
                t->Draw(sp, s.idx, sc, s.rotation, brite, brite, brite, 1);
            }
            return;
        }
        default: draw(s.loc, s.idx, scale, s.rotation, brite); return;
        }
    }

    // The range test needs the main and quick blink flags to be numbered without a gap, main ones
    // first. The last argument counts from 0 within its type.
    if (flag >= MapFlags::MAP_FLAGS_BLINK_MAIN_1 && flag <= MapFlags::MAP_FLAGS_BLINK_QUICK_6) {
        const bool main = flag <= MapFlags::MAP_FLAGS_BLINK_MAIN_2;
        BlinkPlatMgr::DrawBlink(CellX(x), CellY(y), main ? BlinkPlatMgr::TYPE_MAIN : BlinkPlatMgr::TYPE_QUICK,
                                flag - (main ? MapFlags::MAP_FLAGS_BLINK_MAIN_1 : MapFlags::MAP_FLAGS_BLINK_QUICK_1));
        return;
    }
    if (flag == MapFlags::MAP_FLAGS_RED_BLOCKER) {
        BlinkPlatMgr::DrawRedBlock(CellX(x), CellY(y));
        return;
    }
    if (flag == MapFlags::MAP_FLAGS_BLUE_ETHEREAL) {
        BlinkPlatMgr::DrawBlueEther(CellX(x), CellY(y));
        return;
    }
    switch (flag) {
    case MapFlags::MAP_FLAGS_FOG: {
        // The patch drifts sideways and snaps back when f wraps. Its brightness is 0 at both ends
        // and peaks at 1.36 for f = 0.5, so the snap is invisible.
        float f = Frac(tm / (2 * PI) + x / 16);
        Vector2 sp = screen(s.loc) + Vector2{100 * f * ScrollManager::cannedDepth[0], 0};
        float b = 2.72f * (f < 0.5f ? f : 1 - f);
        t->Draw(sp, s.idx, scale, s.rotation + 0.25f * f, b, b, b, 1);
        return;
    }
    case MapFlags::MAP_FLAGS_RAIN: {
        float q = tm + 0.1f * x + 0.1f * y;
        // One fall of 2000 units takes PI / 3 of delta, along the streak's own tilted axis.
        // Brightness climbs to 0.6 halfway and is back at 0 when the streak returns to its start.
        float f = Frac(3 * q / PI);
        float rot = s.rotation + std::cos(q + x + y) * 0.05f;
        Vector2 at = s.loc + Vector2{std::cos(rot + PI / 2), std::sin(rot + PI / 2)} * (2000 * f);
        draw(at, s.idx, scale, rot, f < 0.5f ? 1.2f * f : 1.2f * (1 - f));
        return;
    }
    case MapFlags::MAP_FLAGS_CANDLE_ROW:
    case MapFlags::MAP_FLAGS_FLICKER_CANDLE: {
        // Flicker candles burn at full strength and light the light map. Candle rows follow
        // candleAlpha and vanish at zero or below.
        float b = flag == MapFlags::MAP_FLAGS_FLICKER_CANDLE ? 1.f : ScrollManager::candleAlpha;
        if (flag == MapFlags::MAP_FLAGS_FLICKER_CANDLE)
            GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, screen(s.loc), 0.3f, 0.3f, 0.3f, 4 * size);
        if (b <= 0)
            return;
        draw(s.loc, s.idx, scale, s.rotation, 0.45f * b);
        // A second copy, stretched by up to 9 percent and random in brightness, flickers over the
        // steady one at 0.45.
        Vector2 stretched{scale.X, scale.Y * Rand::GetRandomFloat(1, 1.09f)};
        draw(s.loc, s.idx, stretched, s.rotation, Rand::GetRandomFloat(0.5f, 0.7f) * b);
        const Vector2 flameAt = screen(s.loc - Vector2{0, Rand::GetRandomFloat(30, 35)});
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, flameAt, 0.05f, 0.04f, 0.02f, Rand::GetRandomFloat(2.4f, 2.5f) * b * size,
                     Glow::TYPE_WARM);
        return;
    }
    case MapFlags::MAP_FLAGS_TREE_CANDLE: {
        // Lit by the world candle value of the online world events.
        if (!WorldEventsMgr::TreeCandleLit(x))
            return;
        draw(s.loc, s.idx, scale, s.rotation, 0.45f);
        Vector2 stretched{scale.X, scale.Y * Rand::GetRandomFloat(1, 1.09f)};
        draw(s.loc, s.idx, stretched, s.rotation, Rand::GetRandomFloat(0.5f, 0.7f));
        const bool mode = WorldEventsMgr::candleTreeMode;
        const Vector2 flameAt = screen(s.loc - Vector2{0, Rand::GetRandomFloat(30, 35)});
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, flameAt, mode ? 0.09f : 0.05f,
                     mode ? 0.1f : 0.04f, mode ? 0.05f : 0.02f, Rand::GetRandomFloat(1.95f, 2.0f) * size,
                     Glow::TYPE_WARM);
        return;
    }
    case MapFlags::MAP_FLAGS_BLUE_WAVES: {
        for (int k = 0; k < 10; k++) {
            float g = Frac(tm / (20 * PI) + k / 10.f) - 0.5f;
            float b = 0.35f * std::sin(x + (2 * g + 1) * 20 * PI + 3.7f * k);
            // Odd copies travel against the even ones, over 5000 units instead of 3000. A copy is
            // skipped while its sine is not positive, so it fades in and out and peaks at 0.35.
            Vector2 at = s.loc + Vector2{g * (k % 2 ? -5000.f : 3000.f), 0};
            Vector2 sp = screen(at);
            if (b <= 0 || sp.X < -380 || sp.X > viewW + 380)
                continue;
            Vector2 sc = scale * 0.5f;
            sc.Y += std::cos(x + (2 * g + 1) * 20 * PI + 3.7f * k) * 0.1f * size;
            t->Draw(sp, 1, sc, s.rotation + (k % 2 ? 0 : PI), b, b, b, 1);
        }
        return;
    }
    default: draw(s.loc, s.idx, scale, s.rotation, brite); return;
    }
}

// The debug overlays: runs `drawCell(x, y, screen position, play-plane scale)`
// for every cell in view, inside an alpha batch (its own when none is open).
template <class DrawCell>
void Map::ForEachCellInView(DrawCell&& drawCell) {
    // Does nothing unless showCol is on, so that switch governs the layer overlay as well as the
    // collision one.
    if (!DebugMgr::showCol || !SpriteTools::sprite || !SpriteTools::nullTex)
        return;
    bool own = !SpriteTools::sprite->IsBegun();
    if (own)
        SpriteTools::BeginAlpha();
    float size = ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    Vector2 tl = ScrollManager::GetRealLoc({0, 0}, 1), br = ScrollManager::GetRealLoc(ScrollManager::screenSize, 1);
    // The view's corners are turned into cells with a small margin and clamped to the map, so the
    // callback can look up its cell without checking bounds. Both ends are included in the loops.
    int x0 = std::max(CellX(tl.X) - 1, 0), y0 = std::max(CellY(tl.Y) - 1, 0);
    int x1 = std::min(CellX(br.X) + 2, xUnits - 1), y1 = std::min(CellY(br.Y) + 2, yUnits - 1);
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++)
            drawCell(x, y, ScrollManager::GetScreenLoc(Vector2{x * FCELL, y * float(CELL_H)}, 1), size);
    if (own)
        SpriteTools::End();
}

void Map::DrawCol() {
    ForEachCellInView([this](int x, int y, Vector2 p, float size) {
        int c = At(x, y).col;
        if (c == COL_NONE)
            return;
        const float w = FCELL * size, h = CELL_H * size;
        // Takes its rectangle in fractions of a cell: fx 0.88 with fw 0.12 is the strip along the
        // right edge. The minimum of one pixel keeps thin strips from vanishing when cells are
        // drawn small.
        auto fill = [&](Vector2 q, float fx, float fy, float fw, float fh, Color k) {
            Rectangle r{int(q.X + fx * w), int(q.Y + fy * h), std::max(1, int(fw * w)), std::max(1, int(fh * h))};
            SpriteTools::sprite->Draw(SpriteTools::nullTex, r, k);
        };
        Color red{0.5f, 0.05f, 0.05f, 0.5f}, green{0.05f, 0.5f, 0.1f, 0.5f}, blue{0.1f, 0.2f, 0.6f, 0.5f},
            magenta{0.5f, 0.05f, 0.5f, 0.5f};
        switch (c) {
        case COL_RISE:
        case COL_FALL:
            // Eight squares form a diagonal. For a rise the first sits at 7/8 of the cell's height
            // and the last at 0, so it climbs to the right; a fall runs the other way.
            for (int k = 0; k < 8; k++) {
                float fx = k / 8.f, fy = c == COL_RISE ? 1 - (k + 1) / 8.f : k / 8.f;
                fill(p, fx, fy, 0.125f, 0.125f, red);
            }
            break;
        case COL_SPIKES:
            for (int k = 0; k < 3; k++)
                fill(p, 0.15f + 0.3f * k, 0.2f, 0.1f, 0.8f, magenta);
            break;
        case COL_LEDGE: fill(p, 0, 0, 1, 0.12f, green); break;
        case COL_LEDGE_RISE:
        case COL_LEDGE_FALL:
        case COL_TRAPDOOR_RISE:
        case COL_TRAPDOOR_FALL: {
            // Relies on both trapdoor values being numbered from COL_TRAPDOOR_RISE up and both
            // ledge slopes below it. Trapdoors get an extra bar along the top.
            if (c >= COL_TRAPDOOR_RISE)
                fill(p, 0, 0, 1, 0.12f, green);
            bool rise = c == COL_LEDGE_RISE || c == COL_TRAPDOOR_RISE;
            for (int k = 0; k < 8; k++)
                fill(p, k / 8.f, rise ? 1 - (k + 1) / 8.f : k / 8.f, 0.125f, 0.125f, green);
            break;
        }
        case COL_LADDER_RIGHT: fill(p, 0.88f, 0, 0.12f, 1, green); fill(p, 0.5f, 0, 0.5f, 0.1f, green); break;
        case COL_LADDER_LEFT: fill(p, 0, 0, 0.12f, 1, green); fill(p, 0, 0, 0.5f, 0.1f, green); break;
        case COL_PLAT_TOP_LIMIT: fill(p, 0, 0, 1, 0.1f, blue); fill(p, 0.45f, 0, 0.1f, 1, blue); break;
        case COL_PLAT_BOTTOM_LIMIT: fill(p, 0, 0.9f, 1, 0.1f, blue); fill(p, 0.45f, 0, 0.1f, 1, blue); break;
        case COL_OBELISK_LIMIT: fill(p, 0, 0.45f, 1, 0.1f, magenta); fill(p, 0.45f, 0, 0.1f, 1, magenta); break;
        case COL_POISON: fill(p, 0, 0, 1, 1, green); break;
        case COL_PIPE_UP: fill(p, 0.3f, 0, 0.4f, 0.5f, green); break;
        case COL_PIPE_DOWN: fill(p, 0.3f, 0.5f, 0.4f, 0.5f, green); break;
        case COL_PIPE_RIGHT: fill(p, 0.5f, 0.3f, 0.5f, 0.4f, green); break;
        case COL_PIPE_LEFT: fill(p, 0, 0.3f, 0.5f, 0.4f, green); break;
        default: fill(p, 0, 0, 1, 1, red); break;
        }
    });
}

void Map::DrawLayers() {
    ForEachCellInView([this](int x, int y, Vector2 p, float size) {
        int k = At(x, y).layer;
        if (k == LAYER_OUTSIDE)
            return;
        // A colour of its own per kind, spread around the hue circle.
        float hue = k * 0.618034f;
        // Keeps the fraction only: kinds 1, 2 and 3 get hues of about 0.618, 0.236 and 0.854, so
        // neighbouring numbers look clearly different.
        hue -= std::floor(hue);
        Color c{0.5f + 0.5f * std::cos(2 * PI * hue), 0.5f + 0.5f * std::cos(2 * PI * (hue - 0.333f)),
                0.5f + 0.5f * std::cos(2 * PI * (hue - 0.667f)), 0.3f};
        Rectangle r{int(p.X), int(p.Y), std::max(1, int(FCELL * size)), std::max(1, int(CELL_H * size))};
        SpriteTools::sprite->Draw(SpriteTools::nullTex, r, c);
    });
}

namespace {
// The world map seen as a lob grid.
class MapLobGrid : public LobGrid {
public:
    // Holds a reference and copies nothing, so the map must outlive the grid and lookups see its
    // current cells.
    explicit MapLobGrid(const Map& map) : map(map) {}
    int XUnits() const override { return map.xUnits; }
    int YUnits() const override { return map.yUnits; }
    int GetCol(int cx, int cy) const override { return map.GetCol(cx, cy); }
    int GetCellLayer(int cx, int cy) const override { return map.GetLayer(cx, cy); }

private:
    const Map& map;
};

}  // namespace

// Passes the lob calculation on to Trig, with the map wrapped as a grid. Without a map it hands
// over a null grid. The wrapper lives on the stack and is gone when this returns.
Vector2 Map::GetLobVec(Vector2 orig, Vector2 goal, float speed, float lift, float gravity, float minY,
                       const Map* map) {
    if (!map)
        return Trig::GetLobVec(orig, goal, speed, lift, gravity, minY, static_cast<const LobGrid*>(nullptr));
    MapLobGrid grid(*map);
    return Trig::GetLobVec(orig, goal, speed, lift, gravity, minY, &grid);
}
