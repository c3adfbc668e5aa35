#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"
#include "world/player/EquipRecord.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerBeasts.h"
#include "world/player/PlayerStats.h"

class RecordReader;
class RecordWriter;

// The saved part of a player record as plain data, in save-file order. A
// save job writes one of these, copied on the main thread when the job is
// queued, so the worker never touches a live player; a slot read fills one
// on the worker and the main thread applies it.
class PlayerSave {
public:
    static constexpr int TOTAL_SLOTS = 1024;
    static constexpr int TOTAL_CREEDS = 10, CREED_UNLOCKS = 4, TOTAL_NPCS = 32, TOTAL_ALDRENES = 40, PILGRIMS = 4;

    std::string name;
    bool hardcore = false;
    int kills = 0, deaths = 0, aldreneRestCount = 0, corruption = 0, challengeType = 0;
    int64_t elapsedTimeTicks = 0;
    int64_t sessionStartTicks = 0;   // not written: the base of the next banking
    int playthroughNumber = 0, lastAldreneIdx = -1, currentCreedIdx = -1;
    Vector2 respawnLoc, aldreneRespawnLoc;

    int level = 1;
    std::array<int, PlayerStats::TOTAL_ITEM_CLASSES> itemClass{};
    std::array<int, PlayerStats::MAX_TREE_UNLOCKS> treeUnlocks{};
    std::array<int, PlayerStats::TOTAL_CLASS_UNLOCKS> classUnlocks{};

    std::array<int, TOTAL_CREEDS> creedStanding{};
    std::array<std::array<int, CREED_UNLOCKS>, TOTAL_CREEDS> creedUnlocks{};
    std::array<int, TOTAL_CREEDS> creedLevel{};
    std::array<int, TOTAL_NPCS> npcStanding{};

    int expungedCount = 0, orul = 0, gold = 0;
    int skinIdx = 0, skinClass = 0, hair = 0, hairColor = 0, beard = 0, beardColor = 0, eyeColor = 0;

    EquipRecord equipment;
    std::vector<std::optional<InvLoot>> inventory = std::vector<std::optional<InvLoot>>(TOTAL_SLOTS);
    std::vector<std::pair<std::string, PlayerBeast>> bestiary;
    std::vector<std::string> flags;

    std::array<int, TOTAL_ALDRENES> aldreneCreed{};
    std::array<int, TOTAL_ALDRENES> aldreneVisitCount{};
    std::array<std::array<int, PILGRIMS>, TOTAL_ALDRENES> aldrenePilgrim{};

    bool holder = false;
    int orulTiedUp = 0;
    Vector2 orulOwnerVec;

    bool statue = false;
    Vector2 orulStatueVec;
    int orulStatueAnim = 0, orulStatueKey = 0, orulStatueFace = 0, statueOrul = 0;

    // Writes the record. First banks the play time since sessionStartTicks
    // (at `now`) and recomputes currentCreedIdx, as a save does.
    void Write(RecordWriter& w, int64_t now);
    // Writes the record exactly as held.
    void WriteRaw(RecordWriter& w) const;
    // Reads a whole record; false on damage, with `field` naming where it
    // failed and the reader's error giving the byte offset.
    bool Read(RecordReader& r);

    // The highest creed index with a rank, else -1.
    int ComputeCurrentCreed() const;

    std::string field;   // the field being read when Read failed
};
