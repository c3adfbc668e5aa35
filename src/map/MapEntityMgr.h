#pragma once

#include "platform/Types.h"

class Character;
class Map;

// Platforms, rot wood and blink blocks found on the middle layers.
class MapEntityMgr {
public:
    static constexpr int ROT_WOOD_INTACT = 0, ROT_WOOD_SHAKY = 1, ROT_WOOD_DESTROYED = 2;

    // At every map read: scans the middle layers for the segments it manages.
    void Init(Map& map);

    // The moving platform that catches a body stepping from `from` to `to`
    // (its y set onto the surface), -1 when none.
    int CheckPlatform(Character& c, Vector2 from, Vector2 to);
    // The phase of rot-wood piece `id` (ROT_WOOD_*); intact when unknown.
    int GetRotWoodPhase(int id) const;
    // Marks rot-wood piece `id` as stood on; false when it already was.
    bool StandOnRotWood(int id);
};
