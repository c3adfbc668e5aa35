/*
 * Runs the store screen, where a player buys from a list of names or sells from the inventory, one
 * category tab at a time. InitBuy or InitSell sets the mode and the tabs, and each tab change
 * rebuilds the lists behind the grid. These lists run in parallel: one index picks the definition,
 * the item, its fade and, when selling, its inventory slot. SelectedUpdate handles the keys and
 * hands an accepted item to the confirm screen, which takes over from there. SelectedDraw also
 * takes mouse input, so it can change the selection and the tab.
 */
#include "menu/Storefront.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "content/Magic.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/BuyYouSure.h"
#include "menu/InvPicker.h"
#include "menu/ServiceDraw.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

// Empty slots yield a default reference instead of being left out, so the position in the result
// equals the slot number.
std::vector<LootCatalog::LootRef> Slots(const Player* p) {
    std::vector<LootCatalog::LootRef> refs;
    refs.reserve(PlayerInv::TOTAL_SLOTS);
    for (const auto& s : p->playerInv.inventory)
        refs.push_back(s ? LootCatalog::LootRef{s->category, s->catalogIdx} : LootCatalog::LootRef{});
    return refs;
}
}  // namespace

// The value is cut to a whole number before it is multiplied: 10.9 for 3 pieces makes 30.
int Storefront::BuyPrice(const LootDef& def, int count) { return static_cast<int>(def.value) * count; }
// Cut only once, after count and rate are applied, so fractions of single pieces add up first.
int Storefront::SellPrice(const LootDef& def, int count) {
    return static_cast<int>(def.value * static_cast<float>(count) * SELL_RATE);
}

// Refuses an item without a definition, which lets callers use GetDef() unchecked after a true
// result. The slot is needed because the equipment is asked by slot, in addition to the item's own
// equipped flag; without a player that last test is skipped.
bool Storefront::Sellable(const InvLoot& item, int slot, const Player* p) {
    const LootDef* d = item.GetDef();
    if (!d || !LootCatalog::CanSell(*d) || item.equipped || item.aldreneConsumableCreed > 0) return false;
    if (d->category == LootCatalog::CATEGORY_SHIELD && d->type == LootDef::SHIELD_TYPE_1H_HACK) return false;
    const CharEquipment* eq = p ? p->GetEquipment() : nullptr;
    return !(eq && eq->IsEquippedLoot(slot));
}

// The mode, the names and the tabs must be set before SetLootFromCategory, which reads them all.
// Without a catalog there are no tabs and the lists stay empty.
void Storefront::InitBuy(const std::vector<std::string>& names, int back, Player* p) {
    storeMode = STORE_MODE_BUY;
    loot = names;
    returnLevel = back;
    categories = Catalogs::lootCatalog ? Catalogs::lootCatalog->GetCategories(loot) : std::vector<int>{};
    selCategory = 0;
    catScroll = 0;
    buyCount = 1;
    page = 1;
    selItem = 0;
    SetLootFromCategory(p);
}

// The tabs come from what the player carries at this moment. The name list is cleared because
// selling reads the inventory instead.
void Storefront::InitSell(Player* p, int back) {
    storeMode = STORE_MODE_SELL;
    loot.clear();
    returnLevel = back;
    categories = Catalogs::lootCatalog && p ? Catalogs::lootCatalog->GetCategories(Slots(p)) : std::vector<int>{};
    selCategory = 0;
    catScroll = 0;
    buyCount = 1;
    page = 1;
    selItem = 0;
    SetLootFromCategory(p);
}

// Empties and refills the parallel lists for the current tab. It does not touch selItem, so a
// caller that changes the tab resets the selection itself.
void Storefront::SetLootFromCategory(Player* p) {
    lootDef.clear();
    invLoot.clear();
    sellInvIdx.clear();
    if (storeMode == STORE_MODE_BUY) SetBuyLootFromCategory(p);
    else SetSellLootFromCategory(p);
    // Sized after the fill so that there is one fade per entry, starting dark.
    itemAlpha.assign(lootDef.size(), 0.0f);
    scroll = 0;
}

