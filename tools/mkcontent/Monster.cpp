// Monster catalog: content-src/monsters/monsters.txt -> "monsters/data/monsters.zox".
//
// The source is a list of kinds, each starting with "kind <name>" and followed
// by "<field> <value>" lines named after the MonsterDef fields; fields left out
// keep their defaults. "title" and "desc" are the English texts (other
// languages show them until translated); "drop <rate> <item key> <count>" fills
// the next of the six drop slots. type, flags, creature, ai and the reaches
// take a number or a lower-case name ("monster", "skeleton", "soldier", "lunge").
// "like <kind>", as a kind's first field, starts it as a copy of a kind given
// before it (its texts and drops too), so a family of kinds that differ in a
// few fields names only those.
#include <variant>
#include <vector>

#include "content/MonsterCatalog.h"
#include "mkcontent/Catalogs.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

using namespace catalogs;

namespace {

using Names = std::vector<std::string>;
// A name stands for its position in its list: SetField stores the index and FieldText turns it
// back into the name. The order is therefore part of the data, and a new name goes at the end,
// since one put in the middle shifts the numbers of those after it.
const Names TYPE_NAMES = {"npc", "monster", "chest", "switch", "tripwire", "trap", "destructible_trap", "critter", "mimic"};
const Names FLAGS_NAMES = {"none", "follower", "friendly", "obelisk", "sack", "ship_battle", "blind", "rune_priest", "horsehead"};
const Names CREATURE_NAMES = {"human", "zombie", "demon", "insect", "blob", "metal", "stone", "skeleton", "ghost"};
const Names REACH_NAMES = {"close", "melee", "reach", "lunge", "thrown", "ranged"};
// Names are looked up per field, so one word can give different numbers: "blob" is 9 here and 4 in
// CREATURE_NAMES.
const Names AI_NAMES = {"none",     "soldier",     "archer",      "bull",       "shroud",       "rags",       "dog",
                        "knight",   "wraith",      "blob",        "raider",     "sorceror",     "bat",        "dragon",
                        "fiend",    "hawk",        "imp",         "tortured",   "torture_tree", "skull",      "witch",
                        "gas_bag",  "bandages",    "lake_witch",  "leap_melee", "lich",         "inquisitor", "hangman",
                        "eyeball",  "horseman",    "orul_bat",    "crow",       "ruin_ghost",   "ruin_knight", "ruin_axe",
                        "cult",     "squidmimic",  "skeleton_archer", "skeleton_rags", "skeleton_soldier"};

using Member = std::variant<std::string MonsterDef::*, int MonsterDef::*, float MonsterDef::*, bool MonsterDef::*>;
// Ties a keyword of the source to a MonsterDef member. The pointer type held in the variant
// decides how the text is parsed and printed, so SetField and FieldText both work from the one
// table.
struct Field {
    const char* name;
    Member member;
    // Null for a plain value. When set, an int member takes these names as well as numbers.
    const Names* names = nullptr;
};

// The keyword is the member's own spelling, so renaming a MonsterDef member also renames the field
// that monsters.txt has to use.
#define F(x) Field{#x, &MonsterDef::x}
#define N(x, n) Field{#x, &MonsterDef::x, &n}
// Reading finds a field by name, so the order matters only to the dump, which prints its lines in
// this order. A new MonsterDef member needs an entry here, or the builder reports it as unknown
// and the dump leaves it out.
const std::vector<Field> FIELDS = {
    F(def), F(texture), F(boxWidth), F(boxHeight), F(phaseThresh), F(crazeThresh),
    F(helm), F(armor), F(gloves), F(boots), F(weapon), F(shield),
    F(stepSnd), F(jabSnd), F(fierceSnd), F(hitSnd), F(growlSnd), F(laughSnd), F(dieSnd), F(screamSnd),
    F(hair), F(hairColor), F(beard), F(beardColor), F(skinIdx), F(skinClass), F(eyes),
    F(hp), F(attack), F(defense), F(poise), F(stamina), F(poiseAttack), F(blockReduce), F(blockDeflect),
    F(blockDmgReduce), F(blockMagReduce), F(runSpeed),
    F(fireDef), F(litDef), F(bladedDef), F(poisonDef), F(holyDef), F(darkDef),
    F(orul), N(ai, AI_NAMES), N(type, TYPE_NAMES), N(flags, FLAGS_NAMES), N(creature, CREATURE_NAMES),
    F(giant), F(hover), F(slowBack), F(bestiary), F(fadeLayer),
    F(attackAnim), F(strongAnim), F(specialAnim),
    N(attackReach, REACH_NAMES), N(strongReach, REACH_NAMES), N(specialReach, REACH_NAMES),
    F(idleAnim), F(runAnim), F(runStartAnim), F(runEndAnim), F(blockAnim), F(blockInAnim), F(blockOutAnim),
    F(blockAdvAnim), F(blockRetAnim), F(blockAbsAnim),
};
#undef F
#undef N

// Joins the cells after the keyword with single spaces and then resolves escapes: {"title", "Old",
// "Guard"} gives "Old Guard". A row with nothing but its keyword gives an empty string, which
// clears a text field copied by "like".
std::string Rest(const Row& row) {
    std::string s;
    for (size_t i = 1; i < row.cells.size(); ++i)
        s += (i > 1 ? " " : "") + row.cells[i];
    return Unescape(s);
}

// Tries the member types in turn and writes the value straight into m. BuildMonsters ignores the
// result and goes by ctx.failed once the rows are done.
bool SetField(const BuildContext& ctx, const Row& row, MonsterDef& m, const Field& f) {
    const std::string text = Rest(row);
    if (auto p = std::get_if<std::string MonsterDef::*>(&f.member)) {
        m.*(*p) = text;
        return true;
    }
    if (auto p = std::get_if<float MonsterDef::*>(&f.member))
        return ToFloat(ctx, row, text, f.name, m.*(*p));
    if (auto p = std::get_if<bool MonsterDef::*>(&f.member)) {
        // Strict on purpose: "true" or "yes" is an error here, not a silent false.
        if (text != "0" && text != "1") {
            ctx.Error(row.Where() + ": " + f.name + " is 0 or 1");
            return false;
        }
        m.*(*p) = text == "1";
        return true;
    }
    // Int is the one type left of the four, so std::get cannot throw here. A fifth type in Member
    // needs its own branch above this line.
    int& v = m.*std::get<int MonsterDef::*>(f.member);
    if (f.names)
        for (size_t i = 0; i < f.names->size(); ++i)
            if ((*f.names)[i] == text) {
                v = static_cast<int>(i);
                return true;
            }
    // Reached when no name matched or the field has no names, so "ai bat" and "ai 12" store the
    // same value.
    return ToInt(ctx, row, text, f.name, v);
}

}  // namespace

