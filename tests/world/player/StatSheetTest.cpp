// The stat sheet's three pages for a fixture hero: the figures it shows and
// the colours it gives them against a candidate item or a previewed purchase.
#include "PlayerFixture.h"

#include "world/character/Character.h"
#include "input/MouseMgr.h"
#include "menu/DialogMenuMgr.h"

namespace {

using Stats = PlayerStats;
using Line = PlayerStats::SheetLine;

// Sheet label indices of the lines looked at.
constexpr int L_LEVEL = 1, L_STR = 4, L_DEX = 6, L_PHYSICAL = 13, L_MAX_HP = 24, L_ATTACK = 21, L_EQUIP_LOAD = 2;

// Coarse classes of text colour, so the tests do not depend on exact colour values.
enum Shade { WHITE, GREEN, RED };

// Sorts a colour by its red and green channels alone. Whatever is neither clearly green nor
// clearly red comes back as WHITE, so WHITE also covers grey or dimmed text.
Shade ShadeOf(const Color& c) {
    if (c.R < 0.5f && c.G > 0.9f) return GREEN;
    if (c.R > 0.9f && c.G < 0.5f) return RED;
    return WHITE;
}

const char* Name(Shade s) { return s == GREEN ? "green" : s == RED ? "red" : "white"; }

// Dresses the fixture's hero so that the expected figures can be worked out by hand: level 50,
// base stats of 10, and one helm, sword and ring worn.
class StatSheetTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The two helms differ in defence (20 against 5) and in weight (5 against 1), so swapping
        // one for the other makes one line worse and another better. Both are added before
        // BuildCatalog, ahead of the lookups by name further down.
        LootDef ironHelm = Item(2, "helm_iron", LootDef::ARMOR_TYPE_HELM);
        ironHelm.values[LootDef::ARMOR_PHYS_DEFENSE] = 20;
        ironHelm.weight = 5;
        Add(ironHelm);
        LootDef clothHelm = Item(2, "helm_cloth", LootDef::ARMOR_TYPE_HELM);
        clothHelm.values[LootDef::ARMOR_PHYS_DEFENSE] = 5;
        clothHelm.weight = 1;
        Add(clothHelm);
        BuildCatalog();

        p->name = "Wren";
        p->stats.level = 50;
        Character& c = CharMgr::character[0];
        // Health is set below the level-50 maximum of 190, so the two halves of the health line
        // differ.
        c.hp = 150;
        // Worn: a strength ring, an iron helm and a sword that scales with strength.
        p->playerInv.inventory[0] = Make("helm_iron");
        p->playerInv.inventory[1] = Make("sword");
        // The last argument matches the inventory index filled above: 0 for the helm and 1 for the
        // sword. The ring has no inventory entry and gets -1.
        Eq().helm = Slot(Idx(2, "helm_iron"), 2, 0);
        Eq().loadout[0][0] = Slot(Idx(0, "sword"), 0, 1);
        Eq().ring[0] = Slot(Idx(3, "ring_str"), 3, -1);
    }

    // Returns the first value line with this label, or null when the page has none. The pointer
    // leads into the given vector, so it must not be used after that vector is reassigned or
    // destroyed.
    static const Line* Find(const std::vector<Line>& lines, int label) {
        for (const Line& l : lines)
            if (l.kind == Line::KIND_VALUE && l.label == label) return &l;
        return nullptr;
    }
};

