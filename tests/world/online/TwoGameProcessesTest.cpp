// Two games on one machine share the local store: two real processes of the
// game library, started from one folder with "online_store=1". The first (a
// process this test starts) holds the first seat for as long as it runs and
// rests at a shrine it has claimed; the second (this process) takes the next
// seat, plays as another player, and its refresh thread brings the first
// game's hero as a visitor to the same shrine, claimed here too.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameConsole.h"
#include "core/Settings.h"
#include "gfx/ScrollManager.h"
#include "onlineclient/OnlineAPI.h"
#include "onlineclient/OnlineSettings.h"
#include "world/character/CharMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/player/SaveSlotFile.h"
#include "support/SimHarness.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The folder both games run from, handed to the first game's process.
constexpr const char* FOLDER_VAR = "ALDRENE_TWO_GAMES_FOLDER";
// The first game's part, run only in the process the test starts.
constexpr const char* RESTING_GAME = "TwoGameProcesses.DISABLED_TheFirstGameRestsAtItsClaimedShrine";
// Files the two games leave each other in the folder.
constexpr const char* RESTED = "rested", *VISITED = "visited";

constexpr float FLOOR_Y = 640;

// 80 columns with a floor on row 20 (y 640).
std::vector<std::string> Rows() {
    std::vector<std::string> rows(24, std::string(80, '.'));
    for (int y = 20; y < 24; y++) rows[size_t(y)] = std::string(80, '#');
    return rows;
}

// Waits until `done` answers true (asked once a round), running this game's
// online updates meanwhile when `runGame`; false when the time runs out.
template <class F>
bool WaitFor(F done, std::chrono::seconds limit, bool runGame = true) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        if (runGame) OnlineServiceMgr::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class TwoGameProcesses : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sim::SimHarness::LoadContent(); }
    void SetUp() override {
        harness = std::make_unique<sim::SimHarness>(Rows(), Vector2{200, FLOOR_Y});
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
    }
    void TearDown() override {
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        AldreneMgr::count = 0;
        Settings::configDir.clear();
        SaveSlotFile::folderOverride.clear();
        if (child > 0) {
            // A first game still running when this one failed is stopped.
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        harness.reset();
        if (!dir.empty() && !getenv(FOLDER_VAR)) fs::remove_all(dir);
    }
    // Both games run from this folder: its configuration and its saves.
    void UseFolder() {
        Settings::configDir = (dir / "config").string();
        SaveSlotFile::folderOverride = (dir / "savedata").string();
    }
    // Shrine 0, of creed 2, on the floor near the camera.
    static Aldrene& OneShrine() {
        Aldrene& shrine = AldreneMgr::aldrenes[0];
        shrine = Aldrene{};
        shrine.ID = 0;
        shrine.left = 8;
        shrine.right = 12;
        shrine.top = 10;
        shrine.bottom = 19;
        shrine.loc = {640, 560};
        shrine.creed = 2;
        AldreneMgr::count = 1;
        ScrollManager::scroll = {700, 500};
        return shrine;
    }
    static int Visitors() {
        int n = 0;
        for (const Character& c : CharMgr::character) n += c.exists && c.aldreneIdx == 0 && c.playerIdx < 0;
        return n;
    }
    // Starts the first game: this program again, running only its part, with
    // its output kept in the folder.
    pid_t StartFirstGame() {
        std::error_code ec;
        const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
        const std::string filter = std::string("--gtest_filter=") + RESTING_GAME;
        std::vector<std::string> args{self, filter, "--gtest_also_run_disabled_tests"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{std::string(FOLDER_VAR) + "=" + dir.string()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind(FOLDER_VAR, 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string log = (dir / "first.log").string();
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, self.c_str(), &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        return rc == 0 ? pid : -1;
    }
    std::string FirstGameLog() const {
        std::ifstream in(dir / "first.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool FirstGameRunning() { return child > 0 && waitpid(child, nullptr, WNOHANG) == 0; }

    std::unique_ptr<sim::SimHarness> harness;
    fs::path dir;
    pid_t child = -1;
};

}  // namespace

TEST_F(TwoGameProcesses, ARestInOneGamePutsAVisitorAtTheSameShrineInTheOther) {
    dir = fs::temp_directory_path() / ("two-games-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "savedata");
    { std::ofstream(dir / "config" / "config.ini") << "online_store=1\n"; }

    child = StartFirstGame();
    ASSERT_GT(child, 0) << "the first game could not be started";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / RESTED) || !FirstGameRunning(); }, std::chrono::seconds(60), false))
        << FirstGameLog();
    ASSERT_TRUE(fs::exists(dir / RESTED)) << "the first game ended before it rested:\n" << FirstGameLog();

    // This game, started while the first runs, with the shrine claimed here too.
    UseFolder();
    Aldrene& shrine = OneShrine();
    (void)shrine;
    harness->ThePlayer().aldreneCreed[0] = 1;
    OnlineServiceMgr::refreshStepMs.store(2);   // a 10 s wait of the refresh thread takes 0.2 s
    GameConsole::StartCapture();
    OnlineServiceMgr::Init();
    ASSERT_TRUE(OnlineServiceMgr::onlineInited);
    EXPECT_EQ(OnlineServiceMgr::seat, 1) << "the first game holds the first seat";
    EXPECT_NE(OnlineServiceMgr::onlineID, OnlineSettings::StableId(OnlineSettings::LoginName()));
    EXPECT_EQ(OnlineServiceMgr::name, OnlineSettings::LoginName().substr(0, 30) + " 2");
    const bool came = WaitFor([] { return Visitors() > 0; }, std::chrono::seconds(60));
    const std::string log = GameConsole::StopCapture();
    ASSERT_TRUE(came) << log << "\nthe first game:\n" << FirstGameLog();
    EXPECT_EQ(Visitors(), 1);
    EXPECT_NE(log.find("Aldrene: 0"), std::string::npos) << log;
    EXPECT_NE(log.find("Level: 9"), std::string::npos) << "the first game's hero" << log;
    EXPECT_EQ(log.find("It's me!"), std::string::npos) << log;

    // The first game hears it and ends.
    { std::ofstream(dir / VISITED) << "1\n"; }
    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, std::chrono::seconds(60), false))
        << FirstGameLog();
    child = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << FirstGameLog();
}