// Builds the kinds in the order of the source, which becomes their index in the catalog. A bad row
// is reported and skipped so that one run can show several mistakes; the file is written only
// after the whole source has passed and the packed bytes have been read back.
bool BuildMonsters(const BuildContext& ctx) {
    std::vector<Row> rows;
    if (!ReadTables(ctx, "monsters", "monsters.txt", rows, true))
        return false;
    MonsterCatalog catalog;
    // The next free drop slot of the current kind; it has to be set again whenever a kind starts
    // or is copied.
    int drops = 0;
    const Row* kindRow = nullptr;   // the row that started the current kind
    // The catalog's name index is made when a catalog is read, so kinds under
    // construction are looked up by name here.
    auto indexOf = [&](const std::string& name) {
        // Returns -1 for an unknown name. The kind being filled is already in the list, so its own
        // name is found too.
        for (size_t i = 0; i < catalog.catalog.size(); i++)
            if (catalog.catalog[i].name == name) return int(i);
        return -1;
    };
    for (const Row& row : rows) {
        const std::string& key = row.Cell(0);
        if (key == "kind") {
            if (row.cells.size() != 2) {
                ctx.Error(row.Where() + ": \"kind <name>\" starts a kind");
                continue;
            }
            if (indexOf(row.Cell(1)) >= 0) {
                ctx.Error(row.Where() + ": kind \"" + row.Cell(1) + "\" is given twice");
                continue;
            }
            catalog.catalog.emplace_back();
            catalog.catalog.back().name = row.Cell(1);
            kindRow = &row;
            drops = 0;
            continue;
        }
        if (catalog.catalog.empty()) {
            ctx.Error(row.Where() + ": a field before the first \"kind\"");
            continue;
        }
        // Fields go to the kind added last. The reference is taken anew for each row because
        // emplace_back may move the kinds.
        MonsterDef& m = catalog.catalog.back();
        if (key == "like") {
            const int base = row.cells.size() == 2 ? indexOf(row.Cell(1)) : -1;
            // The second test refuses a kind that names itself: with three kinds so far, the
            // current one has index 2, and 2 + 1 equals the size.
            if (base < 0 || base + 1 == int(catalog.catalog.size())) {
                ctx.Error(row.Where() + ": \"like <kind>\" names a kind given before this one");
                continue;
            }
            // Rows lie side by side in the vector, so the pointer test means "directly after the
            // kind row". Later on, the copy would wipe out fields already set.
            if (&row != kindRow + 1) {
                ctx.Error(row.Where() + ": \"like\" comes first in a kind, before its own fields");
                continue;
            }
            // The assignment replaces the whole definition, name included, so the kind's own name
            // is kept aside and put back.
            const std::string name = m.name;
            m = catalog.catalog[size_t(base)];
            m.name = name;
            // Counts the copied drops up to the first empty slot. If the base has two, the next
            // "drop" row fills the third slot, so such a kind adds to the inherited drops and
            // cannot replace them.
            drops = 0;
            while (drops < MonsterDef::TOTAL_MONSTER_DROPS && !m.monsterDrop[size_t(drops)].dropLoot.empty()) drops++;
        } else if (key == "title" || key == "desc") {
            (key == "title" ? m.title : m.desc).fill(Rest(row));
        } else if (key == "drop") {
            // Parsed into a local first, so a bad number leaves both the slot and the counter as
            // they were.
            MonsterDrop d;
            if (row.cells.size() != 4 || drops >= MonsterDef::TOTAL_MONSTER_DROPS) {
                ctx.Error(row.Where() + ": \"drop <rate> <item key> <count>\", at most six per kind");
                continue;
            }
            d.dropLoot = row.Cell(2);
            if (ToFloat(ctx, row, row.Cell(1), "drop rate", d.dropRate) &&
                ToInt(ctx, row, row.Cell(3), "drop count", d.dropCount))
                m.monsterDrop[drops++] = d;
        } else {
            const Field* field = nullptr;
            for (const Field& f : FIELDS)
                if (key == f.name)
                    field = &f;
            if (!field)
                ctx.Error(row.Where() + ": unknown field \"" + key + "\"");
            else
                SetField(ctx, row, m, *field);
        }
    }
    // Nothing is packed or written once an error has been reported.
    if (ctx.failed)
        return false;
    RecordWriter w;
    catalog.Write(w);
    // Reads the packed bytes back with the catalog's own reader before they reach the disk, so a
    // catalog that its reader refuses stops the build here.
    RecordReader check(w.Bytes(), MonsterCatalog::MONSTERS_PATH);
    MonsterCatalog back;
    if (!back.Read(check)) {
        ctx.Error(back.loadError);
        return false;
    }
    return WriteContentFile(ctx, MonsterCatalog::MONSTERS_PATH, w.Bytes());
}

