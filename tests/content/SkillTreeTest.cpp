// The skill tree: its file read back as written, damaged files refused, the
// unlock rule, the icon cells, and the sample tree agreeing with the
// starting classes' kits.
#include <gtest/gtest.h>

#include "content/ClassCatalog.h"
#include "content/LootCatalog.h"
#include "content/SkillTree.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "menu/SkillTreeDraw.h"
#include "world/player/PlayerStats.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

// Fills all seven language slots with distinct text: node "a" gets titles "a t0" to "a t6",
// descriptions "a d0" onwards and base descriptions "a b0" onwards, so mixed-up arrays or
// languages show in a comparison. ID and max are not set here; SmallTree or SkillTree::Read
// supplies them.
SkillNode Node(const std::string& name, int type, int value, int cost, int p0, int p1, float x, float y, int img) {
    SkillNode n(type, value, img);
    n.name = name;
    n.cost = cost;
    n.parent = {p0, p1};
    n.loc = Vector2{x, y};
    for (int l = 0; l < 7; ++l) {
        n.title[l] = name + " t" + std::to_string(l);
        n.desc[l] = name + " d" + std::to_string(l);
        n.baseDesc[l] = name + " b" + std::to_string(l);
    }
    return n;
}

// Serialises whatever the static tree holds at the moment of the call, so a test fills nodes and
// imgs first and calls this before any Reset.
std::vector<uint8_t> Written() {
    RecordWriter w;
    SkillTree::Write(w);
    return w.Take();
}

// SkillTree is static state shared with the other tests in the program, so it is reset on both
// sides of each test.
struct SkillTreeTest : ::testing::Test {
    void SetUp() override { SkillTree::Reset(); }
    void TearDown() override { SkillTree::Reset(); }

    // 0..15 hidden; 16 the root; 17 a stat child of 16; 18 a class ladder
    // rung of value 3 under 17; 19 linked only to 18; 20 under nothing.
    static void SmallTree() {
        // Parent links below are plain indices, so the pushes must start from an empty list:
        // sixteen hidden nodes first, which puts "root" at index 16. Adding or reordering a node
        // here shifts the numbers used in the test tables.
        SkillTree::nodes.clear();
        for (int i = 0; i < 16; ++i) SkillTree::nodes.push_back(Node("hidden" + std::to_string(i), 17, 0, 1, -1, -1, 0, 0, -1));
        SkillTree::nodes.push_back(Node("root", SkillNode::TYPE_END, 1, 1, -1, -1, 0, 0, 15));
        SkillTree::nodes.push_back(Node("str", SkillNode::TYPE_STR, 1, 1, 16, -1, 0, -260, 11));
        SkillTree::nodes.push_back(Node("sword3", SkillNode::TYPE_SWORD_CLASS, 3, 3, 17, -1, 0, -520, 0));
        SkillTree::nodes.push_back(Node("leaf", SkillNode::TYPE_DEX, 1, 1, 18, -1, 0, -780, 12));
        SkillTree::nodes.push_back(Node("island", SkillNode::TYPE_MAG, 1, 1, -1, -1, 900, 900, 13));
        // These nodes are pushed directly instead of being read from a file, so their ID and max
        // have to be filled in by hand.
        for (int i = 0; i < static_cast<int>(SkillTree::nodes.size()); ++i) {
            SkillTree::nodes[i].ID = i;
            SkillTree::nodes[i].max = SkillNode::MaxFor(SkillTree::nodes[i].type, SkillTree::nodes[i].cost);
        }
        SkillTree::imgs = {SkillImg{18, Vector2{0, 0}, 0.5f, Vector2{3, 2}}, SkillImg{12, Vector2{700, -50}, 0, Vector2{1, 1}}};
    }
};

}  // namespace

