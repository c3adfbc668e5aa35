#include "ui/HUD.h"

#include <algorithm>
#include <cmath>

#include "gfx/SpriteTools.h"
#include "player/Player.h"
#include "player/PlayerDraw.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"
#include "shell/StorageJobMgr.h"
#include "ui/InterfaceRender.h"

void HUD::Draw(Player* p) {
    Game1::LogPass("HUD.Draw");
    // Nothing during the boss-kill slow motion.
    if (GameStateManager::flashingEndFrame > 0 || p == nullptr) return;
    p->Draw();
    PlayerDraw::Get(p->ID).Draw();
    // Playing alone, the post-HUD layer is part of the player's HUD; with a
    // co-op player the scene draws it once after both HUDs.
    if (GameStateManager::coopPlayerIdx < 0) DrawPostHUD();
}

void HUD::DrawPostHUD() {
    Game1::LogPass("HUD.DrawPostHUD");
    GameStateManager::Draw();
    DrawBossHUD();
}

void HUD::DrawBossHUD() {}

void HUD::DrawSaving(float savingFrame, Vector2 loc, float alphaFac) {
    Game1::LogPass("HUD.DrawSaving");
    if (SpriteTools::sprite == nullptr) return;
    // A triangle wave over each second: 0 on the whole seconds, 1 at the halves.
    const float f = savingFrame - std::floor(savingFrame);
    const float alpha = (1 - std::fabs(2 * f - 1)) * alphaFac;
    SpriteTools::BeginAlpha();
    InterfaceRender::DrawIcon(InterfaceRender::ICON_CREED, loc, 1, alpha);
    SpriteTools::End();
}

void HUD::DrawStorage(float angle, Vector2 loc) {
    Game1::LogPass("HUD.DrawStorage");
    if (SpriteTools::sprite == nullptr || InterfaceRender::interfaceTex == nullptr) return;
    // Reads turn backward in yellow, writes forward in white.
    const bool read = StorageJobMgr::IsReadJob(StorageJobMgr::topJob);
    const Rectangle src{768, 64, 128, 128};
    SpriteTools::BeginAlpha();
    SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, loc, &src,
                              read ? Color{1, 1, 0, 0.35f} : Color{1, 1, 1, 0.35f}, read ? -angle : angle,
                              Vector2{64, 64}, 0.7f);
    SpriteTools::End();
}

void HUD::AddModalDialog(int owner, const std::string& title, const std::string& text) {
    ModalDialog d(owner, title, text);
    for (const ModalDialog& q : modalDialog)
        if (q.SameAs(d)) return;
    if (modalDialog.size() >= MAX_DIALOGS) return;
    modalDialog.push_back(std::move(d));
}

bool HUD::IsDialogActive(int player) {
    if (modalDialog.empty()) return false;
    const int owner = modalDialog.front().owner;
    return owner == -1 || owner == player;
}

void HUD::UpdateModalDialog() {
    if (modalDialog.empty()) return;
    modalDialog.front().Update();
    if (!modalDialog.front().active) modalDialog.erase(modalDialog.begin());
}

void HUD::DrawModalDialog() {
    if (modalDialog.empty() || SpriteTools::sprite == nullptr) return;
    SpriteTools::BeginAlpha();
    modalDialog.front().Draw(1);
    SpriteTools::End();
}
