#pragma once
#include <array>
#include <string>

// One creed: the suffix of its residents' kinds and the four consumables a
// rest at one of its Aldrenes hands out.
struct CreedDef {
    static constexpr int CONSUMABLE_HP = 0, CONSUMABLE_MP = 1, CONSUMABLE_SLOT_1 = 2, CONSUMABLE_SLOT_2 = 3;
    int ID = 0;
    std::string name;           // its name in Aldrene scripts, empty for none
    std::string altMonsterStr;  // the kind suffix ("_iron" ...)
    std::array<std::string, 4> consumable;
};

// The ten creeds.
class Creeds {
public:
    static constexpr int CREED_NONE = 0, CREED_IRON = 1, CREED_CLERIC = 2, CREED_THREE = 3, CREED_WOODS = 4,
                         CREED_DARK = 5, CREED_SPLENDOR = 6, CREED_UNUSED_1 = 7, CREED_FIRE = 8, CREED_UNUSED_2 = 9;
    static constexpr int TOTAL_CREEDS = 10;
    static constexpr int CREED_LEVEL_APOSTATE = -1, CREED_LEVEL_UNAFFILIATED = 0, CREED_LEVEL_BUFF = 1;
    static constexpr int TOTAL_UNLOCKS = 4;

    inline static std::array<CreedDef, TOTAL_CREEDS> creedDef{};

    static void Init();
    // The creed of a script name ("iron" ...), 0 for none.
    static int FromName(const std::string& name);
    // The kind suffix of a creed, empty outside 1-9.
    static std::string Suffix(int creed);
    // Consumable i of a creed, empty outside the table.
    static std::string Consumable(int creed, int i);
    // A resident kind's creed variant, when the monster catalog has it; else the kind itself.
    static std::string ResidentKind(const std::string& kind, int creed);
};
