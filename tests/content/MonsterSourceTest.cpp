// The content tool's monster step over small source trees: a kind "like"
// another starts as its copy and keeps its own name and the fields it gives;
// a kind given twice (the game would only ever find the first), or a "like"
// that names no earlier kind or comes after the kind's own fields, fails the
// build naming its line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/RecordReader.h"
// The tool's sources are not part of the game library: the step is compiled in
// here (its shared table reader comes with the dialogue step's test).
#include "mkcontent/Monster.cpp"

namespace {

namespace fs = std::filesystem;

class MonsterSource : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("monstersource-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "src" / "monsters");
        fs::create_directories(root / "out" / "monsters" / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the monster step on one source file; the tool's messages come back.
    std::string Build(const std::string& source, bool& failed) {
        std::ofstream(root / "src" / "monsters" / "monsters.txt") << source;
        BuildContext ctx{(root / "src").string(), (root / "out").string()};
        ::testing::internal::CaptureStderr();
        const bool ok = BuildMonsters(ctx);
        const std::string out = ::testing::internal::GetCapturedStderr();
        failed = !ok || ctx.failed;
        return out;
    }
    fs::path root;
};

const char* const KNIGHT =
    "kind knight\n"
    "title Knight\n"
    "hp 150\n"
    "runSpeed 380\n"
    "drop 0.5 potion 1\n";

TEST_F(MonsterSource, AKindLikeAnotherStartsAsItsCopy) {
    bool failed = false;
    const std::string out = Build(std::string(KNIGHT) +
                                      "kind warder\n"
                                      "like knight\n"
                                      "title Warder\n"
                                      "hp 90\n"
                                      "drop 0.2 orul1 1\n",
                                  failed);
    ASSERT_FALSE(failed) << out;
    bool read = false;
    RecordReader r(ReadFileBytes((root / "out" / MonsterCatalog::MONSTERS_PATH).string(), read), "monsters");
    ASSERT_TRUE(read);
    MonsterCatalog catalog;
    ASSERT_TRUE(catalog.Read(r)) << catalog.loadError;
    const int idx = catalog.GetIdxFromString("warder");
    ASSERT_GE(idx, 0);
    const MonsterDef& m = catalog.catalog[size_t(idx)];
    EXPECT_EQ(m.name, "warder");
    EXPECT_EQ(m.hp, 90);
    EXPECT_EQ(m.runSpeed, 380);
    EXPECT_EQ(m.monsterDrop[0].dropLoot, "potion") << "the copy keeps its model's drops";
    EXPECT_EQ(m.monsterDrop[1].dropLoot, "orul1") << "and its own follow them";
}

TEST_F(MonsterSource, AKindTwiceOrABadLikeFailsNamingTheLine) {
    struct Case {
        const char* what;
        const char* kind;
        const char* message;
    };
    const Case cases[] = {
        {"a kind given twice", "kind knight\nhp 90\n", "monsters.txt:6: kind \"knight\" is given twice"},
        {"an unknown kind", "kind warder\nlike paladin\n", "monsters.txt:7: \"like <kind>\" names a kind given before this one"},
        {"itself", "kind warder\nlike warder\n", "monsters.txt:7: \"like <kind>\" names a kind given before this one"},
        {"after its own fields", "kind warder\nhp 90\nlike knight\n", "monsters.txt:8: \"like\" comes first in a kind"},
    };
    for (const Case& c : cases) {
        bool failed = false;
        const std::string out = Build(std::string(KNIGHT) + c.kind, failed);
        EXPECT_TRUE(failed) << c.what;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.what << "\n" << out;
    }
}

}  // namespace
