#pragma once
#include <array>
#include <string>

// The world events ("death_hill", "candle_tree"): timed windows that would
// show a world message and light the candle tree. They are built with their
// windows but no event ever starts, so the candle-tree value stays 0 and its
// mode off.
class WorldEventsMgr {
public:
    static constexpr int TOTAL_EVENTS = 2;
    static constexpr float EVENT_WINDOW = 3600;

    struct WorldEvent {
        std::string name;
        float window = EVENT_WINDOW;
        bool active = false;
        float frame = 0;
    };

    static std::array<WorldEvent, TOTAL_EVENTS> events;
    inline static float candleTreeValue = 0;
    inline static bool candleTreeMode = false;

    static void Init();
    static void Update(float frameTime);
    // A world message while an event runs: none ever does.
    static void Draw();
    // A tree candle at x burns when the value passes its share, or in candle mode.
    static bool TreeCandleLit(float x);
};
