/*
 * Runs the confirm that trades orul for the removal of corruption. Init works out the price and
 * lets Build make the text and entries, Select pays and closes, and DrawConfirm paints the box.
 * Build, Close and DrawConfirm are static and take the level, lines and cost from outside, so
 * another confirm can use them with its own price.
 */
#include "menu/CleanseCorruption.h"

#include <algorithm>

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "content/Catalogs.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

// A cost above 0 gives the pay text with Yes and No. Otherwise the free text comes with a single
// OK that carries the YES id, and the highlight starts on the first entry in both cases.
void CleanseCorruption::Build(DialogMenuLevel& level, std::vector<std::string>& lines, int cost, int payText,
                              int freeText, Player* p) {
    lines = WordWrap::Wrap(Loc(cost > 0 ? payText : freeText), WORD_WRAP);
    level.item.clear();
    if (cost > 0) {
        level.item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
        level.item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    } else {
        level.item.emplace_back(YES, Loc(LocStrings::STR_OK), p);
    }
    for (auto& it : level.item) it.locked = false;
    level.selected = 0;
}

// Numbers from 0 to TOTAL_LEVELS - 1 open that screen; anything outside is handed on as a special
// transition.
void CleanseCorruption::Close(DialogMenuMgr& mgr, int returnLevel) {
    if (returnLevel >= 0 && returnLevel < DialogMenuMgr::TOTAL_LEVELS) mgr.DoLevelTrans(returnLevel);
    else mgr.DoSpecialTrans(returnLevel);
}

void CleanseCorruption::Init(Player* p, int back) {
    if (!p) return;
    returnLevel = back;
    title = Loc(LocStrings::STR_CLEANSE_CORRUPTION);
    // 7 points of corruption cost 70 orul. A negative value counts as 0 and so leads to the free
    // text.
    cost = std::max(0, p->corruption) * ORUL_PER_CORRUPTION;
    Build(*this, lines, cost, LocStrings::STR_WITH_ORUL_EVEN, LocStrings::STR_YOU_ARE_NOT_CORRUPT, p);
}

void CleanseCorruption::Select(Player* p) {
    if (!p) return;
    if (cost > 0 && selected == YES) {
        // Too little orul leaves the box open with nothing taken; No skips the payment and goes
        // straight to Close.
        if (p->orul < cost) return;
        p->orul -= cost;
        p->corruption = 0;
    }
    Close(*mgr, returnLevel);
}

void CleanseCorruption::Cancel(Player* p) {
    (void)p;
    Close(*mgr, returnLevel);
}

void CleanseCorruption::DrawConfirm(const DialogMenuLevel& level, const std::vector<std::string>& lines, int cost,
                                    float scale, float a, Player* p) {
    const Vector2 s = ScrollManager::screenSize;
    const float w = (cost > 0 ? 480 : 340) * scale, h = (cost > 0 ? 280 : 150) * scale;
    Rectangle box{static_cast<int>(s.X / 2 - w / 2), static_cast<int>(s.Y / 2 - h / 2), static_cast<int>(w),
                  static_cast<int>(h)};
    // Everything below is placed from the adjusted box, so text, price and entries move along with
    // it.
    box = CoopAdjustRect(box, p, 0);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f;
    std::string t = level.title;
    Text::DrawText(t, Vector2{cx, box.Y + 40 * scale}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        Text::DrawText(l, Vector2{cx, box.Y + (72 + 26.0f * i) * scale}, Color{0.9f, 0.9f, 0.9f, a}, 0.45f * scale,
                       Text::ALIGN_CENTER);
    }
    if (cost > 0) {
        Rectangle field{static_cast<int>(cx - 100 * scale), static_cast<int>(box.Y + box.Height / 2.0f + 10 * scale),
                        static_cast<int>(200 * scale), static_cast<int>(40 * scale)};
        InterfaceRender::DrawRect(field, 0.6f * a, 1);
        InterfaceRender::DrawOrulIcon(Vector2{field.X + 20 * scale, field.Y + 20 * scale}, 0.5f * scale, a);
        const bool afford = p && p->orul >= cost;
        Text::DrawScore(cost, Vector2{field.X + field.Width - 10 * scale, field.Y + 20 * scale},
                        afford ? Color{1, 1, 1, a} : Color{0.9f, 0, 0, a}, 0.5f * scale, Text::ALIGN_RIGHT);
    }
    const int n = static_cast<int>(level.item.size());
    for (int i = 0; i < n; ++i) {
        std::string str = level.item[i].Shown();
        float g = i == level.selected ? 1.0f : 0.5f;
        // A lone OK sits in the middle; Yes and No stand 80 scaled pixels to either side.
        float x = n == 1 ? cx : cx + (i == 0 ? -80.0f : 80.0f) * scale;
        Text::DrawText(str, Vector2{x, box.Y + box.Height - 52 * scale}, Color{g, g, g, a}, 0.6f * scale,
                       Text::ALIGN_CENTER);
    }
}

void CleanseCorruption::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    DrawConfirm(*this, lines, cost, scale, a, p);
}