void Storefront::SetBuyLootFromCategory(Player* p) {
    const LootCatalog* cat = Catalogs::lootCatalog;
    if (!cat || selCategory < 0 || selCategory >= static_cast<int>(categories.size())) return;
    const int c = categories[selCategory];
    const auto& defs = cat->category[c].loot;
    std::vector<LootCatalog::LootRef> refs;
    // Only the magic tab needs the inventory, to leave out spells the player already has.
    if (c == LootCatalog::CATEGORY_MAGIC && p) refs = Slots(p);
    // The names form the outer loop, so the shelf keeps the order of the store's list and not that
    // of the catalog. Names from other categories find no match here.
    for (const std::string& name : loot)
        for (size_t i = 0; i < defs.size(); ++i) {
            if (defs[i].name != name) continue;
            if (c == LootCatalog::CATEGORY_MAGIC && Magic::GetPlayerAlreadyHas(refs, static_cast<int>(i))) continue;
            LootDef copy = LootDef::StoreCopy(defs[i]);
            copy.titleStr = defs[i].Title(Locale::language);
            copy.durability = defs[i].durability;
            lootDef.push_back(std::move(copy));
            // Added together with the definition above, which keeps both lists at the same length.
            InvLoot item;
            item.InitFromName(name);
            invLoot.push_back(item);
        }
}

void Storefront::SetSellLootFromCategory(Player* p) {
    if (!p || selCategory < 0 || selCategory >= static_cast<int>(categories.size())) return;
    const int c = categories[selCategory];
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; ++i) {
        const auto& s = p->playerInv.inventory[i];
        // The empty slot is tested first, as the other checks read the item. Sellable also
        // guarantees the definition that is dereferenced below.
        if (!s || s->category != c || !Sellable(*s, i, p)) continue;
        const LootDef* d = s->GetDef();
        LootDef copy = LootDef::StoreCopy(*d);
        copy.titleStr = d->Title(Locale::language);
        // The carried item's own durability, where buying shows that of the definition.
        copy.durability = s->durability;
        lootDef.push_back(std::move(copy));
        invLoot.push_back(*s);
        // Remembers the slot because skipped items break the match between list and inventory: if
        // only slots 2 and 7 qualify, entry 1 stands for slot 7.
        sellInvIdx.push_back(i);
    }
}

void Storefront::Cancel(Player* p) {
    (void)p;
    Sound::PlayCancel();
    mgr->DoSpecialTrans(returnLevel);
}

// Keys count only while no screen transition runs; the fades and the grid's scroll go on
// regardless.
void Storefront::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    const int n = static_cast<int>(lootDef.size());
    // The list may have become shorter since the selection was made, so an index past the end
    // returns to the first entry.
    if (selItem >= n) selItem = 0;
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        const int tabs = static_cast<int>(categories.size());
        const int before = selItem, tabBefore = selCategory;
        // Tab is both the category key and the info key on the keyboard: a
        // frame that turns the tab does nothing else.
        const bool turn = (p->keyCatRight || p->keyCatLeft) && tabs > 0;
        if (turn) {
            // Going left adds tabs - 1 to avoid a negative remainder: from tab 0 of 4 this gives
            // 3. Right wins when both keys are down.
            selCategory = (selCategory + (p->keyCatRight ? 1 : tabs - 1)) % tabs;
            SetLootFromCategory(p);
            selItem = 0;
            Sound::PlaySelect();
        }
        if (p->keyUp || p->keyDown || p->keyLeft || p->keyRight) {
            if (p->keyUp) selItem -= COLUMNS;
            if (p->keyDown) selItem += COLUMNS;
            if (p->keyLeft) selItem -= 1;
            if (p->keyRight) selItem += 1;
            // Uses the current list size and not n, since the tab may just have changed. A step
            // past the end stops at the last entry, and an empty list gives 0.
            selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(lootDef.size()) - 1));
            Sound::PlaySelect();
        }
        if (p->keyBCancel) {
            Cancel(p);
        } else if (p->keyXInfo && !turn) {
            page = page == PAGE_STATS ? PAGE_INFO : PAGE_STATS;
            Sound::PlaySelect();
        } else if (p->keyAccept && !turn) {
            Accept(p);
        }
        // The tab is compared too, because a new tab can leave selItem at 0 while the item behind
        // it is another one.
        if (selItem != before || selCategory != tabBefore) p->playerInv.descScroll = 0;
        // The description scrolls with the right stick (or the wheel) wherever it shows.
        if (DescriptionShown() && p->keyRAnalog.Y != 0)
            p->playerInv.descScroll = std::max(0.0f, p->playerInv.descScroll - p->keyRAnalog.Y * ft * 100);
        if (tabs > 3) {
            // Moves the strip only when the selected tab leaves the range from catScroll to
            // catScroll + 3: tab 5 at scroll 0 gives the goal 2, tab 1 leaves it at 0.
            float goal = std::clamp(catScroll, static_cast<float>(selCategory - 3), static_cast<float>(selCategory));
            float step = 20 * ft;
            // Moves at constant speed and snaps once the rest is no more than a step, so it cannot
            // swing past the goal.
            catScroll = std::fabs(goal - catScroll) <= step ? goal : catScroll + (goal > catScroll ? step : -step);
        }
    }
    // A fade takes a tenth of a second in either direction.
    for (size_t i = 0; i < itemAlpha.size(); ++i)
        itemAlpha[i] = static_cast<int>(i) == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft)
                                                      : std::max(0.0f, itemAlpha[i] - 10 * ft);
    // The division is between integers and gives the row of the selected entry.
    ServiceDraw::EaseScroll(scroll, ROW_HEIGHT * (selItem / COLUMNS), ROW_HEIGHT, WINDOW, ft);
}

