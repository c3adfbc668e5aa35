// The content tool's contract check over a small built folder: every kind of
// name it checks, read back through the game's readers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image_write.h>

#include "content/CharDef.h"
#include "content/KindNames.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "world/map/MapFile.h"
#include "world/map/MapWriter.h"
#include "core/RecordWriter.h"
#include "gfx/Textures.h"

// The tool's sources are not part of the game library: the check is compiled in here.
#include "mkcontent/Contract.cpp"

namespace {

namespace fs = std::filesystem;

class ContractCheck : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("contract-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "contract");
        fs::create_directories(root / "content");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Content() const { return (root / "content").string(); }
    std::string ContractDir() const { return (root / "contract").string(); }

    void WriteText(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteFileAtomically(Content() + "/" + relative, bytes.data(), bytes.size()));
    }
    void WritePicture(const std::string& relative, int w, int h) {
        fs::create_directories((root / "content" / relative).parent_path());
        std::vector<uint8_t> px(size_t(w) * h * 4, 200);
        ASSERT_TRUE(stbi_write_png((root / "content" / relative).c_str(), w, h, 4, px.data(), w * 4));
    }

    // A folder holding: a sheet "weapons" (16x16 picture, cell 0 present) with
    // the dagger's icon, armour "rags" worn in two shapes ("rags" and "rags2"),
    // the kind "hero" on the definition "skin", which has "idle", and "gfx/1x1".
    // `without` names one thing to leave out.
    void Build(const std::string& without = "") {
        std::vector<Textures::SheetRecord> sheets;
        for (const char* name : {"weapons", "rags", "rags2"}) {
            if (without == std::string("sheet ") + name)
                continue;
            Textures::SheetRecord s;
            s.name = name;
            s.cells.resize(2);
            s.cells[0].present = without != std::string("cell ") + name;
            s.cells[0].srcRect = {0, 0, 16, without == "cell outside" ? 17 : 16};
            if (name != std::string("weapons")) {   // armour: the piece worn over body cell 12
                s.type = XTexture::TYPE_CLOTHES;
                s.cells[1].present = true;
            }
            s.cells[1].flags = without == "worn rags" ? 11 : 12;
            sheets.push_back(s);
            if (without != std::string("picture ") + name)
                WritePicture(std::string("gfx/") + name + ".png", 16, 16);
        }
        RecordWriter cat;
        Textures::WriteCatalog(cat, sheets);
        WriteBytes(Textures::CATALOG_PATH, cat.Bytes());

        LootCatalog loot;
        auto add = [&](int category, const char* name, const char* texture, int flags) {
            LootDef d;
            d.name = name;
            d.category = category;
            d.texture = texture;
            d.flags = flags;
            d.SizeForCategory();
            if (category == LootCatalog::CATEGORY_ARMOR)
                d.upgradePath[0] = {"dagger", 1, without == "path item" ? "golden_rags" : "rags", 100};
            loot.category[category].loot.push_back(d);
        };
        if (without != "item dagger")
            add(LootCatalog::CATEGORY_WEAPON, "dagger", "weapons", 0);
        add(LootCatalog::CATEGORY_ARMOR, "rags", "rags", 3);   // a flag that names a second sheet
        RecordWriter lw;
        loot.Write(lw);
        std::vector<uint8_t> lootBytes = lw.Bytes();
        if (without == "truncated loot")
            lootBytes.resize(lootBytes.size() / 2);
        WriteBytes(LootCatalog::LOOT_PATH, lootBytes);

        MonsterCatalog kinds;
        if (without != "kind hero") {
            MonsterDef hero;
            hero.name = "hero";
            hero.def = "skin";
            kinds.catalog.push_back(hero);
        }
        MonsterDef bat;   // a monster: its own animation names and a drop
        bat.name = "bat";
        bat.type = MonsterDef::TYPE_NPC + 1;
        bat.def = "skin";
        bat.idleAnim = without == "kind anim" ? "hover" : "idle";
        bat.monsterDrop[0].dropLoot = without == "kind drop" ? "gem/2" : "dagger/2";
        kinds.catalog.push_back(bat);
        RecordWriter kw;
        kinds.Write(kw);
        WriteBytes(MonsterCatalog::MONSTERS_PATH, kw.Bytes());

        if (without != "chardef skin") {
            CharDef def;
            def.path = "skin";
            def.animation[0] = std::make_unique<Animation>();
            def.animation[0]->name = without == "anim idle" ? "walk" : "idle";
            def.animation[0]->keyFrames = 1;
            def.frame.resize(1);
            def.frame[0] = std::make_unique<Frame>();
            RecordWriter dw;
            ASSERT_TRUE(def.Write(dw));
            WriteBytes("character/data/skin.zsx", dw.Bytes());
        }

        if (without != "file 1x1")
            WritePicture("gfx/1x1.png", 1, 1);

        // A map "tiny": one sprite and one entity.
        MapFile map;
        map.col.resize(1);
        Seg sprite;
        sprite.texture = "weapons";
        sprite.idx = without == "map cell" ? 1 : 0;
        map.layers[0].push_back(sprite);
        Seg entity;
        entity.texture = without == "map kind" ? "ghoul" : "hero";
        map.layers[MapFile::LAYERS - 1].push_back(entity);
        RecordWriter mw;
        MapWriter::Write(mw, map, RecordSheetLookup(sheets));
        WriteBytes("map/data/tiny.zax", mw.Bytes());
    }

