/*
 * Turns a store database into text by running a fixed series of read-only queries and appending a
 * line per row to the caller's string. Dump reads the schema version first and stops if that
 * fails; after it come boards, entries, statistics and achievements, where a failed query is noted
 * and the next one still runs. Entry rows pass their detail integers to Decode, which picks a
 * layout by board name and checks the count before it indexes anything. Text from the rows goes
 * through Shown, so control bytes cannot break the line structure.
 */
#include "onlineclient/OnlineStoreDump.h"

#include <sqlite3.h>

#include <cstdio>
#include <span>
#include <vector>

#include "onlineclient/DataConversion.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/SequenceStep.h"

namespace {
// Text as it stands, bytes outside the printable range as \xNN.
std::string Shown(const std::string& s) {
    std::string out;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that a stored \x41 typed as four characters comes out
        // as \x5cx41 and cannot be taken for an escaped byte.
        if (u >= 32 && u < 127 && u != '\\') {
            out.push_back(c);
        } else {
            // Four characters and the terminator fit in the buffer because u is unsigned: byte
            // 0xe9 prints as \xe9, where a negative char would widen to eight hex digits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        }
    }
    return out;
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The record of one entry by its board; an empty result with `why` set when
// it cannot be decoded.
std::string Decode(const std::string& board, const std::vector<int32_t>& d, std::string& why) {
    std::span<const int32_t> all(d);
    // Demands the exact count, which is what keeps the fixed indexes below in range; each branch
    // must call it before touching d.
    auto need = [&](size_t n) {
        if (d.size() == n)
            return true;
        why = "holds " + std::to_string(d.size()) + " details, the board's record has " + std::to_string(n);
        return false;
    };
    if (StartsWith(board, "SEQ_")) {
        if (!need(51))
            return {};
        // The 51 details split into position (0 and 1), look (2 to 9) and steps (10 to 50). The
        // steps text must yield 18 samples of 9 characters, 162 in all; if it runs out sooner, the
        // line ends with "(short)" but still counts as decoded.
        std::string steps = DataConversion::IntArrayToString(all, 10, 41);
        std::string s = "replay at " + std::to_string(d[0]) + "," + std::to_string(d[1]) + " look \"" +
                        Shown(DataConversion::IntArrayToString(all, 2, 8)) + "\" steps";
        for (int k = 0; k < 18; ++k) {
            SequenceStep st;
            if (!SequenceStep::FromString(steps, k * SequenceStep::TOTAL_CHARS, st)) {
                s += " (short)";
                break;
            }
            s += " " + std::to_string(static_cast<int>(st.locX)) + "," + std::to_string(static_cast<int>(st.locY)) +
                 "/f" + std::to_string(st.face) + "/a" + std::to_string(st.anim) + "/s" + std::to_string(st.state) +
                 (st.upsideDown ? "/u" : "");
        }
        return s;
    }
    if (StartsWith(board, "MSG_")) {
        if (!need(27))
            return {};
        // Drops zero bytes and those above 127 from the message; control characters from 1 to 31
        // stay and are escaped by Shown.
        std::string text;
        for (char c : DataConversion::IntArrayToString(all, 2, 25))
            if (static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 127)
                text.push_back(c);
        return "bottle at " + std::to_string(d[0]) + "," + std::to_string(d[1]) + " text \"" + Shown(text) + "\"";
    }
    if (board == "BOSS_ALL") {
        if (!need(46))
            return {};
        std::string s = "boss wins/losses";
        // Details come in pairs, wins before losses: boss 0 uses d[0] and d[1], boss 22 uses d[44]
        // and d[45].
        for (size_t i = 0; i < 23; ++i)
            s += " " + std::to_string(d[i * 2]) + "/" + std::to_string(d[i * 2 + 1]);
        return s;
    }
    if (board == "ALDRENE") {
        if (!need(12))
            return {};
        return "visitor shrine " + std::to_string(d[0]) + " creed " + std::to_string(d[1]) + " level " +
               std::to_string(d[2]) + " devotion " + std::to_string(d[3]) + " look \"" +
               Shown(DataConversion::IntArrayToString(all, 4, 8)) + "\"";
    }
    why = "on a board of no known kind";
    return {};
}
}

bool OnlineStoreDump::Dump(const std::string& path, std::string& out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out += "cannot open: " + std::string(db ? sqlite3_errmsg(db) : "no memory") + "\n";
        // A failed open can still leave a handle that has to be closed; closing a null one does
        // nothing.
        sqlite3_close_v2(db);
        return false;
    }
    // Shared by the queries below: one failure turns the final answer false, though the rows
    // already listed stay in out.
    bool ok = true;
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            out += "cannot read: " + std::string(sqlite3_errmsg(db)) + "\n";
            ok = false;
            return;
        }
        // The loop ends on anything but a row, so only SQLITE_DONE means the listing is complete;
        // the error text is taken before finalize and later calls can replace it.
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            row(s);
        if (rc != SQLITE_DONE) {
            out += "cannot read: " + std::string(sqlite3_errmsg(db)) + "\n";
            ok = false;
        }
        sqlite3_finalize(s);
    };
    auto text = [](sqlite3_stmt* s, int c) {
        // The text is fetched before its byte count, so the count belongs to the converted form. A
        // NULL column becomes an empty string.
        const unsigned char* t = sqlite3_column_text(s, c);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, c)))
                 : std::string();
    };

    query("SELECT value FROM meta WHERE key = 'schema_version'",
          [&](sqlite3_stmt* s) { out += "schema_version " + text(s, 0) + "\n"; });
    // SQLite reads the file lazily, so one that is not a database opens without complaint and is
    // first noticed here, as is a database with no meta table.
    if (!ok) {
        sqlite3_close_v2(db);
        return false;
    }
    // The left join keeps boards without entries, and counting e.user_id rather than rows gives
    // them 0 instead of 1.
    query("SELECT b.id, b.name, COUNT(e.user_id) FROM boards b LEFT JOIN entries e ON e.board_id = b.id"
          " GROUP BY b.id ORDER BY b.id",
          [&](sqlite3_stmt* s) {
              out += "board " + std::to_string(sqlite3_column_int64(s, 0)) + " \"" + Shown(text(s, 1)) + "\" " +
                     std::to_string(sqlite3_column_int64(s, 2)) + " entries\n";
          });
    // Left joins again, so an entry whose board or user row is missing is still listed, with an
    // empty name in its place.
    query("SELECT b.name, e.user_id, COALESCE(u.persona, ''), e.score, e.updated_at, e.details FROM entries e"
          " LEFT JOIN boards b ON b.id = e.board_id LEFT JOIN users u ON u.id = e.user_id"
          " ORDER BY e.board_id, e.score DESC, e.updated_at DESC, e.user_id",
          [&](sqlite3_stmt* s) {
              std::string board = text(s, 0);
              const void* blob = sqlite3_column_blob(s, 5);
              int bytes = sqlite3_column_bytes(s, 5);
              // SQLite integers are signed, so the user id is cast back to unsigned: a stored -1
              // shows as 18446744073709551615.
              out += "entry \"" + Shown(board) + "\" user " +
                     std::to_string(static_cast<uint64_t>(sqlite3_column_int64(s, 1))) + " \"" + Shown(text(s, 2)) +
                     "\" score " + std::to_string(sqlite3_column_int64(s, 3)) + " at " +
                     std::to_string(sqlite3_column_int64(s, 4)) + ": ";
              std::string why;
              std::vector<int32_t> d;
              // Details take 4 bytes each and at most 64 are accepted, so 256 bytes is the limit
              // and 10 bytes is reported as a bad size. An empty blob passes and leaves d empty,
              // which Decode then reports by its count.
              if (bytes % 4 != 0 || bytes / 4 > LEADERBOARD_DETAILS_MAX)
                  why = "details of " + std::to_string(bytes) + " bytes";
              else if (blob && bytes > 0)
                  d = LocalStoreClient::DecodeDetails(static_cast<const uint8_t*>(blob), static_cast<size_t>(bytes));
              // Decode may set why itself, hence the second test below; either way the entry's
              // line gets its ending.
              std::string rec = why.empty() ? Decode(board, d, why) : std::string();
              out += why.empty() ? rec + "\n" : "cannot decode: " + why + "\n";
          });
    query("SELECT user_id, name, value FROM stats ORDER BY user_id, name", [&](sqlite3_stmt* s) {
        out += "stat user " + std::to_string(static_cast<uint64_t>(sqlite3_column_int64(s, 0))) + " " +
               Shown(text(s, 1)) + " " + std::to_string(sqlite3_column_int64(s, 2)) + "\n";
    });
    query("SELECT user_id, name FROM achievements ORDER BY user_id, name", [&](sqlite3_stmt* s) {
        out += "achievement user " + std::to_string(static_cast<uint64_t>(sqlite3_column_int64(s, 0))) + " " +
               Shown(text(s, 1)) + "\n";
    });
    sqlite3_close_v2(db);
    return ok;
}
