#pragma once
#include <string>
#include <vector>

class Player;

// Runs a node's store script: a service keyword, or a shop list filtered by
// the player's standing and flags.
class NPCStore {
public:
    static void DoStore(Player* p, const std::vector<std::string>& store);
    static void DoCaptainStabbing(Player* p);
    // The items a shop list offers the player, in script order, each once.
    static std::vector<std::string> GetShopList(Player* p, const std::vector<std::string>& store);
};
