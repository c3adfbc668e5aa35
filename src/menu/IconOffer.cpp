/*
 * Lets a player give a statue from the inventory to the Aldrene they stand in, which adds the
 * matching resident. SetList fills lootDef, invLoot, invIdx and itemAlpha in the same order, and
 * selItem indexes them, so they have to be rebuilt together. SelectedUpdate moves the selection
 * and calls Offer, which adds the resident, takes one statue and refills the list. SelectedDraw
 * takes part in input too: the mouse can change the selection there and queue an accept.
 */
#include "menu/IconOffer.h"

#include <algorithm>

#include "audio/Sound.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/Materials.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/IconMain.h"
#include "menu/InvPicker.h"
#include "menu/ServiceDraw.h"
#include "world/player/Player.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

// The flags are compared as a whole value, not bit by bit. A result of 0 means no resident, and
// Offerable relies on that to keep other materials out.
int IconOffer::ResidentFor(int flags) {
    switch (flags) {
    case Materials::FLAGS_STATUE_MERCHANT: return Aldrene::MERCHANT_MERCHANT;
    case Materials::FLAGS_STATUE_CLERIC: return Aldrene::MERCHANT_PRIEST;
    case Materials::FLAGS_STATUE_MAGE: return Aldrene::MERCHANT_MAGE;
    case Materials::FLAGS_STATUE_BLACKSMITH: return Aldrene::MERCHANT_BLACKSMITH;
    case Materials::FLAGS_STATUE_ALCHEMIST: return Aldrene::MERCHANT_ALCHEMIST;
    case Materials::FLAGS_STATUE_GUIDE: return Aldrene::MERCHANT_GUIDE;
    case Materials::FLAGS_STATUE_LEADER: return Aldrene::MERCHANT_LEADER;
    case Materials::FLAGS_STATUE_SELLSWORD: return Aldrene::MERCHANT_SELLSWORD;
    default: return 0;
    }
}

// Dice share the materials category, so they are ruled out by type before their flags could be
// taken for a statue's.
bool IconOffer::Offerable(const LootDef* def) {
    return def && def->category == LootCatalog::CATEGORY_MATERIALS && def->type != Materials::TYPE_DICE &&
           ResidentFor(def->flags) != 0;
}

void IconOffer::SetList(Player* p) {
    lootDef.clear();
    invLoot.clear();
    invIdx.clear();
    if (p)
        for (int i = 0; i < PlayerInv::TOTAL_SLOTS; ++i) {
            const auto& s = p->playerInv.inventory[i];
            const LootDef* d = s ? s->GetDef() : nullptr;
            if (!Offerable(d)) continue;
            // The title is set for the current language on a copy, leaving the shared definition
            // untouched.
            LootDef copy = *d;
            copy.titleStr = d->Title(Locale::language);
            lootDef.push_back(copy);
            // This copies the stack, so the count shown is the one from the last SetList; the list
            // has to be refilled after the inventory changes.
            invLoot.push_back(*s);
            invIdx.push_back(i);
        }
    itemAlpha.assign(lootDef.size(), 0);
    // Keeps the selection near its old place: with selItem 2 and two entries left it becomes 1.
    // The inner max gives an empty list the range 0 to 0, as clamp needs an upper bound no lower
    // than the lower one.
    selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(lootDef.size()) - 1));
}

// The selection is carried over from the last visit, within the bounds set by SetList, while both
// scrolls start again at the top.
void IconOffer::Init(int back, Player* p) {
    returnLevel = back;
    SetList(p);
    scroll = 0;
    if (p) p->playerInv.descScroll = 0;
}

bool IconOffer::Offer(Player* p) {
    Aldrene* a = IconMain::AldreneOf(p);
    if (!p || !a || selItem < 0 || selItem >= static_cast<int>(lootDef.size())) return false;
    const int flags = lootDef[selItem].flags;
    const int type = ResidentFor(flags);
    // The resident is added before the statue is taken, so a refusal costs the player nothing. Of
    // the negative results, -1 means that this villager is already here and the others that there
    // is no room.
    const int stall = a->AddMerchant(type);
    if (stall < 0) {
        HUD::AddModalDialog(p->ID, Loc(LocStrings::STR_CANT_OFFER),
                            Loc(stall == -1 ? LocStrings::STR_VILLAGER_ALREADY_EXISTS : LocStrings::STR_MAX_VILLAGERS));
        Sound::PlayCancel();
        return false;
    }
    // Records the resident under the player's own data for this Aldrene. Both indices are held to
    // the array bounds; stall is already known not to be negative.
    if (a->ID >= 0 && a->ID < Player::TOTAL_ALDRENES && stall < Player::PILGRIMS) p->aldrenePilgrim[a->ID][stall] = type;
    p->SetAldreneBonuses(p->zoneEnter);
    Sound::PlayAccept();
    // Searches by flags, not by the selected slot: any stack with equal flags stands for the same
    // resident, so the first one found gives up a single item. The break keeps it to one.
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; ++i) {
        const auto& s = p->playerInv.inventory[i];
        const LootDef* d = s ? s->GetDef() : nullptr;
        if (!Offerable(d) || d->flags != flags) continue;
        p->playerInv.TakeFromSlot(i, 1);
        break;
    }
    // Refreshes the counts and drops the entry if that was its last statue.
    SetList(p);
    return true;
}

