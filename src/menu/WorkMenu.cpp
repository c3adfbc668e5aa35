/*
 * Runs a creed's turn-in in three menu levels: WorkMenu lists the materials asked for, WorkUpgrade
 * lists the rewards, and AcceptWork confirms the exchange. Each level reads the earlier choices
 * through the menu manager, so the selItem of the first two must stay put until the confirm is
 * answered. TurnInItem then spends the materials, raises the creed level, counts the reward and
 * sets a player flag that hides the finished entry. The creed comes from the Aldrene the character
 * is standing in, and it is looked up again at each step instead of being stored.
 */
#include "menu/WorkMenu.h"

#include <algorithm>
#include <charconv>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/LocStrings.h"
#include "content/LootDef.h"
#include "core/GameConsole.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Creeds.h"
#include "menu/ServiceDraw.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "world/online/Achievements.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {
using ServiceDraw::Loc;

// The whole string must be a number. For "12a" v already holds 12 when this returns false, so
// callers must check the result and not rely on v being untouched.
bool ToInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// A null player or a loot name that matched no catalog item counts as holding none.
int Held(const Player* p, const InvLoot& l) {
    return p && l.catalogIdx >= 0 ? p->playerInv.GetMaterialDefCount(l.category, l.catalogIdx) : 0;
}

std::string Title(const InvLoot& l) {
    const LootDef* d = l.GetDef();
    return d ? d->Title(Locale::language) : std::string();
}
}  // namespace

// ---- WorkMenu -----------------------------------------------------------------------------

WorkMenu::WorkItem WorkMenu::Parse(const std::string& entry, int idx) {
    // Expects "name/count devotion": "Ore/5 1" asks for 5 Ore and gives 1 devotion. Only leading
    // blanks of the name are trimmed; a second blank between the numbers or one at the end makes
    // ToInt fail. On any failure the item is returned early without hasLoot being set, and Init
    // drops it.
    WorkItem w;
    w.idx = idx;
    const size_t slash = entry.find('/');
    if (slash == std::string::npos) return w;
    std::string name = entry.substr(0, slash), rest = entry.substr(slash + 1);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    const size_t blank = rest.find(' ');
    int count = 0, devotion = 0;
    if (blank == std::string::npos || !ToInt(rest.substr(0, blank), count) || !ToInt(rest.substr(blank + 1), devotion))
        return w;
    w.loot.InitFromName(name);
    if (w.loot.catalogIdx < 0) return w;
    w.hasLoot = true;
    w.count = count;
    w.devotion = devotion;
    w.title = Title(w.loot);
    return w;
}

// Builds the key that marks an entry as done. For creed 2, loot name Ore, count 5 and idx 0 it is
// WORK_FLAG followed by "2_Ore_5_0". The idx keeps two identical entries apart, but it also means
// that reordering a list or changing a count makes finished work appear again. PurgeWork relies on
// the creed coming directly after the prefix.
std::string WorkMenu::WorkFlag(int creed, const WorkItem& w) {
    return std::string(WORK_FLAG) + std::to_string(creed) + "_" + w.loot.name + "_" + std::to_string(w.count) + "_" +
           std::to_string(w.idx);
}

// Gives -1 when there is no player, character or Aldrene; otherwise the creed is clamped so that
// it can index the player's creed arrays.
int WorkMenu::StandingCreed(const Player* p) {
    const Character* c = p ? p->GetCharacter() : nullptr;
    const Aldrene* a = c ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
    if (!a) return -1;
    return std::clamp(a->creed, 0, Player::TOTAL_CREEDS - 1);
}

