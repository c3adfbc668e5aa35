#pragma once
#include <algorithm>
#include <vector>

#include "platform/Types.h"

class Player;

// The list of recent pickups on the HUD: seven entries shown at a time for
// three seconds each, the same item picked up again merged into its entry.
// The list itself lives in the player record; these operate on it.
class PlayerDrawPickups {
public:
    static constexpr float SHOW_FRAME = 3;
    static constexpr int SHOWN = 7;

    Player* p = nullptr;

    // Adds a pickup, making the list (with its three-second clock) when absent.
    // An entry of the same item takes the new slot and the summed count and
    // keeps its timer; otherwise a new entry flies in.
    template <class Pickup>
    static void AddPickup(std::vector<Pickup>& list, bool& exists, float& frame, int idx, int category,
                          int catalogIdx, int count) {
        if (!exists) {
            list.clear();
            exists = true;
            frame = SHOW_FRAME;
        }
        for (Pickup& e : list)
            if (e.category == category && e.catalogIdx == catalogIdx) {
                e.invIdx = idx;
                e.count += count;
                return;
            }
        Pickup e{};
        e.invIdx = idx;
        e.category = category;
        e.catalogIdx = catalogIdx;
        e.count = count;
        e.inFrame = 1;
        list.push_back(e);
    }

    // One frame of the list's clock: the shown seven fly in; when the clock
    // runs out they leave and the next seven get three seconds, or the list
    // goes when nothing is left.
    template <class Pickup>
    static void Age(std::vector<Pickup>& list, bool& exists, float& frame, float frameTime) {
        if (!exists)
            return;
        frame -= frameTime;
        const size_t shown = std::min(list.size(), size_t(SHOWN));
        for (size_t i = 0; i < shown; ++i)
            list[i].inFrame = std::max(0.f, list[i].inFrame - 5 * frameTime);
        if (frame > 0)
            return;
        list.erase(list.begin(), list.begin() + long(shown));
        if (list.empty()) {
            exists = false;
            frame = 0;
        } else {
            frame = SHOW_FRAME;
        }
    }

    // The list's alpha: fading over its first and last quarter second.
    static float ListAlpha(float frame) {
        if (frame > SHOW_FRAME - 0.25f)
            return std::clamp(4 * (SHOW_FRAME - frame), 0.f, 1.f);
        if (frame < 0.25f)
            return std::clamp(4 * frame, 0.f, 1.f);
        return 1;
    }

    void DrawGoldAndOrul(float scale, Rectangle rect);
    void DrawPickups(float scale, bool flip);
};
