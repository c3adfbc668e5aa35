#pragma once
#include <string>

// Code points in and out of UTF-8 text. Names from saves and other players'
// messages arrive as UTF-8, so text is measured, cut and drawn by code point
// and a multi-byte sequence is never split.
class Utf8 {
public:
    static constexpr int REPLACEMENT = 0xFFFD;

    // The code point starting at byte i; i moves past it. A byte that does not
    // start a well-formed sequence gives REPLACEMENT and moves i by one.
    static int Next(const std::string& s, size_t& i) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char c = b(i);
        if (c < 0x80) {
            ++i;
            return c;
        }
        int len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? (c < 0xF0 ? 3 : 0) : c >= 0xC2 ? 2 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            return REPLACEMENT;
        }
        int cp = c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            if ((b(i + k) & 0xC0) != 0x80) {
                ++i;
                return REPLACEMENT;
            }
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        static constexpr int MIN[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < MIN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            return REPLACEMENT;
        }
        i += len;
        return cp;
    }

    static void Append(std::string& out, int cp) {
        if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = REPLACEMENT;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    static std::string Encode(int cp) {
        std::string s;
        Append(s, cp);
        return s;
    }

    // The text as code points.
    static std::u32string Decode(const std::string& s) {
        std::u32string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size();)
            out += static_cast<char32_t>(Next(s, i));
        return out;
    }
    static std::string Encode(const std::u32string& s) {
        std::string out;
        out.reserve(s.size());
        for (char32_t c : s)
            Append(out, static_cast<int>(c));
        return out;
    }
    // Number of code points.
    static int Length(const std::string& s) {
        int n = 0;
        for (size_t i = 0; i < s.size(); ++n)
            Next(s, i);
        return n;
    }
};
