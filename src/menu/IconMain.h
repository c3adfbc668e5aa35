#pragma once
#include "menu/DialogMenuMgr.h"

class Aldrene;

// The statue menu of an Aldrene: level up, the skill tree, the creed oath
// (for one not yet of the creed) or an offering (for a member).
class IconMain : public DialogMenuLevel {
public:
    static constexpr int LEVEL_UP = 0, SKILL_TREE = 1, STATUE_STUFF = 2, DONE = 3;
    static constexpr int LONG_TAKE_OATH = 0, LONG_LEVEL_UP = 1, LONG_SKILL_TREE = 2, LONG_DONE = 3;
    static constexpr int APOS_LEVEL_UP = 0, APOS_SKILL_TREE = 1, APOS_DONE = 2;
    // What an entry does, whatever the layout.
    static constexpr int ACTION_LEVEL_UP = 0, ACTION_SKILL_TREE = 1, ACTION_OFFERING = 2, ACTION_DONE = 3,
                         ACTION_OATH = 4;

    bool longMenu = false, aposMenu = false;

    void Init(Player* p);
    // The action of an entry of the current layout.
    int Action(int entry) const;
    // The Aldrene the player's character stands in, or none.
    static Aldrene* AldreneOf(const Player* p);
    // The player's level in the Aldrene's creed (0 outside one).
    static int CreedLevelAt(const Player* p, const Aldrene* a);

    void Select(Player* p) override;
    void Cancel(Player* p) override;
};
