/*
 * Exercises reading and writing of config.ini in a temporary folder, with the display modes
 * supplied by the null backend or passed in directly. Reading fills the static settings, the
 * locale and the input profiles, which the checks then inspect. Queued writes go through the
 * storage job queue, which the tests step by hand until it is empty. Since all of this state is
 * static, it is reset around each test, and the table-driven test also resets it between its
 * cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/Game.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "core/GameConsole.h"
#include "input/InputMgr.h"
#include "shell/StorageJobMgr.h"
#include "core/Settings.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and a running null platform. The config folder inside it does not
// exist at first; WriteFile creates it when a test wants a file to be there.
struct ConfigFixture : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        ConfigMgr::Reset();
        StorageJobMgr::Reset();
        Locale::language = 0;
        // The process id and test name keep test programs running side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("aldrene-config-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, so that tests for
        // a missing file really start without one.
        fs::remove_all(dir);
        Settings::configDir = (dir / "config").string();
    }
    void TearDown() override {
        StorageJobMgr::Reset();
        ConfigMgr::Reset();
        Locale::language = 0;
        Platform::Shutdown();
        fs::remove_all(dir);
    }

    // Binary mode keeps the bytes as given, which the CRLF cases rely on.
    void WriteFile(const std::string& text) {
        fs::create_directories(dir / "config");
        std::ofstream(dir / "config" / "config.ini", std::ios::binary) << text;
    }
    // Returns the whole file, or an empty string when it cannot be opened, so a missing file shows
    // up in the caller's comparison.
    std::string ReadFile() {
        std::ifstream in(dir / "config" / "config.ini", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Takes the route through the device manager, with the backend offering the given modes. The
    // modes must be set before Read, which chooses the starting size from them.
    void ReadWithModes(const std::vector<DisplayMode>& modes) {
        GetNullVideo()->displayModes = modes;
        GraphicsDeviceManager device;
        ConfigMgr::Read(device);
    }
    // Runs the queue step until the queue has drained.
    void DrainStorage() {
        // The limit is 2000 rounds with 5 ms of sleep each, so a stuck queue fails after roughly
        // 10 s instead of hanging. An empty queue is not enough: a job may still be busy, or the
        // first-start flag may still be waiting for its write.
        for (int i = 0; i < 2000; ++i) {
            StorageJobMgr::Update(1.0f / 60);
            if (StorageJobMgr::storageJob.empty() && !StorageJobMgr::busy && !Settings::newConfig)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // FAIL leaves only this helper, so the calling test still runs its own checks afterwards.
        FAIL() << "storage queue never drained";
    }
};

const std::vector<DisplayMode> FULL_HD{{1920, 1080}, {1600, 900}, {1280, 720}};

// One row of the read table: the file to put in place, the modes on offer and the checks to run
// after reading.
struct ReadCase {
    const char* name;
    std::optional<std::string> file;   // nullopt: no file
    std::vector<DisplayMode> modes;
    std::function<void()> check;
};

TEST_F(ConfigFixture, ReadCases) {
    const ReadCase cases[] = {
        {"no file, display offers 1920 x 1080", std::nullopt, FULL_HD,
         [] {
             // With no file the size comes from the display: 1920 x 1080 if offered, otherwise
             // 1280 x 720, both full screen. When neither is offered it is 1920 wide in a window.
             // The missing file also raises newConfig, which later causes the first write.
             EXPECT_EQ(Settings::displayWidth, 1920);
             EXPECT_EQ(Settings::displayHeight, 1080);
             EXPECT_EQ(Settings::fullScreen, Settings::FULLSCREEN_FULL);
             EXPECT_TRUE(Settings::newConfig);
         }},
        {"no file, display offers 1280 x 720 only", std::nullopt, {{1280, 720}, {1024, 768}},
         [] {
             EXPECT_EQ(Settings::displayWidth, 1280);
             EXPECT_EQ(Settings::displayHeight, 720);
             EXPECT_EQ(Settings::fullScreen, Settings::FULLSCREEN_FULL);
         }},
        {"no file, neither size offered", std::nullopt, {{1600, 900}},
         [] {
             EXPECT_EQ(Settings::displayWidth, 1920);
             EXPECT_EQ(Settings::fullScreen, Settings::FULLSCREEN_WINDOWED);
         }},
        {"language only", "language=3\n", FULL_HD,
         [] {
             // A file that exists but leaves settings out is not a first start: newConfig stays
             // false, and sfx, the display mode and the key bindings hold their start values.
             EXPECT_EQ(Settings::language, 3);
             EXPECT_EQ(Locale::language, 3);
             EXPECT_EQ(Settings::sfx, 10);
             EXPECT_EQ(Settings::fullScreen, Settings::FULLSCREEN_FULL);
             EXPECT_FALSE(Settings::newConfig);
             EXPECT_EQ(InputMgr::inputProfile[0].inputMapping[InputProfile::KEY_JUMP].keys[0], 32);
         }},
        {"CRLF lines read as LF lines", "sfx=4\r\nbgm=7\r\nkey_p0_jump=70|-14|0\r\n", FULL_HD,
         [] {
             EXPECT_EQ(Settings::sfx, 4);
             EXPECT_EQ(Settings::bgm, 7);
             // The third key is the last text on its line, so a carriage return left in place
             // would cling to exactly this number.
             EXPECT_EQ(InputMgr::inputProfile[0].inputMapping[InputProfile::KEY_JUMP].keys[2], 0);
             EXPECT_EQ(InputMgr::inputProfile[0].inputMapping[InputProfile::KEY_JUMP].keys[0], 70);
         }},
        {"bad line skipped, the rest kept", "sfx=loud\nbgm=3\nnonsense\n=5\nhudvis=\nhudsize=2", FULL_HD,
         [] {
             // A word where a number belongs, a line without an equals sign and one without a key
             // must not stop the reader. The final line has no line break and still counts.
             EXPECT_EQ(Settings::sfx, 10);
             EXPECT_EQ(Settings::bgm, 3);
             EXPECT_EQ(Settings::hudVis, 0);
             EXPECT_EQ(Settings::hudSize, 2);
         }},
        {"binding line reaches its profile", "key_p1_left=65|-6|0\n", FULL_HD,
         [] {
             const auto& m = InputMgr::inputProfile[1].inputMapping[InputProfile::KEY_LEFT];
             EXPECT_EQ(m.keys[0], 65);
             EXPECT_EQ(m.keys[1], -6);
             EXPECT_EQ(m.keys[2], 0);
             // A binding the file does not mention keeps its start value, even in a profile that
             // had another line changed.
             EXPECT_EQ(InputMgr::inputProfile[1].inputMapping[InputProfile::KEY_ATTACK].keys[0], -2);
         }},
        {"out-of-range values keep the start value",
         "language=9\nsfx=-1\nbgm=11\ndisplay_width=0\nfullscreen=3\ndebug=2\nvibration=0\n", FULL_HD,
         [] {
             // Values are refused one by one. Here fullscreen=3 leaves the 1 chosen from the
             // display modes, while vibration=0, the last line, is within range and is taken
             // although six refused lines come before it.
             EXPECT_EQ(Settings::language, 0);
             EXPECT_EQ(Locale::language, 0);
             EXPECT_EQ(Settings::sfx, 10);
             EXPECT_EQ(Settings::bgm, 10);
             EXPECT_EQ(Settings::displayWidth, 1920);
             EXPECT_EQ(Settings::fullScreen, 1);
             EXPECT_EQ(Settings::debug, 0);
             EXPECT_EQ(Settings::vibration, 0);
         }},
        {"borderless window, last line wins", "fullscreen=2\nsfx=3\nsfx=5\n", FULL_HD,
         [] {
             EXPECT_EQ(Settings::fullScreen, Settings::FULLSCREEN_BORDERLESS_WINDOWED);
             EXPECT_EQ(Settings::sfx, 5);
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share static settings, so every round starts from the defaults, with the folder
        // path set again after the reset. Otherwise a value from an earlier row could pass for a
        // start value.
        ConfigMgr::Reset();
        Settings::configDir = (dir / "config").string();
        Locale::language = 0;
        // Needed for rows without a file, which would otherwise find the previous row's.
        fs::remove_all(dir);
        if (c.file)
            WriteFile(*c.file);
        ReadWithModes(c.modes);
        c.check();
    }
}

TEST_F(ConfigFixture, StorageWritesWholeFileOnFirstStart) {
    ReadWithModes(FULL_HD);
    ASSERT_TRUE(Settings::newConfig);
    StorageJobMgr::finishDelayMs = 0;
    DrainStorage();

    std::string text = ReadFile();
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);)
        lines.push_back(l);
    // Twelve settings lines come first, then one line per key for each of the two profiles. This
    // check also guards the indexing below.
    ASSERT_EQ(lines.size(), 12u + 2 * InputProfile::TOTAL_KEYS);
    EXPECT_EQ(lines[0], "display_width=1920");
    EXPECT_EQ(lines[1], "display_height=1080");
    EXPECT_EQ(lines[2], "fullscreen=1");
    EXPECT_EQ(lines[11], "debug=0");
    EXPECT_EQ(lines[12], "key_p0_left=65|-6|0");
    // Index 12 + 24 + 23 = 59: past the settings lines and the 24 bindings of profile 0, the 24th
    // binding of profile 1.
    EXPECT_EQ(lines[12 + 24 + 23], "key_p1_x_option=8|-16|8");
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(fs::exists(dir / "config" / "config.ini.tmp"));

    // What was written reads back the same.
    ConfigMgr::Reset();
    Settings::configDir = (dir / "config").string();
    // A value that differs from the file is planted, so the 10 checked below shows that Read
    // replaced it.
    Settings::sfx = 1;
    ConfigMgr::Read(std::vector<DisplayMode>{});
    EXPECT_FALSE(Settings::newConfig);
    EXPECT_EQ(Settings::sfx, 10);
    EXPECT_EQ(ConfigMgr::BuildLines(), lines);
}

// Write takes its copy of the settings at the moment of the call, not when the queue gets to it.
// The request sees sfx = 2, so the later 9 stays out of the file.
TEST_F(ConfigFixture, StorageWriteTakesValuesWhenQueued) {
    Settings::sfx = 2;
    ConfigMgr::Write();
    EXPECT_FLOAT_EQ(StorageJobMgr::timeOut, StorageJobMgr::TIME_OUT_MAX);
    Settings::sfx = 9;   // changed after the request: not in this write
    StorageJobMgr::finishDelayMs = 0;
    DrainStorage();
    EXPECT_NE(ReadFile().find("sfx=2\n"), std::string::npos);
}

TEST_F(ConfigFixture, StorageUnwritableFolderDoesNotEndTheProgram) {
    fs::create_directories(dir);
    // A regular file stands where a parent folder is needed, so creating the path fails whatever
    // permissions the test runs with.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    Settings::configDir = (dir / "blocker" / "config").string();
    Settings::sfx = 4;
    // Capture starts before the request, so the message is caught at whatever point of the write
    // it is logged. DrainStorage must still finish: a failed job may not block the queue.
    GameConsole::StartCapture();
    ConfigMgr::Write();
    StorageJobMgr::finishDelayMs = 0;
    DrainStorage();
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("Cannot write"), std::string::npos);
    EXPECT_EQ(Settings::sfx, 4);
}

}  // namespace

TEST_F(ConfigFixture, RewriteKeepsTheOnlineLines) {
    // The online lines are read by the online start-up, not by the settings:
    // rewriting the file must not lose them (nor pick up a lookalike key).
    WriteFile("sfx=3\nonline_store=1\r\n  online_id=42\nonline_name=Wren\nonlinex=9\nonline_broken\n");
    ConfigMgr::Read(std::vector<DisplayMode>{});
    std::vector<std::string> lines = ConfigMgr::BuildLines();
    ASSERT_GE(lines.size(), 3u);
    std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"online_store=1", "online_id=42", "online_name=Wren"}));
    // Counts by the bare prefix "online", so the lookalike onlinex and the line without an equals
    // sign would raise the total above 3 if they were kept.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("online", 0) == 0; }),
              3);
    // Writes directly, without the queue. Reading the result back must give the same lines, so
    // repeated rewrites neither drop nor double the online ones.
    ASSERT_TRUE(ConfigMgr::WriteData(lines));
    ConfigMgr::Read(std::vector<DisplayMode>{});
    EXPECT_EQ(ConfigMgr::BuildLines(), lines);
}
