#pragma once
#include <atomic>
#include <string>

#include "platform/Types.h"

class ContentManager;
class GlyphData;
class Texture2D;

// Bitmap text from the font sheet through the shared sprite batch. Texts are
// UTF-8 and are laid out by code point. Inline tokens such as "[a]" become
// button glyphs, which in turn show the binding the player actually has: the
// pad's glyph, or the key's name on a dark bar.
class Text {
public:
    static constexpr int ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2;

    static constexpr int REPLACE_ICONS_NONE = 0, REPLACE_ICONS_MENU = 1, REPLACE_ICONS_GAME = 2,
                         REPLACE_ICONS_GAME_NOSHOW = 3, REPLACE_ICONS_MENU_NOSHOW = 4,
                         REPLACE_ICONS_MENU_INLINE_CONFIRM = 5;

    static constexpr int CHAR_DPAD_LEFT_RIGHT = 566, CHAR_DPAD_RIGHT = 567, CHAR_DPAD_UP = 568,
                         CHAR_DPAD_DOWN = 569, CHAR_LT = 570, CHAR_RT = 571, CHAR_LB = 572, CHAR_RB = 573,
                         CHAR_X = 574, CHAR_Y = 575, CHAR_A = 576, CHAR_B = 577, CHAR_BACK = 578, CHAR_START = 579,
                         CHAR_L3 = 580, CHAR_R3 = 581, CHAR_DPAD_LEFT = 582, CHAR_R_ANALOG_UP = 583,
                         CHAR_R_ANALOG_DOWN = 584, CHAR_R_ANALOG_LEFT = 585, CHAR_R_ANALOG_RIGHT = 586,
                         CHAR_LIGHTNING = 587, CHAR_POISON = 588, CHAR_ACID = 589, CHAR_DEF_FIRE = 590,
                         CHAR_WOUNDING = 591, CHAR_DEF_LIGHTNING = 592, CHAR_DEF_POISON = 593, CHAR_DEF_ACID = 594,
                         CHAR_LEECH = 595, CHAR_KNOCKBACK = 596, CHAR_PERCING = 597, CHAR_ICE = 598,
                         CHAR_DARK_FIRE = 599, CHAR_CRIPPLING = 600, CHAR_CRITS = 601, CHAR_L_ANALOG_UP = 741,
                         CHAR_L_ANALOG_DOWN = 742, CHAR_L_ANALOG_LEFT = 743, CHAR_L_ANALOG_RIGHT = 744,
                         CHAR_ARROW_RIGHT = 133, CHAR_ARROW_LEFT = 134, CHAR_TRADEMARK_R = 174,
                         CHAR_TRADEMARK_TM = 8482, CHAR_FIRST_SPECIAL = 160, CHAR_JPN = 12000;
    static constexpr int CHAR_NO_BREAK_SPACE = 160, CHAR_ZERO_WIDTH_SPACE = 8203;
    // Advance of a character without a width of its own, and of a token's '['.
    static constexpr float DEFAULT_WIDTH = 17, TOKEN_WIDTH = 32;
    static constexpr float RUNE_ADVANCE = 56;

    inline static Texture2D* texture = nullptr;
    inline static Texture2D* jpTexture = nullptr;   // may stay null: Japanese text is then skipped
    // Glyph widths of the font, read from "hud/glyph.zgx".
    inline static GlyphData* glyphData = nullptr;
    inline static float arrowHighlight = 0;
    // Set by the content thread when the font is ready.
    inline static std::atomic<bool> loaded{false};

    static bool Init(ContentManager* content);
    static void Reset();

    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align);
    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen);
    // profileIdx is the input profile whose bindings the button glyphs show.
    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align, int profileIdx,
                         int replaceIcons);
    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen, int profileIdx,
                         int replaceIcons);
    static void DrawBigText(std::string& s, Vector2 loc, Color color, float size, int align);
    // The width drawing would lay the text out in, at the given (already
    // scaled) size; tokens count as their '[' only.
    static float GetStringSpace(const std::string& s, float size, int profileIdx, int replaceIcons);

    static void DrawScore(int s, Vector2 loc, Color color, float size, int align);
    static void DrawScore(int s, Vector2 loc, Color color, float size, int align, float maxLen);
    static void DrawScore(float f, Vector2 loc, Color color, float size, int align);
    static void DrawPercentage(float f, Vector2 loc, Color color, float size, int align);
    static void DrawFraction(int s, int total, Vector2 loc, Color color, float size, int align);
    static void DrawFraction(float s, float total, Vector2 loc, Color color, float size, int align);
    // One character; right alignment moves left by its advance, centre by half.
    // Returns the advance.
    static float DrawCharacter(int c, Vector2 loc, Color color, float size, int align);

    static void DrawRunes(const std::string& s, Vector2 loc, Color color, float size, int align);
    static float GetRuneSpace(const std::string& s, float size);
    static int RuneCount(const std::string& s);
    // The rune cell (0-20) of the pair starting at code-point position i.
    static int RuneIndex(const std::u32string& s, size_t i);

    // Replaces every "[a]"-style token of the text by its glyph, in place.
    static void ReplaceTokens(std::string& s);
    // The binding a button glyph stands for in a replacement mode, -1 for none.
    static int GetGlyphBinding(int c, int replaceIcons);
    // The advance of one character at size 1 (0 for one that is never drawn).
    static float GetCharWidth(int c);
    // What a replaceable glyph shows in the input profile: a key's name
    // ("[Space]"), a pad glyph, or "" when it stands for nothing.
    static std::string GetReplacement(int c, int profileIdx, int replaceIcons);

private:
    // Draws one font cell; returns false for a character without one.
    static bool DrawGlyph(int c, Vector2 pen, Color color, Vector2 scale);
};
