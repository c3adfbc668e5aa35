#pragma once
#include <vector>

// One node of the skill tree: what buying it gives.
struct SkillNode {
    int type = 0;    // SkillNode TYPE_*: item classes 0-16 and 25-28, stats 17-22, potions 23-24
    int value = 0;
    int img = -1;    // -1: a node without a picture, which gives nothing
};

// The skill tree's nodes, by index.
class SkillTree {
public:
    static constexpr int TYPE_STR = 17, TYPE_DEX = 18, TYPE_MAG = 19, TYPE_WIS = 20, TYPE_END = 21,
                         TYPE_WILL = 22, TYPE_HEALTH_POTIONS = 23, TYPE_MANA_POTIONS = 24;

    // AWAITS(skilltree): filled from "skilltree/data/skilltree.zsx" at content load.
    inline static std::vector<SkillNode> node;

    static const SkillNode* GetNode(int i) {
        return i >= 0 && i < static_cast<int>(node.size()) ? &node[i] : nullptr;
    }
    static void Reset() { node.clear(); }
};
