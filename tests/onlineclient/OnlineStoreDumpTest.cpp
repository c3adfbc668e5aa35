/*
 * Builds a small SQLite store by hand and checks the text that OnlineStoreDump::Dump makes of it.
 * LocalStoreClient first creates the file and its tables, then raw SQL adds boards and entries,
 * some sound and some broken on purpose. The dump must decode the sound ones by the kind of their
 * board, give a reason for the broken ones and still succeed. A file that is no database must make
 * it fail.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "onlineclient/DataConversion.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineStoreDump.h"
#include "onlineclient/SequenceStep.h"

namespace fs = std::filesystem;

namespace {
// Returns void because ASSERT_EQ can only stand in a void function; a failure leaves this helper,
// not the test that called it.
void Exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// The fixed 10 and 5 come back in the dump as "score 10 at 5". The user id is cast to signed
// because SQLite has no unsigned 64-bit integer.
void Row(sqlite3* db, int board, uint64_t user, const std::vector<uint8_t>& bytes) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?1, ?2, 10, ?3, 5)", -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_int64(s, 1, board);
    sqlite3_bind_int64(s, 2, static_cast<int64_t>(user));
    sqlite3_bind_blob(s, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
}
}

TEST(OnlineStoreDumpTest, ListsEveryEntryDecodedByItsBoardAndOneLinePerBadRow) {
    fs::path dir = fs::temp_directory_path() / ("online-dump-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "online.db").string();
    {
        // The game makes the file and its tables.
        LocalStoreClient c(path, 7, "Ann");
        ASSERT_TRUE(c.Init());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, "INSERT INTO boards VALUES(1, 'MSG_HALL_0'), (2, 'SEQ_HALL_1'), (3, 'ODD'), (4, 'ALDRENE')");

    // A message record is 27 ints: the place in the first two, the text packed from index 2 on.
    std::vector<int32_t> msg(27, 0);
    msg[0] = 640;
    msg[1] = 1280;
    // The space after \xc8 also ends the hex escape, which would otherwise take in following hex
    // digits. The dump is expected to leave that byte out and print "Beware cat!".
    ASSERT_TRUE(DataConversion::StringToIntArray("Beware\xc8 cat!", msg, 2, 4));
    Row(db, 1, 7, LocalStoreClient::EncodeDetails(msg.data(), 27));

    // A replay record is 51 ints with the steps from index 10 on. The ints before them stay zero,
    // which is why the dump reads "replay at 0,0".
    std::vector<int32_t> seq(51, 0);
    SequenceStep st;
    st.locX = 1000;
    st.locY = 2500;
    st.face = 1;
    st.anim = 37;
    std::string steps;
    for (int k = 0; k < 18; ++k)
        steps += st.ToString();
    ASSERT_TRUE(DataConversion::StringToIntArray(steps, seq, 10, 41));
    Row(db, 2, 7, LocalStoreClient::EncodeDetails(seq.data(), 51));

    Row(db, 1, 8, {1, 2, 3, 4, 5});                                   // odd length
    Row(db, 2, 9, LocalStoreClient::EncodeDetails(msg.data(), 12));   // wrong count for the board
    Row(db, 3, 7, {});                                                // a board of no kind
    sqlite3_close(db);

    std::string out;
    // Bad rows do not fail the dump: it returns true and reports them in the text.
    ASSERT_TRUE(OnlineStoreDump::Dump(path, out)) << out;
    EXPECT_NE(out.find("schema_version 1\n"), std::string::npos) << out;
    // The count takes in user 8's row, although its details cannot be decoded.
    EXPECT_NE(out.find("board 1 \"MSG_HALL_0\" 2 entries"), std::string::npos) << out;
    EXPECT_NE(out.find("user 7 \"Ann\" score 10 at 5: bottle at 640,1280 text \"Beware cat!\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("replay at 0,0 look \""), std::string::npos) << out;
    EXPECT_NE(out.find("steps 1000,2500/f1/a37/s0 "), std::string::npos) << out;
    EXPECT_NE(out.find("cannot decode: details of 5 bytes"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot decode: holds 12 details, the board's record has 51"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot decode: on a board of no known kind"), std::string::npos) << out;

    // A file that is not a store is refused.
    std::ofstream(dir / "junk.db", std::ios::binary) << std::string(2048, 'q');
    // The first dump left "cannot decode" in the string, which would satisfy the search below by
    // itself.
    out.clear();
    EXPECT_FALSE(OnlineStoreDump::Dump((dir / "junk.db").string(), out));
    EXPECT_NE(out.find("cannot"), std::string::npos);
    fs::remove_all(dir);
}
