#include "content/DialogMgr.h"

#include <algorithm>

#include "content/CatalogReader.h"
#include "content/LocStrings.h"
#include "core/FileMgr.h"
#include "shell/Game1.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "platform/Content.h"

bool DialogMgr::ReadLocText() {
    GameConsole::WriteLine("Reading loc text...");
    std::string path = FileMgr::ResolvePath(STRINGS_PATH);
    RecordReader reader = path.empty() ? RecordReader({}, STRINGS_PATH) : RecordReader::FromFile(path, STRINGS_PATH);
    if (path.empty())
        reader.Fail("refused file name");
    if (!ReadLocText(reader)) {
        GameConsole::WriteLine(loadError);
        return false;
    }
    GameConsole::WriteLine("Read loc text.");
    locStringsLoaded = true;
    // AWAITS(menus): the front-end menu sets up its bottom-right message line once the strings are in
    return true;
}

bool DialogMgr::ReadLocText(RecordReader& reader) {
    CatalogReader in(reader);
    std::vector<LocPair> entries;
    // Each entry holds eight strings of at least one length byte each.
    int32_t count = in.Count("entry count", 8);
    if (in.Ok() && count < LocStrings::TOTAL_STRINGS)
        in.Fail("entry count", "entry count " + std::to_string(count) + " is below the " +
                                   std::to_string(LocStrings::TOTAL_STRINGS) + " string ids");
    // Grown as entries are read, so a count that lies costs no memory up front.
    entries.reserve(static_cast<size_t>(std::min<int32_t>(count, LocStrings::TOTAL_STRINGS + 1024)));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        in.Record("entry", i);
        LocPair& e = entries.emplace_back();
        e.orig = in.Key("orig");
        for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
            e.locStr[l] = in.Text("locStr", l);
    }
    if (!in.Ok()) {
        loadError = in.Message();
        locStrings.clear();
        return false;
    }
    loadError.clear();
    locStrings = std::move(entries);
    return true;
}

void DialogMgr::WriteLocText(RecordWriter& w, const std::vector<LocPair>& entries) {
    w.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const LocPair& e : entries) {
        w.WriteString(e.orig);
        for (const std::string& s : e.locStr)
            w.WriteString(s);
    }
}

const std::string& DialogMgr::GetLocStr(int id, int language) const {
    static const std::string empty;
    if (id < 0 || static_cast<size_t>(id) >= locStrings.size())
        return empty;
    return locStrings[id].locStr[TranslationMgr::Clamp(language)];
}

const std::string& DialogMgr::GetLocStr(int id) const { return GetLocStr(id, Game1::language); }

const std::string& DialogMgr::GetEnglishLocStr(int id) const {
    return GetLocStr(id, TranslationMgr::LANGUAGE_ENGLISH);
}
