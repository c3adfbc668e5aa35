/*
 * Saves and loads a player's equipment as a flat run of values and answers whether an inventory
 * slot is worn. The stream carries no field names, so Write and Read must visit the same fields in
 * the same order with the same types; a change to one needs the matching change in the other and
 * breaks existing records.
 */
#include "player/EquipRecord.h"

#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {

// Three int32 values per slot, in the order ReadSlot takes them back.
void WriteSlot(RecordWriter& w, const EquippedSlot& s) {
    w.WriteInt32(s.catalogIdx);
    w.WriteInt32(s.category);
    w.WriteInt32(s.invIdx);
}

void ReadSlot(RecordReader& r, EquippedSlot& s) {
    s.catalogIdx = r.ReadInt32();
    s.category = r.ReadInt32();
    s.invIdx = r.ReadInt32();
}

}  // namespace

bool EquipRecord::IsEquippedLoot(int s) const {
    // An invIdx counts only while catalogIdx is above -1, so an unequipped slot that still holds
    // an old index doesn't match.
    auto worn = [s](const EquippedSlot& e) { return e.catalogIdx > -1 && e.invIdx == s; };
    if (worn(helm) || worn(armor) || worn(gloves) || worn(boots))
        return true;
    // Both loadout sets are searched, not just the one loadoutIdx selects.
    for (const auto& set : loadout)
        for (const auto& e : set)
            if (worn(e)) return true;
    for (const auto& e : consumable)
        if (worn(e)) return true;
    for (const auto& e : incantation)
        if (worn(e)) return true;
    for (const auto& e : ring)
        if (worn(e)) return true;
    return false;
}

void EquipRecord::Write(RecordWriter& w) const {
    WriteSlot(w, helm);
    WriteSlot(w, armor);
    WriteSlot(w, gloves);
    WriteSlot(w, boots);
    for (const auto& set : loadout)
        for (const auto& s : set) WriteSlot(w, s);
    for (const auto& s : consumable) WriteSlot(w, s);
    for (const auto& s : incantation) WriteSlot(w, s);
    for (const auto& s : ring) WriteSlot(w, s);
    for (bool b : twoHanded) w.WriteBoolean(b);
    w.WriteInt32(selConsumable);
    w.WriteInt32(selIncantation);
    w.WriteInt32(selectedUseRow);
    w.WriteInt32(loadoutIdx);
}

bool EquipRecord::Read(RecordReader& r) {
    ReadSlot(r, helm);
    ReadSlot(r, armor);
    ReadSlot(r, gloves);
    ReadSlot(r, boots);
    for (auto& set : loadout)
        for (auto& s : set) ReadSlot(r, s);
    for (auto& s : consumable) ReadSlot(r, s);
    for (auto& s : incantation) ReadSlot(r, s);
    for (auto& s : ring) ReadSlot(r, s);
    for (auto& b : twoHanded) b = r.ReadBoolean();
    selConsumable = r.ReadInt32();
    selIncantation = r.ReadInt32();
    selectedUseRow = r.ReadInt32();
    loadoutIdx = r.ReadInt32();
    // Not part of the record, so it is cleared rather than left pointing at an item from before
    // the load.
    usePickerConsumableInvIdx = -1;
    // Checked once, after all the reads; on false the fields have already been overwritten, so the
    // caller must not keep using them.
    if (!r.Ok())
        return false;
    if (loadoutIdx != 0 && loadoutIdx != 1) {
        r.Fail("loadout set " + std::to_string(loadoutIdx) + " is not 0 or 1");
        return false;
    }
    return true;
}
