#include "UiFixture.h"

#include "world/character/Character.h"
#include "gfx/ScrollManager.h"
#include "world/character/CharMgr.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

TEST(PlayerHud, BarLengthsPullTowardTheirBase) {
    EXPECT_EQ(PlayerDraw::GetHealthBarLength(200), 292);   // 225 pulled toward 300
    EXPECT_EQ(PlayerDraw::GetHealthBarLength(400), 315);   // 450 pulled toward 300
    EXPECT_EQ(PlayerDraw::GetStaminaBarLength(100), 240);  // 150 pulled toward 250
}

TEST(PlayerHud, ScaleTargetsByScreenWidthAndPartner) {
    struct {
        float width;
        bool coop, menu;
        int hudSize;
        float scale;
    } cases[] = {{1280, false, false, 0, 0.85f}, {1280, true, false, 0, 0.75f}, {1600, false, false, 0, 0.9f},
                 {1600, true, false, 0, 0.85f},  {1920, true, true, 0, 1.0f},   {1920, true, false, 3, 1.1f},
                 {1920, false, false, 2, 1.32f}};
    for (auto& c : cases)
        EXPECT_NEAR(PlayerDraw::GetTargetScale(c.width, c.coop, c.menu, c.hudSize), c.scale, 1e-5) << c.width;
    PlayerDraw d;
    d.scale = 1;
    for (int i = 0; i < 600; ++i) d.EaseScale(1.1f, 1.f / 60);
    EXPECT_NEAR(d.scale, 1.1f, 1e-4);
    EXPECT_LE(d.scale, 1.1f);
}

// The count over a desecrated Aldrene runs down its first 6 s, fading in
// over the first second and out over the last.
TEST(PlayerHud, DesecrationCountdown) {
    struct {
        float t;
        bool shown;
        int count;
        float fade;
    } cases[] = {{0, false, 0, 0},  {1, true, 6, 0},    {1.5f, true, 5, 0.5f},
                 {3, true, 4, 1},   {5.5f, true, 1, 0.5f}, {6, false, 0, 0}};
    for (auto& k : cases) {
        int count = 0;
        float fade = 0;
        ASSERT_EQ(PlayerDraw::GetDesecrationCount(k.t, count, fade), k.shown) << k.t;
        if (!k.shown) continue;
        EXPECT_EQ(count, k.count) << k.t;
        EXPECT_FLOAT_EQ(fade, k.fade) << k.t;
    }
}

struct Pickup {
    int invIdx = -1, category = 0, catalogIdx = -1, count = 0;
    float inFrame = 0;
};

// Eight pickups in a row: seven are listed for three seconds, then the eighth
// alone for three more, then the list is gone.
TEST(PlayerHud, PickupListShowsSevenAtATime) {
    std::vector<Pickup> list;
    bool exists = false;
    float frame = 0;
    for (int i = 0; i < 8; ++i) PlayerDrawPickups::AddPickup(list, exists, frame, i, 4, i, 1);
    ASSERT_EQ(list.size(), 8u);
    const float ft = 1.f / 60;
    for (int f = 0; f < 179; ++f) PlayerDrawPickups::Age(list, exists, frame, ft);
    EXPECT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].inFrame, 0);   // flown in
    EXPECT_EQ(list[7].inFrame, 1);   // waiting its turn
    for (int f = 0; f < 2; ++f) PlayerDrawPickups::Age(list, exists, frame, ft);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].catalogIdx, 7);
    EXPECT_FLOAT_EQ(frame, 3);
    for (int f = 0; f < 181; ++f) PlayerDrawPickups::Age(list, exists, frame, ft);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(exists);
}

