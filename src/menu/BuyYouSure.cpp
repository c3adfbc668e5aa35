/*
 * Runs the confirm box for buying or selling one store item, with a count step in front for
 * stackable ones. InitBuy or InitSell fills the state, Select and Cancel move between the steps,
 * and Complete makes the trade and returns to the store. countBuyConfirm says which step is
 * wanted, while countBuyConfirmFrame runs after it between 0 and 1; while it is in between,
 * answers are held and the box is dimmed. Mouse clicks are picked up during drawing, so
 * SelectedDraw can change the count and the selection too.
 */
#include "menu/BuyYouSure.h"

#include <algorithm>

#include "audio/Sound.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/Storefront.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerDrawPickups.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {
// Falls back to an empty string while no dialog catalog is set.
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

BuyYouSure::BuyYouSure() {
    showParent = DialogMenuMgr::LEVEL_STORE;
    horizontalButtons = true;
    hijackDraw = true;
}

bool BuyYouSure::Stackable(const LootDef& def) {
    return def.category == LootCatalog::CATEGORY_CONSUMABLE || def.category == LootCatalog::CATEGORY_MATERIALS;
}

// The level object is reused for each trade, so everything the last one left is reset here,
// including the step, its fade and the held answers; a leftover held accept would otherwise be
// replayed on the new item.
void BuyYouSure::InitBuy(Player* p, const LootDef& def, const InvLoot& loot, int c, int mode) {
    lootDef = def;
    invLoot = loot;
    cost = c;
    count = 1;
    storeMode = mode;
    sellInvIdx = -1;
    countBuyConfirm = false;
    countBuyConfirmFrame = 0;
    heldAccept = heldCancel = false;
    lines = Loc(LocStrings::STR_PURCHASE_ITEM);
    title = Loc(LocStrings::STR_PURCHASE);
    item.clear();
    item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
    item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    for (auto& it : item) it.locked = false;
    selected = YES;
}

void BuyYouSure::InitSell(Player* p, const LootDef& def, const InvLoot& loot, int slot, int c, int mode) {
    InitBuy(p, def, loot, c, mode);
    // Has to follow InitBuy, which sets the slot to -1 and the text to the purchase question.
    sellInvIdx = slot;
    lines = Loc(LocStrings::STR_SELL_ITEM);
}

bool BuyYouSure::CanRaise(const Player* p) const {
    if (!p) return false;
    // Tests the count after the raise, not the present one. The product is taken in 64 bits
    // because it can pass the int range: 2,000,000 gold times 1,100 is 2.2 billion.
    if (storeMode == Storefront::STORE_MODE_BUY)
        return p->playerInv.HasRoom(invLoot, count + 1) && static_cast<int64_t>(p->gold) >= static_cast<int64_t>(cost) * (count + 1);
    if (sellInvIdx < 0 || sellInvIdx >= PlayerInv::TOTAL_SLOTS) return false;
    const auto& s = p->playerInv.inventory[sellInvIdx];
    // A stack of 5 lets a count of 4 go up to 5 and no further. An emptied slot allows nothing.
    return s && s->count > count;
}

// Checks gold or stack again at the moment of the trade instead of relying on CanRaise, since a
// count of 1 never passed through it. The store comes back whether or not the trade was made; the
// return value tells which.
bool BuyYouSure::Complete(Player* p) {
    if (!p) return false;
    const int total = cost * count;
    bool done = false;
    if (storeMode == Storefront::STORE_MODE_BUY) {
        if (p->gold >= total) {
            int slot = p->playerInv.Add(invLoot, true, count);
            // Gold is taken after Add has returned a slot, so a refused item costs nothing.
            if (slot >= 0) {
                p->gold -= total;
                PlayerDrawPickups::AddPickup(p->pickup, p->hasPickup, p->pickupFrame, slot, invLoot.category,
                                             invLoot.catalogIdx, count);
                done = true;
            }
        }
    } else if (sellInvIdx >= 0 && sellInvIdx < PlayerInv::TOTAL_SLOTS) {
        const auto& s = p->playerInv.inventory[sellInvIdx];
        if (s && s->count >= count) {
            p->gold += total;
            p->drawGoldAdd = total;
            p->drawGoldAddFrame = 3;
            p->playerInv.TakeFromSlot(sellInvIdx, count);
            done = true;
        }
    }
    auto* store = mgr->Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    // Asks the store to set up its loot again before it is shown, since the trade may have changed
    // the inventory.
    store->SetLootFromCategory(p);
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_STORE);
    return done;
}

// For a stackable item the first Yes moves on to the second step and the next one trades; other
// items trade on the first Yes. A press during the fade is kept for SelectedUpdate.
void BuyYouSure::Select(Player* p) {
    if (Moving()) {
        heldAccept = true;
        return;
    }
    if (selected == YES) {
        if (Stackable(lootDef) && !countBuyConfirm) {
            countBuyConfirm = true;
            return;
        }
        Complete(p);
    } else {
        Cancel(p);
    }
}

