// The bestiary pages and one monster's page, over a catalog made here and the
// sample items.
#include <gtest/gtest.h>

#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "menu/Bestiary.h"
#include "menu/BestiaryBeast.h"
#include "FrontEndFixture.h"
#include "content/Catalogs.h"

namespace {
// n monsters flagged for the bestiary ("m0".."m<n-1>"), each followed by one
// that is not, so catalog order and list order differ.
MonsterCatalog MakeCatalog(int n) {
    MonsterCatalog c;
    for (int i = 0; i < n; i++) {
        MonsterDef d;
        d.name = "m" + std::to_string(i);
        d.title[0] = "Beast " + std::to_string(i);
        d.bestiary = true;
        c.catalog.push_back(d);
        MonsterDef hidden;
        hidden.name = "hidden" + std::to_string(i);
        c.catalog.push_back(hidden);
    }
    return c;
}

std::string Text(const MenuItem& it) { return it.literal.empty() ? "" : it.literal[0]; }
}  // namespace

struct BestiaryScreens : FrontEnd {
    MonsterCatalog cat = MakeCatalog(17);
    Bestiary& List() { return *Menu().Get<Bestiary>(MenuMgr::LEVEL_BESTIARY); }
    BestiaryBeast& Beast() { return *Menu().Get<BestiaryBeast>(MenuMgr::LEVEL_BESTIARY_BEAST); }
    void Meet(int i) { Main().playerBeasts.Get("m" + std::to_string(i)); }
    void PageKey(bool right) {
        Main().keyCatRight = right;
        Main().keyCatLeft = !right;
        List().SelectedUpdate(&Main());
        Main().keyCatRight = Main().keyCatLeft = false;
    }
};

TEST_F(BestiaryScreens, SeventeenMonstersMakeThreePagesThatWrap) {
    List().Init(&Main(), &cat);
    EXPECT_EQ(List().monstersIdx.size(), 17u);
    EXPECT_EQ(List().monstersIdx[1], 2);  // unflagged kinds are skipped
    EXPECT_EQ(List().totalPages, 3);
    EXPECT_EQ(List().item.size(), 8u);

    PageKey(true);
    EXPECT_EQ(List().page, 1);
    EXPECT_EQ(List().item.size(), 8u);
    EXPECT_EQ(Text(List().item[0]), " 9. ???");  // numbering runs over the whole list
    PageKey(true);
    EXPECT_EQ(List().page, 2);
    ASSERT_EQ(List().item.size(), 1u);
    EXPECT_EQ(Text(List().item[0]), " 17. ???");
    PageKey(true);
    EXPECT_EQ(List().page, 0);
    PageKey(false);
    EXPECT_EQ(List().page, 2);
    EXPECT_EQ(List().selected, 0);

    // A full last page holds eight.
    MonsterCatalog sixteen = MakeCatalog(16);
    List().Init(&Main(), &sixteen);
    EXPECT_EQ(List().totalPages, 2);
    PageKey(false);
    EXPECT_EQ(List().item.size(), 8u);
}

TEST_F(BestiaryScreens, OnlyMetMonstersShowTheirTitleAndOpen) {
    Meet(1);
    List().Init(&Main(), &cat);
    EXPECT_TRUE(List().item[0].locked);
    EXPECT_EQ(Text(List().item[0]), " 1. ???");
    EXPECT_FALSE(List().item[1].locked);
    EXPECT_EQ(Text(List().item[1]), "2. Beast 1");

    Menu().curLev = MenuMgr::LEVEL_BESTIARY;
    Menu().transMode = MenuMgr::TRANS_NONE;
    List().selected = 0;
    List().Select(&Main(), 0);
    EXPECT_EQ(Menu().transMode, MenuMgr::TRANS_NONE);  // locked: nothing opens

    List().selected = 1;
    List().Select(&Main(), 0);
    EXPECT_EQ(Menu().transLevel, MenuMgr::LEVEL_BESTIARY_BEAST);
    EXPECT_EQ(Beast().monsterDefIdx, 2);
    EXPECT_EQ(Beast().TitleText(), "Beast 1");
}

