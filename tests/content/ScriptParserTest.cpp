/*
 * Checks how script lines become commands: a keyword's row in the shared static table is its
 * command number, and its parameter kind decides how the rest of the line is read. The fixture
 * fills that table before each test and empties it afterwards, so no test depends on another's
 * leftovers. The first tests check the table itself, the later ones the parsing that relies on it.
 */
#include <gtest/gtest.h>

#include "content/ScriptCommandParser.h"

namespace {

class ScriptParser : public ::testing::Test {
protected:
    void SetUp() override { ScriptCommandParser::Init(); }
    void TearDown() override { ScriptCommandParser::Reset(); }
};

TEST_F(ScriptParser, KeywordTableHoldsTheKeywordsWithTheirParameterKinds) {
    // Indexed by the value of ParamType, so the enum's values must stay within 0 to 2.
    int counts[3] = {0, 0, 0};
    for (const auto& def : ScriptCommandParser::command) {
        ASSERT_FALSE(def.text.empty());
        counts[int(def.paramType)]++;
    }
    // The three counts add up to 120 rows, so adding a keyword means raising the count of its
    // kind.
    EXPECT_EQ(counts[int(ParamType::None)], 75);
    EXPECT_EQ(counts[int(ParamType::String)], 5);
    EXPECT_EQ(counts[int(ParamType::Int)], 40);

    struct Entry { int index; const char* text; ParamType type; };
    const Entry spots[] = {
        {ScriptCommandParser::COMMAND_JOYJUMP, "joyjump", ParamType::None},
        {ScriptCommandParser::COMMAND_SETANIM, "setanim", ParamType::String},
        {ScriptCommandParser::COMMAND_QUAKE, "quake", ParamType::Int},
        {ScriptCommandParser::COMMAND_LADDER_UP_OFF, "ladderoffup", ParamType::None},
        {ScriptCommandParser::COMMAND_IF_NO_TUNNEL, "ifnotunnelgoto", ParamType::Int},
        {ScriptCommandParser::COMMAND_BLAST_GRABBER, "blastgrabber", ParamType::String},
        {ScriptCommandParser::COMMAND_DROP_GRABBER, "dropgrabber", ParamType::String},
        {ScriptCommandParser::COMMAND_FORCE_NAMELESS, "forcenameless", ParamType::None},
    };
    for (const auto& e : spots) {
        EXPECT_EQ(ScriptCommandParser::command[e.index].text, e.text);
        EXPECT_EQ(ScriptCommandParser::command[e.index].paramType, e.type) << e.text;
    }
    // A command added after this one breaks the check, so the last row has to be named here again.
    EXPECT_EQ(ScriptCommandParser::COMMAND_FORCE_NAMELESS, ScriptCommandParser::TOTAL_COMMANDS - 1);
}

// The parse is a prefix test in table order, so it is only right while no
// keyword begins with another one.
TEST_F(ScriptParser, NoKeywordIsAPrefixOfAnother) {
    for (const auto& a : ScriptCommandParser::command)
        for (const auto& b : ScriptCommandParser::command)
            if (&a != &b) {
                // With a start position of 0, rfind can match only at the front: it returns 0 when
                // b begins with a, otherwise npos. Rows are told apart by address, so a keyword
                // entered twice fails too.
                EXPECT_NE(b.text.rfind(a.text, 0), 0u) << a.text << " begins " << b.text;
            }
}

TEST_F(ScriptParser, EveryKeywordParsesToItselfWithItsParameter) {
    for (int i = 0; i < ScriptCommandParser::TOTAL_COMMANDS; ++i) {
        const auto& def = ScriptCommandParser::command[i];
        std::string line;
        // The -1 and the empty string are what a command holds for a parameter it doesn't take.
        ScriptCommand want{i, -1, ""};
        switch (def.paramType) {
            case ParamType::None: line = def.text + " anything after"; break;
            case ParamType::String: line = def.text + " a b "; want.sParam = "a b "; break;
            // Adding 7 to the row gives each Int keyword its own number: gotoframe, row 2, is
            // parsed from "gotoframe -9" and must yield -9.
            case ParamType::Int: line = def.text + " -" + std::to_string(i + 7); want.iParam = -(i + 7); break;
        }
        auto got = ScriptCommandParser::ParseString(line);
        ASSERT_TRUE(got.has_value()) << line;
        EXPECT_EQ(*got, want) << line;
        EXPECT_EQ(ScriptCommandParser::FindKeyword(def.text), i);
    }
}

TEST_F(ScriptParser, LinesParseAsWritten) {
    struct Case { const char* line; bool matches; ScriptCommand want; };
    // The wanted numbers are table rows. One blank after the keyword is a separator and the rest
    // of a string is kept as is, so "play  two blanks" yields " two blanks"; blanks around a
    // number are dropped.
    const Case cases[] = {
        {"setanim idle", true, {1, -1, "idle"}},
        {"gotoframe 3", true, {2, 3, ""}},
        {"quake -2", true, {15, -2, ""}},
        {"quake +4", true, {15, 4, ""}},
        {"gotoframe   12  ", true, {2, 12, ""}},
        {"gotoframe -2147483648", true, {2, INT32_MIN, ""}},
        {"ethereal", true, {12, -1, ""}},
        {"ethereal for a while", true, {12, -1, ""}},
        {"play clang ", true, {31, -1, "clang "}},
        {"play  two blanks", true, {31, -1, " two blanks"}},
        {"Setanim idle", false, {}},
        {"jump", false, {}},
        {"", false, {}},
        {" setanim idle", false, {}},
    };
    for (const auto& c : cases) {
        auto got = ScriptCommandParser::ParseString(c.line);
        // Stops the test on a mismatch, so the dereference below happens only when there is a
        // value.
        ASSERT_EQ(got.has_value(), c.matches) << c.line;
        if (c.matches) {
            EXPECT_EQ(*got, c.want) << c.line;
        }
    }
}

TEST_F(ScriptParser, MissingOrMalformedParametersAreErrorsNotCommands) {
    // 2147483648 is one more than a 32-bit int can hold, and "setanim " has nothing left after its
    // separator, which counts as missing.
    const char* bad[] = {"setanim", "setanim ", "gotoframe", "gotoframe ", "gotoframe x",
                         "gotoframe 3x", "gotoframe 1 2", "gotoframe -", "gotoframe 2147483648",
                         "quake 99999999999999999999"};
    for (const char* line : bad) {
        // Declared inside the loop so that an error text left by one line can't satisfy the check
        // for the next.
        ScriptCommand c;
        std::string error;
        EXPECT_EQ(ScriptCommandParser::Parse(line, c, &error), ScriptCommandParser::PARSE_BAD_PARAM) << line;
        EXPECT_TRUE(c.IsEmpty()) << line;
        EXPECT_FALSE(error.empty()) << line;
        EXPECT_FALSE(ScriptCommandParser::ParseString(line).has_value()) << line;
    }
}

TEST_F(ScriptParser, ResetEmptiesTheTableAndInitRebuildsIt) {
    ScriptCommandParser::Reset();
    EXPECT_FALSE(ScriptCommandParser::IsReady());
    EXPECT_FALSE(ScriptCommandParser::ParseString("killme").has_value());
    ScriptCommandParser::Init();
    EXPECT_EQ(ScriptCommandParser::ParseString("killme")->command, ScriptCommandParser::COMMAND_KILLME);
}

}  // namespace
