/*
 * Runs a player's talk with a character, either as pages of wrapped text or as a menu, and draws
 * both. An Activate call opens the box, Update then moves it along each frame, and Draw shows
 * whatever state Update left. One clock, dialogFrame, drives a page's fade-in, hold and fade-out,
 * and PageAlpha turns it into opacity. Closing the box does not remove it at once: Update keeps
 * running while inactive to fade out what is left.
 */
#include "world/player/PlayerDialog.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "core/Rand.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/DialogMenuMgr.h"
#include "menu/NPCDialogCatalog.h"
#include "menu/NPCStore.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "world/player/PlayerMgr.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

PlayerDialog::PlayerDialog(Player* owner) : p(owner) {}

void PlayerDialog::Reset() {
    active = false;
    menuAlpha = 0;
    dialogStr.clear();
    dialogTextIdx = 0;
    dialogFrame = talkieFrame = talkieMax = 0;
    dialogCatIdx = dialogCatNodeIdx = npcIdx = -1;
}

void PlayerDialog::SetDialog(const std::vector<std::string>& pages) {
    dialogStr.clear();
    for (const std::string& page : pages) dialogStr.push_back(WordWrap::Wrap(page, WRAP));
}

// Sets neither dialogCatIdx nor dialogCatNodeIdx, so the catalog node that Update consults at the
// page ends is whatever those two fields hold.
void PlayerDialog::Activate(const std::vector<std::string>& pages, int npc) {
    npcIdx = npc;
    dialogTextIdx = 0;
    dialogFrame = 0;
    talkieFrame = 0;
    SetDialog(pages);
    active = true;
    menuAlpha = 0;
}

void PlayerDialog::Activate(int menu, int npc) {
    npcIdx = npc;
    dialogStr.clear();
    active = true;
    menuAlpha = 0;
    if (menu == DialogMenuMgr::LEVEL_ICON_MAIN) {
        // The rest at the statue: count, torch, the residents refreshed, saved;
        // a plain shrine plays "shrine" and opens nothing.
        Character* c = p ? p->GetCharacter() : nullptr;
        // Without a hero or an Aldrene here, a stays null; a hero still prays and the menu still
        // opens.
        Aldrene* a = c ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
        if (c && !(a && a->shrine)) c->anim.SetAnimation("pray");
        // Runs before the shrine test, so a shrine gets its rest call too, although no menu
        // follows.
        if (a) a->RestAtStatue(p);
        if (a && a->shrine) {
            active = false;
            return;
        }
    }
    // If the menu has no such level, the box is left active with neither pages nor menu, and the
    // next Update closes it.
    if (menuMgr && menuMgr->Level(menu)) menuMgr->Activate(menu);
}

// Opacity changes by 5 per second at both ends, so a page still fading out 0.1 s before PAGE_END
// is at 0.5. The max keeps it from going negative once the clock passes PAGE_END.
float PlayerDialog::PageAlpha(float f) {
    if (f < PAGE_IN) return 5 * f;
    if (f > PAGE_SKIP) return std::max(0.0f, (PAGE_END - f) * 5);
    return 1;
}

// Steers the hero to stand `distance` from the other character, on the side that keeps them in
// front of the hero. Speed is ten times the gap, so 10 units away gives 100 and the hero slows on
// approach; it must be called each frame to settle there.
void PlayerDialog::PullTo(float distance) {
    Character* c = p ? p->GetCharacter() : nullptr;
    Character* npc = CharMgr::Get(npcIdx);
    if (!c || !npc || !npc->exists) return;
    float target = c->face == Character::FACE_RIGHT ? npc->loc.X - distance : npc->loc.X + distance;
    c->traj.X = 10 * (target - c->loc.X);
}

// Needs a non-null p, which Update checks first; c may be null, leaving only the accept key and
// the click.
bool PlayerDialog::PageSkipPressed(const Character* c) const {
    // Whatever a player tries first: jump (the key the box names), use (the
    // key that began the talk), the accept keys (Enter, Space, the pad's A)
    // or a click.
    if (c && (c->keys.keyJump || c->keys.keyUse)) return true;
    return p->keyAccept || MouseMgr::IsClick(PlayerMgr::OwnsMouse(p));
}

