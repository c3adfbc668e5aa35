#pragma once

class Player;
class GraphicsDevice;

// A player's in-world menu (stores, statues, the skill tree).
class DialogMenuMgr {
public:
    static constexpr int LEVEL_SKILL_TREE = 6, LEVEL_SKILL_TREE_CONFIRM = 7;

    bool active = false;
    int level = 0;

    // The skill-tree screen renders its tree before the scene draws.
    void PrepareSkillTree(GraphicsDevice* device, Player* p);
};
