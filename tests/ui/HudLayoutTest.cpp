// Texts of the HUD kept clear of each other: the level badge's number and
// label against its balance bars, and the key names under the loadout and
// quick-use boxes against one another, for a keyboard player.
#include "UiFixture.h"

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "input/InputMgr.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {

bool Overlap(const uitest::Quad& a, const uitest::Quad& b) {
    return a.left < b.right - 0.5f && b.left < a.right - 0.5f && a.top < b.bottom - 0.5f && b.top < a.bottom - 0.5f;
}

struct HudLayoutTest : uitest::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        PlayerMgr::Init();
        CharMgr::Reset();
        PlayerDraw::Reset();
        PlayerMgr::player[0].active = true;
        PlayerMgr::player[0].charIdx = 0;
        CharMgr::character[0].exists = true;
        CharMgr::character[0].hp = 50;
        // A keyboard player: the glyphs show the bound keys' names.
        InputMgr::inputProfile[0].keyMouseEnable = true;
    }
    void TearDown() override {
        PlayerDraw::Reset();
        CharMgr::Reset();
        PlayerMgr::Reset();
        UiTest::TearDown();
    }
};

// The badge's level text never meets its three balance bars, whatever the
// level's digits and the HUD scale.
TEST_F(HudLayoutTest, TheLevelBadgeTextStandsClearOfItsBars) {
    const Character& c = CharMgr::character[0];
    const float stats[3] = {30, 10, 20};
    for (float s : {0.85f, 1.1f})
        for (int level : {7, 42, 120}) {
            PlayerDraw d;
            auto quads = Capture([&] { d.DrawStatusBars(c, s, false, level, stats, 1); });
            std::vector<uitest::Quad> text, bars;
            for (const auto& q : quads) {
                if (q.texture == TextHandle()) text.push_back(q);
                // The bars: the null texture at 0.7 alpha in the three stat colours.
                if (q.texture == NullHandle() && std::abs(q.color.A - 0.7f) < 1e-3f) bars.push_back(q);
            }
            ASSERT_EQ(bars.size(), 3u) << level;
            ASSERT_FALSE(text.empty());
            for (const auto& b : bars)
                for (const auto& t : text)
                    EXPECT_FALSE(Overlap(b, t)) << "level " << level << " scale " << s << ": bar at " << b.left << ","
                                                << b.top << " crosses text at " << t.left << "," << t.top;
        }
}

// "[Left Mouse]" under the weapon box, "[Tab]" under the other loadout's small
// box and "[F]" under the quick-use box: the dark bars behind the key names
// never overlap, so the names stay readable.
TEST_F(HudLayoutTest, KeyNamesUnderTheWeaponBoxesDoNotOverlap) {
    PlayerDraw& d = PlayerDraw::Get(0);
    for (float s : {0.85f, 1.1f}) {
        auto quads = Capture([&] { d.DrawSpellsAndUsables(CharMgr::character[0], s, false, 1); });
        std::vector<uitest::Quad> nameBars;
        for (const auto& q : quads)
            if (q.texture == NullHandle() && q.color.R == 0 && q.color.G == 0 && std::abs(q.color.A - 0.51f) < 1e-3f)
                nameBars.push_back(q);
        ASSERT_EQ(nameBars.size(), 3u) << "three key names for a keyboard player";
        for (size_t i = 0; i < nameBars.size(); ++i)
            for (size_t j = i + 1; j < nameBars.size(); ++j)
                EXPECT_FALSE(Overlap(nameBars[i], nameBars[j]))
                    << "scale " << s << ": " << nameBars[i].left << ".." << nameBars[i].right << " and "
                    << nameBars[j].left << ".." << nameBars[j].right;
    }
}

}  // namespace
