#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

class GraphicsDeviceManager;

// The user's settings, read directly by their users, and their file
// "config/config.ini" beside the executable: lines of key=value, the settings
// as decimal integers and the input bindings as three codes joined by '|'.
class ConfigMgr {
public:
    static constexpr int FULLSCREEN_WINDOWED = 0, FULLSCREEN_FULL = 1, FULLSCREEN_BORDERLESS_WINDOWED = 2;
    static constexpr int HUD_SIZE_100 = 0, HUD_SIZE_110 = 1, HUD_SIZE_120 = 2, HUD_SIZE_130 = 3, HUD_SIZE_140 = 4,
                         HUD_SIZE_150 = 5;
    static constexpr int HUD_VIS_ALL = 0, HUD_VIS_NO_TRIM = 1, HUD_VIS_MINIMAL = 2, HUD_VIS_NONE = 3;
    static constexpr int GAMEPAD_ICONS_XBOX = 0, GAMEPAD_ICONS_PS4 = 1;
    static constexpr int MOUSE_CONTROL_OFF = 0, MOUSE_CONTROL_ON = 1;
    static constexpr int DEBUG_OFF = 0, DEBUG_ON = 1;
    static constexpr int MAX_DISPLAY_SIZE = 16384;
    // The largest back buffer taken when the display lists no modes.
    static constexpr int SANE_MAX_WIDTH = 7680, SANE_MAX_HEIGHT = 4320;

    inline static int displayWidth = 1920;
    inline static int displayHeight = 1080;
    inline static int fullScreen = FULLSCREEN_FULL;
    inline static int sfx = 10;
    inline static int bgm = 10;
    inline static int language = 0;
    inline static int vibration = 1;
    inline static int hudSize = HUD_SIZE_100;
    inline static int hudVis = HUD_VIS_ALL;
    inline static int gamepadIcons = GAMEPAD_ICONS_XBOX;
    inline static int mouseControl = MOUSE_CONTROL_OFF;
    inline static int debug = DEBUG_OFF;

    // Set when no file was found; the storage queue then writes one.
    inline static bool newConfig = false;

    // The folder of the file; empty means "config" beside the executable.
    // Tests point it elsewhere.
    inline static std::string configDir;
    static std::string ConfigPath();

    // Reads the file (main thread, before any other thread runs). With no file
    // the display defaults come from the display modes offered.
    static void Read(const GraphicsDeviceManager& device);
    static void Read(const std::vector<DisplayMode>& modes);
    // Puts a display size larger than the largest offered mode (or the sane
    // maximum when none is listed) back to 1920 x 1080, with one console line.
    static void LimitDisplaySize(const std::vector<DisplayMode>& modes);
    // Applies the text of a configuration file (lines split at '\n', a
    // trailing '\r' dropped). Used by Read.
    static void ReadText(std::string_view text);
    // Applies one line; false when it was skipped as bad.
    static bool ReadLine(std::string_view line);

    // Starts the storage pause and queues a write of the current settings;
    // the lines are taken now, on the main thread.
    static void Write();
    // Every line of the file, in file order.
    static std::vector<std::string> BuildLines();
    // Writes the lines as the whole file (storage thread). False, with one
    // console line, when the file cannot be written; the settings in memory
    // stay as they are.
    static bool WriteData(const std::vector<std::string>& lines);

    static void Reset();
};
