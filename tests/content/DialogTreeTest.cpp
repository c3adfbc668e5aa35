// Dialogue trees: the file read field by field, the writer against the
// reader, the splitting rules, the choice of a speaker's tree and damaged files.
#include <gtest/gtest.h>

#include "support/ByteFixture.h"
#include "world/map/NPCMgr.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "world/map/AldreneMgr.h"

namespace {

// One node: name, 7 texts, 5 options of 9 strings, 4 prechecks, flag, goto, give, store.
Bytes& Node(Bytes& b, const std::string& name, const std::string& text, const std::vector<std::string>& options,
            const std::string& give = "", const std::string& store = "") {
    b.Str(name);
    // One text stands in for all seven languages; the reader tells them apart by position alone.
    for (int l = 0; l < 7; ++l) b.Str(text);
    for (int o = 0; o < 5; ++o) {
        // Slots past the given list are still written, as empty strings: a node holds five options
        // however few are used, and a skipped slot would shift the fields after it.
        const std::string en = o < int(options.size()) ? options[o] : "";
        b.Str(en);
        for (int l = 1; l < 7; ++l) b.Str("autre");   // other languages hold text even where English is empty
        // Seven texts, the action and the co-op action make up the nine strings of a slot. An
        // unused slot gets an empty action too.
        b.Str(en.empty() ? "" : "next").Str("");
    }
    // Each pair is a flag, then the node to go to; only the first of the four is filled.
    for (int k = 0; k < 4; ++k) b.Str(k == 0 ? "flagA" : "").Str(k == 0 ? "other" : "");
    b.Str("setme").Str("after").Str(give).Str(store);
    return b;
}

}  // namespace