void WorkMenu::Init(Player* p, const std::vector<std::string>& items) {
    // Kept so that TurnInItem can rebuild the rows from the same entries.
    reserveList = items;
    workItem.clear();
    const int creed = StandingCreed(p);
    // A creed of 0 or more also implies that p is not null, which the HasFlag call below depends
    // on.
    if (creed >= 0) {
        int idx = 0;
        for (const std::string& e : items) {
            if (e.find('/') == std::string::npos) continue;
            // The index advances for every entry with a slash, even one that is dropped below.
            // Finished entries therefore don't shift the numbers, and so the flags, of those after
            // them.
            WorkItem w = Parse(e, idx++);
            if (w.count <= 0 || !w.hasLoot || p->HasFlag(WorkFlag(creed, w))) continue;
            workItem.push_back(w);
        }
    }
    // The list shrinks after a turn-in: with the last of 4 rows selected, selItem 3 becomes 2. An
    // empty list leaves it at 0.
    selItem = std::clamp(selItem, 0, std::max(0, static_cast<int>(workItem.size()) - 1));
    if (items != reserveList || workItem.empty()) scroll = 0;
}

InvLoot WorkMenu::GetCost(Player*) const {
    if (selItem < 0 || selItem >= static_cast<int>(workItem.size())) return InvLoot{};
    // The copy carries the amount asked for, not the amount the player holds, so the confirm box
    // can show it as the price.
    InvLoot l = workItem[selItem].loot;
    l.count = workItem[selItem].count;
    return l;
}

void WorkMenu::TurnInItem(Player* p) {
    const int creed = StandingCreed(p);
    if (creed < 0 || selItem < 0 || selItem >= static_cast<int>(workItem.size())) return;
    const WorkItem& w = workItem[selItem];
    // The stock is checked again here, before anything is spent, so a shortfall leaves the player
    // unchanged.
    if (Held(p, w.loot) < w.count) return;
    for (int i = 0; i < w.count; i++) p->playerInv.UseMaterialDef(w.loot.category, w.loot.catalogIdx);
    int& level = p->creedLevel[creed];
    level += w.devotion;
    // Level 7 is the cap: level 6 plus 3 devotion ends at 7. The award call is repeated for any
    // later turn-in at the cap.
    if (level >= 7) {
        level = 7;
        Achievements::AwardAchievement(Achievements::ACHIEVEMENT_DEVOTION_MAX);
    }
    // The reward is the row still selected in WorkUpgrade. Its index picks a counter, so choosing
    // the same reward again adds to it.
    const int unlock = mgr->Get<WorkUpgrade>(DialogMenuMgr::LEVEL_WORK_UPGRADE)->selItem;
    if (unlock >= 0 && unlock < Player::CREED_UNLOCKS) p->creedUnlocks[creed][unlock]++;
    p->SetFlag(WorkFlag(creed, w));
    // This has to come last, because w refers into workItem and Init clears that list. The rebuild
    // drops the entry whose flag was just set.
    Init(p, reserveList);
}

// Resets one creed's reward counters and erases its turn-in flags, so the entries can be done
// again. The creed level is not touched. A null player or a creed out of range changes nothing.
void WorkMenu::PurgeWork(Player* p, int creed) {
    GameConsole::WriteLine("Purging " + std::to_string(creed) + "...");
    if (!p || creed < 0 || creed >= Player::TOTAL_CREEDS) {
        GameConsole::WriteLine("Purging complete.");
        return;
    }
    p->creedUnlocks[creed].fill(0);
    const std::string prefix = WORK_FLAG;
    // One character is enough only while creed numbers stay below 10.
    const char digit = static_cast<char>('0' + creed);
    // Erasing invalidates the iterator, so each pass searches again from the start. At most 100
    // flags are removed per call, after which the loop reports and stops.
    for (int pass = 0;; pass++) {
        if (pass >= 100) {
            GameConsole::WriteLine("Overload.");
            break;
        }
        auto it = std::find_if(p->flags.begin(), p->flags.end(), [&](const std::string& f) {
            // The digit must be followed by an underscore or the end of the flag, so purging creed
            // 1 leaves a flag starting with 10 alone.
            return f.size() > prefix.size() && f.compare(0, prefix.size(), prefix) == 0 && f[prefix.size()] == digit &&
                   (f.size() == prefix.size() + 1 || f[prefix.size() + 1] == '_');
        });
        if (it == p->flags.end()) break;
        // Logged before the erase, since the iterator can't be read afterwards.
        GameConsole::WriteLine("Purged " + *it + ".");
        p->flags.erase(it);
    }
    GameConsole::WriteLine("Purging complete.");
}

