#pragma once
#include <string>
#include <vector>

#include "platform/Types.h"

class MenuMgr;
class Player;

// One entry of a front-end screen. Texts are string ids resolved when drawn
// (the strings are read after the screens are built); a literal text is kept
// as it stands.
class MenuItem {
public:
    static constexpr int LOCK_CHAR = 129, CHAR_ARROW_RIGHT = 133, CHAR_ARROW_LEFT = 134;

    int idx = 0;
    int selX = 0;
    float sel = 0;
    bool locked = false;
    bool inactive = false;
    bool keyMapper = false;
    std::vector<int> strId;          // -1: use the literal at the same index
    std::vector<std::string> literal;

    MenuItem() = default;
    MenuItem(int idx, int strId);
    MenuItem(int idx, std::string text);
    // The shown text of alternative i (or of the locked form).
    std::string Text(int i) const;
    std::string LockText() const;
    int Count() const { return int(strId.size()); }
};

// A front-end screen. Subclasses override Select, Cancel, SelectedUpdate and
// SelectedDraw only.
class MenuLevel {
public:
    static constexpr int GRID_ITEMS_PER_LINE = 5;

    virtual ~MenuLevel() = default;

    std::vector<MenuItem> item;
    int selected = 0;
    int showParent = -1;
    Vector2 off;
    int titleId = -1;               // string id of the title, -1 none
    std::string titleSuffix;        // appended to the title ("?")
    std::vector<std::string> infos;
    float alpha = 0;
    bool hijackDraw = false, horizontalButtons = false, gridButtons = false, buttonColumns = false,
         showTitle = false, showTabs = false;
    float scroll = 0, selectedScroll = 0;
    MenuMgr* mgr = nullptr;

    virtual void Select(Player* p, int o) { (void)p, (void)o; }
    virtual void Cancel(Player* p, int o) { (void)p, (void)o; }
    virtual void SelectedUpdate(Player* p);
    virtual void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) {
        (void)p, (void)alpha, (void)scale, (void)dRect;
    }

    virtual void Update(Player* p, int ID);
    void Draw(Player* p, float scale, Rectangle dRect);
    void DrawTitle(float x, Player* p, float scale, Rectangle dRect, float maxLen);
    std::string TitleText() const;

    void AddItem(int strId) { item.emplace_back(int(item.size()), strId); }
    bool ValidSelection() const { return selected >= 0 && selected < int(item.size()); }

protected:
    void Navigate(Player* p, int owner, int ID);
};
