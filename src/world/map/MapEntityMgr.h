#pragma once
#include <array>

#include "world/map/MapPlatform.h"
#include "world/map/RotWood.h"
#include "platform/Types.h"

class Character;
class Map;

// Platforms, rot wood and blink blocks found on the middle layers.
class MapEntityMgr {
public:
    static constexpr int MAX_PLATFORMS = 32, MAX_ROT_WOOD = 320;
    static constexpr int ROT_WOOD_INTACT = RotWood::PHASE_INTACT, ROT_WOOD_SHAKY = RotWood::PHASE_SHAKY,
                         ROT_WOOD_DESTROYED = RotWood::PHASE_DESTROYED;

    std::array<MapPlatform, MAX_PLATFORMS> platform;
    int platformCount = 0;
    std::array<RotWood, MAX_ROT_WOOD> rotWood;
    int rotWoodCount = 0;

    MapEntityMgr();

    // At every map read: scans layer 15, then layer 5, for the segments it manages.
    void Init(Map& map);
    // One segment of the scan with its cell's flag.
    void ScanSeg(Map& map, int layer, int segIdx, int flag);
    void Clear();
    void Update(Map& map, float frameTime);
    // The platforms and rot wood of layer 5 or 15.
    void Draw(Map& map, int layer, float alpha);

    // The moving platform that catches a body stepping from `from` to `to`
    // (its y set onto the surface and its `platform` set), -1 when none.
    int CheckPlatform(Character& c, Vector2 from, Vector2 to);
    MapPlatform* GetPlatform(int idx) { return idx >= 0 && idx < platformCount ? &platform[size_t(idx)] : nullptr; }
    // Whether a character rides an active skiff.
    bool OnActiveSkiff(const Character& c);
    // Switches on every elevator of that name.
    void SwitchOn(const std::string& name);
    // The phase of rot-wood piece `id` (ROT_WOOD_*); intact when unknown.
    int GetRotWoodPhase(int id) const;
    RotWood* GetRotWood(int id) { return id >= 0 && id < rotWoodCount ? &rotWood[size_t(id)] : nullptr; }
    // Marks rot-wood piece `id` as stood on; false when it already was.
    bool StandOnRotWood(int id);

private:
    struct Base {
        int seg = -1, layer = 5, flag = 0, children = 0;
        Vector2 loc;
    };
    std::array<Base, 64> bases;
    int baseCount = 0;
};
