#pragma once
#include <array>

#include "content/Triggers.h"

// The weapon move families of the melee triggers: a trigger such as
// TRIGGER_STRONGBACK_AXE is the STRONGBACK_ move of the AXE. The combat
// tables are written over these families and weapons, so each is looked up
// once here instead of listing a hundred trigger names in every table.
class TriggerKinds {
public:
    // Move families.
    static constexpr int FAMILY_NONE = -1;
    static constexpr int FAMILY_SLASH = 0, FAMILY_SLASHBACK = 1, FAMILY_STRONG = 2, FAMILY_STRONGBACK = 3,
                         FAMILY_SLASHBIT = 4, FAMILY_STRONGBIT = 5, FAMILY_UPPER = 6, FAMILY_SLAM = 7,
                         FAMILY_BLAST = 8;
    static constexpr int TOTAL_FAMILIES = 9;
    // Weapon words, in the order the tables list them.
    static constexpr int WEAPON_NONE = -1;
    static constexpr int SWORD = 0, DAGGER = 1, HALBERD = 2, AXE = 3, GREATSWORD = 4, GREATAXE = 5, GREATHAMMER = 6,
                         MACE = 7, SPEAR = 8, WHIP = 9;
    static constexpr int TOTAL_WEAPONS = 10;

    // FAMILY_NONE / WEAPON_NONE for a trigger outside the weapon move families.
    static int Family(int trigger);
    static int Weapon(int trigger);
    // Light moves (SLASH_, SLASHBACK_, SLASHBIT_), heavy moves (STRONG_,
    // STRONGBACK_, STRONGBIT_) and launchers (UPPER_, SLAM_, BLAST_).
    static bool IsLight(int trigger);
    static bool IsStrong(int trigger);
    static bool IsLauncher(int trigger);
    // One of SLASH_, SLASHBACK_, STRONG_, STRONGBACK_ (the four swing families).
    static bool IsSwing4(int trigger);
    // One of the six slash and strong families (the four swings and the two "BIT" families).
    static bool IsSwing6(int trigger);

private:
    struct Entry {
        signed char family = FAMILY_NONE;
        signed char weapon = WEAPON_NONE;
    };
    static const std::array<Entry, Triggers::TOTAL_TRIGGERS>& Table();
    static Entry Get(int trigger);
};
