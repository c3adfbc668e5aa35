// Bottle messages in the sample world, on the simulation harness: the first
// tutorial bottle of the shore is read from its shelf, and a message written
// with a bottle from the hall's chest is laid down by the hero's hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "menu/DialogMenuMgr.h"
#include "menu/ViewMessage.h"
#include "menu/WriteMessage.h"
#include "world/online/BottleMessageMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/online/RuneMessage.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

using namespace sim;

namespace {

// Heights in pixels from map rows of 32: the beach at 14816 and the shelf at 14560, eight rows
// higher.
constexpr float BEACH = 463 * 32;
constexpr float SHELF = 455 * 32;

// Runs the real map and strings on the simulation harness. The strings are loaded once for the
// suite, while the map is read afresh for each test.
class BottlePlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        strings = new DialogMgr();
        ASSERT_TRUE(strings->ReadLocText());
    }
    static void TearDownTestSuite() {
        delete strings;
        strings = nullptr;
    }
    // The sheet catalog is read first because the map reader looks up its sheets there.
    void SetUp() override {
        std::vector<Textures::SheetRecord> catalog;
        RecordReader cat = RecordReader::FromFile("Content/texturesheet/data/master.zcm");
        ASSERT_TRUE(cat.Ok()) << cat.Error();
        ASSERT_TRUE(Textures::ReadCatalog(cat, catalog)) << cat.Error();
        RecordReader r = RecordReader::FromFile("Content/map/data/fortress.zax", "map/data/fortress.zax");
        ASSERT_TRUE(map.Read(r, RecordSheetLookup(catalog))) << r.Error();
        // The map that was set before is remembered, so that TearDown can put it back.
        previous = MapMgr::map;
        MapMgr::map = &map;
        Catalogs::dialog = strings;
        Locale::language = 0;
        RuneMessage::Init();
        BottleMessageMgr::Reset();
        OnlineServiceMgr::Reset();
    }
    void TearDown() override {
        // The harness goes first, while the map, the strings and the bottle pool it plays with are
        // still in place.
        harness.reset();
        BottleMessageMgr::Reset();
        RuneMessage::Reset();
        Catalogs::dialog = nullptr;
        MapMgr::map = previous;
    }
    // Lets the player's in-world menu run its fades for a number of frames.
    void MenuFrames(int n) {
        // This updates the menu alone; the simulation does not step, so the hero and the bottles
        // stand still meanwhile.
        for (int i = 0; i < n; ++i) harness->ThePlayer().dialogMenu.Update();
    }

    inline static DialogMgr* strings = nullptr;
    Map map;
    Map* previous = nullptr;
    std::unique_ptr<SimHarness> harness;
};

}  // namespace

TEST_F(BottlePlayTest, TheFirstTutorialBottleIsReadFromItsShelf) {
    // The ladder's foot is on the sand east of the shelf.
    harness = std::make_unique<SimHarness>(Vector2{60 * 64 + 32, BEACH}, 3);
    harness->ThePlayer().zoneEnter = -1;
    GameStateManager::tutorialFrameTime = 0;
    // Up the ladder onto the shelf; the game lays the shore's tutorial bottles meanwhile.
    auto rec = harness->Run(420, {{0, 400, UP}});
    // UP is held for 400 of the 420 frames, leaving 20 for the hero to come to rest on the shelf.
    ASSERT_FLOAT_EQ(rec.back().loc.Y, SHELF) << rec.back().anim;
    // The hero started at x 3872 and must now be west of 3840, off the ladder's column.
    ASSERT_LT(rec.back().loc.X, 60 * 64);
    ASSERT_GT(BottleMessageMgr::totalBottleMessages, 0);
    // The pointer is kept to the end of the test, where it shows that this bottle has been taken
    // up.
    const BottleMessage* tut = BottleMessageMgr::Get(0);
    ASSERT_TRUE(tut->active && tut->demoBottle);
    EXPECT_EQ(tut->message, strings->GetLocStr(LocStrings::STR_TUT_BLOCK));

    // Standing east of the bottle, facing it, the hero uses.
    harness->Hero().loc.X = tut->loc.X + 50;
    harness->Hero().face = Character::FACE_LEFT;
    ASSERT_GE(BottleMessageMgr::GetBottle(harness->Hero()), 0) << harness->Hero().loc.X;
    // Key windows are given in the harness's running frame count, so one that is to open now
    // starts at harness->frame and lasts a single frame.
    harness->Run(30, {{harness->frame, harness->frame + 1, USE}});
    EXPECT_EQ(harness->Hero().anim.animName, "bottleread");
    DialogMenuMgr& menu = harness->ThePlayer().dialogMenu;
    EXPECT_TRUE(menu.active);
    EXPECT_EQ(menu.curLev, DialogMenuMgr::LEVEL_VIEW_MESSAGE);
    auto* view = menu.Get<ViewMessage>(DialogMenuMgr::LEVEL_VIEW_MESSAGE);
    // Eight is the most the viewer shows, so a longer text is cut here.
    EXPECT_EQ(view->message.messageCurrentWord, 8);
    EXPECT_TRUE(view->message.replaceIcons) << "the game's own text shows its button glyphs";

    // Accept closes the viewer; the hero rises and the bottle is taken up.
    MenuFrames(20);
    // The key is down for a single menu update and released at once, so one press cannot be taken
    // as two.
    harness->ThePlayer().keyAccept = true;
    MenuFrames(1);
    harness->ThePlayer().keyAccept = false;
    EXPECT_EQ(harness->Hero().anim.animName, "bottlereadend");
    const int before = BottleMessageMgr::totalBottleMessages;
    harness->Run(80);
    EXPECT_EQ(harness->Hero().anim.animName, "idle");
    // The total stays the same although the bottle is inactive below: it is not a count of active
    // bottles.
    EXPECT_EQ(BottleMessageMgr::totalBottleMessages, before) << "reading lays no bottle down";
    EXPECT_FALSE(tut->active);
    MenuFrames(20);
    EXPECT_FALSE(menu.active);
}

