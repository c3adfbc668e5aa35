// The skill tree's preview in the sample game, with the keyboard alone: the
// hero kneels at the hall's statue (C), opens Skills and steps to a node with
// the arrow keys; the stat sheet beside the tree previews that node, its
// figures that the node raises drawn green, the rest white.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/DialogMenuMgr.h"
#include "menu/IconMain.h"
#include "menu/MenuSkillTree.h"
#include "content/SkillTree.h"
#include "platform/Input.h"
#include "platform/NullVideo.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"

namespace {

class SkillPreview : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
    }
    static Player& P() { return PlayerMgr::player[0]; }
    // The sheet's green: the preview's figure that beats the live one.
    static bool Green(const Color& c) { return c.R < 0.5f && c.G > 0.9f && c.B < 0.5f; }
};

TEST_F(SkillPreview, ANodeSelectedAtTheStatueIsPreviewedOnTheSheetBesideTheTree) {
    Player& p = P();
    StandHero({3377, 4960}, Character::FACE_LEFT);
    Frames(10);
    Tap(Keys::C, 40);
    ASSERT_TRUE(p.dialog.active) << "the statue menu opens";
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_ICON_MAIN);
    auto* menu = p.dialogMenu.Get<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN);
    for (int i = 0; i < 8 && menu->Action(menu->item[size_t(menu->selected)].idx) != IconMain::ACTION_SKILL_TREE; i++)
        Tap(Keys::Down);
    ASSERT_EQ(menu->Action(menu->item[size_t(menu->selected)].idx), IconMain::ACTION_SKILL_TREE);
    Tap(Keys::Enter, 40);
    ASSERT_EQ(p.dialogMenu.curLev, DialogMenuMgr::LEVEL_SKILL_TREE);
    auto* tree = p.dialogMenu.Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
    const int start = tree->selItem;
    EXPECT_EQ(start, SkillTree::StartNode());

    // Up from the start: the strength node above it.
    Tap(Keys::Up, 40);
    const int node = tree->selItem;
    ASSERT_NE(node, start);
    const SkillNode* n = SkillTree::GetNode(node);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->type, SkillTree::TYPE_STR) << "the node above the start raises strength";
    ASSERT_TRUE(p.stats.InCompareMode());
    const int str = p.stats.stat[PlayerStats::STAT_STR];
    EXPECT_EQ(p.compareStats.stat[PlayerStats::STAT_STR], str + 1) << "the node taken once more";

    // The sheet's first page: strength one higher and green, every other figure white.
    using Line = PlayerStats::SheetLine;
    const std::vector<Line> lines = p.stats.GetPageLines(PlayerStats::PAGE_MAIN, nullptr, true);
    const auto strLine = std::find_if(lines.begin(), lines.end(), [](const Line& l) {
        return l.kind == Line::KIND_VALUE && l.value == std::to_string(PlayerMgr::player[0].compareStats.stat[PlayerStats::STAT_STR]);
    });
    ASSERT_NE(strLine, lines.end());
    EXPECT_TRUE(Green(strLine->valueColor));
    int raised = 0;
    for (const Line& l : lines) raised += l.kind == Line::KIND_VALUE && Green(l.valueColor);
    EXPECT_EQ(raised, 1) << "only the figure the node raises";

    // Drawn: the sheet stands right of the tree's panel (its page tabs tell
    // where), and its one green figure is drawn in it.
    NullVideo* video = h->video;
    video->record.clear();
    video->recording = true;
    Frames(1);
    video->recording = false;
    const Rectangle panel = tree->PanelRect(&p, 1);
    const Rectangle& firstTab = p.stats.tabRect[0];
    const Rectangle& lastTab = p.stats.tabRect[PlayerStats::TOTAL_PAGES - 1];
    EXPECT_GT(firstTab.X, panel.X + panel.Width) << "the sheet stands right of the tree";
    EXPECT_GT(firstTab.Y, panel.Y) << "and lower";
    const float left = float(firstTab.X - firstTab.Width), right = float(lastTab.X + 3 * lastTab.Width);
    int green = 0;
    for (const auto& d : video->record) {
        if (d.kind != NullVideo::RecordedDraw::Sprites) continue;
        for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
            const auto& v = d.vertices[q];
            const bool inSheet = v.x > left && v.x < right && v.y > firstTab.Y;
            green += inSheet && v.a > 0 && v.r < 0.5f * v.a && v.g > 0.9f * v.a && v.b < 0.5f * v.a;
        }
    }
    EXPECT_GT(green, 0) << "the previewed figure";
}

}  // namespace
