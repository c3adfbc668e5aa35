#include "UiFixture.h"

#include <fstream>

#include "shell/PerfMgr.h"
#include "world/character/Character.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/ReleaseNotes.h"
#include "core/FileMgr.h"
#include "platform/Content.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

struct HudDialogTest : uitest::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        PlayerMgr::Init();
        HUD::Reset();
        GameClock::realTime = 1.f / 60;
        // No kinds: every maximum counts as 1. A harness that ran before
        // leaves its catalog installed; it gets it back afterwards.
        kinds = Catalogs::monsterCatalog;
        Catalogs::monsterCatalog = nullptr;
    }
    void TearDown() override {
        Catalogs::monsterCatalog = kinds;
        HUD::Reset();
        PlayerMgr::Reset();
        GameStateManager::coopPlayerIdx = -1;
        UiTest::TearDown();
    }
    MonsterCatalog* kinds = nullptr;
    // Runs the dialog for a while with the given player pressing accept.
    static void Run(int presser, int frames = 30) {
        for (int f = 0; f < frames; ++f) {
            for (auto& p : PlayerMgr::player) p.keyAccept = false;
            if (presser >= 0) PlayerMgr::player[presser].keyAccept = true;
            HUD::UpdateModalDialog();
        }
    }
};

TEST_F(HudDialogTest, QueueDedupesAndShowsOneAtATime) {
    HUD::AddModalDialog(-1, "Saved", "Your progress is kept.");
    HUD::AddModalDialog(-1, "Saved", "Your progress is kept.");
    HUD::AddModalDialog(-1, "Saved", "Another text.");
    EXPECT_EQ(HUD::modalDialog.size(), 2u);
    Run(0, 16);   // fade in, accept, fade out: the next is not yet accepted
    ASSERT_EQ(HUD::modalDialog.size(), 1u);
    EXPECT_EQ(HUD::modalDialog.front().infos.front(), "Another text.");
    Run(0);
    EXPECT_TRUE(HUD::modalDialog.empty());
    EXPECT_FALSE(HUD::IsDialogActive(0));
}

// A dialog for one player of two is accepted by that player only; one for
// anybody by either.
TEST_F(HudDialogTest, OwnerRule) {
    GameStateManager::coopPlayerIdx = 1;
    struct {
        int owner, presser;
        bool closes;
    } cases[] = {{1, 0, false}, {1, 1, true}, {0, 1, false}, {0, 0, true}, {-1, 0, true}, {-1, 1, true}};
    for (auto& c : cases) {
        HUD::Reset();
        HUD::AddModalDialog(c.owner, "Title", "Text");
        EXPECT_TRUE(HUD::IsDialogActive(c.owner < 0 ? 0 : c.owner));
        EXPECT_EQ(HUD::IsDialogActive(1 - std::max(0, c.owner)), c.owner < 0);
        Run(c.presser);
        EXPECT_EQ(HUD::modalDialog.empty(), c.closes) << "owner " << c.owner << " presser " << c.presser;
    }
}

TEST_F(HudDialogTest, DrawsItsBoxAndLines) {
    HUD::AddModalDialog(-1, "Title", "A line that is long enough to wrap over two lines");
    ASSERT_EQ(HUD::modalDialog.front().infos.size(), 2u);
    Run(-1, 10);   // faded in
    video->record.clear();
    video->recording = true;
    HUD::DrawModalDialog();
    EXPECT_GT(video->spriteCount, 9);   // the nine frame pieces and the text
}

// Framed boxes never invert, whatever their size.
TEST_F(HudDialogTest, TinyBoxesNeverInvert) {
    for (Rectangle r : {Rectangle{10, 10, 4, 40}, Rectangle{10, 10, 0, 0}, Rectangle{10, 10, -5, 3}}) {
        auto quads = Capture([&] { InterfaceRender::DrawRect(r, 1, InterfaceRender::RECT_PLAIN); });
        for (const auto& q : quads) {
            EXPECT_LE(q.left, q.right);
            EXPECT_LE(q.top, q.bottom);
        }
    }
    // A 100 px box: the frame's centre piece covers it less the 6 px inset.
    auto quads = Capture([] { InterfaceRender::DrawRect(Rectangle{0, 0, 100, 50}, 1, InterfaceRender::RECT_PLAIN); });
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_NEAR(quads[4].left, 6, 0.01);
    EXPECT_NEAR(quads[4].right, 94, 0.01);
    EXPECT_NEAR(quads[0].left, -10, 0.01);   // corners 16 px outside
}