void WorkMenu::Cancel(Player*) {
    Sound::PlayCancel();
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG);
}

void WorkMenu::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    const int n = static_cast<int>(workItem.size());
    // Keys are ignored during a transition, so one level can't start a second change while the
    // first is running.
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        if (p->keyUp || p->keyDown) {
            // The selection stops at both ends instead of wrapping, and down wins if both keys are
            // set. The inner max keeps the upper bound at 0 for an empty list.
            selItem = std::clamp(selItem + (p->keyDown ? 1 : -1), 0, std::max(0, n - 1));
            Sound::PlaySelect();
        }
        if (p->keyBCancel) {
            Cancel(p);
        } else if (p->keyAccept && selItem < n && Held(p, workItem[selItem].loot) >= workItem[selItem].count) {
            Sound::PlayConfirm();
            // Init resets the reward choice to the first row, so a choice from an earlier visit
            // can't carry over.
            mgr->Get<WorkUpgrade>(DialogMenuMgr::LEVEL_WORK_UPGRADE)->Init(p);
            mgr->DoLevelTrans(DialogMenuMgr::LEVEL_WORK_UPGRADE);
        }
    }
    // The highlight fades in on the selected row and out on the others by 10 * ft a frame, so a
    // full change takes a frame time total of 0.1.
    for (int i = 0; i < n; i++)
        workItem[i].alpha = i == selItem ? std::min(1.0f, workItem[i].alpha + 10 * ft) : std::max(0.0f, workItem[i].alpha - 10 * ft);
    ServiceDraw::EaseScroll(scroll, ROW_HEIGHT * selItem, ROW_HEIGHT, WINDOW, ft);
    scroll = std::max(0.0f, scroll);
}

void WorkMenu::SelectedDraw(float scale, float a, int, Player* p) {
    Rectangle panel = ServiceDraw::Panel(p, scale, alpha);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    // Without an Aldrene the creed is -1, so creed 0 is used for the row icons.
    const int creed = std::max(0, StandingCreed(p));
    const float top = 40, bottom = 40 + WINDOW;
    for (size_t i = 0; i < workItem.size(); i++) {
        const WorkItem& w = workItem[i];
        // Positions stay in unscaled panel units until the row rectangle is built, so they can be
        // compared directly with top, bottom and scroll.
        float y = top + ROW_HEIGHT * i - scroll;
        float fade = 1;
        // Rows fade out over the 10 units beyond either edge of the window. A row at y 35 is 5
        // above the top of 40 and is drawn at half strength; at 30 it is skipped.
        if (y < top) fade = std::max(0.0f, 1 - (top - y) / 10);
        if (y + ROW_HEIGHT > bottom) fade = std::max(0.0f, 1 - (y + ROW_HEIGHT - bottom) / 10);
        if (fade <= 0) continue;
        const float ra = a * fade;
        Rectangle row{panel.X + static_cast<int>(20 * scale), panel.Y + static_cast<int>(y * scale),
                      panel.Width - static_cast<int>(40 * scale), static_cast<int>((ROW_HEIGHT - 6) * scale)};
        InterfaceRender::DrawRect(row, ra * (0.2f + 0.5f * w.alpha), 1);
        const float cy = row.Y + row.Height / 2.0f;
        InterfaceRender::DrawCreed(creed, Vector2{row.X + 30 * scale, cy}, 0.4f * scale, ra);
        std::string t = w.title;
        Text::DrawText(t, Vector2{row.X + 60 * scale, cy - 12 * scale}, Color{1, 1, 1, ra}, 0.5f * scale, Text::ALIGN_LEFT);
        InterfaceRender::DrawItem(Vector2{row.X + 300 * scale, cy}, w.loot.GetDef(), ra, 0.4f * scale,
                                  PlayerMgr::CanEquip(p, w.loot.GetDef()), false, 1);
        // Shown as held over needed, in red while the player is short. This is the same comparison
        // that decides whether accept works.
        const int held = Held(p, w.loot);
        Text::DrawFraction(held, w.count, Vector2{row.X + 380 * scale, cy}, held >= w.count ? Color{1, 1, 1, ra} : Color{1, 0.3f, 0.3f, ra},
                           0.45f * scale, Text::ALIGN_RIGHT);
        InterfaceRender::DrawIcon(51, Vector2{row.X + 410 * scale, cy}, 0.4f * scale, ra);
        Text::DrawScore(w.devotion, Vector2{row.X + 450 * scale, cy}, Color{1, 1, 1, ra}, 0.45f * scale, Text::ALIGN_RIGHT);
    }
    ServiceDraw::Legend(p, panel, scale, a,
                        {ServiceDraw::Prompt(Text::CHAR_A, LocStrings::STR_TURN_IN), ServiceDraw::Prompt(Text::CHAR_X, LocStrings::STR_INFO),
                         ServiceDraw::Prompt(Text::CHAR_B, LocStrings::STR_CLOSE)});
}