TEST(PlayerHud, TheSameItemTwiceIsOneEntryWithTheSummedCount) {
    std::vector<Pickup> list;
    bool exists = false;
    float frame = 0;
    PlayerDrawPickups::AddPickup(list, exists, frame, 10, 4, 2, 3);
    for (int f = 0; f < 30; ++f) PlayerDrawPickups::Age(list, exists, frame, 1.f / 60);
    const float timer = list[0].inFrame;
    PlayerDrawPickups::AddPickup(list, exists, frame, 11, 4, 2, 2);
    PlayerDrawPickups::AddPickup(list, exists, frame, 12, 0, 2, 1);   // another category: its own entry
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].count, 5);
    EXPECT_EQ(list[0].invIdx, 11);
    EXPECT_FLOAT_EQ(list[0].inFrame, timer);
    EXPECT_FLOAT_EQ(list[1].inFrame, 1);
}

struct PlayerHudDrawTest : uitest::UiTest {};

// The co-op player's status group is the main player's mirrored onto the
// right half of the view.
TEST_F(PlayerHudDrawTest, CoopStatusGroupIsMirrored) {
    auto ch = std::make_unique<Character>(0);
    ch->exists = true;
    ch->hp = 50;
    ch->stamina = 80;
    const float stats[3] = {10, 20, 30};
    PlayerDraw d;
    auto left = Capture([&] { d.DrawStatusBars(*ch, 1, false, 7, stats, 1); });
    auto right = Capture([&] { d.DrawStatusBars(*ch, 1, true, 7, stats, 1); });
    ASSERT_FALSE(left.empty());
    const float view = ScrollManager::screenSize.X;
    ASSERT_EQ(left.size(), right.size());
    // The health fill (three pieces) spans the mirror image of its left-hand span.
    float l0 = 1e9f, l1 = -1e9f, r0 = 1e9f, r1 = -1e9f;
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_LE(left[i].right, view / 2);
        if (left[i].color == Color{0.9f, 0.2f, 0.2f, 1}) {
            l0 = std::min(l0, left[i].left), l1 = std::max(l1, left[i].right);
            r0 = std::min(r0, right[i].left), r1 = std::max(r1, right[i].right);
        }
    }
    EXPECT_NEAR(r0, view - l1, 2.5f);
    EXPECT_NEAR(r1, view - l0, 2.5f);
    EXPECT_GT(l1 - l0, 100);
    for (const auto& q : right) EXPECT_GE(q.right, view / 2 - 1) << q.left;
}

}  // namespace

namespace {

struct BuffRowTest : uitest::UiTest {};

// Poison building up toward the resistance shows as a dark green bar over
// the row, as long as the build-up's share of it.
TEST_F(BuffRowTest, PoisonBuildUpFillsItsShare) {
    auto ch = std::make_unique<Character>(0);
    ch->exists = true;
    const float resist = ch->stats.GetPoisonBuildupDefense();
    ch->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].buildup = resist / 2;
    PlayerDraw d;
    auto quads = Capture([&] { d.DrawBuffRows(*ch, 1, false); });
    float l = 1e9f, r = -1e9f;
    for (const auto& q : quads)
        if (q.color == Color{0, 0.5f, 0, 1}) l = std::min(l, q.left), r = std::max(r, q.right);
    const float x = ScrollManager::totalScreenSize.X / 2 - 100;
    EXPECT_NEAR(l, x - 2, 0.5f);
    EXPECT_NEAR(r, x + 100, 0.5f);
    // Nothing at all without build-up, poison or a leaning magic balance.
    ch->buffs.charbuffs[CharBuffs::CHAR_DEBUFF_POISON].buildup = 0;
    ch->buffs.magBalance = 0.5f;
    EXPECT_TRUE(Capture([&] { d.DrawBuffRows(*ch, 1, false); }).empty());
}

}  // namespace

namespace {

struct CoopHudTest : uitest::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        PlayerMgr::Init();
        CharMgr::Reset();
        PlayerDraw::Reset();
        GameStateManager::coopPlayerIdx = 1;
        for (int i = 0; i < 2; ++i) {
            PlayerMgr::player[i].active = true;
            PlayerMgr::player[i].charIdx = i;
            CharMgr::character[i].exists = true;
            CharMgr::character[i].hp = 50;
            CharMgr::character[i].loc = {1000.f + 100 * i, 1000};
        }
    }
    void TearDown() override {
        GameStateManager::coopPlayerIdx = -1;
        PlayerDraw::Reset();
        CharMgr::Reset();
        PlayerMgr::Reset();
        UiTest::TearDown();
    }
};