void BuyYouSure::Cancel(Player* p) {
    (void)p;
    if (Moving()) {
        heldCancel = true;
        return;
    }
    // On the second step this goes back to choosing the count, which is kept; from the first step
    // it leaves for the store.
    if (countBuyConfirm) {
        countBuyConfirm = false;
        return;
    }
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_STORE);
}

// The count stops at 1. The arrow click is passed on even when the count cannot move, so a refused
// press still gets a visible answer along with the cancel sound.
void BuyYouSure::Lower(Player* p) {
    if (count > 1) {
        count--;
        Sound::PlaySelect();
    } else {
        Sound::PlayCancel();
    }
    if (p) PlayerDraw::Get(p->ID).ClickQuantity(0);
}

void BuyYouSure::Raise(Player* p) {
    if (CanRaise(p)) {
        count++;
        Sound::PlaySelect();
    } else {
        Sound::PlayCancel();
    }
    if (p) PlayerDraw::Get(p->ID).ClickQuantity(1);
}

void BuyYouSure::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    // Two units a second, so the fade takes half a second either way. The clamps matter: Moving()
    // turns false when the value is exactly 0 or 1.
    countBuyConfirmFrame = countBuyConfirm ? std::min(1.0f, countBuyConfirmFrame + 2 * ft)
                                           : std::max(0.0f, countBuyConfirmFrame - 2 * ft);
    // A press made during the fade between the steps is answered once it ends:
    // at a low frame rate the fade lasts long enough to take a second press.
    if (!Moving() && mgr->transMode == DialogMenuMgr::TRANS_NONE && (heldAccept || heldCancel)) {
        // Accept wins if both were held. Both flags are cleared before the call, so one press is
        // answered once.
        const bool accept = heldAccept;
        heldAccept = heldCancel = false;
        if (accept) Select(p);
        else Cancel(p);
        return;
    }
    // The count can change during the first step alone; once the second step is asked for, the
    // number being confirmed stays fixed.
    if (!p || mgr->transMode != DialogMenuMgr::TRANS_NONE || !Stackable(lootDef) || countBuyConfirm || Moving()) return;
    if (p->keyYToggle) Lower(p);
    else if (p->keyXInfo) Raise(p);
}

int BuyYouSure::DrawQuantity(Player* p, Vector2 at, int count, float alpha, float scale, bool mouse) {
    const PlayerDraw* d = p ? &PlayerDraw::Get(p->ID) : nullptr;
    std::string q = InterfaceRender::CHAR_TIMES + std::to_string(count);
    Text::DrawText(q, at, Color{1, 1, 1, alpha}, 0.55f * scale, Text::ALIGN_CENTER);
    // On the keyboard the confirm takes its two option keys the other way
    // round (Tab raises, Backspace lowers), so the hints follow.
    const bool swapped = p && PlayerMgr::IsMouseKeyboardActive(p->ID);
    int clicked = -1;
    for (int i = 0; i < 2; i++) {
        // A pressed arrow dips toward the count for a moment.
        const float press = d ? d->quantityArrowFrame[i] * 24 : 0;
        // The arrow rests 50 from the centre; a frame value of 0.25 pulls it in by 6, to 44. The
        // click area is built from the same position and moves along.
        const float dx = (i == 0 ? -1.0f : 1.0f) * (50 - press);
        const Vector2 arrowAt{at.X + dx * scale, at.Y};
        InterfaceRender::DrawArrow(arrowAt, i == 0 ? InterfaceRender::ARROW_LEFT : InterfaceRender::ARROW_RIGHT, alpha,
                                   0.5f * scale);
        // Normally the left arrow shows Y and the right one X, the keys SelectedUpdate reads for
        // lower and raise; swapped exchanges the two glyphs.
        const int glyph = (i == 0) != swapped ? Text::CHAR_Y : Text::CHAR_X;
        std::string key = Utf8::Encode(glyph);
        // The key above its arrow: below it a key's name would run into the
        // answers under the count.
        Text::DrawText(key, Vector2{at.X + (i == 0 ? -50.0f : 50.0f) * scale, at.Y - 30 * scale},
                       Color{1, 1, 1, 0.8f * alpha}, 0.35f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p),
                       Text::REPLACE_ICONS_MENU);
        const Rectangle hit{static_cast<int>(arrowAt.X - 20 * scale), static_cast<int>(arrowAt.Y - 20 * scale),
                            static_cast<int>(40 * scale), static_cast<int>(40 * scale)};
        if (mouse && MouseMgr::isClick && MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), hit)) clicked = i;
    }
    return clicked;
}

