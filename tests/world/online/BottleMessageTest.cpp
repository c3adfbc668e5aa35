/*
 * Checks bottle messages from the dictionary up to their exchange between two games. The first
 * fixture loads sample strings, builds the rune dictionary and drives the composer, the viewer and
 * the bottle pool directly. The second adds a database file in a temporary directory and starts
 * one client after another on it, so that a row written under one player id is read back under a
 * different one. Nearly everything under test is static state, so the fixtures reset it before and
 * after a test, and a test resets the pool itself when it needs to start over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "core/GameConsole.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "menu/DialogMenuMgr.h"
#include "menu/ViewMessage.h"
#include "menu/WriteMessage.h"
#include "world/online/BottleMessageMgr.h"
#include "onlineclient/DataConversion.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineAPI.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/online/RuneMessage.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace fs = std::filesystem;

namespace {

// The game's strings with the rune words of the sample content (English only).
DialogMgr& SampleStrings() {
    // Filled on the first call and kept for the whole run, so the pointer the fixture puts in
    // Catalogs::dialog stays valid from test to test.
    static DialogMgr dialog;
    if (dialog.locStrings.empty()) {
        dialog.locStrings.resize(LocStrings::TOTAL_STRINGS);
        std::ifstream in(std::string(ALDRENE_SOURCE_DIR) + "/content-src/strings/runes.tsv");
        // Rows get consecutive ids in file order, so the order of the file must match the order of
        // the string constants. Blank lines, lines starting with # and lines without a tab use up
        // no id.
        int id = LocStrings::STR_RUNE_WORD_A;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            dialog.locStrings[size_t(id++)].locStr[0] = line.substr(tab + 1);
        }
        // One row too many or too few would shift the words against their constants; the final id
        // shows it.
        EXPECT_EQ(id, LocStrings::STR_RUNE_WORD_ZIGGURAT + 1);
    }
    return dialog;
}

// The page and index of an English word, or (-1, -1).
std::pair<int, int> Find(const std::string& eng) {
    // Takes the first exact match. The second number is an index within the page, not a position
    // in the composer's wordMap.
    for (size_t l = 0; l < RuneMessage::words.size(); ++l)
        for (size_t k = 0; k < RuneMessage::words[l].size(); ++k)
            if (RuneMessage::words[l][k].engText == eng) return {int(l), int(k)};
    return {-1, -1};
}

// Gives a test an English dictionary, an empty bottle pool, an offline service and a map that has
// a size but no content.
class BottleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The strings and the language are in place before RuneMessage::Init, which builds the
        // dictionary from them.
        Catalogs::dialog = &SampleStrings();
        Locale::language = 0;
        RuneMessage::Init();
        BottleMessageMgr::Reset();
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        map.xUnits = 120;
        // A map row is 32 px high, so 480 rows end at y = 15360; the off-map cases below rely on
        // this.
        map.yUnits = 480;
        MapMgr::map = &map;
    }
    void TearDown() override {
        BottleMessageMgr::Reset();
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        RuneMessage::Reset();
        // The map is a member of the fixture and dies with it, so the global pointer must not
        // outlive the test.
        MapMgr::map = nullptr;
        Catalogs::dialog = nullptr;
        GameStateManager::gameState = GameStateManager::GAME_STATE_LOADING;
    }
    // Composes a message word by word through the composer's own steps.
    void Compose(WriteMessage& w, const std::vector<std::string>& engWords) {
        for (const std::string& e : engWords) {
            auto [letter, word] = Find(e);
            ASSERT_GE(letter, 0) << e;
            // The order matters: the letter chooses the page, UpdateWordMap lists that page's
            // words, and AcceptLetter opens the columns from which AcceptWord takes the selection.
            w.selLetter = letter;
            w.UpdateWordMap();
            w.AcceptLetter();
            // With room left the letter opens the dictionary; with a full message the composer
            // stays on the alphabet. The check reads the word count after AcceptLetter, which does
            // not add a word.
            ASSERT_EQ(w.mode, w.message[0].messageCurrentWord < RuneMessage::TOTAL_MESSAGE_WORDS
                                  ? WriteMessage::MODE_DICTIONARY
                                  : WriteMessage::MODE_ALPHABET);
            // wordMap leaves out words whose shown text repeats, so a word's position in it can
            // differ from its index in the page, or be absent.
            const auto at = std::find(w.wordMap.begin(), w.wordMap.end(), word);
            ASSERT_NE(at, w.wordMap.end());
            w.selected = int(at - w.wordMap.begin());
            w.AcceptWord();
        }
    }
    Map map;
};

}  // namespace

TEST_F(BottleTest, EnglishPagesAreLabelledByLettersAndHoldAtMost39Words) {
    ASSERT_GE(RuneMessage::letters.size(), 3u);
    ASSERT_EQ(RuneMessage::letters.size(), RuneMessage::words.size());
    EXPECT_EQ(RuneMessage::letters.back(), "#");
    // The last page, labelled #, holds the five marks. The loop below stops short of it, so its
    // total counts words alone.
    EXPECT_EQ(RuneMessage::words.back().size(), 5u);
    size_t total = 0;
    bool shared = false;
    for (size_t i = 0; i + 1 < RuneMessage::words.size(); ++i) {
        const auto& page = RuneMessage::words[i];
        const std::string& label = RuneMessage::letters[i];
        EXPECT_LE(page.size(), 39u) << label;
        EXPECT_FALSE(page.empty()) << label;
        // A label longer than one character means that several letters were joined on one page.
        shared = shared || label.size() > 1;
        // Every word stands under one of its page's letters.
        for (const DictionaryWord& w : page)
            EXPECT_NE(label.find(w.fLocText[0]), std::string::npos) << label << " " << w.fLocText;
        total += page.size();
    }
    EXPECT_TRUE(shared) << "letters with few words share a page";
    EXPECT_EQ(total, 373u);
    // The sample dictionary's wheel: twelve pages, no letter on two of them
    // (no group outgrows a page), and words under V and X too.
    EXPECT_EQ(RuneMessage::letters.size(), 12u);
    std::string all;
    for (const std::string& l : RuneMessage::letters) all += l;
    // Joining the labels and counting each character finds a letter that stands on two pages, as a
    // group split over pages would.
    for (char ch : all) EXPECT_EQ(std::count(all.begin(), all.end(), ch), 1) << ch << " in " << all;
    for (char ch : {'V', 'X'}) EXPECT_NE(all.find(ch), std::string::npos) << ch;
    // A one-character word is wholly capitalised; others only their first letter.
    const auto a = Find("a");
    ASSERT_GE(a.first, 0);
    EXPECT_EQ(RuneMessage::Word(a.first, a.second)->fEngText, "A");
    const auto abyss = Find("abyss");
    EXPECT_EQ(RuneMessage::Word(abyss.first, abyss.second)->fEngText, "Abyss");
}

TEST_F(BottleTest, PagingSplitsALargeGroupAndJoinsSmallOnes) {
    // 50 words under "B" and one each under "X" and "Y" (with an accented Ý).
    std::vector<std::pair<std::string, std::string>> entries;
    // Numbers from 100 to 149 have equal length, so sorting by text keeps them in numeric order.
    for (int i = 0; i < 50; ++i) entries.emplace_back("b" + std::to_string(100 + i), "");
    entries.emplace_back("xenon", "");
    entries.emplace_back("yew", "\xC3\xBD" "ew");   // ýew in the current language
    // Each entry pairs the English word with its text in the current language. An empty second
    // text falls back to the English word, which is how xenon comes to stand under X.
    RuneMessage::Build(entries, 1);
    // The second "B" page goes on with the rest of the group, and the small
    // groups after it join it.
    ASSERT_EQ(RuneMessage::letters, (std::vector<std::string>{"B", "BXY", "#"}));
    EXPECT_EQ(RuneMessage::words[0].size(), 39u);
    // The first page takes 39 of the 50 words; the 11 left over plus one each for X and Y make 13.
    EXPECT_EQ(RuneMessage::words[1].size(), 13u);
    // The accented word is filed under plain Y but keeps its accent when shown. Its capital
    // replaces a two-byte UTF-8 letter, C3 BD by C3 9D, so handling the first byte alone would not
    // do.
    EXPECT_EQ(RuneMessage::words[1][12].fLocText, "\xC3\x9D" "ew");

    // Japanese: twelve numbered pages of count / 12 + 1 words.
    entries.clear();
    for (int i = 0; i < 373; ++i) entries.emplace_back("w" + std::to_string(1000 + i), "");
    RuneMessage::Build(entries, RuneMessage::JAPANESE);
    // Twelve numbered pages and the page of marks, which is present although the entries hold no
    // marks.
    ASSERT_EQ(RuneMessage::letters.size(), 13u);
    EXPECT_EQ(RuneMessage::letters[11], "12");
    // 373 / 12 is 31 in whole numbers, plus 1 makes 32.
    EXPECT_EQ(RuneMessage::words[0].size(), 32u);
}

TEST_F(BottleTest, TheComposerChecksGrammarAndSendsEnglishWords) {
    DialogMenuMgr menu;
    auto* w = menu.Get<WriteMessage>(DialogMenuMgr::LEVEL_WRITE_MESSAGE);
    ASSERT_NE(w, nullptr);
    w->Init();

    Compose(*w, {"!"});
    EXPECT_FALSE(w->IsGrammatical()) << "a single word, even a mark, is not a sentence";
    w->DeleteWord();
    EXPECT_EQ(w->message[0].messageCurrentWord, 0);
    w->DeleteWord();   // an empty message only sounds
    EXPECT_EQ(w->message[0].messageCurrentWord, 0);

    Compose(*w, {"beware", "abyss", "!", "ahead"});
    EXPECT_EQ(w->GetMessageString(), "Beware abyss ! Ahead") << "a word after a mark begins a sentence";
    // Without the last word the message ends in a mark again, which makes it grammatical.
    w->DeleteWord();
    EXPECT_TRUE(w->IsGrammatical());
    EXPECT_EQ(w->GetMessageString(), "Beware abyss !");

    // Three words were kept, so these three fill the message to its limit of six.
    Compose(*w, {"a", "a", "a"});
    EXPECT_EQ(w->message[0].messageCurrentWord, 6);
    w->AcceptLetter();   // a seventh word is refused
    EXPECT_EQ(w->mode, WriteMessage::MODE_ALPHABET);
    EXPECT_EQ(w->message[0].messageCurrentWord, 6);
}

// The selection runs through the words column by column, so adding or subtracting one at a
// column's edge would land in the neighbouring column; the moves must stop there instead.
TEST_F(BottleTest, DictionaryColumnsNeverCrossAndRepeatedTextsShowOnce) {
    WriteMessage w;
    w.Init();
    w.selLetter = Find("abyss").first;
    w.UpdateWordMap();
    const int n = int(w.wordMap.size());
    // With a single column the bottom-edge and last-column checks would prove nothing.
    ASSERT_GT(n, WriteMessage::DICTIONARY_ROWS);
    w.selected = 0;
    w.MoveInColumns(0, -1);
    EXPECT_EQ(w.selected, 0);
    w.selected = WriteMessage::DICTIONARY_ROWS - 1;
    w.MoveInColumns(0, 1);
    EXPECT_EQ(w.selected, WriteMessage::DICTIONARY_ROWS - 1);
    // Whole-number division finds the top of the last column. With 10 rows and 25 words, for
    // example, 24 / 10 * 10 gives 20.
    w.selected = ((n - 1) / WriteMessage::DICTIONARY_ROWS) * WriteMessage::DICTIONARY_ROWS;
    const int lastColumn = w.selected;
    w.MoveInColumns(1, 0);
    EXPECT_EQ(w.selected, lastColumn);

    // Two English words with one text in the current language show it once.
    RuneMessage::Build({{"ash", "cendre"}, {"cinder", "cendre"}, {"coal", "charbon"}}, 1);
    // The dictionary was rebuilt, so the old page number no longer applies. All three words begin
    // with C and share the first page.
    w.selLetter = 0;
    w.UpdateWordMap();
    EXPECT_EQ(w.wordMap.size(), 2u);
}

// The text has eleven words and marks, so the last three are cut. A word found in the dictionary
// is kept as a reference, any other as raw text, and positions count both kinds alike.
TEST_F(BottleTest, TheViewerMapsReceivedWordsAndShowsAtMostEight) {
    BottleMessage b;
    b.message = "Beware zzyzx abyss ! one two three four five six seven";
    ViewMessage v;
    v.Init(b);
    ASSERT_EQ(v.message.messageCurrentWord, 8);
    EXPECT_EQ(v.message.ShownText(0), "Beware");
    EXPECT_EQ(v.message.messageStr[0], "") << "a dictionary word keeps no raw text";
    EXPECT_EQ(v.message.messageStr[1], "zzyzx") << "an unknown word shows as its raw text";
    EXPECT_EQ(v.message.WordAt(2)->engText, "abyss");
    EXPECT_TRUE(v.message.EndsSentence(3));
}

TEST_F(BottleTest, BottlePoolLifetimesAndReadingRange) {
    // A second bottle at one spot is refused while the first lies there.
    EXPECT_EQ(BottleMessageMgr::AddMessage("1", {400, 800}, "Hello !", "", 0, BottleMessageMgr::MAX_FRAME), 0);
    // AddMessage returns the slot it used, or -1 when it places nothing.
    EXPECT_EQ(BottleMessageMgr::AddMessage("2", {400, 800}, "Again !", "", 0, BottleMessageMgr::MAX_FRAME), -1);
    EXPECT_EQ(BottleMessageMgr::AddMessage(BottleMessageMgr::DEMO_OWNER, {600, 800}, "Tutorial", "", 0, BottleMessageMgr::MAX_FRAME), 1);
    EXPECT_EQ(BottleMessageMgr::totalBottleMessages, 2);

    // An unseen download does not age; the tutorial bottle does.
    for (int i = 0; i < 60; ++i) BottleMessageMgr::UpdateMessages(0.5f);
    // Sixty updates of 0.5 pass 30 units of time, enough to end the tutorial bottle while the
    // unseen one keeps its full time.
    EXPECT_TRUE(BottleMessageMgr::bottleMessage[0].active);
    EXPECT_FLOAT_EQ(BottleMessageMgr::bottleMessage[0].frame, BottleMessageMgr::MAX_FRAME);
    EXPECT_FALSE(BottleMessageMgr::bottleMessage[1].active);
    EXPECT_EQ(BottleMessageMgr::totalBottleMessages, 1) << "the count shrinks one slot per update";
    // An area change marks it seen.
    BottleMessageMgr::SetSeen();
    // Now that the bottle is seen, this leaves 0.5 of its time; the next update takes 1 and ends
    // it.
    BottleMessageMgr::UpdateMessages(BottleMessageMgr::MAX_FRAME - 0.5f);
    EXPECT_TRUE(BottleMessageMgr::bottleMessage[0].active);
    BottleMessageMgr::UpdateMessages(1);
    EXPECT_FALSE(BottleMessageMgr::bottleMessage[0].active);

    // Reading range: strictly within 100 px, facing the bottle, within the window.
    BottleMessageMgr::Reset();
    BottleMessageMgr::AddMessage("1", {1000, 800}, "Hi", "", 0, 1);
    Character c;
    // The bottle lies at (1000, 800). A hero at x 950 is 50 px away and reads it when facing
    // right; at x 900 the distance is exactly 100 and fails, and at x 1000 neither side counts as
    // facing it. In height the window excludes both ends: y 736 fails and 737 passes, while 832 is
    // already too low.
    struct Case {
        float x, y;
        int face;
        int want;
    } cases[] = {{950, 800, Character::FACE_RIGHT, 0}, {950, 800, Character::FACE_LEFT, -1},
                 {1050, 800, Character::FACE_LEFT, 0}, {1000, 800, Character::FACE_RIGHT, -1},
                 {900, 800, Character::FACE_RIGHT, -1}, {950, 736, Character::FACE_RIGHT, -1},
                 {950, 737, Character::FACE_RIGHT, 0},  {950, 832, Character::FACE_RIGHT, -1}};
    for (const Case& k : cases) {
        c.loc = {k.x, k.y};
        c.face = k.face;
        EXPECT_EQ(BottleMessageMgr::GetBottle(c), k.want) << k.x << "," << k.y << " face " << k.face;
    }

    // A full pool drops the new bottle.
    BottleMessageMgr::Reset();
    // The bottles lie one pixel apart, which is enough to escape the refusal of a second bottle at
    // one spot.
    for (int i = 0; i < BottleMessageMgr::TOTAL_BOTTLE_MESSAGES; ++i) EXPECT_EQ(BottleMessageMgr::AddMessage("1", {float(i), 0}, "x", "", 0, 1), i);
    EXPECT_EQ(BottleMessageMgr::AddMessage("1", {99, 0}, "x", "", 0, 1), -1);
}

TEST_F(BottleTest, OfflineTheOwnBottleIsPlacedAndStays) {
    // The result tells whether the message was sent, not whether the bottle was placed, so false
    // is expected here together with an active bottle.
    EXPECT_FALSE(OnlineServiceMgr::AddMessageToWrite(nullptr, {500, 900}, "Beware !", "", true));
    ASSERT_TRUE(BottleMessageMgr::bottleMessage[0].active);
    EXPECT_EQ(BottleMessageMgr::bottleMessage[0].message, "Beware !");
    EXPECT_FLOAT_EQ(BottleMessageMgr::bottleMessage[0].frame, BottleMessageMgr::OWN_FRAME);
}

// Adds a store on disk that outlasts a single client, so two players can take turns on the same
// database.
class BottleStoreTest : public BottleTest {
protected:
    void SetUp() override {
        BottleTest::SetUp();
        // The process id and the test name keep runs in parallel from sharing a directory.
        dir = fs::temp_directory_path() / ("bottle-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    }
    void TearDown() override {
        // The base teardown resets OnlineAPI, which owns the client, before the directory with the
        // database is removed.
        BottleTest::TearDown();
        fs::remove_all(dir);
    }
    // Makes the given id the current player on the shared database and enters the hall. The
    // returned pointer is borrowed, as OnlineAPI owns the client, and must not be used after the
    // next Start.
    LocalStoreClient* Start(uint64_t id) {
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        auto c = std::make_unique<LocalStoreClient>((dir / "online.db").string(), id, "P" + std::to_string(id));
        // The raw pointer is taken before the move, which leaves c empty.
        LocalStoreClient* raw = c.get();
        OnlineAPI::SetClient(std::move(c));
        EXPECT_TRUE(OnlineAPI::Init());
        OnlineServiceMgr::onlineInited = true;
        OnlineServiceMgr::name = "P" + std::to_string(id);
        OnlineServiceMgr::SetArea("HALL");
        return raw;
    }
    // Alternates between flushing the store and updating the service until the protocol is idle.
    // At least four rounds run, so an idle state at the very start does not end it early, and
    // fifty are the limit, so a stuck request ends in the caller's checks and not in a hang.
    void Pump(LocalStoreClient* store) {
        for (int i = 0; i < 50; ++i) {
            store->Flush();
            OnlineServiceMgr::Update();
            if (OnlineServiceMgr::leaderState.load() == OnlineServiceMgr::LEADER_STATE_NONE && i > 2) break;
        }
    }
    // Reads both shards of the hall's message board.
    void Download(LocalStoreClient* store) {
        // The service handles one request at a time, so the first shard is pumped to its end
        // before the second is asked for.
        for (int shard = 0; shard < 2; ++shard) {
            ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_" + std::to_string(shard), OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ));
            Pump(store);
        }
    }
    fs::path dir;
};

TEST_F(BottleStoreTest, AGrammaticalBottleReachesAnotherGame) {
    LocalStoreClient* a = Start(21);
    // The fractions show how the position travels: the record holds whole numbers, and 3200.7 must
    // arrive as 3200, cut off and not rounded.
    EXPECT_TRUE(OnlineServiceMgr::AddMessageToWrite(nullptr, {3200.7f, 4944.2f}, "Beware abyss !", "", true));
    Pump(a);
    // Not grammatical, or too long for the record: placed but not sent.
    EXPECT_FALSE(OnlineServiceMgr::AddMessageToWrite(nullptr, {3300, 4944}, "Beware", "", false));
    EXPECT_FALSE(OnlineServiceMgr::AddMessageToWrite(nullptr, {3400, 4944}, std::string(100, 'a'), "", true));
    EXPECT_EQ(BottleMessageMgr::totalBottleMessages, 3);
    // A busy protocol never loses the own bottle.
    ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("ALDRENE", OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_READ));
    // The lookup above has not been pumped yet, so the service is busy and the message cannot be
    // sent.
    EXPECT_FALSE(OnlineServiceMgr::AddMessageToWrite(nullptr, {3500, 4944}, "Hello !", "", true));
    EXPECT_TRUE(BottleMessageMgr::bottleMessage[3].active);
    Pump(a);

    // Emptying the pool makes sure that a bottle found below came out of the store.
    BottleMessageMgr::Reset();
    LocalStoreClient* b = Start(22);
    Download(b);
    // Of the four bottles laid down, just the first was sent.
    ASSERT_EQ(BottleMessageMgr::totalBottleMessages, 1);
    const BottleMessage& got = BottleMessageMgr::bottleMessage[0];
    EXPECT_EQ(got.message, "Beware abyss !");
    EXPECT_EQ(got.sender, "21");
    EXPECT_FLOAT_EQ(got.loc.X, 3200);
    EXPECT_FLOAT_EQ(got.loc.Y, 4944);
    EXPECT_FLOAT_EQ(got.frame, BottleMessageMgr::MAX_FRAME);
    EXPECT_FALSE(got.seen);
}

TEST_F(BottleStoreTest, HostileMessageRowsAreBoundedOrSkipped) {
    LocalStoreClient* writer = Start(31);
    // Rows another game could write, each uploaded by the writer in turn.
    auto upload = [&](std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> record) {
        // The row goes straight to the board through the leaderboard call, past the checks of
        // AddMessageToWrite, so it can hold values that the composer would not produce.
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        writer = Start(31);
        ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_WRITE, record.data(), OnlineServiceMgr::MESSAGE_LEN));
        Pump(writer);
    };
    // Builds a record by hand: x, y, then the packed text from the third integer on, limited to 25
    // integers. The array starts zeroed, so the unused tail is zero.
    auto text = [](const std::string& s, int x, int y) {
        std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> r{};
        r[0] = x;
        r[1] = y;
        DataConversion::StringToIntArray(s, r, 2, std::min<int>(DataConversion::GetRequiredIntArraySize(s), 25));
        return r;
    };
    // The message is the expected start of the received text. Row 480 begins at y = 15360, the
    // first position below the map. Code 200 is dropped while 1 and 127 stay, and a record of
    // zeros lies at (0, 0), which is on the map.
    struct Case {
        const char* what;
        std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> record;
        bool placed;
        std::string message;
    } cases[] = {
        {"off the map", text("Hi !", -5, 100), false, ""},
        {"below the map", text("Hi !", 100, 480 * 32), false, ""},
        {"control characters and high codes", text("Hi\x01\x7f\xc8 [a] !", 64, 64), true, "Hi\x01\x7f [a] !"},
        {"all zeros", std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN>{}, true, ""},
        {"thirty words", text(std::string("a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a"), 64, 96), true,
         "a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        upload(k.record);
        // The upload runs as player 31; the pool is then cleared and player 32 reads, so slot 0
        // shows what the download did.
        BottleMessageMgr::Reset();
        LocalStoreClient* reader = Start(32);
        GameConsole::StartCapture();
        ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("MSG_HALL_0", OnlineServiceMgr::LEADER_STATE_FINDING_MSG_FOR_READ));
        Pump(reader);
        std::string log = GameConsole::StopCapture();
        EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);
        EXPECT_EQ(BottleMessageMgr::bottleMessage[0].active, k.placed) << log;
        if (k.placed) {
            // Raw zero integers unpack to codes 0 and 128, both dropped.
            std::string want = k.message;
            // Comparing just the start ignores what the rest of the record unpacks to. With the
            // record of zeros the expected text is empty, and the loop over the characters does
            // the checking.
            EXPECT_EQ(BottleMessageMgr::bottleMessage[0].message.substr(0, want.size()), want);
            for (char ch : BottleMessageMgr::bottleMessage[0].message)
                EXPECT_TRUE(static_cast<unsigned char>(ch) >= 1 && static_cast<unsigned char>(ch) <= 127);
            ViewMessage v;
            v.Init(BottleMessageMgr::bottleMessage[0]);
            // The thirty-word row is received whole as a message and is cut down here, in the
            // viewer.
            EXPECT_LE(v.message.messageCurrentWord, RuneMessage::MAX_WORDS);
            EXPECT_FALSE(v.message.replaceIcons) << "another player's text shows no button glyphs";
        } else {
            EXPECT_NE(log.find("Skipped a bottle off the map by 31."), std::string::npos) << log;
        }
    }
}
