#pragma once
// How a test program that plays the sample game stores and loads: saves in a
// folder of its own, written at once; the threads finish what a frame asks of
// them within that frame, so every run plays the same frames whatever the
// machine's load; textures load when first drawn. And back to the game's own.
#include <string>

#include "gfx/Textures.h"
#include "shell/StorageJobMgr.h"
#include "world/player/SaveSlotFile.h"

inline void UseSteadyStorage(const std::string& saveFolder) {
    SaveSlotFile::folderOverride = saveFolder;
    StorageJobMgr::finishDelayMs = 0;
    StorageJobMgr::finishWithinUpdate = true;
    Textures::loadOnRequest = true;
}

inline void RestoreStorage() {
    StorageJobMgr::finishDelayMs = 100;
    StorageJobMgr::finishWithinUpdate = false;
    Textures::loadOnRequest = false;
    SaveSlotFile::folderOverride.clear();
}
