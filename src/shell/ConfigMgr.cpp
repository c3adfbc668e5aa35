/*
 * Moves the user's settings between the static fields of Settings and the configuration file. One
 * table pairs each key with its field and range, and both ReadLine and BuildLines go through it,
 * so a new setting needs one row. Keys outside the table are handed to InputMgr as bindings.
 * Reading applies values straight away; writing takes a copy of the lines on the calling thread
 * and leaves the disk work to a storage job.
 */
#include "shell/ConfigMgr.h"

#include <algorithm>

#include "core/TextParse.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/Game.h"
#include "platform/Platform.h"
#include "core/GameConsole.h"
#include "input/InputMgr.h"
#include "core/RecordWriter.h"
#include "shell/StorageJobMgr.h"
#include "core/Settings.h"

namespace {

// Both ends of the range are accepted; field points at the live setting, not at a copy.
struct Setting {
    const char* key;
    int* field;
    int min, max;
};

// The settings in file order, with the range each accepts.
const Setting SETTINGS[] = {
    {"display_width", &Settings::displayWidth, 1, Settings::MAX_DISPLAY_SIZE},
    {"display_height", &Settings::displayHeight, 1, Settings::MAX_DISPLAY_SIZE},
    {"fullscreen", &Settings::fullScreen, 0, 2},
    {"sfx", &Settings::sfx, 0, 10},
    {"bgm", &Settings::bgm, 0, 10},
    {"language", &Settings::language, 0, 6},
    {"vibration", &Settings::vibration, 0, 1},
    {"hudsize", &Settings::hudSize, 0, 5},
    {"hudvis", &Settings::hudVis, 0, 3},
    {"gamepadicons", &Settings::gamepadIcons, 0, 1},
    {"mouse_control", &Settings::mouseControl, 0, 1},
    {"debug", &Settings::debug, 0, 1},
};

}  // namespace

using TextParse::ParseInt;
using TextParse::Trim;

void ConfigMgr::Read(const GraphicsDeviceManager& device) { Read(device.SupportedDisplayModes()); }

void ConfigMgr::Read(const std::vector<DisplayMode>& modes) {
    std::string path = Settings::ConfigPath();
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        // With no file, modes under 1280 wide are ignored unless that leaves none.
        std::vector<DisplayMode> wide;
        for (const DisplayMode& m : modes)
            if (m.Width >= 1280)
                wide.push_back(m);
        const std::vector<DisplayMode>& offered = wide.empty() ? modes : wide;
        bool has720 = false, has1080 = false;
        for (const DisplayMode& m : offered) {
            has720 = has720 || (m.Width == 1280 && m.Height == 720);
            has1080 = has1080 || (m.Width == 1920 && m.Height == 1080);
        }
        Settings::fullScreen = Settings::FULLSCREEN_WINDOWED;
        if (has720) {
            Settings::displayWidth = 1280;
            Settings::displayHeight = 720;
            Settings::fullScreen = Settings::FULLSCREEN_FULL;
        }
        // Tested second so that 1920 x 1080 wins when both are offered; with neither, the size set
        // earlier stays and the game is windowed.
        if (has1080) {
            Settings::displayWidth = 1920;
            Settings::displayHeight = 1080;
            Settings::fullScreen = Settings::FULLSCREEN_FULL;
        }
        Settings::newConfig = true;
    }
    // Must come before ReadText, which passes the bindings in the file on to InputMgr.
    InputMgr::Init();
    ReadText(text);
    LimitDisplaySize(modes);
}

