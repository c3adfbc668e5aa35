#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/LootDef.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/InvLoot.h"

// The smith's upgrade and the alchemist's transmutation: a grid of the
// player's eligible weapons, shields and armour by category tab, and a
// detail page with the cost and the result.
class Upgrades : public DialogMenuLevel {
public:
    static constexpr int UPGRADE_TRANSMUTE = 0, UPGRADE_UPGRADE = 1;
    static constexpr int PAGE_GRID = 0, PAGE_DETAIL = 3;
    static constexpr int COLUMNS = 4;
    static constexpr float ROW_HEIGHT = 56, WINDOW = 280;

    struct TransmutationOutLoot {
        InvLoot requiredLoot, catalystLoot, outLoot;
        int orulCost = 0, reqCount = 0;
    };

    Upgrades() { hijackDraw = hijackUpdate = true; }

    int upgradeType = UPGRADE_UPGRADE;
    std::vector<std::string> srcLootInvStr;
    std::vector<int> srcLootInvIdx;
    std::vector<int> categories;
    int selCategory = 0;
    float catScroll = 0;
    std::vector<LootDef> lootDef;
    std::vector<InvLoot> invLoot;
    std::vector<int> lootInvIdx;
    std::vector<float> itemAlpha;
    int selItem = 0;
    int page = PAGE_GRID;
    int selMaterial = 0;
    // Upgrade: the material the next level needs (empty until worked out, or
    // when no catalog item matches).
    std::optional<InvLoot> reqUpgradeLoot;
    bool reqKnown = false;
    std::vector<TransmutationOutLoot> transOutLoot;
    bool transKnown = false;
    InvLoot compareLoot;
    float scroll = 0, upgradeScroll = 0;
    // The upgrade levels beside the panel: a ladder of six boxes from
    // upgradeScroll up, the item's level lit and the next one marked.
    static constexpr int STRIP_LEVELS = 6;
    static constexpr float STRIP_BOX = 44;
    void DrawUpgradeStrip(Rectangle panel, float scale, float a) const;
    int returnLevel = DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG;
    float arrowFrame = 0;

    void Init(Player* p, int returnLevel, int upgradeType);
    void SetLootFromCategory(Player* p);

    static int GetAltType(int category, int type);
    // Whether catalog item t is a transmutation target of the source s for this player.
    static bool IsTarget(const LootDef& t, const LootDef& s, const Player* p);
    // The targets of a source, in catalog order.
    static std::vector<const LootDef*> Targets(const LootDef& s, const Player* p);
    // The material an item at this level needs, none when the catalog has no match.
    static std::optional<InvLoot> UpgradeMaterial(const LootDef& def, int level);
    // Whether the player can pay for the operation on the detail page.
    bool CanAfford(const Player* p) const;
    // Works the requirements and the preview out (once per visit of the detail page).
    void WorkOutRequirements(Player* p);

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;

private:
    void Accept(Player* p);
};

// The smith's confirm over the upgrade screen.
class AcceptUpgrade : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    AcceptUpgrade();
    InvLoot reqLoot, upgradeLoot;
    int invIdx = -1, reqCount = 0, cost = 0;
    std::vector<std::string> lines;
    void Init(Player* p, const InvLoot& reqLoot, const InvLoot& compareLoot, int invIdx, int reqCount, int cost);
    // Spends and raises the item; false when anything is missing.
    bool Complete(Player* p);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};

// The alchemist's confirm over the upgrade screen.
class AcceptTransmutation : public DialogMenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    AcceptTransmutation();
    InvLoot reqLoot, catalystLoot, upgradeLoot;
    int invIdx = -1, reqCount = 0, cost = 0;
    std::vector<std::string> lines;
    void Init(Player* p, bool canWeild, const InvLoot& reqLoot, const InvLoot& catalystLoot, const InvLoot& compareLoot,
              int invIdx, int reqCount, int cost);
    bool Complete(Player* p);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
