#pragma once
#include "platform/Types.h"

class Player;

// The per-player heads-up layer, the post-HUD layer (banners and boss bar),
// the saving icon and the queue of modal dialogs.
class HUD {
public:
    static void Draw(Player* p);
    static void DrawPostHUD();
    static void DrawBossHUD();
    static void DrawSaving(float savingFrame, Vector2 loc, float alphaFac);
    static void DrawStorage(float angle, Vector2 loc);
    static void UpdateModalDialog();
    static void DrawModalDialog();
};
