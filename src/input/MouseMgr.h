#pragma once

// The main player's mouse for menus, dialogs and the HUD.
class MouseMgr {
public:
    static void Update();
    static void Draw();
};
