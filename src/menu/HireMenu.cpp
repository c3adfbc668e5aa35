/*
 * Lets a second gamepad join the host and pick a saved character to play as partner. The stage is
 * not stored as such: SelectedUpdate and SelectedDraw both derive it from GetCoopPlayer and
 * charSaveList.readPending, going from waiting for a pad, through the storage read, to the slot
 * list. Join activates a player record and queues the read, and Leave takes the screen back to
 * waiting. The host and the partner can each have a view of this level, and only the partner's
 * shows the slots.
 */
#include "menu/HireMenu.h"

#include <algorithm>

#include "audio/Sound.h"
#include "world/character/MenuCharDraw.h"
#include "content/LocStrings.h"
#include "menu/CharListLevel.h"
#include "menu/ServiceDraw.h"
#include "platform/Input.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerSave.h"
#include "world/game/GameStateManager.h"
#include "shell/NewGameManager.h"
#include "shell/StorageJobMgr.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "gfx/ScrollManager.h"

namespace {
using GSM = GameStateManager;
using ServiceDraw::Loc;
}  // namespace

void HireMenu::Init(Player*) {
    charSaveList.InitFields();
    charSaveList.inited = true;
    // No read is queued until a pad joins, so nothing is pending yet.
    charSaveList.readPending = false;
    pressA = WordWrap::Wrap(Loc(LocStrings::STR_SELLSWORD_PRESS), 20);
    waiting = WordWrap::Wrap(Loc(LocStrings::STR_AWAITING_SELLSWORD), 20);
    noChars = WordWrap::Wrap(Loc(LocStrings::STR_NO_AVAIL_CHARS), 20);
    selItem = 0;
    scroll = 0;
    gamepadGrace = 0;
    charAlpha.fill(0);
}

bool HireMenu::Join(Player* host, int pad) {
    if (!host || pad < 0 || pad >= GamePad::MaxPads) return false;
    // The host's own pad never makes the host its own partner.
    if (host->gamepadIdx == pad && host->active) return false;
    // A record already active on this pad is preferred; only without one is the first inactive
    // record other than the host's taken.
    Player* chosen = nullptr;
    for (Player& q : PlayerMgr::player)
        if (q.active && q.gamepadIdx == pad) chosen = &q;
    if (!chosen)
        for (Player& q : PlayerMgr::player)
            if (!q.active && &q != host) {
                chosen = &q;
                break;
            }
    if (!chosen || chosen == host) return false;
    GSM::coopPlayerIdx = chosen->ID;
    ScrollManager::SetCoopTargs();
    chosen->Activate(pad);
    // The partner's camera starts from the host's scroll and zoom, so both views begin at the same
    // place.
    chosen->camMgr.scroll = host->camMgr.scroll;
    chosen->camMgr.zoom = host->camMgr.zoom;
    Sound::PlayAccept();
    // SelectedUpdate counts this down from 0.5 by the frame time before it reads the partner's
    // keys, so the press that joined does not also choose a slot.
    gamepadGrace = GAMEPAD_GRACE;
    charSaveList.InitFields();
    // Raised before the job is queued: while it is set, the update ignores slot input and the draw
    // leaves the slots out.
    charSaveList.readPending = true;
    StorageJobMgr::AddJob(StorageJob::JOB_READ_HIRE_MENU, chosen->ID, -1);
    return true;
}

// Three kinds of answer: -1 for a slot out of range or without a character, which SelectedUpdate
// passes over silently, a positive text id that it shows in a dialog, and 0 for a slot that can be
// hired. The range test comes first because the slot indexes the array right after.
int HireMenu::Refusal(const Player* host, int slot) const {
    if (slot < 0 || slot >= CharSaveList::TOTAL_SLOTS || !charSaveList.charSaveChar[slot].exists) return -1;
    const CharSaveChar& s = charSaveList.charSaveChar[slot];
    if (s.deadForever || s.challengeMode) return LocStrings::STR_COOP_PLAY_DISABLED;
    // The host's own slot is refused, or the same saved character would be in play twice.
    if (host && slot == host->dataIdx) return LocStrings::STR_SELECTED_PROFILE_IN_USE;
    return 0;
}

// Undoes Join: the partner's record is freed, the co-op index goes back to -1 and the camera
// targets are set again. The next Join queues a new read of the slots.
void HireMenu::Leave() {
    if (Player* partner = PlayerMgr::GetCoopPlayer()) partner->Deactivate();
    GSM::coopPlayerIdx = -1;
    ScrollManager::SetCoopTargs();
    charSaveList.InitFields();
    selItem = 0;
}

// SelectedUpdate calls this only while no separate partner has joined; after that, backing out
// goes through Leave instead.
void HireMenu::Cancel(Player*) {
    Sound::PlayCancel();
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG);
}

void HireMenu::SyncPortraits() { CharListLevel::SyncSlotPortraits(&charSaveList, portrait, portraitOf); }

