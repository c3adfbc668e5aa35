#pragma once
#include <array>

class CharEquipment;
class RecordReader;
class RecordWriter;

// One equipment slot: a catalog index and category, and the inventory slot
// the item lies in (-1 for none). In a loadout's slot 1 a catalog index of
// 128 or more names an off-hand weapon.
struct EquippedSlot {
    int catalogIdx = -1;
    int category = -1;
    int invIdx = -1;
};

// The bytes of a character's equipment as the save file holds them (330
// bytes): what the hero wears and wields, and the quick rows. Plain data, so
// a save job's copy never refers to a live character.
struct EquipRecord {
    static constexpr int LOADOUT_TOTAL = 2, LOADOUT_ITEMS = 3;
    static constexpr int CONSUMABLE_TOTAL = 6, INCANTATION_TOTAL = 6, RING_TOTAL = 4;
    static constexpr int LOADOUT_OFFHAND_WEAP_IDX = 128;
    static constexpr int SELECTED_USE_CONSUMABLE = 0, SELECTED_USE_INCANTATION = 1;
    static constexpr int BYTES = 330;
    static constexpr int INVENTORY_SIZE = 1024;

    EquippedSlot helm, armor, gloves, boots;
    std::array<std::array<EquippedSlot, LOADOUT_ITEMS>, LOADOUT_TOTAL> loadout{};
    std::array<EquippedSlot, CONSUMABLE_TOTAL> consumable{};
    std::array<EquippedSlot, INCANTATION_TOTAL> incantation{};
    std::array<EquippedSlot, RING_TOTAL> ring{};
    std::array<bool, LOADOUT_TOTAL> twoHanded{};
    int selConsumable = 0;
    int selIncantation = 0;
    int selectedUseRow = SELECTED_USE_CONSUMABLE;
    int loadoutIdx = 0;

    // The current set, clamped so that a damaged index never reads outside.
    int SafeLoadoutIdx() const { return loadoutIdx == 1 ? 1 : 0; }

    // The saved slots and selections of a character's equipment, and back
    // (the item in use is cleared; looks are not part of the record).
    void CopyFrom(const CharEquipment& e);
    void CopyTo(CharEquipment& e) const;

    void Write(RecordWriter& w) const;
    // Reads the 330 bytes; false only when the record is cut short. Values
    // outside their ranges are repaired (Repair) with one console line.
    bool Read(RecordReader& r);
    // Selections outside their arrays go to the nearest end; a slot whose
    // inventory index is outside -1 to 1023 is emptied.
    void Repair();
};
