/*
 * Numbers the fixed player slots, returns them to an unused state and updates the active ones.
 * Reset leaves ID and gamepadIdx alone; Init assigns those.
 */
#include "player/PlayerMgr.h"

void PlayerMgr::Init() {
    for (int i = 0; i < MAX_PLAYERS; i++) {
        player[i].ID = i;
        player[i].gamepadIdx = i;
    }
    inited = true;
}

void PlayerMgr::Reset() {
    for (int i = 0; i < MAX_PLAYERS; i++) {
        Player& p = player[i];
        p.active = false;
        p.hardcore = false;
        p.charIdx = -1;
        p.orul = p.gold = p.orulTiedUp = 0;
        p.zoneEnter = -1;
        p.keyAccept = p.keyBCancel = p.keyEscape = false;
        p.camMgr = CamMgr{};
        // Assigning a fresh manager overwrites its back pointer, so it must be set again
        // afterwards.
        p.camMgr.player = &p;
        p.menuMgr = MenuMgr{};
        p.menuMgr.player = &p;
        p.dialogMenu = DialogMenuMgr{};
    }
    inited = false;
    updateCount = 0;
}

void PlayerMgr::Update() {
    updateCount++;
    for (Player& p : player)
        if (p.active) p.Update();
}