TEST_F(BestiaryScreens, MonsterPageSkipsUnmetAndWraps) {
    Meet(1), Meet(5), Meet(16);
    Beast().catalog = &cat;
    Beast().Init(&Main(), 2);  // m1
    EXPECT_EQ(Beast().NextMet(&Main(), 1), 10);   // m5
    EXPECT_EQ(Beast().NextMet(&Main(), -1), 32);  // wraps back to m16
    Beast().Init(&Main(), 32);
    EXPECT_EQ(Beast().NextMet(&Main(), 1), 2);
    // The hidden kind beside a met one is never visited, even when met.
    Main().playerBeasts.Get("hidden1");
    Beast().Init(&Main(), 2);
    EXPECT_EQ(Beast().NextMet(&Main(), 1), 10);
}

TEST_F(BestiaryScreens, MonsterPageShowsCountsDropsAndWrappedText) {
    MonsterDef& d = cat.catalog[0];
    d.monsterDrop[0].dropLoot = "potion";
    d.monsterDrop[2].dropLoot = "arrow/5";
    d.desc[0] = std::string(120, 'a').replace(40, 1, " ").replace(90, 1, " ");
    PlayerBeast& b = Main().playerBeasts.Get("m0");
    b.kills = 7;
    b.killedBy = 2;
    b.drops[2] = 1;

    Beast().catalog = &cat;
    Beast().Init(&Main(), 0);
    EXPECT_EQ(Beast().kills, 7);
    EXPECT_EQ(Beast().killedBy, 2);
    EXPECT_TRUE(Beast().drops[0].shown);
    EXPECT_FALSE(Beast().drops[0].seen);
    EXPECT_EQ(Beast().drops[0].name, "???");
    EXPECT_FALSE(Beast().drops[1].shown);  // a slot without an item
    ASSERT_TRUE(Beast().drops[2].seen);
    int c = -1, i = -1;
    ASSERT_TRUE(Catalogs::lootCatalog->FindLoot("arrow", c, i));
    EXPECT_EQ(Beast().drops[2].name, Catalogs::lootCatalog->GetLoot(c, i)->Title(0));
    EXPECT_EQ(Beast().drops[2].img, Catalogs::lootCatalog->GetLoot(c, i)->img);
    EXPECT_EQ(Beast().desc.size(), 3u);
    for (const auto& line : Beast().desc) EXPECT_LE(line.size(), 50u);

    // A monster with no record keeps the counts shown before.
    Beast().Init(&Main(), 2);
    EXPECT_EQ(Beast().kills, 7);
}

// In play on the sample world: a met kind opens with its portrait character
// animating, and cancel goes back to the list.
TEST_F(BestiaryScreens, SampleKindOpensWithItsPortraitAnimating) {
    const MonsterCatalog& sample = *Catalogs::monsterCatalog;
    int first = -1;
    for (int i = 0; i < int(sample.catalog.size()) && first < 0; i++)
        if (sample.catalog[i].bestiary) first = i;
    ASSERT_GE(first, 0);
    ASSERT_NO_FATAL_FAILURE(ToCreation("Bea"));
    for (int i = 0; i < 10; i++) Key(Keys::Down);   // to Venture forth
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_VENTURE_FORTH);
    Key(Keys::Enter);
    for (int i = 0; i < 120 && GSM::gameState != GSM::GAME_STATE_PLAYING; i++) Frames(1);
    ASSERT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
    Frames(90);
    Main().playerBeasts.Get(sample.catalog[first].name).kills = 3;
    Menu().OpenBestiary();
    ASSERT_FALSE(List().item.empty());
    EXPECT_FALSE(List().item[0].locked);
    Settle();
    List().Select(&Main(), 0);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_BESTIARY_BEAST);
    EXPECT_EQ(Beast().kills, 3);
    EXPECT_NE(Beast().character.GetDef(), nullptr);
    Frames(30);
    Key(Keys::Escape);
    Settle();
    EXPECT_EQ(Menu().curLev, MenuMgr::LEVEL_BESTIARY);
}
