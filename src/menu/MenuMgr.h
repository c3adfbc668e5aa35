#pragma once
#include "platform/Types.h"

class Player;
class GraphicsDevice;

// A player's front-end menu: a fixed array of screens addressed by index.
class MenuMgr {
public:
    static constexpr int SCREEN_CREATE_CHARACTER = 3;

    Player* player = nullptr;
    int level = 0;              // the screen shown
    int transitionMode = 0;
    int transitionTarget = 0;
    float transitionFrame = 0;

    void Update();
    void Draw(float alpha, Rectangle rect);
    void DrawVersionInfo();
    // Parent screen of a screen, -1 for none.
    int GetParent(int screen) const { (void)screen; return -1; }
    // Puts the menu on a screen with no transition running.
    void SetLevel(int screen, int mode, float frame);

    static void PrepareCreateCharacter(Player* p, GraphicsDevice* device);
};
