// Short descriptions for the files of the content folder that are not records:
// pictures (size and channels), effect sources (lines and parameters), sounds
// and text files (size and lines), so that `mkcontent dump` knows every file
// the build writes.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <stb_image.h>

#include "mkcontent/Tool.h"

namespace {

// Reads in binary mode, so the byte counts and the sound signatures are those on disk, with no
// line-end translation. Returns false when the file cannot be opened and leaves `bytes` as it was.
bool ReadAll(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

// A last line without its newline still counts: "a\nb" holds one newline and gives 2, as does
// "a\nb\n"; empty text gives 0.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n');
}

bool DumpPicture(const std::string& path, std::string& out) {
    int w = 0, h = 0, comp = 0;
    // stbi_info parses the header without decoding the pixels.
    if (!stbi_info(path.c_str(), &w, &h, &comp))
        return false;
    static const char* const FORMATS[] = {"?", "grey", "grey + alpha", "RGB", "RGBA"};
    // A channel count outside 1 to 4 falls back to entry 0, "?", and so stays inside the table.
    out = "picture " + std::to_string(w) + " x " + std::to_string(h) + ", " + FORMATS[comp >= 1 && comp <= 4 ? comp : 0] +
          "\n";
    return true;
}

// An effect source: its size and the parameters (uniforms) the game can set.
bool DumpEffect(const std::string& path, std::string& out) {
    std::string text;
    if (!ReadAll(path, text))
        return false;
    out = "effect source, " + std::to_string(text.size()) + " bytes, " + std::to_string(CountLines(text)) + " lines\n";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("uniform ");
        // When the line has no "//", find returns npos, which is greater than `at`, so the line is
        // listed. A uniform behind "//" is skipped.
        if (at != std::string::npos && line.find("//") > at)
            out += "  " + line.substr(at) + "\n";
    }
    return true;
}

bool DumpText(const std::string& path, std::string& out) {
    std::string text;
    if (!ReadAll(path, text))
        return false;
    out = "text, " + std::to_string(text.size()) + " bytes, " + std::to_string(CountLines(text)) + " lines\n";
    return true;
}

bool DumpSound(const std::string& path, std::string& out) {
    std::string bytes;
    if (!ReadAll(path, bytes))
        return false;
    // The first four bytes decide, not the extension. A shorter file compares unequal and is
    // refused.
    bool ogg = bytes.compare(0, 4, "OggS") == 0, wav = bytes.compare(0, 4, "RIFF") == 0;
    if (!ogg && !wav)
        return false;
    out = std::string(ogg ? "Ogg Vorbis" : "RIFF wave") + " sound, " + std::to_string(bytes.size()) + " bytes\n";
    return true;
}

// Each object ties a path test to the function that describes such a file; no suffix appears in
// two of them.
ContentDumper pictureDumper("picture", [](const std::string& p) { return EndsWith(p, ".png"); }, DumpPicture);
ContentDumper effectDumper("effect source", [](const std::string& p) { return EndsWith(p, ".glsl"); }, DumpEffect);
ContentDumper textDumper("text file",
                         [](const std::string& p) { return EndsWith(p, ".txt") || EndsWith(p, ".ini"); }, DumpText);
ContentDumper soundDumper("sound", [](const std::string& p) { return EndsWith(p, ".ogg") || EndsWith(p, ".wav"); },
                          DumpSound);

}  // namespace
