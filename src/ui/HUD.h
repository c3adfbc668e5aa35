#pragma once
#include <vector>

#include "platform/Types.h"
#include "ui/ModalDialog.h"

class Player;

// The per-player heads-up layer, the post-HUD layer (banners and boss bar),
// the saving icon and storage spinner, and the queue of modal dialogs.
class HUD {
public:
    static constexpr int MAX_DIALOGS = 16;

    // First in, first out: only the head is shown and updated.
    inline static std::vector<ModalDialog> modalDialog;

    static void Draw(Player* p);
    static void DrawPostHUD();
    static void DrawBossHUD();
    static void DrawSaving(float savingFrame, Vector2 loc, float alphaFac);
    static void DrawStorage(float angle, Vector2 loc);

    // Queued unless a dialog with the same title and lines already is.
    static void AddModalDialog(int owner, const std::string& title, const std::string& text);
    // A dialog is up for this player or for everybody.
    static bool IsDialogActive(int player);
    static void UpdateModalDialog();
    static void DrawModalDialog();
    static void Reset() { modalDialog.clear(); }
};
