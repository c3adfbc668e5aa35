#pragma once
#include <string>

#include "content/LootDef.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/InvLoot.h"

// The drop confirm: for a stackable item the count, then the item is left on
// the ground as one pickup 50 px above the hero.
class DropYouSure : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1;

    DropYouSure() {
        horizontalButtons = true;
        hijackDraw = true;
    }

    LootDef lootDef;
    InvLoot invLoot;
    int dropInvIdx = -1;
    int count = 1;
    std::string lines;

    void Init(Player* p, const LootDef& def, const InvLoot& loot, int dropInvIdx);
    // Drops the items; false (the item kept) when the pickup pool is full.
    bool Drop(Player* p);
    // One fewer, one more (the Y and X keys, or a click on the box's arrows).
    void Lower(Player* p);
    void Raise(Player* p);

    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
