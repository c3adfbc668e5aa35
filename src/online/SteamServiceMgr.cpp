#include "online/SteamServiceMgr.h"

#include <filesystem>

#include "core/GameConsole.h"
#include "online/LocalStoreClient.h"
#include "online/OnlineSettings.h"
#include "online/SteamAPI.h"
#include "shell/ConfigMgr.h"
#include "shell/SaveSlotFile.h"

std::string SteamServiceMgr::StorePath() {
    return (std::filesystem::path(SaveSlotFile::Folder()).parent_path() / "online.db").string();
}

void SteamServiceMgr::Init() {
    // The start-up runs before the game object, so it reads its own settings.
    OnlineSettings settings = OnlineSettings::Read(ConfigMgr::ConfigPath());
    if (settings.store)
        SteamAPI::SetClient(std::make_unique<LocalStoreClient>(StorePath(), settings.id, settings.name));
    // The message pool, world tables, callbacks and refresh thread come with
    // the leaderboard layer; only the client start-up is wired so far.
    steamInited = SteamAPI::Init();
    if (!steamInited)
        GameConsole::WriteLine("Online services are off.");
}

void SteamServiceMgr::Update() {
    if (steamInited)
        SteamAPI::RunCallbacks();
}

void SteamServiceMgr::Close() {
    if (steamInited)
        SteamAPI::Shutdown();
    steamInited = false;
}

void SteamServiceMgr::Reset() { Close(); }
