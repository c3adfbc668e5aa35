#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"

class RecordReader;
class RecordWriter;

// One node of the skill tree: what buying it gives, what it costs, where it
// stands and which nodes it links to.
class SkillNode {
public:
    static constexpr int MAX_PARENTS = 2, LANGUAGES = 7;
    static constexpr int MAX_UPGRADES_PER_STAT_NODE = 5;
    static constexpr int TYPE_SWORD_CLASS = 0, TYPE_AXE_CLASS_DEP = 1, TYPE_MACE_CLASS = 2, TYPE_DAGGER_CLASS = 3,
                         TYPE_SPEAR_CLASS_DEP = 4, TYPE_SHIELD_CLASS = 5, TYPE_GREATSWORD_CLASS_DEP = 6,
                         TYPE_GREATAXE_CLASS_DEP = 7, TYPE_GREATHAMMER_CLASS = 8, TYPE_WHIP_CLASS = 9,
                         TYPE_STAFF_CLASS = 10, TYPE_BOW_CLASS = 11, TYPE_CROSSBOW_CLASS = 12,
                         TYPE_PISTOL_CLASS_DEP = 13, TYPE_POLEAXE_CLASS = 14, TYPE_HALBERD_CLASS_DEP = 15,
                         TYPE_ARMOR_CLASS = 16, TYPE_STR = 17, TYPE_DEX = 18, TYPE_MAG = 19, TYPE_WIS = 20,
                         TYPE_END = 21, TYPE_WILL = 22, TYPE_HEALTH_POT = 23, TYPE_MANA_POT = 24,
                         TYPE_PRAYER_CLASS = 25, TYPE_MAGIC_CLASS = 26, TYPE_WAND_CLASS = 27,
                         TYPE_LIGHT_ARMOR_CLASS = 28, TOTAL_CLASSES = 29;

    SkillNode() = default;
    SkillNode(int type, int value, int img) : type(type), value(value), img(img) {}

    std::string name;
    std::array<std::string, LANGUAGES> title{}, desc{}, baseDesc{};
    std::string titleStr;
    // Wrapped description lines, filled by the skill-tree screen.
    std::vector<std::string> descStr, baseDescStr;
    int ID = 0;
    int type = 0;
    int value = 0;   // class nodes: the class level given (the one below is needed first)
    int cost = 1;
    std::array<int, MAX_PARENTS> parent{-1, -1};
    Vector2 loc;
    int img = -1;    // icon cell; -1: a node that is not shown and gives nothing
    int max = 1;     // how many times it can be taken

    // Class nodes need the class level below their value.
    static bool IsClassType(int type) { return (type >= 0 && type <= 16) || type == 25 || type == 26 || type == 28; }
    static bool IsStatType(int type) { return type >= TYPE_STR && type <= TYPE_WILL; }
    // The `max` rule: 1 above cost 1, else 5 for the stat nodes and 1 for the rest.
    static int MaxFor(int type, int cost) {
        if (cost > 1) return 1;
        return IsStatType(type) ? MAX_UPGRADES_PER_STAT_NODE : 1;
    }
};

// A decorative image behind the nodes, a cell of the logo-segments sheet.
struct SkillImg {
    int img = 0;
    Vector2 loc;
    float rotation = 0;
    Vector2 scale{1, 1};
};

// The one skill tree, read at start-up from "skilltree/data/skilltree.zsx".
//
// File (little-endian): int32 node count; per node its name, 21 texts (title,
// desc and baseDesc of languages 0 to 6), type, value, cost, parent 0 and 1
// (int32), loc x, y (float32), img (int32); then int32 image count and per
// image img (int32), loc x, y, rotation, scale x, y (float32).
class SkillTree {
public:
    // The most nodes a character can hold unlocked.
    static constexpr int MAX_TREE_UNLOCKS = 500;
    static constexpr const char* TREE_PATH = "skilltree/data/skilltree.zsx";
    static constexpr int START_NODE = 16;
    // Kept for the stat sheet's callers.
    static constexpr int TYPE_STR = SkillNode::TYPE_STR, TYPE_DEX = SkillNode::TYPE_DEX, TYPE_MAG = SkillNode::TYPE_MAG,
                         TYPE_WIS = SkillNode::TYPE_WIS, TYPE_END = SkillNode::TYPE_END,
                         TYPE_WILL = SkillNode::TYPE_WILL, TYPE_HEALTH_POTIONS = SkillNode::TYPE_HEALTH_POT,
                         TYPE_MANA_POTIONS = SkillNode::TYPE_MANA_POT;

    inline static std::vector<SkillNode> nodes;
    inline static std::vector<SkillImg> imgs;
    inline static std::string loadError;

    // Reads the file on the content thread; false (tree empty, one console
    // line) when it is missing or damaged.
    static bool Init();
    static bool Read(RecordReader& reader);
    static void Write(RecordWriter& writer);
    // Titles in the current language (after the language changes).
    static void RefreshTitles();

    static const SkillNode* GetNode(int i) {
        return i >= 0 && i < static_cast<int>(nodes.size()) ? &nodes[i] : nullptr;
    }
    // The start node, clamped to the nodes read (-1 for an empty tree).
    static int StartNode() { return nodes.empty() ? -1 : std::min(START_NODE, static_cast<int>(nodes.size()) - 1); }
    static void Reset() {
        nodes.clear();
        imgs.clear();
        loadError.clear();
    }
};