// The co-op player's whole display keeps to the right half, and its
// darkening behind a menu covers that half only.
TEST_F(CoopHudTest, CoopDisplayKeepsToTheRightHalf) {
    const float view = ScrollManager::screenSize.X;
    PlayerDraw& d = PlayerDraw::Get(1);
    d.darkAlpha = 1;
    d.centerDraw = {view * 0.75f, 300};
    Settings::hudVis = Settings::HUD_VIS_NO_TRIM;
    auto quads = Capture([&] { d.Draw(); });
    Settings::hudVis = Settings::HUD_VIS_ALL;
    ASSERT_GT(quads.size(), 20u);
    bool dark = false;
    for (const auto& q : quads) {
        EXPECT_GE(q.right, view / 2 - 1) << q.left << "," << q.top;
        if (q.texture == NullHandle() && q.color.R == 0 && q.right - q.left >= view / 2 - 1) {
            dark = true;
            EXPECT_NEAR(q.left, view / 2, 1);
        }
    }
    EXPECT_TRUE(dark);
}

}  // namespace

namespace {

// The upgrade presentation runs six seconds; at its middle the 32 wisps fly
// out and die within about a second.
TEST(PlayerHud, UpgradePresentationLaunchesItsWisps) {
    GameClock::frameTime = 1.f / 60;
    PlayerDraw d;
    d.InitUpgradeGlow(-1, nullptr, nullptr, PlayerDraw::UPGRADE_BLACK);
    EXPECT_FLOAT_EQ(d.upgradeFrame, 6);
    auto live = [&] {
        int n = 0;
        for (const auto& w : d.playerDrawOverlays.upgradeWisp) n += w.frame > 0;
        return n;
    };
    for (int f = 0; f < 179; ++f) d.Update();
    EXPECT_EQ(live(), 0);
    for (int f = 0; f < 3; ++f) d.Update();
    EXPECT_EQ(live(), PlayerDrawOverlays::TOTAL_WISPS);
    for (int f = 0; f < 70; ++f) d.Update();
    EXPECT_EQ(live(), 0);
    for (int f = 0; f < 200; ++f) d.Update();
    EXPECT_LE(d.upgradeFrame, 0);
}

}  // namespace

namespace {

struct ZoneBannerTest : uitest::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(strings.ReadLocText());
        Catalogs::dialog = &strings;
        PlayerMgr::Init();
    }
    void TearDown() override {
        Catalogs::dialog = nullptr;
        Locale::language = 0;
        PlayerMgr::Reset();
        UiTest::TearDown();
    }
    DialogMgr strings;
};

// Entering a zone names it in double-size letters; in another language its
// own name follows in parentheses.
TEST_F(ZoneBannerTest, NamesTheAreaInEnglishAndInTheLanguage) {
    Player& p = PlayerMgr::player[0];
    p.zoneEnter = 0;
    p.zoneEnterFrame = 2;
    p.zoneEnterFirstTime = true;
    PlayerDrawOverlays o;
    o.p = &p;
    const std::string eng = strings.GetEnglishLocStr(LocStrings::STR_AREA_ASHEN_SHORE);
    ASSERT_FALSE(eng.empty());
    int letters = 0;
    for (char ch : eng) letters += ch != ' ';
    auto quads = Capture([&] { o.DrawZoneTransition(ScrollManager::screenSize); });
    const int english = Count(quads, TextHandle());
    EXPECT_GE(english, letters);
    Locale::language = 1;
    quads = Capture([&] { o.DrawZoneTransition(ScrollManager::screenSize); });
    EXPECT_GT(Count(quads, TextHandle()), english + 2);   // the parentheses and the name
}

}  // namespace
