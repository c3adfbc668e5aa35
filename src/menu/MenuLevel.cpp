/*
 * Runs and draws one screen of a player's menu. Update eases the scroll, lets the current screen
 * act through SelectedUpdate, then turns input into navigation, Select or Cancel, and finally sets
 * the alpha that Draw depends on. Draw calls SelectedDraw first and then, unless the screen draws
 * itself, the title and the entries. Mouse hits are tested in Draw, because the entry rectangles
 * are worked out there; a click is queued on the player as an accept. The fields selected, scroll
 * and each entry's sel tie the two passes together.
 */
#include "menu/MenuLevel.h"

#include <cmath>

#include "content/LocStrings.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/CreateCharacter.h"
#include "menu/MenuMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "core/GameClock.h"

using GSM = GameStateManager;

// strId and literal are read by the same index: an id of 0 or more is looked up in the current
// language, and -1 means the literal text is used.
MenuItem::MenuItem(int i, int id) : idx(i), strId{id}, literal{std::string()} {}
MenuItem::MenuItem(int i, std::string text) : idx(i), strId{-1}, literal{std::move(text)} {}

std::string MenuItem::Text(int i) const {
    if (i < 0 || i >= Count()) return {};
    std::string s = strId[i] >= 0 ? LocStrings::GetLocString(strId[i]) : literal[i];
    // Arrows mark an entry whose value can be changed with left and right.
    if (Count() > 1) {
        std::string r;
        Utf8::Append(r, CHAR_ARROW_LEFT);
        r += " " + s + " ";
        Utf8::Append(r, CHAR_ARROW_RIGHT);
        return r;
    }
    return s;
}

std::string MenuItem::LockText() const {
    std::string r;
    Utf8::Append(r, LOCK_CHAR);
    // A locked entry shows its first value whatever selX is, and just the lock when it has no
    // values.
    if (Count() > 0) r += strId[0] >= 0 ? LocStrings::GetLocString(strId[0]) : literal[0];
    return r;
}

std::string MenuLevel::TitleText() const {
    if (titleId < 0) return titleSuffix;
    return LocStrings::GetLocString(titleId) + titleSuffix;
}

void MenuLevel::SelectedUpdate(Player* p) {
    if (showParent == MenuMgr::LEVEL_CREATE_CHARACTER && p != nullptr && (p->keyUp || p->keyDown))
        if (auto* cc = mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)) cc->needsEquipmentUpdate = true;
}

// Moves the selection or changes the value of the selected entry. Depending on the layout, left
// and right step through entries, jump between columns or change selX, so each layout returns
// before the next meaning applies.
void MenuLevel::Navigate(Player* p, int owner, int ID) {
    (void)p;
    const int n = int(item.size());
    if (n == 0 || ID == MenuMgr::LEVEL_PRESSSTART || ID == MenuMgr::LEVEL_SELECT_SKIN) return;
    const int up = PlayerMgr::GetUp(owner) >= 0, down = PlayerMgr::GetDown(owner) >= 0;
    const int left = PlayerMgr::GetLeft(owner) >= 0, right = PlayerMgr::GetRight(owner) >= 0;
    const int old = selected;
    if (horizontalButtons) {
        // Adding n keeps the remainder from going negative: with 4 entries, left from 0 gives 3.
        if (left) selected = (selected + n - 1) % n;
        if (right) selected = (selected + 1) % n;
    } else if (gridButtons) {
        // Vertical moves in a grid stop at the first or last entry, while sideways moves wrap
        // around.
        if (up) selected = std::max(0, selected - GRID_ITEMS_PER_LINE);
        if (down) selected = std::min(n - 1, selected + GRID_ITEMS_PER_LINE);
        if (left) selected = (selected + n - 1) % n;
        if (right) selected = (selected + 1) % n;
    } else {
        if (up) selected = (selected + n - 1) % n;
        if (down) selected = (selected + 1) % n;
        // Keeps the binding column when moving between key rows; coming from any other entry
        // starts at column 0.
        if ((up || down) && ValidSelection() && item[selected].keyMapper)
            item[selected].selX = old >= 0 && old < n && item[old].keyMapper ? item[old].selX : 0;
    }
    if (selected != old || ((horizontalButtons || gridButtons) && (left || right)) || up || down)
        MenuMgr::PlaySelect();
    if (horizontalButtons || gridButtons || !(left || right)) return;
    if (buttonColumns) {
        // Two columns of five: 2 goes to 7 and back. With 8 entries, 4 would lead to 9 and is held
        // at 7.
        selected = selected >= 5 ? selected - 5 : std::min(n - 1, selected + 5);
        MenuMgr::PlaySelect();
        return;
    }
    if (!ValidSelection()) return;
    MenuItem& it = item[selected];
    if (it.inactive || it.locked) return;
    // A key row has two binding columns, 0 and 1, however many texts it holds.
    const int last = it.keyMapper ? 1 : it.Count() - 1;
    const int prev = it.selX;
    if (left) it.selX = std::max(0, it.selX - 1);
    if (right) it.selX = std::min(last, it.selX + 1);
    // Dims the highlight so a changed value flashes; Update brings it back to 1 in about 0.08
    // seconds.
    if (it.selX != prev) it.sel = 0.25f;
    MenuMgr::PlaySelect();
}

