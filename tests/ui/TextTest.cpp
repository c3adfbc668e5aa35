#include "UiFixture.h"

#include "content/GlyphData.h"
#include "ui/FontCells.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/Settings.h"

namespace {

using uitest::Quad;

struct TextTest : uitest::UiTest {};

const std::string A_GLYPH = Utf8::Encode(Text::CHAR_A);

bool HasCell(const std::vector<Quad>& qs, uint32_t tex, Rectangle cell) {
    for (const Quad& q : qs)
        if (q.texture == tex && int(q.srcX) == cell.X && int(q.srcY) == cell.Y)
            return true;
    return false;
}

// "[a]" becomes the accept glyph in the caller's own buffer, and the glyph
// shows what accept is bound to on the device in use.
TEST_F(TextTest, AcceptTokenShowsTheBindingOfTheDeviceInUse) {
    InputProfile& prof = InputMgr::inputProfile[0];

    prof.keyMouseEnable = true;   // keyboard: the key's name over a dark bar
    prof.mouseEnable = false;
    std::string s = "[a] go";
    auto quads = Capture([&] { Text::DrawText(s, {100, 100}, Color::White(), 1, Text::ALIGN_LEFT, 0, 1); });
    EXPECT_EQ(s, A_GLYPH + " go");
    ASSERT_EQ(Count(quads, NullHandle()), 1);
    const Quad& bar = quads.front();
    EXPECT_EQ(bar.texture, NullHandle());
    EXPECT_FLOAT_EQ(bar.color.A, 0.51f);
    EXPECT_EQ(bar.color.R, 0);
    const std::string name = prof.GetKeyName(InputProfile::KEY_ACCEPT);   // "[Space]"
    ASSERT_GT(Utf8::Length(name), 2);
    float nameWidth = 0;
    for (char c : name) nameWidth += Text::GetCharWidth(c) * 0.8f;
    EXPECT_NEAR(bar.right - bar.left, nameWidth, 0.5f);
    EXPECT_NEAR(bar.left, 100 + 7 * 0.8f, 0.01f);
    EXPECT_EQ(Count(quads, TextHandle()), int(name.size()) + 3);   // the name, then " go"
    EXPECT_FALSE(HasCell(quads, TextHandle(), FontCells::ButtonRect(FontCells::BUTTON_A, false)));

    // The buffer keeps its glyph: a second draw finds no token and draws the same.
    auto again = Capture([&] { Text::DrawText(s, {100, 100}, Color::White(), 1, Text::ALIGN_LEFT, 0, 1); });
    EXPECT_EQ(s, A_GLYPH + " go");
    EXPECT_EQ(again.size(), quads.size());

    prof.keyMouseEnable = false;   // a pad: its A glyph, no bar
    quads = Capture([&] { Text::DrawText(s, {100, 100}, Color::White(), 1, Text::ALIGN_LEFT, 0, 1); });
    EXPECT_EQ(Count(quads, NullHandle()), 0);
    EXPECT_TRUE(HasCell(quads, TextHandle(), FontCells::ButtonRect(FontCells::BUTTON_A, false)));

    Settings::gamepadIcons = Settings::GAMEPAD_ICONS_PS4;   // the second glyph set
    quads = Capture([&] { Text::DrawText(s, {100, 100}, Color::White(), 1, Text::ALIGN_LEFT, 0, 1); });
    EXPECT_TRUE(HasCell(quads, TextHandle(), FontCells::ButtonRect(FontCells::BUTTON_A, true)));
    EXPECT_FALSE(HasCell(quads, TextHandle(), FontCells::ButtonRect(FontCells::BUTTON_A, false)));
}

// Key names hide in the "no show" modes; glyphs that stand for nothing in a
// menu are skipped; without replacement the glyph itself is drawn.
TEST_F(TextTest, ReplacementModes) {
    InputMgr::inputProfile[0].keyMouseEnable = true;
    InputMgr::inputProfile[0].mouseEnable = false;
    struct Case {
        const char* text;
        int mode;
        int quads;
    } cases[] = {
        {"[a]", Text::REPLACE_ICONS_MENU_NOSHOW, 0},
        {"[a]", Text::REPLACE_ICONS_GAME_NOSHOW, 0},
        {"[a]", Text::REPLACE_ICONS_MENU_INLINE_CONFIRM, 1},   // the small arrow only
        {"[lt]", Text::REPLACE_ICONS_MENU, 0},                 // nothing bound to it in menus
        {"[lt]", Text::REPLACE_ICONS_NONE, 1},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        auto quads = Capture([&] { Text::DrawText(s, {0, 0}, Color::White(), 1, 0, 0, c.mode); });
        EXPECT_EQ(int(quads.size()), c.quads) << c.text << " mode " << c.mode;
    }
}

// Glyphs with more than one picture: a stick direction draws its arrow then
// the stick; the d-pad's left is its right mirrored; the menu arrows draw a
// second, highlighted copy unless squeezed.
TEST_F(TextTest, CompositeGlyphs) {
    std::string stick = Utf8::Encode(Text::CHAR_L_ANALOG_UP);
    auto quads = Capture([&] { Text::DrawText(stick, {0, 100}, Color::White(), 1, 0); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(int(quads[0].srcX), FontCells::STICK_ARROW.X);
    EXPECT_EQ(int(quads[1].srcX), FontCells::LEFT_STICK.X);

    std::string left = Utf8::Encode(Text::CHAR_DPAD_LEFT);
    quads = Capture([&] { Text::DrawText(left, {0, 100}, Color::White(), 1, 0); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].flipped);
    EXPECT_EQ(int(quads[0].srcX), FontCells::ButtonRect(FontCells::BUTTON_DPAD_RIGHT, false).X);

    std::string arrows = Utf8::Encode(Text::CHAR_ARROW_LEFT) + "x" + Utf8::Encode(Text::CHAR_ARROW_RIGHT);
    Text::arrowHighlight = -0.5f;
    quads = Capture([&] { Text::DrawText(arrows, {0, 100}, Color::White(), 1, 0); });
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_FLOAT_EQ(quads[1].color.R, 0.5f);   // the left arrow lit while the highlight is negative
    EXPECT_FLOAT_EQ(quads[4].color.R, 1);
    EXPECT_EQ(Capture([&] { Text::DrawText(arrows, {0, 100}, Color::White(), 1, 0, 500.f); }).size(), 3u);
    Text::arrowHighlight = 0;
}

// Double-size text lays out at twice the width and centres on it.
TEST_F(TextTest, BigText) {
    std::string title = "Keep";
    const float w = Text::GetStringSpace(title, 0.8f, 0, 0);
    auto quads = Capture([&] { Text::DrawBigText(title, {640, 300}, Color::White(), 1, Text::ALIGN_CENTER); });
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(quads[0].left, 640 - w, 0.01);
    EXPECT_EQ(int(quads[0].srcX), FontCells::BigRect('K').X);
    EXPECT_NEAR(quads[1].left - quads[0].left, 2 * Text::GetCharWidth('K') * 0.8f, 0.01);
}

TEST_F(TextTest, WidthAlignmentAndSqueeze) {
    // A token counts its '[' only until it is replaced.
    EXPECT_FLOAT_EQ(Text::GetStringSpace("[a]", 1, 0, 0), Text::TOKEN_WIDTH);
    EXPECT_FLOAT_EQ(Text::GetStringSpace(A_GLYPH, 1, 0, 0), 50);
    // UTF-8 is measured by code point: "é" is one letter, not two bytes.
    EXPECT_FLOAT_EQ(Text::GetStringSpace("\xC3\xA9", 1, 0, 0), Text::glyphData->GetGlyphLength(0xE9));
    // A code beyond the glyph table takes no room and draws nothing.
    const std::string beyond = Utf8::Encode(0x1F600);
    EXPECT_FLOAT_EQ(Text::GetStringSpace(beyond, 1, 0, 0), 0);
    std::string s = "a" + beyond + "b";
    EXPECT_EQ(Capture([&] { Text::DrawText(s, {0, 0}, Color::White(), 1, 0); }).size(), 2u);

    std::string word = "Mim";
    const float w = Text::GetStringSpace(word, 0.8f, 0, 0);
    auto right = Capture([&] { Text::DrawText(word, {500, 50}, Color::White(), 1, Text::ALIGN_RIGHT); });
    EXPECT_NEAR(right.front().left, 500 - w, 0.01);
    auto centre = Capture([&] { Text::DrawText(word, {500, 50}, Color::White(), 1, Text::ALIGN_CENTER, w / 2); });
    EXPECT_NEAR(centre.front().left, 500 - w / 4, 0.01);   // squeezed to half, centred
    EXPECT_TRUE(Capture([&] { std::string e; Text::DrawText(e, {0, 0}, Color::White(), 1, 0, 100.f); }).empty());
}

TEST_F(TextTest, ScoresAndRunes) {
    EXPECT_EQ(Capture([] { Text::DrawScore(0, {100, 0}, Color::White(), 1, 0); }).size(), 1u);
    EXPECT_TRUE(Capture([] { Text::DrawScore(-5, {100, 0}, Color::White(), 1, 0); }).empty());
    auto digits = Capture([] { Text::DrawScore(407, {100, 0}, Color::White(), 1, Text::ALIGN_RIGHT); });
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(int(digits[0].srcX), FontCells::Source('7').X);   // from the right
    EXPECT_FLOAT_EQ(digits[0].srcW, 60);
    EXPECT_NEAR(digits[0].left, 100 - Text::GetCharWidth('7') * 0.8f, 0.01f);

    auto frac = Capture([] { Text::DrawFraction(3, 12, {300, 0}, Color::White(), 1, 0); });
    EXPECT_EQ(frac.size(), 4u);   // "3/12"
    EXPECT_EQ(Capture([] { Text::DrawScore(-2.5f, {300, 0}, Color::White(), 1, 0); }).size(), 4u);   // "-2.5"

    struct {
        const char* text;
        int runes;
    } runes[] = {{"", 0}, {"a", 1}, {"hello", 3}, {"twenty characters!!!", 4}};
    for (auto& r : runes) {
        EXPECT_EQ(Text::RuneCount(r.text), r.runes) << r.text;
        EXPECT_FLOAT_EQ(Text::GetRuneSpace(r.text, 1), 56.f * r.runes);
        EXPECT_EQ(int(Capture([&] { Text::DrawRunes(r.text, {0, 0}, Color::White(), 1, 1); }).size()), r.runes);
    }
    EXPECT_EQ(Text::RuneIndex(U"ab", 0), ('a' + 'b') % 16);
    EXPECT_EQ(Text::RuneIndex(U"abc", 2), 'c' % 16);
    EXPECT_EQ(Text::RuneIndex(U"?x", 0), 19);
}

TEST(WordWrap, Cases) {
    using Lines = std::vector<std::string>;
    const std::string q130 = Utf8::Encode(WordWrap::CHAR_OPEN_DOUBLE_QUOTE);
    struct {
        std::string text;
        int width;
        Lines lines;
    } cases[] = {
        {"abc def ghi", 5, {"abc", "def", "ghi"}},
        {" ab c ", 6, {" ab c "}},            // exactly the width: untouched
        {"abcdefghij", 5, {"abcde", "fghij"}},   // no break: cut at the width
        {"a\r\n\r\nb", 10, {"a", "", "b"}},
        {"", 10, {""}},
        {"abc", 0, {"a", "b", "c"}},            // a width below 1 still moves on
        {"h\xC3\xA9llo w\xC3\xB6rld", 5, {"h\xC3\xA9llo", "w\xC3\xB6rld"}},   // by code point
        {"\"hi\" \"yo\"", 20, {q130 + "hi\" " + q130 + "yo\""}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 20, {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}},   // marks removed
    };
    for (auto& c : cases)
        EXPECT_EQ(WordWrap::Wrap(c.text, c.width), c.lines) << c.text << " at " << c.width;
    // Japanese breaks between its characters without blanks.
    const Lines jp = WordWrap::Wrap("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC", 4);
    EXPECT_GT(jp.size(), 1u);
    for (const std::string& l : jp)
        EXPECT_LE(Utf8::Length(l), 4);
}

TEST(Utf8, MalformedBytesNeverSplitOrOverrun) {
    EXPECT_EQ(Utf8::Decode("a\xC3"), (std::u32string{U'a', char32_t(Utf8::REPLACEMENT)}));
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), (std::u32string(2, char32_t(Utf8::REPLACEMENT))));   // overlong
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("\xE2\x84\xA2x")), "\xE2\x84\xA2x");
}

}  // namespace