namespace {

// The reverse of SetField, with Escape matching the Unescape in Rest.
std::string FieldText(const MonsterDef& m, const Field& f) {
    if (auto p = std::get_if<std::string MonsterDef::*>(&f.member))
        return Escape(m.*(*p));
    if (auto p = std::get_if<float MonsterDef::*>(&f.member))
        return FloatText(m.*(*p));
    if (auto p = std::get_if<bool MonsterDef::*>(&f.member))
        return m.*(*p) ? "1" : "0";
    int v = m.*std::get<int MonsterDef::*>(f.member);
    // A value outside the name list is printed as a number, which SetField accepts as well.
    if (f.names && v >= 0 && v < static_cast<int>(f.names->size()))
        return (*f.names)[v];
    return std::to_string(v);
}

// The constructor takes a label, a test for the paths this dumper handles and the function that
// appends the text to out.
ContentDumper monstersDumper(
    "monster catalog file", [](const std::string& path) { return EndsWith(path, ".zox"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        MonsterCatalog catalog;
        // Read is skipped when the file could not be opened, and ok then picks the message that
        // fits.
        if (!ok || !catalog.Read(r)) {
            out += (ok ? catalog.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        out += "# " + std::to_string(catalog.catalog.size()) + " kinds\n";
        for (size_t i = 0; i < catalog.catalog.size(); ++i) {
            const MonsterDef& m = catalog.catalog[i];
            out += "\n# monster index " + std::to_string(i) + "\nkind " + m.name + "\n";
            out += LanguageLines("# ", m.title, m.desc);
            // Prints fields at their defaults too, so a kind made with "like" comes out in full,
            // without a trace of its base.
            for (const Field& f : FIELDS)
                out += std::string(f.name) + " " + FieldText(m, f) + "\n";
            for (const MonsterDrop& d : m.monsterDrop)
                if (!d.dropLoot.empty() || d.dropRate != 0 || d.dropCount != 0)
                    out += "drop " + FloatText(d.dropRate) + " " + d.dropLoot + " " + std::to_string(d.dropCount) + "\n";
        }
        return true;
    });

}  // namespace
