#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

// What breaking a prop produces: debris, smoke, flame or dust, or its sound.
struct SmashSpawn {
    Vector2 loc;          // offset from the prop
    Vector2 locRange;     // random spread of the offset
    Vector2 traj;         // initial velocity
    Vector2 trajRange;    // random spread of the velocity
    int type = 0;         // SmashDef::TYPE_*
    int idx = 0;          // the sub-kind, such as the debris cell
    int count = 1;        // at least 1
    float rotation = 0.0f;
};

// One kind of breakable prop (crate, pot, candle...): its cell in the
// "smashables" sheet, its hit box and what breaking it spawns.
class SmashDef {
public:
    static constexpr int TYPE_SMASHBIT = 0;
    static constexpr int TYPE_SMOKE = 1;
    static constexpr int TYPE_CANDLE = 2;
    static constexpr int TYPE_FIREPLACE = 3;
    static constexpr int TYPE_DUST = 4;
    static constexpr int TYPE_WOOD_SND = 5;
    static constexpr int TYPE_POTTERY_SND = 6;
    static constexpr int TYPE_STONE_SND = 7;
    static constexpr int TYPE_METAL_SND = 8;
    static constexpr int PARTICLE_IDX_NORMAL = 0;
    static constexpr int PARTICLE_IDX_10HP = 1;
    static constexpr int PARTICLE_IDX_20HP = 2;
    static constexpr int PARTICLE_IDX_90HP = 3;

    static constexpr int TOTAL_SPAWNS = 32;

    std::string name;
    int image = 0;
    Vector2 size;
    int totalSpawns = 0;   // how many of the spawn slots are used
    std::array<SmashSpawn, TOTAL_SPAWNS> spawn;
};
