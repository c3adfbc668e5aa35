#pragma once

// Statistics and achievements. Filled in with the online services; empty until then.
class GameServicesMgr {
public:
    static void Init();
    static void Update();
};
