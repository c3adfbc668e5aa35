/*
 * Holds two travel screens: a list of places to go to, and a question asked before ringing a bell.
 * Neither moves anyone itself; both write fastTravelDest and fastTravelFrame on the players and
 * then close the menu with a special transition. FastTravel needs Init to build dest from the main
 * player's progress before its input and drawing have rows to work on. BellTravelYouSure is
 * entered through Open, which activates the dialog and then fills in the question.
 */
#include "menu/FastTravel.h"

#include <algorithm>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/Consumables.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/AreaCatalog.h"
#include "menu/ServiceDraw.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"

namespace {
using ServiceDraw::Loc;
// Start value of fastTravelFrame for travellers by list and by bell alike.
constexpr float TRAVEL_TIME = 5;
constexpr int BELL_PARTICLE = ParticleCatalog::HEAL_AURA;
}  // namespace

// Translates an aldrene index into an area index. Up to 16 they are equal; beyond that several can
// share an area, so 19 gives 4 just as 4 does. An unknown index gives -1, which TitleOf turns into
// the fallback title.
int FastTravel::AreaIndexOf(int i) {
    if (i >= 0 && i <= 16) return i;
    switch (i) {
    case 17: return 18;
    case 18: return 17;
    case 19: return 4;
    case 20: return 5;
    case 21: return 9;
    case 22: return 19;
    case 23: return 8;
    case 24: return 3;
    case 25: return 7;
    case 26: case 27: case 28: return 20;
    case 29: return 15;
    case 30: return 18;
    case 31: return 22;
    default: return -1;
    }
}

std::string FastTravel::TitleOf(int i) {
    const int area = AreaIndexOf(i);
    return area >= 0 && area < AreaCatalog::TOTAL_AREAS ? AreaCatalog::areaStr[area] : std::string(UNKNOWN_ALDRENE);
}

// Progress is read from the main player even when the co-op player opens the list, with p as the
// fallback. The list is emptied before the null check, so a failed Init leaves no old rows behind.
void FastTravel::Init(Player* p, bool horn) {
    hornMode = horn;
    dest.clear();
    selItem = 0;
    scroll = 0;
    const Player* main = PlayerMgr::GetMainPlayer();
    if (!main) main = p;
    if (!main) return;
    // Bounded by both counts, because i indexes the aldrenes and the player's per-aldrene arrays.
    for (int i = 0; i < AldreneMgr::count && i < Player::TOTAL_ALDRENES; i++) {
        const Aldrene& a = AldreneMgr::aldrenes[i];
        // Leaves out shrines, places not yet visited and creeds with negative standing. The range
        // tests on a.creed must stay ahead of the creedStanding lookup they protect.
        if (a.shrine || main->aldreneVisitCount[i] <= 0 || a.creed <= 0 || a.creed >= Player::TOTAL_CREEDS ||
            main->creedStanding[a.creed] < 0)
            continue;
        const auto& stalls = main->aldrenePilgrim[i];
        // The horn reaches only places where a guide has a stall.
        if (horn && std::find(stalls.begin(), stalls.end(), Player::MERCHANT_GUIDE) == stalls.end()) continue;
        AldreneDestination d;
        d.title = TitleOf(i);
        // Rows and aldrenes stop matching once one is left out: if 0 and 2 pass, dest[1] holds 2.
        // Travel must therefore go through aldrenIdx.
        d.aldrenIdx = i;
        d.imgIdx = a.imgIdx;
        d.creed = a.creed;
        d.merchant = stalls;
        d.visitCount = main->aldreneVisitCount[i];
        dest.push_back(d);
    }
}

