#pragma once
#include <string>

// The online service layer: starts the online client before the game object
// exists, runs its callbacks once per update, and closes it at exit. When the
// client does not start (the default is offline; "online_store=1" in the
// configuration turns on the local store shared by the games of the machine), every online
// feature stays off and nothing else here runs.
class SteamServiceMgr {
public:
    static void Init();
    static void Update();
    static void Close();
    static void Reset();
    // "online.db" beside the "savedata" folder.
    static std::string StorePath();

    inline static bool steamInited = false;
};
