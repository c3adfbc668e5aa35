#include "shell/StorageJobMgr.h"

#include <chrono>

#include "shell/ConfigMgr.h"
#include "core/GameConsole.h"
#include "core/TimedLock.h"
#include "shell/GameStateManager.h"
#include "core/Rand.h"
#include "gfx/Textures.h"

namespace {

std::string JobText(const StorageJob& j) {
    return "P[" + std::to_string(j.playerIdx) + "]: " + std::to_string(j.job) + ": " + std::to_string(j.dataIdx);
}

}  // namespace

void StorageJob::Run() {
    GameConsole::WriteLine("Starting work thread for " + JobText(*this) + "...");

    // A texture sheet being read and a job touching files exclude each other.
    // Each side raises its own flag and then looks at the other's, so at
    // least one of them always sees the other and backs off.
    while (true) {
        while (Textures::loading)
            TimedLock::SleepMs(Rand::GetRandomInt(10, 100));
        StorageJobMgr::jobWorking = true;
        if (!Textures::loading)
            break;
        StorageJobMgr::jobWorking = false;
    }

    switch (job) {
    case JOB_WRITE_CONFIG:
        ConfigMgr::WriteData(configLines);
        break;
    case JOB_WRITE_CHAR_SAVE:
    case JOB_WRITE_DELETE_CHAR:
    case JOB_READ_CHAR_SAVE:
    case JOB_READ_HIRE_MENU:
        // Save-slot jobs: written with the player record and the roster.
        break;
    default:
        break;
    }

    TimedLock::SleepMs(StorageJobMgr::finishDelayMs);
    std::string text = JobText(*this);
    // Complete before not busy: the queue step never restarts a head job
    // whose thread is still finishing.
    workComplete = true;
    StorageJobMgr::jobWorking = false;
    StorageJobMgr::busy = false;
    GameConsole::WriteLine("Finished work thread for " + text + ".");
}

StorageJob* StorageJobMgr::AddJob(int kind, int playerIdx, int dataIdx) {
    auto job = std::make_unique<StorageJob>();
    job->job = kind;
    job->playerIdx = playerIdx;
    job->dataIdx = dataIdx;
    storageJob.push_back(std::move(job));
    return storageJob.back().get();
}

void StorageJobMgr::Update(float realTime) {
    if (timeOut > 0)
        timeOut -= realTime;

    if (!storageJob.empty()) {
        if (storageJob.front()->workComplete) {
            if (worker.joinable())
                worker.join();
            storageJob.pop_front();
            if (storageJob.empty()) {
                GameConsole::WriteLine("All jobs completed. Exiting storage job loop.");
                return;
            }
        }
        if (!busy) {
            if (worker.joinable())
                worker.join();
            StorageJob* head = storageJob.front().get();
            busy = true;
            topJob = head->job;
            // The saving icon is a main-thread timer: start it here, not on the worker.
            if (head->job == StorageJob::JOB_WRITE_CONFIG || head->job == StorageJob::JOB_WRITE_CHAR_SAVE ||
                head->job == StorageJob::JOB_WRITE_DELETE_CHAR)
                GameStateManager::Saving();
            worker = std::jthread([head] { head->Run(); });
        }
    }

    if (ConfigMgr::newConfig) {
        ConfigMgr::newConfig = false;
        ConfigMgr::Write();
    }
}

void StorageJobMgr::Shutdown() {
    if (worker.joinable())
        worker.join();
}

void StorageJobMgr::Reset() {
    Shutdown();
    storageJob.clear();
    busy = false;
    jobWorking = false;
    topJob = -1;
    timeOut = 0;
    finishDelayMs = 100;
}
