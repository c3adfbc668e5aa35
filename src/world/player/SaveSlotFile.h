#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <sys/types.h>

#include "world/player/PlayerSave.h"

// The save-slot files: "savedata/dat0.slv" to "dat9.slv", each an int32
// version (29 for a character, 0 for a deleted slot) and, for 29, the player
// record.
//
// Writes never put the old file at risk: the bytes go to "datN.slv.tmp",
// every write is checked, the file is flushed and synced, then renamed over
// the slot and the folder synced. Any failure leaves the old file as it was,
// removes the temporary file and writes one console line.
class SaveSlotFile {
public:
    static constexpr int TOTAL_SLOTS = 10;
    static constexpr int VERSION = 29;
    static constexpr int VERSION_DELETED = 0;

    // What a slot holds.
    static constexpr int SLOT_FREE = 0;       // no file, or a deleted slot
    static constexpr int SLOT_EXISTING = 1;   // a character that reads whole
    static constexpr int SLOT_DAMAGED = 2;    // unreadable, or another version

    struct SlotRead {
        int state = SLOT_FREE;
        std::unique_ptr<PlayerSave> save;   // for an existing slot
        std::string error;                  // for a damaged slot: where and what
    };

    // "dat" + slot + ".slv"
    static std::string SlotName(int slot);
    // The folder of the slots: "savedata" beside the executable unless set.
    static std::string Folder();
    static std::string SlotPath(int slot);

    // Writes version 29 and the record (worker thread). False when it failed.
    static bool WriteSave(int slot, PlayerSave& save);
    // Marks the slot deleted (a lone int32 0); a damaged file is first kept as "datN.slv.bad".
    static bool WriteDelete(int slot);
    // The safe write of a whole file through "<path>.tmp".
    static bool WriteFileSafely(const std::string& path, const uint8_t* bytes, size_t size);

    // The most bytes a slot file may hold; a larger one reads as damaged.
    static constexpr int64_t MAX_SLOT_BYTES = 16 * 1024 * 1024;

    // Reads one slot file. A missing file is free; one that is not a regular
    // file, or larger than MAX_SLOT_BYTES, is damaged.
    static SlotRead ReadSlot(const std::string& path);
    // The bytes of a regular file of at most MAX_SLOT_BYTES, opened without
    // blocking; false with the reason otherwise.
    static bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
    // Reads every slot whose file name matches exactly.
    static std::array<SlotRead, TOTAL_SLOTS> ReadAll();

    // The system error of this thread's last failed write or delete (0 for none known).
    inline static thread_local int lastError = 0;

    inline static std::string folderOverride;   // tests and tools point it elsewhere
    inline static bool syncWrites = true;       // the benchmark measures without the syncs
    // The system call that writes bytes; a test swaps it to inject a failure.
    inline static ssize_t (*writeCall)(int fd, const void* buf, size_t n) = nullptr;

    static void Reset() {
        folderOverride.clear();
        syncWrites = true;
        writeCall = nullptr;
    }
};