void PlayerDialog::Update() {
    if (!p) return;
    const float ft = GameClock::frameTime;
    Character* c = p->GetCharacter();
    if (active) {
        Character* npc = CharMgr::Get(npcIdx);
        if (npc && npc->exists && c) {
            PullTo(TALK_DISTANCE);
            if (!dialogStr.empty() && dialogTextIdx < static_cast<int>(dialogStr.size())) {
                talkieFrame += ft;
                size_t chars = 0;
                for (const std::string& l : dialogStr[dialogTextIdx]) chars += Utf8::Decode(l).size();
                // Speaking lasts 0.1 s per decoded character, so a 40-character page moves the
                // mouth for about 4 s. Counting decoded characters rather than bytes keeps
                // accented text from running longer.
                talkieMax = 0.1f * static_cast<float>(chars);
                // A new mouth shape is picked only when the last one has run out, giving changes
                // every 0.3 to 0.5 s instead of every frame.
                if (talkieFrame < talkieMax && npc->anim.mouthFrame <= 0) {
                    npc->anim.mouthMode = Rand::GetRandomInt(5, 10);
                    npc->anim.mouthFrame = Rand::GetRandomFloat(0.3f, 0.5f);
                    npc->anim.mouthAngle = Rand::GetRandomFloat(-0.06f, 0.06f);
                }
            }
        }
        if (menuMgr && menuMgr->active) menuMgr->Update();
        if (!active) return;   // the menu closed the box
        if (!dialogStr.empty()) {
            dialogFrame += ft;
            if (dialogFrame > PAGE_IN && dialogFrame < PAGE_SKIP) {
                // Holding the clock here makes a page wait for the player however long that takes.
                // A press moves it to PAGE_SKIP, which is outside this range, so the clock then
                // runs on through the fade-out.
                dialogFrame = std::min(dialogFrame, PAGE_HOLD);
                // A press is ignored while the HUD has a dialog of its own open for this player.
                if (PageSkipPressed(c) && !HUD::IsDialogActive(p->ID)) dialogFrame = PAGE_SKIP;
            }
            if (dialogFrame > PAGE_END) {
                dialogTextIdx++;
                dialogFrame = 0;
                talkieFrame = 0;
                // Stays null when either index is out of range; the pages then still end normally,
                // just without the script checks.
                const DialogNode* node = nullptr;
                if (Catalogs::dialog && dialogCatIdx >= 0 && dialogCatIdx < static_cast<int>(Catalogs::dialog->dialogList.size())) {
                    const auto& nodes = Catalogs::dialog->dialogList[dialogCatIdx].nodeList;
                    if (dialogCatNodeIdx >= 0 && dialogCatNodeIdx < static_cast<int>(nodes.size()))
                        node = &nodes[dialogCatNodeIdx];
                }
                // Compared after the increment, so with three pages this fires as the third
                // begins, and the check below fires once it has ended. A one-page talk reaches
                // only the second.
                if (dialogTextIdx == static_cast<int>(dialogStr.size()) - 1 && node && !node->storeScript.empty() &&
                    node->storeScript.front().rfind("captainstabbed", 0) == 0)
                    NPCStore::DoCaptainStabbing(p);
                if (dialogTextIdx >= static_cast<int>(dialogStr.size())) {
                    if (node && !node->storeScript.empty() && node->storeScript.front().rfind("captainstabbed", 0) == 0)
                        NPCStore::DoCaptainStabbing(p);
                    // Cleared before FinishDialog so that any pages set during that call would
                    // survive. If none are set and no menu is active, the next Update closes the
                    // box.
                    dialogStr.clear();
                    NPCDialogCatalog::FinishDialog(p);
                }
            }
        } else {
            menuAlpha = std::min(1.0f, menuAlpha + ft);
            if (!menuMgr || !menuMgr->active) active = false;
        }
        return;
    }
    if (!dialogStr.empty()) {
        // Pages left over when the box closed skip straight to the fade-out, and the remaining
        // ones are not shown.
        dialogFrame = std::max(dialogFrame, PAGE_SKIP) + ft;
        if (dialogFrame > PAGE_END) dialogStr.clear();
    }
    menuAlpha = std::max(0.0f, menuAlpha - ft);
    // The hero is still held in place during the "branded" animation, even though the box is
    // closed by then.
    if (c && c->anim.animName == "branded" && CharMgr::Get(npcIdx)) PullTo(BRANDED_DISTANCE);
}