void HireMenu::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    // The selected row fades with the rest and then gains twice as much, a net rise of 10 * ft. At
    // ft = 0.02 a value of 0.5 drops to 0.3 and climbs to 0.7, while the other rows just lose 0.2.
    // This runs before the early returns, so fades go on during storage work and transitions.
    for (float& a : charAlpha) a = std::max(0.0f, a - 10 * ft);
    if (selItem >= 0 && selItem < CharSaveList::TOTAL_SLOTS)
        charAlpha[selItem] = std::min(1.0f, charAlpha[selItem] + 20 * ft);
    if (!p || StorageJobMgr::busy || mgr->transMode != DialogMenuMgr::TRANS_NONE) return;
    Player* partner = PlayerMgr::GetCoopPlayer();
    if (!partner || partner == p) {
        if (p->keyBCancel) {
            Cancel(p);
            return;
        }
        const int pad = PlayerMgr::GetAcceptGamepadIdx(false);
        if (pad >= 0) Join(p, pad);
        return;
    }
    if (gamepadGrace > 0) {
        gamepadGrace -= ft;
        return;
    }
    if (charSaveList.readPending) return;
    // Portraits are matched to the slot list only once the read is no longer pending.
    SyncPortraits();
    for (Character& c : portrait) MenuCharDraw::Idle(c, ft);
    if (partner->keyUp || partner->keyDown) {
        // Down wins when both keys are pressed, and the selection stops at either end instead of
        // wrapping round.
        selItem = std::clamp(selItem + (partner->keyDown ? 1 : -1), 0, CharSaveList::TOTAL_SLOTS - 1);
        Sound::PlaySelect();
    }
    // Either player can back out here; that drops the partner and returns to waiting for a pad,
    // without closing the screen.
    if (partner->keyBCancel || p->keyBCancel) {
        Sound::PlayCancel();
        Leave();
    } else if (partner->keyAccept && charSaveList.charSaveChar[selItem].exists) {
        const int why = Refusal(p, selItem);
        if (why > 0) {
            HUD::AddModalDialog(why == LocStrings::STR_COOP_PLAY_DISABLED ? -1 : partner->ID, Loc(LocStrings::STR_CANT_HIRE), Loc(why));
            Sound::PlayCancel();
        } else if (why == 0) {
            Sound::PlayConfirm();
            partner->dataIdx = selItem;
            NewGameManager::AddCoopCharacter(partner, charSaveList.charSaveChar[selItem]);
            mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG);
        }
    }
    // Eases the scroll just far enough to bring the whole selected row into the window. For
    // selItem 3 the row spans 240 to 320, so the scroll has to reach 320 - 260 = 60. The min with
    // 1 keeps a long frame from overshooting the target.
    const float rowTop = ROW_HEIGHT * selItem;
    if (scroll > rowTop) scroll += (rowTop - scroll) * std::min(1.0f, 10 * ft);
    if (scroll < rowTop + ROW_HEIGHT - WINDOW) scroll += (rowTop + ROW_HEIGHT - WINDOW - scroll) * std::min(1.0f, 10 * ft);
}

void HireMenu::SelectedDraw(float scale, float a, int, Player* p) {
    Rectangle panel = ServiceDraw::Panel(p, scale, alpha);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    ServiceDraw::Legend(p, panel, scale, a,
                        {ServiceDraw::Prompt(Text::CHAR_A, LocStrings::STR_CONFIRM), "", ServiceDraw::Prompt(Text::CHAR_B, LocStrings::STR_CLOSE)});
    if (StorageJobMgr::busy) return;
    const Vector2 centre{panel.X + panel.Width / 2.0f, panel.Y + panel.Height / 2.0f - 40 * scale};
    Player* partner = PlayerMgr::GetCoopPlayer();
    if (!partner || partner == p) {
        ServiceDraw::Lines(pressA, centre, scale, a);
        return;
    }
    // The host's panel waits; the partner's own view (its dialog box) shows the slots.
    const bool partnersView = p && p->ID == GSM::coopPlayerIdx;
    if (!partnersView) {
        ServiceDraw::Lines(waiting, centre, scale, a);
        return;
    }
    if (charSaveList.readPending) return;
    if (!charSaveList.HasSaves()) {
        ServiceDraw::Lines(noChars, centre, scale, a);
        return;
    }
    const Player* host = PlayerMgr::GetMainPlayer();
    for (int i = 0; i < CharSaveList::TOTAL_SLOTS; i++) {
        const CharSaveChar& s = charSaveList.charSaveChar[i];
        const float y = 40 + ROW_HEIGHT * i - scroll;
        // Rows are drawn whole or not at all, with 10 units of slack at each end. At scroll 0 the
        // rows at y = 40, 120 and 200 show, while the next at 280 would end at 360, past the limit
        // of 310.
        if (y < 30 || y + ROW_HEIGHT > 40 + WINDOW + 10) continue;
        // Slots that cannot be hired are dimmed but can still be selected; accepting one that
        // holds a character brings up the reason.
        const float ra = a * (s.exists && Refusal(host, i) == 0 ? 1.0f : 0.35f);
        Rectangle row{panel.X + static_cast<int>(20 * scale), panel.Y + static_cast<int>(y * scale),
                      panel.Width - static_cast<int>(40 * scale), static_cast<int>((ROW_HEIGHT - 6) * scale)};
        InterfaceRender::DrawRect(row, ra * (0.2f + 0.5f * charAlpha[i]), 1);
        // The portrait below is drawn only if it was made for this very record. It gets no alpha
        // of its own, so it waits for ra to pass 0.3, which a dimmed row reaches once a is about
        // 0.86.
        if (!s.exists || !s.p) continue;
        // The portrait stands at the row's left end, the name beside it.
        if (portraitOf[i] == s.p.get() && portrait[i].exists && ra > 0.3f)
            MenuCharDraw::Draw(portrait[i], Vector2{row.X + 34 * scale, row.Y + row.Height - 6 * scale}, PORTRAIT_SCALE * scale);
        std::string name = s.p->name;
        Text::DrawText(name, Vector2{row.X + 70 * scale, row.Y + row.Height / 2.0f}, Color{1, 1, 1, ra}, 0.5f * scale,
                       Text::ALIGN_LEFT);
        std::string level = Loc(LocStrings::STR_LEVEL) + " " + std::to_string(s.p->level);
        Text::DrawText(level, Vector2{row.Right() - 20 * scale, row.Y + row.Height / 2.0f}, Color{0.8f, 0.8f, 0.8f, ra},
                       0.45f * scale, Text::ALIGN_RIGHT);
    }
}
