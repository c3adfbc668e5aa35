/*
 * Shows the roster of saved characters and the two confirms that delete one.
 * CharSaveList::instance is the shared source: Init turns its slots into menu texts, SyncPortraits
 * turns their records into figures, and SelectedDraw combines both with the slot's present state.
 * Selecting a slot stores its number in the main player and starts the load transition; deleting
 * goes through both confirms, and the second one empties the slot in memory and runs Init again.
 * Input and slot drawing pause while storage is busy.
 */
#include "menu/CharListLevel.h"

#include "world/character/MenuCharDraw.h"
#include "content/LocStrings.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/CharSaveList.h"
#include "menu/MenuMgr.h"
#include <algorithm>
#include <cstdio>

#include "world/player/PlayClock.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerSave.h"
#include "world/game/GameStateManager.h"
#include "shell/StorageJobMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/KindNames.h"


namespace {
Vector2 Centre() { return ScrollManager::screenSize * 0.5f; }
// Multiplies the colour's own alpha by the screen's fade. A maxLen of 0 or less means no width
// limit.
void Label(const std::string& text, Vector2 at, float a, float size, int align = Text::ALIGN_LEFT,
           Color col = Color{1, 1, 1, 1}, float maxLen = -1) {
    std::string s = text;
    col.A *= a;
    if (maxLen > 0) Text::DrawText(s, at, col, size, align, maxLen);
    else Text::DrawText(s, at, col, size, align);
}
// Hours are not wrapped into days: 3,725 seconds read 1:02:05 and 360,000 read 100:00:00. A
// negative time is shown as 0:00:00.
std::string ElapsedText(int64_t ticks) {
    const int64_t secs = std::max<int64_t>(0, ticks / PlayClock::TICKS_PER_SECOND);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", (long long)(secs / 3600), (long long)(secs / 60 % 60),
                  (long long)(secs % 60));
    return buf;
}
}  // namespace

CharListLevel::CharListLevel() {
    hijackDraw = true;
    buttonColumns = true;
    titleId = LocStrings::STR_CHARACTER_ROSTER;
    for (int i = 0; i < CharSaveList::TOTAL_SLOTS; i++) item.emplace_back(i, LocStrings::STR_EMPTY_SLOT);
}

// Counts decoded characters, not bytes, so a name in a multi-byte script is never cut inside a
// character. Ten characters stay whole; eleven become the first nine and three dots.
std::string CharListLevel::ShortName(const std::string& name) {
    std::u32string s = Utf8::Decode(name);
    if (s.size() <= 10) return name;
    s.resize(9);
    return Utf8::Encode(s) + "...";
}

// 0 or less gives an empty text, which SelectedDraw leaves out; 1 gives "NG+" and 2 gives "NG+2".
std::string CharListLevel::PlaythroughLabel(int n) {
    if (n <= 0) return {};
    return n == 1 ? "NG+" : "NG+" + std::to_string(n);
}

// Must run again whenever a slot's contents change, because the texts are copies. Each slot gets a
// fresh MenuItem, so the extra columns of a former character do not linger. Without a save list
// the slots all read as empty.
void CharListLevel::Init() {
    const CharSaveList* list = CharSaveList::instance;
    for (int i = 0; i < CharSaveList::TOTAL_SLOTS; i++) {
        MenuItem& it = item[i];
        const CharSaveChar* c = list ? &list->charSaveChar[i] : nullptr;
        // Tested before the exists check, so that a damaged slot is never labelled as empty.
        if (c != nullptr && c->damaged) {
            // A file that cannot be read is shown for what it is; it can be deleted.
            it = MenuItem(i, LocStrings::STR_ERR_STORE_CORRUPT);
            continue;
        }
        if (c == nullptr || !c->exists || !c->p) {
            it = MenuItem(i, LocStrings::STR_EMPTY_SLOT);
            continue;
        }
        it = MenuItem(i, ShortName(c->p->name));
        // strId and literal grow together, one entry each per added text. SelectedDraw reads the
        // result by position: 0 name, 1 level, 2 time played, 3 playthrough label.
        it.strId.push_back(-1);
        it.literal.push_back(LocStrings::GetLocString(LocStrings::STR_LEVEL_2) + " " + std::to_string(c->p->level));
        it.strId.push_back(-1);
        it.literal.push_back(ElapsedText(c->p->elapsedTimeTicks));
        it.strId.push_back(-1);
        it.literal.push_back(PlaythroughLabel(c->p->playthroughNumber));
    }
}

