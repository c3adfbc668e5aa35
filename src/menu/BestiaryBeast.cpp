/*
 * Shows one monster at a time: portrait, kill counts, drops and a scrolling description. Init
 * copies what the page needs out of the catalog and the player's records, and SelectedDraw works
 * from those copies. SelectedUpdate steps to the neighbouring met monster by running Init again on
 * the same object, then advances the portrait animation and the scroll. Line height and window
 * size appear as plain numbers in both the update and the drawing, so they have to be changed
 * together.
 */
#include "menu/BestiaryBeast.h"

#include <algorithm>

#include "world/character/MenuCharDraw.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "menu/Bestiary.h"
#include "menu/MenuMgr.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

using GSM = GameStateManager;

BestiaryBeast::BestiaryBeast() {
    hijackDraw = true;
    showTabs = true;
    item.emplace_back(0, std::string());
}

void BestiaryBeast::Init(Player* p, int defIdx) {
    if (catalog == nullptr) catalog = Catalogs::monsterCatalog;
    descScroll = 0;
    const MonsterDef* d = catalog ? catalog->Get(defIdx) : nullptr;
    // An index the catalog does not know leaves the previous monster on the page, with its scroll
    // back at the top.
    if (d == nullptr) return;
    monsterDefIdx = defIdx;
    // A monster without a record keeps the counts shown before.
    if (p != nullptr)
        if (const PlayerBeast* b = p->playerBeasts.Find(d->name)) {
            kills = b->kills;
            killedBy = b->killedBy;
        }
    title = d->Title(Locale::language);
    titleId = -1;
    titleSuffix = title;
    character.Init(d->name, Vector2{0, 0}, 1, -1, 0);
    character.anim.SetAnimation("idle", true, false);
    const LootCatalog* loot = Catalogs::lootCatalog;
    for (int i = 0; i < 6; i++) {
        BestiaryDrop& dr = drops[i];
        // The six rows are reused from monster to monster; without this reset a slot with an empty
        // key would still show the last monster's drop.
        dr = BestiaryDrop{};
        const std::string& key = d->monsterDrop[i].dropLoot;
        if (key.empty()) continue;
        dr.shown = true;
        dr.name = "???";
        if (p == nullptr || !p->playerBeasts.HasBeastDrop(*d, i)) continue;
        dr.seen = true;
        int count = 1, cat = -1, idx = -1;
        const std::string_view name = LootCatalog::ParseKey(key, count);
        if (loot && loot->FindLoot(name, cat, idx))
            if (const LootDef* l = loot->GetLoot(cat, idx)) {
                dr.name = l->Title(Locale::language);
                dr.img = l->img;
                continue;
            }
        // Reached when the loot catalog has no entry for the name: the name from the key is shown
        // as it is and img stays 0.
        dr.name = std::string(name);
    }
    desc = WordWrap::Wrap(d->Desc(Locale::language), 50);
}

int BestiaryBeast::NextMet(Player* p, int dir) const {
    if (catalog == nullptr || dir == 0) return -1;
    // Tries up to n steps, so the last one lands on the current monster again: if it is the single
    // one met, its own index comes back. Index 9 of 10 with dir 1 wraps to 0. An empty catalog
    // skips the loop, so there is no division by zero.
    const int n = int(catalog->catalog.size());
    for (int step = 1; step <= n; step++) {
        const int i = ((monsterDefIdx + dir * step) % n + n) % n;
        const MonsterDef& d = catalog->catalog[i];
        if (d.bestiary && BestiaryHasBeast(p, d)) return i;
    }
    return -1;
}