// ---- WorkUpgrade -----------------------------------------------------------------------------

void WorkUpgrade::Init(Player* p) {
    // Every visit starts on the list with the first reward selected, and an old description is
    // dropped because it may belong to another item.
    page = PAGE_LIST;
    upgradeItem.clear();
    selItem = 0;
    scroll = 0;
    descScroll = 0;
    description.clear();
    const int creed = WorkMenu::StandingCreed(p);
    if (creed < 0) return;
    for (const std::string& key : Creeds::creedDef[creed].consumable) {
        if (key.empty()) continue;
        UpgradeItem u;
        const size_t slash = key.find('/');
        // A key is "name" or "name/count". Without a slash, substr receives npos and takes the
        // whole key.
        u.loot.InitFromName(key.substr(0, slash));
        int count = 1;
        // The reset is needed because ToInt may have written a partial number before failing.
        if (slash != std::string::npos && !ToInt(key.substr(slash + 1), count)) count = 1;
        u.loot.count = count;
        u.title = Title(u.loot);
        upgradeItem.push_back(u);
    }
}

// Lets AcceptWork preview the reward; an empty list gives an empty InvLoot.
InvLoot WorkUpgrade::GetOutLoot(Player*) const {
    return selItem >= 0 && selItem < static_cast<int>(upgradeItem.size()) ? upgradeItem[selItem].loot : InvLoot{};
}

// Lines are 32 units high and 220 units are visible. Ten lines take 320 and can scroll by 100,
// while six take 192 and don't scroll.
float WorkUpgrade::MaxDescScroll() const { return std::max(0.0f, description.size() * 32.0f - 220); }

void WorkUpgrade::Cancel(Player*) {
    Sound::PlayCancel();
    // Cancel goes back one step at a time: from the details to the list, and only from there to
    // the work list.
    if (page == PAGE_DETAILS) page = PAGE_LIST;
    else mgr->DoLevelTrans(DialogMenuMgr::LEVEL_WORK);
}

