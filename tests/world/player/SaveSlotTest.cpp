#include "PlayerFixture.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "content/LocStrings.h"
#include "menu/CharSaveList.h"
#include "world/player/HUD.h"
#include "platform/Platform.h"
#include "world/player/PlayerSave.h"
#include "world/player/SaveSlotFile.h"
#include "shell/StorageJobMgr.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes the first half of what it is given, then fails as a full disk would.
ssize_t FailingWrite(int fd, const void* buf, size_t n) {
    static bool half = false;
    half = !half;
    if (half && n > 1)
        return ::write(fd, buf, n / 2);
    errno = ENOSPC;
    return -1;
}

struct SaveSlotTest : PlayerFixture {
    fs::path dir;
    CharSaveList list;

    void SetUp() override {
        PlayerFixture::SetUp();
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        StorageJobMgr::Reset();
        StorageJobMgr::finishDelayMs = 0;
        dir = fs::temp_directory_path() / ("aldrene-slots-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        SaveSlotFile::folderOverride = dir.string();
        CharSaveList::instance = &list;
        p->name = "Hero";
    }
    void TearDown() override {
        StorageJobMgr::Reset();
        CharSaveList::instance = nullptr;
        SaveSlotFile::Reset();
        Platform::Shutdown();
        fs::remove_all(dir);
        PlayerFixture::TearDown();
    }

    // Runs the queue until it is empty.
    static void RunJobs() {
        for (int i = 0; i < 10000 && !StorageJobMgr::storageJob.empty(); i++) {
            StorageJobMgr::Update(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(StorageJobMgr::storageJob.empty());
    }

    void ReadSlots() {
        list.Init(p);
        EXPECT_FALSE(list.IsReady());
        RunJobs();
        EXPECT_TRUE(list.IsReady());
    }
};

TEST_F(SaveSlotTest, SaveWritesTheStateWhenQueuedAndSlotsReadBack) {
    p->dataIdx = 3;
    p->orul = 100;
    p->WriteCharSave(&CharMgr::character[0]);
    p->orul = 999;   // play goes on while the copy is written
    p->dataIdx = 5;
    p->name = "Second";
    p->WriteCharSave(&CharMgr::character[0]);
    RunJobs();
    ReadSlots();
    ASSERT_TRUE(list.charSaveChar[3].exists);
    EXPECT_EQ(list.charSaveChar[3].p->orul, 100);
    EXPECT_EQ(list.charSaveChar[5].p->name, "Second");
    EXPECT_EQ(list.GetFreeSlot(), 0);
    EXPECT_TRUE(list.HasSaves());

    // Play time counts from the moment the slot is copied in, not from the read.
    Player& q = PlayerMgr::player[1];
    CharEquipment e;
    PlayClock::Freeze(PlayClock::Now() + 1000 * PlayClock::TICKS_PER_SECOND);
    ASSERT_TRUE(list.Load(3, q, e));
    EXPECT_EQ(q.sessionStartTicks, PlayClock::Now());
    EXPECT_EQ(q.orul, 100);
    EXPECT_FALSE(list.Load(4, q, e));
}

TEST_F(SaveSlotTest, FailedWriteLeavesTheOldFile) {
    PlayerSave s;
    p->ToSave(s, &Eq());
    ASSERT_TRUE(SaveSlotFile::WriteSave(2, s));
    std::vector<uint8_t> before = ReadFile(dir / "dat2.slv");

    p->name = "Changed";
    p->ToSave(s, &Eq());
    SaveSlotFile::writeCall = FailingWrite;
    GameConsole::StartCapture();
    EXPECT_FALSE(SaveSlotFile::WriteSave(2, s));
    EXPECT_FALSE(SaveSlotFile::WriteDelete(2));
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("Save failed"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "dat2.slv"), before);
    EXPECT_FALSE(fs::exists(dir / "dat2.slv.tmp"));

    // A stale temporary file (even a link elsewhere) is replaced, never written through.
    SaveSlotFile::writeCall = nullptr;
    WriteFile(dir / "elsewhere", {1, 2, 3});
    fs::create_symlink(dir / "elsewhere", dir / "dat2.slv.tmp");
    EXPECT_TRUE(SaveSlotFile::WriteSave(2, s));
    EXPECT_EQ(ReadFile(dir / "elsewhere"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(SaveSlotTest, FreeExistingAndDamagedSlots) {
    PlayerSave s;
    p->ToSave(s, &Eq());
    for (int slot : {0, 1, 2, 3}) ASSERT_TRUE(SaveSlotFile::WriteSave(slot, s));
    WriteFile(dir / "dat0.slv", {0, 0, 0, 0});                // deleted: free
    WriteFile(dir / "dat1.slv", {30, 0, 0, 0, 1, 2, 3});      // another version: damaged
    std::vector<uint8_t> cut = ReadFile(dir / "dat2.slv");
    cut.resize(cut.size() - 3);
    WriteFile(dir / "dat2.slv", cut);                         // truncated: damaged
    fs::copy_file(dir / "dat3.slv", dir / "dat10.slv");       // names that are no slot's
    fs::copy_file(dir / "dat3.slv", dir / "DAT4.slv");
    fs::copy_file(dir / "dat3.slv", dir / "dat5.slv.bak");

    ReadSlots();
    EXPECT_FALSE(list.charSaveChar[0].exists);
    EXPECT_FALSE(list.charSaveChar[0].damaged);
    EXPECT_TRUE(list.charSaveChar[1].damaged);
    EXPECT_TRUE(list.charSaveChar[2].damaged);
    EXPECT_FALSE(list.charSaveChar[2].exists);
    EXPECT_TRUE(list.charSaveChar[3].exists);
    EXPECT_FALSE(list.charSaveChar[4].exists);
    EXPECT_FALSE(list.charSaveChar[5].exists);
    EXPECT_EQ(list.GetFreeSlot(), 0);
    list.charSaveChar[0].exists = true;
    EXPECT_EQ(list.GetFreeSlot(), 4);   // damaged slots 1 and 2 are never handed out

    // Deleting a damaged slot keeps its bytes beside it; deleting writes a lone 0.
    StorageJobMgr::AddJob(StorageJob::JOB_WRITE_DELETE_CHAR, 0, 2);
    StorageJobMgr::AddJob(StorageJob::JOB_WRITE_DELETE_CHAR, 0, 3);
    RunJobs();
    EXPECT_EQ(ReadFile(dir / "dat2.slv.bad"), cut);
    EXPECT_EQ(ReadFile(dir / "dat2.slv"), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(ReadFile(dir / "dat3.slv"), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(dir / "dat3.slv.bad"));
    ReadSlots();
    EXPECT_FALSE(list.HasSaves());
}

TEST_F(SaveSlotTest, HardcoreDeathAndChallengesShowOnTheRoster) {
    p->flags.push_back("ch@n_0_0");
    p->dataIdx = 0;
    p->WriteCharSave(&CharMgr::character[0]);
    p->flags.push_back("_#_DED4EVAR_#_");
    p->dataIdx = 1;
    p->WriteCharSave(&CharMgr::character[0]);
    RunJobs();
    ReadSlots();
    EXPECT_TRUE(list.charSaveChar[0].challengeMode);
    EXPECT_FALSE(list.charSaveChar[0].deadForever);
    EXPECT_TRUE(list.charSaveChar[1].deadForever);
}

TEST_F(SaveSlotTest, ExitWaitsForQueuedWritesAndTakesNoMore) {
    StorageJobMgr::finishDelayMs = 20;
    for (int slot : {6, 7}) {
        p->dataIdx = slot;
        p->WriteCharSave(&CharMgr::character[0]);
    }
    list.Init(p);
    StorageJobMgr::Update(1.0f / 60);
    StorageJobMgr::Shutdown();
    EXPECT_TRUE(fs::exists(dir / "dat6.slv"));
    EXPECT_TRUE(fs::exists(dir / "dat7.slv"));
    EXPECT_TRUE(StorageJobMgr::storageJob.empty());
    EXPECT_EQ(StorageJobMgr::AddJob(StorageJob::JOB_WRITE_CHAR_SAVE, 0, 8), nullptr);
}

TEST_F(SaveSlotTest, SaveWithoutDataWritesNothing) {
    GameConsole::StartCapture();
    StorageJobMgr::AddSaveJob(0, 4, nullptr, nullptr);
    RunJobs();
    EXPECT_NE(GameConsole::StopCapture().find("Fatal write error: player and equipment must not be null."),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "dat4.slv"));
}


// Only regular files of at most 16 MiB are read: a pipe or a 100 MiB file in a
// slot's place reads as damaged at once, and exiting during such a read is prompt.
TEST_F(SaveSlotTest, PipesAndHugeFilesReadAsDamagedAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "dat3.slv").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "dat5.slv", std::ios::binary);
        big.write("\x1d\0\0\0", 4);
    }
    fs::resize_file(dir / "dat5.slv", 100u * 1024 * 1024);
    PlayerSave s;
    p->ToSave(s, &Eq());
    ASSERT_TRUE(SaveSlotFile::WriteSave(6, s));
    std::vector<uint8_t> atCap = ReadFile(dir / "dat6.slv");
    atCap.resize(SaveSlotFile::MAX_SLOT_BYTES, 0);   // trailing bytes past the record are never read
    WriteFile(dir / "dat6.slv", atCap);

    const auto start = std::chrono::steady_clock::now();
    ReadSlots();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));   // only a hang fails
    EXPECT_TRUE(list.charSaveChar[3].damaged);
    EXPECT_TRUE(list.charSaveChar[5].damaged);
    EXPECT_TRUE(list.charSaveChar[6].exists);
    std::vector<uint8_t> bytes;
    std::string why;
    EXPECT_FALSE(SaveSlotFile::ReadFileBytes((dir / "dat3.slv").string(), bytes, why));
    EXPECT_EQ(why, "not a regular file");

