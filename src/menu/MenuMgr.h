#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menu/MenuLevel.h"
#include "platform/Types.h"

class Player;
class GraphicsDevice;

// A player's front-end menu: a fixed array of screens built once and reused.
// Moving between screens is a timed fade; two special moves fade the whole
// picture to white and start a new or loaded game at full white.
class MenuMgr {
public:
    static constexpr int LEVEL_PRESSSTART = 0, LEVEL_MAIN = 1, LEVEL_QUIT_YOU_SURE = 2,
                         LEVEL_CREATE_CHARACTER = 3, LEVEL_SELECT_CLASS = 4, LEVEL_SELECT_SKIN = 5,
                         LEVEL_SELECT_HAIR = 6, LEVEL_SELECT_HAIR_COLOR = 7, LEVEL_SELECT_EYE_COLOR = 8,
                         LEVEL_SELECT_SKIN_CLASS = 9, LEVEL_SELECT_NAME = 10, LEVEL_VENTURE_FORTH = 11,
                         LEVEL_CANCEL_CREATE = 12, LEVEL_SELECT_BEARD = 13, LEVEL_SELECT_BEARD_COLOR = 14,
                         LEVEL_CHAR_LIST_LEVEL = 15, LEVEL_NAME_CHARACTER = 16, LEVEL_PAUSE = 17,
                         LEVEL_END_GAME_YOU_SURE = 18, LEVEL_OPTIONS = 19, LEVEL_OPTIONS_VIDEO = 20,
                         LEVEL_OPTIONS_ACCEPT_VIDEO = 21, LEVEL_VENDRA_DEMO_CHARS = 22, LEVEL_MENU_NOTES = 23,
                         LEVEL_BESTIARY = 24, LEVEL_BESTIARY_BEAST = 25, LEVEL_DELETE_CHAR_YOU_SURE = 26,
                         LEVEL_REALLY_DELETE_CHAR_YOU_SURE = 27, LEVEL_AUDIO = 28, LEVEL_SELECT_SUPPLIES = 29,
                         LEVEL_LANGUAGE_OPTIONS = 30, LEVEL_CHANGE_LANGUAGE = 31, LEVEL_GAME_OPTIONS = 32,
                         LEVEL_CHALLENGE_OPTIONS = 33, LEVEL_CONTROLS = 34, LEVEL_KEY_MAPPING = 35,
                         LEVEL_REMAP_KEY = 36, LEVEL_KEY_CONTROLS = 37, LEVEL_ACCEPT_SAME_KEY_YOU_SURE = 38,
                         TOTAL_LEVELS = 39;
    static constexpr int TRANS_NONE = 0, TRANS_OUT = 1, TRANS_IN = 2, TRANS_ALL_OUT = 3, TRANS_ALL_IN = 4;
    static constexpr int SPECIAL_NEW_GAME = 0, SPECIAL_LOAD_GAME = 1;

    Player* player = nullptr;   // the owner
    std::array<std::unique_ptr<MenuLevel>, TOTAL_LEVELS> menuLevel{};
    int curLev = 0;
    int transMode = TRANS_IN;
    float transFrame = 0;
    int transLevel = 0;
    int transSpecial = SPECIAL_NEW_GAME;
    std::vector<std::string> versionStr;

    MenuMgr();
    ~MenuMgr();
    MenuMgr(const MenuMgr&) = delete;
    MenuMgr& operator=(const MenuMgr&) = delete;

    // Builds the screens and starts on screen 0 fading in.
    void Init();
    void DoLevelTrans(int level);
    void DoSpecialTrans(int special);
    void Update();
    void Draw(float scale, Rectangle dRect);
    void DrawVersionInfo();
    // Where the version lines end (right-aligned; the last line 30 above).
    Vector2 VersionInfoLoc() const;
    // The white cover of a special move (drawn over play while it fades out).
    void DrawWhiteOut() const;
    float WhiteOutAlpha() const;
    // In play the menu is not updated; the white-out still fades out there.
    void UpdateWhiteOut(float frameTime);

    // The in-game menu, shown inside the inventory screen's settings page:
    // pauseOpen while the page hosts it.
    bool pauseOpen = false;
    // Opens the inventory on its settings page with the pause screen
    // (fading in from `frame`).
    void OpenPause(float frame = 0.1f);
    // The bestiary tab: lists the bestiary monsters from the first page.
    void OpenBestiary();
    // The settings page gives the menu up (the inventory stays open).
    void ClosePause();
    // Puts the open inventory on its settings page with the picker showing this menu.
    void ShowInInventory();
    // Per play frame: the white-out (the menu itself updates in the inventory).
    void UpdateInPlay();
    void DrawInPlay();

    // Parent screen of a screen, -1 for none.
    int GetParent(int screen) const;
    MenuLevel* Level(int i) { return i >= 0 && i < TOTAL_LEVELS ? menuLevel[i].get() : nullptr; }
    template <class T> T* Get(int i) { return static_cast<T*>(Level(i)); }
    // Puts the menu on a screen (the return to the title, the inventory tabs).
    void SetLevel(int screen, int mode, float frame);

    static void PrepareCreateCharacter(Player* p, GraphicsDevice* device);
    // Plays the menu sounds.
    static void PlaySelect();
    static void PlayAccept();
    static void PlayCancel();
    static void PlayConfirm();
};
