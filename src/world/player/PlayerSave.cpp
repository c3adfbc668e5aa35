/*
 * Puts a player record into a save stream and takes it back out. Values go out in a fixed order
 * with no tags, so WriteRaw and Read must list the same fields, in the same order and with the
 * same types; a change to one needs the matching change in the other. Write refreshes the play
 * time and current creed, then hands over to WriteRaw. Read fills the record in place and stops at
 * the first group that fails, noting its name in field.
 */
#include "world/player/PlayerSave.h"

#include <cmath>

#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {

void WriteVec(RecordWriter& w, Vector2 v) {
    w.WriteSingle(v.X);
    w.WriteSingle(v.Y);
}

// No length is stored: the array's size is part of the format, so changing a constant such as
// TOTAL_CREEDS shifts everything after it in existing saves.
template <size_t N>
void WriteInts(RecordWriter& w, const std::array<int, N>& a) {
    for (int v : a) w.WriteInt32(v);
}

template <size_t N>
void ReadInts(RecordReader& r, std::array<int, N>& a) {
    for (int& v : a) v = r.ReadInt32();
}

}  // namespace

// Scans from the top so that the first hit is the highest: with ranks at indexes 1 and 3 only, it
// returns 3.
int PlayerSave::ComputeCurrentCreed() const {
    for (int i = TOTAL_CREEDS - 1; i >= 0; i--)
        if (creedLevel[i] > 0) return i;
    return -1;
}

void PlayerSave::Write(RecordWriter& w, int64_t now) {
    // A record read back from a file has no session (its start is 0): writing
    // it again adds no play time, instead of the whole age of the clock.
    if (sessionStartTicks > 0 && now > sessionStartTicks) elapsedTimeTicks += now - sessionStartTicks;
    // Moving the base forward keeps time from being banked twice: with a start of 100, writes at
    // 160 and 190 add 60 and then 30.
    sessionStartTicks = now;
    currentCreedIdx = ComputeCurrentCreed();
    WriteRaw(w);
}

void PlayerSave::WriteRaw(RecordWriter& w) const {
    w.WriteString(name);
    w.WriteBoolean(hardcore);
    w.WriteInt32(kills);
    w.WriteInt32(deaths);
    w.WriteInt32(aldreneRestCount);
    w.WriteInt32(corruption);
    w.WriteInt32(challengeType);
    w.WriteInt64(elapsedTimeTicks);
    w.WriteInt32(playthroughNumber);
    w.WriteInt32(lastAldreneIdx);
    w.WriteInt32(currentCreedIdx);
    WriteVec(w, respawnLoc);
    WriteVec(w, aldreneRespawnLoc);
    w.WriteInt32(level);
    WriteInts(w, itemClass);
    WriteInts(w, treeUnlocks);
    WriteInts(w, classUnlocks);
    WriteInts(w, creedStanding);
    for (const auto& c : creedUnlocks) WriteInts(w, c);
    WriteInts(w, creedLevel);
    WriteInts(w, npcStanding);
    // Read takes these ten back through a list of pointers in the same order; the two lists have
    // to stay in step.
    for (int v : {expungedCount, orul, gold, skinIdx, skinClass, hair, hairColor, beard, beardColor, eyeColor})
        w.WriteInt32(v);
    equipment.Write(w);
    // Each slot costs one flag, with the item after it only if filled. No slot count is written,
    // and Read expects TOTAL_SLOTS of them, so inventory must keep that length.
    for (const auto& item : inventory) {
        w.WriteBoolean(item.has_value());
        if (item) item->Write(w);
    }
    w.WriteInt32(static_cast<int32_t>(bestiary.size()));
    for (const auto& [n, b] : bestiary) {
        w.WriteString(n);
        w.WriteInt32(b.kills);
        w.WriteInt32(b.killedBy);
        for (int d : b.drops) w.WriteInt32(d);
    }
    w.WriteInt32(static_cast<int32_t>(flags.size()));
    for (const auto& f : flags) w.WriteString(f);
    for (int i = 0; i < TOTAL_ALDRENES; i++) {
        w.WriteInt32(aldreneCreed[i]);
        w.WriteInt32(aldreneVisitCount[i]);
        WriteInts(w, aldrenePilgrim[i]);
    }
    w.WriteBoolean(holder);
    if (holder) {
        w.WriteInt32(orulTiedUp);
        WriteVec(w, orulOwnerVec);
    }
    w.WriteBoolean(statue);
    if (statue) {
        WriteVec(w, orulStatueVec);
        w.WriteInt32(orulStatueAnim);
        w.WriteInt32(orulStatueKey);
        w.WriteInt32(orulStatueFace);
        w.WriteInt32(statueOrul);
    }
}

