#pragma once
#include <string>
#include <vector>

// Breaks text into lines of at most `width` characters.
class WordWrap {
public:
    static std::vector<std::string> Wrap(const std::string& text, int width);
};
