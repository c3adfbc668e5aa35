/*
 * Splits text into paragraphs, wraps each one to a width counted in code points, and gives opening
 * quotes the font's own characters. The text is decoded first, so that a cut cannot split a UTF-8
 * sequence, and each finished line is encoded again. Break marks have to go in before the
 * wrapping, which looks for them, and come out after it, so none reach the result.
 */
#include "ui/WordWrap.h"

#include <algorithm>

#include "ui/Utf8.h"

namespace {

constexpr char32_t ZERO_WIDTH_SPACE = 8203;
constexpr int FIRST_JAPANESE = 12000;

bool IsBreak(char32_t c) {
    switch (c) {
        case U' ': case U',': case U'.': case U'?': case U'!': case U':': case U';': case U'-':
        case U'\n': case U'\r': case U'\t': case WordWrap::BREAK_MARK:
            return true;
        default:
            return false;
    }
}

bool IsTrimmed(char32_t c) { return c == U' ' || c == U'\r' || c == U'\n' || c == U'\t'; }

// Between two Japanese characters a break mark, unless the second is a
// closing mark; every third place from the first gets two, which makes those
// the likelier breaks.
std::u32string MarkJapanese(const std::u32string& s) {
    std::u32string out;
    out.reserve(s.size() * 2);
    int place = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (i + 1 < s.size() && s[i] >= FIRST_JAPANESE && s[i + 1] >= FIRST_JAPANESE && s[i + 1] != 12290 &&
            s[i + 1] != 12289 && s[i + 1] != 65311) {
            // Marks take up width while wrapping: seven Japanese characters in a row get
            // 2+1+1+2+1+1 marks and so count as 15 places.
            out += WordWrap::BREAK_MARK;
            if (place % 3 == 0)
                out += WordWrap::BREAK_MARK;
            ++place;
        }
    }
    return out;
}

std::u32string Trim(const std::u32string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsTrimmed(s[a])) ++a;
    while (b > a && IsTrimmed(s[b - 1])) --b;
    return s.substr(a, b - a);
}

void WrapParagraph(const std::u32string& para, int width, std::vector<std::u32string>& lines) {
    const int length = static_cast<int>(para.size());
    if (length == 0 || length == width) {
        lines.push_back(para);
        return;
    }
    for (int p = 0; p < length;) {
        int end;
        if (p + width >= length) {
            end = length;
        } else {
            end = p + width;   // no break after p: cut at the width
            // The search goes backwards from the place just past the width, so a space there can
            // end a full line: "aaa bbb" at width 3 gives "aaa" and "bbb", with the space trimmed
            // off.
            for (int q = std::min(length - 1, p + width); q > p; --q)
                if (IsBreak(para[q])) {
                    end = q + 1;
                    break;
                }
        }
        lines.push_back(Trim(para.substr(p, end - p)));
        p = end;
    }
}

}  // namespace

std::vector<std::string> WordWrap::Wrap(const std::string& text, int width) {
    // With a width of 0 a cut would leave end equal to p, and WrapParagraph would loop forever.
    width = std::max(1, width);
    const std::u32string all = Utf8::Decode(text);
    std::vector<std::u32string> lines;
    // Paragraphs end at "\r\n"; a lone "\n" (the string sources' line break)
    // ends one too.
    for (size_t start = 0;;) {
        size_t br = all.find(U'\n', start);
        size_t end = br == std::u32string::npos ? all.size() : br;
        // Without end > start, a text that begins with "\n" would read before its first character.
        if (br != std::u32string::npos && end > start && all[end - 1] == U'\r')
            --end;
        WrapParagraph(MarkJapanese(all.substr(start, end - start)), width, lines);
        if (br == std::u32string::npos)
            break;
        start = br + 1;
    }
    std::vector<std::string> out;
    out.reserve(lines.size());
    // Kept across lines, so a quotation that wraps still pairs up: the first and third '"' are
    // replaced, the second and fourth stay.
    bool openQuote = true;
    for (std::u32string& line : lines) {
        std::erase_if(line, [](char32_t c) { return c == BREAK_MARK || c == ZERO_WIDTH_SPACE; });
        for (char32_t& c : line) {
            if (c == 8216) {
                c = CHAR_OPEN_SINGLE_QUOTE;
            } else if (c == U'"') {
                if (openQuote)
                    c = CHAR_OPEN_DOUBLE_QUOTE;
                openQuote = !openQuote;
            }
        }
        out.push_back(Utf8::Encode(line));
    }
    return out;
}