void MenuLevel::Update(Player* p, int ID) {
    const float ft = GameClock::realTime;
    const float diff = selectedScroll - scroll;
    // With the mouse in use the list follows only when it is more than 70 away, and more slowly,
    // so entries do not slide from under the pointer. Otherwise it closes the gap at five times
    // its size per second.
    if (MouseMgr::isActive && PlayerMgr::IsMouseKeyboardActive(0)) {
        if (std::fabs(diff) > 70) scroll += 2 * diff * ft;
    } else {
        scroll += 5 * diff * ft;
    }
    // An open dialog stops input and leaves alpha as it was, but the scroll above still moves.
    if (p != nullptr && HUD::IsDialogActive(p->ID)) return;

    MenuMgr* m = mgr;
    const bool current = m->curLev == ID;
    if (current) SelectedUpdate(p);
    // SelectedUpdate may move the menu (a picker returning, Enter on the name line).
    if (current && m->curLev == ID && m->transMode == MenuMgr::TRANS_NONE) {
        // On the start screen no player owns the input yet, so -1 is passed and whoever presses
        // accept is found below.
        const int owner = ID == MenuMgr::LEVEL_PRESSSTART ? -1 : (p ? p->ID : 0);
        Navigate(p, owner, ID);

        int o = -1;
        if (ID == MenuMgr::LEVEL_PRESSSTART) {
            const int pad = PlayerMgr::GetAcceptGamepadIdx(true);
            if (pad >= 0) {
                if (Player* claimed = PlayerMgr::GetPlayerFromGamepad(pad)) o = claimed->ID;
            } else if (MouseMgr::isClick) {
                o = 0;
            }
        } else {
            o = PlayerMgr::GetAccept(owner);
        }
        if (o >= 0) {
            if (!ValidSelection()) {
                Select(p, o);
            } else {
                MenuItem& it = item[selected];
                if (!it.inactive && !it.locked) {
                    if (ID == MenuMgr::LEVEL_PRESSSTART) {
                        Player* taker = PlayerMgr::Get(o);
                        if (taker == nullptr) taker = p;
                        // The start screen's Select runs on the menu of the player who accepted,
                        // not on this one. Its transition is cleared and the scroll copied first,
                        // so the view carries on from the same place.
                        MenuMgr& tm = taker->menuMgr;
                        tm.transMode = MenuMgr::TRANS_NONE;
                        MenuLevel* ps = tm.Level(MenuMgr::LEVEL_PRESSSTART);
                        ps->scroll = scroll;
                        ps->selectedScroll = selectedScroll;
                        ps->Select(taker, o);
                    } else {
                        Select(p, o);
                    }
                }
                MenuMgr::PlayAccept();
            }
        } else if (owner != -1 && PlayerMgr::GetCancel(owner) >= 0 && ID != MenuMgr::LEVEL_PRESSSTART) {
            Cancel(p, owner);
            MenuMgr::PlayCancel();
        }
        // The size is read again on each pass because Select or Cancel may have changed the
        // entries. A highlight fades fully in or out in about 0.11 seconds.
        for (size_t i = 0; i < item.size(); i++) {
            float& s = item[i].sel;
            if (int(i) == selected) s = std::min(1.f, s + 9 * ft);
            else s = std::max(0.f, s - 9 * ft);
        }
    }

    // Alpha: the current screen sets its own and its parent's; the others go
    // to 0 (a parent is set again by its child, which updates later).
    if (current) {
        MenuLevel* parent = m->Level(showParent);
        if (parent) parent->alpha = 1;
        switch (m->transMode) {
            case MenuMgr::TRANS_NONE: alpha = 1; break;
            case MenuMgr::TRANS_OUT:
            case MenuMgr::TRANS_ALL_OUT:
                alpha = std::max(0.f, 1 - m->transFrame);
                // The parent fades along only if it will not be seen after the move. It stays at 1
                // when the target is the parent itself or another child of it.
                if (parent && m->transMode == MenuMgr::TRANS_OUT && m->transLevel != showParent &&
                    m->GetParent(m->transLevel) != showParent)
                    parent->alpha = alpha;
                break;
            default: alpha = std::min(1.f, m->transFrame); break;
        }
    } else if (m->GetParent(m->curLev) != ID) {
        alpha = 0;
    }
}

