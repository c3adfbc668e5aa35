/*
 * Builds the platforms, rot wood and blink blocks from flagged segments on two map layers, then
 * moves, draws and looks them up. Init empties the tables and passes each segment with a valid
 * map-sheet cell to ScanSeg, which fills the next free slot according to the cell's flag. The scan
 * also writes into the map: rot wood puts its slot number into the collision grid, and boss
 * candles register their flag with the trigger manager. Used slots run from 0 without gaps, so the
 * counts bound the loops and lookups, and an index holds until the next Clear.
 */
#include "world/map/MapEntityMgr.h"

#include "world/character/Character.h"
#include "core/GameConsole.h"
#include "gfx/Textures.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/online/Stats.h"

MapEntityMgr::MapEntityMgr() {
    for (int i = 0; i < MAX_PLATFORMS; i++)
        platform[size_t(i)].ID = i;
    for (int i = 0; i < MAX_ROT_WOOD; i++)
        rotWood[size_t(i)].ID = i;
}

// Rebuilds each slot with its own index as ID, so no state of the previous map survives. The bases
// array keeps its old entries, but with baseCount at 0 they are not looked at and get overwritten.
void MapEntityMgr::Clear() {
    for (int i = 0; i < MAX_PLATFORMS; i++)
        platform[size_t(i)] = MapPlatform(i);
    for (int i = 0; i < MAX_ROT_WOOD; i++)
        rotWood[size_t(i)] = RotWood(i);
    platformCount = rotWoodCount = baseCount = 0;
}

void MapEntityMgr::Init(Map& map) {
    Clear();
    // The statistics table is built by the first scan of a run and then closed.
    Stats::Init();
    // A plat can attach only to a base scanned before it, so this layer order and the segment
    // order within a layer decide which bases it can find.
    for (int layer : {Layer::I_MID, Layer::O_MID}) {
        const auto& segs = map.layer[layer].seg;
        for (int i = 0; i < int(segs.size()); i++) {
            const Seg& s = segs[size_t(i)];
            XTexture* t = Textures::Get(s.textureIdx);
            if (!t || t->type != XTexture::TYPE_MAP || !t->HasCell(s.idx))
                continue;
            ScanSeg(map, layer, i, t->cell[size_t(s.idx)].flags);
        }
    }
    Stats::Finalize();
}

