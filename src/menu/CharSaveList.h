#pragma once

class Player;

// The title roster's ten save slots.
class CharSaveList {
public:
    static constexpr int TOTAL_SLOTS = 10;
    // Re-reads the slots for a player.
    void Init(Player* p);
};
