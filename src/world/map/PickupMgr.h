#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/map/Pickup.h"

class Player;

// The pickups lying in the world.
class PickupMgr {
public:
    static constexpr int MAX_PICKUPS = 256;

    std::array<Pickup, MAX_PICKUPS> pickup;
    float frame = 0;

    PickupMgr();
    void Clear();
    // Drops the items at a position: the slot, or -1 when all are used (the items are lost).
    int Drop(const std::vector<std::string>& keys, Vector2 at, const std::string& flag);
    // A boss's drops, given at once to the main and then to the co-op player.
    void DropAndPickup(const std::vector<std::string>& keys, const std::string& flag);
    // The pickup a player can take now, -1 when none.
    int GetPickup(const Player& p) const;
    // The player takes the pickup; one not dropped by a character also goes
    // to the other player in co-op.
    void Take(int slot, Player& p);
    // Drops the items at a position and hands them at once to the player and
    // to the other co-op player (a sack).
    void DropAndGive(const std::vector<std::string>& keys, Vector2 at, const std::string& flag, Player& p);
    void Update(float frameTime);
};
