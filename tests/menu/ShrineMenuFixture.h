// A flat field with one Aldrene at column 40, the sample strings and dialogue
// trees as the game's own, and the player's interface keys set by hand: the
// world the in-world menu tests open their screens in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DialogMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "shell/StorageJobMgr.h"
#include "support/SimHarness.h"
#include "world/player/HUD.h"
#include "content/Catalogs.h"

namespace shrinemenu {

inline std::vector<std::string> Field() {
    std::vector<std::string> rows(40, std::string(80, '.'));
    for (int y = 30; y < 40; y++) rows[y] = std::string(80, '#');
    return rows;
}
constexpr int FLOOR = 30;

enum In : unsigned { ACCEPT = 1, CANCEL = 2, LEFT = 4, RIGHT = 8, UP_KEY = 16, DOWN_KEY = 32, X = 64, Y = 128, JUMPKEY = 256 };

struct ShrineWorld : ::testing::Test {
    std::unique_ptr<sim::SimHarness> h;
    DialogMgr* ownDialog = nullptr;
    DialogMgr* previousDialog = nullptr;

    // The harness, the sample dialogue, and the Aldrene made from `marker`.
    void OpenShrine(const std::string& marker) {
        h = std::make_unique<sim::SimHarness>(Field(), sim::SimWorld::Feet(40, FLOOR));
        previousDialog = Catalogs::dialog;
        ownDialog = new DialogMgr();
        ASSERT_TRUE(ownDialog->ReadLocText());
        ASSERT_TRUE(ownDialog->ReadMaster());
        Catalogs::dialog = ownDialog;
        AldreneMgr::Reset();
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        AldreneMgr::aldrenes[0].InitFromMarker(0, sim::SimWorld::Feet(40, FLOOR) - Vector2(0, 8), marker);
        AldreneMgr::count = 1;
    }
    // What every menu test leaves behind, put back.
    void Close() {
        HUD::Reset();
        P().dialog.Reset();
        P().dialogMenu.Reset();
        P().flags.clear();
        P().creedLevel.fill(0);
        P().creedStanding.fill(0);
        P().playerInv.Reset();
        AldreneMgr::Reset();
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        StorageJobMgr::Reset();
        Catalogs::dialog = previousDialog;
        delete ownDialog;
        ownDialog = nullptr;
    }
    Player& P() { return *PlayerMgr::Get(0); }
    Aldrene& A() { return AldreneMgr::aldrenes[0]; }
    DialogMenuMgr& M() { return P().dialogMenu; }

    // The interface keys of one frame, and their release after it.
    void SetKeys(unsigned keys) {
        Player& p = P();
        p.keyAccept = keys & ACCEPT;
        p.keyBCancel = keys & CANCEL;
        p.keyLeft = keys & LEFT;
        p.keyRight = keys & RIGHT;
        p.keyUp = keys & UP_KEY;
        p.keyDown = keys & DOWN_KEY;
        p.keyXInfo = keys & X;
        p.keyYToggle = keys & Y;
        h->Hero().keys.keyJump = keys & JUMPKEY;
    }
    void ReleaseKeys() {
        Player& p = P();
        p.keyAccept = p.keyBCancel = p.keyLeft = p.keyRight = p.keyUp = p.keyDown = p.keyXInfo = p.keyYToggle = false;
        h->Hero().keys.keyJump = false;
    }
};

}  // namespace shrinemenu