void ConfigMgr::LimitDisplaySize(const std::vector<DisplayMode>& modes) {
    // A back buffer past what the display offers only costs memory (six scene
    // targets of its size); a wrong or hand-edited size falls back to 1920 x 1080.
    int maxW = Settings::SANE_MAX_WIDTH, maxH = Settings::SANE_MAX_HEIGHT;
    if (!modes.empty()) {
        maxW = 1920;
        maxH = 1080;
        // The limits for width and height are taken apart: modes of 3840 x 1080 and 1600 x 1200
        // together allow up to 3840 x 1200. Neither limit falls under 1920 x 1080, even when only
        // smaller modes are listed.
        for (const DisplayMode& m : modes) {
            maxW = std::max(maxW, m.Width);
            maxH = std::max(maxH, m.Height);
        }
    }
    if (Settings::displayWidth <= maxW && Settings::displayHeight <= maxH)
        return;
    GameConsole::WriteLine("Display size " + std::to_string(Settings::displayWidth) + " x " + std::to_string(Settings::displayHeight) +
                           " is larger than the display offers; using 1920 x 1080");
    // Exceeding one limit resets both sides: 5000 x 900 under a 1920 x 1080 limit also becomes
    // 1920 x 1080.
    Settings::displayWidth = 1920;
    Settings::displayHeight = 1080;
}

void ConfigMgr::ReadText(std::string_view text) {
    // A byte-order mark written by some editors is not part of the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The result is ignored, so one bad line does not stop those after it.
        ReadLine(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

bool ConfigMgr::ReadLine(std::string_view line) {
    size_t eq = line.find('=');
    // A line without '=' is passed over and counts as good, which lets blank lines through.
    if (eq == std::string_view::npos)
        return true;
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = line.substr(eq + 1);
    // Text after a second '=' is dropped: "sfx=5=9" sets 5.
    size_t eq2 = value.find('=');
    if (eq2 != std::string_view::npos)
        value = value.substr(0, eq2);
    value = Trim(value);

    for (const Setting& s : SETTINGS) {
        if (key != s.key)
            continue;
        int v = 0;
        if (!ParseInt(value, v)) {
            GameConsole::WriteLine("Config: skipped " + std::string(key) + ": not a number");
            return false;
        }
        // Values out of range are refused, not clamped: sfx=11 leaves the old value in place.
        if (v < s.min || v > s.max) {
            GameConsole::WriteLine("Config: skipped " + std::string(key) + "=" + std::to_string(v) + ": out of range");
            return false;
        }
        *s.field = v;
        // Locale keeps its own copy of the language, which has to follow the setting.
        if (s.field == &Settings::language)
            Locale::language = v;
        return true;
    }
    InputMgr::ReadConfigLine(key, value);
    return true;
}

// The table rows come first, then the bindings, then the carried-over lines.
std::vector<std::string> ConfigMgr::BuildLines() {
    std::vector<std::string> lines;
    lines.reserve(std::size(SETTINGS) + 2 * InputProfile::TOTAL_KEYS);
    for (const Setting& s : SETTINGS)
        lines.push_back(std::string(s.key) + "=" + std::to_string(*s.field));
    InputMgr::WriteConfig(lines);
    // The online start-up reads its own lines ("online_store", "online_id",
    // "online_name") from this file before the game exists; the settings do
    // not hold them, so a rewrite carries them over from the file as it is.
    std::ifstream in(Settings::ConfigPath(), std::ios::binary);
    for (std::string l; in && std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        size_t a = l.find_first_not_of(" \t");
        // Leading blanks are cut from a kept line, and a line without '=' is not carried over.
        if (a != std::string::npos && l.compare(a, 7, "online_") == 0 && l.find('=') != std::string::npos)
            lines.push_back(l.substr(a));
    }
    return lines;
}

// If no job can be added, nothing is written, although the pause has already begun.
void ConfigMgr::Write() {
    StorageJobMgr::timeOut = StorageJobMgr::TIME_OUT_MAX;
    StorageJob* job = StorageJobMgr::AddJob(StorageJob::JOB_WRITE_CONFIG, -1);
    if (job)
        job->configLines = BuildLines();
}

bool ConfigMgr::WriteData(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += '\n';
    }
    // Written beside the old file and renamed over it; the folder is made when missing.
    return WriteFileAtomically(Settings::ConfigPath(), text.data(), text.size());
}

void ConfigMgr::Reset() {
    Settings::Reset();
    InputMgr::Init();
}