void CharListLevel::Select(Player*, int) {
    const CharSaveList* list = CharSaveList::instance;
    if (list == nullptr || !ValidSelection()) return;
    const CharSaveChar& c = list->charSaveChar[selected];
    // Empty slots and characters that are dead for good do not react.
    if (!c.exists || c.deadForever) return;
    // The slot number is stored before the transition is requested, so it is already in place when
    // loading begins.
    GameStateManager::GetMainPlayer()->dataIdx = selected;
    mgr->DoSpecialTrans(MenuMgr::SPECIAL_LOAD_GAME);
}

void CharListLevel::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN); }

void CharListLevel::SelectedUpdate(Player* p) {
    // The save records are left alone while a storage job runs: no delete request and no portrait
    // update.
    if (StorageState::busy || p == nullptr) return;
    const CharSaveList* list = CharSaveList::instance;
    // A damaged slot can be deleted although Select may refuse it. The transition check keeps a
    // second press from starting another one on top.
    if (list && mgr->transMode == MenuMgr::TRANS_NONE && p->keyYToggle && ValidSelection() &&
        (list->charSaveChar[selected].exists || list->charSaveChar[selected].damaged)) {
        // Puts the cursor on No each time the confirm opens, so a repeated accept press leads back
        // to the roster instead of towards the deletion.
        mgr->Level(MenuMgr::LEVEL_DELETE_CHAR_YOU_SURE)->selected = DeleteCharYouSure::NO;
        mgr->DoLevelTrans(MenuMgr::LEVEL_DELETE_CHAR_YOU_SURE);
    }
    SyncPortraits();
    for (Character& c : portrait) MenuCharDraw::Idle(c, GameClock::frameTime);
}

void CharListLevel::SyncPortraits() { SyncSlotPortraits(CharSaveList::instance, portrait, portraitOf); }

// Brings the figures in line with the save list, using the record's address as the key: an
// unchanged pointer costs one comparison, a new one rebuilds the figure, and a null one hides it.
// portraitOf does not own the records and is used for comparison alone; SelectedDraw also checks
// it, so a slot whose record was just replaced shows no outdated figure before the next sync.
void CharListLevel::SyncSlotPortraits(const CharSaveList* list,
                                      std::array<Character, CharSaveList::TOTAL_SLOTS>& portrait,
                                      std::array<const PlayerSave*, CharSaveList::TOTAL_SLOTS>& portraitOf) {
    for (int i = 0; i < CharSaveList::TOTAL_SLOTS; i++) {
        const CharSaveChar* s = list ? &list->charSaveChar[i] : nullptr;
        const PlayerSave* rec = s && s->exists ? s->p.get() : nullptr;
        if (rec == portraitOf[i]) continue;
        // Noted before Init is tried, so a figure that cannot be made is not attempted again on
        // each frame.
        portraitOf[i] = rec;
        // Cleared first so that the check after Init tells whether this call succeeded, not an
        // earlier one.
        portrait[i].exists = false;
        if (rec == nullptr) continue;
        portrait[i].Init(KindNames::HERO, Vector2{0, 0}, 1, -1, 0);
        if (!portrait[i].exists) continue;
        rec->equipment.CopyTo(portrait[i].equipment);
        portrait[i].equipment.active = true;
        portrait[i].anim.SetAnimation("idle");
    }
}

