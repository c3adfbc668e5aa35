/*
 * Draws a player's overlay and runs the queue of modal dialogs. Draw passes through its layers in
 * a fixed order with early exits and, when there is no co-op player, ends in DrawPostHUD, which
 * draws the game state's layer and then the boss bars. What it shows is read from static managers,
 * but drawing also writes back: the boss pass marks its bosses as aggrod, and a dialog can queue
 * an accept on a player. AddModalDialog appends to the queue while UpdateModalDialog and
 * DrawModalDialog touch only its head, so the next dialog comes up once the head is closed and
 * erased.
 */
#include "world/player/HUD.h"
#include "core/DrawTrace.h"

#include <algorithm>
#include <cmath>

#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "world/map/MapMgr.h"
#include "world/map/Map.h"
#include "world/particles/ParticleManager.h"
#include "core/DebugMgr.h"
#include "ui/Text.h"
#include "world/character/Character.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "menu/PlayerDebug.h"
#include "world/game/GameStateManager.h"
#include "core/StorageState.h"
#include "ui/InterfaceRender.h"
#include "content/Catalogs.h"
#include "core/Settings.h"
#include "input/MouseMgr.h"

namespace {

// Stretches nullTex over the whole screen, tinted black. Callers may pass a raw ramp: values above
// 1 are capped here, and zero or less draws nothing.
void Cover(float alpha) {
    if (SpriteTools::nullTex == nullptr || SpriteTools::sprite == nullptr || alpha <= 0) return;
    const Vector2 size = ScrollManager::screenSize;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{0, 0, int(size.X), int(size.Y)},
                              Color{0, 0, 0, std::min(1.f, alpha)});
}

// The accepting player of a dialog: owner when that player pressed accept
// this frame, for -1 the first player who did; -1 for none.
int DialogAccept(int owner) {
    if (!PlayerMgr::inited) return -1;
    if (owner >= 0) {
        Player* p = PlayerMgr::Get(owner);
        // An owner with no player record counts as not having pressed.
        return p != nullptr && p->keyAccept ? owner : -1;
    }
    for (int i = 0; i < PlayerMgr::MAX_PLAYERS; ++i)
        if (PlayerMgr::player[i].keyAccept) return i;
    return -1;
}

}  // namespace

// Two humps that meet at zero at clock 5. From 0 to 2.5 the cover rises to full, holds until 3 and
// falls to nothing at 5; above 5 it grows again and reaches 1 at 7, beyond which Cover caps it.
// Clocks of 1.25, 4 and 6 all give 0.5.
float HUD::RespawnCoverAlpha(float clock) {
    if (clock > 5) return (clock - 5) / 2;
    if (clock >= 3) return (5 - clock) / 2;
    if (clock >= 2.5f) return 1;
    return clock / 2.5f;
}

void HUD::Draw(Player* p) {
    DrawTrace::Step("HUD.Draw");
    // Nothing during the boss-kill slow motion.
    if (GameStateManager::flashingEndFrame > 0 || p == nullptr) return;
    // With the HUD switched off, a level-up or a new rune still has to show, so the player is
    // drawn here, ahead of the hudMode exit. The call further down is skipped during a level-up,
    // and the rune case here needs the HUD off, so one pass never draws the player twice.
    if (p->levelupFrame > 0 || (p->runeGetFrame > 0 && !DebugMgr::hudMode)) p->Draw();
    PlayerDebug::Get(p->ID).Draw();
    // A triangle over the clock: 1.5 gives half black, 2 full black and 2.5 half black again.
    if (p->fastTravelFrame > 1 && p->fastTravelFrame < 3)
        Cover(std::min(p->fastTravelFrame - 1, 3 - p->fastTravelFrame));
    if (p->respawnFrame > 0) {
        Cover(RespawnCoverAlpha(p->respawnFrame));
        // The words get a clock running against the respawn clock, 12 minus its value: 7 becomes 5
        // and 2 becomes 10. The return then leaves out the rest of the HUD, boss bars included.
        GameStateManager::DrawObliteratedWords(7 - p->respawnFrame + 5);
        return;
    }
    if (!DebugMgr::hudMode) return;
    if (DebugMgr::monsterInfoMode) {
        // Every aggressive or player character whose bar is fading in or shown.
        for (Character& c : CharMgr::character)
            if (c.exists && (c.aggrod || c.playerIdx >= 0) && c.update.hpAlpha > 0) c.draw.DrawHP();
    }
    if (p->levelupFrame <= 0) p->Draw();
    if (DebugMgr::particleStats) {
        for (int i = 0; i < 6; ++i) {
            const ParticleList& list = ParticleManager::particleList[size_t(i)];
            const int live = list.LiveCount();
            // The count turns red from one below the list's size, so a list of 100 is marked at
            // 99.
            const Color col = live >= list.Size() - 1 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
            Text::DrawScore(live, Vector2{100, 120.f + 35 * i}, col, 0.6f, Text::ALIGN_LEFT);
        }
    }
    // Playing alone, the post-HUD layer is part of the player's HUD; with a
    // co-op player the scene draws it once after both HUDs.
    if (GameStateManager::coopPlayerIdx < 0) DrawPostHUD();
}

