/*
 * Sorts trigger ids into a move family and a weapon by splitting their names once into a table.
 * Family and Weapon read that table through Get, which bounds the id, and the Is... tests compare
 * the family number. An id out of range or a name that does not split keeps the -1 defaults, so
 * each test answers false for it.
 */
#include "world/combat/TriggerKinds.h"

#include <string_view>

namespace {

// The position in each list is the number stored in the table, so both lists must keep the order
// of the constants in the header.
constexpr std::string_view FAMILY_PREFIX[TriggerKinds::TOTAL_FAMILIES] = {
    "TRIGGER_SLASH_", "TRIGGER_SLASHBACK_", "TRIGGER_STRONG_", "TRIGGER_STRONGBACK_", "TRIGGER_SLASHBIT_",
    "TRIGGER_STRONGBIT_", "TRIGGER_UPPER_", "TRIGGER_SLAM_", "TRIGGER_BLAST_"};
constexpr std::string_view WEAPON_WORD[TriggerKinds::TOTAL_WEAPONS] = {
    "SWORD", "DAGGER", "HALBERD", "AXE", "GREATSWORD", "GREATAXE", "GREATHAMMER", "MACE", "SPEAR", "WHIP"};

}  // namespace

// Built on the first call and kept; Triggers::GetName must be usable by then.
const std::array<TriggerKinds::Entry, Triggers::TOTAL_TRIGGERS>& TriggerKinds::Table() {
    static const std::array<Entry, Triggers::TOTAL_TRIGGERS> table = [] {
        std::array<Entry, Triggers::TOTAL_TRIGGERS> t{};
        for (int id = 0; id < Triggers::TOTAL_TRIGGERS; ++id) {
            std::string_view name = Triggers::GetName(id);
            for (int f = 0; f < TOTAL_FAMILIES; ++f) {
                // The trailing underscore keeps families apart: TRIGGER_SLASHBACK_AXE does not
                // start with TRIGGER_SLASH_.
                if (!name.starts_with(FAMILY_PREFIX[f]))
                    continue;
                std::string_view rest = name.substr(FAMILY_PREFIX[f].size());
                for (int w = 0; w < TOTAL_WEAPONS; ++w) {
                    if (rest == WEAPON_WORD[w]) {
                        t[id].family = static_cast<signed char>(f);
                        t[id].weapon = static_cast<signed char>(w);
                    }
                }
            }
        }
        return t;
    }();
    return table;
}

TriggerKinds::Entry TriggerKinds::Get(int trigger) {
    if (trigger < 0 || trigger >= Triggers::TOTAL_TRIGGERS)
        return {};
    return Table()[trigger];
}

int TriggerKinds::Family(int trigger) {
    return Get(trigger).family;
}

int TriggerKinds::Weapon(int trigger) {
    return Get(trigger).weapon;
}

bool TriggerKinds::IsLight(int trigger) {
    int f = Family(trigger);
    return f == FAMILY_SLASH || f == FAMILY_SLASHBACK || f == FAMILY_SLASHBIT;
}

bool TriggerKinds::IsStrong(int trigger) {
    int f = Family(trigger);
    return f == FAMILY_STRONG || f == FAMILY_STRONGBACK || f == FAMILY_STRONGBIT;
}

bool TriggerKinds::IsLauncher(int trigger) {
    int f = Family(trigger);
    return f == FAMILY_UPPER || f == FAMILY_SLAM || f == FAMILY_BLAST;
}

// A range test that relies on the four swing families being numbered 0 to 3.
bool TriggerKinds::IsSwing4(int trigger) {
    int f = Family(trigger);
    return f >= FAMILY_SLASH && f <= FAMILY_STRONGBACK;
}

bool TriggerKinds::IsSwing6(int trigger) {
    int f = Family(trigger);
    return f >= FAMILY_SLASH && f <= FAMILY_STRONGBIT;
}
