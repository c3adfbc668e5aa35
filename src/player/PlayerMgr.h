/*
 * Holds the player records in static storage; Get hands out pointers into it, or null for a bad
 * index or before inited is true.
 */
#pragma once
#include <array>

#include "player/Player.h"

// The four player records for the whole run.
class PlayerMgr {
public:
    static constexpr int MAX_PLAYERS = 4;
    inline static std::array<Player, MAX_PLAYERS> player{};
    inline static bool inited = false;
    inline static int updateCount = 0;

    static void Init();
    static void Reset();
    static void Update();
    static Player* Get(int idx) { return inited && idx >= 0 && idx < MAX_PLAYERS ? &player[idx] : nullptr; }
};
