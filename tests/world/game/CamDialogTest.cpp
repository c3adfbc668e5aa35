// The camera while the dialog box is open.
#include <gtest/gtest.h>

#include "world/character/CharMgr.h"
#include "content/DialogMgr.h"
#include "world/game/CamMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// One hero in slot 3 faces left toward an NPC 100 px away, in an open dialog, so the goals below
// can be read against x 5000 and x 4900.
struct CamDialogTest : ::testing::Test {
    void SetUp() override {
        PlayerMgr::Init();
        CharMgr::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        GameClock::frameTime = 1.f / 60;
        p = &PlayerMgr::player[0];
        p->active = true;
        p->charIdx = 3;
        ch = &CharMgr::character[3];
        ch->exists = true;
        ch->playerIdx = 0;
        ch->loc = {5000, 3000};
        ch->face = Character::FACE_LEFT;
        npc = &CharMgr::character[5];
        npc->exists = true;
        npc->ID = 5;
        npc->loc = {4900, 3000};
        p->dialog.active = true;
        p->dialog.npcIdx = 5;
        p->dialog.dialogStr = {{"Well met."}};
        previous = Catalogs::dialog;
        // The catalog pointer borrows a member of this fixture, so TearDown has to put the
        // previous one back before the fixture is destroyed.
        Catalogs::dialog = &trees;
    }
    void TearDown() override {
        Catalogs::dialog = previous;
        p->dialog.Reset();
        p->dialogMenu.Reset();
        PlayerDraw::All()[0].upgradeFrame = 0;
        GameStateManager::gameState = GameStateManager::GAME_STATE_LOADING;
        CharMgr::Reset();
        PlayerMgr::Reset();
        ScrollManager::Reset();
    }
    Player* p = nullptr;
    Character* ch = nullptr;
    Character* npc = nullptr;
    DialogMgr trees;
    DialogMgr* previous = nullptr;
};

// Beside the hero, toward the side he faces, close and fast; lower over a
// message; closer on a level-up or a rune; between him and the NPC during an upgrade.
TEST_F(CamDialogTest, TheDialogFramesTheHeroAndTheSituation) {
    CamMgr& cam = p->camMgr;
    // A menu of -1 means no dialog menu is open. Goals are absolute: talking gives 5000 - 30 and
    // 3000 - 100, while the upgrade's x of 4950 is the midpoint of 5000 and 4900.
    struct Case {
        const char* what;
        int menu;
        float levelup, rune, upgrade;
        Vector2 goal;
        float z;
    } cases[] = {
        {"talking", -1, 0, 0, 0, {4970, 2900}, -5},
        {"a message", DialogMenuMgr::LEVEL_VIEW_MESSAGE, 0, 0, 0, {4970, 2980}, -5},
        {"a level-up", DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP, 1, 0, 0, {5000, 2960}, -5},
        {"a rune", -1, 0, 2, 0, {5000, 2960}, -8},
        {"an upgrade", DialogMenuMgr::LEVEL_UPGRADES, 0, 0, 3, {4950, 2860}, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->dialogMenu.active = c.menu >= 0;
        p->dialogMenu.curLev = std::max(0, c.menu);
        p->levelupFrame = c.levelup;
        p->runeGetFrame = c.rune;
        PlayerDraw::All()[0].upgradeFrame = c.upgrade;
        // FrameSituation writes the zoom through this reference, so each row starts again from
        // -11; the value it returns is the rate.
        float z = -11;
        EXPECT_FLOAT_EQ(cam.FrameSituation(*ch, nullptr, z), 10);
        EXPECT_NEAR(cam.gScroll.X, c.goal.X, 0.01);
        EXPECT_NEAR(cam.gScroll.Y, c.goal.Y, 0.01);
        EXPECT_FLOAT_EQ(z, c.z);
    }
}

// The scarecrow's talk lifts and shakes the view and unsettles it more and
// more; a line that begins with "..." leaves it calm, and the unease fades.
TEST_F(CamDialogTest, TheScarecrowsTalkUnsettlesTheView) {
    NPCDialog& t = trees.dialogList.emplace_back();
    t.name = "scarecrow";
    DialogNode& n = t.nodeList.emplace_back();
    n.text[0].text = {"Who walks my field?", "... the crows are quiet."};
    p->dialog.dialogCatIdx = 0;
    p->dialog.dialogCatNodeIdx = 0;
    CamMgr& cam = p->camMgr;
    cam.scarecrowfreak = 0;
    float z = -11;
    cam.FrameSituation(*ch, nullptr, z);
    // 60 px above the 2900 of ordinary talk. The shake moves the zoom around the calm -5, so it is
    // checked as a range of one unit either way.
    EXPECT_NEAR(cam.gScroll.Y, 2840, 0.01);
    EXPECT_GE(z, -6);
    EXPECT_LT(z, -4);
    // Unease grows by a quarter per second, so it is full after 4 s; the 8 s run below shows that
    // it stops at 1.
    EXPECT_NEAR(cam.scarecrowfreak, 0.25f / 60, 1e-6);
    for (int i = 0; i < 60 * 8; i++) cam.FrameSituation(*ch, nullptr, z);
    EXPECT_FLOAT_EQ(cam.scarecrowfreak, 1);

    // Moves on to the line that begins with "...". The unease now falls by a whole unit per
    // second, four times as fast as it rose.
    p->dialog.dialogTextIdx = 1;
    z = -11;
    cam.FrameSituation(*ch, nullptr, z);
    EXPECT_NEAR(cam.gScroll.Y, 2900, 0.01);
    EXPECT_FLOAT_EQ(z, -5);
    EXPECT_NEAR(cam.scarecrowfreak, 1 - 1.f / 60, 1e-6);
    // The first line is selected again as well, so only the speaker's name can account for the
    // calm view.
    t.name = "priest";   // anyone else's talk is calm
    p->dialog.dialogTextIdx = 0;
    cam.FrameSituation(*ch, nullptr, z);
    EXPECT_NEAR(cam.gScroll.Y, 2900, 0.01);
}

}  // namespace
