/*
 * Asks for and carries out a change of creed at a statue. Init composes the question from the
 * statue's creed and the creed the player holds now, and wraps it into the lines that SelectedDraw
 * prints. Select calls Join on Yes, and either answer returns to the statue menu. Join works on
 * the player's creedLevel table, where a positive value means membership and -1 marks a creed
 * given up.
 */
#include "menu/JoinCreedYouSure.h"

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "world/map/AldreneMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/IconMain.h"
#include "menu/WorkMenu.h"
#include "world/online/Achievements.h"
#include "world/player/Player.h"
#include "world/player/PlayerStats.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "content/Catalogs.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
// Replaces each "[c]" with the name. The search resumes after the inserted text, so a name that
// itself holds "[c]" cannot loop forever.
std::string ReplaceCreed(std::string s, const std::string& name) {
    for (size_t at = s.find("[c]"); at != std::string::npos; at = s.find("[c]", at + name.size()))
        s.replace(at, 3, name);
    return s;
}
}  // namespace

// Creed names lie in one run of the string table, starting at STR_NO_CREED. An index outside the
// table gives an empty name.
std::string JoinCreedYouSure::CreedName(int creed) {
    const int i = PlayerStats::STR_NO_CREED + creed;
    return i >= 0 && i < PlayerStats::TOTAL_STRS ? PlayerStats::strs[i] : std::string();
}

void JoinCreedYouSure::Init(Player* p) {
    if (!p) return;
    title = Loc(LocStrings::STR_JOIN_CREED);
    const Aldrene* a = IconMain::AldreneOf(p);
    const int creed = a ? a->creed : 0;
    std::string text = ReplaceCreed(Loc(LocStrings::STR_TAKE_THE_OATH), CreedName(creed)) + "\n";
    // Stays -1 when no level is positive, which selects the plain joining text. If several are
    // positive, the highest index is the one named.
    int current = -1;
    for (int c = 0; c < Player::TOTAL_CREEDS; ++c)
        if (p->creedLevel[c] > 0) current = c;
    if (current < 0)
        text += Loc(LocStrings::STR_JOINING_A_CREED);
    else
        text += ReplaceCreed(Loc(creed == 9 ? LocStrings::STR_YOU_WILL_ABANDON : LocStrings::STR_YOU_WILL_DENOUNCE),
                             CreedName(current));
    lines.clear();
    // Splits at line breaks before wrapping, so each paragraph wraps by itself. The <= lets a text
    // that ends in a break yield a last, empty part.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const std::string& l : WordWrap::Wrap(part, WORD_WRAP)) lines.push_back(l);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    item.clear();
    item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
    item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    for (auto& it : item) it.locked = false;
    selected = YES;
}

// Returns false, with nothing changed, when there is no statue, its creed is out of range or the
// player already belongs to it.
bool JoinCreedYouSure::Join(Player* p) {
    Aldrene* a = IconMain::AldreneOf(p);
    if (!p || !a || a->creed < 0 || a->creed >= Player::TOTAL_CREEDS || IconMain::CreedLevelAt(p, a) > 0) return false;
    for (int c = 0; c < Player::TOTAL_CREEDS; ++c) {
        // Creeds at 0 or already at -1 keep their value; only a current membership is turned into
        // -1 and has its work purged.
        if (p->creedLevel[c] <= 0) continue;
        p->creedLevel[c] = -1;
        WorkMenu::PurgeWork(p, c);
    }
    // Set after the loop, which would turn a positive level into -1. The statue menu is then
    // initialised again, so it starts from the new levels.
    p->creedLevel[a->creed] = 1;
    mgr->Get<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN)->Init(p);
    Achievements::AwardAchievement(Achievements::CreedAchievement(a->creed), p);
    const std::string idol = IDOLS[a->creed];
    if (!idol.empty() && Catalogs::lootCatalog &&
        Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_CONSUMABLE, idol) >= 0) {
        // The idol is given only if the catalog knows it and no inventory slot holds one, so
        // joining again adds no second copy.
        bool carried = false;
        for (const auto& s : p->playerInv.inventory)
            if (s && s->category == LootCatalog::CATEGORY_CONSUMABLE && s->name == idol) carried = true;
        if (!carried) p->AddInvItem(idol);
    }
    return true;
}

void JoinCreedYouSure::Select(Player* p) {
    if (selected == YES) Join(p);
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ICON_MAIN);
}

void JoinCreedYouSure::Cancel(Player* p) {
    (void)p;
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ICON_MAIN);
}

void JoinCreedYouSure::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    const Vector2 s = ScrollManager::screenSize;
    Rectangle box{static_cast<int>(s.X / 2 - 240 * scale), static_cast<int>(s.Y / 2 - 135 * scale),
                  static_cast<int>(480 * scale), static_cast<int>(270 * scale)};
    box = CoopAdjustRect(box, p, 0);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        Text::DrawText(l, Vector2{cx, box.Y + (40 + 30.0f * i) * scale}, Color{0.9f, 0.9f, 0.9f, a}, 0.5f * scale,
                       Text::ALIGN_CENTER);
    }
    for (size_t i = 0; i < item.size(); ++i) {
        std::string t = item[i].Shown();
        float g = static_cast<int>(i) == selected ? 1.0f : 0.5f;
        Text::DrawText(t, Vector2{cx + (i == 0 ? -80.0f : 80.0f) * scale, box.Y + 212 * scale}, Color{g, g, g, a},
                       0.6f * scale, Text::ALIGN_CENTER);
    }
}
