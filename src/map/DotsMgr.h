#pragma once

// The weather of one camera: background and foreground dots.
class DotsMgr {
public:
    void Update() {}
    void DrawBack() {}
    void DrawFore() {}
};