    contract::Report Check(const std::string& lines, const std::string& waived = "") {
        WriteText(root / "contract" / "list.txt", lines);
        if (!waived.empty())
            WriteText(root / "contract" / "waived.txt", waived);
        return contract::CheckFolder(ContractDir(), Content());
    }

    const std::string fullList =
        "# every kind of line\n"
        "file gfx/1x1.png\n"
        "sheet weapons   # trailing comment\n"
        "cell weapons 0\n"
        "worn rags 12\n"
        "chardef skin\n"
        "anim skin idle\n"
        "kind hero\n"
        "item weapon dagger\n"
        "each sheet\n"
        "each item-art\n"
        "each item-path\n"
        "each kind-def\n"
        "each kind-anim\n"
        "each kind-drop\n"
        "each map-cell tiny\n"
        "each map-kind tiny\n";

    fs::path root;
};

TEST_F(ContractCheck, CompleteFolderPasses) {
    Build();
    contract::Report r = Check(fullList);
    EXPECT_TRUE(r.Ok()) << r.Message();
    EXPECT_TRUE(r.Message().empty()) << r.Message();
}

// Removing a name from the built folder's source fails the check with that name in the message.
TEST_F(ContractCheck, EachRemovedNameIsReportedByName) {
    struct Case {
        const char* without;
        const char* expected;
    } cases[] = {
        {"file 1x1", "missing: file gfx/1x1.png"},
        {"sheet weapons", "missing: sheet weapons"},
        {"cell weapons", "missing: cell weapons 0"},
        {"chardef skin", "missing: chardef skin"},
        {"anim idle", "missing: anim skin idle"},
        {"kind hero", "missing: kind hero"},
        {"item dagger", "missing: item weapon dagger"},
        {"sheet rags2", "missing: sheet rags2   (item rags)"},   // the second shape of female armour
        {"cell rags", "missing: cell rags 0   (item rags)"},       // an item's icon cell
        {"cell outside", "cell weapons 0 lies outside its 16x16 picture"},
        {"worn rags", "missing: worn rags 12"},
        {"truncated loot", "missing: damaged loot/data/loot.zlx"},
        {"picture rags2", "missing: file gfx/rags2.png   (picture of sheet rags2)"},
        {"path item", "missing: item golden_rags   (upgrade path of item rags)"},
        {"kind anim", "missing: anim skin hover   (kind bat)"},
        {"kind drop", "missing: item gem/2   (drop of kind bat)"},
        {"map cell", "missing: cell weapons 1   (map tiny layer 0)"},
        {"map kind", "missing: kind ghoul   (entity of map tiny)"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "content");
        Build(c.without);
        contract::Report r = Check(fullList);
        EXPECT_FALSE(r.Ok()) << c.without;
        EXPECT_NE(r.Message().find(c.expected), std::string::npos) << c.without << "\n" << r.Message();
    }
}

TEST_F(ContractCheck, KindWithoutDefinitionNamesTheKind) {
    Build("chardef skin");
    contract::Report r = Check("each kind-def\n");
    EXPECT_NE(r.Message().find("missing: chardef skin   (kind hero)"), std::string::npos) << r.Message();
}

TEST_F(ContractCheck, WaivedNamesAreListedButDoNotFail) {
    Build("kind hero");
    contract::Report r = Check(fullList, "# still to come\nkind   hero\nsheet weapons\n");
    EXPECT_TRUE(r.Ok()) << r.Message();
    EXPECT_NE(r.Message().find("missing (waived): kind hero"), std::string::npos) << r.Message();
    EXPECT_NE(r.Message().find("waived but not missing (remove it from waived.txt): sheet weapons"), std::string::npos)
        << r.Message();
}

