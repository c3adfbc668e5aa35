/*
 * Writes fields with a RecordWriter, passes the bytes to a RecordReader through Take() and reads
 * them back in the order written, which matters because the bytes carry no field tags. The other
 * tests feed the reader hand-made bytes, a missing path or awkward text. Failure is a state of the
 * reader: a failed read returns zero or an empty string, Ok() turns false and stays so, and
 * Error() holds the message.
 */
#include <gtest/gtest.h>

#include "core/RecordReader.h"
#include "core/RecordWriter.h"

TEST(RecordFormat, RoundTripsEveryFieldKind) {
    RecordWriter w;
    w.WriteInt32(-123456);
    w.WriteInt64(0x0102030405060708LL);
    w.WriteSingle(3.5f);
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteByte(200);
    w.WriteString("");
    w.WriteString(std::string(300, 'x'));   // two-byte length prefix
    w.WriteString("\xc3\xa9t\xc3\xa9");     // UTF-8 bytes pass untouched

    RecordReader r(w.Take(), "fixture");
    EXPECT_EQ(r.ReadInt32(), -123456);
    EXPECT_EQ(r.ReadInt64(), 0x0102030405060708LL);
    EXPECT_EQ(r.ReadSingle(), 3.5f);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadByte(), 200);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), std::string(300, 'x'));
    EXPECT_EQ(r.ReadString(), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(RecordFormat, BytesAreLittleEndianAndLengthsSevenBitEncoded) {
    RecordWriter w;
    w.WriteInt32(0x11223344);
    w.WriteString(std::string(130, 'a'));
    const auto& b = w.Bytes();
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(b[0], 0x44);
    EXPECT_EQ(b[3], 0x11);
    EXPECT_EQ(b[4], 0x82);   // 130 = 0b1_0000010: low 7 bits first with the high bit set
    EXPECT_EQ(b[5], 0x01);
}

TEST(RecordFormat, NonZeroByteReadsAsTrue) {
    RecordReader r({7}, "fixture");
    EXPECT_TRUE(r.ReadBoolean());
}

struct HostileCase {
    const char* label;
    std::vector<uint8_t> bytes;
    int what;   // 0 int32, 1 string, 2 count of 8-byte records, 3 int64
};

TEST(RecordFormat, HostileBytesFailCleanlyNamingFileAndOffset) {
    // Two of the prefixes sit on either side of 2^32. At seven bits a byte, ff ff ff ff 0f is 2^32
    // - 1 and 80 80 80 80 10 is 2^32, whose low 32 bits are 0. The absurd count asks for 2^31 - 1
    // records of 8 bytes with four bytes left.
    const HostileCase cases[] = {
        {"truncated int32", {1, 2, 3}, 0},
        {"truncated int64", {1, 2, 3, 4, 5}, 3},
        {"empty string prefix", {}, 1},
        {"string longer than the file", {10, 'a', 'b'}, 1},
        {"length prefix of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 1},
        {"length above int32", {0xff, 0xff, 0xff, 0xff, 0x0f}, 1},
        {"length 2^32 that would wrap to 0", {0x80, 0x80, 0x80, 0x80, 0x10}, 1},
        {"negative count", {0xff, 0xff, 0xff, 0xff}, 2},
        {"absurd count", {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        RecordReader r(c.bytes, "hostile.bin");
        // There is no default: a new value of what without its own case would read nothing and
        // leave Ok() true.
        switch (c.what) {
            case 0: EXPECT_EQ(r.ReadInt32(), 0) << c.label; break;
            case 1: EXPECT_EQ(r.ReadString(), "") << c.label; break;
            case 2: EXPECT_EQ(r.ReadCount("record count", 8), 0) << c.label; break;
            case 3: EXPECT_EQ(r.ReadInt64(), 0) << c.label; break;
        }
        EXPECT_FALSE(r.Ok()) << c.label;
        // The offset is where the field starts, not where reading stopped. The string of length 10
        // fails after its prefix has been taken and still reports byte 0.
        EXPECT_NE(r.Error().find("hostile.bin at byte 0"), std::string::npos) << c.label << ": " << r.Error();
        // Once failed, every later read gives nothing.
        EXPECT_EQ(r.ReadInt32(), 0) << c.label;
        EXPECT_FALSE(r.Ok());
    }
}

TEST(RecordFormat, MissingFileIsAnErrorNotACrash) {
    RecordReader r = RecordReader::FromFile("/nonexistent/file.bin", "file.bin");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.ReadInt32(), 0);
}

// Failure messages and quoted file text stay one readable line.
TEST(RecordReader, MessagesEscapeControlBytesAndStayShort) {
    struct Case {
        std::string text;
        size_t limit;
        std::string quoted;
    };
    // The limit counts bytes of the input, not characters: the accented e takes two, so a limit of
    // 2 keeps it alone and 3 keeps the t as well.
    const Case cases[] = {
        {"plain", 64, "\"plain\""},
        {std::string("a\nb\0c\x7f\td", 8), 64, "\"a\\nb\\x00c\\x7f\\td\""},
        {std::string(100, 'x'), 5, "\"xxxxx...\""},
        {"\xC3\xA9t\xC3\xA9", 2, "\"\xC3\xA9...\""},   // never cut inside a character
        {"\xC3\xA9t\xC3\xA9", 3, "\"\xC3\xA9t...\""},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordReader::Quote(c.text, c.limit), c.quoted);

    RecordReader r({}, "file.bin");
    // At two characters for each escaped newline this text would need 10,000, so the message has
    // to be cut as well as escaped.
    r.Fail("bad name " + std::string(5000, '\n'));
    EXPECT_EQ(r.Error().find('\n'), std::string::npos);
    EXPECT_LE(r.Error().size(), 410u);
}
