#pragma once
#include <string>
#include <string_view>

// The ids of every fixed text the game shows, and their lookups in the
// current language. The texts live in "dialog/data/strings.ztx" (see DialogMgr).
class LocStrings {
public:
    enum : int {
#define X(name) name,
#include "content/LocStringNames.inc"
#undef X
        TOTAL_STRINGS
    };
    // The words of the bottle-message dictionary, in alphabetical order of the English word.
    static constexpr int RUNE_WORD_FIRST = STR_RUNE_WORD_A;
    static constexpr int RUNE_WORD_LAST = STR_RUNE_WORD_ZIGGURAT;

    // The text of an id in the current language; "" for an id outside the
    // loaded list or before the strings are read.
    static const std::string& GetLocStr(int id);
    // A new buffer holding the same text.
    static std::string GetLocString(int id);

    // The constant's name ("STR_NEW_GAME"), or "" outside 0 to 1075.
    static std::string_view GetName(int id);
    // The id of a constant's name, or -1.
    static int GetIdFromName(std::string_view name);
};
