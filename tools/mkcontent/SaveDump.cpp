// `mkcontent dump` of a save slot file ("savedata/datN.slv"): the version
// and every field of the player record by name. A damaged file is refused
// with the byte offset and the field where reading stopped.
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/RecordReader.h"
#include "mkcontent/Tool.h"
#include "world/player/PlayerSave.h"
#include "world/player/SaveSlotFile.h"

namespace {

// Six significant digits at most, without trailing zeros: 1.5 prints as 1.5 and 0.123456789 as
// 0.123457. Two floats that differ only past the sixth digit look the same in a dump, so the text
// cannot stand in for the stored bytes.
std::string F(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Each element passes through int before it is printed, so byte-sized entries come out as numbers
// and bools as 0 or 1; an element type wider than int would be cut down here. {3, 0, 7} gives "3 0
// 7", and an empty array gives an empty string.
template <class A>
std::string List(const A& a) {
    std::string s;
    for (int v : a) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

// Long, mostly empty arrays: the entries that are set, as index:value.
template <class A>
std::string Sparse(const A& a) {
    std::string s;
    // The index printed is the place in the full array, so skipped zeros leave gaps: {0, 5, 0, 2}
    // gives "1:5 3:2".
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != 0) s += (s.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(a[i]);
    return s.empty() ? "(none)" : s;
}

// Returns a whole indented line with its own newline, so callers join the results without adding
// one. Callers that build `name` on the spot pass c_str() of a temporary string; that is valid
// because the temporary lives until the end of the calling statement.
std::string Slot(const char* name, const EquippedSlot& s) {
    return std::string("  ") + name + " catalogIdx " + std::to_string(s.catalogIdx) + " category " +
           std::to_string(s.category) + " invIdx " + std::to_string(s.invIdx) + "\n";
}

// Works on a record that has been read completely, and appends to what DumpSlot already put in
// `out`. Single values and short arrays take one line through the `line` helper; the groups
// further down write a heading and then indented lines.
void DumpRecord(const PlayerSave& s, std::string& out) {
    auto line = [&](const std::string& name, const std::string& value) { out += name + " " + value + "\n"; };
    // The quotes make an empty name or spaces at its ends visible. A quote inside the name is
    // printed as it is, not escaped.
    line("name", "\"" + s.name + "\"");
    line("hardcore", s.hardcore ? "true" : "false");
    line("kills", std::to_string(s.kills));
    line("deaths", std::to_string(s.deaths));
    line("aldreneRestCount", std::to_string(s.aldreneRestCount));
    line("corruption", std::to_string(s.corruption));
    line("challengeType", std::to_string(s.challengeType));
    line("elapsedTimeTicks", std::to_string(s.elapsedTimeTicks));
    line("playthroughNumber", std::to_string(s.playthroughNumber));
    line("lastAldreneIdx", std::to_string(s.lastAldreneIdx));
    line("currentCreedIdx", std::to_string(s.currentCreedIdx));
    line("respawnLoc", F(s.respawnLoc.X) + " " + F(s.respawnLoc.Y));
    line("aldreneRespawnLoc", F(s.aldreneRespawnLoc.X) + " " + F(s.aldreneRespawnLoc.Y));
    line("level", std::to_string(s.level));
    line("itemClass", List(s.itemClass));
    line("treeUnlocks", Sparse(s.treeUnlocks));
    line("classUnlocks", List(s.classUnlocks));
    line("creedStanding", List(s.creedStanding));
    // A list of lists on one line: numbers are parted by spaces and the inner lists by bars, so
    // {1, 0} and {0, 1} print as "1 0 | 0 1".
    std::string unlocks;
    for (const auto& c : s.creedUnlocks) unlocks += (unlocks.empty() ? "" : " | ") + List(c);
    line("creedUnlocks", unlocks);
    line("creedLevel", List(s.creedLevel));
    line("npcStanding", List(s.npcStanding));
    line("expungedCount", std::to_string(s.expungedCount));
    line("orul", std::to_string(s.orul));
    line("gold", std::to_string(s.gold));
    line("skinIdx", std::to_string(s.skinIdx));
    line("skinClass", std::to_string(s.skinClass));
    line("hair", std::to_string(s.hair));
    line("hairColor", std::to_string(s.hairColor));
    line("beard", std::to_string(s.beard));
    line("beardColor", std::to_string(s.beardColor));
    line("eyeColor", std::to_string(s.eyeColor));

    const EquipRecord& e = s.equipment;
    out += "equipment\n";
    out += Slot("helm", e.helm) + Slot("armor", e.armor) + Slot("gloves", e.gloves) + Slot("boots", e.boots);
    // The row label carries both indexes, set first and then the item in it, in the same order as
    // the array is indexed: loadout[1][2] is item 2 of set 1.
    for (int set = 0; set < EquipRecord::LOADOUT_TOTAL; set++)
        for (int i = 0; i < EquipRecord::LOADOUT_ITEMS; i++)
            out += Slot(("loadout[" + std::to_string(set) + "][" + std::to_string(i) + "]").c_str(), e.loadout[set][i]);
    for (int i = 0; i < EquipRecord::CONSUMABLE_TOTAL; i++)
        out += Slot(("consumable[" + std::to_string(i) + "]").c_str(), e.consumable[i]);
    for (int i = 0; i < EquipRecord::INCANTATION_TOTAL; i++)
        out += Slot(("incantation[" + std::to_string(i) + "]").c_str(), e.incantation[i]);
    for (int i = 0; i < EquipRecord::RING_TOTAL; i++)
        out += Slot(("ring[" + std::to_string(i) + "]").c_str(), e.ring[i]);
    out += "  twoHanded " + std::to_string(e.twoHanded[0]) + " " + std::to_string(e.twoHanded[1]) + "\n";
    out += "  selConsumable " + std::to_string(e.selConsumable) + "\n";
    out += "  selIncantation " + std::to_string(e.selIncantation) + "\n";
    out += "  selectedUseRow " + std::to_string(e.selectedUseRow) + "\n";
    out += "  loadoutIdx " + std::to_string(e.loadoutIdx) + "\n";

    // The filled slots are counted in a pass of their own because the heading with the count comes
    // before the list; has_value() adds 0 or 1 for each slot.
    int items = 0;
    for (const auto& i : s.inventory) items += i.has_value();
    out += "inventory " + std::to_string(items) + " of " + std::to_string(s.inventory.size()) + " slots\n";
    for (size_t i = 0; i < s.inventory.size(); i++) {
        const auto& it = s.inventory[i];
        // Empty slots are left out but the index still counts them. With slots 0 and 3 filled out
        // of four, the heading says "2 of 4 slots" and the rows are [0] and [3].
        if (!it) continue;
        out += "  [" + std::to_string(i) + "] name \"" + it->name + "\" durability " + F(it->durability) + " count " +
               std::to_string(it->count) + " category " + std::to_string(it->category) + " upgrade " +
               std::to_string(it->upgrade) + " elemental " + std::to_string(it->elemental) +
               " aldreneConsumableCreed " + std::to_string(it->aldreneConsumableCreed) + "\n";
    }
    out += "bestiary " + std::to_string(s.bestiary.size()) + " kinds\n";
    for (const auto& [n, b] : s.bestiary)
        out += "  \"" + n + "\" kills " + std::to_string(b.kills) + " killedBy " + std::to_string(b.killedBy) +
               " drops " + List(b.drops) + "\n";
    out += "flags " + std::to_string(s.flags.size()) + "\n";
    for (const auto& f : s.flags) out += "  \"" + f + "\"\n";
    // The rows below are bare numbers, so this heading names their columns. A column added to the
    // loop has to be added here too.
    out += "aldrenes (aldreneCreed aldreneVisitCount aldrenePilgrim[4])\n";
    // The three arrays are parallel: index i is the same entry in each of them, so one bound
    // serves for all.
    for (int i = 0; i < PlayerSave::TOTAL_ALDRENES; i++)
        out += "  [" + std::to_string(i) + "] " + std::to_string(s.aldreneCreed[i]) + " " +
               std::to_string(s.aldreneVisitCount[i]) + " " + List(s.aldrenePilgrim[i]) + "\n";
    // The flag decides whether the values belonging to it are shown; without it the dump says
    // "none" instead of printing fields that do not apply. The statue below follows the same
    // pattern.
    if (s.holder)
        out += "holder orulTiedUp " + std::to_string(s.orulTiedUp) + " orulOwnerVec " + F(s.orulOwnerVec.X) + " " +
               F(s.orulOwnerVec.Y) + "\n";
    else
        out += "holder none\n";
    // The last value on this line is statueOrul although its label is "orul"; the record's own
    // orul has been printed near the top.
    if (s.statue)
        out += "statue orulStatueVec " + F(s.orulStatueVec.X) + " " + F(s.orulStatueVec.Y) + " orulStatueAnim " +
               std::to_string(s.orulStatueAnim) + " orulStatueKey " + std::to_string(s.orulStatueKey) +
               " orulStatueFace " + std::to_string(s.orulStatueFace) + " orul " + std::to_string(s.statueOrul) + "\n";
    else
        out += "statue none\n";
}

// Returns true when the slot was dumped or is marked deleted, and false with the reason as the
// last line of `out`. Lines appended before a failure stay there, so a damaged record still shows
// its version.
bool DumpSlot(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out += path + ": cannot open the file\n";
        return false;
    }
    // istreambuf_iterator hands over raw bytes without skipping white space, which binary data
    // needs; the empty braces stand for the end of the stream. An empty file gives an empty
    // vector, and the first read below then has no bytes to take.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    RecordReader r(std::move(bytes), path);
    int32_t version = r.ReadInt32();
    // The version is judged after this test, since a value from a failed read means nothing.
    if (!r.Ok()) {
        out += r.Error() + " (field version)\n";
        return false;
    }
    out += "save slot, version " + std::to_string(version) + "\n";
    // The deleted mark is a version number of its own, so it is tested before the comparison
    // below, which refuses anything other than VERSION. No player record is read for such a slot.
    if (version == SaveSlotFile::VERSION_DELETED) {
        out += "deleted slot\n";
        return true;
    }
    if (version != SaveSlotFile::VERSION) {
        out += path + ": version " + std::to_string(version) + " is not " + std::to_string(SaveSlotFile::VERSION) + "\n";
        return false;
    }
    PlayerSave s;
    // Reading goes on right behind the version. On failure the partly filled record is not dumped;
    // s.field tells which field the reader had reached.
    if (!s.Read(r)) {
        out += r.Error() + " (field " + s.field + ")\n";
        return false;
    }
    DumpRecord(s, out);
    // Leftover bytes are reported but do not make the dump fail, because the record itself was
    // read whole.
    if (!r.AtEnd())
        out += std::to_string(r.Remaining()) + " bytes after the record (never read)\n";
    return true;
}

// Files are chosen by the ending of their path alone; whether the content is a save slot shows
// when DumpSlot reads it.
ContentDumper saveSlotDumper("save slot file", [](const std::string& p) { return EndsWith(p, ".slv"); }, DumpSlot);

}  // namespace
