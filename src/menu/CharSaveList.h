#pragma once
#include <array>
#include <memory>
#include <string>

#include "world/player/SaveSlotFile.h"

class Player;
class PlayerSave;
class CharEquipment;

// One save slot as the roster sees it.
struct CharSaveChar {
    int ID = 0;
    bool exists = false;        // a whole character was read
    bool damaged = false;       // a file that cannot be read: never loaded, never chosen as free
    bool challengeMode = false;
    bool deadForever = false;
    std::shared_ptr<const PlayerSave> p;   // the saved record
};

// The title roster's ten save slots, filled by the slot-read storage job.
class CharSaveList {
public:
    // The list of saved characters the title and the menus show; made when
    // the game starts, null before.
    inline static CharSaveList* instance = nullptr;
    static constexpr int TOTAL_SLOTS = 10;
    static constexpr int TOTAL_CHAR_SAVE_CHARS = TOTAL_SLOTS;

    std::array<CharSaveChar, TOTAL_SLOTS> charSaveChar;
    bool inited = false;
    // A slot read is queued or running: New Game and Continue wait for it.
    bool readPending = false;

    void InitFields();
    // Empties the slots and queues the slot read for the player.
    void Init(Player* p);
    // Takes the worker's reading (main thread, when the job has ended).
    void Apply(std::array<SaveSlotFile::SlotRead, TOTAL_SLOTS>& slots);

    // The first slot with no character and no damaged file, or -1.
    int GetFreeSlot() const;
    bool HasSaves() const;
    bool IsReady() const { return !readPending; }
    // Copies a slot into a live player (play time counts from now); false
    // for a slot that holds no loadable character.
    bool Load(int slot, Player& player, CharEquipment& equipment) const;
};
