#include "menu/Storefront.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/Magic.h"
#include "map/ScrollManager.h"
#include "menu/BuyYouSure.h"
#include "player/Player.h"
#include "shell/Game1.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"

namespace {
std::string Loc(int id) { return Game1::dialog ? Game1::dialog->GetLocStr(id) : std::string(); }

std::vector<LootCatalog::LootRef> Slots(const Player* p) {
    std::vector<LootCatalog::LootRef> refs;
    refs.reserve(PlayerInv::TOTAL_SLOTS);
    for (const auto& s : p->playerInv.inventory)
        refs.push_back(s ? LootCatalog::LootRef{s->category, s->catalogIdx} : LootCatalog::LootRef{});
    return refs;
}
}  // namespace

int Storefront::BuyPrice(const LootDef& def, int count) { return static_cast<int>(def.value) * count; }
int Storefront::SellPrice(const LootDef& def, int count) {
    return static_cast<int>(def.value * static_cast<float>(count) * SELL_RATE);
}

bool Storefront::Sellable(const InvLoot& item, int slot, const Player* p) {
    const LootDef* d = item.GetDef();
    if (!d || !LootCatalog::CanSell(*d) || item.equipped || item.aldreneConsumableCreed > 0) return false;
    if (d->category == LootCatalog::CATEGORY_SHIELD && d->type == LootDef::SHIELD_TYPE_1H_HACK) return false;
    const CharEquipment* eq = p ? p->GetEquipment() : nullptr;
    return !(eq && eq->IsEquippedLoot(slot));
}

void Storefront::InitBuy(const std::vector<std::string>& names, int back, Player* p) {
    storeMode = STORE_MODE_BUY;
    loot = names;
    returnLevel = back;
    categories = Game1::lootCatalog ? Game1::lootCatalog->GetCategories(loot) : std::vector<int>{};
    selCategory = 0;
    catScroll = 0;
    buyCount = 1;
    page = 1;
    selItem = 0;
    SetLootFromCategory(p);
}

void Storefront::InitSell(Player* p, int back) {
    storeMode = STORE_MODE_SELL;
    loot.clear();
    returnLevel = back;
    categories = Game1::lootCatalog && p ? Game1::lootCatalog->GetCategories(Slots(p)) : std::vector<int>{};
    selCategory = 0;
    catScroll = 0;
    buyCount = 1;
    page = 1;
    selItem = 0;
    SetLootFromCategory(p);
}

void Storefront::SetLootFromCategory(Player* p) {
    lootDef.clear();
    invLoot.clear();
    sellInvIdx.clear();
    if (storeMode == STORE_MODE_BUY) SetBuyLootFromCategory(p);
    else SetSellLootFromCategory(p);
    itemAlpha.assign(lootDef.size(), 0.0f);
    scroll = 0;
}

void Storefront::SetBuyLootFromCategory(Player* p) {
    const LootCatalog* cat = Game1::lootCatalog;
    if (!cat || selCategory < 0 || selCategory >= static_cast<int>(categories.size())) return;
    const int c = categories[selCategory];
    const auto& defs = cat->category[c].loot;
    std::vector<LootCatalog::LootRef> refs;
    if (c == LootCatalog::CATEGORY_MAGIC && p) refs = Slots(p);
    for (const std::string& name : loot)
        for (size_t i = 0; i < defs.size(); ++i) {
            if (defs[i].name != name) continue;
            if (c == LootCatalog::CATEGORY_MAGIC && Magic::GetPlayerAlreadyHas(refs, static_cast<int>(i))) continue;
            LootDef copy = LootDef::StoreCopy(defs[i]);
            copy.titleStr = defs[i].Title(Game1::language);
            copy.durability = defs[i].durability;
            lootDef.push_back(std::move(copy));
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
        if (!s || s->category != c || !Sellable(*s, i, p)) continue;
        const LootDef* d = s->GetDef();
        LootDef copy = LootDef::StoreCopy(*d);
        copy.titleStr = d->Title(Game1::language);
        copy.durability = s->durability;
        lootDef.push_back(std::move(copy));
        invLoot.push_back(*s);
        sellInvIdx.push_back(i);
    }
}