void WorkUpgrade::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    const int n = static_cast<int>(upgradeItem.size());
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        if (p->keyXInfo && selItem < n) {
            Sound::PlayAccept();
            page = page == PAGE_LIST ? PAGE_DETAILS : PAGE_LIST;
            if (page == PAGE_DETAILS) {
                const LootDef* d = upgradeItem[selItem].loot.GetDef();
                // Wrapped once when the page opens, not on every draw. The scroll restarts at the
                // top because the new text may be shorter.
                description = WordWrap::Wrap(d ? d->Desc(Locale::language) : std::string(), 36);
                descScroll = 0;
            }
        }
        // The selection moves only on the list page, which keeps the wrapped description matched
        // to selItem while the details are open.
        if (page == PAGE_LIST && (p->keyUp || p->keyDown)) {
            selItem = std::clamp(selItem + (p->keyDown ? 1 : -1), 0, std::max(0, n - 1));
            Sound::PlaySelect();
        }
        // Positive stick values scroll towards the start of the text, and the clamp stops at both
        // ends.
        if (page == PAGE_DETAILS)
            descScroll = std::clamp(descScroll - p->keyRAnalog.Y * ft * 200, 0.0f, MaxDescScroll());
        if (p->keyBCancel) {
            // Accept works from either page, since both refer to the same selItem.
            Cancel(p);
        } else if (p->keyAccept && selItem < n) {
            Sound::PlayConfirm();
            // AcceptWork copies the price and the reward during Init, so it must run after this
            // frame's selection change.
            mgr->Get<AcceptWork>(DialogMenuMgr::LEVEL_ACCEPT_WORK)->Init(p);
            mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ACCEPT_WORK);
        }
    }
    for (int i = 0; i < n; i++)
        upgradeItem[i].alpha =
            i == selItem ? std::min(1.0f, upgradeItem[i].alpha + 10 * ft) : std::max(0.0f, upgradeItem[i].alpha - 10 * ft);
}

