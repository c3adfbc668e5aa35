// Item catalog: content-src/items/items.txt -> "loot/data/loot.zlx".
//
// The source is a list of items, each starting with "item <name>" and followed
// by "<field> <value>" lines named after the item's fields. Types, flags,
// specials and upgrade families take the lower-case constant names of their
// family (or a number); titles and descriptions have a field per language.
#include <sstream>
#include <vector>

#include "content/LootCatalog.h"
#include "content/Rings.h"
#include "mkcontent/ItemNames.h"
#include "mkcontent/Catalogs.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

using namespace catalogs;

namespace {

// The position in this list is the category number: FinishItem stores it in d.category and the
// dumper prints names by it. The order must therefore agree with the LootCatalog::CATEGORY_
// constants that the switches below test.
const char* const CATEGORY_NAMES[LootCatalog::TOTAL_CATEGORIES] = {
    "weapon", "shield", "armor", "ring", "consumable", "magic", "keys", "materials"};

// Indexed like LootDef::title and desc, so "title_fr" sets title[1]. Entry 0 belongs to the text
// that FinishItem copies into languages left empty.
const char* const LANGUAGE_SUFFIXES[TranslationMgr::MAX_LANGUAGES] = {"", "_fr", "_it", "_de", "_es", "_pt", "_ja"};

// Puts the cells after the field name back together with single spaces, so a title of several
// words becomes one text. Unescaping comes after the joining and so works on the whole text.
std::string Rest(const Row& row) {
    std::string s;
    for (size_t i = 1; i < row.cells.size(); ++i)
        s += (i > 1 ? " " : "") + row.cells[i];
    return Unescape(s);
}

// A value given by name from a family's list, or as a number.
bool ToNamed(const BuildContext& ctx, const Row& row, const std::string& text, const char* what,
             const itemnames::Names* names, int& out) {
    // A null list means the family has no names here, and the text can then only be a number.
    if (names)
        for (size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == text) {
                // The value stored in the catalog is the position in the name list, so inserting
                // or reordering names changes what existing sources build to.
                out = static_cast<int>(i);
                return true;
            }
    return ToInt(ctx, row, text, what, out);
}

// Null, as for keys, makes ToNamed accept numbers only.
const itemnames::Names* TypeNames(int category) {
    using namespace itemnames;
    switch (category) {
    case LootCatalog::CATEGORY_WEAPON: return &WEAPON_TYPES;
    case LootCatalog::CATEGORY_SHIELD: return &SHIELD_TYPES;
    case LootCatalog::CATEGORY_ARMOR: return &ARMOR_TYPES;
    case LootCatalog::CATEGORY_RING: return &RING_TYPES;
    case LootCatalog::CATEGORY_CONSUMABLE: return &CONSUMABLE_TYPES;
    case LootCatalog::CATEGORY_MAGIC: return &MAGIC_TYPES;
    case LootCatalog::CATEGORY_MATERIALS: return &MATERIAL_TYPES;
    default: return nullptr;
    }
}

// For rings the meaning of a flag name also depends on the type, so the type must be resolved
// before this is called.
const itemnames::Names* FlagNames(int category, int type) {
    using namespace itemnames;
    switch (category) {
    case LootCatalog::CATEGORY_WEAPON: return &WEAPON_FLAGS;
    case LootCatalog::CATEGORY_ARMOR: return &ARMOR_FLAGS;
    case LootCatalog::CATEGORY_RING:
        return type == Rings::TYPE_CHARM ? &CHARM_FLAGS : type == Rings::TYPE_RUNE ? &RUNE_FLAGS : &RING_FLAGS;
    case LootCatalog::CATEGORY_CONSUMABLE: return &CONSUMABLE_FLAGS;
    case LootCatalog::CATEGORY_MAGIC: return &MAGIC_FLAGS;
    case LootCatalog::CATEGORY_MATERIALS: return &MATERIAL_FLAGS;
    default: return nullptr;
    }
}

// Categories without a list here can still have a special, given as a number.
const itemnames::Names* SpecialNames(int category) {
    using namespace itemnames;
    switch (category) {
    case LootCatalog::CATEGORY_WEAPON: return &WEAPON_SPECIALS;
    case LootCatalog::CATEGORY_SHIELD: return &SHIELD_SPECIALS;
    case LootCatalog::CATEGORY_ARMOR: return &ARMOR_SPECIALS;
    default: return nullptr;
    }
}

// The position of a name in the list is its index in LootDef::values. Both IsValueName and
// FinishItem look names up through this.
const itemnames::Names* ValueNames(int category) {
    using namespace itemnames;
    switch (category) {
    case LootCatalog::CATEGORY_WEAPON: return &WEAPON_VALUES;
    case LootCatalog::CATEGORY_SHIELD: return &SHIELD_VALUES;
    case LootCatalog::CATEGORY_ARMOR: return &ARMOR_VALUES;
    case LootCatalog::CATEGORY_RING: return &RING_VALUES;
    case LootCatalog::CATEGORY_CONSUMABLE: return &CONSUMABLE_VALUES;
    case LootCatalog::CATEGORY_MAGIC: return &MAGIC_VALUES;
    default: return nullptr;
    }
}

// Whether some category has a value slot of that name.
bool IsValueName(const std::string& key) {
    // While rows are read the item's category may not be known yet, as "category" can follow other
    // fields. A slot name of any category is accepted here, and FinishItem later looks it up in
    // the item's own category.
    for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c)
        if (const itemnames::Names* names = ValueNames(c))
            for (const std::string& n : *names)
                if (!n.empty() && n == key)
                    return true;
    return false;
}

