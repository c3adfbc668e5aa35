#pragma once
#include <set>
#include <string>
#include <utility>

class Player;

// Walks an NPC's dialogue tree: start nodes, flag redirects, pages,
// questions, gifts and store scripts. The position in the tree lives in the
// player's dialog box.
class NPCDialogCatalog {
public:
    // Redirect hops followed before a chain is taken for a loop.
    static constexpr int MAX_REDIRECTS = 64;
    // The nodes play reached (tree, node: the one spoken after its redirects)
    // since the record was last cleared, for the content census.
    inline static std::set<std::pair<int, int>> nodesReached;

    static void Activate(Player* p, int npcIdx);
    static void DoDialog(int dialogIdx, int nodeIdx, Player* p, int npcIdx);
    static void FinishDialog(Player* p);
    static void KillDialog(Player* p);
    static void QuestionSelect(Player* p, const std::string& item);
    // The start node of a tree for the player (-1 for an empty tree).
    static int GetStartNode(int dialogIdx, Player* p);
    // Hands an item to the player (creed icons set the creed, runes brand).
    static void GiveItem(Player* p, const std::string& name);
};
