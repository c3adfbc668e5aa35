/*
 * Checks how the table of glyph widths is read, looked up and written back. The byte tables are
 * built by hand as a count followed by pairs of character code and width, then handed through a
 * RecordReader to GlyphData, whose lookups are compared with what went in. Damaged tables must be
 * refused with a message that names the file and the fault. The last test loads by path through
 * the constructor instead.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <cstring>

#include "content/GlyphData.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {


}  // namespace

TEST(Glyph, ByteFixtureBuildsTheMapUpToTheHighestCode) {
    Bytes f;
    f.I32(4);
    f.I32('A');
    f.F32(15.0f);
    f.I32(255);
    f.F32(12.5f);
    f.I32(' ');
    f.F32(9.0f);
    f.I32('A');     // the same code again: the later glyph wins
    f.F32(16.0f);
    RecordReader r(f.b, "hud/glyph.zgx");
    GlyphData g;
    ASSERT_TRUE(g.Read(r)) << g.loadError;
    EXPECT_TRUE(g.loaded);
    ASSERT_EQ(g.glyphList.size(), 4u);
    // ID is the record's place in the file, counted from 0; idx is the character code.
    EXPECT_EQ(g.glyphList[2].ID, 2);
    EXPECT_EQ(g.glyphList[2].idx, ' ');
    // The map has a slot for each code from 0 to the highest one, 255 here, hence 256.
    EXPECT_EQ(g.glyphMap.size(), 256u);
    EXPECT_EQ(g.GetGlyphLength('A'), 16.0f);
    EXPECT_EQ(g.GetGlyph('A')->ID, 3);
    EXPECT_EQ(g.GetGlyphLength(255), 12.5f);
    EXPECT_EQ(g.GetGlyphLength('B'), 0.0f);   // inside the map, no glyph
    EXPECT_EQ(g.GetGlyphLength(300), 0.0f);   // past the map
    EXPECT_EQ(g.GetGlyph(-5), nullptr);

    RecordWriter w;
    // Writing goes from the list, not the map, so both records for 'A' and the file's order
    // survive byte for byte.
    GlyphData::Write(w, g.glyphList);
    EXPECT_EQ(w.Bytes(), f.b);
}

TEST(Glyph, DamagedFilesAreRefused) {
    auto file = [](std::initializer_list<int32_t> codes) {
        Bytes f;
        f.I32(static_cast<int32_t>(codes.size()));
        for (int32_t c : codes) {
            f.I32(c);
            f.F32(10.0f);
        }
        return f.b;
    };
    std::vector<uint8_t> shortCount = file({65, 66});
    std::vector<uint8_t> cutWidth = file({65});
    // One record needs 8 bytes and 7 are left, so the count check already refuses it, before the
    // width is read.
    cutWidth.pop_back();
    // The lowest byte of the count comes first: it now says 3 while the bytes hold 2 records.
    shortCount[0] = 3;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    std::vector<Case> cases = {
        {"negative code", file({65, -1}), "glyph 1, field idx"},
        {"code past the map's bound", file({65, 0x7fffffff}), "glyph 1, field idx"},
        {"count the bytes cannot hold", shortCount, "glyph count 3"},
        {"truncated width", cutWidth, "glyph count 1 is more than"},
        {"empty file", {}, "glyph count"},
    };
    for (const Case& c : cases) {
        RecordReader r(c.bytes, "hud/glyph.zgx");
        GlyphData g;
        EXPECT_FALSE(g.Read(r)) << c.what;
        EXPECT_FALSE(g.loaded) << c.what;
        EXPECT_NE(g.loadError.find("hud/glyph.zgx"), std::string::npos) << c.what;
        EXPECT_NE(g.loadError.find(c.expect), std::string::npos) << c.what << ": " << g.loadError;
        // Code 65 came first and intact in several cases, yet nothing of a refused file may stay
        // behind.
        EXPECT_EQ(g.GetGlyphLength(65), 0.0f) << c.what;
    }
}

TEST(Glyph, SampleContentAndMissingFile) {
    GlyphData sample(GlyphData::GLYPH_PATH);
    ASSERT_TRUE(sample.loaded) << sample.loadError;
    EXPECT_GT(sample.GetGlyphLength('m'), sample.GetGlyphLength('i'));

    // A failed load does not throw: it is told by loaded and loadError, and lookups still answer
    // with null.
    GlyphData missing("hud/none.zgx");
    EXPECT_FALSE(missing.loaded);
    EXPECT_NE(missing.loadError.find("hud/none.zgx"), std::string::npos);
    EXPECT_EQ(missing.GetGlyph('a'), nullptr);
}
