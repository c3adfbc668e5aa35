#pragma once
#include <string>

#include "menu/DialogMenuMgr.h"
#include "menu/MenuMgr.h"
#include "gfx/CamMgr.h"
#include "platform/Types.h"

// Everything one human player owns: binding, camera, menus, key layer.
class Player {
public:
    Player() {
        camMgr.player = this;
        menuMgr.player = this;
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int ID = 0;
    bool active = false;
    int gamepadIdx = 0;
    int charIdx = -1;
    bool hardcore = false;
    int orul = 0, gold = 0, orulTiedUp = 0;
    int zoneEnter = -1;
    Vector2 respawnLoc;

    CamMgr camMgr;
    MenuMgr menuMgr;
    DialogMenuMgr dialogMenu;

    // One-frame interface keys.
    bool keyAccept = false, keyBCancel = false, keyEscape = false;

    // The hardcore challenge is active (challenge category 0 holds challenge 0).
    bool IsHardcoreChallenge() const { return hardcore; }

    void Update();
    void Draw();
};
