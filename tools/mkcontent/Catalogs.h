#pragma once
#include <array>
#include <string>
#include <vector>

#include "mkcontent/Tool.h"

// Readable sources of the content catalogs: plain text tables that people
// edit by hand. Blank lines and lines starting with '#' are skipped; cells
// are separated by tabs; in a text cell "\n" is a line break, "\t" a tab and
// "\\" a backslash.
namespace catalogs {

struct Row {
    std::string file;
    int line = 0;
    std::vector<std::string> cells;

    // The cell, or "" past the end of the row.
    const std::string& Cell(size_t i) const;
    // "file:line" for messages.
    std::string Where() const { return file + ":" + std::to_string(line); }
};

// Reads content-src/<relativePath> into rows split by tabs. With splitWords,
// cells are split at any run of blanks or tabs instead. False (with a build
// error) when the file cannot be read.
bool ReadTable(const BuildContext& ctx, const std::string& relativePath, std::vector<Row>& rows, bool splitWords = false);

// Reads content-src/<folder>/<mainFile>, then every other ".txt" table of the
// same folder in name order, so that a feature can keep its own entries in a
// file of its own. The main file comes first so that its entries keep their
// places in the built catalog.
bool ReadTables(const BuildContext& ctx, const std::string& folder, const std::string& mainFile,
                std::vector<Row>& rows, bool splitWords = false);

std::string Unescape(const std::string& s);
std::string Escape(const std::string& s);

// Number parsing with a build error naming the row and what was expected.
bool ToInt(const BuildContext& ctx, const Row& row, const std::string& text, const char* what, int& out);
bool ToFloat(const BuildContext& ctx, const Row& row, const std::string& text, const char* what, float& out);

// Reads a whole data file into memory for a dumper (empty when unreadable).
std::vector<uint8_t> ReadFileBytes(const std::string& path, bool& ok);

// The seven titles and descriptions, one line per language, or one line
// marked "all" when every language has the same texts.
std::string LanguageLines(const std::string& indent, const std::array<std::string, 7>& title,
                          const std::array<std::string, 7>& desc);

// Shortest text that reads back as the same float.
std::string FloatText(float f);

}  // namespace catalogs