// One item of the source while it is read: the named values wait for the
// category (and the type) that give their names meaning.
struct ItemSource {
    // Takes the fields that need no category straight from SetField; FinishItem moves it out and
    // completes it.
    LootDef def;
    Row start;
    std::string category, type, flags, special, upgrade;
    // The row of each named value is kept so that a name that fails to resolve in FinishItem is
    // reported where it was written.
    Row categoryRow, typeRow, flagsRow, specialRow, upgradeRow;
    // One entry per "values" line, in source order.
    std::vector<std::pair<Row, std::string>> values;
    std::vector<Row> namedValues;   // "<slot name> <number>" rows
    std::vector<Row> paths;
};

// Completes an item once its rows have been read, stopping at the first error. The order matters:
// the category selects the name lists, the type selects the ring flags, and category-dependent
// arrays are sized before values and paths go into them. Afterwards src.def is moved from and must
// not be read again.
bool FinishItem(const BuildContext& ctx, ItemSource& src, LootDef& d) {
    d = std::move(src.def);
    bool found = false;
    for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c)
        if (src.category == CATEGORY_NAMES[c]) {
            d.category = c;
            found = true;
        }
    if (!found) {
        ctx.Error(src.start.Where() + ": item \"" + d.name + "\" needs a category (weapon shield armor ring consumable "
                                                           "magic keys materials), not \"" + src.category + "\"");
        return false;
    }
    // The && chain runs left to right, so d.type is set by the time FlagNames reads it. A ring of
    // type Rings::TYPE_RUNE has its flags looked up in RUNE_FLAGS, for instance. A field that was
    // not given is skipped and keeps the default from LootDef.
    bool ok = (src.type.empty() || ToNamed(ctx, src.typeRow, src.type, "type", TypeNames(d.category), d.type)) &&
              (src.flags.empty() ||
               ToNamed(ctx, src.flagsRow, src.flags, "flags", FlagNames(d.category, d.type), d.flags)) &&
              (src.special.empty() ||
               ToNamed(ctx, src.specialRow, src.special, "special", SpecialNames(d.category), d.special)) &&
              (src.upgrade.empty() ||
               ToNamed(ctx, src.upgradeRow, src.upgrade, "upgrade", &itemnames::UPGRADES, d.upgrade));
    if (!ok)
        return false;
    // Needs d.category. The sizes of d.values and d.upgradePath are the limits checked from here
    // on.
    d.SizeForCategory();
    size_t slot = 0;
    for (auto& [row, text] : src.values) {
        std::istringstream in(text);
        // The slot counter runs on across rows: "values 1 2" followed by "values 3" fills slots 0,
        // 1 and 2. Giving fewer numbers than there are slots is no error.
        for (std::string v; in >> v; ++slot) {
            if (slot >= d.values.size()) {
                ctx.Error(row.Where() + ": more than " + std::to_string(d.values.size()) + " values for a " +
                          CATEGORY_NAMES[d.category]);
                return false;
            }
            if (!ToFloat(ctx, row, v, "value", d.values[slot]))
                return false;
        }
    }
    // A slot named after the "values" lines sets that slot.
    for (const Row& row : src.namedValues) {
        // These rows are applied after all "values" lines, wherever they stood in the item. With
        // "values 10 20" and a row giving 25 to the name of slot 1, the result is 10 25 in either
        // order. If a name is given twice, the later row wins.
        const itemnames::Names* names = ValueNames(d.category);
        size_t slot = names ? names->size() : 0;
        for (size_t i = 0; names && i < names->size(); ++i)
            if ((*names)[i] == row.Cell(0))
                slot = i;
        if (slot >= d.values.size()) {
            ctx.Error(row.Where() + ": a " + std::string(CATEGORY_NAMES[d.category]) + " has no value \"" +
                      row.Cell(0) + "\"");
            return false;
        }
        if (row.cells.size() != 2) {
            ctx.Error(row.Where() + ": \"" + row.Cell(0) + " <number>\"");
            return false;
        }
        if (!ToFloat(ctx, row, row.Cell(1), row.Cell(0).c_str(), d.values[slot]))
            return false;
    }
    // A path row's position among the item's path rows is its slot. "path -" leaves its slot
    // untouched but still counts, so a full path row after it goes to upgradePath[1].
    for (size_t i = 0; i < src.paths.size(); ++i) {
        const Row& row = src.paths[i];
        if (row.cells.size() == 2 && row.Cell(1) == "-")
            continue;
        // Five cells are the word "path" and its four values.
        if (i >= d.upgradePath.size() || row.cells.size() != 5) {
            ctx.Error(row.Where() + ": \"path reqLoot reqCount outLoot cost\" (or \"path -\"), at most " +
                      std::to_string(d.upgradePath.size()) + " for a " + CATEGORY_NAMES[d.category]);
            return false;
        }
        UpgradePath& u = d.upgradePath[i];
        u.reqLoot = row.Cell(1);
        u.outLoot = row.Cell(3);
        if (!ToInt(ctx, row, row.Cell(2), "reqCount", u.reqCount) || !ToInt(ctx, row, row.Cell(4), "cost", u.cost))
            return false;
    }
    // Untranslated titles and descriptions show the English text.
    for (int l = 1; l < TranslationMgr::MAX_LANGUAGES; ++l) {
        if (d.title[l].empty()) d.title[l] = d.title[0];
        if (d.desc[l].empty()) d.desc[l] = d.desc[0];
    }
    // Translations are not copied back to title[0], so an item with just a translated title fails
    // too. A missing description is accepted.
    if (d.title[0].empty()) {
        ctx.Error(src.start.Where() + ": item \"" + d.name + "\" has no title");
        return false;
    }
    return true;
}

