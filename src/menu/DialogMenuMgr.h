#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class GraphicsDevice;
class LootDef;
class Player;

// One entry of an in-world screen. An option text of the form
// "text|item" asks for that item: the entry shows the give text when the
// owner carries the item, else the need text, locked.
class DialogMenuItem {
public:
    static constexpr int LOCK_CHAR = 129;

    int selX = 0;
    float sel = 0;
    bool locked = false;
    bool inactive = false;
    std::vector<std::string> str;
    std::string lockStr;
    std::string giveStr;   // empty: not a give-item option
    const LootDef* lDef = nullptr;
    int idx = 0;

    DialogMenuItem() = default;
    DialogMenuItem(int idx, const std::string& str, Player* p);
    DialogMenuItem(int idx, const std::string& str, const std::string& localStr, Player* p);
    void Init(int idx, std::string str, std::string localStr, Player* p);
    // What the entry shows: the lock text, else the give text, else its text.
    std::string Shown() const;
};

class DialogMenuMgr;

// Base of the in-world screens. Screens override Select, Cancel,
// SelectedUpdate, SelectedDraw and Draw only.
class DialogMenuLevel {
public:
    virtual ~DialogMenuLevel() = default;

    std::vector<DialogMenuItem> item;
    int selected = 0;
    int showParent = -1;
    std::string title;
    float alpha = 0;
    bool hijackDraw = false, hijackUpdate = false, horizontalButtons = false;
    DialogMenuMgr* mgr = nullptr;

    virtual void Select(Player* p) { (void)p; }
    virtual void LockedSelect(Player* p) { (void)p; }
    virtual void Cancel(Player* p) { (void)p; }
    virtual void SelectedUpdate(Player* p) { (void)p; }
    virtual void SelectedDraw(float scale, float alpha, int xOffset, Player* p) {
        (void)scale, (void)alpha, (void)xOffset, (void)p;
    }
    void Update(int ID, Player* p);
    virtual void Draw(Player* p, float scale);

    bool ValidSelection() const { return selected >= 0 && selected < static_cast<int>(item.size()); }
    // The co-op shift of the boxed list: 0 alone, -0.35 or +0.15 of the screen
    // width for the main or the co-op player on a shared screen.
    static int CoopShift(const Player* p);
    // Places a panel for the owner: unchanged alone; with a co-op partner
    // centred at a quarter of the screen width (main) or three quarters.
    static Rectangle CoopAdjustRect(Rectangle dRect, const Player* p, int xOff);
    // The boxed list's rectangle at a scale (also its mouse area).
    Rectangle BoxRect(const Player* p, float scale) const;
};

// A player's in-world menu: 28 screens at fixed indices, moved between by
// quarter-second fades.
class DialogMenuMgr {
public:
    static constexpr int LEVEL_ICON_OFFER = 0, LEVEL_BUY_YOU_SURE = 1, LEVEL_ACCEPT_TRANSMUTATION = 2,
                         LEVEL_FAST_TRAVEL = 3, LEVEL_ICON_MAIN = 4, LEVEL_STORE = 5, LEVEL_SKILL_TREE = 6,
                         LEVEL_ACCEPT_LEVEL_UP = 7, LEVEL_UPGRADES = 8, LEVEL_WRITE_MESSAGE = 9,
                         LEVEL_ACCEPT_MESSAGE = 10, LEVEL_CANCEL_MESSAGE = 11, LEVEL_VIEW_MESSAGE = 12,
                         LEVEL_JOIN_CREED_YOU_SURE = 13, LEVEL_NPC_QUESTION = 14, LEVEL_ACCEPT_UPGRADE = 15,
                         LEVEL_UP_YOU_SURE = 16, LEVEL_WORK = 17, LEVEL_ACCEPT_WORK = 18, LEVEL_HIRE = 19,
                         LEVEL_DESECRATE_YOU_SURE = 20, LEVEL_ACCEPT_GRAMMATICALLY_INCORRECT_MESSAGE = 21,
                         LEVEL_BELL_TRAVEL_YOU_SURE = 22, LEVEL_WORK_UPGRADE = 23, LEVEL_CLEANSE_CORRUPTION = 24,
                         LEVEL_FORGIVE_SIN = 25, LEVEL_INV_PICKER_OPTIONS = 26, LEVEL_DROP_YOU_SURE = 27,
                         TOTAL_LEVELS = 28;
    // Kept for the skill tree's callers.
    static constexpr int LEVEL_SKILL_TREE_CONFIRM = LEVEL_ACCEPT_LEVEL_UP;
    static constexpr int TRANS_NONE = 0, TRANS_OUT = 1, TRANS_IN = 2, TRANS_ALL_OUT = 3, TRANS_ALL_IN = 4;
    static constexpr int SPECIAL_DONE = 0, SPECIAL_FAST_TRAVEL = 9, SPECIAL_RETURN_TO_DIALOG = 100;
    static constexpr float FADE_RATE = 4;

    std::array<std::unique_ptr<DialogMenuLevel>, TOTAL_LEVELS> menuLevel{};
    int curLev = 0;
    int transMode = TRANS_NONE;
    float transFrame = 0;
    int transLevel = 0;
    int transSpecial = SPECIAL_DONE;
    Player* p = nullptr;
    bool active = false;

    explicit DialogMenuMgr(Player* owner = nullptr);
    ~DialogMenuMgr();
    DialogMenuMgr(const DialogMenuMgr&) = delete;
    DialogMenuMgr& operator=(const DialogMenuMgr&) = delete;

    // Back to closed, every screen at alpha 0.
    void Reset();
    void Activate(int level);
    void DoLevelTrans(int level);
    void DoSpecialTrans(int special);
    void Update();
    void Draw(float scale);

    DialogMenuLevel* Level(int i) { return i >= 0 && i < TOTAL_LEVELS ? menuLevel[i].get() : nullptr; }
    template <class T> T* Get(int i) { return static_cast<T*>(Level(i)); }

    // The skill-tree screen renders its tree before the scene draws.
    void PrepareSkillTree(GraphicsDevice* device, Player* p);
};
