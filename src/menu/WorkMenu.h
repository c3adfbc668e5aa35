#pragma once
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"
#include "world/player/InvLoot.h"

// Creed work at an Aldrene: items turned in for devotion in the Aldrene's
// creed, each work once, and a creed item strengthened for it.
class WorkMenu : public DialogMenuLevel {
public:
    static constexpr float ROW_HEIGHT = 80, WINDOW = 260;
    static constexpr const char* WORK_FLAG = "#wi#_";

    struct WorkItem {
        InvLoot loot;
        bool hasLoot = false;
        int count = 0, devotion = 0;
        float alpha = 0;
        std::string title;
        int idx = 0;
    };

    WorkMenu() { hijackDraw = hijackUpdate = true; }

    std::vector<WorkItem> workItem;
    float scroll = 0;
    int selItem = 0;
    std::vector<std::string> reserveList;

    // Parses "name/count devotion"; one that does not parse has count 0 and no item.
    static WorkItem Parse(const std::string& entry, int idx);
    static std::string WorkFlag(int creed, const WorkItem& w);
    // The creed of the Aldrene the player's character stands in, -1 outside one.
    static int StandingCreed(const Player* p);

    void Init(Player* p, const std::vector<std::string>& items);
    // The selected work item with its required count.
    InvLoot GetCost(Player* p) const;
    void TurnInItem(Player* p);
    static void PurgeWork(Player* p, int creed);

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};

// The creed items one work may strengthen.
class WorkUpgrade : public DialogMenuLevel {
public:
    static constexpr int PAGE_LIST = 0, PAGE_DETAILS = 1;
    struct UpgradeItem {
        InvLoot loot;
        float alpha = 0;
        std::string title;
    };
    WorkUpgrade() {
        hijackDraw = hijackUpdate = true;
        showParent = DialogMenuMgr::LEVEL_WORK;
    }
    std::vector<UpgradeItem> upgradeItem;
    float scroll = 0;
    int selItem = 0;
    int page = PAGE_LIST;
    std::vector<std::string> description;
    float descScroll = 0;

    void Init(Player* p);
    InvLoot GetOutLoot(Player* p) const;
    // The largest description scroll (never below 0).
    float MaxDescScroll() const;

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};

// The turn-in confirm: the work item against the creed item.
class AcceptWork : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;
    AcceptWork() {
        horizontalButtons = true;
        hijackDraw = true;
    }
    InvLoot costLoot, outLoot;
    std::vector<std::string> desc;
    void Init(Player* p);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