TEST_F(StatSheetTest, ThePagesShowTheHerosFigures) {
    Stats& s = p->stats;
    // Null means no candidate item, and false means no comparison with a previewed purchase.
    const auto main = s.GetPageLines(Stats::PAGE_MAIN, nullptr, false);
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(main[0].kind, Line::KIND_NAME);
    EXPECT_EQ(main[0].value, "Wren");
    const Line* str = Find(main, L_STR);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->value, "13") << "the base 10 and the ring's 3";
    EXPECT_EQ(ShadeOf(str->valueColor), GREEN) << "raised above the base by what is worn";
    EXPECT_EQ(Find(main, L_DEX)->value, "10");
    EXPECT_EQ(ShadeOf(Find(main, L_DEX)->valueColor), WHITE);
    EXPECT_EQ(Find(main, L_LEVEL)->value, "50");

    const auto stats = s.GetPageLines(Stats::PAGE_STATS, nullptr, false);
    ASSERT_NE(Find(stats, L_MAX_HP), nullptr);
    EXPECT_EQ(Find(stats, L_MAX_HP)->value, "150/190") << "health over the level-50 maximum";
    ASSERT_NE(Find(stats, L_ATTACK), nullptr);
    EXPECT_EQ(Find(stats, L_ATTACK)->value, "132") << "100 scaled by the ring-raised strength";

    // Defences: the helm's 20 and the level's 50 x 0.125, a share of d + 200 in percent mode.
    auto defense = s.GetPageLines(Stats::PAGE_DEF, nullptr, false);
    ASSERT_NE(Find(defense, L_PHYSICAL), nullptr);
    // 20 + 50 x 0.125 is 26.25, shown without its fraction.
    EXPECT_EQ(Find(defense, L_PHYSICAL)->value, "26");
    // The mode affects lines built from now on, so the page has to be fetched again before its
    // text changes.
    s.percentMode = true;
    defense = s.GetPageLines(Stats::PAGE_DEF, nullptr, false);
    // 26.25 / 226.25 is about 11.6 %, shown as 12%.
    EXPECT_EQ(Find(defense, L_PHYSICAL)->value, "12%");
    // An empty slot takes away the helm's 20 and leaves the 6.25 that comes from the level.
    Eq().helm = CharEquipment::EquippedLoot{};
    defense = s.GetPageLines(Stats::PAGE_DEF, nullptr, false);
    EXPECT_EQ(Find(defense, L_PHYSICAL)->value, "3%") << "6.25 / 206.25";
    // The sword and the ring are still worn here, so this also expects them to add nothing visible
    // to the load.
    EXPECT_EQ(Find(defense, L_EQUIP_LOAD)->value, "0%");
}

TEST_F(StatSheetTest, CandidatesAreGreenWhenBetterAndRedWhenWorse) {
    struct Case {
        const char* candidate;
        int page, label;
        Shade shade;
    };
    // Each row names a candidate, the page and line to look at, and the shade expected there. The
    // last row expects white although strength falls from 13 to 10: without a previewed purchase
    // this line is coloured against the base stat, not against what the worn ring gave.
    const Case cases[] = {
        {"helm_cloth", Stats::PAGE_DEF, L_PHYSICAL, RED},       // 5 in place of the worn 20
        {"helm_cloth", Stats::PAGE_DEF, L_EQUIP_LOAD, GREEN},   // lighter than the worn helm
        {"armor_mail", Stats::PAGE_DEF, L_PHYSICAL, GREEN},     // fills the empty armour slot
        {"sword_fire", Stats::PAGE_STATS, L_ATTACK, RED},       // a weaker weapon
        {"ring_hp_mp", Stats::PAGE_MAIN, L_STR, WHITE},         // a plain ring: strength back at its base
    };
    // The candidate ring goes into the slot of the strength ring.
    p->playerInv.ringCursorSlot = 0;
    // The worn equipment is never changed in the loop, so each candidate is judged against the
    // same outfit and the order of the rows does not matter.
    for (const Case& c : cases) {
        const InvLoot cand = Make(c.candidate);
        const auto lines = p->stats.GetPageLines(c.page, &cand, false);
        const Line* l = Find(lines, c.label);
        ASSERT_NE(l, nullptr) << c.candidate;
        EXPECT_EQ(ShadeOf(l->valueColor), c.shade) << c.candidate << " line " << c.label << " is " << Name(ShadeOf(l->valueColor));
    }
}

