#pragma once
#include <vector>

#include "platform/Types.h"
#include "ui/ModalDialog.h"

class Character;
class Player;

// The per-player heads-up layer, the post-HUD layer (banners and boss bar),
// the saving icon and storage spinner, and the queue of modal dialogs.
class HUD {
public:
    static constexpr int MAX_DIALOGS = 16;

    // First in, first out: only the head is shown and updated.
    inline static std::vector<ModalDialog> modalDialog;

    static void Draw(Player* p);
    // The black cover over the view while the respawn clock runs.
    static float RespawnCoverAlpha(float clock);
    static void DrawPostHUD();
    static void DrawBossHUD();
    // One boss's bar at the foot of the screen; drawn is the number of bars
    // already drawn this frame (each further bar stands 30 px higher).
    // Whether a boss of this AI kind gets a bar after `drawn` bars: ruin ghosts
    // never, ruin knights and axes only as the first.
    static bool TakesBossBar(int ai, int drawn);
    static void DrawBossBar(Character& boss, int drawn);
    static void DrawSaving(float savingFrame, Vector2 loc, float alphaFac);
    static void DrawStorage(float angle, Vector2 loc);
    // The mouse cursor: in play it turns toward the pointer while the main
    // character aims, and without mouse control it shows only over the
    // inventory or a dialog.
    static void DrawCursor();

    // Queued unless a dialog with the same title and lines already is.
    static void AddModalDialog(int owner, const std::string& title, const std::string& text);
    // A dialog is up for this player or for everybody.
    static bool IsDialogActive(int player);
    static void UpdateModalDialog();
    static void DrawModalDialog();
    static void Reset() { modalDialog.clear(); }
};