// Below its goal, the part about to be lost shows in yellow behind the value.
TEST_F(HudDialogTest, StatusBarShowsTheLostPartInYellow) {
    auto quads = Capture([] {
        InterfaceRender::DrawBarFill(100, 10, 12, 50, 80, Color{0.9f, 0.2f, 0.2f, 1}, 1, true, false);
    });
    ASSERT_GE(quads.size(), 6u);   // two three-piece bars
    EXPECT_NEAR(quads[0].left, 98, 0.01);
    EXPECT_NEAR(quads[2].right, 100 + 76, 0.01);   // goal - 4 wide, 2 px left of x
    EXPECT_FLOAT_EQ(quads[0].color.B, 0.3f);
    EXPECT_NEAR(quads[5].right, 150, 0.01);
    EXPECT_FLOAT_EQ(quads[3].color.R, 0.9f);
}

// A boss at half health: the red part fills half of the 800 px bar, centred
// at the foot of the screen; a creature not flagged as a boss shows empty.
TEST_F(HudDialogTest, BossBarAtTheFootOfTheScreen) {
    auto boss = std::make_unique<Character>(0);
    boss->exists = true;
    boss->boss = true;
    boss->hp = 0.5f;   // no catalog: the maximum counts as 1
    const Vector2 total = ScrollManager::totalScreenSize;
    auto red = [&](const std::vector<uitest::Quad>& qs) {
        float l = 1e9f, r = -1e9f;
        for (const auto& q : qs)
            if (q.color == Color{0.9f, 0.2f, 0.2f, 1}) l = std::min(l, q.left), r = std::max(r, q.right);
        return std::pair{l, r};
    };
    auto [l, r] = red(Capture([&] { HUD::DrawBossBar(*boss, 0); }));
    EXPECT_NEAR(l, total.X / 2 - 402, 0.5f);
    EXPECT_NEAR(r, total.X / 2, 0.5f);
    auto second = Capture([&] { HUD::DrawBossBar(*boss, 1); });
    float top = 1e9f;
    for (const auto& q : second)
        if (q.color == Color{0.9f, 0.2f, 0.2f, 1}) top = std::min(top, q.top);
    EXPECT_NEAR(top, total.Y - 250 + 80 - 30, 0.5f);
    boss->boss = false;
    EXPECT_GT(red(Capture([&] { HUD::DrawBossBar(*boss, 0); })).first, 1e8f);
}

TEST(ReleaseNotes, FirstLineAndMissingFile) {
    ContentManager* saved = FileMgr::content;
    ReleaseNotes::Reset();
    EXPECT_FALSE(ReleaseNotes::GetVersion().empty());   // the sample notes
    ContentManager nowhere("no-such-folder");
    FileMgr::content = &nowhere;
    ReleaseNotes::Reset();
    EXPECT_EQ(ReleaseNotes::GetVersion(), "");
    EXPECT_TRUE(ReleaseNotes::inited);
    FileMgr::content = saved;
    ReleaseNotes::Reset();
}

}  // namespace

namespace {

// The respawn cover fades out of the death, holds black, then lifts.
TEST(HudRespawn, CoverAlphaOverTheClock) {
    struct {
        float clock, alpha;
    } cases[] = {{7, 1}, {6, 0.5f}, {5, 0}, {4, 0.5f}, {3, 1}, {2.75f, 1}, {2.5f, 1}, {1.25f, 0.5f}, {0, 0}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(HUD::RespawnCoverAlpha(c.clock), c.alpha) << c.clock;
}

// The debug switch "show FPS" draws the label at the middle of the screen,
// 100 px down, and the count 100 px right of it.
TEST_F(HudDialogTest, TheFrameRateOverlayDrawsItsLabelAndCount) {
    DebugMgr::fps = 42;
    const float mid = ScrollManager::screenSize.X / 2;
    auto quads = Capture([] { PerfMgr::DrawFPS(); });
    ASSERT_GE(quads.size(), 6u);   // "FPS:" and "42"
    int right = 0;
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, TextHandle());
        EXPECT_GE(q.left, mid - 1);
        EXPECT_NEAR(q.top, 100, 40);
        right += q.left >= mid + 99;
    }
    EXPECT_EQ(right, 2) << "the two digits of the count";
    DebugMgr::fps = 0;
}

}  // namespace