TEST_F(ContractCheck, BadLinesAreErrorsNamingTheLine) {
    Build();
    contract::Report r = Check("file\ncell weapons -1\nitem cloak dagger\nstring STR_NO_SUCH\nbanner x\n");
    EXPECT_FALSE(r.Ok());
    for (const char* where : {"list.txt:1", "list.txt:2", "list.txt:3", "no string id STR_NO_SUCH", "unknown kind \"banner\""})
        EXPECT_NE(r.Message().find(where), std::string::npos) << where << "\n" << r.Message();
}

TEST_F(ContractCheck, PathsOutsideTheFolderNeverCount) {
    Build();
    WriteText(root / "outside.txt", "x");
    contract::Report r = Check("file ../outside.txt\nfile " + (root / "outside.txt").string() + "\n");
    EXPECT_NE(r.Message().find("missing: file ../outside.txt"), std::string::npos) << r.Message();
    EXPECT_NE(r.Message().find("missing: file /"), std::string::npos) << r.Message();
}

// "kind *" holds the catalog to every kind the game adds by name in play: each
// one it lacks is named, and the one it has is not.
TEST_F(ContractCheck, EveryKindTheGameAddsByNameIsChecked) {
    Build();   // the catalog holds "hero" and "bat"
    contract::Report r = Check("kind *\n");
    EXPECT_FALSE(r.Ok());
    for (const char* name : KindNames::ADDED_IN_PLAY) {
        const std::string line = "missing: kind " + std::string(name) + "   (the game adds it by name)";
        EXPECT_EQ(r.Message().find(line) != std::string::npos, name != std::string("hero")) << name << "\n" << r.Message();
    }
    EXPECT_EQ(r.missing.size(), KindNames::ADDED_IN_PLAY.size() - 1);
}

// The game's calls that add or set up a character by a fixed kind name take
// it from the table the check reads; the developer menu's spawns stand apart.
TEST(KindNamesInCode, NoCallAddsAKindNamedOutsideTheTable) {
    const fs::path src = fs::path(ALDRENE_SOURCE_DIR) / "src";
    const std::regex literal(R"((AddCharacter\(|\bInit\()[^,;)]*")");
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
        if (e.path().filename() == "PlayerDebug.cpp") continue;   // the developer menu
        files++;
        std::ifstream in(e.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            lineNo++;
            if (line.find("AddCharacter(") == std::string::npos && line.find("Init(") == std::string::npos) continue;
            EXPECT_FALSE(std::regex_search(line, literal))
                << fs::relative(e.path(), src).string() << ":" << lineNo << " names a kind outside KindNames: " << line;
        }
    }
    EXPECT_GT(files, 100);
}

TEST_F(ContractCheck, EmptyContractFolderFails) {
    contract::Report r = contract::CheckFolder(ContractDir(), Content());
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Message().find("no contract lists"), std::string::npos);
}

// The content tool can describe every file the build wrote (run from the bin
// folder, where the tool and the content folder lie).
TEST(BuiltContent, EveryFileHasADumper) {
    ASSERT_TRUE(fs::exists("mkcontent")) << "run from the bin folder";
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator("Content")) {
        if (!e.is_regular_file() || e.path().filename() == ".stamp")
            continue;
        std::string path = e.path().string();
        ASSERT_EQ(path.find('\''), std::string::npos) << path;
        paths.push_back(path);
    }
    // One run of the tool for many files (starting it is most of the cost);
    // when a run fails, each of its files again on its own to name the one.
    auto dump = [](const std::vector<std::string>& files) {
        std::string cmd = "./mkcontent dump";
        for (const std::string& f : files) cmd += " '" + f + "'";
        return std::system((cmd + " > /dev/null 2>&1").c_str());
    };
    constexpr size_t BATCH = 100;
    for (size_t i = 0; i < paths.size(); i += BATCH) {
        std::vector<std::string> batch(paths.begin() + long(i), paths.begin() + long(std::min(paths.size(), i + BATCH)));
        if (dump(batch) == 0)
            continue;
        for (const std::string& path : batch)
            EXPECT_EQ(dump({path}), 0) << "mkcontent dump " << path;
    }
    EXPECT_GT(paths.size(), 0u);
}

}  // namespace