void CharListLevel::SelectedDraw(Player* p, float a, float, Rectangle) {
    if (!Text::loaded) return;
    const Vector2 c = Centre();
    const Rectangle panel{int(c.X - 320), int(c.Y - 240), 640, 480};
    InterfaceRender::DrawRect(panel, a, InterfaceRender::RECT_SOLID);
    Label(TitleText(), Vector2{c.X, panel.Y + 30.f}, a, 0.65f, Text::ALIGN_CENTER);
    const Rectangle legend{panel.X, panel.Bottom() + 5, panel.Width, 50};
    InterfaceRender::DrawRect(legend, a, InterfaceRender::RECT_SOLID);
    // The legend names the keys of the device in use: pad glyphs or key names.
    const char* tokens[3] = {"[a] ", "[y] ", "[b] "};
    const int texts[3] = {LocStrings::STR_SELECT, LocStrings::STR_DELETE, LocStrings::STR_CANCEL};
    for (int i = 0; i < 3; i++) {
        std::string s = tokens[i] + LocStrings::GetLocString(texts[i]);
        Text::DrawText(s, Vector2{legend.X + 20.f + 230.f * i, legend.Y + 25.f}, Color{1, 1, 1, a}, 0.45f,
                       Text::ALIGN_LEFT, 210.f, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
    // While storage is busy the screen keeps its frame, title and legend, and the slots are left
    // out.
    if (StorageState::busy) return;
    const CharSaveList* list = CharSaveList::instance;
    // The roster is also the parent screen of the delete confirms, so the mouse is answered here
    // when this level is the current one and no transition runs.
    const bool current = mgr->curLev == MenuMgr::LEVEL_CHAR_LIST_LEVEL && mgr->transMode == MenuMgr::TRANS_NONE;
    for (int i = 0; i < CharSaveList::TOTAL_SLOTS && i < int(item.size()); i++) {
        // Five slots to a column, filled downwards: slot 7 is column 1, row 2, so its box starts
        // at 16 + 310 = 326 across and 56 + 160 = 216 down inside the panel.
        const Rectangle box{panel.X + 16 + 310 * (i / 5), panel.Y + 56 + 80 * (i % 5), 290, 78};
        // The highlight's strength goes from 0.1 for an unselected slot to 0.95 when sel reaches
        // 1.
        InterfaceRender::DrawRect(box, (0.85f * item[i].sel + 0.1f) * a, InterfaceRender::RECT_PLAIN);
        const CharSaveChar* s = list ? &list->charSaveChar[i] : nullptr;
        const MenuItem& it = item[i];
        // The count check protects the four reads by position below: a slot may exist in the list
        // while its item still holds the single text from an earlier Init.
        if (s && s->exists && it.Count() >= 4) {
            // The texts start right of the portrait's column.
            Label(it.literal[0], Vector2{box.X + TEXT_X, box.Y + 24.f}, a, 0.55f, Text::ALIGN_LEFT, Color{1, 1, 1, 1}, 130);
            Label(it.literal[1], Vector2{box.X + TEXT_X, box.Y + 48.f}, a, 0.45f);
            Label(it.literal[2], Vector2{box.X + 270.f, box.Y + 48.f}, a, 0.45f, Text::ALIGN_RIGHT);
            if (!it.literal[3].empty())
                Label(it.literal[3], Vector2{box.X + 245.f, box.Y + 24.f}, a, 0.45f, Text::ALIGN_RIGHT, Color{1, 1, 0, 1});
            if (s->deadForever) InterfaceRender::DrawIcon(InterfaceRender::ICON_BESTIARY, Vector2{box.X + 30.f, box.Y + 34.f}, 0.5f, a);
        } else {
            const Color col = s && s->damaged ? Color{1, 0.6f, 0.6f, 1} : Color{0.7f, 0.7f, 0.7f, 1};
            Label(it.Text(0), Vector2{box.X + 140.f, box.Y + 36.f}, a, 0.5f, Text::ALIGN_CENTER, col);
        }
        // The portrait stands in the box's left end once the screen has nearly faded in.
        if (a > 0.8f && s && s->exists && portraitOf[i] == s->p.get())
            MenuCharDraw::Draw(portrait[i], Vector2{box.X + 32.f, box.Y + 70.f}, PORTRAIT_SCALE);
        if (p && current && MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), box)) {
            if (MouseMgr::isClick) {
                // The comparison comes before the assignment: the first click on a slot selects it
                // and a second one accepts it. In the other order a single click would load the
                // character.
                if (selected == i) p->keyQueueAccept = true;
                selected = i;
            } else if (MouseMgr::isRightClick) {
                // The selection moves first, so the queued key applies to the slot under the
                // mouse.
                selected = i;
                p->keyQueueYOption = true;
            }
        }
    }
}

