#include "online/SteamServiceMgr.h"

#include "online/SteamAPI.h"
#include "core/GameConsole.h"

void SteamServiceMgr::Init() {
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