// The first game's part, run by the test above in a process of its own: it
// takes the first seat, rests at shrine 0, which it has claimed, once its
// record is on the board says so, and runs on (keeping its seat) until the
// other game has had its visitor.
TEST_F(TwoGameProcesses, DISABLED_TheFirstGameRestsAtItsClaimedShrine) {
    const char* folder = getenv(FOLDER_VAR);
    if (!folder) GTEST_SKIP() << "run by the two-games test";
    dir = folder;
    UseFolder();
    Aldrene& shrine = OneShrine();
    Player& p = harness->ThePlayer();
    p.aldreneCreed[0] = 2;
    p.stats.level = 9;
    OnlineServiceMgr::Init();
    ASSERT_TRUE(OnlineServiceMgr::onlineInited);
    ASSERT_EQ(OnlineServiceMgr::seat, 0);
    GameConsole::StartCapture();
    shrine.RestAtStatue(&p);
    ASSERT_TRUE(WaitFor(
        [] { return OnlineServiceMgr::leaderState.load() == OnlineServiceMgr::LEADER_STATE_NONE; },
        std::chrono::seconds(30)));
    const std::string log = GameConsole::StopCapture();
    ASSERT_NE(log.find("Finding ALDRENE..."), std::string::npos) << log;
    ASSERT_NE(log.find("Score uploaded."), std::string::npos) << log;
    { std::ofstream(dir / RESTED) << "1\n"; }
    EXPECT_TRUE(WaitFor([&] { return fs::exists(dir / VISITED); }, std::chrono::seconds(60)));
}
