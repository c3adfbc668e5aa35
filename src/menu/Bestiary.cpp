/*
 * Builds a paged list of the catalog's bestiary monsters and opens the page of one the player has
 * met. Init gathers the catalog indices into monstersIdx, Populate turns the slice for the current
 * page into menu items, and SelectedUpdate polls the paging keys and rebuilds that slice through
 * ChangePage. Select repeats Populate's page arithmetic to get from the highlighted row back to a
 * catalog index, so the two must change together.
 */
#include "menu/Bestiary.h"

#include "menu/BestiaryBeast.h"

#include <algorithm>

#include "content/LocStrings.h"
#include "content/MonsterCatalog.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "menu/MenuMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

using GSM = GameStateManager;

// Right is tested first and wins when both directions are down. A null player gives 0, which
// ChangePage takes as no move.
int BestiaryPageDir(Player* p) {
    if (p == nullptr) return 0;
    const bool mk = MouseMgr::isActive && PlayerMgr::IsMouseKeyboardActive(0) && p->ID == GSM::mainPlayerIdx;
    if (p->keyCatRight || (mk && p->keyRight)) return 1;
    if (p->keyCatLeft || (mk && p->keyLeft)) return -1;
    return 0;
}

bool BestiaryHasBeast(Player* p, const MonsterDef& d) { return p != nullptr && p->playerBeasts.HasBeast(d); }

Bestiary::Bestiary() {
    showTitle = true;
    showTabs = true;
    titleId = LocStrings::STR_BESTIARY;
}

void Bestiary::Init(Player* p) { Init(p, nullptr); }

void Bestiary::Init(Player* p, const MonsterCatalog* cat) {
    catalog = cat ? cat : Catalogs::monsterCatalog;
    monstersIdx.clear();
    if (catalog)
        for (int i = 0; i < int(catalog->catalog.size()); i++)
            if (catalog->catalog[i].bestiary) monstersIdx.push_back(i);
    // Rounds up so that a partly filled last page counts: 17 monsters give (17 + 7) / 8 = 3 pages,
    // none give 0.
    totalPages = (int(monstersIdx.size()) + MONSTERS_PER_PAGE - 1) / MONSTERS_PER_PAGE;
    page = 0;
    Populate(p);
}

void Bestiary::Populate(Player* p) {
    item.clear();
    selected = 0;
    const int total = int(monstersIdx.size());
    if (total == 0 || catalog == nullptr) return;
    page = std::clamp(page, 0, std::max(0, totalPages - 1));
    int count = MONSTERS_PER_PAGE;
    // With 17 monsters the third page has 1 row; with 16 the remainder is 0 and the last page
    // keeps all 8.
    if (page == totalPages - 1 && total % MONSTERS_PER_PAGE != 0) count = total % MONSTERS_PER_PAGE;
    for (int i = 0; i < count; i++) {
        const int k = page * MONSTERS_PER_PAGE + i;
        const MonsterDef* d = catalog->Get(monstersIdx[k]);
        if (d && BestiaryHasBeast(p, *d)) {
            item.emplace_back(i, std::to_string(k + 1) + ". " + d->Title(Locale::language));
        } else {
            item.emplace_back(i, " " + std::to_string(k + 1) + ". ???");
            item.back().locked = true;
        }
    }
}

void Bestiary::ChangePage(Player* p, int dir) {
    if (totalPages <= 0 || dir == 0) return;
    // C++ % keeps the sign of the left side, hence the added totalPages: from page 0 of 3, dir -1
    // gives (-1 + 3) % 3 = 2.
    page = ((page + dir) % totalPages + totalPages) % totalPages;
    MenuMgr::PlaySelect();
    Populate(p);
    selected = 0;
}

void Bestiary::SelectedUpdate(Player* p) { ChangePage(p, BestiaryPageDir(p)); }

void Bestiary::Select(Player* p, int) {
    if (!ValidSelection() || item[selected].locked || catalog == nullptr) return;
    const int k = page * MONSTERS_PER_PAGE + selected;
    if (k < 0 || k >= int(monstersIdx.size())) return;
    if (auto* b = mgr->Get<BestiaryBeast>(MenuMgr::LEVEL_BESTIARY_BEAST)) {
        // Set before Init, which falls back to the game's own catalog when this is null; the index
        // passed is valid for this catalog.
        b->catalog = catalog;
        b->Init(p, monstersIdx[k]);
    }
    mgr->DoLevelTrans(MenuMgr::LEVEL_BESTIARY_BEAST);
}

void Bestiary::Cancel(Player*, int) { mgr->ClosePause(); }

void Bestiary::SelectedDraw(Player*, float a, float, Rectangle dRect) {
    if (GSM::gameState == GSM::GAME_STATE_PLAYING) InterfaceRender::DrawRect(dRect, a, InterfaceRender::RECT_SOLID);
}