TEST_F(StatSheetTest, TheSkillTreePreviewIsComparedWithTheLiveSheet) {
    EXPECT_FALSE(p->stats.InCompareMode());
    p->dialogMenu.active = true;
    p->dialogMenu.curLev = DialogMenuMgr::LEVEL_SKILL_TREE;
    EXPECT_TRUE(p->stats.InCompareMode());
    // The preview is a second sheet that starts as a copy of the live one and is then changed. The
    // live sheet stays as it was and serves as the yardstick for the colours.
    p->compareStats.InitFrom(p->stats);
    // Copying the stats after InitFrom makes the += 2 below start from the live base of 10.
    p->compareStats.stat = p->stats.stat;
    p->compareStats.stat[Stats::STAT_STR] += 2;
    p->compareStats.level = 60;
    const auto main = p->stats.GetPageLines(Stats::PAGE_MAIN, nullptr, true);
    // Base 10, the 2 previewed points and the worn ring's 3 make 15, against 13 on the live sheet.
    EXPECT_EQ(Find(main, L_STR)->value, "15");
    EXPECT_EQ(ShadeOf(Find(main, L_STR)->valueColor), GREEN);
    EXPECT_EQ(ShadeOf(Find(main, L_DEX)->valueColor), WHITE);
    EXPECT_EQ(ShadeOf(Find(main, L_LEVEL)->valueColor), GREEN);
    const auto stats = p->stats.GetPageLines(Stats::PAGE_STATS, nullptr, true);
    // Current health stays at 150, while the maximum follows the previewed level 60 and rises from
    // 190 to 200.
    EXPECT_EQ(Find(stats, L_MAX_HP)->value, "150/200");
    EXPECT_EQ(ShadeOf(Find(stats, L_MAX_HP)->valueColor), GREEN);
    EXPECT_EQ(ShadeOf(Find(stats, L_ATTACK)->valueColor), GREEN) << "two more strength hit harder";
    p->dialogMenu.active = false;
}

TEST_F(StatSheetTest, ThePageKeysTurnThePagesRoundAndTheStickClickSwitchesPercent) {
    Stats& s = p->stats;
    s.active = true;
    struct Step {
        bool left, right, click;
        int page;
        bool percent;
    };
    // Going right runs through pages 0, 1, 2 and back to 0, and left from 0 wraps to 2. The last
    // row presses left and the stick together: both take effect in one update, giving page 1 and
    // percent mode off.
    const Step steps[] = {{false, true, false, 1, false}, {false, true, false, 2, false}, {false, true, false, 0, false},
                          {true, false, false, 2, false}, {false, false, true, 2, true}, {true, false, true, 1, false}};
    for (const Step& st : steps) {
        // All three flags are written before each update, so no key press carries over from the
        // step before.
        p->keyStatsLeft = st.left;
        p->keyStatsRight = st.right;
        p->keyL3Toggle = st.click;
        s.Update(0.05f);
        EXPECT_EQ(s.page, st.page);
        EXPECT_EQ(s.percentMode, st.percent);
    }
    // A click on a tab where it was drawn selects its page.
    s.alpha = 1;
    // Nothing is drawn in this test, so the tab's rectangle is placed by hand. The click at (120,
    // 110) falls inside it, as it spans 100 to 140 both ways.
    s.tabRect[0] = Rectangle{100, 100, 40, 40};
    MouseMgr::isActive = true;
    MouseMgr::mLoc = Vector2{120, 110};
    MouseMgr::isClick = true;
    p->keyL3Toggle = false;
    s.Update(0.05f);
    EXPECT_EQ(s.page, 0);
    // The mouse state is static and would otherwise reach the next update and later tests.
    MouseMgr::Reset();
    // Without a hero the keys do nothing; the fades still run.
    CharMgr::character[0].exists = false;
    // In the first step this key turned page 0 to page 1. With no character it has to leave the
    // page alone.
    p->keyStatsRight = true;
    s.Update(0.05f);
    EXPECT_EQ(s.page, 0);
    EXPECT_GT(s.alpha, 0);
    // Without a hero the page has no lines at all, not even the name, so callers must not assume a
    // first entry.
    EXPECT_TRUE(s.GetPageLines(Stats::PAGE_MAIN, nullptr, false).empty());
}

}  // namespace