void WorkUpgrade::SelectedDraw(float scale, float a, int, Player* p) {
    Rectangle panel = ServiceDraw::Panel(p, scale, alpha, 100);
    InterfaceRender::DrawRect(panel, 0.95f * a, 0);
    if (page == PAGE_LIST) {
        for (size_t i = 0; i < upgradeItem.size(); i++) {
            const UpgradeItem& u = upgradeItem[i];
            Rectangle row{panel.X + static_cast<int>(20 * scale), panel.Y + static_cast<int>((40 + 80.0f * i) * scale),
                          panel.Width - static_cast<int>(40 * scale), static_cast<int>(74 * scale)};
            InterfaceRender::DrawRect(row, a * (0.2f + 0.5f * u.alpha), 1);
            const float cy = row.Y + row.Height / 2.0f;
            InterfaceRender::DrawItem(Vector2{row.X + 40 * scale, cy}, u.loot.GetDef(), a, 0.45f * scale,
                                      PlayerMgr::CanEquip(p, u.loot.GetDef()), false, u.loot.count);
            std::string t = u.title;
            Text::DrawText(t, Vector2{row.X + 90 * scale, cy}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
        }
    } else if (selItem < static_cast<int>(upgradeItem.size())) {
        const UpgradeItem& u = upgradeItem[selItem];
        InterfaceRender::DrawItem(Vector2{panel.X + 60 * scale, panel.Y + 70 * scale}, u.loot.GetDef(), a, 0.6f * scale,
                                  PlayerMgr::CanEquip(p, u.loot.GetDef()), false, u.loot.count);
        std::string t = u.title;
        Text::DrawText(t, Vector2{panel.X + 110 * scale, panel.Y + 70 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                       Text::ALIGN_LEFT);
        for (size_t i = 0; i < description.size(); i++) {
            float y = 120 + 32.0f * i - descScroll;
            // Lines are shown or hidden whole, by their unscaled position. With no scroll the
            // first is at 120 and the seventh at 312; the eighth, at 344, is hidden.
            if (y < 110 || y > 340) continue;
            std::string l = description[i];
            Text::DrawText(l, Vector2{panel.X + 30 * scale, panel.Y + y * scale}, Color{0.85f, 0.85f, 0.85f, a},
                           0.45f * scale, Text::ALIGN_LEFT);
        }
        // The bar is drawn only when there is something to scroll, which also keeps the division
        // by MaxDescScroll below from being by zero.
        if (MaxDescScroll() > 0) {
            // The thumb takes the visible share of the 230 unit track. With ten lines the share is
            // 220 / 320, or 0.6875, so the thumb is about 158 high and has about 72 units to
            // travel.
            const float share = 220 / (description.size() * 32.0f);
            InterfaceRender::DrawBar(Rectangle{panel.Right() - static_cast<int>(16 * scale), panel.Y + static_cast<int>(110 * scale),
                                               static_cast<int>(4 * scale), static_cast<int>(230 * scale)}, Color{1, 1, 1, 0.3f * a});
            InterfaceRender::DrawBar(Rectangle{panel.Right() - static_cast<int>(20 * scale),
                                               panel.Y + static_cast<int>((110 + 230 * (1 - share) * descScroll / MaxDescScroll()) * scale),
                                               static_cast<int>(12 * scale), static_cast<int>(230 * share * scale)},
                                     Color{1, 1, 1, 0.8f * a});
        }
    }
    ServiceDraw::Legend(p, panel, scale, a,
                        {ServiceDraw::Prompt(Text::CHAR_A, LocStrings::STR_SELECT), ServiceDraw::Prompt(Text::CHAR_X, LocStrings::STR_INFO),
                         ServiceDraw::Prompt(Text::CHAR_B, LocStrings::STR_CANCEL)});
}

// ---- AcceptWork -------------------------------------------------------------------------------

void AcceptWork::Init(Player* p) {
    title = Loc(LocStrings::STR_TURN_IN) + "?";
    // Both loots are copies taken from the two earlier levels, so those must already hold their
    // final selection.
    costLoot = mgr->Get<WorkMenu>(DialogMenuMgr::LEVEL_WORK)->GetCost(p);
    outLoot = mgr->Get<WorkUpgrade>(DialogMenuMgr::LEVEL_WORK_UPGRADE)->GetOutLoot(p);
    const int creed = std::max(0, WorkMenu::StandingCreed(p));
    std::string text = Loc(LocStrings::STR_ALDRENES_WILL_ADD);
    // Creed names are looked up by offset, so their string ids must stay consecutive and in creed
    // order from STR_CREED_NONE.
    const std::string name = Loc(LocStrings::STR_CREED_NONE + creed);
    // Only the first marker is replaced, and a text without one is shown as it is. This comes
    // before wrapping so that line lengths count the real name.
    if (size_t at = text.find("[x]"); at != std::string::npos) text.replace(at, 3, name);
    desc = WordWrap::Wrap(text, WORD_WRAP);
    item.clear();
    item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
    item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    for (auto& it : item) it.locked = false, it.sel = 0;
    selected = YES;
}

void AcceptWork::Select(Player* p) {
    // TurnInItem does its own checks and rebuilds the work list, so it runs before the return to
    // that level. Both answers lead back there, not to the reward list.
    if (selected == YES) mgr->Get<WorkMenu>(DialogMenuMgr::LEVEL_WORK)->TurnInItem(p);
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_WORK);
}

void AcceptWork::Cancel(Player*) { mgr->DoLevelTrans(DialogMenuMgr::LEVEL_WORK); }

void AcceptWork::SelectedDraw(float scale, float a, int, Player* p) {
    Rectangle box = ServiceDraw::ConfirmBox(p, scale, a, 420, 300, title);
    const float cx = box.X + box.Width / 2.0f;
    ServiceDraw::Lines(desc, Vector2{cx, box.Y + 90 * scale}, scale, a);
    const float y = box.Y + 200 * scale;
    // Price on the left, reward on the right, with the arrow between them; each item carries its
    // own count.
    InterfaceRender::DrawItem(Vector2{cx - 90 * scale, y}, costLoot.GetDef(), a, 0.5f * scale,
                              PlayerMgr::CanEquip(p, costLoot.GetDef()), false, costLoot.count);
    InterfaceRender::DrawArrow(Vector2{cx, y}, 1, a, 0.5f * scale);
    InterfaceRender::DrawItem(Vector2{cx + 90 * scale, y}, outLoot.GetDef(), a, 0.5f * scale,
                              PlayerMgr::CanEquip(p, outLoot.GetDef()), false, outLoot.count);
    ServiceDraw::YesNo(*this, box, 262, scale, a);
}
