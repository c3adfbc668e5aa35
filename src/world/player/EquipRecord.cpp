/*
 * Carries a character's equipment between the live CharEquipment, a plain record and the save
 * stream. Saving goes through CopyFrom and then Write; loading goes through Read, which ends in
 * Repair, and then CopyTo. The stream holds bare values without names or tags, so Write and Read
 * must visit the fields in exactly the same order.
 */
#include "world/player/EquipRecord.h"

#include "world/combat/CharEquipment.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "core/GameConsole.h"

#include <string>

namespace {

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

namespace {

// The two overloads let CopySlots serve both directions, the argument types choosing between them.
// Towards the live slot the three indices are assigned one by one, so anything else it holds stays
// as it is.
void Copy(EquippedSlot& to, const CharEquipment::EquippedLoot& from) { to = EquippedSlot{from.catalogIdx, from.category, from.invIdx}; }
void Copy(CharEquipment::EquippedLoot& to, const EquippedSlot& from) {
    to.catalogIdx = from.catalogIdx;
    to.category = from.category;
    to.invIdx = from.invIdx;
}

// The loops run to the destination's sizes, so the source's arrays must be at least as long. A new
// field has to be added here as well as in Write and Read.
template <class To, class From>
void CopySlots(To& to, const From& from) {
    Copy(to.helm, from.helm);
    Copy(to.armor, from.armor);
    Copy(to.gloves, from.gloves);
    Copy(to.boots, from.boots);
    for (size_t set = 0; set < to.loadout.size(); set++)
        for (size_t i = 0; i < to.loadout[set].size(); i++) Copy(to.loadout[set][i], from.loadout[set][i]);
    for (size_t i = 0; i < to.consumable.size(); i++) Copy(to.consumable[i], from.consumable[i]);
    for (size_t i = 0; i < to.incantation.size(); i++) Copy(to.incantation[i], from.incantation[i]);
    for (size_t i = 0; i < to.ring.size(); i++) Copy(to.ring[i], from.ring[i]);
    to.twoHanded = from.twoHanded;
    to.selConsumable = from.selConsumable;
    to.selIncantation = from.selIncantation;
    to.selectedUseRow = from.selectedUseRow;
    to.loadoutIdx = from.loadoutIdx;
}

}  // namespace

void EquipRecord::CopyFrom(const CharEquipment& e) { CopySlots(*this, e); }

void EquipRecord::CopyTo(CharEquipment& e) const {
    CopySlots(e, *this);
    e.usePickerConsumableInvIdx = -1;
}

// The size adds up to BYTES: 4 worn slots, 6 in the loadouts, 6 consumables, 6 incantations and 4
// rings make 26 slots of 12 bytes, or 312; two booleans add 2 and four integers 16, giving 330.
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
    // Checking the size before the first read leaves the record untouched when the data is too
    // short.
    if (!r.CanHold(BYTES, 1)) {
        r.Fail("equipment record cut short");
        return false;
    }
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
    // A failure here returns before Repair, so the fields may hold unchecked values and must not
    // be used.
    if (!r.Ok())
        return false;
    Repair();
    return true;
}

// Works on the record in place and gathers its notes into one string, so a badly damaged record
// still prints a single line and a sound one prints nothing.
void EquipRecord::Repair() {
    std::string repaired;
    auto note = [&](const std::string& what) { repaired += (repaired.empty() ? "" : "; ") + what; };
    // The selections index fixed arrays: a value outside is brought to the nearest end.
    auto clampField = [&](int& v, int total, const char* what) {
        if (v >= 0 && v < total)
            return;
        // The note is made before the change, so it shows the value found. A loadoutIdx of 7 is
        // reported and becomes 1; -3 becomes 0.
        note(std::string(what) + " " + std::to_string(v) + " is outside 0-" + std::to_string(total - 1));
        v = v < 0 ? 0 : total - 1;
    };
    clampField(loadoutIdx, LOADOUT_TOTAL, "loadoutIdx");
    clampField(selConsumable, CONSUMABLE_TOTAL, "selConsumable");
    clampField(selIncantation, INCANTATION_TOTAL, "selIncantation");
    clampField(selectedUseRow, 2, "selectedUseRow");
    // An inventory index that cannot name an inventory entry wears nothing.
    int emptied = 0;
    auto checkSlot = [&](EquippedSlot& s) {
        if (s.invIdx >= -1 && s.invIdx < INVENTORY_SIZE)
            return;
        // The whole slot is reset, not just its inventory index, so no catalog index or category
        // remains for an item that is not there.
        s = EquippedSlot{};
        emptied++;
    };
    // Pointers are listed because a list of the slots themselves would hold copies, and the repair
    // would be lost.
    for (EquippedSlot* s : {&helm, &armor, &gloves, &boots}) checkSlot(*s);
    for (auto& set : loadout)
        for (auto& s : set) checkSlot(s);
    for (auto& s : consumable) checkSlot(s);
    for (auto& s : incantation) checkSlot(s);
    for (auto& s : ring) checkSlot(s);
    if (emptied > 0)
        note(std::to_string(emptied) + " slot(s) with an inventory index outside -1-" + std::to_string(INVENTORY_SIZE - 1) +
             " emptied");
    if (!repaired.empty())
        GameConsole::WriteLine("Equipment record: " + repaired);
}
