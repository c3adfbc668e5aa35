/*
 * Builds the settings file's path and restores the defaults. Reset repeats the initial values
 * given in the header, so a changed default has to be edited in both places.
 */
#include "core/Settings.h"

#include "platform/Platform.h"

std::string Settings::ConfigPath() {
    std::string dir = configDir.empty() ? Platform::ExecutableDir() + "config" : configDir;
    return dir + "/config.ini";
}

void Settings::Reset() {
    displayWidth = 1920;
    displayHeight = 1080;
    fullScreen = FULLSCREEN_FULL;
    sfx = 10;
    bgm = 10;
    language = 0;
    vibration = 1;
    hudSize = HUD_SIZE_100;
    hudVis = HUD_VIS_ALL;
    gamepadIcons = GAMEPAD_ICONS_XBOX;
    mouseControl = MOUSE_CONTROL_OFF;
    debug = DEBUG_OFF;
    newConfig = false;
    configDir.clear();
}
