// The content tool's dialogue step over small source trees: a tree that points
// nowhere fails the build with a message naming its file and line; a sound
// tree is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The tool's sources are not part of the game library: the step is compiled in here.
#include "mkcontent/Catalogs.cpp"
#include "mkcontent/Dialog.cpp"
#include "mkcontent/Tool.cpp"

namespace {

namespace fs = std::filesystem;

class DialogCheck : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("dialogcheck-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "src" / "dialog");
        fs::create_directories(root / "out" / "loot" / "data");
        // The sample item catalog, as the build has written it before this step.
        ASSERT_TRUE(fs::exists(fs::path("Content") / LootCatalog::LOOT_PATH)) << "run from the bin folder";
        fs::copy_file(fs::path("Content") / LootCatalog::LOOT_PATH, root / "out" / LootCatalog::LOOT_PATH);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the dialogue step on one source file; the tool's messages come back.
    std::string Build(const std::string& source, bool& failed) {
        std::ofstream(root / "src" / "dialog" / "bad.txt") << source;
        BuildContext ctx{(root / "src").string(), (root / "out").string()};
        ::testing::internal::CaptureStderr();
        const bool ok = BuildDialog(ctx);
        const std::string out = ::testing::internal::GetCapturedStderr();
        failed = !ok || ctx.failed;
        return out;
    }
    fs::path root;
};

const char* const GOOD_TAIL =
    "  node ask\n"
    "    option shop Wares?\n"
    "  node shop\n"
    "    store potion\n";

TEST_F(DialogCheck, ATreeThatPointsNowhereFailsNamingTheLine) {
    struct Case {
        const char* what;
        std::string node;   // the node under test, on lines 2 and on
        const char* message;
    };
    const Case cases[] = {
        {"an option to a missing node", "  node talk\n    option nowhere Go.\n", "bad.txt:3: tree \"t\" has no node \"nowhere\""},
        {"a co-op option to a missing node", "  node talk\n    option ask Go.\n    coop gone\n", "bad.txt:4: tree \"t\" has no node \"gone\""},
        {"then to a missing node", "  node talk\n    text en Hi.\n    then later\n", "bad.txt:4: tree \"t\" has no node \"later\""},
        {"a precheck to a missing node", "  node talk\n    precheck seen elsewhere\n    then ask\n",
         "bad.txt:3: tree \"t\" has no node \"elsewhere\""},
        {"returnlevel to a missing node", "  node talk\n    store sell\n    store returnlevel asks\n",
         "bad.txt:4: tree \"t\" has no node \"asks\""},
        {"a gift of an unknown item", "  node talk\n    text en Take it.\n    give golden_goose\n    then ask\n",
         "bad.txt:4: no item \"golden_goose\""},
        {"a rank-gated unknown item", "  node talk\n    store potion\n    store 3:fire_flagon\n",
         "bad.txt:4: no item \"fire_flagon\""},
        {"a flag-gated unknown item", "  node talk\n    store potion\n    store seen|daggr\n", "bad.txt:4: no item \"daggr\""},
        {"a shop list of unknown items", "  node talk\n    store potoin\n", "bad.txt:3: no item \"potoin\""},
        {"a directive first and no item", "  node talk\n    store returnlevel ask\n    store white_shard/2 1\n",
         "bad.txt:3: node \"talk\" begins its store script with a directive"},
    };
    for (const Case& c : cases) {
        bool failed = false;
        const std::string out = Build("tree t\n" + c.node + GOOD_TAIL, failed);
        EXPECT_TRUE(failed) << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << "\n" << out;
        EXPECT_FALSE(fs::exists(root / "out" / DialogMgr::DIALOG_PATH)) << c.what << ": nothing is written";
    }
}

TEST_F(DialogCheck, ASoundTreeIsWritten) {
    // Keywords first, a returnlevel with a word after its target, gated
    // entries, a counted gift and a node defined after the lines that name it.
    bool failed = true;
    const std::string out = Build(
        "tree t\n"
        "  node talk\n"
        "    precheck seen ask\n"
        "    text en Hi.\n"
        "    give arrow/10\n"
        "    then ask\n"
        "  node forge\n"
        "    store upgrade\n"
        "    store returnlevel ask now\n"
        "  node work\n"
        "    store workmenu\n"
        "    store returnlevel ask\n"
        "    store white_shard/2 1\n" +
            std::string(GOOD_TAIL) + "    store 3:fire_flask\n    store seen|throw_w_dagger\n",
        failed);
    EXPECT_FALSE(failed) << out;
    EXPECT_TRUE(fs::exists(root / "out" / DialogMgr::DIALOG_PATH));
}

}  // namespace
