// The hall's statue in the sample world: the hero kneels at it with the use
// key, buys a level with orul, spends the black pearl on the tree, and a save
// read back keeps both.
#include <gtest/gtest.h>

#include "content/ClassCatalog.h"
#include "content/DialogMgr.h"
#include "content/SkillTree.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/Textures.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "menu/AcceptLevel.h"
#include "menu/IconMain.h"
#include "menu/LevelUpYouSure.h"
#include "menu/MenuSkillTree.h"
#include "platform/Content.h"
#include "world/player/LevelMgr.h"
#include "shell/StorageJobMgr.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

namespace {

constexpr float HALL_Y = 4951;
constexpr float STATUE_X = 3377;

class StatueSampleSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SimHarness::LoadContent();
        content = new ContentManager();
        ASSERT_TRUE(Textures::Init(content));
        ASSERT_TRUE(MapMgr::LoadWorld());
        dialog = new DialogMgr();
        ASSERT_TRUE(dialog->ReadLocText());
        previousDialog = Catalogs::dialog;
        Catalogs::dialog = dialog;
        ASSERT_TRUE(SkillTree::Init());
        ClassCatalog::Init();
        LevelMgr::Init();
        PlayerStats::Init();
    }
    static void TearDownTestSuite() {
        Catalogs::dialog = previousDialog;
        delete dialog;
        SkillTree::Reset();
        Textures::Reset();
        delete content;
        content = nullptr;
    }
    void TearDown() override {
        Player& p = *PlayerMgr::Get(0);
        p.dialog.Reset();
        p.dialogMenu.Reset();
        p.playerInv.Reset();
        p.stats.Reset();
        p.creedLevel.fill(0);
        p.levelupFrame = 0;
        p.orul = 0;
        // A sheet loader waiting for the main thread holds the lock the save job needs.
        Textures::WaitForLoaders();
        StorageJobMgr::Reset();
        AldreneMgr::Reset();
    }
    // One frame of the world and of the player's dialog box and update, with
    // the interface keys given.
    static void Frame(SimHarness& h, bool accept = false, bool down = false, unsigned keys = 0) {
        Player& p = h.ThePlayer();
        h.Run(1, {{h.frame, h.frame + 1, keys}});
        p.keyAccept = accept;
        p.keyDown = down;
        p.dialog.Update();
        p.Update();
        p.keyAccept = p.keyDown = false;
    }
    static void Frames(SimHarness& h, int n) {
        for (int i = 0; i < n; ++i) Frame(h);
    }
    // Chooses the statue entry that does `action`.
    static void Choose(SimHarness& h, int action) {
        Player& p = h.ThePlayer();
        auto* menu = p.dialogMenu.Get<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN);
        int at = -1;
        for (size_t i = 0; i < menu->item.size(); ++i)
            if (menu->Action(menu->item[i].idx) == action) at = static_cast<int>(i);
        ASSERT_GE(at, 0);
        for (int i = 0; i < 10 && menu->selected != at; ++i) Frame(h, false, true);
        ASSERT_EQ(menu->selected, at);
        Frame(h, true);
        Frames(h, 40);
    }
    inline static ContentManager* content = nullptr;
    inline static DialogMgr* dialog = nullptr;
    inline static DialogMgr* previousDialog = nullptr;
};

TEST_F(StatueSampleSim, ALevelBoughtAtTheHallStatueUnlocksANodeThatTheSaveKeeps) {
    SimHarness h({STATUE_X + 20, HALL_Y}, 5);
    AldreneMgr::InitFromMap();
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    Player& p = h.ThePlayer();
    p.stats.classUnlocks = ClassCatalog::startingClass[ClassCatalog::CLASS_KNIGHT].startingSkill;
    p.stats.UpdateStats();
    Character& hero = h.Hero();
    hero.face = Character::FACE_LEFT;
    Frames(h, 10);

    // The use key at the statue: the hero kneels and the statue menu opens.
    Frame(h, false, false, USE);
    Frames(h, 40);
    ASSERT_TRUE(p.dialog.active);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_ICON_MAIN);
    EXPECT_EQ(hero.anim.animName, "pray");

    // One level's orul buys one level; the flourish pays it and gives a black pearl.
    const int level = p.stats.level;
    p.orul = LevelMgr::GetLevelOrulDifference(level, level + 1);
    Choose(h, IconMain::ACTION_LEVEL_UP);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_UP_YOU_SURE);
    Frame(h, true);
    for (int i = 0; i < 400 && p.levelupFrame > 0; ++i) Frame(h);
    Frames(h, 40);
    EXPECT_EQ(p.stats.level, level + 1);
    EXPECT_EQ(p.orul, 0);
    ASSERT_EQ(p.playerInv.GetBlackPearlCount(), 1);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_ICON_MAIN);

    // The tree: strength, next to the knight's sword, for the pearl.
    Choose(h, IconMain::ACTION_SKILL_TREE);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    auto* tree = p.dialogMenu.Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
    const int strength = 17;
    const int str0 = p.stats.stat[PlayerStats::STAT_STR];
    tree->selItem = strength;
    Frame(h, true);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Frames(h, 20);
    Frame(h, true);
    Frames(h, 40);
    EXPECT_EQ(p.stats.treeUnlocks[strength], 1);
    EXPECT_EQ(p.stats.stat[PlayerStats::STAT_STR], str0 + 1) << "the stat sheet shows it";
    EXPECT_EQ(p.playerInv.GetBlackPearlCount(), 0);

    // Save and continue: the record read back keeps the level and the node.
    RecordWriter w;
    p.Write(w, hero.equipment);
    Player& q = PlayerMgr::player[1];
    CharEquipment equip;
    RecordReader r(w.Take(), "save");
    ASSERT_TRUE(q.Read(r, equip)) << r.Error();
    EXPECT_EQ(q.stats.level, level + 1);
    EXPECT_EQ(q.stats.treeUnlocks[strength], 1);
    q.stats.UpdateStats();
    EXPECT_EQ(q.stats.stat[PlayerStats::STAT_STR], str0 + 1);
    q.Reset();
}

}  // namespace
