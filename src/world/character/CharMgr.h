#pragma once
#include <array>
#include <string>

#include "world/character/Character.h"

class Player;
class Seg;

// The fixed pool of characters, allocated once and reused: slots handed out
// from 0 upward, updated in slot order, drawn from the highest slot down.
class CharMgr {
public:
    static constexpr int MAX_CHARS = 128;

    // Slot i holds the character with ID i (numbered by Init).
    inline static std::array<Character, MAX_CHARS> character{};
    // 1 + the highest slot that existed at the last update: the bound of
    // every loop over live characters.
    inline static int maxChars = 0;
    // An enemy is on screen (set by character drawing).
    inline static bool areEnemies = false;

    // Numbers the slots. Called once by the content thread.
    static void Init();
    // Frees every slot (the world reset).
    static void Reset();

    // Takes the first free slot that is not the main player's recorded slot
    // and makes a character of the named kind there. -1 when the pool is full
    // or the kind is unknown.
    static int AddCharacter(const std::string& monster, Vector2 loc, int face, int keyIdx, int team);
    // A map segment's character: kind = the segment's texture name, facing =
    // its integer flag, team 1; remembers the segment.
    static int AddCharacter(const Seg& seg, int mapIdx);

    static Character* GetPlayerCharacter(const Player* player);
    static Character* Get(int idx) { return idx >= 0 && idx < MAX_CHARS ? &character[idx] : nullptr; }

    static void Update(float frameTime);
    static void Draw();
    static void DrawAldreneChars();
    static void DrawDyingBosses();
};
