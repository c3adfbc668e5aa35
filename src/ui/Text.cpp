/*
 * Draws UTF-8 strings, numbers and rune signs glyph by glyph from the font sheets. A string is
 * measured, shifted for its alignment and then walked character by character; bracketed button
 * tokens become glyph codes on the way, and with an icon mode set, button glyphs give way to key
 * names from an input profile. Measuring and drawing take widths from the same lookup, which keeps
 * alignment true. Init has to succeed before anything appears: until then the drawing calls return
 * early.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "content/GlyphData.h"
#include "gfx/SpriteTools.h"
#include "input/InputMgr.h"
#include "platform/Content.h"
#include "ui/FontCells.h"
#include "ui/Utf8.h"
#include "core/Settings.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A bracketed token as written in texts, and the glyph code that takes its place.
struct Token {
    const char* text;
    int glyph;
};
// Matching is exact, so "[A]" stays as typed. Each token ends with its own bracket, so none is the
// beginning of another and their order does not matter.
constexpr Token TOKENS[] = {
    {"[a]", Text::CHAR_A},   {"[b]", Text::CHAR_B},   {"[x]", Text::CHAR_X},
    {"[y]", Text::CHAR_Y},   {"[lt]", Text::CHAR_LT}, {"[rt]", Text::CHAR_RT},
    {"[lb]", Text::CHAR_LB}, {"[rb]", Text::CHAR_RB}, {"[ld]", Text::CHAR_L_ANALOG_DOWN},
    {"[lu]", Text::CHAR_L_ANALOG_UP}, {"[dl]", Text::CHAR_DPAD_LEFT_RIGHT}, {"[dr]", Text::CHAR_DPAD_RIGHT},
    {"[du]", Text::CHAR_DPAD_UP}, {"[dd]", Text::CHAR_DPAD_DOWN}, {"[k]", Text::CHAR_BACK},
    {"[s]", Text::CHAR_START},
};

// Relies on the four codes of each stick lying in a row, from up to right.
bool IsStickGlyph(int c) {
    return (c >= Text::CHAR_R_ANALOG_UP && c <= Text::CHAR_R_ANALOG_RIGHT) ||
           (c >= Text::CHAR_L_ANALOG_UP && c <= Text::CHAR_L_ANALOG_RIGHT);
}

// The button cell of a pad glyph, -1 for a character that is not one.
int ButtonOf(int c) {
    if (c < Text::CHAR_DPAD_LEFT_RIGHT || c > Text::CHAR_DPAD_LEFT)
        return -1;
    return FontCells::SpecialCell(c);
}

bool InIconArea(const Rectangle& r) { return r.X >= 512 && r.X < 1024 && r.Y < 1024; }

void DrawFilled(Vector2 loc, Vector2 size, Color c) {
    if (SpriteTools::nullTex == nullptr || SpriteTools::sprite == nullptr)
        return;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, loc, nullptr, c, 0, Vector2{}, size);
}

// The width at size 1 of the characters as they stand, without replacing tokens or button glyphs.
// It serves for key names, which are already the replacement.
float WidthOf(const std::string& s) {
    float w = 0;
    for (size_t i = 0; i < s.size();)
        w += Text::GetCharWidth(Utf8::Next(s, i));
    return w;
}

bool Ready() { return Text::loaded && Text::texture != nullptr && SpriteTools::sprite != nullptr; }

}  // namespace

bool Text::Init(ContentManager* content) {
    delete glyphData;
    glyphData = new GlyphData(GlyphData::GLYPH_PATH);
    if (!glyphData->loaded)
        return false;   // the reader has named the file and field
    texture = content->LoadTexture("gfx/text");
    // The Japanese sheet is optional: without it Japanese characters are skipped.
    if (std::filesystem::exists(content->RootDirectory + "/gfx/jptext.png"))
        jpTexture = content->LoadTexture("gfx/jptext");
    loaded = true;
    return true;
}

// Only the glyph table was created with new here, so only it is deleted; the textures are just let
// go of.
void Text::Reset() {
    delete glyphData;
    glyphData = nullptr;
    texture = nullptr;
    jpTexture = nullptr;
    arrowHighlight = 0;
    loaded = false;
}

// Widths are for size 1. The zero-width space is tested first, so it is 0 even before the table
// exists. A code inside the table but without a glyph still takes the default width, whereas one
// beyond the table gets 0, which the string loops take as a sign to skip it.
float Text::GetCharWidth(int c) {
    if (c == CHAR_ZERO_WIDTH_SPACE)
        return 0;
    if (glyphData == nullptr)
        return DEFAULT_WIDTH;
    if (c >= CHAR_JPN)
        return glyphData->GetGlyphLength(c);
    // A code beyond the glyph table is skipped altogether.
    if (c < 0 || c >= static_cast<int>(glyphData->glyphMap.size()))
        return 0;
    const Glyph* g = glyphData->GetGlyph(c);
    return g ? g->width : DEFAULT_WIDTH;
}

// Finds the key that does a pad button's job, which depends on the mode: CHAR_A is accept in a
// menu but jump in the game. Menu modes know four buttons only. The result is -1 where there is no
// such key.
int Text::GetGlyphBinding(int c, int replaceIcons) {
    using IP = InputProfile;
    switch (replaceIcons) {
        case REPLACE_ICONS_MENU:
        case REPLACE_ICONS_MENU_NOSHOW:
        case REPLACE_ICONS_MENU_INLINE_CONFIRM:
            switch (c) {
                case CHAR_A: return IP::KEY_ACCEPT;
                case CHAR_B: return IP::KEY_CANCEL;
                case CHAR_X: return IP::KEY_X_OPTION;
                case CHAR_Y: return IP::KEY_Y_OPTION;
                default: return -1;
            }
        case REPLACE_ICONS_GAME:
        case REPLACE_ICONS_GAME_NOSHOW:
            switch (c) {
                case CHAR_A: return IP::KEY_JUMP;
                case CHAR_B: return IP::KEY_USE;
                case CHAR_X: return IP::KEY_ATTACK;
                case CHAR_Y: return IP::KEY_STRONG;
                case CHAR_RT: return IP::KEY_DODGE;
                case CHAR_LT: return IP::KEY_OFFHAND;
                case CHAR_LB: return IP::KEY_SWITCH_LOADOUT;
                case CHAR_START: return IP::KEY_INVENTORY;
                case CHAR_RB: return IP::KEY_USE_ITEM;
                case CHAR_DPAD_LEFT: return IP::KEY_ITEM_LEFT;
                case CHAR_DPAD_RIGHT:
                // The combined left-right glyph has room for one key name and gets that of the
                // right key.
                case CHAR_DPAD_LEFT_RIGHT: return IP::KEY_ITEM_RIGHT;
                case CHAR_DPAD_DOWN: return IP::KEY_TORCH;
                case CHAR_R_ANALOG_LEFT: return IP::KEY_LOOK_LEFT;
                case CHAR_R_ANALOG_RIGHT: return IP::KEY_LOOK_RIGHT;
                case CHAR_R_ANALOG_UP: return IP::KEY_LOOK_UP;
                case CHAR_R_ANALOG_DOWN: return IP::KEY_LOOK_DOWN;
                case CHAR_L_ANALOG_LEFT: return IP::KEY_LEFT;
                case CHAR_L_ANALOG_RIGHT: return IP::KEY_RIGHT;
                case CHAR_L_ANALOG_UP: return IP::KEY_UP;
                case CHAR_L_ANALOG_DOWN: return IP::KEY_DOWN;
                default: return -1;
            }
        default:
            return -1;
    }
}

// Names the glyphs that leave the text in an icon mode, bound or not. CHAR_LT in a menu mode is
// one of them but has no binding there, so its name is empty, it measures 0 and nothing is drawn.
static bool IsReplaceable(int c) {
    switch (c) {
        case Text::CHAR_A: case Text::CHAR_B: case Text::CHAR_X: case Text::CHAR_Y:
        case Text::CHAR_LT: case Text::CHAR_RT: case Text::CHAR_LB: case Text::CHAR_RB: case Text::CHAR_START:
        case Text::CHAR_DPAD_LEFT_RIGHT: case Text::CHAR_DPAD_RIGHT: case Text::CHAR_DPAD_DOWN:
        case Text::CHAR_DPAD_LEFT:
            return true;
        default:
            return IsStickGlyph(c);
    }
}

std::string Text::GetReplacement(int c, int profileIdx, int replaceIcons) {
    int binding = GetGlyphBinding(c, replaceIcons);
    if (binding < 0)
        return {};
    // An index outside the profiles falls back to profile 0 instead of reading past the array.
    const int prof = profileIdx >= 0 && profileIdx < InputMgr::TOTAL_PROFILES ? profileIdx : 0;
    return InputMgr::inputProfile[prof].GetKeyName(binding);
}

void Text::ReplaceTokens(std::string& s) {
    size_t first = s.find('[');
    // The shortest token has three characters, so a '[' needs two more behind it. In "ab[" it
    // stands at 2, and 2 + 2 >= 3 ends the search at once.
    if (first == std::string::npos || first + 2 >= s.size())
        return;
    for (const Token& t : TOKENS) {
        const std::string glyph = Utf8::Encode(t.glyph);
        const size_t len = std::char_traits<char>::length(t.text);
        // The search goes on behind the inserted glyph, as the string has changed length there.
        for (size_t at = s.find(t.text); at != std::string::npos; at = s.find(t.text, at + glyph.size()))
            s.replace(at, len, glyph);
    }
}

float Text::GetStringSpace(const std::string& s, float size, int profileIdx, int replaceIcons) {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        int c = Utf8::Next(s, i);
        // Takes '[' as the start of a token not yet replaced: it counts as TOKEN_WIDTH and the
        // next two characters add nothing, which covers "[a]" whole. DrawText measures before it
        // replaces tokens, so its alignment depends on this.
        if (c == '[') {
            w += TOKEN_WIDTH * size;
            for (int skip = 0; skip < 2 && i < s.size(); ++skip)
                Utf8::Next(s, i);
        } else if (replaceIcons > 0 && IsReplaceable(c)) {
            w += WidthOf(GetReplacement(c, profileIdx, replaceIcons)) * size;
        } else {
            w += GetCharWidth(c) * size;
        }
    }
    return w;
}

// The pen is the glyph's left edge, 32 source pixels below its top, and moving it on is left to
// the caller. False means that a Japanese glyph or its sheet is missing. The main sheet and the
// batch are not tested here, so callers check Ready first.
bool Text::DrawGlyph(int c, Vector2 pen, Color color, Vector2 scale) {
    SpriteBatch* sb = SpriteTools::sprite;
    if (c >= CHAR_JPN) {
        const Glyph* g = glyphData ? glyphData->GetGlyph(c) : nullptr;
        if (g == nullptr || jpTexture == nullptr)
            return false;
        // The ID counts 64 px cells in rows of 64: ID 130 is column 2 of row 2, at (128, 128).
        Rectangle src{(g->ID % 64) * 64, (g->ID / 64) * 64, 64, 64};
        sb->Draw(jpTexture, pen, &src, color, 0, Vector2{0, 32}, scale);
        return true;
    }
    Rectangle src = FontCells::Source(c);
    int button = ButtonOf(c);
    // The art of a button depends on the chosen gamepad icons, so the rectangle found above is
    // replaced.
    if (button >= 0)
        src = FontCells::ButtonRect(button, Settings::gamepadIcons == Settings::GAMEPAD_ICONS_PS4);
    if (IsStickGlyph(c)) {
        // The direction's arrow leaves the stick base to the side it names.
        const int dir = c >= CHAR_L_ANALOG_UP ? c - CHAR_L_ANALOG_UP : c - CHAR_R_ANALOG_UP;   // up, down, left, right
        static constexpr float TURN[4] = {3 * PI / 2, PI / 2, PI, 0};
        // A glyph is scaled before it is turned. For up and down the arrow's length runs along the
        // screen's y, so the factors are swapped to keep squeezed text narrow only across.
        const Vector2 arrowScale = dir < 2 ? Vector2{scale.Y, scale.X} : scale;
        const Rectangle arrow = FontCells::STICK_ARROW;
        // Drawn ahead of the stick base, which then covers the arrow's inner end. The arrow turns
        // about a point 32 source pixels right of the pen.
        sb->Draw(texture, pen + Vector2{32 * scale.X, 0}, &arrow, color, TURN[dir], Vector2{4, 32}, arrowScale);
    }
    // Icons keep their own colours and take only the text's alpha; letters take the whole colour.
    Color col = InIconArea(src) ? Color{1, 1, 1, color.A} : color;
    SpriteEffects fx = c == CHAR_DPAD_LEFT ? SpriteEffects::FlipHorizontally : SpriteEffects::None;
    sb->Draw(texture, pen, &src, col, 0, Vector2{0, 32}, scale, fx);
    return true;
}

void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align) {
    DrawText(s, loc, color, size, align, -1.f, 0, 0);
}
void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen) {
    DrawText(s, loc, color, size, align, maxLen, 0, 0);
}
void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align, int profileIdx, int replaceIcons) {
    DrawText(s, loc, color, size, align, -1.f, profileIdx, replaceIcons);
}

// The form the other DrawText calls end in. Tokens in s are replaced for good, so pass a copy
// where the original must survive. A negative maxLen means no limit; otherwise longer text is
// narrowed to fit.
void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen, int profileIdx,
                    int replaceIcons) {
    // Every size given to DrawText is shrunk like this, while GetStringSpace uses its size as it
    // is. To measure a text for drawing, pass it 0.8 times the size.
    size *= 0.8f;
    const float w = GetStringSpace(s, size, profileIdx, replaceIcons);
    float k = 1;
    const bool squeeze = maxLen >= 0;
    if (squeeze) {
        // Avoids dividing by zero below; a text without width has nothing to show.
        if (w <= 0)
            return;
        // A width of 200 with a maxLen of 150 gives 0.75. The cap at 1 keeps short text from being
        // stretched.
        k = std::min(1.f, maxLen / w);
    }
    if (align == ALIGN_CENTER)
        loc.X -= w * k / 2;
    else if (align == ALIGN_RIGHT)
        loc.X -= w * k;
    ReplaceTokens(s);
    if (!Ready())
        return;

    // Only the width is squeezed; the glyphs keep their height.
    const Vector2 scale{size * k, size};
    Vector2 pen = loc;
    for (size_t i = 0; i < s.size();) {
        const int c = Utf8::Next(s, i);
        if (c == CHAR_ZERO_WIDTH_SPACE)
            continue;
        if (replaceIcons > 0 && IsReplaceable(c)) {
            const std::string name = GetReplacement(c, profileIdx, replaceIcons);
            // A button without a key in this mode is left out and the pen stays, in line with its
            // measured width of 0.
            if (name.empty())
                continue;
            const Color nameCol{color.R, color.G, color.B * 0.6f, color.A};
            // Names of one or two characters stand in the text bare. A longer one depends on the
            // mode: the two NOSHOW modes drop it, inline confirm puts a small arrow there, and the
            // others set it on a dark plate. Only a name that is written out moves the pen.
            if (Utf8::Length(name) > 2) {
                if (replaceIcons == REPLACE_ICONS_GAME_NOSHOW || replaceIcons == REPLACE_ICONS_MENU_NOSHOW)
                    continue;
                if (replaceIcons == REPLACE_ICONS_MENU_INLINE_CONFIRM) {
                    const Rectangle arrow = FontCells::SMALL_ARROW;
                    SpriteTools::sprite->Draw(texture, pen + Vector2{24 * size, 0}, &arrow, Color{1, 1, 1, color.A},
                                              5 * PI / 4, Vector2{32, 32}, 0.8f * size);
                    continue;
                }
                // The plate goes down before the letters. At size 1 it is 50 px high, from 25
                // above the pen's line to 25 below.
                DrawFilled(pen + Vector2{7 * size, -25 * size}, Vector2{WidthOf(name) * size * k, 50 * size},
                           Color{0, 0, 0, 0.51f * color.A});
            }
            for (size_t j = 0; j < name.size();) {
                const int nc = Utf8::Next(name, j);
                DrawGlyph(nc, pen, nameCol, scale);
                pen.X += GetCharWidth(nc) * size * k;
            }
            continue;
        }
        const float adv = GetCharWidth(c) * size * k;
        if (adv <= 0 && c < CHAR_JPN)
            continue;   // never drawn: the zero-width space, codes beyond the glyph table
        DrawGlyph(c, pen, color, scale);
        // Draws the arrow a second time on top, with red and blue lowered on the side the
        // highlight points to: at -0.4 the left arrow gets (0.6, 1, 0.6) and the right one plain
        // white. Squeezed text goes without it.
        if (!squeeze && (c == CHAR_ARROW_LEFT || c == CHAR_ARROW_RIGHT)) {
            float h = 1;
            if (c == CHAR_ARROW_LEFT && arrowHighlight < 0)
                h = 1 + arrowHighlight;
            if (c == CHAR_ARROW_RIGHT && arrowHighlight > 0)
                h = 1 - arrowHighlight;
            DrawGlyph(c, pen, Color{h, 1, h, color.A}, scale);
        }
        pen.X += adv;
    }
}

void Text::DrawBigText(std::string& s, Vector2 loc, Color color, float size, int align) {
    size *= 0.8f;
    ReplaceTokens(s);
    // Measured at single size although the pen below moves 2 * adv * size, so the text is 2 * w
    // wide on screen. That is why centring takes off w and right alignment 2 * w. Tokens are
    // already replaced here, so glyph widths count.
    const float w = GetStringSpace(s, size, 0, 0);
    if (align == ALIGN_CENTER)
        loc.X -= w;
    else if (align == ALIGN_RIGHT)
        loc.X -= 2 * w;
    if (!Ready())
        return;
    Vector2 pen = loc;
    for (size_t i = 0; i < s.size();) {
        const int c = Utf8::Next(s, i);
        if (c >= CHAR_JPN || c == CHAR_ZERO_WIDTH_SPACE)
            continue;
        const float adv = GetCharWidth(c);
        if (adv <= 0)
            continue;
        // Characters from 32 up to the first special code have large cells of their own. The rest
        // are normal glyphs at double scale, and both kinds move the pen by the same rule.
        if (c >= 32 && c < CHAR_FIRST_SPECIAL) {
            const Rectangle src = FontCells::BigRect(c);
            SpriteTools::sprite->Draw(texture, pen, &src, color, 0, Vector2{0, 64}, size);
        } else {
            DrawGlyph(c, pen, color, Vector2{2 * size, 2 * size});
        }
        pen.X += 2 * adv * size;
    }
}

void Text::DrawScore(int s, Vector2 loc, Color color, float size, int align) {
    DrawScore(s, loc, color, size, align, -1.f);
}

void Text::DrawScore(int s, Vector2 loc, Color color, float size, int align, float maxLen) {
    // A negative number is not drawn at all, so the digits below never include a minus sign.
    if (s < 0)
        return;
    size *= 0.8f;
    const std::string digits = std::to_string(s);
    float width = 0;
    for (char d : digits)
        width += GetCharWidth(d) * size;
    const float k = maxLen >= 0 && width > 0 ? std::min(1.f, maxLen / width) : 1.f;
    // The digits are laid from the last to the first, leftwards from loc.X. Right alignment
    // therefore needs no shift, while left alignment starts a full width further right and
    // centring half of one.
    if (align == ALIGN_LEFT)
        loc.X += width * k;
    else if (align == ALIGN_CENTER)
        loc.X += width * k / 2;
    if (!Ready())
        return;
    float pen = loc.X;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        pen -= GetCharWidth(*it) * size * k;
        Rectangle src = FontCells::Source(*it);
        src.Width = 60;
        SpriteTools::sprite->Draw(texture, Vector2{pen, loc.Y}, &src, color, 0, Vector2{0, 32},
                                  Vector2{size * k, size});
    }
}

// Takes size as it is, so callers apply the 0.8 of the other calls themselves. The advance is
// returned even when nothing could be drawn, which lets a caller go on laying out.
float Text::DrawCharacter(int c, Vector2 loc, Color color, float size, int align) {
    const float adv = GetCharWidth(c) * size;
    if (align == ALIGN_RIGHT)
        loc.X -= adv;
    else if (align == ALIGN_CENTER)
        loc.X -= adv / 2;
    if (Ready() && adv > 0)
        DrawGlyph(c, loc, color, Vector2{size, size});
    return adv;
}

namespace {

// Draws the characters of s from its last to its first, right-aligned at pen;
// returns the pen left of the first.
float DrawRightToLeft(const std::string& s, float pen, float y, Color color, float size) {
    // Goes byte by byte, so s must be plain ASCII, as the digits and signs passed in here are.
    // With advances of 20 and a pen at 100, "12" puts the 2 at 80 and the 1 at 60, and 60 is
    // returned.
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        pen -= Text::DrawCharacter(*it, Vector2{pen, y}, color, size, Text::ALIGN_RIGHT);
    return pen;
}

// A number with one decimal: "-12.5".
std::string OneDecimal(float f) {
    // Cuts off instead of rounding: 12.59 gives 125 tenths and "12.5". The sign is put back at the
    // end because the whole part of -0.5 is 0 and would lose it; -0.04 comes out as "-0.0".
    const long long tenths = static_cast<long long>(std::fabs(f) * 10);
    std::string s = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    return f < 0 ? "-" + s : s;
}

}  // namespace

// The unnamed alignment has no effect: the text ends at loc.X whatever is passed, as it does in
// the percentage and fraction calls below.
void Text::DrawScore(float f, Vector2 loc, Color color, float size, int) {
    DrawRightToLeft(OneDecimal(f), loc.X, loc.Y, color, size * 0.8f);
}

// f is a share of one: 0.125 shows as "12.5%".
void Text::DrawPercentage(float f, Vector2 loc, Color color, float size, int) {
    DrawRightToLeft(OneDecimal(f * 100) + "%", loc.X, loc.Y, color, size * 0.8f);
}

void Text::DrawFraction(int s, int total, Vector2 loc, Color color, float size, int) {
    DrawRightToLeft(std::to_string(s) + "/" + std::to_string(total), loc.X, loc.Y, color, size * 0.8f);
}

void Text::DrawFraction(float s, float total, Vector2 loc, Color color, float size, int) {
    DrawRightToLeft(OneDecimal(s) + "/" + OneDecimal(total), loc.X, loc.Y, color, size * 0.8f);
}

// Punctuation at i has signs 16 to 20, and the character after it is then ignored. Any other pair
// is folded into 0 to 15 by its sum: "ab" gives (97 + 98) % 16 = 3. A last character without a
// partner counts alone, so "a" gives 1. The same text thus shows the same runes each time.
int Text::RuneIndex(const std::u32string& s, size_t i) {
    if (i >= s.size())
        return 0;
    switch (s[i]) {
        case U':': return 16;
        case U'.': return 17;
        case U',': return 18;
        case U'?': return 19;
        case U'!': return 20;
        default: break;
    }
    const unsigned sum = static_cast<unsigned>(s[i]) + (i + 1 < s.size() ? static_cast<unsigned>(s[i + 1]) : 0u);
    return static_cast<int>(sum % 16);
}

// One rune for two characters, rounded up and at most four: 5 characters give 3 runes, 20 give 4
// and an empty string none.
int Text::RuneCount(const std::string& s) { return std::min(4, (Utf8::Length(s) + 1) / 2); }

// Matches DrawRunes, which also uses size without the factor of 0.8.
float Text::GetRuneSpace(const std::string& s, float size) { return RuneCount(s) * RUNE_ADVANCE * size; }

void Text::DrawRunes(const std::string& s, Vector2 loc, Color color, float size, int align) {
    const int n = RuneCount(s);
    if (align == ALIGN_CENTER)
        loc.X -= RUNE_ADVANCE / 2 * n * size;
    else if (align == ALIGN_RIGHT)
        loc.X -= RUNE_ADVANCE * n * size;
    if (!Ready())
        return;
    // Decoded to code points so that 2 * r is the start of pair r in characters, the unit
    // RuneCount counts in, and not in bytes.
    const std::u32string cps = Utf8::Decode(s);
    for (int r = 0; r < n; ++r) {
        const Rectangle src = FontCells::RuneRect(RuneIndex(cps, 2 * r));
        SpriteTools::sprite->Draw(texture, loc, &src, color, 0, Vector2{0, 32}, size);
        loc.X += RUNE_ADVANCE * size;
    }
}