Vector2 PlayerDialog::TagAt(Rectangle box, float scale) {
    return Vector2{box.X + box.Width - 14 * scale, box.Y + box.Height - 18 * scale};
}

void PlayerDialog::Draw(float scale) {
    // Tests the pages rather than `active`, so a closed box is still drawn while it fades.
    if (!dialogStr.empty() && dialogTextIdx < static_cast<int>(dialogStr.size())) {
        const auto& lines = dialogStr[dialogTextIdx];
        float a = PageAlpha(dialogFrame);
        float widest = 0;
        for (const std::string& l : lines)
            widest = std::max(widest, Text::GetStringSpace(l, 0.48f, 0, Text::REPLACE_ICONS_NONE));
        const float n = static_cast<float>(lines.size());
        float w = (widest + 48) * scale, h = (32 * n + 32) * scale;
        const Vector2 screen = ScrollManager::screenSize;
        // The box grows upwards: top plus height comes to 0.35 of the screen height plus 32 *
        // scale for any number of lines.
        float top = 0.35f * screen.Y - 32 * n * scale;
        float left = screen.X / 2 - (widest / 2 - 24) * scale;
        if (GameStateManager::coopPlayerIdx > -1)
            left += (p && p->ID == GameStateManager::coopPlayerIdx ? 0.25f : -0.25f) * ScrollManager::totalScreenSize.X;
        // The inner max keeps the upper bound from dropping below 80, which std::clamp does not
        // allow. On a 1280 wide screen a 1200 wide box would give 0, so it is pinned at 80.
        left = std::clamp(left, 80.0f, std::max(80.0f, screen.X - 80 - w));
        Rectangle box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(w), static_cast<int>(h)};
        InterfaceRender::DrawRect(box, 0.5f * a, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            Text::DrawText(line, Vector2{box.X + box.Width / 2.0f, top + (28 + 32.0f * i) * scale}, Color{1, 1, 1, a},
                           0.6f * scale, Text::ALIGN_CENTER);
        }
        // The jump key as the player's device names it: the pad's glyph or the
        // key's name. It stands inside the box's bottom-right corner, below the
        // last line, its right end clear of the frame: a key name ("Space") is
        // far wider than a glyph and, centred on the corner, hung half outside.
        std::string glyph = Utf8::Encode(Text::CHAR_A);
        Text::DrawText(glyph, TagAt(box, scale), Color{1, 1, 1, a}, 0.6f * scale, Text::ALIGN_RIGHT,
                       PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_GAME);
    }
    if (menuMgr && menuMgr->active) menuMgr->Draw(scale);
    // The partner's view shows the host's hiring screen with the partner's slots.
    if (p && p->ID == GameStateManager::coopPlayerIdx) {
        Player* host = PlayerMgr::GetMainPlayer();
        // Both conditions are needed: the host's menu must be open and on the hiring level,
        // otherwise nothing is mirrored.
        if (host && host != p && host->dialogMenu.active && host->dialogMenu.curLev == DialogMenuMgr::LEVEL_HIRE)
            if (DialogMenuLevel* hire = host->dialogMenu.Level(DialogMenuMgr::LEVEL_HIRE); hire && hire->alpha > 0)
                hire->SelectedDraw(scale, hire->alpha, 0, p);
    }
}
