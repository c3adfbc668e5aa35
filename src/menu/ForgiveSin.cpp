/*
 * Prices and clears negative creed standings and levels in exchange for orul. Init works out the
 * price once and has CleanseCorruption build the confirm from it; Select charges that stored
 * price, resets the creeds and closes, so Init has to run before the level is shown.
 */
#include "menu/ForgiveSin.h"

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "menu/CleanseCorruption.h"
#include "world/player/Player.h"
#include "content/Catalogs.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

// One creed can add both amounts: a negative standing with a level of -1 costs 10000 + 1000 =
// 11000.
int ForgiveSin::SinCost(const Player* p) {
    if (!p) return 0;
    int sum = 0;
    for (int c = 0; c < Player::TOTAL_CREEDS; ++c) {
        if (p->creedStanding[c] < 0) sum += HOSTILE_COST;
        if (p->creedLevel[c] <= -1) sum += APOSTASY_COST;
    }
    return sum;
}

void ForgiveSin::Init(Player* p, int back) {
    if (!p) return;
    returnLevel = back;
    title = Loc(LocStrings::STR_FORGIVE_SIN);
    cost = SinCost(p);
    CleanseCorruption::Build(*this, lines, cost, LocStrings::STR_WITH_ORUL_YOUR, LocStrings::STR_YOU_HAVE_NO_SIN, p);
}

void ForgiveSin::Select(Player* p) {
    if (!p) return;
    if (cost > 0 && selected == YES) {
        // Too little orul returns before the close, so the confirm stays open and nothing is
        // changed.
        if (p->orul < cost) return;
        p->orul -= cost;
        for (int c = 0; c < Player::TOTAL_CREEDS; ++c) {
            if (p->creedStanding[c] < 0) p->creedStanding[c] = 0;
            if (p->creedLevel[c] <= -1) p->creedLevel[c] = 0;
        }
    }
    CleanseCorruption::Close(*mgr, returnLevel);
}

void ForgiveSin::Cancel(Player* p) {
    (void)p;
    CleanseCorruption::Close(*mgr, returnLevel);
}

void ForgiveSin::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    CleanseCorruption::DrawConfirm(*this, lines, cost, scale, a, p);
}