void IconOffer::Cancel(Player* p) {
    (void)p;
    Sound::PlayCancel();
    mgr->DoLevelTrans(returnLevel);
}

void IconOffer::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        // The statuette's description scrolls with the right stick (or the wheel).
        if (p->keyRAnalog.Y != 0)
            p->playerInv.descScroll = std::max(0.0f, p->playerInv.descScroll - p->keyRAnalog.Y * ft * 100);
        const int old = selItem;
        // Moves freely first and clamps afterwards, so down with nothing below lands on the last
        // item and up from the first row lands on item 0.
        if (p->keyUp) selItem -= COLUMNS;
        if (p->keyDown) selItem += COLUMNS;
        if (p->keyLeft) selItem -= 1;
        if (p->keyRight) selItem += 1;
        if (p->keyUp || p->keyDown || p->keyLeft || p->keyRight) {
            selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(lootDef.size()) - 1));
            // Pressing against an edge leaves the selection as it was, and the description keeps
            // its scroll position.
            if (selItem != old) p->playerInv.descScroll = 0;
            Sound::PlaySelect();
        }
        // Cancel wins when both keys arrive in the same frame.
        if (p->keyBCancel) Cancel(p);
        else if (p->keyAccept) {
            if (IconMain::AldreneOf(p) && !lootDef.empty()) Offer(p);
            else Sound::PlayCancel();
        }
    }
    for (size_t i = 0; i < itemAlpha.size(); ++i)
        itemAlpha[i] = static_cast<int>(i) == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft)
                                                      : std::max(0.0f, itemAlpha[i] - 10 * ft);
    // Integer division turns the item index into its row, so moving sideways within a row does not
    // scroll the list.
    ServiceDraw::EaseScroll(scroll, ROW_HEIGHT * (selItem / COLUMNS), ROW_HEIGHT, WINDOW, ft);
}

// The left edge sits right of the screen's centre by 10 scaled units at alpha 1 and by less while
// fading in, which makes the panel slide.
Rectangle IconOffer::PanelRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 + 10 * alpha * scale), static_cast<int>(s.Y / 2 - 200 * scale),
                static_cast<int>(520 * scale), static_cast<int>(370 * scale)};
    return CoopAdjustRect(r, p, 0);
}

void IconOffer::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    Rectangle panel = PanelRect(p, scale);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    // These pointers are gathered anew for every draw, since the fallback points into lootDef,
    // whose elements SetList replaces.
    std::vector<const LootDef*> defs;
    std::vector<int> counts;
    std::vector<bool> worn(lootDef.size(), false);
    for (size_t k = 0; k < lootDef.size(); ++k) {
        // The catalog's definition: it holds the icon and keeps the wrapped description.
        defs.push_back(invLoot[k].GetDef() ? invLoot[k].GetDef() : &lootDef[k]);
        counts.push_back(invLoot[k].count);
    }
    // The mouse counts only when this level is the current one and no transition runs. Otherwise
    // DrawList gets a null pointer and hover stays -1, which is also why p can be used without a
    // test in the hover branch below.
    const bool front = p && mgr->curLev == DialogMenuMgr::LEVEL_ICON_OFFER && mgr->transMode == DialogMenuMgr::TRANS_NONE;
    const Rectangle list{panel.X, panel.Y, static_cast<int>(250 * scale), panel.Height};
    int hover = -1;
    InvPicker::DrawList(p, list, defs, counts, worn, itemAlpha, scroll, InvPicker::CATEGORY_OFFERINGS, a, scale, 0,
                        front ? &hover : nullptr);
    if (hover >= 0) {
        // Compared before selItem is overwritten, so resting the mouse on the same item does not
        // reset its description.
        if (hover != selItem) p->playerInv.descScroll = 0;
        selItem = hover;
        // The click is queued as an accept instead of calling Offer here, because Offer refills
        // the lists that this draw is still reading.
        if (MouseMgr::isClick) p->keyQueueAccept = true;
    }
    // Guards the empty list, where selItem is 0 but there is nothing to describe.
    if (selItem >= 0 && selItem < static_cast<int>(lootDef.size())) {
        // The widths fit the 520 panel: 250 for the list, a gap of 2 and 266 for the description
        // make 518.
        const Rectangle info{list.Right() + static_cast<int>(2 * scale), panel.Y + static_cast<int>(6 * scale),
                             static_cast<int>(266 * scale), panel.Height - static_cast<int>(12 * scale)};
        InvPicker::DrawItemInfo(p, info, defs[selItem], &invLoot[selItem], InvPicker::PAGE_INFO, a, scale);
    }
    ServiceDraw::Legend(p, panel, scale, a,
                        {ServiceDraw::Prompt(Text::CHAR_A, LocStrings::STR_SELECT), "",
                         ServiceDraw::Prompt(Text::CHAR_B, LocStrings::STR_CLOSE)});
}