void BestiaryBeast::SelectedUpdate(Player* p) {
    if (p == nullptr) return;
    if (const int dir = BestiaryPageDir(p)) {
        const int next = NextMet(p, dir);
        if (next >= 0) {
            MenuMgr::PlaySelect();
            Init(p, next);
        }
    }
    character.anim.Update(GameClock::realTime, false);
    // A line is 24 high, and the text may scroll until 76 of its height remains: 10 lines give 240
    // - 76 = 164, while 3 lines give a negative number and so no scrolling.
    const float maxScroll = std::max(0.f, float(desc.size()) * 24 - 76);
    // Scaled by the frame's time, so a stick value of 1 moves the text 100 units a second at any
    // frame rate.
    descScroll = std::clamp(descScroll - p->keyRAnalog.Y * GameClock::realTime * 100, 0.f, maxScroll);
}

void BestiaryBeast::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_BESTIARY); }

void BestiaryBeast::SelectedDraw(Player* p, float a, float scale, Rectangle dRect) {
    if (GSM::gameState == GSM::GAME_STATE_PLAYING) InterfaceRender::DrawRect(dRect, a, InterfaceRender::RECT_SOLID);
    if (!Text::loaded) return;
    const float x = dRect.X + 38.f, y = dRect.Y + 112.f;
    DrawTitle(x, p, scale, dRect, 275);
    InterfaceRender::DrawRect(Rectangle{int(x), int(y - 36), 160, 160}, a, InterfaceRender::RECT_PARCHMENT);
    MenuCharDraw::Draw(character, Vector2{x + 75, y + 110}, MenuCharDraw::FitScale(character, 140));
    std::string k = std::to_string(kills), d = std::to_string(killedBy);
    InterfaceRender::DrawIcon(4, Vector2{x + 390, y - 70}, 0.45f, a);
    Text::DrawText(k, Vector2{x + 390 - 13, y - 70}, Color{1, 1, 1, a}, 0.45f, Text::ALIGN_RIGHT);
    InterfaceRender::DrawIcon(21, Vector2{x + 340, y - 70}, 0.45f, a);
    Text::DrawText(d, Vector2{x + 340 - 15, y - 70}, Color{1, 1, 1, a}, 0.45f, Text::ALIGN_RIGHT);
    int row = 0;
    for (BestiaryDrop& dr : drops) {
        if (!dr.shown) continue;
        // The row counter advances for shown drops alone, so an empty slot leaves no gap in the
        // list.
        const float ry = y - 28 + 28.f * row++;
        const float da = dr.seen ? a : a * 0.5f;
        InterfaceRender::DrawItem(Vector2{x + 184, ry}, dr.seen ? dr.img : 0, 1, da, 0.32f);
        Text::DrawText(dr.name, Vector2{x + 204, ry}, Color{1, 1, 1, da}, 0.45f, Text::ALIGN_LEFT, 240);
    }
    for (size_t i = 0; i < desc.size(); i++) {
        // Lines fade over 10 units at either edge instead of being clipped: at -5 or 95 a line is
        // drawn at half strength, at -10 or 100 it is skipped.
        const float ly = 24.f * i - descScroll;
        float la = 1;
        if (ly < 0) la = std::max(0.f, 1 + ly / 10);
        else if (ly > 90) la = std::max(0.f, (100 - ly) / 10);
        if (la <= 0) continue;
        Text::DrawText(desc[i], Vector2{x - 4, y + 152 + ly}, Color{1, 1, 1, a * la}, 0.45f, Text::ALIGN_LEFT);
    }
    const float full = float(desc.size()) * 24 + 76;
    if (full > 152) {
        // The thumb's share of the 130 high track is the window's share of the text. For 10 lines,
        // full is 316 and the thumb about 62; at the largest scroll, 164, the offset is about 68,
        // which puts its lower end at the end of the track.
        const float thumb = 130 * 152 / full;
        const float off = (130 - thumb) * descScroll / std::max(1.f, float(desc.size()) * 24 - 76);
        InterfaceRender::DrawRect(Rectangle{int(x + 458), int(y + 136), 4, 130}, a * 0.5f, InterfaceRender::RECT_PLAIN);
        InterfaceRender::DrawRect(Rectangle{int(x + 454), int(y + 136 + off), 12, int(thumb)}, a, InterfaceRender::RECT_PLAIN);
    }
}