// Returns without any effect when the row or its aldrene is not valid, so the horn is not used up
// and the menu stays open.
void FastTravel::Travel(Player* p) {
    if (!p || selItem < 0 || selItem >= static_cast<int>(dest.size())) return;
    const Aldrene* a = AldreneMgr::Get(dest[selItem].aldrenIdx);
    if (!a) return;
    p->fastTravelDest = a->loc;
    p->fastTravelFrame = TRAVEL_TIME;
    Character* c = p->GetCharacter();
    if (c) ParticleManager::AddParticle(ParticleManager::BACK_NORMAL, ParticleCatalog::GUIDE_DOOR, c->loc, Vector2{}, 1, 0, 0, -1);
    if (Character* npc = CharMgr::Get(p->dialog.npcIdx); npc && npc->exists) npc->anim.SetAnimation("chant");
    // On a shared screen the partner travels too, whichever of the two chose. Their menu is shut
    // at once by Reset, which does not clear dialog.active, so that is done by hand.
    if (GameStateManager::coopPlayerIdx >= 0) {
        Player* other = PlayerMgr::Get(p->ID == GameStateManager::coopPlayerIdx ? GameStateManager::mainPlayerIdx
                                                                                : GameStateManager::coopPlayerIdx);
        if (other && other != p) {
            other->fastTravelDest = a->loc;
            other->fastTravelFrame = TRAVEL_TIME;
            other->dialog.active = false;
            other->dialogMenu.Reset();
        }
    }
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
    // Reached only after a destination was set, so cancelling costs no horn. The loop stops at the
    // first match, so one horn is removed.
    if (hornMode) {
        for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++) {
            const LootDef* d = p->playerInv.GetLootFromIdx(i);
            if (d && d->category == LootCatalog::CATEGORY_CONSUMABLE && d->flags == Consumables::FLAGS_HORN_GUIDE) {
                p->playerInv.RemoveConsumable(i, c, true);
                break;
            }
        }
    }
}

// The horn has no conversation behind it to go back to; a list opened otherwise returns to the
// dialog it came from.
void FastTravel::Cancel(Player*) {
    Sound::PlayCancel();
    mgr->DoSpecialTrans(hornMode ? DialogMenuMgr::SPECIAL_DONE : DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG);
}

void FastTravel::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    const int n = static_cast<int>(dest.size());
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        if (p->keyUp || p->keyDown) {
            // Stops at the ends instead of wrapping. With an empty list both bounds are 0, and the
            // selItem < n test below then blocks accept.
            selItem = std::clamp(selItem + (p->keyDown ? 1 : -1), 0, std::max(0, n - 1));
            Sound::PlaySelect();
        }
        if (p->keyBCancel) {
            Cancel(p);
        } else if (p->keyAccept && selItem < n) {
            Sound::PlayAccept();
            Travel(p);
        }
    }
    // Row highlights take a tenth of a second and, unlike the keys, keep moving during menu fades.
    for (int i = 0; i < n; i++)
        dest[i].alpha = i == selItem ? std::min(1.0f, dest[i].alpha + 10 * ft) : std::max(0.0f, dest[i].alpha - 10 * ft);
    ServiceDraw::EaseScroll(scroll, ROW_HEIGHT * selItem, ROW_HEIGHT, WINDOW, ft);
    scroll = std::max(0.0f, scroll);
}

void FastTravel::SelectedDraw(float scale, float a, int, Player* p) {
    Rectangle panel = ServiceDraw::Panel(p, scale, alpha);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    const bool mouse = p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx;
    for (size_t i = 0; i < dest.size(); i++) {
        const AldreneDestination& d = dest[i];
        const float y = 40 + ROW_HEIGHT * i - scroll;
        // Rows outside the window are skipped whole, not cut, with 10 units of slack at both
        // edges. They cannot be hovered either, since the mouse test comes later in the loop.
        if (y < 30 || y + ROW_HEIGHT > 40 + WINDOW + 10) continue;
        Rectangle row{panel.X + static_cast<int>(20 * scale), panel.Y + static_cast<int>(y * scale),
                      panel.Width - static_cast<int>(40 * scale), static_cast<int>((ROW_HEIGHT - 6) * scale)};
        InterfaceRender::DrawRect(row, a * (0.2f + 0.5f * d.alpha), 1, 0.6f + 0.4f * d.alpha);
        const float cy = row.Y + row.Height / 2.0f;
        std::string t = d.title;
        Text::DrawText(t, Vector2{row.X + 20 * scale, cy - 14 * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
        // The number shown is one below the stored count, so a visitCount of 1 reads as 0.
        std::string visits = Loc(LocStrings::STR_VISITS) + " " + std::to_string(std::max(0, d.visitCount - 1));
        Text::DrawText(visits, Vector2{row.X + 20 * scale, cy + 14 * scale}, Color{0.7f, 0.7f, 0.7f, a}, 0.4f * scale,
                       Text::ALIGN_LEFT);
        InterfaceRender::DrawCreed(d.creed, Vector2{row.X + 280 * scale, cy}, 0.4f * scale, a);
        for (int k = 0; k < 4; k++)
            if (d.merchant[k] > 0)
                InterfaceRender::DrawIcon(InterfaceRender::GetMerchantImgIdx(d.merchant[k]),
                                          Vector2{row.X + (320 + 34.0f * k) * scale, cy}, 0.35f * scale, a);
        if (mouse && row.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y))) {
            // Hovering selects the row, and the next SelectedUpdate scrolls towards it. A click
            // only queues the accept, so Travel is not called while drawing.
            selItem = static_cast<int>(i);
            if (MouseMgr::isClick) p->keyQueueAccept = true;
        }
    }
    ServiceDraw::Legend(p, panel, scale, a,
                        {ServiceDraw::Prompt(Text::CHAR_A, LocStrings::STR_TRAVEL), "", ServiceDraw::Prompt(Text::CHAR_B, LocStrings::STR_CLOSE)});
}

