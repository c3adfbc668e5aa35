#pragma once
#include <array>

#include "platform/Types.h"

class Character;
class Player;

// The full-screen moments of a player's timed events: level-up, rune found,
// zone entered and the item-upgrade presentation.
class PlayerDrawOverlays {
public:
    struct UpgradeWisp {
        Vector2 loc, traj;
        float frame = 0, rotation = 0, rDir = 0;
        int idx = 0;
    };
    static constexpr int TOTAL_WISPS = 32;

    Player* p = nullptr;
    std::array<UpgradeWisp, TOTAL_WISPS> upgradeWisp{};

    // The zone banner's alpha for its clock.
    static float ZoneAlpha(float frame);
    // The streak rings' alpha at t = the overlay clock - 2: 1 - t / 3, faded
    // in by t / 0.5 over the last half second before the payment.
    static float StreakAlpha(float t);
    void LaunchWisps(Vector2 at);
    void UpdateWisps(float frameTime);
    void DrawUpgradeGlows(float scale);
    void DrawLevelup(const Character& c);
    void DrawRuneGet(const Character& c);
    void DrawZoneTransition(Vector2 bR);
    // The pointer toward whoever holds the player's lost orul, and its sparkles.
    void DrawOrulOwner(const Character& c);
};