    // Exit with a read of these slots queued and one running.
    list.Init(p);
    list.Init(p);
    StorageJobMgr::Update(1.0f / 60);
    const auto exitStart = std::chrono::steady_clock::now();
    StorageJobMgr::Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - exitStart, std::chrono::seconds(10));   // only a hang fails

    // Deleting the pipe's slot replaces it (nothing readable to keep).
    StorageJobMgr::Reset();
    StorageJobMgr::finishDelayMs = 0;
    StorageJobMgr::AddJob(StorageJob::JOB_WRITE_DELETE_CHAR, 0, 3);
    RunJobs();
    EXPECT_EQ(ReadFile(dir / "dat3.slv"), (std::vector<uint8_t>{0, 0, 0, 0}));
}


// A delete that fails shows the storage-error dialog and reads the roster
// again, so the slot the roster had already cleared shows its character.
TEST_F(SaveSlotTest, FailedDeleteShowsTheStorageErrorAndTheSlotComesBack) {
    HUD::modalDialog.clear();
    PlayerSave s;
    p->ToSave(s, &Eq());
    ASSERT_TRUE(SaveSlotFile::WriteSave(2, s));
    ReadSlots();
    ASSERT_TRUE(list.charSaveChar[2].exists);
    SaveSlotFile::writeCall = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    list.charSaveChar[2].exists = false;   // as the roster marks it at once
    StorageJobMgr::AddJob(StorageJob::JOB_WRITE_DELETE_CHAR, 0, 2);
    RunJobs();
    SaveSlotFile::writeCall = nullptr;
    ASSERT_EQ(HUD::modalDialog.size(), 1u);
    EXPECT_EQ(HUD::modalDialog[0].owner, 0);
    EXPECT_EQ(HUD::modalDialog[0].title, LocStrings::GetLocString(LocStrings::STR_ERR_STORAGE));
    EXPECT_TRUE(list.charSaveChar[2].exists);
    HUD::modalDialog.clear();
}

}  // namespace
