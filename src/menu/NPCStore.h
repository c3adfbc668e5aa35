#pragma once
#include <string>
#include <vector>

class Player;

// Runs a node's store script: a service keyword, or a shop list filtered by
// the player's standing and flags.
class NPCStore {
public:
    // The service keywords a script may open with; "captainstabbed" is a
    // prefix (its argument follows).
    static constexpr const char* KEYWORDS[] = {"transmute", "upgrade",        "sell",     "fasttravel", "cleanse",
                                               "forgivesin", "hire",          "workmenu", "fightmode",  "captainstabbed",
                                               "takehelm",  "saileast",       "sailwest"};
    static constexpr int TOTAL_KEYWORDS = int(sizeof(KEYWORDS) / sizeof(KEYWORDS[0]));
    static constexpr int KEYWORD_CAPTAIN_STABBED = 9;
    static void DoStore(Player* p, const std::vector<std::string>& store);
    static void DoCaptainStabbing(Player* p);
    // The items a shop list offers the player, in script order, each once.
    static std::vector<std::string> GetShopList(Player* p, const std::vector<std::string>& store);
    // Whether a script's first entry is a service keyword (any other first
    // entry, a directive included, makes the script a shop list).
    static bool IsKeyword(const std::string& first);
    // The node a "returnlevel" directive names (its second word), or "" when
    // the entry is no such directive or names none.
    static std::string ReturnLevelTarget(const std::string& entry);
};
