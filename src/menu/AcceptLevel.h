#pragma once
#include <array>
#include <string>

#include "menu/DialogMenuMgr.h"

class LootDef;

// The unlock or remove confirm over the skill tree: unlocking spends black
// pearls; removing spends as many gray pearls and gives the black ones back.
class AcceptLevel : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    static constexpr int TYPE_BLACK_PEARL = 0, TYPE_GRAY_PEARL = 1;

    AcceptLevel() {
        showParent = DialogMenuMgr::LEVEL_SKILL_TREE;
        horizontalButtons = true;
        hijackDraw = true;
    }

    int type = TYPE_BLACK_PEARL;
    int cost = 0;
    std::array<const LootDef*, 2> pearlDef{};
    std::array<std::string, 2> pearlStr{};

    void Init(int type, int cost, Player* p = nullptr);
    // The last step: the node bought or removed, the stats and the body
    // refreshed. False when the pearls are not there.
    bool Complete(Player* p);

    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
