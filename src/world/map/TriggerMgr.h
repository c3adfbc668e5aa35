#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"

class Character;
class Map;
class Player;
class Seg;

// An invisible rectangle built from a marker segment: centre loc, half-size
// srcScale x scale (half the marker cell times the segment's scaling).
struct TriggerRect {
    Vector2 loc, scale{1, 1}, srcScale;
    bool Contains(Vector2 p) const;
    void FromSeg(const Seg& s, Vector2 halfCell);
};

// A plate or an interactive door that fires a map sequence.
struct Trigger : TriggerRect {
    static constexpr int TYPE_TRIG = 0, TYPE_DOOR = 1, TYPE_LADDER_KICK = 2, TYPE_SECRET_DOOR = 3,
                         TYPE_SECRET_SLASH = 4, TYPE_AREA = 5, TYPE_CANDLE_TREE = 6;
    int type = TYPE_TRIG;
    int seq = 0;
    std::string key;   // empty: no key needed
    bool firable = true;

    // Unlocks with the key when one is named, then fires the sequence once
    // and records its name as a flag of the main player.
    void Fire(Map& map, Player& player);
};

// A region of the world named by its marker's sprite flag.
struct Area : TriggerRect {
    int type = 0;
};

// A boss arena: the bosses standing inside it when it was built.
struct Arena : TriggerRect {
    static constexpr int MAX_BOSSES = 3;
    int ID = 0;
    int bossCount = 0;
    std::array<int, MAX_BOSSES> bossMapIdx{-1, -1, -1};
    std::array<int, MAX_BOSSES> bossCharIdx{-1, -1, -1};
    std::array<std::string, MAX_BOSSES> bossFlag;
    std::array<std::vector<std::string>, MAX_BOSSES> bossDrops;
    std::array<int, MAX_BOSSES> bossMonsterIdx{-1, -1, -1};
    bool active = false;
    float frame = 0;
    bool canFlashingEnd = false;
    std::string segStrFlag;
    int wins = 0, losses = 0;

    void Update(float frameTime);
};

// Triggers, areas and boss arenas placed as marker sprites on the middle layers.
class TriggerMgr {
public:
    static constexpr int MAX_TRIGGERS = 64, MAX_ARENAS = 32, MAX_AREAS = 128;

    std::array<Trigger, MAX_TRIGGERS> trigger;
    int totalTriggers = 0;
    std::array<Arena, MAX_ARENAS> arena;
    int totalArenas = 0;
    std::array<Area, MAX_AREAS> area;
    int totalAreas = 0;
    // Boss-candle strings and the arena each is bound to (-1: none yet).
    std::map<std::string, int> bossFlagToArenaIdx;

    // At every map read: rebuilds the triggers from layers 5 and 15.
    void Init(Map& map);
    // After the characters are made: rebuilds the arenas and the areas.
    void InitArenas(Map& map);
    // At load: triggers whose sequence the player has already fired stay shut.
    void SetFromPlayer(Map& map, const Player& player);

    // Adds one marker; flag is its cell's sprite flag, halfCell half its cell size.
    // False when the table is full (one console line).
    bool AddTrigger(const Seg& s, int flag, Vector2 halfCell);
    bool AddArena(const Seg& s, Vector2 halfCell);
    bool AddArea(const Seg& s, int flag, Vector2 halfCell);

    // Fires every plate under the player's character, then updates the arenas.
    void Update(Map& map, Player& player);
    void Fire(Map& map, int idx, Player& player);

    int GetDoorIntersect(const Player& player) const;
    int GetTriggerType(int idx) const { return idx >= 0 && idx < totalTriggers ? trigger[size_t(idx)].type : -1; }
    // The marker flag of the first area containing the point, or -1.
    int GetAreaIdx(Vector2 p) const;
    int GetAreaIdx(const Character& c) const;
    int GetArenaIdx(const Character& c) const;
    int GetArenaIdx(Vector2 p) const;
    int GetActiveArenaIdx(const Character& c) const;
    int GetActiveArenaIdx(Vector2 p) const;
    // A player character's camera's latest arena, else -1.
    int GetCannedArenaIdx(const Character& c) const;
    Vector2 GetArenaLoc(int idx) const;
    Vector2 GetArenaScale(int idx) const;
    int GetArenaBossCount(int idx) const;
    int GetArenaBossIdx(int idx, int slot) const;
    bool GetAnyArenaBossIdx(int idx) const;
    bool GetArenaBossOk(int idx, int charIdx) const;
    // While a fight is framed: once no boss of the arena lives (ruin ghosts do
    // not count), their particles and the spawned children go, and the
    // end-of-fight slow motion starts, once per arena building.
    void CheckArenaFlashingEnd(int idx);
    // Called by a boss's death when no other boss of its arena lives:
    // records every boss flag of its arena on the main player.
    void VanquishBoss(int mapIdx);
    // True while any other boss of the arena holding this entity is alive.
    bool OtherArenaBossAlive(int mapIdx, int charIdx) const;

    // Whether the world candle mode is on (candle trees then stop being doors).
    inline static bool candleMode = false;

private:
    void BuildArena(Arena& a, const Seg& s, Vector2 halfCell);
};