TEST_F(SkillTreeTest, FileReadsBackAsWrittenWithTheMaxRule) {
    // The four nodes cover no parent, one parent and two parents, negative places and an image of
    // -1. Their coordinates are exact in binary, so the places can be compared for equality
    // without a tolerance.
    SkillTree::nodes = {Node("a", SkillNode::TYPE_STR, 1, 1, -1, -1, 1.5f, -2.25f, 3),
                        Node("b", SkillNode::TYPE_STR, 1, 2, 0, -1, 10, 20, 4),
                        Node("c", SkillNode::TYPE_SWORD_CLASS, 2, 1, 0, 1, -5, 5, -1),
                        Node("d", SkillNode::TYPE_HEALTH_POT, 1, 1, 2, -1, 0, 0, 7)};
    SkillTree::imgs = {SkillImg{10, Vector2{1, 2}, 0.25f, Vector2{2, 3}}};
    // A copy, not a reference: the Reset and Read below replace the contents of SkillTree::nodes.
    const auto written = SkillTree::nodes;
    // The bytes are taken before the Reset on the next line; the other way round, an empty tree
    // would be written.
    RecordReader r(Written(), "tree");
    SkillTree::Reset();
    ASSERT_TRUE(SkillTree::Read(r)) << SkillTree::loadError;
    // The reader must have used up the bytes exactly, so a field written but not read would show
    // here.
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(SkillTree::nodes.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        const SkillNode &a = written[i], &b = SkillTree::nodes[i];
        EXPECT_EQ(b.ID, static_cast<int>(i));
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.title, a.title);
        EXPECT_EQ(b.desc, a.desc);
        EXPECT_EQ(b.baseDesc, a.baseDesc);
        // titleStr is the title in the current language, which the reader picks from the seven it
        // has loaded.
        EXPECT_EQ(b.titleStr, a.title[Locale::language]);
        EXPECT_EQ(b.type, a.type);
        EXPECT_EQ(b.value, a.value);
        EXPECT_EQ(b.cost, a.cost);
        EXPECT_EQ(b.parent, a.parent);
        EXPECT_EQ(b.loc, a.loc);
        EXPECT_EQ(b.img, a.img);
    }
    // A stat node of cost 1 is taken five times, of cost 2 once; other kinds once.
    EXPECT_EQ(SkillTree::nodes[0].max, 5);
    EXPECT_EQ(SkillTree::nodes[1].max, 1);
    EXPECT_EQ(SkillTree::nodes[2].max, 1);
    EXPECT_EQ(SkillTree::nodes[3].max, 1);
    ASSERT_EQ(SkillTree::imgs.size(), 1u);
    EXPECT_EQ(SkillTree::imgs[0].img, 10);
    EXPECT_EQ(SkillTree::imgs[0].loc, (Vector2{1, 2}));
    EXPECT_FLOAT_EQ(SkillTree::imgs[0].rotation, 0.25f);
    EXPECT_EQ(SkillTree::imgs[0].scale, (Vector2{2, 3}));
}

TEST_F(SkillTreeTest, DamagedFilesAreRefusedAndStrayParentsReadAsNone) {
    SmallTree();
    const std::vector<uint8_t> good = Written();
    // Truncated anywhere inside, or a count larger than the bytes left.
    for (size_t cut : {size_t(3), good.size() / 2, good.size() - 1}) {
        // The three cuts fall inside the first four bytes, in the middle, and one byte before the
        // end, so even the last byte is needed.
        RecordReader r(std::vector<uint8_t>(good.begin(), good.begin() + cut), "tree");
        EXPECT_FALSE(SkillTree::Read(r)) << cut;
        // A refused file leaves no half-loaded nodes behind, only the reason in loadError.
        EXPECT_TRUE(SkillTree::nodes.empty());
        EXPECT_FALSE(SkillTree::loadError.empty());
    }
    std::vector<uint8_t> absurd = good;
    // Raises the high byte of the leading four-byte count, low byte first, which makes it more
    // than two thousand million while the file stays the same size.
    absurd[3] = 0x7f;
    RecordReader r(absurd, "tree");
    EXPECT_FALSE(SkillTree::Read(r));

    // A parent past the nodes (or below -1) is loaded as none, with one console line.
    SmallTree();
    // Node 17 of 21 gets one link past the last index, 20, and one below -1. Both must come back
    // as -1 while the file as a whole is accepted.
    SkillTree::nodes[17].parent = {99, -7};
    std::vector<uint8_t> stray = Written();
    // Capturing starts after the file is written, so the console text checked below comes from the
    // read alone.
    GameConsole::StartCapture();
    RecordReader r2(stray, "tree");
    ASSERT_TRUE(SkillTree::Read(r2));
    std::string console = GameConsole::StopCapture();
    EXPECT_EQ(SkillTree::nodes[17].parent, (std::array<int, 2>{-1, -1}));
    EXPECT_NE(console.find("parent"), std::string::npos);
}

