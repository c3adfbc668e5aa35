#pragma once
#include <array>
#include <cstdint>

class Aldrene;
class Character;
class Player;

// Shrine visitors: a player resting at a full Aldrene publishes who rested
// there (the shrine, its creed, the player's level and creed level, the
// character's looks); friends' games place that hero, for a while, at the
// same shrine of their own world when they have claimed it.
class AldreneVisitor {
public:
    static constexpr int RECORD_LEN = 12;
    // A visitor is placed only at a shrine this near the camera (|dx| + |dy|).
    static constexpr float NEAR_CAMERA = 1000;

    // The visitor record of a rest at `a`.
    static std::array<int32_t, RECORD_LEN> BuildRecord(const Aldrene& a, const Player& p, const Character& c);
    // Publishes the record to the board "ALDRENE" (a busy protocol drops it).
    static void Publish(const Aldrene& a, const Player& p, const Character* c);
    // A downloaded record, in OnlineServiceMgr::aldreneBuffer, by `author`:
    // true when a visitor was placed.
    static bool ProcessAldreneDownload(uint64_t author);
};