TEST(DialogTreeTest, ReadsTheFileFieldByFieldWithTheSplittingRules) {
    Bytes b;
    b.I32(1).Str("merchant").I32(2);
    Node(b, "talk", "A\nB", {"Yes", "", "No"}, "x\r\ny");
    Node(b, "empty", "", {}, "", "sell");
    RecordReader r(b.b, "dialog.zdx");
    DialogMgr mgr;
    ASSERT_TRUE(mgr.ReadDialog(r)) << mgr.loadError;
    ASSERT_EQ(mgr.dialogList.size(), 1u);
    const NPCDialog& t = mgr.dialogList[0];
    EXPECT_EQ(t.name, "merchant");
    ASSERT_EQ(t.nodeList.size(), 2u);
    const DialogNode& n = t.nodeList[0];
    EXPECT_EQ(n.text[0].text, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(n.option.size(), 2u) << "options with an empty English text are dropped";
    // Dropping closes the gap: "No" was written in the third slot and is read back at index 1, so
    // an option's index is not its slot in the file.
    EXPECT_EQ(n.option[1].text[0], "No");
    EXPECT_EQ(n.option[1].action, "next");
    EXPECT_EQ(n.precheckFlagStr[0], "flagA");
    EXPECT_EQ(n.precheckFlagGoto[0], "other");
    EXPECT_EQ(n.postSetFlagStr, "setme");
    EXPECT_EQ(n.postGoto, "after");
    EXPECT_EQ(n.giveScript, (std::vector<std::string>{"x", "y"}));
    const DialogNode& e = t.nodeList[1];
    EXPECT_TRUE(e.text[0].text.empty());
    EXPECT_TRUE(e.option.empty()) << "other languages' texts do not make an option";
    EXPECT_TRUE(e.giveScript.empty());
    EXPECT_EQ(e.storeScript, (std::vector<std::string>{"sell"}));
    // Node names are matched with their case, and a name not found gives -1.
    EXPECT_EQ(t.GetNodeIdx("empty"), 1);
    EXPECT_EQ(t.GetNodeIdx("Empty"), -1);
}

TEST(DialogTreeTest, TextKeepsACarriageReturnInsideItsLine) {
    // Text is split at the newline alone, while a script also loses its carriage returns, even a
    // last one with no newline after it. An empty script gives no entries rather than one empty
    // entry.
    EXPECT_EQ(DialogMgr::SplitText("a\r\nb"), (std::vector<std::string>{"a\r", "b"}));
    EXPECT_EQ(DialogMgr::SplitScript("a\r\nb\r"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(DialogMgr::SplitScript("").empty());
}

TEST(DialogTreeTest, WriterAndReaderAgree) {
    std::vector<NPCDialog> trees(2);
    trees[0].name = "priest";
    // This reference points into nodeList, so no further node may be added to this tree while it
    // is in use: growing the vector could move the node.
    DialogNode& n = trees[0].nodeList.emplace_back();
    n.name = "talk";
    for (auto& ts : n.text) ts.text = {"one", "two"};
    NodeOption o;
    o.text.fill("Give|potion");
    o.action = "thanks";
    o.coopAction = "coopthanks";
    n.option = {o, o};
    // Only the last of the four pairs is filled. Unlike options, prechecks keep their position, so
    // it must come back at index 3 and not move up to 0.
    n.precheckFlagStr[3] = "f";
    n.precheckFlagGoto[3] = "g";
    n.giveScript = {"potion", "arrow/5"};
    n.storeScript = {"returnlevel ask", "3:potion", "flag|arrow"};
    // A tree without a name or nodes is still a tree: the list must come back with two entries.
    trees[1].name = "";
    RecordWriter w;
    DialogMgr::WriteDialog(w, trees);
    RecordReader r(w.Bytes(), "dialog.zdx");
    DialogMgr mgr;
    ASSERT_TRUE(mgr.ReadDialog(r)) << mgr.loadError;
    ASSERT_EQ(mgr.dialogList.size(), 2u);
    const DialogNode& m = mgr.dialogList[0].nodeList.at(0);
    EXPECT_EQ(m.text[6].text, n.text[6].text);
    ASSERT_EQ(m.option.size(), 2u);
    EXPECT_EQ(m.option[1].coopAction, "coopthanks");
    EXPECT_EQ(m.precheckFlagGoto[3], "g");
    EXPECT_EQ(m.giveScript, n.giveScript);
    EXPECT_EQ(m.storeScript, n.storeScript);
    // Nothing may be left over: a field that is written but never read would show here even if the
    // values compared above agree.
    EXPECT_TRUE(r.AtEnd());
}

TEST(DialogTreeTest, DamageIsRefusedAndTheListLeftEmpty) {
    Bytes whole;
    whole.I32(1).Str("merchant").I32(1);
    Node(whole, "talk", "Hello", {"Yes"});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Three bytes less cut into the end of the only node's record, while both counts before it
    // stay true.
    std::vector<uint8_t> cut(whole.b.begin(), whole.b.end() - 3);
    Bytes lyingTrees;
    // The count claims a million trees, but the bytes after it hold one short name.
    lyingTrees.I32(1000000).Str("x");
    Bytes lyingNodes;
    lyingNodes.I32(1).Str("x").I32(5000);
    Bytes negative;
    negative.I32(-1);
    for (const Case& c : {Case{"truncated", cut}, Case{"tree count", lyingTrees.b}, Case{"node count", lyingNodes.b},
                          Case{"negative", negative.b}, Case{"empty", {}}}) {
        RecordReader r(c.bytes, "dialog/data/dialog.zdx");
        DialogMgr mgr;
        // Three stale trees are put in first, so an empty list afterwards shows that a failed read
        // clears it, not merely that nothing was added.
        mgr.dialogList.resize(3);
        EXPECT_FALSE(mgr.ReadDialog(r)) << c.what;
        EXPECT_TRUE(mgr.dialogList.empty()) << c.what;
        EXPECT_NE(mgr.loadError.find("dialog/data/dialog.zdx"), std::string::npos) << c.what;
    }
}

// A shrine resident's tree: role plus creed suffix, else the role alone; a
// slot without a role looks for the suffix alone, then the empty name.
TEST(DialogTreeTest, AShrineResidentSpeaksTheTreeOfItsRoleAndCreed) {
    AldreneMgr::Reset();
    AldreneMgr::count = 1;
    Aldrene& a = AldreneMgr::aldrenes[0];
    // The entries go by resident slot: the 2 gives character 5 in slot 0 the merchant's role, and
    // the 0 leaves character 6 in slot 1 without one.
    a.merchant = {2, 0, 0, 0};
    a.aldreneChar[0].charIdx = 5;
    a.aldreneChar[1].charIdx = 6;
    Character& merchant = CharMgr::character[5];
    Character& nobody = CharMgr::character[6];
    merchant.aldreneIdx = nobody.aldreneIdx = 0;
    merchant.npcIdx = nobody.npcIdx = -1;
    struct Case {
        int creed;
        std::vector<std::string> trees;
        const Character* who;
        int expect;
    };
    // The expected number is an index into the case's own tree list, -1 for no match. Creed 5 has
    // the suffix "_dark" and creed 0 has none, so with creed 0 the plain "merchant" at index 1 is
    // chosen although "merchant_dark" stands before it.
    const Case cases[] = {
        {5, {"merchant", "merchant_dark"}, &merchant, 1},
        {5, {"merchant"}, &merchant, 0},
        {5, {"priest_dark"}, &merchant, -1},
        {5, {"", "_dark"}, &nobody, 1},
        {5, {"", "x"}, &nobody, 0},
        {0, {"merchant_dark", "merchant"}, &merchant, 1},
        {5, {"Merchant"}, &merchant, -1},
    };
    for (const Case& c : cases) {
        // A fresh manager for each case keeps the indices free of the trees of the case before.
        DialogMgr mgr;
        for (const std::string& n : c.trees) mgr.dialogList.emplace_back().name = n;
        a.creed = c.creed;
        EXPECT_EQ(NPCMgr::GetNPCDialogIdx(mgr, *c.who), c.expect) << c.trees.size() << " trees, creed " << c.creed;
    }
    Character stranger;
    EXPECT_EQ(NPCMgr::GetNPCDialogIdx(DialogMgr(), stranger), -1);
    // The characters are static and outlive this test, so their link to shrine 0 is undone before
    // the shrines are reset.
    merchant.aldreneIdx = nobody.aldreneIdx = -1;
    AldreneMgr::Reset();
}