void MapEntityMgr::ScanSeg(Map& map, int layer, int segIdx, int flag) {
    const Seg& s = map.layer[layer].seg[size_t(segIdx)];
    switch (flag) {
    case MapFlags::MAP_FLAGS_V_ELEVATOR_X3:
    case MapFlags::MAP_FLAGS_H_ELEVATOR_X3:
    case MapFlags::MAP_FLAGS_RIGHT_SKIFF:
    case MapFlags::MAP_FLAGS_LEFT_SKIFF: {
        if (platformCount >= MAX_PLATFORMS) {
            GameConsole::WriteLine("Out of platforms!");
            return;
        }
        const int type = flag == MapFlags::MAP_FLAGS_V_ELEVATOR_X3   ? MapPlatform::TYPE_VERTICAL
                         : flag == MapFlags::MAP_FLAGS_H_ELEVATOR_X3 ? MapPlatform::TYPE_HORIZONTAL
                         : flag == MapFlags::MAP_FLAGS_LEFT_SKIFF    ? MapPlatform::TYPE_SKIFF_LEFT
                                                                     : MapPlatform::TYPE_SKIFF_RIGHT;
        // The slot counts only when Init accepts the segment. A refused one is rebuilt, so the
        // next candidate starts from default values.
        if (platform[size_t(platformCount)].Init(map, segIdx, layer, type))
            platformCount++;
        else
            platform[size_t(platformCount)] = MapPlatform(platformCount);
        return;
    }
    case MapFlags::MAP_FLAGS_BOSS_CANDLES:
        Stats::AddBoss(s.strFlag);
        // emplace leaves an existing entry alone, so several candles with one flag share a single
        // entry.
        if (!s.strFlag.empty())
            map.triggerMgr.bossFlagToArenaIdx.emplace(s.strFlag, -1);
        return;
    case MapFlags::MAP_FLAGS_SPIN_BASE:
    case MapFlags::MAP_FLAGS_WATERWHEEL_BASE:
        if (baseCount < int(bases.size()))
            bases[size_t(baseCount++)] = Base{segIdx, layer, flag, 0, s.loc};
        return;
    case MapFlags::MAP_FLAGS_SPIN_PLAT:
    case MapFlags::MAP_FLAGS_WATERWHEEL_PLAT: {
        const bool spin = flag == MapFlags::MAP_FLAGS_SPIN_PLAT;
        const int baseFlag = spin ? MapFlags::MAP_FLAGS_SPIN_BASE : MapFlags::MAP_FLAGS_WATERWHEEL_BASE;
        // A full base is passed over: a fifth spin plat goes to the nearest other spin base with
        // room.
        const int most = spin ? 4 : 6;
        int best = -1;
        float bestD = 0;
        for (int b = 0; b < baseCount; b++) {
            const Base& base = bases[size_t(b)];
            if (base.flag != baseFlag || base.children >= most)
                continue;
            const Vector2 d = base.loc - s.loc;
            const float dd = d.X * d.X + d.Y * d.Y;
            // Squared distances are enough for comparing. The strict test gives a tie to the base
            // scanned first.
            if (best < 0 || dd < bestD) {
                best = b;
                bestD = dd;
            }
        }
        if (best < 0 || platformCount >= MAX_PLATFORMS)
            return;
        Base& base = bases[size_t(best)];
        // The child number is passed before it is raised, so the plats of one base get 0, 1, 2 and
        // so on in scan order.
        platform[size_t(platformCount)].InitChildPlat(map, segIdx, layer, base.seg, base.layer, base.children,
                                                      spin ? MapPlatform::TYPE_SPIN : MapPlatform::TYPE_WHEEL);
        platformCount++;
        base.children++;
        return;
    }
    case MapFlags::MAP_FLAGS_ROT_WOOD:
        if (rotWoodCount >= MAX_ROT_WOOD) {
            GameConsole::WriteLine("Rotwood overrun!");
            return;
        }
        {
            const int x = Map::CellX(s.loc.X), y = Map::CellY(s.loc.Y);
            if (!map.InBounds(x, y))
                return;
            rotWood[size_t(rotWoodCount)].Init(x, y, layer);
            // The cell names its piece: slot 7 becomes code 107. The last of 320 slots gives 419,
            // well below COL_ROT_WOOD_END_IDX. A second piece in the same cell replaces the first
            // one's code.
            map.At(x, y).col = Map::COL_ROT_WOOD_START_IDX + rotWoodCount;
            rotWoodCount++;
        }
        return;
    default:
        // The range takes in each value between the two blink flags, so a new flag numbered
        // between them would also become a blink block.
        if ((flag >= MapFlags::MAP_FLAGS_BLINK_MAIN_1 && flag <= MapFlags::MAP_FLAGS_BLINK_QUICK_6) ||
            flag == MapFlags::MAP_FLAGS_RED_BLOCKER || flag == MapFlags::MAP_FLAGS_BLUE_ETHEREAL)
            BlinkPlatMgr::InitSeg(map, s.loc, flag);
        return;
    }
}

void MapEntityMgr::Update(Map& map, float frameTime) {
    for (int i = 0; i < platformCount; i++)
        platform[size_t(i)].Update(map, frameTime);
    for (int i = 0; i < rotWoodCount; i++)
        rotWood[size_t(i)].Update(frameTime);
    BlinkPlatMgr::Update(frameTime);
}

void MapEntityMgr::Draw(Map& map, int layer, float alpha) {
    for (int i = 0; i < platformCount; i++)
        if (platform[size_t(i)].layerIdx == layer)
            platform[size_t(i)].Draw(map, alpha);
    for (int i = 0; i < rotWoodCount; i++)
        if (rotWood[size_t(i)].layerIdx == layer)
            rotWood[size_t(i)].Draw(alpha);
}

// The first platform in slot order wins. On a miss c.platform is not reset here, so the caller has
// to deal with an old index.
int MapEntityMgr::CheckPlatform(Character& c, Vector2 from, Vector2 to) {
    for (int i = 0; i < platformCount; i++)
        if (platform[size_t(i)].CheckLand(c, from, to)) {
            c.platform = i;
            return i;
        }
    return -1;
}

bool MapEntityMgr::OnActiveSkiff(const Character& c) {
    const MapPlatform* p = GetPlatform(c.platform);
    return p && p->IsSkiff() && p->active;
}

void MapEntityMgr::SwitchOn(const std::string& name) {
    for (int i = 0; i < platformCount; i++)
        if (!platform[size_t(i)].platName.empty() && platform[size_t(i)].platName == name)
            platform[size_t(i)].active = true;
}

int MapEntityMgr::GetRotWoodPhase(int id) const {
    return id >= 0 && id < rotWoodCount ? rotWood[size_t(id)].phase : ROT_WOOD_INTACT;
}

// An id outside the pieces in use also gives false, so false alone does not prove that the piece
// was stood on before.
bool MapEntityMgr::StandOnRotWood(int id) {
    RotWood* w = GetRotWood(id);
    return w && w->Stand();
}
