#include "menu/IconOffer.h"

#include <algorithm>

#include "audio/Sound.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/Materials.h"
#include "map/AldreneMgr.h"
#include "map/ScrollManager.h"
#include "menu/IconMain.h"
#include "player/Player.h"
#include "shell/Game1.h"
#include "ui/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"

namespace {
std::string Loc(int id) { return Game1::dialog ? Game1::dialog->GetLocStr(id) : std::string(); }
}  // namespace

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
            LootDef copy = *d;
            copy.titleStr = d->Title(Game1::language);
            lootDef.push_back(copy);
            invLoot.push_back(*s);
            invIdx.push_back(i);
        }
    itemAlpha.assign(lootDef.size(), 0);
    selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(lootDef.size()) - 1));
}

void IconOffer::Init(int back, Player* p) {
    returnLevel = back;
    SetList(p);
    scroll = 0;
    descScroll = 0;
}

bool IconOffer::Offer(Player* p) {
    Aldrene* a = IconMain::AldreneOf(p);
    if (!p || !a || selItem < 0 || selItem >= static_cast<int>(lootDef.size())) return false;
    const int flags = lootDef[selItem].flags;
    const int type = ResidentFor(flags);
    const int stall = a->AddMerchant(type);
    if (stall < 0) {
        HUD::AddModalDialog(p->ID, Loc(LocStrings::STR_CANT_OFFER),
                            Loc(stall == -1 ? LocStrings::STR_VILLAGER_ALREADY_EXISTS : LocStrings::STR_MAX_VILLAGERS));
        Sound::PlayCancel();
        return false;
    }
    if (a->ID >= 0 && a->ID < Player::TOTAL_ALDRENES && stall < Player::PILGRIMS) p->aldrenePilgrim[a->ID][stall] = type;
    p->SetAldreneBonuses(p->zoneEnter);
    Sound::PlayAccept();
    for (auto& s : p->playerInv.inventory) {
        const LootDef* d = s ? s->GetDef() : nullptr;
        if (!Offerable(d) || d->flags != flags) continue;
        s->count--;
        if (s->count <= 0) s.reset();
        break;
    }
    SetList(p);
    return true;
}

void IconOffer::Cancel(Player* p) {
    (void)p;
    Sound::PlayCancel();
    mgr->DoLevelTrans(returnLevel);
}

void IconOffer::SelectedUpdate(Player* p) {
    const float ft = Game1::frameTime;
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        if (p->keyRAnalog.Y != 0) descScroll = std::max(0.0f, descScroll - p->keyRAnalog.Y * ft * 100);
        const int old = selItem;
        if (p->keyUp) selItem -= COLUMNS;
        if (p->keyDown) selItem += COLUMNS;
        if (p->keyLeft) selItem -= 1;
        if (p->keyRight) selItem += 1;
        if (p->keyUp || p->keyDown || p->keyLeft || p->keyRight) {
            selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(lootDef.size()) - 1));
            if (selItem != old) descScroll = 0;
            Sound::PlaySelect();
        }
        if (p->keyBCancel) Cancel(p);
        else if (p->keyAccept) {
            if (IconMain::AldreneOf(p) && !lootDef.empty()) Offer(p);
            else Sound::PlayCancel();
        }
    }
    for (size_t i = 0; i < itemAlpha.size(); ++i)
        itemAlpha[i] = static_cast<int>(i) == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft)
                                                      : std::max(0.0f, itemAlpha[i] - 10 * ft);
    const int row = selItem / COLUMNS;
    const int lastRow = std::max(0, (static_cast<int>(lootDef.size()) - 1) / COLUMNS);
    const float y = ROW_HEIGHT * row;
    const float top = std::max(0.0f, y - ROW_HEIGHT);
    const float bottom = y + (row < lastRow ? 2 : 1) * ROW_HEIGHT - WINDOW;
    float goal = scroll;
    if (goal > top) goal = top;
    if (goal < bottom) goal = bottom;
    scroll += (goal - scroll) * std::min(1.0f, 10 * ft);
}

Rectangle IconOffer::PanelRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 + 10 * alpha * scale), static_cast<int>(s.Y / 2 - 200 * scale),
                static_cast<int>(520 * scale), static_cast<int>(370 * scale)};
    return CoopAdjustRect(r, p, 0);
}

void IconOffer::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    // AWAITS(inventory): the picker's list drawer in its offerings look and its information page.
    Rectangle panel = PanelRect(p, scale);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    for (size_t k = 0; k < lootDef.size(); ++k) {
        float y = panel.Y + (40 + ROW_HEIGHT * (k / COLUMNS)) * scale - scroll * scale;
        if (y < panel.Y + 20 * scale || y > panel.Y + 320 * scale) continue;
        Vector2 cell{panel.X + (32 + 56.0f * (k % COLUMNS)) * scale, y};
        InterfaceRender::DrawRect(Rectangle{static_cast<int>(cell.X), static_cast<int>(cell.Y), static_cast<int>(52 * scale),
                                            static_cast<int>(52 * scale)},
                                  a * (0.2f + 0.6f * itemAlpha[k]), 1);
        const LootDef* icon = invLoot[k].GetDef() ? invLoot[k].GetDef() : &lootDef[k];
        InterfaceRender::DrawItem(cell + Vector2{26 * scale, 26 * scale}, icon, a, 0.5f * scale, p, nullptr, false,
                                  invLoot[k].count);
    }
    if (selItem >= 0 && selItem < static_cast<int>(lootDef.size())) {
        const LootDef& d = lootDef[selItem];
        std::string t = d.titleStr;
        float x = panel.X + 270 * scale;
        Text::DrawText(t, Vector2{x, panel.Y + 50 * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
        float lineY = panel.Y + 90 * scale - descScroll * scale;
        for (const std::string& line : WordWrap::Wrap(d.Desc(Game1::language), 26)) {
            std::string l = line;
            if (lineY > panel.Y + 60 * scale && lineY < panel.Y + panel.Height - 10 * scale)
                Text::DrawText(l, Vector2{x, lineY}, Color{0.8f, 0.8f, 0.8f, a}, 0.4f * scale, Text::ALIGN_LEFT);
            lineY += 24 * scale;
        }
    }
    Rectangle bar{panel.X, panel.Y + panel.Height + static_cast<int>(5 * scale), panel.Width, static_cast<int>(50 * scale)};
    InterfaceRender::DrawRect(bar, 0.8f * a, 0);
    std::string sel = Utf8::Encode(Text::CHAR_A) + " " + Loc(LocStrings::STR_SELECT);
    std::string close = Utf8::Encode(Text::CHAR_B) + " " + Loc(LocStrings::STR_CLOSE);
    Text::DrawText(sel, Vector2{bar.X + 20 * scale, bar.Y + 25 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_LEFT, p, Text::REPLACE_ICONS_MENU);
    Text::DrawText(close, Vector2{bar.X + 360 * scale, bar.Y + 25 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_LEFT, p, Text::REPLACE_ICONS_MENU);
}