// ---- Bells ---------------------------------------------------------------------------------

void BellTravelYouSure::Init(Player* p, int img, int t) {
    // The clamp keeps type inside the texts table below, whose order must follow the TYPE
    // constants.
    type = std::clamp(t, TYPE_NORMAL_BELL, TYPE_COOP_END_BELL);
    icon = img;
    title = Loc(LocStrings::STR_RING_BELL);
    static const int texts[] = {LocStrings::STR_BELL_RETURNED, LocStrings::STR_BELL_COOP_RETURNED, LocStrings::STR_BELL_COOP_END_RETURNED};
    lines = WordWrap::Wrap(Loc(texts[type]), WORD_WRAP);
    item.clear();
    item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
    item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    for (auto& it : item) it.locked = false, it.sel = 0;
    selected = YES;
}

// Closes the inventory and activates the screen first; Init then sets the entries and the
// selection on top of what activation did.
void BellTravelYouSure::Open(Player* p, int img, int t) {
    if (!p) return;
    p->playerInv.active = false;
    p->dialog.Activate(DialogMenuMgr::LEVEL_BELL_TRAVEL_YOU_SURE, -1);
    if (auto* b = p->dialogMenu.Get<BellTravelYouSure>(DialogMenuMgr::LEVEL_BELL_TRAVEL_YOU_SURE)) b->Init(p, img, t);
}

void BellTravelYouSure::Select(Player* p) {
    if (selected != YES) {
        Cancel(p);
        return;
    }
    Character* c = p ? p->GetCharacter() : nullptr;
    // Without a character the bell does nothing, but the menu still closes below.
    if (c) {
        WorldSound::Play3DSound("holy", c->loc, WorldSound::RANGE_CLOSE);
        // The flag goes along with the particle and is the one thing here that tells a normal bell
        // from the two co-op kinds.
        const int flag = type == TYPE_NORMAL_BELL ? Consumables::FLAGS_RETURN_BELL : Consumables::FLAGS_COOP_BELL;
        ParticleManager::AddParticle(ParticleManager::BACK_ADD, BELL_PARTICLE, c->loc, Vector2{}, 1, 0, flag, c->ID);
        // Writes the co-op character's save before any travel is set up.
        if (Player* coop = PlayerMgr::GetCoopPlayer(); coop && coop->GetCharacter()) coop->WriteCharSave(coop->GetCharacter());
        c->anim.SetAnimation("bell");
        c->draw.heldConsumableImage = icon;
        // Only the normal bell sets a journey here. Whoever rings it, both players go to the main
        // player's respawn point.
        if (type == TYPE_NORMAL_BELL) {
            Player* main = PlayerMgr::GetMainPlayer();
            if (main) {
                main->fastTravelDest = main->respawnLoc;
                main->fastTravelFrame = TRAVEL_TIME;
                if (Player* coop = PlayerMgr::GetCoopPlayer(); coop && coop != main) {
                    coop->fastTravelDest = main->respawnLoc;
                    coop->fastTravelFrame = TRAVEL_TIME;
                }
            }
        }
    }
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
}

void BellTravelYouSure::Cancel(Player*) {
    Sound::PlayCancel();
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
}

void BellTravelYouSure::SelectedDraw(float scale, float a, int, Player* p) {
    // Two lines fit the basic box. Four lines add 60, giving a height of 330 with the answers at
    // 330 - 58 = 272.
    const int extra = 30 * std::max(0, static_cast<int>(lines.size()) - 2);
    Rectangle box = ServiceDraw::ConfirmBox(p, scale, a, 480, 270 + extra, title, Color{1, 1, 0.6f, 1});
    ServiceDraw::Lines(lines, Vector2{box.X + box.Width / 2.0f, box.Y + 100 * scale}, scale, a);
    ServiceDraw::YesNo(*this, box, (270 + extra - 58), scale, a);
}
