#pragma once
#include <map>
#include <string>

// The game's side of the online services: at the start of a game the world
// values (counters named by the flags of the map's top layer) are built, and
// every playing update runs the world events and values.
class GameServicesMgr {
public:
    static constexpr int WORLD_VALUE_LAYER = 19;

    inline static std::map<std::string, int> worldValues;
    inline static bool started = false;

    static void Init();
    static void Start();
    static void Update();
    static void Reset();
};
