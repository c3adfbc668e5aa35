#pragma once
#include <string>
#include <vector>

#include "platform/Types.h"
#include "world/player/InvLoot.h"

class Player;

// A bundle of items lying in the world, taken with the use key.
class Pickup {
public:
    static constexpr const char* PICKED_UP = "_pkp";
    static constexpr const char* MAIN_ONLY = "#mhp#";
    static constexpr const char* COOP_ONLY = "#chp#";

    int ID = 0;
    bool exists = false;
    Vector2 loc;
    std::vector<InvLoot> loot;
    std::string flag;
    bool isSharedDrop = false;
    bool droppedByCharacter = false;

    explicit Pickup(int id = 0) : ID(id) {}
    void Set(const std::vector<std::string>& keys, Vector2 at, const std::string& flag);
    // Hands the items to the player (see the rules of shared and flagged drops).
    void AddToInv(Player& p);
    // Whether an item goes to a co-op partner as itself.
    static bool IsShared(const InvLoot& item);
    // The item key and count of "key/count"; a count that is not a positive number counts 1.
    static void SplitKey(const std::string& key, std::string& name, int& count);
};