namespace {
void Confirm(MenuLevel& l, int titleId) {
    l.hijackDraw = true;
    l.horizontalButtons = true;
    l.showTitle = true;
    l.showParent = MenuMgr::LEVEL_CHAR_LIST_LEVEL;
    l.titleId = titleId;
    // Yes goes in before No; this order gives the entries the indices that the Select methods
    // compare with YES.
    l.AddItem(LocStrings::STR_YES);
    l.AddItem(LocStrings::STR_NO);
}
void DrawConfirm(MenuLevel& l, int infoId, int height, int choicesY, float a) {
    if (!Text::loaded) return;
    // The text is wrapped on the first draw and kept in infos for later ones.
    if (l.infos.empty()) l.infos = WordWrap::Wrap(LocStrings::GetLocString(infoId), 32);
    const Vector2 c = Centre();
    const Rectangle box{int(c.X - 175), int(c.Y - height / 2), 350, height};
    // It stands over the roster: opaque.
    InterfaceRender::DrawPanel(box, a);
    Label(l.TitleText(), Vector2{c.X, box.Y + 30.f}, a, 0.65f, Text::ALIGN_CENTER);
    for (size_t i = 0; i < l.infos.size(); i++)
        Label(l.infos[i], Vector2{c.X, box.Y + 70.f + 24 * i}, a, 0.5f, Text::ALIGN_CENTER, Color{1, 0.8f, 0.8f, 1});
    for (size_t i = 0; i < l.item.size(); i++) {
        const float b = 0.5f + 0.6f * l.item[i].sel;
        // Spreads the answers evenly: with two of them they are centred at one third and two
        // thirds of the box, about 117 and 233 of its 350.
        Label(l.item[i].Text(0), Vector2{box.X + box.Width * (i + 1) / 3.f, float(box.Y + choicesY)}, a, 0.55f,
              Text::ALIGN_CENTER, Color{b, b, b, 1});
    }
}
}  // namespace

DeleteCharYouSure::DeleteCharYouSure() { Confirm(*this, LocStrings::STR_DELETE_CHARACTER); }
// Deletes nothing itself. Yes opens the second confirm, again with the cursor on No.
void DeleteCharYouSure::Select(Player*, int) {
    if (selected == YES) {
        mgr->Level(MenuMgr::LEVEL_REALLY_DELETE_CHAR_YOU_SURE)->selected = ReallyDeleteCharYouSure::NO;
        mgr->DoLevelTrans(MenuMgr::LEVEL_REALLY_DELETE_CHAR_YOU_SURE);
    } else {
        mgr->DoLevelTrans(MenuMgr::LEVEL_CHAR_LIST_LEVEL);
    }
}
void DeleteCharYouSure::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_CHAR_LIST_LEVEL); }
void DeleteCharYouSure::SelectedDraw(Player*, float a, float, Rectangle) { DrawConfirm(*this, LocStrings::STR_WHAT_IS_LOST, 174, 136, a); }

ReallyDeleteCharYouSure::ReallyDeleteCharYouSure() { Confirm(*this, LocStrings::STR_REALLY_DELETE); }
void ReallyDeleteCharYouSure::Select(Player* p, int) {
    if (selected == YES) {
        auto* roster = mgr->Get<CharListLevel>(MenuMgr::LEVEL_CHAR_LIST_LEVEL);
        // The slot to delete is the roster's own selection, which the confirms do not copy, so it
        // must not move while they are open.
        const int slot = roster->selected;
        CharSaveList* list = CharSaveList::instance;
        if (list && slot >= 0 && slot < CharSaveList::TOTAL_SLOTS &&
            (list->charSaveChar[slot].exists || list->charSaveChar[slot].damaged)) {
            // A damaged file is kept beside the slot as ".bad"; the slot is free from now on.
            StorageJobMgr::AddJob(StorageState::JOB_WRITE_DELETE_CHAR, p ? p->ID : 0, slot);
            // The slot is emptied in memory as soon as the job is handed over, without waiting for
            // its result. Clearing exists also makes the next portrait sync drop the figure of the
            // released record.
            list->charSaveChar[slot].exists = false;
            list->charSaveChar[slot].damaged = false;
            list->charSaveChar[slot].p.reset();
        }
        // Has to come after the slot is cleared, since the labels are rebuilt from its flags.
        roster->Init();
    }
    mgr->DoLevelTrans(MenuMgr::LEVEL_CHAR_LIST_LEVEL);
}
void ReallyDeleteCharYouSure::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_CHAR_LIST_LEVEL); }
void ReallyDeleteCharYouSure::SelectedDraw(Player*, float a, float, Rectangle) {
    DrawConfirm(*this, LocStrings::STR_FOREVER_VANQUISH, 168, 132, a);
}
