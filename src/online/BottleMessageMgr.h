#pragma once

// Bottle messages lying in the world. Filled in with the online services; empty until then.
class BottleMessageMgr {
public:
    static void Draw();
};
