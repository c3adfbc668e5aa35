#pragma once
#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/StorageState.h"
#include "world/player/SaveSlotFile.h"

class Player;
class PlayerSave;
class CharEquipment;

// One queued file job. The data a job writes is taken on the main thread when
// it is queued, so the worker never reads live game state; what a job reads
// is handed back to the main thread when it has ended.
// Its kind is one of StorageState's JOB_ constants.
class StorageJob {
public:
    int job = StorageState::JOB_WRITE_CONFIG;
    int playerIdx = -1;
    int dataIdx = -1;
    // JOB_WRITE_CONFIG: the lines of the configuration file as they stood when queued.
    std::vector<std::string> configLines;
    // JOB_WRITE_CHAR_SAVE: the player record with its equipment, copied when queued.
    std::unique_ptr<PlayerSave> storagePlayer;
    // Slot reads: what the worker read, applied by the main thread.
    std::array<SaveSlotFile::SlotRead, SaveSlotFile::TOTAL_SLOTS> slots;
    // Whether the file work succeeded; on a failed write, the system error (0 when none is known).
    bool succeeded = false;
    int errorCode = 0;
    // A save the End game confirm waits for: when it fails, the game stays where it was.
    bool endsGame = false;
    // Set by the job's thread as its last act (release); read by the main thread (acquire).
    std::atomic<bool> workComplete{false};

    // The job's work on its own thread.
    void Run();
};

// The queue of file jobs, run one at a time, each on a thread of its own.
// The queue is changed on the main thread only; the running job's thread
// hands back through the atomic flags in StorageState.
class StorageJobMgr {
public:
    // At exit, the longest wait for the writes still running or queued.
    static constexpr int EXIT_WAIT_MS = 5000;

    // Queues a job (main thread); returns it so the caller can attach its data
    // before the next queue step starts it. None once the program is exiting.
    static StorageJob* AddJob(int kind, int playerIdx, int dataIdx = -1);
    // Queues a character save with a copy of the player and its equipment taken now.
    static StorageJob* AddSaveJob(int playerIdx, int dataIdx, const Player& player, const CharEquipment& equipment);
    // A save job without its data: logged and written as nothing.
    static StorageJob* AddSaveJob(int playerIdx, int dataIdx, const Player* player, const CharEquipment* equipment);

    // The queue step, once per frame with the unscaled frame time: counts the
    // storage pause down, removes a finished head job (applying what it read),
    // starts the next one, and queues the first configuration file when one is wanted.
    static void Update(float realTime);

    // At exit: takes no new jobs, lets the running and queued writes finish
    // (for at most EXIT_WAIT_MS) and joins the worker; reads are dropped.
    static void Shutdown();
    static void Reset();

    // The End game confirm: the saves queued so far must succeed before the
    // game returns to the title.
    static void EndGameAfterSaves();
    // A save the End game confirm waits for is still queued or running.
    static bool EndGameSavePending();

    inline static std::deque<std::unique_ptr<StorageJob>> storageJob;
    inline static bool exiting = false;                  // no new jobs are taken
    // Pause at the end of every job, milliseconds (keeps the spinner readable).
    inline static int finishDelayMs = 100;
    // Tests: a job runs to its end within the update that starts it, so the
    // frames a test runs do not depend on how fast the worker happens to be.
    inline static bool finishWithinUpdate = false;

private:
    static void FinishHead();
    // A save or delete failed: the storage-error dialog for its player, and
    // the game left where it was (no return to the title, the roster re-read).
    static void ReportFailure(const StorageJob& job);
    inline static std::jthread worker;   // joined at the latest when the program ends
};
