/*
 * Turns the storage worker's reading of the save slots into the roster the menus show. Init blanks
 * the slots and queues a read job; once that job has ended, Apply sorts each reading into whole,
 * damaged or empty and takes over its record. Until then the slots look empty, so readPending
 * tells callers to wait.
 */
#include "menu/CharSaveList.h"

#include <algorithm>

#include "world/player/Player.h"
#include "world/player/PlayerChallenges.h"
#include "world/player/PlayerSave.h"
#include "shell/StorageJobMgr.h"

void CharSaveList::InitFields() {
    for (int i = 0; i < TOTAL_SLOTS; i++) {
        charSaveChar[i] = CharSaveChar{};
        charSaveChar[i].ID = i;
    }
}

void CharSaveList::Init(Player* p) {
    InitFields();
    readPending = true;
    StorageJobMgr::AddJob(StorageState::JOB_READ_CHAR_SAVE, p ? p->ID : -1, -1);
}

void CharSaveList::Apply(std::array<SaveSlotFile::SlotRead, TOTAL_SLOTS>& slots) {
    for (int i = 0; i < TOTAL_SLOTS; i++) {
        CharSaveChar& c = charSaveChar[i];
        SaveSlotFile::SlotRead& s = slots[i];
        c.ID = i;
        c.exists = s.state == SaveSlotFile::SLOT_EXISTING && s.save;
        c.damaged = s.state == SaveSlotFile::SLOT_DAMAGED;
        c.challengeMode = c.deadForever = false;
        c.p.reset();
        if (!c.exists)
            continue;
        // The hardcore challenge number is kept for the test after the loop. A slot is dead for
        // good when that number is 0 and the HARDCORE_STR flag is present too; one without the
        // other is not enough.
        int hardcore = -1;
        for (const std::string& f : s.save->flags) {
            int cat, challenge;
            if (PlayerChallenges::ParseFlag(f, cat, challenge)) {
                c.challengeMode = c.challengeMode || challenge > -1;
                if (cat == PlayerChallenges::CATEGORY_HARDCORE)
                    hardcore = challenge;
            }
        }
        c.deadForever = hardcore == 0 && std::find(s.save->flags.begin(), s.save->flags.end(),
                                                   ChallengeCatHardcoreMode::HARDCORE_STR) != s.save->flags.end();
        // Moved out last, because the flag scan above still reads the record through s.save.
        c.p = std::move(s.save);
    }
    readPending = false;
    inited = true;
}

int CharSaveList::GetFreeSlot() const {
    for (const CharSaveChar& c : charSaveChar)
        if (!c.exists && !c.damaged) return c.ID;
    return -1;
}

bool CharSaveList::HasSaves() const {
    return std::any_of(charSaveChar.begin(), charSaveChar.end(), [](const CharSaveChar& c) { return c.exists; });
}

bool CharSaveList::Load(int slot, Player& player, CharEquipment& equipment) const {
    if (slot < 0 || slot >= TOTAL_SLOTS || !charSaveChar[slot].exists || !charSaveChar[slot].p)
        return false;
    player.FromSave(*charSaveChar[slot].p, &equipment);
    return true;
}