// Fills the confirm screen before switching to it. Nothing is bought or sold here.
void Storefront::Accept(Player* p) {
    auto* confirm = mgr->Get<BuyYouSure>(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    if (selItem < 0 || selItem >= static_cast<int>(lootDef.size())) {
        Sound::PlayCancel();   // an empty tab: nothing to index
    } else if (storeMode == STORE_MODE_BUY) {
        const int price = BuyPrice(lootDef[selItem], buyCount);
        // Both the gold and the room for the item are needed; otherwise the store stays open and
        // only the cancel sound plays.
        if (p->gold >= price && p->playerInv.HasRoom(invLoot[selItem], buyCount)) {
            // The confirm receives the price of a single piece, not the total tested above.
            confirm->InitBuy(p, lootDef[selItem], invLoot[selItem], BuyPrice(lootDef[selItem], 1), storeMode);
            mgr->DoLevelTrans(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
            Sound::PlayAccept();
        } else {
            Sound::PlayCancel();
        }
    } else {
        // Passes the inventory slot as well, so that the confirm can tell which carried item is
        // meant. The bounds check above covers this list too, since it is as long as lootDef in
        // sell mode.
        confirm->InitSell(p, lootDef[selItem], invLoot[selItem], sellInvIdx[selItem],
                          SellPrice(lootDef[selItem], buyCount), storeMode);
        mgr->DoLevelTrans(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
        Sound::PlayAccept();
    }
}

// On the info page the description shows for every category; consumables, rings, materials and
// magic show it on the stats page too. SelectedUpdate relies on this to decide whether scrolling
// has an effect.
bool Storefront::DescriptionShown() const {
    if (page == PAGE_INFO) return true;
    if (selCategory < 0 || selCategory >= static_cast<int>(categories.size())) return false;
    const int c = categories[selCategory];
    return c == LootCatalog::CATEGORY_CONSUMABLE || c == LootCatalog::CATEGORY_RING ||
           c == LootCatalog::CATEGORY_MATERIALS || c == LootCatalog::CATEGORY_MAGIC;
}

// Falls back to the store's copy when the item has no catalog definition. That pointer is good
// only until the lists are rebuilt, so it should not be kept beyond the frame.
const LootDef* Storefront::ShownDef(int k) const {
    if (k < 0 || k >= static_cast<int>(lootDef.size())) return nullptr;
    // The catalog's own definition: it holds the icon and keeps the wrapped description.
    const LootDef* d = k < static_cast<int>(invLoot.size()) ? invLoot[k].GetDef() : nullptr;
    return d ? d : &lootDef[k];
}

Rectangle Storefront::PanelRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    // The member alpha slides the panel 10 pixels to the right while the screen fades in.
    Rectangle r{static_cast<int>(s.X / 2 + 10 * alpha), static_cast<int>(s.Y / 2 - 200 * scale),
                static_cast<int>(520 * scale), static_cast<int>(370 * scale)};
    return CoopAdjustRect(r, p, 0);
}

Rectangle Storefront::ListRect(const Player* p, float scale) const {
    const Rectangle panel = PanelRect(p, scale);
    // The grid takes the left 250 of the panel's 520; the rest is for the item information.
    return Rectangle{panel.X, panel.Y, static_cast<int>(250 * scale), panel.Height};
}

void Storefront::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    const Rectangle panel = PanelRect(p, scale);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    // The mouse drives the store only while it is the screen in front.
    const bool front = mgr->curLev == DialogMenuMgr::LEVEL_STORE && mgr->transMode == DialogMenuMgr::TRANS_NONE && p;
    std::vector<const LootDef*> defs;
    std::vector<int> counts;
    // Nothing is marked as worn: equipped items never enter the sell list, and goods on the shelf
    // belong to nobody yet.
    std::vector<bool> worn(lootDef.size(), false);
    for (size_t k = 0; k < lootDef.size(); ++k) {
        defs.push_back(ShownDef(static_cast<int>(k)));
        counts.push_back(storeMode == STORE_MODE_SELL ? invLoot[k].count : 1);
    }
    // The grid starts below the category strip.
    const Rectangle list = ListRect(p, scale);
    // Stays -1 unless the store is in front, which includes having a player. The block below may
    // therefore use p without a check.
    int hover = -1;
    InvPicker::DrawList(p, list, defs, counts, worn, itemAlpha, scroll, InvPicker::LIST_STORE, a, scale, TAB_STRIP,
                        front ? &hover : nullptr);
    if (hover >= 0) {
        if (hover != selItem) p->playerInv.descScroll = 0;
        selItem = hover;
        // A click is queued as a key press on the player instead of calling Accept from within the
        // drawing.
        if (MouseMgr::isClick) p->keyQueueAccept = true;
        else if (MouseMgr::isRightClick) p->keyQueueXOption = true;
    }
    if (selItem >= 0 && selItem < static_cast<int>(lootDef.size())) {
        // Fits the panel's width: 250 for the grid, a gap of 2 and 266 here make 518 of 520.
        const Rectangle info{list.Right() + static_cast<int>(2 * scale), panel.Y + static_cast<int>(6 * scale),
                             static_cast<int>(266 * scale), panel.Height - static_cast<int>(12 * scale)};
        InvPicker::Price price;
        if (storeMode == STORE_MODE_BUY) {
            price.amount = BuyPrice(lootDef[selItem], buyCount);
            // Set only for buying; a sale costs no gold, so there the field keeps its default.
            price.affordable = p && p->gold >= price.amount;
        } else {
            price.amount = SellPrice(lootDef[selItem], buyCount);
        }
        InvPicker::DrawItemInfo(p, info, ShownDef(selItem), &invLoot[selItem], page, a, scale, &price);
        // Gear has a stats page and a description page: the key that turns
        // them, at the foot of the information.
        const int tab = categories[selCategory];
        if (tab == LootCatalog::CATEGORY_WEAPON || tab == LootCatalog::CATEGORY_SHIELD ||
            tab == LootCatalog::CATEGORY_ARMOR) {
            // Names the page the key leads to, not the one on view: the stats page offers the
            // description.
            std::string turn = InvPicker::strs[page == PAGE_STATS ? InvPicker::STRING_DESCRIPTION : InvPicker::STRING_INFO];
            Text::DrawText(turn, Vector2{info.X + 12 * scale, info.Bottom() - 22 * scale}, Color{1, 1, 1, 0.85f * a},
                           0.42f * scale, Text::ALIGN_LEFT, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        }
    }
    // The category strip last, over the grid's panel and beside the information.
    int clicked = -1;
    InvPicker::DrawCategories(p, Vector2{panel.X + 20 * scale, panel.Y + 22 * scale}, categories, selCategory, catScroll,
                              a, scale, front ? &clicked : nullptr);
    // The tab changes only after the grid and the information are drawn, because the rebuild
    // empties lootDef, to which pointers in defs may lead. Do not use defs below this point; the
    // new tab's items appear with the next draw.
    if (clicked >= 0 && clicked != selCategory) {
        selCategory = clicked;
        SetLootFromCategory(p);
        selItem = 0;
        p->playerInv.descScroll = 0;
        Sound::PlaySelect();
    }
    // Legend bar: accept and close.
    const Rectangle bar{panel.X, panel.Y + panel.Height + static_cast<int>(5 * scale), panel.Width,
                        static_cast<int>(50 * scale)};
    InterfaceRender::DrawRect(bar, 0.8f * a, 0);
    const float y = bar.Y + 25 * scale;
    // The first prompt follows the mode, buy or sell, while the closing one is the same in both.
    std::string first = InvPicker::strs[storeMode == STORE_MODE_BUY ? InvPicker::STRING_BUY : InvPicker::STRING_SELL];
    std::string close = InvPicker::strs[InvPicker::STRING_CLOSE];
    Text::DrawText(first, Vector2{bar.X + 20 * scale, y}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT,
                   PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    Text::DrawText(close, Vector2{bar.X + 240 * scale, y}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT,
                   PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
}
