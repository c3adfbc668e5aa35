/*
 * Lets a player choose how many levels to buy in one go and hands the order to the Player. Init
 * has to run first, since it sets the count, the cost, the entries and canLevel, which the other
 * methods read. SelectedUpdate then changes levelCount and refreshes orulCost, which SelectedDraw
 * shows and Select checks once more. Select only stores the count and a frame value on the Player;
 * no orul is taken here.
 */
#include "menu/LevelUpYouSure.h"

#include "audio/Sound.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "gfx/ScrollManager.h"
#include "world/player/LevelMgr.h"
#include "world/player/Player.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "content/Catalogs.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

// Starts over at one level each time, so a count from an earlier visit does not survive. When even
// one level costs too much, a single OK entry is left and canLevel turns the other methods into a
// plain notice.
void LevelUpYouSure::Init(Player* p) {
    if (!p) return;
    const int level = p->stats.level;
    levelCount = 1;
    orulCost = LevelMgr::GetLevelOrulDifference(level, level + 1);
    item.clear();
    if (p->orul < orulCost) {
        title = Loc(LocStrings::STR_NEED_MORE_ORUL);
        lines.clear();
        item.emplace_back(YES, Loc(LocStrings::STR_OK), p);
        canLevel = false;
    } else {
        title = Loc(LocStrings::STR_ASCEND_TO_LEVEL) + " ";
        lines = Loc(LocStrings::STR_COST);
        item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
        item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
        canLevel = true;
    }
    selected = 0;
}

// The price is the whole span from the current level, not just the last step. At level 10 with
// levelCount 2, next is 13 and the cost from 10 to 13 must fit in p->orul.
bool LevelUpYouSure::CanRaise(const Player* p) const {
    if (!p) return false;
    const int level = p->stats.level;
    const int next = level + levelCount + 1;
    return next < LEVEL_CAP && LevelMgr::GetLevelOrulDifference(level, next) <= p->orul;
}

void LevelUpYouSure::SelectedUpdate(Player* p) {
    if (!p || mgr->transMode != DialogMenuMgr::TRANS_NONE || !canLevel) return;
    // Lowering wins when both keys arrive in the same frame, and the count never drops below 1.
    if (p->keyYToggle) {
        if (levelCount > 1) {
            levelCount--;
            Sound::PlaySelect();
        } else {
            Sound::PlayCancel();
        }
    } else if (p->keyXInfo) {
        if (CanRaise(p)) {
            levelCount++;
            Sound::PlaySelect();
        } else {
            Sound::PlayCancel();
        }
    }
    // Recomputed every frame from the current level, so the shown price and the check in Select
    // follow the count.
    orulCost = LevelMgr::GetLevelOrulDifference(p->stats.level, p->stats.level + levelCount);
}

void LevelUpYouSure::Select(Player* p) {
    if (!p) return;
    // The OK entry of the notice also carries YES, so canLevel is what keeps it from buying
    // anything. Either way the menu returns to the main icons.
    if (canLevel && selected == YES && orulCost <= p->orul) {
        p->levelupCount = levelCount;
        p->levelupFrame = 5;
        Sound::PlaySnd("level");
    }
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ICON_MAIN);
}

void LevelUpYouSure::Cancel(Player* p) {
    (void)p;
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ICON_MAIN);
}

Rectangle LevelUpYouSure::BoxRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 - 240 * scale), static_cast<int>(s.Y / 2 - 100 * scale),
                static_cast<int>(480 * scale), static_cast<int>(200 * scale)};
    return CoopAdjustRect(r, p, 0);
}

void LevelUpYouSure::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    if (!p) return;
    Rectangle box = BoxRect(p, scale);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f;
    std::string t = title;
    if (canLevel) {
        Vector2 at{cx - 130 * scale, box.Y + 40 * scale};
        Text::DrawText(t, at, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_LEFT);
        float w = Text::GetStringSpace(t, 0.55f * scale, 0, Text::REPLACE_ICONS_NONE);
        const int target = p->stats.level + levelCount;
        // Makes room for wider numbers before the right arrow and the mark: 9 adds 0, 57 adds 10
        // and 120 adds 20, so at 57 the arrow stands 50 units after q0.
        const float extra = target >= 100 ? 20.0f : target >= 10 ? 10.0f : 0.0f;
        Vector2 q0{at.X + w + 14 * scale, at.Y};
        InterfaceRender::DrawArrow(q0, InterfaceRender::ARROW_LEFT, a, 0.5f * scale);
        Text::DrawScore(target, q0 + Vector2{16 * scale, 0}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_LEFT);
        InterfaceRender::DrawArrow(q0 + Vector2{(40 + extra) * scale, 0}, InterfaceRender::ARROW_RIGHT, a, 0.5f * scale);
        std::string mark = q;
        Text::DrawText(mark, q0 + Vector2{(56 + extra) * scale, 0}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_LEFT);
    } else {
        Text::DrawText(t, Vector2{cx, box.Y + 40 * scale}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER);
    }
    Rectangle field{static_cast<int>(cx - 80 * scale), static_cast<int>(box.Y + 64 * scale), static_cast<int>(160 * scale),
                    static_cast<int>(48 * scale)};
    InterfaceRender::DrawRect(field, 0.6f * a, 1);
    InterfaceRender::DrawOrulIcon(Vector2{field.X + 22 * scale, field.Y + 24 * scale}, 0.5f * scale, a);
    const bool afford = orulCost <= p->orul;
    Color c = afford ? Color{0.9f, 0.9f, 0.9f, a} : Color{0.9f, 0, 0, a};
    Text::DrawScore(orulCost, Vector2{field.X + field.Width - 10 * scale, field.Y + 24 * scale}, c, 0.5f * scale,
                    Text::ALIGN_RIGHT);
    const int n = static_cast<int>(item.size());
    for (int i = 0; i < n; ++i) {
        std::string s = item[i].Shown();
        float g = i == selected ? 1.0f : 0.5f;
        // Two entries stand at one and two thirds of the box, 160 and 320 in a width of 480; a
        // lone OK is centred.
        float x = n == 1 ? cx : box.X + box.Width * (i + 1) / 3.0f;
        Text::DrawText(s, Vector2{x, box.Y + box.Height - 50 * scale}, Color{g, g, g, a}, 0.6f * scale,
                       Text::ALIGN_CENTER);
    }
}
