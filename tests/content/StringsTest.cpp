/*
 * Follows the translated texts from bytes to lookup. Entries are built in memory or byte by byte,
 * read by DialogMgr::ReadLocText, and looked up directly or through LocStrings, which depends on
 * the globals Catalogs::dialog and Locale::language. The tests also cover damaged files, broken
 * UTF-8, the id names, the sample content and the area names built from these texts.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <cstring>

#include "content/CatalogReader.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "world/map/AreaCatalog.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {


// Each text names its tag, entry and language, such as "first 238 lang 3", so a misplaced one is
// recognised at once. Entries past the last id get an empty key, because GetName answers empty
// there.
std::vector<LocPair> MakeEntries(int count, const char* tag) {
    std::vector<LocPair> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries[i].orig = std::string(LocStrings::GetName(i));
        for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
            entries[i].locStr[l] = std::string(tag) + " " + std::to_string(i) + " lang " + std::to_string(l);
    }
    return entries;
}

// Sends the entries through the real writer. The path is only a label for messages; no file is
// opened.
RecordReader ReaderOf(const std::vector<LocPair>& entries) {
    RecordWriter w;
    DialogMgr::WriteLocText(w, entries);
    return RecordReader(w.Take(), "dialog/data/strings.ztx");
}

struct StringsTest : ::testing::Test {
    // Tests point Catalogs::dialog at a DialogMgr on their own stack, so the pointer must be
    // cleared before the next test, along with the language.
    void TearDown() override {
        Locale::language = 0;
        Catalogs::dialog = nullptr;
    }
};

}  // namespace

TEST_F(StringsTest, RoundTripAndLookupsFollowTheCurrentLanguage) {
    DialogMgr dialog;
    RecordReader r = ReaderOf(MakeEntries(LocStrings::TOTAL_STRINGS, "first"));
    ASSERT_TRUE(dialog.ReadLocText(r)) << dialog.loadError;
    ASSERT_EQ(dialog.locStrings.size(), size_t(LocStrings::TOTAL_STRINGS));
    EXPECT_EQ(dialog.locStrings[LocStrings::STR_NEW_GAME].orig, "STR_NEW_GAME");

    Catalogs::dialog = &dialog;
    Locale::language = TranslationMgr::LANGUAGE_GERMAN;
    EXPECT_EQ(LocStrings::GetLocStr(LocStrings::STR_NEW_GAME), "first 238 lang 3");
    EXPECT_EQ(LocStrings::GetLocString(LocStrings::STR_NEW_GAME), "first 238 lang 3");
    // Still language 0 although German is current: this lookup ignores Locale::language.
    EXPECT_EQ(dialog.GetEnglishLocStr(LocStrings::STR_NEW_GAME), "first 238 lang 0");

    // Ids outside the list and a language out of range never index past the end.
    EXPECT_EQ(LocStrings::GetLocStr(-1), "");
    EXPECT_EQ(LocStrings::GetLocStr(LocStrings::TOTAL_STRINGS), "");
    // There are seven languages, 0 to 6, so 9 falls back to language 0 instead of giving an empty
    // text.
    Locale::language = 9;
    EXPECT_EQ(LocStrings::GetLocStr(0), "first 0 lang 0");

    // A second read replaces the whole list.
    RecordReader again = ReaderOf(MakeEntries(LocStrings::TOTAL_STRINGS + 2, "second"));
    ASSERT_TRUE(dialog.ReadLocText(again));
    EXPECT_EQ(dialog.locStrings.size(), size_t(LocStrings::TOTAL_STRINGS + 2));
    EXPECT_EQ(dialog.GetEnglishLocStr(5), "second 5 lang 0");
}

TEST_F(StringsTest, NoDialogYetAnswersEmpty) {
    Catalogs::dialog = nullptr;
    EXPECT_EQ(LocStrings::GetLocStr(LocStrings::STR_OK), "");
}

TEST_F(StringsTest, ByteFixtureKeysFirstThenLanguagesInOrder) {
    // Written by hand and not with WriteLocText, so a mistake shared by the writer and the reader
    // cannot hide. The order of the texts fixes the language numbers: "de" comes fourth, hence
    // index 3.
    Bytes f;
    f.I32(LocStrings::TOTAL_STRINGS);
    f.Str("STR_SHIELD_REDUC");
    for (const char* t : {"en", "fr", "it", "de", "es", "pt", "ja"})
        f.Str(t);
    // Starts at 1 because entry 0 is already written; every entry needs its key and seven texts
    // even when they are empty.
    for (int i = 1; i < LocStrings::TOTAL_STRINGS; ++i)
        for (int s = 0; s < 8; ++s)
            f.Str("");   // orig and seven empty texts (an empty Japanese text stays empty)
    RecordReader r(f.b, "dialog/data/strings.ztx");
    DialogMgr dialog;
    ASSERT_TRUE(dialog.ReadLocText(r)) << dialog.loadError;
    const LocPair& e = dialog.locStrings[0];
    EXPECT_EQ(e.orig, "STR_SHIELD_REDUC");
    EXPECT_EQ(e.locStr[TranslationMgr::LANGUAGE_ENGLISH], "en");
    EXPECT_EQ(e.locStr[TranslationMgr::LANGUAGE_GERMAN], "de");
    EXPECT_EQ(e.locStr[TranslationMgr::LANGUAGE_JAPANESE], "ja");
    EXPECT_EQ(dialog.GetLocStr(1075, TranslationMgr::LANGUAGE_JAPANESE), "");

    // Writing the loaded list must give back the handmade bytes, which ties the writer to the same
    // layout.
    RecordWriter w;
    DialogMgr::WriteLocText(w, dialog.locStrings);
    EXPECT_EQ(w.Bytes(), f.b);
}

TEST_F(StringsTest, DamagedFilesAreRefusedNamingTheEntryAndField) {
    RecordWriter good;
    DialogMgr::WriteLocText(good, MakeEntries(LocStrings::TOTAL_STRINGS, "x"));
    const std::vector<uint8_t>& full = good.Bytes();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;   // must appear in the message
    };
    // The entry count is the first four bytes, so the count can be falsified while the entries
    // stay as they were.
    auto withCount = [&](int32_t n) {
        std::vector<uint8_t> b = full;
        std::memcpy(b.data(), &n, 4);
        return b;
    };
    std::vector<uint8_t> badLength = full;
    // The last text has 13 characters, so its length byte stands 14 from the end, and a claim of
    // 127 runs past the file.
    badLength[full.size() - 14] = 0x7f;   // the last text ("x 1075 lang 6") claims 127 bytes
    std::vector<uint8_t> cutMid(full.begin(), full.begin() + full.size() / 2);
    std::vector<Case> cases = {
        {"empty file", {}, "entry count"},
        {"count below the ids", withCount(1075), "below the 1076"},
        {"count the bytes cannot hold", withCount(0x7fffffff), "entry count"},
        {"negative count", withCount(-4), "negative entry count"},
        {"truncated mid entry", cutMid, "field locStr"},
        {"string length past the end", badLength, "entry 1075 \"STR_ALDRENES_WILL_ADD\", field locStr[6]"},
    };
    for (const Case& c : cases) {
        DialogMgr dialog;
        // Starts with an older list in place, to show that a failed read empties it and does not
        // leave stale texts in use.
        dialog.locStrings = MakeEntries(3, "old");
        RecordReader r(c.bytes, "dialog/data/strings.ztx");
        EXPECT_FALSE(dialog.ReadLocText(r)) << c.what;
        EXPECT_NE(dialog.loadError.find("dialog/data/strings.ztx"), std::string::npos) << c.what;
        EXPECT_NE(dialog.loadError.find(c.expect), std::string::npos) << c.what << ": " << dialog.loadError;
        EXPECT_TRUE(dialog.locStrings.empty()) << c.what;
        EXPECT_FALSE(dialog.locStringsLoaded) << c.what;
    }
}

TEST_F(StringsTest, InvalidUtf8BecomesReplacementCharacters) {
    // The three UTF-8 bytes of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // Valid text passes unchanged, and a run of bad bytes becomes a single mark: the four bytes of
    // "\xF4\x90\x80\x80" give one. The literal after \xFF is split because the following b would
    // otherwise be read as another hex digit.
    std::vector<Case> cases = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9D\x84\x9E", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9D\x84\x9E"},
        {"a\xFF" "b", "a" + fffd + "b"},
        {"cut\xE6\x97", "cut" + fffd},                   // sequence cut by the end of the text
        {"\xC0\xAF", fffd},                               // overlong '/'
        {"\xED\xA0\x80", fffd},                           // surrogate
        {"\xF4\x90\x80\x80", fffd},                       // past U+10FFFF
        {"\x80\x80x", fffd + "x"},                        // stray continuation bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogReader::MendUtf8(c.in), c.out);

    // Through a reader: the text comes back mended, the file is still accepted.
    std::vector<LocPair> entries = MakeEntries(LocStrings::TOTAL_STRINGS, "x");
    // 0xFE never occurs in UTF-8. One bad text among the good ones must not cost the whole file.
    entries[7].locStr[1] = "bad\xFE";
    RecordReader r = ReaderOf(entries);
    DialogMgr dialog;
    ASSERT_TRUE(dialog.ReadLocText(r));
    EXPECT_EQ(dialog.GetLocStr(7, 1), "bad" + fffd);
}

TEST_F(StringsTest, IdNamesAreContiguousAndRuneWordsAlphabetical) {
    EXPECT_EQ(LocStrings::GetName(LocStrings::STR_NEW_GAME), "STR_NEW_GAME");
    EXPECT_EQ(LocStrings::GetIdFromName("STR_ALDRENES_WILL_ADD"), 1075);
    EXPECT_EQ(LocStrings::GetIdFromName("STR_NOT_A_STRING"), -1);
    EXPECT_EQ(LocStrings::GetName(LocStrings::TOTAL_STRINGS), "");
    EXPECT_EQ(LocStrings::RUNE_WORD_LAST - LocStrings::RUNE_WORD_FIRST + 1, 373);
    // Compares each name with the one before it, hence the start one past the first. Strictly less
    // also rules out duplicates.
    for (int id = LocStrings::RUNE_WORD_FIRST + 1; id <= LocStrings::RUNE_WORD_LAST; ++id)
        EXPECT_LT(LocStrings::GetName(id - 1), LocStrings::GetName(id)) << id;
    // Going from id to name and back also proves the names unique, since a shared name could lead
    // back to only one of its ids.
    for (int id = 0; id < LocStrings::TOTAL_STRINGS; ++id)
        EXPECT_EQ(LocStrings::GetIdFromName(LocStrings::GetName(id)), id);
}

TEST_F(StringsTest, SampleContentHasATextForEveryIdInEveryLanguage) {
    DialogMgr dialog;
    // Without a reader the call loads the sample file itself.
    ASSERT_TRUE(dialog.ReadLocText()) << dialog.loadError;
    EXPECT_TRUE(dialog.locStringsLoaded);
    ASSERT_GE(dialog.locStrings.size(), size_t(LocStrings::TOTAL_STRINGS));
    for (int id = 0; id < LocStrings::TOTAL_STRINGS; ++id)
        for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
            EXPECT_FALSE(dialog.GetLocStr(id, l).empty()) << LocStrings::GetName(id) << " language " << l;
}

TEST_F(StringsTest, AreaNamesKeepTheLanguageZeroNameAndFallBackToIt) {
    std::vector<LocPair> entries = MakeEntries(LocStrings::TOTAL_STRINGS, "area");
    // Cleared before the entries are written, so the missing German name arrives through the file
    // as an empty text.
    entries[LocStrings::STR_AREA_CAVES].locStr[TranslationMgr::LANGUAGE_GERMAN].clear();
    DialogMgr dialog;
    RecordReader r = ReaderOf(entries);
    ASSERT_TRUE(dialog.ReadLocText(r)) << dialog.loadError;
    Catalogs::dialog = &dialog;
    Locale::language = TranslationMgr::LANGUAGE_GERMAN;
    // Init builds the area names from the global dialog and language, so both are set first.
    AreaCatalog::Init();
    const size_t shore = AreaCatalog::AREA_ASHEN_SHORE, caves = AreaCatalog::AREA_CAVES;
    EXPECT_EQ(AreaCatalog::areaStr[shore], "area 1001 lang 3");
    EXPECT_EQ(AreaCatalog::engStr[shore], "area 1001 lang 0") << "the boards' name never follows the language";
    EXPECT_EQ(AreaCatalog::areaStr[caves], "area 1008 lang 0") << "no German name: the language-0 one";
    // The bracketed form is built from the name after the fallback, not from the empty German
    // text.
    EXPECT_EQ(AreaCatalog::parenAreaStr[caves], "(area 1008 lang 0)");
    EXPECT_EQ(AreaCatalog::engStr[caves], "area 1008 lang 0");
    AreaCatalog::Reset();
}
