#include "ui/HUD.h"
#include "core/DrawTrace.h"

#include "player/Player.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"

void HUD::Draw(Player* p) {
    DrawTrace::Step("HUD.Draw");
    // Nothing during the boss-kill slow motion.
    if (GameStateManager::flashingEndFrame > 0 || p == nullptr) return;
    p->Draw();
    // Playing alone, the post-HUD layer is part of the player's HUD; with a
    // co-op player the scene draws it once after both HUDs.
    if (GameStateManager::coopPlayerIdx < 0) DrawPostHUD();
}

void HUD::DrawPostHUD() {
    DrawTrace::Step("HUD.DrawPostHUD");
    GameStateManager::Draw();
    DrawBossHUD();
}

void HUD::DrawBossHUD() {}
void HUD::DrawSaving(float, Vector2, float) { DrawTrace::Step("HUD.DrawSaving"); }
void HUD::DrawStorage(float, Vector2) { DrawTrace::Step("HUD.DrawStorage"); }
void HUD::UpdateModalDialog() {}
void HUD::DrawModalDialog() {}
