#pragma once

class SmashCatalog;

// Breakable props.
class SmashMgr {
public:
    // Reads the prop kinds from "smash/data/master.zsx"; false when the file
    // is missing or damaged (the reader has logged which field).
    static bool Init();
    static void Reset();
    static void Draw();

    inline static SmashCatalog* smashCatalog = nullptr;
};
