/*
 * Keeps a tally per monster kind in a list of named entries, searched from the front. The counting
 * methods reach their entry through Get, which makes it on first use, while the two queries use
 * Find and so leave the list as it is. Write and Read must keep the same field order, since the
 * record holds bare values without tags.
 */
#include "world/player/PlayerBeasts.h"

#include "world/character/Character.h"
#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "content/Catalogs.h"

PlayerBeast* PlayerBeasts::Find(std::string_view name) {
    for (auto& [n, b] : playerBeast)
        if (n == name) return &b;
    return nullptr;
}

const PlayerBeast* PlayerBeasts::Find(std::string_view name) const {
    for (const auto& [n, b] : playerBeast)
        if (n == name) return &b;
    return nullptr;
}

// Adding an entry can move the whole vector, so don't hold a reference from here, or a pointer
// from Find, across a call that may add another kind.
PlayerBeast& PlayerBeasts::Get(std::string_view name) {
    if (PlayerBeast* b = Find(name))
        return *b;
    playerBeast.emplace_back(std::string(name), PlayerBeast{});
    return playerBeast.back().second;
}

void PlayerBeasts::AddKill(const MonsterDef& def) {
    Get(def.name).kills++;
    // The knight and its ghost are one foe in two shapes.
    if (def.name == "ruinghost")
        Get("ruinknight").kills++;
    else if (def.name == "ruinknight")
        Get("ruinghost").kills++;
}

// Counts nothing when the catalog is not loaded or has no definition for the character's monster
// index.
void PlayerBeasts::AddKilledBy(const Character& c) {
    const MonsterDef* def = Catalogs::monsterCatalog ? Catalogs::monsterCatalog->Get(c.monsterIdx) : nullptr;
    if (def)
        AddKilledBy(def->name);
}

void PlayerBeasts::AddKilledBy(std::string_view name) { Get(name).killedBy++; }

void PlayerBeasts::AddDrop(const MonsterDef& def, int drop) {
    if (drop < 0 || drop >= PlayerBeast::TOTAL_DROPS)
        return;
    Get(def.name).drops[drop]++;
}

// Any entry is enough: a kind that has only killed the player counts, and so does ruinknight after
// a ruinghost kill.
bool PlayerBeasts::HasBeast(const MonsterDef& def) const { return Find(def.name) != nullptr; }

bool PlayerBeasts::HasBeastDrop(const MonsterDef& def, int i) const {
    const PlayerBeast* b = Find(def.name);
    return b && i >= 0 && i < PlayerBeast::TOTAL_DROPS && b->drops[i] > 0;
}

void PlayerBeasts::Write(RecordWriter& w) const {
    w.WriteInt32(static_cast<int32_t>(playerBeast.size()));
    for (const auto& [name, b] : playerBeast) {
        w.WriteString(name);
        w.WriteInt32(b.kills);
        w.WriteInt32(b.killedBy);
        for (int d : b.drops) w.WriteInt32(d);
    }
}

bool PlayerBeasts::Read(RecordReader& r) {
    int n = r.ReadCount("bestiary entry count", MIN_ENTRY_BYTES);
    std::vector<std::pair<std::string, PlayerBeast>> read;
    // A failed read ends the loop early; the partial list is then dropped.
    for (int i = 0; i < n && r.Ok(); i++) {
        std::string name = r.ReadString();
        PlayerBeast b;
        b.kills = r.ReadInt32();
        b.killedBy = r.ReadInt32();
        for (int& d : b.drops) d = r.ReadInt32();
        read.emplace_back(std::move(name), b);
    }
    if (!r.Ok())
        return false;
    playerBeast = std::move(read);
    return true;
}