void HUD::DrawPostHUD() {
    DrawTrace::Step("HUD.DrawPostHUD");
    GameStateManager::Draw();
    DrawBossHUD();
}

void HUD::DrawBossHUD() {
    if (!DebugMgr::hudMode || GameStateManager::wordsFrame > 0 || GameStateManager::uberDeadFrame > 0 ||
        !BossToast::confirmedOkay || BossToast::active)
        return;
    if (!MapMgr::map)
        return;
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    int arena = -1;
    // The main character's arena wins. The co-op player's is asked for only when the main one has
    // none, so two players in different arenas see the main player's bosses.
    if (const Character* mc = GameStateManager::GetMainCharacter()) arena = tm.GetArenaIdx(*mc);
    if (arena < 0)
        if (const Player* cp = PlayerMgr::GetCoopPlayer())
            if (const Character* cc = cp->GetCharacter()) arena = tm.GetArenaIdx(*cc);
    if (arena < 0)
        return;
    int drawn = 0;
    // Slot order decides the stacking. Since drawn counts only bars really drawn, an absent or
    // skipped boss leaves no gap between them.
    for (int s = 0; s < Arena::MAX_BOSSES; s++) {
        Character* b = CharMgr::Get(tm.GetArenaBossIdx(arena, s));
        if (b == nullptr || !b->exists) continue;
        const MonsterDef* def = b->GetDef();
        // A boss without a definition is treated as AI kind 0.
        const int ai = def ? def->ai : 0;
        if (!TakesBossBar(ai, drawn)) continue;
        // This changes game state from a drawing pass: a boss becomes aggrod because its bar is
        // shown.
        b->aggrod = true;
        DrawBossBar(*b, drawn++);
    }
}

bool HUD::TakesBossBar(int ai, int drawn) {
    // The answer depends on slot order. A knight followed by an axe yields one bar, the knight's;
    // with another kind drawn first, neither gets one.
    if (ai == MonsterDef::AI_RUIN_GHOST) return false;
    // The ruin companions share the first bar: once a bar is drawn they get none of their own.
    return drawn == 0 || (ai != MonsterDef::AI_RUIN_KNIGHT && ai != MonsterDef::AI_RUIN_AXE);
}

void HUD::DrawBossBar(Character& boss, int drawn) {
    const Vector2 total = ScrollManager::totalScreenSize;
    // On a screen 1080 high the first bar's top is at 910 and the second's at 880.
    const float cx = total.X / 2, top = total.Y - 250 + 80 - 30.f * float(drawn);
    // The floor of 1 keeps the divisions below away from zero. A character without boss set gets 0
    // here and therefore an empty bar.
    const float maxHp = boss.boss ? std::max(1.f, boss.stats.GetMaxHealth()) : 0;
    const float value = maxHp > 0 ? std::clamp(boss.hp / maxHp, 0.f, 1.f) : 0;
    // The trailing health is the goal: the part about to go shows in yellow.
    const float pending = maxHp > 0 && std::isfinite(boss.update.gHP) ? std::clamp(boss.update.gHP / maxHp, 0.f, 1.f) : 0;
    // The frame stands 4 px out on each side of the 800 by 14 fill, hence 808 by 22.
    InterfaceRender::DrawRect(Rectangle{int(cx - 404), int(top - 4), 808, 22}, 0.9f, InterfaceRender::RECT_PLAIN);
    InterfaceRender::DrawBarFill(cx - 400, top, 14, value * 800, pending * 800, Color{0.9f, 0.2f, 0.2f, 1}, 1, true,
                                 false);
    InterfaceRender::DrawArrow(Vector2{cx - 410, top + 7}, InterfaceRender::ARROW_LEFT, 0.5f, 1.5f);
    InterfaceRender::DrawArrow(Vector2{cx + 410, top + 7}, InterfaceRender::ARROW_RIGHT, 0.5f, 1.5f);
    std::string title = Catalogs::GetKindTitle(boss.monsterIdx);
    Text::DrawText(title, Vector2{cx, top - 16}, Color{1, 0.9f, 0.8f, 1}, 0.5f, Text::ALIGN_CENTER);
    if (PlayerMgr::IsOrulCharacter(&boss)) {
        // The thief holding the player's orul: arrows mark the bar at three quarters.
        const float x = cx - 400 + 0.75f * 800;
        InterfaceRender::DrawArrow(Vector2{x, top + 14 + 26}, InterfaceRender::ARROW_UP, 1);
        InterfaceRender::DrawArrow(Vector2{x, top - 12}, InterfaceRender::ARROW_DOWN, 1);
    }
}