TEST_F(BottlePlayTest, AWrittenMessageIsLaidDownByTheHerosHand) {
    // Row 155 puts the hero at y 4960; the ten frames after it let the hero settle before the item
    // is used.
    harness = std::make_unique<SimHarness>(Vector2{3377, 155 * 32}, 4);
    harness->Run(10);
    Player& p = harness->ThePlayer();
    // The returned slot is kept because the last check looks there to see that the bottle was not
    // used up.
    const int inv = p.AddInvItem("msg_bottle");
    ASSERT_GE(inv, 0);
    const LootDef* def = p.playerInv.GetLootFromIdx(inv);
    ASSERT_NE(def, nullptr);
    // Starts the item's use directly, without going through the inventory screen, and this opens
    // the composer.
    harness->Hero().update.StartUseConsumableItem(def, false, &p, -1);
    DialogMenuMgr& menu = p.dialogMenu;
    ASSERT_TRUE(menu.active);
    ASSERT_EQ(menu.curLev, DialogMenuMgr::LEVEL_WRITE_MESSAGE);
    auto* w = menu.Get<WriteMessage>(DialogMenuMgr::LEVEL_WRITE_MESSAGE);
    EXPECT_EQ(w->icon, BottleMessageMgr::BOTTLE_IDX);

    // "Beware !" through the composer's keys: letter, word, letter, word, finish.
    auto pick = [&](const std::string& eng) {
        for (size_t l = 0; l < RuneMessage::words.size(); ++l)
            for (size_t k = 0; k < RuneMessage::words[l].size(); ++k)
                if (RuneMessage::words[l][k].engText == eng) {
                    w->selLetter = int(l);
                    w->UpdateWordMap();
                    w->AcceptLetter();
                    // The position is looked up in wordMap, as selected does not count in page
                    // indices.
                    w->selected = int(std::find(w->wordMap.begin(), w->wordMap.end(), int(k)) - w->wordMap.begin());
                    w->AcceptWord();
                    return;
                }
        // Reached when no page holds the word. FAIL leaves just the lambda, so the test goes on
        // and its later checks fail too.
        FAIL() << eng;
    };
    MenuFrames(20);
    pick("beware");
    pick("!");
    // Finish judges the grammar, and after the fades the menu stands at the question whether to
    // accept the message.
    w->Finish();
    EXPECT_TRUE(w->grammaticallyCorrect);
    MenuFrames(20);
    ASSERT_EQ(menu.curLev, DialogMenuMgr::LEVEL_ACCEPT_MESSAGE);
    p.keyAccept = true;   // "yes"
    MenuFrames(1);
    p.keyAccept = false;
    EXPECT_EQ(harness->Hero().anim.animName, "bottle");

    // Taken after the message is accepted but before the simulation runs: the bottle is laid down
    // during the hand's animation and not by the menu.
    const int before = BottleMessageMgr::totalBottleMessages;
    auto rec = harness->Run(150);
    ASSERT_EQ(BottleMessageMgr::totalBottleMessages, before + 1);
    // The new bottle takes the slot just past the old total, so that total serves as its index.
    const BottleMessage& b = BottleMessageMgr::bottleMessage[size_t(before)];
    EXPECT_EQ(b.message, "Beware !");
    // The bottle leaves the hero's hand, so it is expected near the hero and not exactly at the
    // same spot.
    EXPECT_NEAR(b.loc.X, harness->Hero().loc.X, 80);
    EXPECT_NEAR(b.loc.Y, harness->Hero().loc.Y, 64);
    EXPECT_EQ(rec.back().anim, "idle");
    EXPECT_EQ(p.playerInv.inventory[size_t(inv)]->count, 1) << "the bottle is kept for the next message";
}
