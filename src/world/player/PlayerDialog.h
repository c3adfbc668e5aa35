#pragma once
#include "platform/Types.h"
#include <string>
#include <vector>

class Character;
class DialogMenuMgr;
class Player;

// A player's NPC dialog box: pages of wrapped dialogue text, each waiting
// for a press (jump, use, accept or a click), and the host of the player's
// in-world menu.
class PlayerDialog {
public:
    static constexpr int DIALOG_ACTION_END = 0, DIALOG_ACTION_MERCHANT_MENU = 1, DIALOG_ACTION_PRIEST_MENU = 2,
                         DIALOG_ACTION_MAGE_MENU = 3, DIALOG_ACTION_BLACKSMITH_MENU = 4;
    static constexpr int WRAP = 70;
    // The page timeline: fade-in until 0.2 s, held at 4.0 until jump sends it
    // to 4.8, out by 5.0.
    static constexpr float PAGE_IN = 0.2f, PAGE_HOLD = 4.0f, PAGE_SKIP = 4.8f, PAGE_END = 5.0f;
    static constexpr float TALK_DISTANCE = 100, BRANDED_DISTANCE = 166;

    explicit PlayerDialog(Player* owner = nullptr);

    Player* p = nullptr;
    bool active = false;
    float menuAlpha = 0;
    std::vector<std::vector<std::string>> dialogStr;   // pages of wrapped lines
    int dialogTextIdx = 0;
    float dialogFrame = 0;
    float talkieFrame = 0, talkieMax = 0;
    DialogMenuMgr* menuMgr = nullptr;
    int dialogCatIdx = -1, dialogCatNodeIdx = -1;
    int npcIdx = -1;

    void Reset();
    // Shows the pages of a node.
    void Activate(const std::vector<std::string>& pages, int npcIdx);
    // Opens in-world menu level `menu` with no text.
    void Activate(int menu, int npcIdx);
    void SetDialog(const std::vector<std::string>& pages);
    void Update();
    void Draw(float scale);
    // Where the box's jump-key tag ends on the right (its text is right-aligned there).
    static Vector2 TagAt(Rectangle box, float scale);
    // The page's alpha at a timer value.
    static float PageAlpha(float frame);

    // A press that ends the page on show: jump, use, accept or a click.
    bool PageSkipPressed(const Character* c) const;

private:
    void PullTo(float distance);
};