// Expects a player, since a click is written to it. The y is measured from the box's top before
// scaling and must match the height at which the caller draws the answers. At scale 1 the areas
// span -150 to -10 and 10 to 150 around the centre, so they never overlap.
void BuyYouSure::YesNoMouse(DialogMenuLevel& level, Player* p, Rectangle box, float y, float scale) {
    const float cx = box.X + box.Width / 2.0f;
    for (size_t i = 0; i < level.item.size() && i < 2; ++i) {
        const Rectangle hit{static_cast<int>(cx + ((i == 0 ? -80.0f : 80.0f) - 70) * scale),
                            static_cast<int>(box.Y + (y - 20) * scale), static_cast<int>(140 * scale),
                            static_cast<int>(40 * scale)};
        if (!MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), hit)) continue;
        // Runs on each draw while the mouse rests on an answer, so the sound is limited to a
        // change of selection.
        if (level.selected != static_cast<int>(i)) Sound::PlaySelect();
        level.selected = static_cast<int>(i);
        if (MouseMgr::isClick) p->keyQueueAccept = true;
    }
}

// A 480 by 270 box around the screen's centre: on 1280 by 720 at scale 1 it starts at 400, 225.
// CoopAdjustRect then has the last word on its place.
Rectangle BuyYouSure::BoxRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 - 240 * scale), static_cast<int>(s.Y / 2 - 135 * scale),
                static_cast<int>(480 * scale), static_cast<int>(270 * scale)};
    return CoopAdjustRect(r, p, 0);
}

void BuyYouSure::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    // The fade between the two steps dims everything to 0 at its midpoint.
    float dim = Moving() ? std::abs(countBuyConfirmFrame - 0.5f) * 2 : 1.0f;
    // At frame 0.25 dim is |0.25 - 0.5| * 2 = 0.5; at rest it is 1. Everything below uses the
    // reduced alpha.
    a *= dim;
    Rectangle box = BoxRect(p, scale);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f, cy = box.Y + box.Height / 2.0f;
    std::string l = lines;
    Text::DrawText(l, Vector2{cx, box.Y + 40 * scale}, Color{0.9f, 0.9f, 0.9f, a}, 0.55f * scale, Text::ALIGN_CENTER);
    std::string name = lootDef.titleStr;
    if (countBuyConfirm) name += " " + InterfaceRender::CHAR_TIMES + std::to_string(count);
    // Prefers the definition the inventory item points to and falls back to the copy made in
    // InitBuy.
    const LootDef* shown = invLoot.GetDef() ? invLoot.GetDef() : &lootDef;
    InterfaceRender::DrawItem(Vector2{cx - 120 * scale, box.Y + 92 * scale}, shown, a, 0.5f * scale,
                              PlayerMgr::CanEquip(p, shown), false, 1);
    Text::DrawText(name, Vector2{cx - 80 * scale, box.Y + 92 * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
    // The mouse answers only the confirm in front, once it stands still.
    const bool front = p && mgr->curLev == DialogMenuMgr::LEVEL_BUY_YOU_SURE &&
                       mgr->transMode == DialogMenuMgr::TRANS_NONE && !Moving();
    const bool quantity = Stackable(lootDef) && !countBuyConfirm;
    if (quantity) {
        // The count is passed by value, so after a click the price below uses the new count at
        // once and the number between the arrows follows on the next draw.
        const int arrow = DrawQuantity(p, Vector2{cx - 130 * scale, cy + 40 * scale}, count, a, scale, front);
        if (arrow == 0) Lower(p);
        else if (arrow == 1) Raise(p);
    }
    // The price sits 12 lower while the count is being chosen.
    float priceY = cy + (quantity ? 20 : 8) * scale;
    Rectangle price{static_cast<int>(cx - 20 * scale), static_cast<int>(priceY), static_cast<int>(200 * scale),
                    static_cast<int>(40 * scale)};
    InterfaceRender::DrawRect(price, 0.6f * a, 1);
    InterfaceRender::DrawGoldIcon(Vector2{price.X + 20 * scale, price.Y + 20 * scale}, 0.5f * scale, a);
    Text::DrawScore(cost * count, Vector2{price.X + price.Width - 10 * scale, price.Y + 20 * scale}, Color{1, 1, 1, a},
                    0.5f * scale, Text::ALIGN_RIGHT);
    for (size_t i = 0; i < item.size(); ++i) {
        std::string t = item[i].Shown();
        float g = 0.5f + 0.5f * (static_cast<int>(i) == selected ? 1.0f : 0.0f);
        Text::DrawText(t, Vector2{cx + (i == 0 ? -80.0f : 80.0f) * scale, box.Y + 222 * scale}, Color{g, g, g, a},
                       0.6f * scale, Text::ALIGN_CENTER);
    }
    if (front) YesNoMouse(*this, p, box, 222, scale);
}
