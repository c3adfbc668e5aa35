#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"
#include "platform/Graphics.h"

class GraphicsDeviceManager;

// The file of the user's settings, "config/config.ini" beside the executable:
// lines of key=value, the settings as decimal integers and the input bindings
// as three codes joined by '|'. The settings themselves live in Settings.
class ConfigMgr {
public:
    // The folder of the file; empty means "config" beside the executable.
    // Tests point it elsewhere.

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
