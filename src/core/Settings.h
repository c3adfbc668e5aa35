#pragma once
#include <string>

// The user's settings, read directly by the code they affect. The shell reads
// and writes them from and to the configuration file.
class Settings {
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


    // The folder of the configuration file; empty means "config" beside the
    // executable. Tests point it elsewhere.
    inline static std::string configDir;
    static std::string ConfigPath();

    // Every setting back to its default, and the folder to its default.
    static void Reset();
};

// The language the texts of this run are shown in (0-6). A changed setting
// takes effect at the next start.
class Locale {
public:
    inline static int language = 0;
};
