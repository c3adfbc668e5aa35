#pragma once
#include <string>
#include <vector>

// Breaks localised text into lines of at most a given number of characters
// (code points). "\r\n" (or "\n") starts a new paragraph; Japanese runs get break marks
// between their characters so they can break without spaces.
class WordWrap {
public:
    // The font's typographic quotes, drawn from cells of the first sheet rows.
    static constexpr int CHAR_OPEN_DOUBLE_QUOTE = 130, CHAR_OPEN_SINGLE_QUOTE = 131;
    static constexpr char32_t BREAK_MARK = U'\u00A7';   // '§'

    // A width below 1 is taken as 1, so every line holds at least one character.
    static std::vector<std::string> Wrap(const std::string& text, int width);
};