void HUD::DrawSaving(float savingFrame, Vector2 loc, float alphaFac) {
    DrawTrace::Step("HUD.DrawSaving");
    if (SpriteTools::sprite == nullptr) return;
    // A triangle wave over each second: 0 on the whole seconds, 1 at the halves.
    const float f = savingFrame - std::floor(savingFrame);
    // A savingFrame of 2.25 has the fraction 0.25 and gives half of alphaFac.
    const float alpha = (1 - std::fabs(2 * f - 1)) * alphaFac;
    SpriteTools::BeginAlpha();
    InterfaceRender::DrawIcon(InterfaceRender::ICON_CREED, loc, 1, alpha);
    SpriteTools::End();
}

void HUD::DrawStorage(float angle, Vector2 loc) {
    DrawTrace::Step("HUD.DrawStorage");
    if (SpriteTools::sprite == nullptr || InterfaceRender::interfaceTex == nullptr) return;
    // Reads turn backward in yellow, writes forward in white.
    const bool read = StorageState::IsReadJob(StorageState::topJob);
    const Rectangle src{768, 64, 128, 128};
    SpriteTools::BeginAlpha();
    // The origin (64, 64) is the middle of the 128 px source, so the icon spins in place around
    // loc.
    SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, loc, &src,
                              read ? Color{1, 1, 0, 0.35f} : Color{1, 1, 1, 0.35f}, read ? -angle : angle,
                              Vector2{64, 64}, 0.7f);
    SpriteTools::End();
}

void HUD::DrawCursor() {
    Player* p = GameStateManager::GetMainPlayer();
    Character* c = p ? CharMgr::Get(p->charIdx) : nullptr;
    bool aimCursor = false;
    Vector2 aimCentre;
    if (GameStateManager::gameState == GameStateManager::GAME_STATE_PLAYING && p) {
        // The cursor is held back only in play. In other states the block is skipped, so a missing
        // player doesn't matter and the plain cursor is drawn.
        if (Settings::mouseControl == Settings::MOUSE_CONTROL_OFF && !p->playerInv.active && !p->dialogMenu.active)
            return;
        aimCursor = c && c->exists && c->aiming;
        if (aimCursor) aimCentre = c->draw.GetScreenCenter();
    }
    MouseMgr::Draw(InterfaceRender::interfaceTex, aimCursor, aimCentre);
}

void HUD::AddModalDialog(int owner, const std::string& title, const std::string& text) {
    ModalDialog d(owner, title, text);
    for (const ModalDialog& q : modalDialog)
        if (q.SameAs(d)) return;
    // A full queue drops the new dialog silently and keeps those already waiting.
    if (modalDialog.size() >= MAX_DIALOGS) return;
    modalDialog.push_back(std::move(d));
}

bool HUD::IsDialogActive(int player) {
    if (modalDialog.empty()) return false;
    // Only the head counts: a dialog for this player that waits behind someone else's is not
    // active yet.
    const int owner = modalDialog.front().owner;
    return owner == -1 || owner == player;
}

void HUD::UpdateModalDialog() {
    if (modalDialog.empty()) return;
    // The head learns only whether a player entitled to answer it pressed accept. At most one
    // dialog is removed per call, so a single press can't run through the whole queue here.
    modalDialog.front().Update(DialogAccept(modalDialog.front().owner) > -1);
    if (!modalDialog.front().active) modalDialog.erase(modalDialog.begin());
}

void HUD::DrawModalDialog() {
    if (modalDialog.empty() || SpriteTools::sprite == nullptr) return;
    ModalDialog& d = modalDialog.front();
    // In co-op a player's own dialog stands over their half of the screen.
    int half = ModalDialog::HALF_NONE;
    if (GameStateManager::coopPlayerIdx > -1) {
        if (d.owner == GameStateManager::mainPlayerIdx)
            half = ModalDialog::HALF_LEFT;
        else if (d.owner == GameStateManager::coopPlayerIdx)
            half = ModalDialog::HALF_RIGHT;
    }
    // The owner answers it, the main player for a dialog of anyone.
    Player* p = PlayerMgr::Get(d.owner >= 0 ? d.owner : GameStateManager::mainPlayerIdx);
    SpriteTools::BeginAlpha();
    // A true result does not close the dialog here. It queues an accept on the answering player,
    // and removal stays with UpdateModalDialog.
    if (d.Draw(1, half, PlayerMgr::ProfileOf(p), PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
    SpriteTools::End();
}