void MenuLevel::DrawTitle(float x, Player* p, float scale, Rectangle dRect, float maxLen) {
    (void)x, (void)p;
    const Vector2 view = ScrollManager::screenSize;
    Vector2 at{dRect.X + 32 * scale, dRect.Y + 40 * scale};
    int align = Text::ALIGN_LEFT;
    if (GSM::gameState == GSM::GAME_STATE_MENU_INTRO) {
        at = {view.X / 2 - 0.26f * view.X, view.Y / 2 - 150};
        align = Text::ALIGN_RIGHT;
    }
    std::string t = TitleText();
    if (maxLen > -1) Text::DrawText(t, at, Color{1, 1, 1, alpha}, 0.65f, align, maxLen);
    else Text::DrawText(t, at, Color{1, 1, 1, alpha}, 0.65f, align);
    const bool playing = GSM::gameState == GSM::GAME_STATE_PLAYING;
    for (size_t i = 0; i < infos.size(); i++) {
        std::string s = infos[i];
        // The first info line is 33 below the title and the next ones follow every 20.
        const Vector2 l{at.X, at.Y + 20 * (i + 1.65f)};
        if (playing) Text::DrawText(s, l, Color{0.8f, 0.8f, 0.8f, alpha}, 0.5f, Text::ALIGN_LEFT);
        else Text::DrawText(s, Vector2{view.X / 2, l.Y}, Color{1, 0.8f, 0.8f, alpha}, 0.7f, Text::ALIGN_CENTER);
    }
}

void MenuLevel::Draw(Player* p, float scale, Rectangle dRect) {
    if (alpha <= 0) return;
    const Vector2 view = ScrollManager::screenSize;
    float x = view.X / 2 + 200;
    off = {0, view.Y / 2};
    SelectedDraw(p, alpha, scale, dRect);
    if (hijackDraw || !Text::loaded) return;
    if (showTitle) DrawTitle(x, p, scale, dRect, -1);
    const bool playing = GSM::gameState == GSM::GAME_STATE_PLAYING;
    const bool intro = GSM::gameState == GSM::GAME_STATE_MENU_INTRO;
    // Leaves room for the info lines: two of them push the list from 100 to 160 below the top of
    // dRect.
    float baseY = dRect.Y + 100 + (infos.empty() ? 0 : 20 + 20.f * infos.size());
    int align = Text::ALIGN_LEFT;
    if (intro) {
        x = view.X / 2 - 0.26f * view.X;
        align = Text::ALIGN_RIGHT;
    }
    if (playing) {
        x = dRect.X + 60;
        off = {-25, -16};
    }
    for (size_t i = 0; i < item.size(); i++) {
        MenuItem& it = item[i];
        // In play the entries stand in a list; on the title they turn on a wheel
        // whose selected entry sits at the centre.
        float y = playing ? baseY + 40.f * i : selectedScroll + 40.f * (int(i) - selected);
        float a = alpha;
        if (!playing) {
            if (intro) y -= 16;
            y -= scroll;
            // Fades the wheel by distance from the centre: 40 away is full, 80 gives 0.9 of alpha,
            // 120 gives 0.1, and beyond 125 the entry is skipped along with its mouse test.
            const float d = 2 * std::fabs(y);
            if (d > 250) continue;
            if (d > 150) a = alpha * (250 - d) / 100;
        }
        Vector2 pos{x + off.X, y + off.Y};
        // Scales around the top left corner of dRect, so the list grows with its box.
        pos = {dRect.X + (pos.X - dRect.X) * scale, dRect.Y + (pos.Y - dRect.Y) * scale};
        std::string s = it.locked ? it.LockText() : it.Text(it.selX);
        // Mouse: hovering selects, a click accepts.
        const float w =
            Text::GetStringSpace(s, 0.55f * scale * 0.8f, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        Rectangle hot = playing ? Rectangle{int(pos.X - 24 * scale), int(pos.Y - 20 * scale), int(484 * scale),
                                            int(42 * scale)}
                                : Rectangle{int(align == Text::ALIGN_RIGHT ? pos.X - w - 14 * scale : pos.X - 14 * scale),
                                            int(pos.Y - 20 * scale), int(w + 32 * scale), int(42 * scale)};
        // Needs full alpha and no running transition, so a click cannot land on a screen that is
        // fading.
        if (p != nullptr && mgr->curLev != MenuMgr::LEVEL_PRESSSTART &&
            MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), hot) && mgr->transMode == MenuMgr::TRANS_NONE &&
            alpha >= 1) {
            selected = int(i);
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
        if (playing || (MouseMgr::isActive && mgr->curLev != 0))
            InterfaceRender::DrawRect(hot, 0.6f * it.sel * a, InterfaceRender::RECT_PLAIN);
        const float b = 0.5f + 0.6f * it.sel;
        Text::DrawText(s, pos, Color{b, b, b, a}, 0.55f * scale, align, PlayerMgr::ProfileOf(p),
                       Text::REPLACE_ICONS_MENU);
        // The highlight is shared by text drawing, so it is reset before the next entry.
        Text::arrowHighlight = 0;
    }
}
