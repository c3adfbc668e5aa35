/*
 * Runs out two timed event windows and decides which tree candles burn.
 */
#include "world/online/WorldEventsMgr.h"

std::array<WorldEventsMgr::WorldEvent, WorldEventsMgr::TOTAL_EVENTS> WorldEventsMgr::events;

void WorldEventsMgr::Init() {
    events[0] = WorldEvent{"death_hill", EVENT_WINDOW, false, 0};
    events[1] = WorldEvent{"candle_tree", EVENT_WINDOW, false, 0};
    candleTreeValue = 0;
    candleTreeMode = false;
}

void WorldEventsMgr::Update(float frameTime) {
    for (WorldEvent& e : events)
        if (e.active) {
            e.frame += frameTime;
            if (e.frame >= e.window) e.active = false;
        }
}

void WorldEventsMgr::Draw() {}

// At value 0.5, x = 47 leaves 7, a share of 0.35, and burns; x = 55 leaves 15, 0.75, and stays
// dark.
bool WorldEventsMgr::TreeCandleLit(float x) {
    return candleTreeMode || candleTreeValue > static_cast<float>(static_cast<int>(x) % 20) / 20.0f;
}
