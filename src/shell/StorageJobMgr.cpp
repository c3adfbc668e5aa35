#include "shell/StorageJobMgr.h"

#include <cerrno>
#include <chrono>
#include <random>

#include "shell/ConfigMgr.h"
#include "core/GameConsole.h"
#include "core/TimedLock.h"
#include "platform/Platform.h"
#include "world/game/GameStateManager.h"
#include "gfx/Textures.h"
#include "menu/CharSaveList.h"
#include "menu/MenuMgr.h"
#include "menu/TitleScreens.h"
#include "menu/HireMenu.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerSave.h"
#include "content/LocStrings.h"
#include "world/player/PlayerMgr.h"
#include "world/player/HUD.h"
#include "core/Settings.h"

namespace {

// The worker's pause while a sheet loads, 10-99 ms. It draws from a generator
// of the worker's own: the shared one belongs to the game thread, whose run of
// draws must neither race with the worker nor shift with the loader's timing.
int BackOffMs() {
    thread_local std::minstd_rand gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(10, 99)(gen);
}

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
            TimedLock::SleepMs(BackOffMs());
        StorageState::jobWorking = true;
        if (!Textures::loading)
            break;
        StorageState::jobWorking = false;
    }

    switch (job) {
    case StorageState::JOB_WRITE_CONFIG:
        ConfigMgr::WriteData(configLines);
        break;
    case StorageState::JOB_WRITE_CHAR_SAVE:
        succeeded = storagePlayer && SaveSlotFile::WriteSave(dataIdx, *storagePlayer);
        errorCode = succeeded ? 0 : SaveSlotFile::lastError;
        break;
    case StorageState::JOB_WRITE_DELETE_CHAR:
        succeeded = SaveSlotFile::WriteDelete(dataIdx);
        errorCode = succeeded ? 0 : SaveSlotFile::lastError;
        break;
    case StorageState::JOB_READ_CHAR_SAVE:
    case StorageState::JOB_READ_HIRE_MENU:
        slots = SaveSlotFile::ReadAll();
        succeeded = true;
        break;
    default:
        break;
    }

    TimedLock::SleepMs(StorageJobMgr::finishDelayMs);
    std::string text = JobText(*this);
    // Complete before not busy: the queue step never restarts a head job
    // whose thread is still finishing.
    workComplete.store(true, std::memory_order_release);
    StorageState::jobWorking.store(false, std::memory_order_release);
    StorageState::busy.store(false, std::memory_order_release);
    GameConsole::WriteLine("Finished work thread for " + text + ".");
}

StorageJob* StorageJobMgr::AddJob(int kind, int playerIdx, int dataIdx) {
    if (exiting) {
        GameConsole::WriteLine("Storage job " + std::to_string(kind) + " refused: the game is exiting.");
        return nullptr;
    }
    auto job = std::make_unique<StorageJob>();
    job->job = kind;
    job->playerIdx = playerIdx;
    job->dataIdx = dataIdx;
    storageJob.push_back(std::move(job));
    return storageJob.back().get();
}

StorageJob* StorageJobMgr::AddSaveJob(int playerIdx, int dataIdx, const Player& player, const CharEquipment& equipment) {
    StorageJob* job = AddJob(StorageState::JOB_WRITE_CHAR_SAVE, playerIdx, dataIdx);
    if (job) {
        job->storagePlayer = std::make_unique<PlayerSave>();
        player.ToSave(*job->storagePlayer, &equipment);
    }
    return job;
}

StorageJob* StorageJobMgr::AddSaveJob(int playerIdx, int dataIdx, const Player* player, const CharEquipment* equipment) {
    if (player && equipment)
        return AddSaveJob(playerIdx, dataIdx, *player, *equipment);
    GameConsole::WriteLine("Fatal write error: player and equipment must not be null.");
    return AddJob(StorageState::JOB_WRITE_CHAR_SAVE, playerIdx, dataIdx);
}

void StorageJobMgr::FinishHead() {
    if (worker.joinable())
        worker.join();
    StorageJob* head = storageJob.front().get();
    if (head->job == StorageState::JOB_READ_CHAR_SAVE && CharSaveList::instance) {
        CharSaveList::instance->Apply(head->slots);
        // On the title's first two screens Continue is preselected when a slot holds a character.
        if (Player* main = GameStateManager::GetMainPlayer()) {
            MenuMgr& m = main->menuMgr;
            if (m.curLev <= MenuMgr::LEVEL_MAIN && CharSaveList::instance->HasSaves())
                m.Level(MenuMgr::LEVEL_MAIN)->selected = Main::LOAD_GAME;
        }
    } else if (head->job == StorageState::JOB_READ_HIRE_MENU) {
        if (Player* host = GameStateManager::GetMainPlayer())
            if (auto* hire = host->dialogMenu.Get<HireMenu>(DialogMenuMgr::LEVEL_HIRE))
                hire->charSaveList.Apply(head->slots);
    } else if (StorageState::IsWriteJob(head->job) && !head->succeeded &&
               (head->job == StorageState::JOB_WRITE_DELETE_CHAR || head->storagePlayer)) {
        ReportFailure(*head);
    }
    storageJob.pop_front();
}

