#pragma once

// The online service layer: starts the online client before the game object
// exists, runs its callbacks once per update, and closes it at exit. When the
// client does not start (the default offline client never does), every online
// feature stays off and nothing else here runs.
class SteamServiceMgr {
public:
    static void Init();
    static void Update();
    static void Close();
    static void Reset();

    inline static bool steamInited = false;
};
