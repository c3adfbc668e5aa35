/*
 * Saves a player through SaveSlotFile, runs the mkcontent program on the file and checks its text
 * and exit status. The first dump must succeed and name the fields; the second gets a copy cut
 * short and must fail, giving the byte and the field where it stopped. The fixture points
 * SaveSlotFile at a temporary folder and removes it afterwards.
 */
#include "PlayerFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "world/player/PlayerSave.h"
#include "world/player/SaveSlotFile.h"

namespace fs = std::filesystem;

namespace {

// Runs the content tool's dump (tests run in the bin folder beside it).
int Dump(const fs::path& file, std::string& out) {
    // Standard error is merged into the pipe, so a failure message reaches out as well.
    std::string cmd = "./mkcontent dump '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // This is the wait status, 0 when the program exits with 0. Output is appended to out, so a
    // caller that reuses the string clears it first.
    return ::pclose(pipe);
}

struct SaveDumpTest : PlayerFixture {
    fs::path dir;
    void SetUp() override {
        PlayerFixture::SetUp();
        ASSERT_TRUE(fs::exists("mkcontent")) << "run from the bin folder";
        dir = fs::temp_directory_path() / ("aldrene-dump-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        SaveSlotFile::folderOverride = dir.string();
    }
    void TearDown() override {
        SaveSlotFile::Reset();
        fs::remove_all(dir);
        PlayerFixture::TearDown();
    }
};

TEST_F(SaveDumpTest, NamesEveryFieldAndRefusesDamage) {
    p->name = "Hero";
    p->orulOwnerVec = Vector2{64, 32};
    p->orulTiedUp = 250;
    p->playerInv.Add(Make("potion"), false, 3);
    PlayerSave s;
    p->ToSave(s, &Eq());
    ASSERT_TRUE(SaveSlotFile::WriteSave(1, s));
    std::string out;
    ASSERT_EQ(Dump(dir / "dat1.slv", out), 0) << out;
    for (const char* want : {"save slot, version 29", "name \"Hero\"", "elapsedTimeTicks", "treeUnlocks (none)",
                             "loadoutIdx 0", "[0] name \"potion\"", "count 3", "flags 1", "\"___empty___\"",
                             "holder orulTiedUp 250 orulOwnerVec 64 32", "statue none"})
        EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;

    std::vector<uint8_t> bytes;
    {
        std::ifstream in(dir / "dat1.slv", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With a four-letter name the inventory starts at byte 2936 of the file, and its 1024 slots
    // take at least one byte each. A cut at 3000 therefore falls inside it, and the error has to
    // name that field.
    bytes.resize(3000);
    {
        std::ofstream o(dir / "dat2.slv", std::ios::binary);
        o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    out.clear();
    EXPECT_NE(Dump(dir / "dat2.slv", out), 0);
    EXPECT_NE(out.find("at byte"), std::string::npos) << out;
    EXPECT_NE(out.find("(field inventory"), std::string::npos) << out;
}

}  // namespace