void StorageJobMgr::ReportFailure(const StorageJob& job) {
    int text = LocStrings::STR_ERR_STORE_BAD_MOUNT;
    if (job.errorCode == ENOSPC || job.errorCode == EDQUOT) text = LocStrings::STR_ERR_STORE_NO_SPACE;
    else if (job.errorCode == ENOMEM) text = LocStrings::STR_ERR_STORE_OUT_OF_MEMORY;
    HUD::AddModalDialog(job.playerIdx, LocStrings::GetLocString(LocStrings::STR_ERR_STORAGE), LocStrings::GetLocString(text));
    if (job.job == StorageState::JOB_WRITE_CHAR_SAVE && job.endsGame && GameStateManager::quitGameFrame > 0) {
        GameStateManager::quitGameFrame = 0;
        GameConsole::WriteLine("The save failed: the game goes on instead of ending.");
    }
    // A slot the roster already showed as deleted is read again as it stands.
    if (job.job == StorageState::JOB_WRITE_DELETE_CHAR && CharSaveList::instance)
        CharSaveList::instance->Init(PlayerMgr::Get(job.playerIdx));
}

void StorageJobMgr::EndGameAfterSaves() {
    for (auto& j : storageJob)
        if (j->job == StorageState::JOB_WRITE_CHAR_SAVE && !j->workComplete.load(std::memory_order_acquire))
            j->endsGame = true;
}

bool StorageJobMgr::EndGameSavePending() {
    for (const auto& j : storageJob)
        if (j->endsGame) return true;
    return false;
}

void StorageJobMgr::Update(float realTime) {
    if (StorageState::timeOut > 0)
        StorageState::timeOut -= realTime;

    if (!storageJob.empty()) {
        if (storageJob.front()->workComplete.load(std::memory_order_acquire)) {
            FinishHead();
            if (storageJob.empty()) {
                GameConsole::WriteLine("All jobs completed. Exiting storage job loop.");
                return;
            }
        }
        if (!StorageState::busy.load(std::memory_order_acquire)) {
            if (worker.joinable())
                worker.join();
            StorageJob* head = storageJob.front().get();
            StorageState::busy = true;
            StorageState::topJob = head->job;
            // The saving icon is a main-thread timer: start it here, not on the worker.
            if (head->job == StorageState::JOB_WRITE_CONFIG || head->job == StorageState::JOB_WRITE_CHAR_SAVE ||
                head->job == StorageState::JOB_WRITE_DELETE_CHAR)
                GameStateManager::Saving();
            worker = std::jthread([head] { head->Run(); });
            // The job may wait for a sheet load, which may wait for an upload
            // on this thread: serve those while waiting.
            while (finishWithinUpdate && !head->workComplete.load(std::memory_order_acquire)) {
                Platform::DrainMainThreadQueue();
                TimedLock::SleepMs(1);
            }
        }
    }

    if (Settings::newConfig && !exiting) {
        Settings::newConfig = false;
        ConfigMgr::Write();
    }
}

void StorageJobMgr::Shutdown() {
    exiting = true;
    // Reads are of no use any more; writes still queued are carried out.
    for (auto it = storageJob.begin(); it != storageJob.end();) {
        bool running = it == storageJob.begin() && StorageState::busy.load(std::memory_order_acquire);
        if (!running && StorageState::IsReadJob((*it)->job))
            it = storageJob.erase(it);
        else
            ++it;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(EXIT_WAIT_MS);
    while (!storageJob.empty() && std::chrono::steady_clock::now() < deadline) {
        Update(0);
        TimedLock::SleepMs(1);
    }
    if (!storageJob.empty()) {
        bool running = StorageState::busy.load(std::memory_order_acquire);
        size_t dropped = storageJob.size() - (running ? 1 : 0);
        if (dropped > 0)
            GameConsole::WriteLine("Exiting with " + std::to_string(dropped) + " storage jobs not run.");
    }
    // A write that has started is never cut off.
    if (worker.joinable())
        worker.join();
    while (!storageJob.empty() && storageJob.front()->workComplete.load(std::memory_order_acquire))
        storageJob.pop_front();
}

void StorageJobMgr::Reset() {
    Shutdown();
    storageJob.clear();
    exiting = false;
    StorageState::busy = false;
    StorageState::jobWorking = false;
    StorageState::topJob = -1;
    StorageState::timeOut = 0;
    finishDelayMs = 100;
    finishWithinUpdate = false;
}