TEST_F(SkillTreeTest, UnlockRule) {
    SmallTree();
    // One row per situation. The two classUnlocks are node indices with -1 for none, taken lists
    // the nodes given one point, and can is the expected answer.
    struct Case {
        const char* what;
        std::array<int, 2> classUnlocks;
        std::vector<int> taken;
        int swordRank;
        int node;
        bool hasUnlocks;
        bool can;
    };
    // A class node needs a rank no lower than one below its value: for node 18, of value 3, rank 1
    // is refused and rank 2 is enough. Links count both ways, so 17 opens from its parent 16 as
    // well as from its child 18.
    const Case cases[] = {
        {"a fresh character opens the root", {-1, -1}, {}, 0, 16, false, true},
        {"and nothing else", {-1, -1}, {}, 0, 17, false, false},
        {"the root only while nothing is unlocked", {-1, -1}, {}, 0, 16, true, false},
        {"a class character does not start at the root", {3, -1}, {}, 0, 16, false, false},
        {"a child of a taken node", {-1, -1}, {16}, 0, 17, true, true},
        {"a node whose child is taken", {-1, -1}, {18}, 0, 17, true, true},
        {"a class node whose child is taken, at rank 2", {-1, -1}, {19}, 2, 18, true, true},
        {"a class unlock counts as taken", {17, -1}, {}, 0, 16, false, true},
        {"class value 3 refused at rank 1", {-1, -1}, {17}, 1, 18, true, false},
        {"class value 3 allowed at rank 2", {-1, -1}, {17}, 2, 18, true, true},
        {"an unlinked node never", {-1, -1}, {16, 17, 18, 19}, 3, 20, true, false},
        {"a node outside the tree", {-1, -1}, {16}, 0, 99, true, false},
    };
    for (const Case& c : cases) {
        // Fresh stats for each row, so that no unlock or rank carries over from the row before.
        PlayerStats s;
        s.classUnlocks = c.classUnlocks;
        for (int t : c.taken) s.treeUnlocks[t] = 1;
        // The rank is set directly instead of being worked out by UpdateStats, which lets a row
        // combine any rank with any set of taken nodes.
        s.itemClass[SkillNode::TYPE_SWORD_CLASS] = c.swordRank;
        // hasUnlocks is handed in separately and not derived from the stats, which is how the
        // third row can claim unlocks while its taken list is empty.
        EXPECT_EQ(PlayerStats::GetCanUnlock(c.node, s, c.hasUnlocks), c.can) << c.what;
    }
}

TEST_F(SkillTreeTest, IconCellsAndTheClampedStartNode) {
    // Both samples fit cells of 128 pixels, 16 to a row from y 1024, with the image number moved
    // on by one: 31 becomes 32, which is column 0 two rows down, y 1280; 0 becomes 1, column 1 of
    // the first row.
    EXPECT_EQ(SkillTreeDraw::GetSkillRect(31), (Rectangle{0, 1280, 128, 128}));
    EXPECT_EQ(SkillTreeDraw::GetSkillRect(0), (Rectangle{128, 1024, 128, 128}));
    SkillTreeDraw d(590, 520);
    d.scroll = Vector2{100, -50};
    d.zoom = 0.5f;
    // The scroll position lands in the middle of the 590 by 520 area, at 295, 260. Other places
    // are offset from there by their distance times the zoom: (200 - 100) * 0.5 adds 50, giving
    // 345.
    EXPECT_EQ(d.GetScreenLoc(Vector2{100, -50}), (Vector2{295, 260}));
    EXPECT_EQ(d.GetScreenLoc(Vector2{200, 50}), (Vector2{345, 310}));
    // A tree smaller than the start node starts at its last node.
    EXPECT_EQ(SkillTree::StartNode(), -1);
    // Five nodes end at index 4, below the usual start at 16, so the last one is used; the empty
    // tree above gives -1 by the same clamp.
    SkillTree::nodes.resize(5);
    EXPECT_EQ(SkillTree::StartNode(), 4);
    SmallTree();
    EXPECT_EQ(SkillTree::StartNode(), 16);
}

