#pragma once
#include <atomic>

// What the file-job queue is doing right now, for everything that has to keep
// out of its way or show it: the sheet loader waits while a job touches
// files, sheets are not released while a job runs or the storage pause lasts,
// and the HUD spins its read or write icon. The job queue keeps these up to date.
class StorageState {
public:
    // The kinds of file job.
    static constexpr int JOB_WRITE_CHAR_SAVE = 0;
    static constexpr int JOB_WRITE_CONFIG = 1;
    static constexpr int JOB_READ_CHAR_SAVE = 2;
    static constexpr int JOB_WRITE_DELETE_CHAR = 4;
    static constexpr int JOB_READ_HIRE_MENU = 5;

    // The storage pause a write starts, seconds.
    static constexpr float TIME_OUT_MAX = 2.0f;

    static bool IsWriteJob(int kind) { return kind == JOB_WRITE_CHAR_SAVE || kind == JOB_WRITE_DELETE_CHAR; }
    static bool IsReadJob(int kind) { return kind == JOB_READ_CHAR_SAVE || kind == JOB_READ_HIRE_MENU; }

    inline static std::atomic<bool> busy{false};         // a job thread is running
    inline static std::atomic<bool> jobWorking{false};   // the running job has started its file work
    inline static int topJob = -1;                       // kind of the job last started
    inline static float timeOut = 0;                     // storage pause left, seconds (main thread)
};