// Sets a named field of the item being read; false for a name no item has.
bool SetField(const BuildContext& ctx, const Row& row, ItemSource& src) {
    const std::string& key = row.Cell(0);
    const std::string text = Rest(row);
    LootDef& d = src.def;
    // Holds back a named value with its row until FinishItem. A repeated field replaces the
    // earlier one, unlike "values" and "path", which add up.
    auto keep = [&](std::string& value, Row& where) {
        value = text;
        where = row;
        return true;
    };
    if (key == "category") return keep(src.category, src.categoryRow);
    if (key == "type") return keep(src.type, src.typeRow);
    if (key == "flags") return keep(src.flags, src.flagsRow);
    if (key == "special") return keep(src.special, src.specialRow);
    if (key == "upgrade") return keep(src.upgrade, src.upgradeRow);
    if (key == "values") {
        src.values.emplace_back(row, text);
        return true;
    }
    // Tested before the names below, so a slot that shared a name with one of them would take the
    // row.
    if (IsValueName(key)) {
        src.namedValues.push_back(row);
        return true;
    }
    if (key == "path") {
        src.paths.push_back(row);
        return true;
    }
    if (key == "texture") {
        d.texture = text;
        return true;
    }
    // The comma discards the conversion's result: returning true says that the field name is
    // known, not that its number was good. Otherwise BuildItems would also report a bad number as
    // an unknown field.
    if (key == "img") return ToInt(ctx, row, text, "img", d.img), true;
    if (key == "upgradeFac") return ToFloat(ctx, row, text, "upgradeFac", d.upgradeFac), true;
    if (key == "weight") return ToFloat(ctx, row, text, "weight", d.weight), true;
    if (key == "value") return ToFloat(ctx, row, text, "value", d.value), true;
    if (key == "durability") return ToFloat(ctx, row, text, "durability", d.durability), true;
    for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l) {
        if (key == std::string("title") + LANGUAGE_SUFFIXES[l]) {
            d.title[l] = text;
            return true;
        }
        if (key == std::string("desc") + LANGUAGE_SUFFIXES[l]) {
            d.desc[l] = text;
            return true;
        }
    }
    return false;
}

}  // namespace