// After a false return the record is a mix: groups before the failure hold new values, later ones
// still hold the old. sessionStartTicks is not touched either way.
bool PlayerSave::Read(RecordReader& r) {
    field.clear();
    // Marks the field that failed and stops.
    auto ok = [&](const char* what) {
        if (r.Ok())
            return true;
        field = what;
        return false;
    };
    // A position that is not finite is kept: loading the character puts it
    // back in the world (NewGameManager::KeepSavedPositionsInWorld).
    auto finite = [&](Vector2 v, const char* what) {
        if (!ok(what))
            return false;
        if (!std::isfinite(v.X) || !std::isfinite(v.Y))
            GameConsole::WriteLine(r.Name() + ": " + what + " is not a finite position; loading replaces it");
        return true;
    };
    // Separate statements fix X before Y; two reads passed as arguments of one call could run in
    // either order.
    auto readVec = [&r]() {
        Vector2 v;
        v.X = r.ReadSingle();
        v.Y = r.ReadSingle();
        return v;
    };

    name = r.ReadString();
    if (!ok("name")) return false;
    hardcore = r.ReadBoolean();
    if (!ok("hardcore")) return false;
    kills = r.ReadInt32();
    deaths = r.ReadInt32();
    aldreneRestCount = r.ReadInt32();
    corruption = r.ReadInt32();
    challengeType = r.ReadInt32();
    if (!ok("counters")) return false;
    elapsedTimeTicks = r.ReadInt64();
    if (!ok("elapsedTimeTicks")) return false;
    playthroughNumber = r.ReadInt32();
    lastAldreneIdx = r.ReadInt32();
    currentCreedIdx = r.ReadInt32();
    if (!ok("playthroughNumber, lastAldreneIdx, currentCreedIdx")) return false;
    respawnLoc = readVec();
    if (!finite(respawnLoc, "respawnLoc")) return false;
    aldreneRespawnLoc = readVec();
    if (!finite(aldreneRespawnLoc, "aldreneRespawnLoc")) return false;
    level = r.ReadInt32();
    if (!ok("level")) return false;
    // Accepts 0 to 549. The number itself was read without error, so Fail is called to give the
    // reader an error to report.
    if (level < 0 || level >= 550) {
        r.Fail("level " + std::to_string(level) + " is past the level cost table");
        field = "level";
        return false;
    }
    ReadInts(r, itemClass);
    if (!ok("itemClass")) return false;
    ReadInts(r, treeUnlocks);
    if (!ok("treeUnlocks")) return false;
    ReadInts(r, classUnlocks);
    if (!ok("classUnlocks")) return false;
    ReadInts(r, creedStanding);
    if (!ok("creedStanding")) return false;
    for (auto& c : creedUnlocks) ReadInts(r, c);
    if (!ok("creedUnlocks")) return false;
    ReadInts(r, creedLevel);
    if (!ok("creedLevel")) return false;
    ReadInts(r, npcStanding);
    if (!ok("npcStanding")) return false;
    for (int* v : {&expungedCount, &orul, &gold, &skinIdx, &skinClass, &hair, &hairColor, &beard, &beardColor, &eyeColor})
        *v = r.ReadInt32();
    if (!ok("expungedCount, orul, gold, appearance")) return false;
    if (!equipment.Read(r)) {
        field = "equipment";
        return false;
    }
    for (int i = 0; i < TOTAL_SLOTS; i++) {
        bool has = r.ReadBoolean();
        if (!ok("inventory")) return false;
        // Emptied before the flag is tested, so a slot stored as empty does not keep an item from
        // an earlier use of this object.
        inventory[i].reset();
        if (!has) continue;
        InvLoot item;
        if (!item.Read(r)) {
            field = "inventory slot " + std::to_string(i);
            return false;
        }
        inventory[i] = std::move(item);
    }
    int beasts = r.ReadCount("bestiary entry count", PlayerBeasts::MIN_ENTRY_BYTES);
    if (!ok("bestiary")) return false;
    // No reserve from the stored counts: memory grows only with what is read.
    bestiary.clear();
    for (int i = 0; i < beasts; i++) {
        std::string n = r.ReadString();
        PlayerBeast b;
        b.kills = r.ReadInt32();
        b.killedBy = r.ReadInt32();
        for (int& d : b.drops) d = r.ReadInt32();
        // Tested per entry, before the append, so a stream that ends early stops the loop at once
        // and adds no half-read beast.
        if (!ok("bestiary")) return false;
        bestiary.emplace_back(std::move(n), b);
    }
    int flagCount = r.ReadCount("flag count", 1);
    if (!ok("flags")) return false;
    flags.clear();
    for (int i = 0; i < flagCount; i++) {
        flags.push_back(r.ReadString());
        if (!ok("flags")) return false;
    }
    for (int i = 0; i < TOTAL_ALDRENES; i++) {
        aldreneCreed[i] = r.ReadInt32();
        aldreneVisitCount[i] = r.ReadInt32();
        ReadInts(r, aldrenePilgrim[i]);
    }
    if (!ok("aldrenes")) return false;
    holder = r.ReadBoolean();
    if (!ok("holder")) return false;
    // With the flag false nothing is read and the two fields keep what they held, so holder has to
    // be consulted before using them.
    if (holder) {
        orulTiedUp = r.ReadInt32();
        orulOwnerVec = readVec();
        if (!finite(orulOwnerVec, "holder")) return false;
    }
    statue = r.ReadBoolean();
    if (!ok("statue")) return false;
    if (statue) {
        orulStatueVec = readVec();
        if (!finite(orulStatueVec, "statue")) return false;
        orulStatueAnim = r.ReadInt32();
        orulStatueKey = r.ReadInt32();
        orulStatueFace = r.ReadInt32();
        statueOrul = r.ReadInt32();
        if (!ok("statue")) return false;
    }
    return true;
}
