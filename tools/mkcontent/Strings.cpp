// Localised strings: content-src/strings/*.tsv -> "dialog/data/strings.ztx".
//
// The texts are kept in several small tables by subject (menus, stats, runes
// ...); every ".tsv" file of the folder is read, in name order, and together
// they must give each string id exactly once.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "mkcontent/Catalogs.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

using namespace catalogs;

static const char* const STRINGS_DIR = "strings";

// The ".tsv" tables of the strings folder, relative to content-src/, in name order.
static std::vector<std::string> StringTables(const BuildContext& ctx) {
    std::vector<std::string> files;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception, and BuildStrings reports it.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ctx.sourceDir + "/" + STRINGS_DIR, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".tsv")
            files.push_back(std::string(STRINGS_DIR) + "/" + entry.path().filename().string());
    // Directory order is unspecified; sorting fixes which of two duplicate rows counts as the
    // second and is reported.
    std::sort(files.begin(), files.end());
    return files;
}

// Rows from all tables are checked together, so an id given in two different tables is caught. A
// table that cannot be read stops the build at once, while a bad row is only reported and skipped.
bool BuildStrings(const BuildContext& ctx) {
    std::vector<std::string> tables = StringTables(ctx);
    if (tables.empty()) {
        ctx.Error(ctx.sourceDir + "/" + STRINGS_DIR + ": no .tsv string tables");
        return false;
    }
    std::vector<Row> rows;
    for (const std::string& table : tables)
        if (!ReadTable(ctx, table, rows))
            return false;
    // Entries are placed by id, so the order of rows and tables does not affect the output.
    std::vector<LocPair> entries(LocStrings::TOTAL_STRINGS);
    std::vector<bool> seen(LocStrings::TOTAL_STRINGS, false);
    for (const Row& row : rows) {
        int id = LocStrings::GetIdFromName(row.Cell(0));
        // Must come before id is used as an index into seen and entries.
        if (id < 0) {
            ctx.Error(row.Where() + ": unknown string id \"" + row.Cell(0) + "\"");
            continue;
        }
        if (seen[id]) {
            ctx.Error(row.Where() + ": " + row.Cell(0) + " is given twice");
            continue;
        }
        // The other languages fall back on this text, so it is the one a row cannot leave out.
        if (row.Cell(1).empty()) {
            ctx.Error(row.Where() + ": " + row.Cell(0) + " has no English text");
            continue;
        }
        // The extra 1 is the cell that holds the id.
        if (row.cells.size() > 1 + TranslationMgr::MAX_LANGUAGES) {
            ctx.Error(row.Where() + ": more than seven texts");
            continue;
        }
        // Set only after the row has passed every check. An id whose only row was rejected is
        // therefore also listed as having no text below.
        seen[id] = true;
        LocPair& e = entries[id];
        e.orig = row.Cell(0);
        for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l) {
            // A text not yet translated shows the English one rather than nothing.
            const std::string& t = row.Cell(1 + l);
            e.locStr[l] = t.empty() ? row.Cell(1) : t;
        }
    }
    // Along with the duplicate check above, this makes sure that each id has exactly one row.
    for (int id = 0; id < LocStrings::TOTAL_STRINGS; ++id)
        if (!seen[id])
            ctx.Error(std::string(STRINGS_DIR) + ": no text for " + std::string(LocStrings::GetName(id)));
    if (ctx.failed)
        return false;
    RecordWriter w;
    DialogMgr::WriteLocText(w, entries);
    return WriteContentFile(ctx, DialogMgr::STRINGS_PATH, w.Bytes());
}

// Prints a count, then one line per string: its index, its id name and its texts, separated by
// tabs. The build has already filled the gaps, so an untranslated text shows up here as the
// English one.
static ContentDumper stringsDumper(
    "localised strings file", [](const std::string& path) { return EndsWith(path, "strings.ztx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        DialogMgr dialog;
        if (!ok || !dialog.ReadLocText(r)) {
            out += (ok ? dialog.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        out += std::to_string(dialog.locStrings.size()) + " strings\n";
        for (size_t i = 0; i < dialog.locStrings.size(); ++i) {
            const LocPair& e = dialog.locStrings[i];
            out += std::to_string(i) + "\t" + Escape(e.orig);
            for (const std::string& s : e.locStr)
                out += "\t" + Escape(s);
            out += "\n";
        }
        return true;
    });
