// The built bitmap font: the glyph widths against the font sheet's layout and art.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <map>
#include <memory>

#include "content/GlyphData.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "ui/FontCells.h"
#include "ui/Text.h"

namespace {

struct Sheet {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba{nullptr, stbi_image_free};
    Sheet() {
        int channels = 0;
        rgba.reset(stbi_load("Content/gfx/text.png", &width, &height, &channels, 4));
    }
    // The highest alpha inside a rectangle.
    int MaxAlpha(Rectangle r) const {
        int best = 0;
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (int x = r.X; x < r.Right(); ++x)
                best = std::max(best, int(rgba.get()[(size_t(y) * width + x) * 4 + 3]));
        return best;
    }
};

TEST(Font, CoversAsciiAndTheEuropeanLettersWithSensibleWidths) {
    GlyphData glyphs(GlyphData::GLYPH_PATH);
    ASSERT_TRUE(glyphs.loaded) << glyphs.loadError;
    for (int c = 32; c < 127; ++c) {
        ASSERT_NE(glyphs.GetGlyph(c), nullptr) << "character " << c;
        EXPECT_GT(glyphs.GetGlyphLength(c), 0) << "character " << c;
    }
    // French, Italian, German, Spanish and Portuguese letters and their punctuation.
    const std::u32string european =
        U"àâäæçéèêëîïôœùûüÿÀÂÄÆÇÉÈÊËÎÏÔŒÙÛÜŸáíóúñÁÍÓÚÑãõÃÕìòÌÒßªº¡¿«»€–—…‘’“”";
    for (char32_t c : european) {
        ASSERT_NE(glyphs.GetGlyph(int(c)), nullptr) << "U+" << std::hex << int(c);
        EXPECT_GT(glyphs.GetGlyphLength(int(c)), 0) << "U+" << std::hex << int(c);
    }
    float space = glyphs.GetGlyphLength(' ');
    EXPECT_GE(space, 8);
    EXPECT_LE(space, glyphs.GetGlyphLength('n'));
    EXPECT_EQ(glyphs.GetGlyphLength(160), space);   // the no-break space
    EXPECT_EQ(glyphs.GetGlyphLength(8203), 0);      // the zero-width space
    EXPECT_LT(glyphs.GetGlyphLength('i'), glyphs.GetGlyphLength('e'));
    EXPECT_LT(glyphs.GetGlyphLength('e'), glyphs.GetGlyphLength('M'));
    for (int c : {570, 576, 583, 591, 601, 744})
        EXPECT_EQ(glyphs.GetGlyphLength(c), 50) << "icon " << c;
    // The menus' own marks among the control codes: the lock of a locked
    // entry or answer and the arrows of a choice. Without a glyph the lock
    // would stand as a gap before the answer's text.
    for (int c : {129, 133, 134}) {
        ASSERT_NE(glyphs.GetGlyph(c), nullptr) << "control code " << c;
        EXPECT_GT(glyphs.GetGlyphLength(c), 0) << "control code " << c;
    }
}

// Every glyph's cell lies inside the sheet, holds a picture (all but the
// spaces), and belongs to that glyph alone: a layout that placed two
// characters in one cell, or outside the art, fails here.
TEST(Font, EveryGlyphHasItsOwnDrawnCellInsideTheSheet) {
    GlyphData glyphs(GlyphData::GLYPH_PATH);
    ASSERT_TRUE(glyphs.loaded) << glyphs.loadError;
    Sheet sheet;
    ASSERT_NE(sheet.rgba.get(), nullptr) << "Content/gfx/text.png";
    EXPECT_EQ(sheet.width, FontCells::SHEET_WIDTH);
    EXPECT_EQ(sheet.height, FontCells::SHEET_HEIGHT);

    std::map<std::pair<int, int>, int> owner;
    for (const Glyph& g : glyphs.glyphList) {
        int c = g.idx;
        if (c == 8203)
            continue;   // never drawn
        Rectangle r = FontCells::Source(c);
        ASSERT_TRUE(r.X >= 0 && r.Y >= 0 && r.Right() <= sheet.width && r.Bottom() <= sheet.height) << "code " << c;
        if (c != '?') {
            EXPECT_NE(r, FontCells::MISSING) << "code " << c << " has no cell of its own";
        }
        if (c != ' ' && c != 160) {
            EXPECT_GT(sheet.MaxAlpha(r), 128) << "code " << c << " has an empty cell";
        }
        // Shared on purpose: the no-break space (the blank cell), the d-pad left
        // (the right cell mirrored) and the stick directions (their stick's base).
        if (c == 160 || c == 582 || (c >= 583 && c <= 586) || (c >= 741 && c <= 744))
            continue;
        auto [it, fresh] = owner.emplace(std::make_pair(r.X, r.Y), c);
        EXPECT_TRUE(fresh) << "codes " << it->second << " and " << c << " share a cell";
    }
    // The pictures the text drawing uses beside the glyphs' own cells.
    for (int b = 0; b < FontCells::BUTTON_COUNT; ++b)
        EXPECT_GT(sheet.MaxAlpha(FontCells::ButtonRect(b, true)), 128) << "PlayStation button " << b;
    for (int k = 0; k < FontCells::RUNE_COUNT; ++k)
        EXPECT_GT(sheet.MaxAlpha(FontCells::RuneRect(k)), 128) << "rune " << k;
    for (Rectangle r : {FontCells::STICK_ARROW, FontCells::SMALL_ARROW, FontCells::BigRect('W'), FontCells::BigRect('~')})
        EXPECT_GT(sheet.MaxAlpha(r), 128) << r.X << "," << r.Y;
    for (int c : {32, 160})
        EXPECT_EQ(sheet.MaxAlpha(FontCells::Source(c)), 0) << "the blank cell";
}

TEST(Font, SpecialCellsAreTheFixedOnes) {
    EXPECT_EQ(FontCells::SpecialCell(174), 109);
    EXPECT_EQ(FontCells::SpecialCell(8482), 110);
    EXPECT_EQ(FontCells::SpecialCell(1025), 180);
    EXPECT_EQ(FontCells::SpecialCell(1119), 274);
    EXPECT_EQ(FontCells::SpecialCell(591), 33);   // wounding
    EXPECT_EQ(FontCells::SpecialCell(587), 23);
    EXPECT_EQ(FontCells::SpecialCell(601), 37);
    EXPECT_EQ(FontCells::SpecialCell(569), FontCells::BUTTON_DPAD_DOWN);
    EXPECT_EQ(FontCells::SpecialCell(581), FontCells::BUTTON_R3);
    EXPECT_EQ(FontCells::SpecialCell(12000), -1);
    EXPECT_EQ(FontCells::Source(12000), FontCells::MISSING);
    EXPECT_EQ(FontCells::Source(-4), FontCells::MISSING);
}

// The start-up step of the text layer finds both halves of the built font.
TEST(Font, TextInitLoadsTheGlyphsAndTheSheet) {
    ASSERT_TRUE(Platform::Init(BackendKind::Null));
    auto content = std::make_unique<ContentManager>("Content");
    Text::Reset();
    EXPECT_TRUE(Text::Init(content.get()));
    EXPECT_TRUE(Text::loaded);
    ASSERT_NE(Text::texture, nullptr);
    EXPECT_EQ(Text::texture->Width, FontCells::SHEET_WIDTH);
    EXPECT_EQ(Text::texture->Height, FontCells::SHEET_HEIGHT);
    ASSERT_NE(Text::glyphData, nullptr);
    EXPECT_GT(Text::glyphData->GetGlyphLength('W'), 0);
    Text::Reset();
    content.reset();   // its textures go before the video system
    Platform::Shutdown();
}

}  // namespace
