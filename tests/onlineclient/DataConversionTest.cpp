/*
 * Pins down the text formats for numbers, strings and replay steps. Numbers are written as base
 * 212 digits, highest first, each stored as a character with 32 added; strings are packed into
 * int32 values; a SequenceStep is written with such digits. Exact character codes are checked as
 * well as round trips, so a changed layout fails even when writing and reading still agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "onlineclient/DataConversion.h"
#include "onlineclient/SequenceStep.h"

namespace {
std::vector<int> Codes(const std::string& s) {
    std::vector<int> out;
    // The cast keeps codes above 127 positive where char is signed: 243 would otherwise come out
    // as -13.
    for (char c : s)
        out.push_back(static_cast<uint8_t>(c));
    return out;
}
}

TEST(DataConversionTest, NumbersAsDigits) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> codes;
    };
    // 300 is 1 * 212 + 88, giving 33 and 120. Values wrap at 212, at 212 squared (44944) and at
    // 212 cubed (9528128). -1 stays a negative digit and becomes 31, just below the blank.
    std::vector<Case> cases = {
        {"8: zero is the blank", DataConversion::Int8ToString(0), {32}},
        {"8: 211 is the last digit", DataConversion::Int8ToString(211), {243}},
        {"8: 212 wraps to 0", DataConversion::Int8ToString(212), {32}},
        {"8: -1 cut to 8 bits", DataConversion::Int8ToString(-1), {31}},
        {"16: 300", DataConversion::Int16ToString(300), {33, 120}},
        {"16: 44944 wraps", DataConversion::Int16ToString(44944), {32, 32}},
        {"24: 9528128 wraps", DataConversion::Int24ToString(9528128), {32, 32, 32}},
        {"24: 1000", DataConversion::Int24ToString(1000), {32, 36, 184}},
    };
    for (auto& c : cases)
        EXPECT_EQ(Codes(c.text), c.codes) << c.what;

    struct Read {
        const char* what;
        int32_t got, want;
    };
    // Small negatives survive, larger ones do not: -300 has the digits -1 and -88, and -88 + 32 is
    // stored as byte 200, which reads back as 168, so the result is -212 + 168 = -44. A bad index
    // or too few characters also gives -1, the same as a stored -1.
    std::vector<Read> reads = {
        {"16 round trip", DataConversion::StringToInt16(DataConversion::Int16ToString(300), 0), 300},
        {"24 round trip at the top", DataConversion::StringToInt24(DataConversion::Int24ToString(9528127), 0), 9528127},
        {"-5 in three digits", DataConversion::StringToInt24(DataConversion::Int24ToString(-5), 0), -5},
        {"-300 in three digits", DataConversion::StringToInt24(DataConversion::Int24ToString(-300), 0), -44},
        {"8 of -1 reads -1", DataConversion::StringToInt8(DataConversion::Int8ToString(-1), 0), -1},
        {"24 of 5 characters at 3 is short", DataConversion::StringToInt24("abcde", 3), -1},
        {"16 at the last character is short", DataConversion::StringToInt16("ab", 1), -1},
        {"8 past the end", DataConversion::StringToInt8("", 0), -1},
        {"negative index", DataConversion::StringToInt8("abc", -1), -1},
        {"a byte above 127 is unsigned", DataConversion::StringToInt8("\xf3", 0), 211},
    };
    for (auto& r : reads)
        EXPECT_EQ(r.got, r.want) << r.what;
}

TEST(DataConversionTest, TextPacksFourCharactersToAnInteger) {
    std::array<int32_t, 4> ints{};
    EXPECT_EQ(DataConversion::GetRequiredIntArraySize("abc"), 1);
    ASSERT_TRUE(DataConversion::StringToIntArray("abc", ints, 0, 1));
    // The first character sits in the lowest byte: 97 + 98 * 256 + 99 * 65536 is 6513249, and
    // adding INT32_MIN gives this value.
    EXPECT_EQ(ints[0], -2140970399);
    EXPECT_EQ(DataConversion::IntArrayToString(ints, 0, 1), "abc");

    // Four letters take two integers, the second holding only the offset.
    EXPECT_EQ(DataConversion::GetRequiredIntArraySize("abcd"), 2);
    ASSERT_TRUE(DataConversion::StringToIntArray("abcd", ints, 1, 2));
    EXPECT_EQ(ints[2], INT32_MIN);
    EXPECT_EQ(DataConversion::IntArrayToString(ints, 1, 2), "abcd");

    // Bytes above 127 pack unsigned and come back unchanged.
    ASSERT_TRUE(DataConversion::StringToIntArray("\xff\x80z", ints, 0, 1));
    EXPECT_EQ(DataConversion::IntArrayToString(ints, 0, 1), "\xff\x80z");

    // A raw 0 (never written) unpacks to 0, 0, 0, 128; a zero byte below a
    // non-zero one gives the character 0.
    std::array<int32_t, 1> raw{0};
    EXPECT_EQ(Codes(DataConversion::IntArrayToString(raw, 0, 1)), (std::vector<int>{0, 0, 0, 128}));

    // Ranges outside the span: nothing written, nothing read past the end.
    ints.fill(7);
    EXPECT_FALSE(DataConversion::StringToIntArray("abcdefgh", ints, 3, 2));
    EXPECT_FALSE(DataConversion::StringToIntArray("a", ints, -1, 1));
    EXPECT_EQ(ints, (std::array<int32_t, 4>{7, 7, 7, 7}));
    ASSERT_TRUE(DataConversion::StringToIntArray("abcdefghijkl", ints, 0, 4));
    // Reading clips a range where writing refuses it. Start 2 with 100 stops at the fourth
    // integer, and start -2 with 3 covers -2 to 0, so one integer is read.
    EXPECT_EQ(DataConversion::IntArrayToString(ints, 2, 100), "ijkl");
    EXPECT_EQ(DataConversion::IntArrayToString(ints, -2, 3), "abcd");
    EXPECT_EQ(DataConversion::IntArrayToString(ints, 0, -1), "");
}

TEST(DataConversionTest, AReplayStepAsText) {
    SequenceStep step;
    step.locX = 1000.9f;
    step.locY = 2500.3f;
    step.face = 1;
    step.anim = 37;
    step.state = SequenceStep::STATE_AIR;
    std::string text = step.ToString();
    // Fractions are cut off: 1000 is 4 * 212 + 152 and 2500 is 11 * 212 + 168, three characters
    // each. The seventh character, 43, is digit 11 and carries both face and state.
    EXPECT_EQ(Codes(text), (std::vector<int>{32, 36, 184, 32, 43, 200, 43, 32, 69}));

    SequenceStep back;
    ASSERT_TRUE(SequenceStep::FromString("xx" + text, 2, back));
    EXPECT_EQ(back.locX, 1000.0f);
    EXPECT_EQ(back.locY, 2500.0f);
    EXPECT_EQ(back.face, 1);
    EXPECT_EQ(back.anim, 37);
    EXPECT_EQ(back.state, 1);
    EXPECT_FALSE(back.upsideDown);

    // Upside down and hovering; a hostile middle digit stays in range.
    step.upsideDown = true;
    step.state = SequenceStep::STATE_HOVER;
    ASSERT_TRUE(SequenceStep::FromString(step.ToString(), 0, back));
    EXPECT_TRUE(back.upsideDown);
    EXPECT_EQ(back.state, 2);
    text[6] = static_cast<char>(255);   // digit 223
    ASSERT_TRUE(SequenceStep::FromString(text, 0, back));
    EXPECT_EQ(back.state, 2);
    EXPECT_EQ(back.face, 1);
    text[6] = 1;                        // digit -31
    ASSERT_TRUE(SequenceStep::FromString(text, 0, back));
    EXPECT_EQ(back.state, 0);
    EXPECT_EQ(back.face, 0);
    // A step takes nine characters and eight remain from index 1, so this fails.
    EXPECT_FALSE(SequenceStep::FromString(text, 1, back));
}
