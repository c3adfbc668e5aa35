// Item catalog: content-src/items/items.tsv -> "loot/data/loot.zlx".
#include <sstream>
#include <vector>

#include "content/LootCatalog.h"
#include "mkcontent/Catalogs.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

using namespace catalogs;

namespace {

const char* const CATEGORY_NAMES[LootCatalog::TOTAL_CATEGORIES] = {
    "weapon", "shield", "armor", "ring", "consumable", "magic", "keys", "materials"};

// Columns of items.tsv.
enum Col {
    NAME, CATEGORY, TYPE, UPGRADE, UPGRADE_FAC, FLAGS, WEIGHT, SPECIAL, IMG, VALUE, DURABILITY,
    TEXTURE, VALUES, PATHS, TITLE, DESC, COLUMNS
};

bool ParseCategory(const BuildContext& ctx, const Row& row, int& out) {
    for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c)
        if (row.Cell(CATEGORY) == CATEGORY_NAMES[c]) {
            out = c;
            return true;
        }
    ctx.Error(row.Where() + ": unknown category \"" + row.Cell(CATEGORY) + "\"");
    return false;
}

bool ParseItem(const BuildContext& ctx, const Row& row, LootDef& d) {
    if (row.cells.size() < DESC || row.cells.size() > COLUMNS) {
        ctx.Error(row.Where() + ": expected " + std::to_string(COLUMNS) + " tab-separated columns");
        return false;
    }
    d.name = row.Cell(NAME);
    if (d.name.empty()) {
        ctx.Error(row.Where() + ": item without a name");
        return false;
    }
    bool ok = ParseCategory(ctx, row, d.category) && ToInt(ctx, row, row.Cell(TYPE), "type", d.type) &&
              ToInt(ctx, row, row.Cell(UPGRADE), "upgrade", d.upgrade) &&
              ToFloat(ctx, row, row.Cell(UPGRADE_FAC), "upgradeFac", d.upgradeFac) &&
              ToInt(ctx, row, row.Cell(FLAGS), "flags", d.flags) && ToFloat(ctx, row, row.Cell(WEIGHT), "weight", d.weight) &&
              ToInt(ctx, row, row.Cell(SPECIAL), "special", d.special) && ToInt(ctx, row, row.Cell(IMG), "img", d.img) &&
              ToFloat(ctx, row, row.Cell(VALUE), "value", d.value) &&
              ToFloat(ctx, row, row.Cell(DURABILITY), "durability", d.durability);
    if (!ok)
        return false;
    d.texture = row.Cell(TEXTURE);
    d.SizeForCategory();

    std::istringstream values(row.Cell(VALUES));
    std::string v;
    for (size_t i = 0; values >> v; ++i) {
        if (i >= d.values.size()) {
            ctx.Error(row.Where() + ": more than " + std::to_string(d.values.size()) + " values for a " +
                      CATEGORY_NAMES[d.category]);
            return false;
        }
        if (!ToFloat(ctx, row, v, "value", d.values[i]))
            return false;
    }

    // Paths: "reqLoot reqCount outLoot cost" separated by ';', "-" for an absent one.
    std::istringstream paths(row.Cell(PATHS));
    std::string p;
    for (size_t i = 0; std::getline(paths, p, ';'); ++i) {
        std::istringstream parts(p);
        std::vector<std::string> w;
        for (std::string s; parts >> s;)
            w.push_back(s);
        if (w.empty() || (w.size() == 1 && w[0] == "-"))
            continue;
        if (i >= d.upgradePath.size() || w.size() != 4) {
            ctx.Error(row.Where() + ": upgrade path \"" + p + "\" is not \"reqLoot reqCount outLoot cost\" or too many paths");
            return false;
        }
        UpgradePath& u = d.upgradePath[i];
        u.reqLoot = w[0];
        u.outLoot = w[2];
        if (!ToInt(ctx, row, w[1], "reqCount", u.reqCount) || !ToInt(ctx, row, w[3], "cost", u.cost))
            return false;
    }

    // Untranslated titles and descriptions show the English text.
    d.title.fill(row.Cell(TITLE));
    d.desc.fill(row.Cell(DESC));
    if (d.title[0].empty()) {
        ctx.Error(row.Where() + ": item \"" + d.name + "\" has no title");
        return false;
    }
    return true;
}

bool BuildItems(const BuildContext& ctx) {
    std::vector<Row> rows;
    if (!ReadTable(ctx, "items/items.tsv", rows))
        return false;
    LootCatalog catalog;
    for (const Row& row : rows) {
        LootDef d;
        if (!ParseItem(ctx, row, d))
            continue;
        if (catalog.GetLootIdx(d.category, d.name) >= 0) {
            ctx.Error(row.Where() + ": item \"" + d.name + "\" is given twice in its category");
            continue;
        }
        catalog.category[d.category].loot.push_back(std::move(d));
    }
    if (ctx.failed)
        return false;
    RecordWriter w;
    catalog.Write(w);
    // Read back: what the game cannot read must not leave the tool.
    RecordReader check(w.Bytes(), LootCatalog::LOOT_PATH);
    LootCatalog back;
    if (!back.Read(check)) {
        ctx.Error(back.loadError);
        return false;
    }
    return WriteContentFile(ctx, LootCatalog::LOOT_PATH, w.Bytes());
}

std::string Join(const std::vector<float>& v) {
    std::string s;
    for (float f : v)
        s += (s.empty() ? "" : " ") + FloatText(f);
    return s;
}

ContentStep itemsStep("item catalog", 110, BuildItems);

ContentDumper itemsDumper(
    "item catalog file", [](const std::string& path) { return EndsWith(path, ".zlx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        LootCatalog catalog;
        if (!ok || !catalog.Read(r)) {
            out += (ok ? catalog.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c) {
            const auto& list = catalog.category[c].loot;
            out += "category " + std::to_string(c) + " (" + CATEGORY_NAMES[c] + "): " + std::to_string(list.size()) +
                   " items\n";
            for (size_t i = 0; i < list.size(); ++i) {
                const LootDef& d = list[i];
                out += "  [" + std::to_string(i) + "] " + d.name + "  texture " + d.texture + "  img " +
                       std::to_string(d.img) + "  type " + std::to_string(d.type) + "  upgrade " +
                       std::to_string(d.upgrade) + " x" + FloatText(d.upgradeFac) + "  flags " +
                       std::to_string(d.flags) + "  weight " + FloatText(d.weight) + "  special " +
                       std::to_string(d.special) + "  value " + FloatText(d.value) + "  durability " +
                       FloatText(d.durability) + "\n";
                out += "      values " + Join(d.values) + "\n";
                for (size_t p = 0; p < d.upgradePath.size(); ++p) {
                    const UpgradePath& u = d.upgradePath[p];
                    if (u.Present())
                        out += "      path " + std::to_string(p) + ": " + std::to_string(u.reqCount) + " x " + u.reqLoot +
                               " -> " + u.outLoot + " for " + std::to_string(u.cost) + "\n";
                }
                out += LanguageLines("      ", d.title, d.desc);
            }
        }
        return true;
    });

}  // namespace