// Works in two passes: rows are first gathered into items, then each item is finished and filed
// under its category. An error skips the row or item and the loops go on, so one run can report
// several mistakes; ctx.failed then decides whether anything is written.
bool BuildItems(const BuildContext& ctx) {
    std::vector<Row> rows;
    if (!ReadTables(ctx, "items", "items.txt", rows, true))
        return false;
    LootCatalog catalog;
    std::vector<ItemSource> items;
    for (const Row& row : rows) {
        if (row.Cell(0) == "item") {
            if (row.cells.size() != 2) {
                ctx.Error(row.Where() + ": \"item <name>\" starts an item");
                continue;
            }
            items.emplace_back();
            items.back().start = row;
            items.back().def.name = row.Cell(1);
            continue;
        }
        // Without an open item there is no items.back() to receive the field.
        if (items.empty()) {
            ctx.Error(row.Where() + ": a field before the first \"item\"");
            continue;
        }
        if (!SetField(ctx, row, items.back()))
            ctx.Error(row.Where() + ": unknown field \"" + row.Cell(0) + "\"");
    }
    for (ItemSource& src : items) {
        Row start = src.start;
        LootDef d;
        if (!FinishItem(ctx, src, d))
            continue;
        // Names have to be unique within a category only; a ring and a weapon may share one. The
        // lookup must come before the push, which moves d away.
        if (catalog.GetLootIdx(d.category, d.name) >= 0) {
            ctx.Error(start.Where() + ": item \"" + d.name + "\" is given twice in its category");
            continue;
        }
        // Items keep their source order within a category, and that position is the index the
        // dumper shows.
        catalog.category[d.category].loot.push_back(std::move(d));
    }
    // One error anywhere stops the build here, before the content file is touched.
    if (ctx.failed)
        return false;
    RecordWriter w;
    catalog.Write(w);
    // Read back: what the game cannot read must not leave the tool.
    RecordReader check(w.Bytes(), LootCatalog::LOOT_PATH);
    // Serves the check alone; the bytes written below are those from w.
    LootCatalog back;
    if (!back.Read(check)) {
        ctx.Error(back.loadError);
        return false;
    }
    return WriteContentFile(ctx, LootCatalog::LOOT_PATH, w.Bytes());
}

namespace {

std::string Join(const std::vector<float>& v) {
    std::string s;
    for (float f : v)
        s += (s.empty() ? "" : " ") + FloatText(f);
    return s;
}

// Accepts files by their ".zlx" ending and prints a catalog as text, with types, flags and
// specials as the stored numbers rather than their names.
ContentDumper itemsDumper(
    "item catalog file", [](const std::string& path) { return EndsWith(path, ".zlx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        LootCatalog catalog;
        // When the file could not be read, ok is false and the catalog is not parsed; the message
        // below then names the path instead of a load error.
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
                    // Empty slots are left out but the numbering is kept, so "path 1" can appear
                    // without a "path 0".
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