// The sample tree gives every starting class the ranks its kit asks for,
// and an item one rank above is refused.
TEST_F(SkillTreeTest, SampleTreeEquipsEveryStartingKit) {
    // The tree has to be loaded before UpdateStats runs below, because the ranks come from its
    // nodes.
    ASSERT_TRUE(SkillTree::Init()) << SkillTree::loadError;
    LootCatalog loot;
    ASSERT_TRUE(loot.ReadMaster()) << loot.loadError;
    // The global pointer is about to refer to a local catalogue, so the old one is kept and put
    // back before the function ends.
    LootCatalog* previous = Catalogs::lootCatalog;
    Catalogs::lootCatalog = &loot;
    ClassCatalog::Init();
    for (const PortableClass& kit : ClassCatalog::startingClass) {
        PlayerStats s;
        // Only the class's starting nodes are given, so the ranks checked below owe nothing to
        // nodes taken later.
        s.classUnlocks = kit.startingSkill;
        s.UpdateStats();
        // Armour pieces have a known category. Loadout entries are added with -1, meaning the
        // category must be searched for.
        std::vector<std::pair<int, std::string>> items = {
            {LootCatalog::CATEGORY_ARMOR, kit.helm}, {LootCatalog::CATEGORY_ARMOR, kit.armor},
            {LootCatalog::CATEGORY_ARMOR, kit.gloves}, {LootCatalog::CATEGORY_ARMOR, kit.boots}};
        for (const auto& l : kit.loadout)
            for (const std::string& k : l) items.push_back({-1, k.substr(0, k.find('/'))});
        // Loadout keys above are cut at the first '/'; a key without one is kept whole, since
        // substr then receives npos as its length.
        for (const std::string& m : kit.incantation) items.push_back({LootCatalog::CATEGORY_MAGIC, m});
        for (auto [category, key] : items) {
            if (key.empty()) continue;
            const LootDef* d = nullptr;
            // Tries the item's own category first, skipping it when it is -1, then weapon, shield,
            // magic and consumable. The first hit is kept.
            for (int c : {category, int(LootCatalog::CATEGORY_WEAPON), int(LootCatalog::CATEGORY_SHIELD),
                          int(LootCatalog::CATEGORY_MAGIC), int(LootCatalog::CATEGORY_CONSUMABLE)})
                if (!d && c >= 0) d = loot.GetLoot(c, loot.GetLootIdx(c, key));
            ASSERT_NE(d, nullptr) << key;
            // Anything but a plain refusal passes, so this is looser than the knight's check
            // below, which demands EQUIPPABLE_TRUE.
            EXPECT_NE(s.Equippable(d), LootDef::EQUIPPABLE_FALSE) << kit.name << ": " << key;
        }
    }
    // The knight's sword rank is 1: the sword is worn, one a rank above is not.
    PlayerStats knight;
    knight.classUnlocks = ClassCatalog::startingClass[ClassCatalog::CLASS_KNIGHT].startingSkill;
    knight.UpdateStats();
    const LootDef* sword = loot.GetLoot(LootCatalog::CATEGORY_WEAPON, loot.GetLootIdx(LootCatalog::CATEGORY_WEAPON, "sword"));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(knight.Equippable(sword), LootDef::EQUIPPABLE_TRUE);
    // A copy leaves the catalogue alone and differs from the real sword in one value only: with
    // rank 1 the requirement becomes 2, so the refusal must come from the rank.
    LootDef better = *sword;
    better.values[LootDef::WEAP_REQ_PRIM] = static_cast<float>(knight.itemClass[PlayerStats::CLASS_SWORD] + 1);
    EXPECT_EQ(knight.Equippable(&better), LootDef::EQUIPPABLE_FALSE);
    // Hidden nodes give nothing and the start node exists.
    EXPECT_GE(SkillTree::nodes.size(), 263u);
    EXPECT_GT(SkillTree::nodes[16].img, -1);
    ClassCatalog::Reset();
    Catalogs::lootCatalog = previous;
}

TEST_F(SkillTreeTest, TheTrailRunsFromTheNearestTakenNodeToTheSelectedOne) {
    SmallTree();
    // taken holds the nodes with a point, node is the selected one, and trail is the expected path
    // listed from the taken end to the selected end.
    struct Case {
        const char* what;
        std::vector<int> taken;
        int node;
        std::vector<int> trail;
    };
    const Case cases[] = {
        {"from the root while nothing is taken", {}, 18, {16, 17, 18}},
        {"from the nearest taken node", {16, 17}, 19, {17, 18, 19}},
        {"up a link as well as down", {19}, 17, {19, 18, 17}},
        {"nothing to a taken node", {16}, 16, {}},
        {"nothing to an unlinked node", {16}, 20, {}},
        {"nothing outside the tree", {16}, 99, {}},
    };
    for (const Case& c : cases) {
        PlayerStats s;
        // No class unlocks, so the taken list alone decides where a trail may begin.
        s.classUnlocks = {-1, -1};
        for (int t : c.taken) s.treeUnlocks[t] = 1;
        SkillTreeDraw d;
        d.MakeTrail(c.node, s);
        EXPECT_EQ(d.trail, c.trail) << c.what;
        if (c.trail.size() > 1) {
            // The pair is passed against the direction of the trail, so a link must be found
            // whichever end comes first.
            EXPECT_TRUE(d.OnTrail(c.trail[1], c.trail[0])) << c.what;
            // Both ends lie on the trail but are not neighbours. This holds only for trails of
            // three nodes or more, as in the rows above.
            EXPECT_FALSE(d.OnTrail(c.trail.front(), c.trail.back())) << c.what;
        }
    }
}
