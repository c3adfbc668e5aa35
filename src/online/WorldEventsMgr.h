#pragma once

// World events reported by other players. Filled in with the online services; empty until then.
class WorldEventsMgr {
public:
    static void Draw();
};
