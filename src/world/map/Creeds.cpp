/*
 * Holds a fixed table of creeds and answers lookups by name or index. Init fills creedDef; the
 * lookups call EnsureInit first, so no separate start-up call is needed, and ResidentKind gets
 * there through Suffix. Unknown names and indices out of range give 0 or an empty string.
 */
#include "world/map/Creeds.h"

#include "content/MonsterCatalog.h"
#include "content/Catalogs.h"

void Creeds::Init() {
    struct Row {
        const char* name;
        const char* items[4];
    };
    // Rows are read by position, so their order must match the CREED_ constants; row 0 stays blank
    // for no creed.
    static const Row ROWS[TOTAL_CREEDS] = {
        {"", {"", "", "", ""}},
        {"iron", {"roll", "mana_crystal", "buff_aldrlit", "horn_aldr_will"}},
        {"cleric", {"water", "mana_cloth", "potion_holy", "buff_aldrholy"}},
        {"three", {"potion", "mana_mead", "buff_aldrfire", "buff_threelit"}},
        {"woods", {"heal_herb", "mana_herb", "buff_aldrpoison", "throw_w_dagger/25"}},
        {"dark", {"blood_vial", "black_orul", "buff_aldrdark", "blood_pot/3"}},
        {"splendor", {"red_wine", "blue_wine", "gold_wine", "cleansing_cloth/2"}},
        {"fool", {"potion", "mana_mead", "buff_aldrfire", "buff_threelit"}},
        {"fire", {"fire_flask", "blue_sky", "buff_crystal", "buff_aldrfocus"}},
        {"bones", {"potion", "mana_mead", "buff_aldrfire", "buff_threelit"}},
    };
    for (int i = 0; i < TOTAL_CREEDS; i++) {
        CreedDef& d = creedDef[size_t(i)];
        d.ID = i;
        d.name = ROWS[i].name;
        d.altMonsterStr = i == 0 ? std::string() : std::string("_") + ROWS[i].name;
        for (int k = 0; k < 4; k++)
            d.consumable[size_t(k)] = ROWS[i].items[k];
    }
}

namespace {
void EnsureInit() {
    // Tests entry 1 because entry 0 has an empty name even after Init.
    if (Creeds::creedDef[1].name.empty())
        Creeds::Init();
}
}   // namespace

int Creeds::FromName(const std::string& name) {
    EnsureInit();
    if (name.empty())
        return 0;
    for (int i = 1; i < TOTAL_CREEDS; i++)
        if (creedDef[size_t(i)].name == name)
            return i;
    return 0;
}

std::string Creeds::Suffix(int creed) {
    EnsureInit();
    return creed >= 1 && creed < TOTAL_CREEDS ? creedDef[size_t(creed)].altMonsterStr : std::string();
}

std::string Creeds::Consumable(int creed, int i) {
    EnsureInit();
    return creed >= 0 && creed < TOTAL_CREEDS && i >= 0 && i < 4 ? creedDef[size_t(creed)].consumable[size_t(i)]
                                                                   : std::string();
}

std::string Creeds::ResidentKind(const std::string& kind, int creed) {
    // A creed without a suffix leaves own equal to kind, which skips the catalog lookup; with
    // creed 1, own is the kind followed by _iron.
    const std::string own = kind + Suffix(creed);
    if (own != kind && Catalogs::monsterCatalog && Catalogs::monsterCatalog->GetIdxFromString(own) > -1)
        return own;
    return kind;
}