void Storefront::Cancel(Player* p) {
    (void)p;
    Sound::PlayCancel();
    mgr->DoSpecialTrans(returnLevel);
}

void Storefront::SelectedUpdate(Player* p) {
    const float ft = Game1::frameTime;
    const int n = static_cast<int>(lootDef.size());
    if (selItem >= n) selItem = 0;
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        const int tabs = static_cast<int>(categories.size());
        if ((p->keyCatRight || p->keyCatLeft) && tabs > 0) {
            selCategory = (selCategory + (p->keyCatRight ? 1 : tabs - 1)) % tabs;
            SetLootFromCategory(p);
            selItem = 0;
            Sound::PlaySelect();
        }
        int old = selItem;
        if (p->keyUp) selItem -= COLUMNS;
        if (p->keyDown) selItem += COLUMNS;
        if (p->keyLeft) selItem -= 1;
        if (p->keyRight) selItem += 1;
        if (old != selItem || p->keyUp || p->keyDown || p->keyLeft || p->keyRight) {
            selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(lootDef.size()) - 1));
            Sound::PlaySelect();
        }
        if (p->keyBCancel) {
            Cancel(p);
        } else if (p->keyXInfo) {
            page = page == 1 ? 2 : 1;
        } else if (p->keyAccept) {
            auto* confirm = mgr->Get<BuyYouSure>(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
            if (selItem < 0 || selItem >= static_cast<int>(lootDef.size())) {
                Sound::PlayCancel();   // an empty tab: nothing to index
            } else if (storeMode == STORE_MODE_BUY) {
                const int price = BuyPrice(lootDef[selItem], buyCount);
                if (p->gold >= price && p->playerInv.HasRoom(invLoot[selItem], buyCount)) {
                    confirm->InitBuy(p, lootDef[selItem], invLoot[selItem], BuyPrice(lootDef[selItem], 1), storeMode);
                    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
                    Sound::PlayAccept();
                } else {
                    Sound::PlayCancel();
                }
            } else {
                confirm->InitSell(p, lootDef[selItem], invLoot[selItem], sellInvIdx[selItem],
                                  SellPrice(lootDef[selItem], buyCount), storeMode);
                mgr->DoLevelTrans(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
                Sound::PlayAccept();
            }
        }
        if (tabs > 3) {
            float goal = std::clamp(catScroll, static_cast<float>(selCategory - 3), static_cast<float>(selCategory));
            float step = 20 * ft;
            catScroll = std::fabs(goal - catScroll) <= step ? goal : catScroll + (goal > catScroll ? step : -step);
        }
    }
    for (size_t i = 0; i < itemAlpha.size(); ++i)
        itemAlpha[i] = static_cast<int>(i) == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft)
                                                      : std::max(0.0f, itemAlpha[i] - 10 * ft);
    const int row = selItem / COLUMNS;
    const float y = ROW_HEIGHT * row;
    const float top = std::max(0.0f, y - ROW_HEIGHT);
    float goal = scroll;
    if (goal > top) goal = top;
    if (goal < y + ROW_HEIGHT - WINDOW) goal = y + ROW_HEIGHT - WINDOW;
    scroll += (goal - scroll) * std::min(1.0f, 10 * ft);
}

Rectangle Storefront::PanelRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 + 10 * alpha), static_cast<int>(s.Y / 2 - 200 * scale),
                static_cast<int>(520 * scale), static_cast<int>(370 * scale)};
    return CoopAdjustRect(r, p, 0);
}

