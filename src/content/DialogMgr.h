#pragma once
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "content/TranslationMgr.h"

class RecordReader;
class RecordWriter;

// One localised string: its source key (kept in the file, unused at run time)
// and its text in each language.
struct LocPair {
    std::string orig;
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> locStr;
};

// Holds the localised strings ("dialog/data/strings.ztx"), indexed by the
// LocStrings ids in file order.
//
// File: int32 entry count, then per entry `orig` and the seven texts
// (languages 0 to 6), all strings with a 7-bit-encoded length and UTF-8.
class DialogMgr {
public:
    static constexpr const char* STRINGS_PATH = "dialog/data/strings.ztx";

    DialogMgr() = default;

    // Reads the file under the content root, replacing the list, then sets
    // locStringsLoaded. False (with one console line naming the file, entry
    // and field) when the file is missing or damaged; the list is then left empty.
    bool ReadLocText();
    // Reads entries from a reader (the file, or bytes built by a test). On
    // failure `loadError` holds the message and the list is emptied.
    bool ReadLocText(RecordReader& reader);
    static void WriteLocText(RecordWriter& writer, const std::vector<LocPair>& entries);

    // Texts by id; "" for an id outside the list.
    const std::string& GetLocStr(int id) const;   // current language (Game1::language)
    std::string GetLocString(int id) const { return GetLocStr(id); }
    const std::string& GetEnglishLocStr(int id) const;
    const std::string& GetLocStr(int id, int language) const;

    std::vector<LocPair> locStrings;
    // Set by the content thread once the list is read; the loading screen polls it.
    std::atomic<bool> locStringsLoaded{false};
    std::string loadError;
};
