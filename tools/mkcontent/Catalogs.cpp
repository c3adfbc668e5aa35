/*
 * Turns hand-edited text tables into rows of cells and holds the small conversions around them.
 * ReadTables reads a folder through ReadTable, which splits each line into cells; a cell can then
 * go with its Row to ToInt or ToFloat, so that a bad number is reported with its file and line.
 * Rows are appended to the caller's vector, and a failed read or number is reported through the
 * build context and returned as false. LanguageLines and FloatText go the other way, from values
 * back to text.
 */
#include "mkcontent/Catalogs.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace catalogs {

const std::string& Row::Cell(size_t i) const {
    // The shared empty string lets a reference be returned past the end of a row.
    static const std::string empty;
    return i < cells.size() ? cells[i] : empty;
}

bool ReadTable(const BuildContext& ctx, const std::string& relativePath, std::vector<Row>& rows, bool splitWords) {
    std::string path = ctx.sourceDir + "/" + relativePath;
    std::ifstream in(path);
    if (!in) {
        ctx.Error("cannot read " + path);
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // A '#' starts a comment only as the first visible character, so a text cell may hold one
        // further on.
        if (first == std::string::npos || line[first] == '#')
            continue;
        Row row{relativePath, n, {}};
        if (splitWords) {
            std::istringstream words(line);
            std::string w;
            while (words >> w)
                row.cells.push_back(w);
        } else {
            size_t start = 0;
            for (;;) {
                size_t tab = line.find('\t', start);
                // Unescaping follows the split, so an escaped tab stays inside its cell. Empty
                // cells are kept: two tabs in a row make an empty cell between them.
                row.cells.push_back(Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
                if (tab == std::string::npos)
                    break;
                start = tab + 1;
            }
        }
        rows.push_back(std::move(row));
    }
    return true;
}

bool ReadTables(const BuildContext& ctx, const std::string& folder, const std::string& mainFile,
                std::vector<Row>& rows, bool splitWords) {
    if (!ReadTable(ctx, folder + "/" + mainFile, rows, splitWords))
        return false;
    std::vector<std::string> others;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ctx.sourceDir + "/" + folder, ec))
        if (e.path().extension() == ".txt" && e.path().filename() != mainFile)
            others.push_back(e.path().filename().string());
    // A directory is listed in no fixed order; sorting keeps the order of the rows the same on
    // every machine.
    std::sort(others.begin(), others.end());
    for (const std::string& name : others)
        if (!ReadTable(ctx, folder + "/" + name, rows, splitWords))
            return false;
    return true;
}

std::string Unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

bool ToInt(const BuildContext& ctx, const Row& row, const std::string& text, const char* what, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // p != e refuses trailing text such as "12a", which from_chars would accept as 12.
    if (text.empty() || ec != std::errc() || p != e) {
        ctx.Error(row.Where() + ": " + what + " \"" + text + "\" is not a whole number");
        return false;
    }
    return true;
}

bool ToFloat(const BuildContext& ctx, const Row& row, const std::string& text, const char* what, float& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // An empty text needs its own test, because strtof then stops exactly at its end. errno is
    // cleared beforehand because strtof does not reset it on success.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE) {
        ctx.Error(row.Where() + ": " + what + " \"" + text + "\" is not a number");
        return false;
    }
    return true;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok)
        return {};
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string LanguageLines(const std::string& indent, const std::array<std::string, 7>& title,
                          const std::array<std::string, 7>& desc) {
    bool same = true;
    for (size_t l = 1; l < title.size(); ++l)
        same = same && title[l] == title[0] && desc[l] == desc[0];
    std::string out;
    for (size_t l = 0; l < (same ? 1 : title.size()); ++l)
        out += indent + "[" + (same ? std::string("all") : std::to_string(l)) + "] " + Escape(title[l]) + " | " +
               Escape(desc[l]) + "\n";
    return out;
}

std::string FloatText(float f) {
    char buf[32];
    // to_chars writes no closing zero, so the string is cut at p.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : "?";
}

}  // namespace catalogs