void Storefront::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    Rectangle panel = PanelRect(p, scale);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    // Category tabs.
    for (size_t t = 0; t < categories.size(); ++t) {
        static const int icons[] = {4, 5, 1, 16, 7, 6, 9, 10};
        int c = categories[t];
        float x = panel.X + 40 * scale + (static_cast<float>(t) - catScroll) * 48 * scale;
        InterfaceRender::DrawIcon(c >= 0 && c < 8 ? icons[c] : 8, Vector2{x, panel.Y + 20 * scale}, 0.5f * scale,
                                  a * (static_cast<int>(t) == selCategory ? 1.0f : 0.4f));
    }
    // The grid.
    if (lootDef.empty()) {
        std::string none = Loc(LocStrings::STR_NO_STOCK);
        Text::DrawText(none, Vector2{panel.X + 20 * scale, panel.Y + 80 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                       Text::ALIGN_LEFT);
    }
    for (size_t k = 0; k < lootDef.size(); ++k) {
        float y = panel.Y + (72 + ROW_HEIGHT * (k / COLUMNS)) * scale - scroll * scale;
        if (y < panel.Y + 40 * scale || y > panel.Y + 320 * scale) continue;
        Vector2 cell{panel.X + (32 + 56.0f * (k % COLUMNS)) * scale, y};
        InterfaceRender::DrawRect(Rectangle{static_cast<int>(cell.X), static_cast<int>(cell.Y),
                                            static_cast<int>(52 * scale), static_cast<int>(52 * scale)},
                                  a * (0.2f + 0.6f * itemAlpha[k]), 1);
        // The list's copies keep no icon cell: the catalog's definition draws.
        const LootDef* icon = invLoot[k].GetDef() ? invLoot[k].GetDef() : &lootDef[k];
        InterfaceRender::DrawItem(cell + Vector2{26 * scale, 26 * scale}, icon, a, 0.5f * scale, p, nullptr,
                                  false, storeMode == STORE_MODE_SELL ? invLoot[k].count : 1);
    }
    // The selected item and its price.
    if (selItem >= 0 && selItem < static_cast<int>(lootDef.size())) {
        const LootDef& d = lootDef[selItem];
        std::string titleText = d.titleStr;
        float x = panel.X + 270 * scale;
        Text::DrawText(titleText, Vector2{x, panel.Y + 70 * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
        int price = storeMode == STORE_MODE_BUY ? BuyPrice(d, 1) : SellPrice(d, 1);
        bool afford = storeMode == STORE_MODE_SELL || (p && p->gold >= price);
        InterfaceRender::DrawGoldIcon(Vector2{x + 10 * scale, panel.Y + 110 * scale}, 0.5f * scale, a);
        Text::DrawScore(price, Vector2{x + 200 * scale, panel.Y + 110 * scale},
                        afford ? Color{1, 1, 1, a} : Color{1, 0.2f, 0.2f, a}, 0.5f * scale, Text::ALIGN_RIGHT);
        std::string desc = d.Desc(Game1::language);
        float lineY = panel.Y + 150 * scale;
        for (const std::string& line : WordWrap::Wrap(desc, 26)) {
            std::string l = line;
            Text::DrawText(l, Vector2{x, lineY}, Color{0.8f, 0.8f, 0.8f, a}, 0.4f * scale, Text::ALIGN_LEFT);
            lineY += 24 * scale;
            if (lineY > panel.Y + panel.Height) break;
        }
    }
    // Legend bar.
    Rectangle bar{panel.X, panel.Y + panel.Height + static_cast<int>(5 * scale), panel.Width, static_cast<int>(50 * scale)};
    InterfaceRender::DrawRect(bar, 0.8f * a, 0);
    std::string buy = Utf8::Encode(Text::CHAR_A) + " " + Loc(storeMode == STORE_MODE_BUY ? LocStrings::STR_BUY : LocStrings::STR_SELL);
    std::string close = Utf8::Encode(Text::CHAR_B) + " " + Loc(LocStrings::STR_CLOSE);
    Text::DrawText(buy, Vector2{bar.X + 20 * scale, bar.Y + 25 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_LEFT, p, Text::REPLACE_ICONS_MENU);
    Text::DrawText(close, Vector2{bar.X + 240 * scale, bar.Y + 25 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_LEFT, p, Text::REPLACE_ICONS_MENU);
}
