#pragma once

// Breakable props.
class SmashMgr {
public:
    static void Init();
    static void Draw();
};
