#pragma once
#include <string>
#include <vector>

// The release notes, whose first line is shown as the version.
class ReleaseNotes {
public:
    static constexpr const char* PATH = "hud/notes/release.txt";
    static constexpr int WRAP_WIDTH = 50;

    inline static std::vector<std::string> notes;
    inline static bool inited = false;

    // Reads the notes under the content root: an empty line stays one empty
    // line, any other is wrapped at 50 characters. A missing file gives no
    // notes (and an empty version line).
    static void Read();
    // The first line, "" when there is none.
    static std::string GetVersion();
    static void Reset() {
        notes.clear();
        inited = false;
    }
};
