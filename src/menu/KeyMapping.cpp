/*
 * Lets a player view and change the key bindings of an input profile through three linked screens.
 * The list sends the chosen row and slot to the prompt, which waits for a fresh press on a pad,
 * the keyboard or the mouse. A free key is stored at once; a key in use goes through the confirm
 * screen first. Both then return to the list, which must be given the profile index again through
 * Init. Profile 0 has two slots per binding, while the co-op profile 1 edits slot 1 only.
 */
#include "menu/KeyMapping.h"

#include <algorithm>
#include <cmath>

#include "content/LocStrings.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/MenuMgr.h"
#include "menu/OptionsScreens.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "core/Settings.h"

using GSM = GameStateManager;
using IP = InputProfile;
using IM = InputMapping;

namespace {

// Ties a list row to its binding. A row with strId -1 shows the literal label; any other row takes
// its text from the string table.
struct Row {
    int binding;
    int strId;           // -1: the literal label
    const char* label;
};

// The binding rows in list order.
constexpr Row ROW_TABLE[KeyMapping::ROWS] = {
    {IP::KEY_LEFT, -1, "Left"},
    {IP::KEY_RIGHT, -1, "Right"},
    {IP::KEY_UP, -1, "Up"},
    {IP::KEY_DOWN, -1, "Down"},
    {IP::KEY_OFFHAND, LocStrings::STR_CTRL_BLOCKOFFHAND, ""},
    {IP::KEY_DODGE, LocStrings::STR_CTRL_ROLL, ""},
    {IP::KEY_ATTACK, LocStrings::STR_CTRL_ATTACK, ""},
    {IP::KEY_STRONG, LocStrings::STR_CTRL_STRONG_ATTACK, ""},
    {IP::KEY_USE, LocStrings::STR_CTRL_USE, ""},
    {IP::KEY_JUMP, LocStrings::STR_CTRL_JUMP, ""},
    {IP::KEY_ITEM_LEFT, -1, "Previous Item"},
    {IP::KEY_ITEM_RIGHT, -1, "Next Item"},
    {IP::KEY_USE_ITEM, LocStrings::STR_CTRL_USE_ITEM, ""},
    {IP::KEY_TORCH, LocStrings::STR_CTRL_USE_TORCH, ""},
    {IP::KEY_SWITCH_LOADOUT, LocStrings::STR_CTRL_SWITCHLOADOUT, ""},
    {IP::KEY_INVENTORY, LocStrings::STR_CTRL_INVENTORY, ""},
    {IP::KEY_LOOK_LEFT, -1, "Look Left"},
    {IP::KEY_LOOK_RIGHT, -1, "Look Right"},
    {IP::KEY_LOOK_UP, -1, "Look Up"},
    {IP::KEY_LOOK_DOWN, -1, "Look Down"},
};

bool InPlay() { return GSM::gameState == GSM::GAME_STATE_PLAYING; }

// The index is clamped, so a bad one reaches the first or last profile instead of reading past the
// array.
InputProfile& Profile(int idx) { return InputMgr::inputProfile[std::clamp(idx, 0, InputMgr::TOTAL_PROFILES - 1)]; }

bool Down(ButtonState b) { return b == ButtonState::Pressed; }

// Moves a screen of the list family at once: the prompt and the confirm act
// on a press even while they are still fading in.
void MoveTo(MenuMgr* mgr, int level) {
    if (mgr->transMode == MenuMgr::TRANS_IN) mgr->transMode = MenuMgr::TRANS_NONE;
    mgr->DoLevelTrans(level);
}

// Init restores the profile and, for co-op, the pad slot of each row. It does not touch the
// selection or the scroll.
void BackToList(MenuMgr* mgr, int profileIdx) {
    MoveTo(mgr, MenuMgr::LEVEL_KEY_MAPPING);
    mgr->Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING)->Init(profileIdx);
}


}  // namespace

// ---- 35: the binding list ----

KeyMapping::KeyMapping() {
    hijackDraw = true;
    // Items are added in table order, so an item's index is also its row. Back lands at index
    // ROWS, for which GetKeyIdx gives -1; the other methods recognise it by that.
    for (int r = 0; r < ROWS; r++) {
        if (ROW_TABLE[r].strId >= 0) item.emplace_back(r, ROW_TABLE[r].strId);
        else item.emplace_back(r, std::string(ROW_TABLE[r].label));
        item.back().keyMapper = true;
    }
    AddItem(LocStrings::STR_BACK);
}

int KeyMapping::GetKeyIdx(int row) { return row >= 0 && row < ROWS ? ROW_TABLE[row].binding : -1; }

// The reverse of GetKeyIdx. A binding with no row gives -1, which Label turns into an empty
// string.
int KeyMapping::GetLineFromInputIdx(int binding) {
    for (int r = 0; r < ROWS; r++)
        if (ROW_TABLE[r].binding == binding) return r;
    return -1;
}

std::string KeyMapping::Label(int row) const {
    if (row < 0 || row >= ROWS) return {};
    return ROW_TABLE[row].strId >= 0 ? LocStrings::GetLocString(ROW_TABLE[row].strId) : std::string(ROW_TABLE[row].label);
}

void KeyMapping::Init(int prof) {
    profIdx = std::clamp(prof, 0, 1);
    // The co-op profile edits its pad slot only.
    if (profIdx == 1)
        for (int r = 0; r < ROWS; r++) item[r].selX = 1;
}

void KeyMapping::Select(Player* p, int o) {
    const int binding = GetKeyIdx(selected);
    // Back has no binding, so accepting it is the same as cancelling.
    if (binding < 0) {
        Cancel(p, o);
        return;
    }
    // The main profile edits the column held in selX; co-op is fixed to slot 1 whatever selX says.
    const int slot = profIdx == 0 ? std::clamp(item[selected].selX, 0, 1) : 1;
    mgr->Get<RemapKey>(MenuMgr::LEVEL_REMAP_KEY)->Init(profIdx, binding, slot, Label(selected));
    mgr->DoLevelTrans(MenuMgr::LEVEL_REMAP_KEY);
}

void KeyMapping::Cancel(Player*, int) {
    // The bindings are lines of the configuration file.
    ConfigMgr::Write();
    mgr->DoLevelTrans(MenuMgr::LEVEL_KEY_CONTROLS);
}

// A given rectangle grows 100 units to the left and keeps its right edge: at scale 1, X 300 and
// width 500 become X 200 and width 600. Without one, a 600 by 500 box is centred on the screen.
Rectangle KeyMapping::BoxRect(Rectangle dRect, float scale) {
    if (dRect.Width > 0 && dRect.Height > 0)
        return Rectangle{dRect.X - int(100 * scale), dRect.Y, dRect.Width + int(100 * scale), dRect.Height};
    const Vector2 v = ScrollManager::screenSize;
    return Rectangle{int(v.X / 2 - 300 * scale), int(v.Y / 2 - 250 * scale), int(600 * scale), int(500 * scale)};
}

// The centre of a binding column, shared with the prompt so that both line up. In a box starting
// at X 200, at scale 1 with a given rectangle, column 0 is at 200 + 40 + 270 = 510 and column 1 at
// 705.
float KeyMapping::ColumnX(Rectangle dRect, float scale, int column) {
    const bool given = dRect.Width > 0 && dRect.Height > 0;
    const float offset = column == 0 ? (given ? 270 : 260) : (given ? 465 : 450);
    return BoxRect(dRect, scale).X + (40 + offset) * scale;
}

// The top of a row in screen pixels, from the box and scale of the last draw. keyScroll is in
// unscaled units. At scale 1 with no scroll, row 0 starts 41 below the box's top, 19 above its
// text anchor.
float KeyMapping::RowTop(int row) const {
    return box.Y + (60 + 40 * row - keyScroll - 19) * boxScale;
}

void KeyMapping::SelectedUpdate(Player* p) {
    MenuLevel::SelectedUpdate(p);
    // Set again after the base update, so that whatever it did to selX, co-op rows stay on the pad
    // slot.
    if (profIdx == 1)
        for (int r = 0; r < ROWS; r++) item[r].selX = 1;
    // The row to keep in view follows the selection unless the main player's
    // mouse was used after the keyboard: then the row under the pointer
    // counts. (Any key press keeps the mouse "active" for a while, so being
    // active alone does not mean the mouse is in use.)
    const bool mouseOn = PlayerMgr::OwnsMouse(p) && MouseMgr::isActive && InputMgr::inputProfile[0].mouseEnable;
    if (!mouseOn) lastSelected = selected;
    // The row is placed from the scroll as it stands now, not as the last draw
    // saw it, and a step never goes past the band: several updates between
    // two draws, or one long frame, cannot carry the row out of view.
    if (curRect.Height > 0 && lastSelected >= 0 && lastSelected < int(item.size())) {
        const float ft = GameClock::realTime;
        // The share of the overshoot to recover in this update, divided by the scale because
        // keyScroll is unscaled. At 1/60 s and scale 1.5, k is 0.333 / 1.5 = 0.222; a row 30
        // pixels outside moves keyScroll by 6.7 units, which is 10 pixels, a third of the way. The
        // cap of 1 stops the step at the band's edge, and the floor of 0.01 avoids a division by
        // zero.
        const float k = std::min(1.f, ft * 20) / std::max(boxScale, 0.01f);
        selScroll = RowTop(lastSelected);
        // A row above the band needs a smaller keyScroll, which moves the rows down; a row below
        // it needs a larger one.
        if (selScroll < curRect.Top()) keyScroll -= (curRect.Top() - selScroll) * k;
        else if (selScroll > curRect.Bottom()) keyScroll += (selScroll - curRect.Bottom()) * k;
    }
}

void KeyMapping::SelectedDraw(Player* p, float a, float scale, Rectangle dRect) {
    if (!Text::loaded) return;
    const bool given = dRect.Width > 0 && dRect.Height > 0;
    box = BoxRect(dRect, scale);
    boxScale = scale;
    // In the inventory the list spreads over the window's frame: it hides it.
    if (given) InterfaceRender::DrawPanel(box, a);
    else InterfaceRender::DrawRect(box, a, InterfaceRender::RECT_SOLID);
    // The band in which SelectedUpdate keeps the row's top. It starts 30 pixels below the box's
    // top and ends 60 above its bottom; a box under 90 high gives height 0, which turns scrolling
    // off.
    curRect = Rectangle{box.X, box.Y + 30, box.Width, std::max(0, box.Height - 90)};
    const bool current = mgr->curLev == MenuMgr::LEVEL_KEY_MAPPING && mgr->transMode == MenuMgr::TRANS_NONE;
    const InputProfile& prof = Profile(profIdx);
    for (int i = 0; i < int(item.size()); i++) {
        MenuItem& it = item[i];
        const Vector2 anchor{box.X + 40 * scale, box.Y + (60 + 40 * i - keyScroll) * scale};
        const Rectangle row{int(anchor.X - 26 * scale), int(RowTop(i)), int(box.Width - 26 * scale), int(40 * scale)};
        if (i == lastSelected) selScroll = float(row.Y);
        float ra = a;
        // Rows fade out over 30 pixels beyond these limits: one 15 pixels above the top limit is
        // drawn at half strength. At 30 or more the loop skips the row, so a hidden row cannot be
        // hovered or clicked either.
        const float top = box.Y + 16 * scale, bottom = box.Bottom() - 60 * scale;
        if (row.Y < top) ra *= std::max(0.f, (30 - (top - row.Y)) / 30);
        else if (row.Y > bottom) ra *= std::max(0.f, (30 - (row.Y - bottom)) / 30);
        if (ra <= 0) continue;
        // The cell of a binding column. At scale 1 in a box 600 wide, the cells start 192 and 384
        // to the right of the row and are 574 / 3 = 191 wide, so they do not overlap.
        auto columnBox = [&](int column) {
            return Rectangle{int(row.X + box.Width * 0.32f * (column + 1)), row.Y, row.Width / 3, row.Height};
        };
        const int binding = GetKeyIdx(i);
        // The highlight covers one cell for the main profile, the whole part right of the label
        // for co-op, and the full row for Back.
        if (it.sel > 0) {
            Rectangle hl = row;
            if (binding >= 0 && profIdx == 0) hl = columnBox(std::clamp(it.selX, 0, 1));
            else if (binding >= 0) hl = Rectangle{int(row.X + 220 * scale), row.Y, int(row.Width - 220 * scale), row.Height};
            InterfaceRender::DrawRect(hl, it.sel * a * ra, InterfaceRender::RECT_PLAIN);
        }
        std::string label = i < ROWS ? Label(i) : it.Text(0);
        if (binding < 0) {
            Text::DrawText(label, anchor, Color{1, 1, 1, ra}, 0.55f * scale, Text::ALIGN_LEFT);
        } else {
            Text::DrawText(label, anchor, Color{1, 1, 1, ra}, 0.55f * scale, Text::ALIGN_LEFT, 160 * scale);
            // The binding texts show pad inputs as their own glyphs, whichever device is in use.
            const InputMapping& m = prof.inputMapping[binding];
            if (profIdx == 0) {
                std::string s0 = m.keyName[0], s1 = m.keyName[1];
                Text::DrawText(s0, Vector2{ColumnX(dRect, scale, 0), anchor.Y}, Color{1, 1, 1, ra},
                               0.55f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_NONE);
                Text::DrawText(s1, Vector2{ColumnX(dRect, scale, 1), anchor.Y}, Color{1, 1, 1, ra},
                               0.55f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_NONE);
            } else {
                // Co-op shows just the slot it can edit, placed between the two columns of the
                // main profile's layout.
                std::string s1 = m.keyName[1];
                Text::DrawText(s1, Vector2{anchor.X + (given ? 370 : 355) * scale, anchor.Y}, Color{1, 1, 1, ra},
                               0.55f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_NONE);
            }
        }
        // The mouse: only the main player's, only while this screen is current.
        if (!current || p == nullptr) continue;
        // Reaches half a row above the row itself. Where two bands overlap the lower row wins,
        // because the loop handles it later. This sets only the row to keep in view, not the
        // selection.
        const Rectangle band{row.X, int(row.Y - row.Height / 2.f), row.Width, int(row.Height * 1.5f)};
        if (MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), band)) lastSelected = i;
        if (binding >= 0) {
            for (int column = 0; column < 2; column++) {
                const Rectangle cb = columnBox(column);
                if (!MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), cb)) continue;
                InterfaceRender::DrawRect(cb, 0.5f * a, InterfaceRender::RECT_PLAIN);
                if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) {
                    MenuMgr::PlaySelect();
                    // The row and column must be set along with the queued accept, since Select
                    // reads both to decide which slot to remap. For co-op, a click in either cell
                    // means slot 1.
                    selected = i;
                    it.selX = profIdx == 0 ? column : 1;
                    p->keyQueueAccept = true;
                }
            }
        } else if (MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), row)) {
            selected = i;
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
    }
}

// ---- 36: the input prompt ----

RemapKey::RemapKey() {
    hijackDraw = true;
    // The list stays drawn under the prompt, and SelectedDraw places its box over it.
    showParent = MenuMgr::LEVEL_KEY_MAPPING;
    item.emplace_back(0, std::string());
}

// Sets the target of the next press. The indices are clamped because they are later used directly
// to index the mapping. The Esc hint is left out for co-op, which does not read the keyboard.
void RemapKey::Init(int prof, int binding, int slot, const std::string& name) {
    profileIdx = std::clamp(prof, 0, 1);
    keyIdx = std::clamp(binding, 0, IP::TOTAL_KEYS - 1);
    mapIdx = std::clamp(slot, 0, 1);
    afterDialog = false;
    infos = {"Input key for:", name};
    if (profileIdx == 0) infos.push_back("[Esc] Cancel");
}

// The Windows keys are refused for every binding. Enter, pad A and the left mouse button are
// refused for the inventory binding only.
bool RemapKey::IsRefused(int code, int binding) {
    if (code == KEY_LEFT_WINDOWS || code == KEY_RIGHT_WINDOWS) return true;
    return binding == IP::KEY_INVENTORY &&
           (code == KEY_ENTER || code == IM::KEY_GAMEPAD_BUTTON_A || code == IM::KEY_LEFT_MOUSE);
}

// Returns the code of an input that went down since the last call, or 0 for none. Each later check
// overwrites an earlier one, so if pad A and the left mouse button go down together, the main
// profile gets the mouse button.
int RemapKey::ReadNewInput(Player* p) {
    int code = 0;
    const bool play = InPlay();
    for (int pad = 0; pad < GamePad::MaxPads; pad++) {
        const GamePadState now = GamePad::GetState(pad);
        const GamePadState& was = pgs[pad];
        // Pads claimed by the other side in co-op are ignored. During play only the player's own
        // pad counts, so without a player no pad does.
        const bool skip = GSM::IsGamepadUsedByCoopPlayer(profileIdx, pad) ||
                          (play && (p == nullptr || pad != p->gamepadIdx));
        if (!skip) {
            // An axis counts only as it crosses the threshold; a stick held over reports once and
            // must come back before it can report again.
            auto axis = [&](float v, float pv, int negCode, int posCode) {
                if (v < -THRESHOLD && !(pv < -THRESHOLD)) code = negCode;
                if (v > THRESHOLD && !(pv > THRESHOLD)) code = posCode;
            };
            axis(now.ThumbSticks.Left.X, was.ThumbSticks.Left.X, IM::KEY_GAMEPAD_L_ANALOG_LEFT,
                 IM::KEY_GAMEPAD_L_ANALOG_RIGHT);
            axis(now.ThumbSticks.Left.Y, was.ThumbSticks.Left.Y, IM::KEY_GAMEPAD_L_ANALOG_DOWN,
                 IM::KEY_GAMEPAD_L_ANALOG_UP);
            axis(now.ThumbSticks.Right.X, was.ThumbSticks.Right.X, IM::KEY_GAMEPAD_R_ANALOG_LEFT,
                 IM::KEY_GAMEPAD_R_ANALOG_RIGHT);
            axis(now.ThumbSticks.Right.Y, was.ThumbSticks.Right.Y, IM::KEY_GAMEPAD_R_ANALOG_DOWN,
                 IM::KEY_GAMEPAD_R_ANALOG_UP);
            if (now.Triggers.Left > THRESHOLD && !(was.Triggers.Left > THRESHOLD)) code = IM::KEY_GAMEPAD_BUTTON_L2;
            if (now.Triggers.Right > THRESHOLD && !(was.Triggers.Right > THRESHOLD)) code = IM::KEY_GAMEPAD_BUTTON_R2;
            auto button = [&](ButtonState b, ButtonState pb, int c) {
                if (Down(b) && !Down(pb)) code = c;
            };
            button(now.Buttons.RightShoulder, was.Buttons.RightShoulder, IM::KEY_GAMEPAD_BUTTON_R1);
            button(now.Buttons.LeftShoulder, was.Buttons.LeftShoulder, IM::KEY_GAMEPAD_BUTTON_L1);
            button(now.Buttons.RightStick, was.Buttons.RightStick, IM::KEY_GAMEPAD_BUTTON_R3);
            button(now.Buttons.LeftStick, was.Buttons.LeftStick, IM::KEY_GAMEPAD_BUTTON_L3);
            button(now.Buttons.A, was.Buttons.A, IM::KEY_GAMEPAD_BUTTON_A);
            button(now.Buttons.B, was.Buttons.B, IM::KEY_GAMEPAD_BUTTON_B);
            button(now.Buttons.X, was.Buttons.X, IM::KEY_GAMEPAD_BUTTON_X);
            button(now.Buttons.Y, was.Buttons.Y, IM::KEY_GAMEPAD_BUTTON_Y);
            button(now.Buttons.Start, was.Buttons.Start, IM::KEY_GAMEPAD_BUTTON_START);
            button(now.Buttons.Back, was.Buttons.Back, IM::KEY_GAMEPAD_BUTTON_SELECT);
            button(now.DPad.Left, was.DPad.Left, IM::KEY_GAMEPAD_DPAD_LEFT);
            button(now.DPad.Right, was.DPad.Right, IM::KEY_GAMEPAD_DPAD_RIGHT);
            button(now.DPad.Up, was.DPad.Up, IM::KEY_GAMEPAD_DPAD_UP);
            button(now.DPad.Down, was.DPad.Down, IM::KEY_GAMEPAD_DPAD_DOWN);
        }
        // Stored for skipped pads too, so a button already held does not look like a new press
        // once its pad starts to count.
        pgs[pad] = now;
    }
    // The keyboard and the mouse buttons belong to the main profile alone; co-op can be bound to
    // pad inputs only.
    if (profileIdx == 0) {
        const KeyboardState ks = Keyboard::GetState();
        for (Keys k : ks.GetPressedKeys())
            if (pks.IsKeyUp(k)) code = int(k);
        pks = ks;
    }
    const MouseState ms = Mouse::GetState();
    if (profileIdx == 0) {
        if (Down(ms.LeftButton) && !Down(pms.LeftButton)) code = IM::KEY_LEFT_MOUSE;
        if (Down(ms.MiddleButton) && !Down(pms.MiddleButton)) code = IM::KEY_MIDDLE_MOUSE;
        if (Down(ms.RightButton) && !Down(pms.RightButton)) code = IM::KEY_RIGHT_MOUSE;
        if (Down(ms.XButton1) && !Down(pms.XButton1)) code = IM::KEY_MOUSE_X1;
        if (Down(ms.XButton2) && !Down(pms.XButton2)) code = IM::KEY_MOUSE_X2;
    }
    pms = ms;
    return code;
}

void RemapKey::SelectedUpdate(Player* p) {
    // Read before any of the early returns, so the stored device states stay current. A key
    // pressed while the prompt is still faint is used up here, and must be released and pressed
    // again to count.
    const int code = ReadNewInput(p);
    // The press that closed the refusal's dialog is not an answer.
    if (afterDialog) {
        afterDialog = false;
        return;
    }
    // A move already under way (back to the list) takes nothing more.
    if (mgr->transMode != MenuMgr::TRANS_NONE && mgr->transMode != MenuMgr::TRANS_IN) return;
    if (alpha < 0.5f || code == 0) return;
    // Escape is tested before the conflict check and the store below, so it leaves the prompt and
    // cannot itself be bound here.
    if (code == KEY_ESCAPE) {
        BackToList(mgr, profileIdx);
        return;
    }
    // A refused key changes nothing and the prompt stays up for another try.
    if (IsRefused(code, keyIdx)) {
        HUD::AddModalDialog(p != nullptr ? p->ID : 0, "Invalid Key", "Invalid mapping. Enter a different key.");
        afterDialog = true;
        return;
    }
    InputProfile& prof = Profile(profileIdx);
    // A result of 0 or more is the binding that already holds the key. Nothing is stored in that
    // case; the confirm screen receives the whole pending change and stores it on Yes.
    const int other = prof.CheckConflict(code, keyIdx, mapIdx);
    if (other >= 0) {
        auto* confirm = mgr->Get<AcceptSameKeyYouSure>(MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE);
        const KeyMapping* list = mgr->Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING);
        confirm->Init(list->Label(KeyMapping::GetLineFromInputIdx(other)), code, keyIdx, mapIdx, profileIdx);
        MoveTo(mgr, MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE);
        return;
    }
    prof.inputMapping[keyIdx].SetKey(mapIdx, code);
    BackToList(mgr, profileIdx);
}

void RemapKey::SelectedDraw(Player*, float a, float scale, Rectangle dRect) {
    if (!Text::loaded) return;
    // Over the list's first binding column, so that it hides that column's
    // texts whole rather than cutting one at its edge (in the inventory the
    // list reaches left of the window, off the window's centre).
    const Rectangle on = KeyMapping::BoxRect(dRect, scale);
    // A box 200 wide that starts 100 left of the first column's centre, so it is centred on that
    // column, and halfway down the list.
    const Rectangle box{int(KeyMapping::ColumnX(dRect, scale, 0) - 100 * scale), int(on.Y + on.Height / 2.f - 90 * scale),
                        int(200 * scale), int(180 * scale)};
    // The list stays drawn beneath: the prompt hides it.
    InterfaceRender::DrawPanel(box, a);
    for (size_t i = 0; i < infos.size(); i++)
        Text::DrawText(infos[i], Vector2{box.X + box.Width / 2.f, box.Y + (i + 1.25f) * 40 * scale},
                       Color{0.8f, 0.8f, 0.8f, a}, 0.5f * scale, Text::ALIGN_CENTER);
}

// ---- 38: the conflict confirm ----

AcceptSameKeyYouSure::AcceptSameKeyYouSure() {
    hijackDraw = true;
    horizontalButtons = true;
    showParent = MenuMgr::LEVEL_KEY_MAPPING;
    AddItem(LocStrings::STR_YES);
    AddItem(LocStrings::STR_NO);
}

// Keeps the pending change until the player answers. The cursor opens on Yes.
void AcceptSameKeyYouSure::Init(const std::string& conflictKeyName, int code, int binding, int slot, int prof) {
    keyEnter = code;
    keyIdx = std::clamp(binding, 0, IP::TOTAL_KEYS - 1);
    mapIdx = std::clamp(slot, 0, 1);
    profileIdx = std::clamp(prof, 0, 1);
    selected = YES;
    std::string text = "Key already mapped to [key]. Is this okay?";
    // The name goes in before wrapping, so the line breaks allow for its real length.
    text.replace(text.find("[key]"), 5, conflictKeyName);
    infos = WordWrap::Wrap(text, 30);
}

void AcceptSameKeyYouSure::Select(Player* p, int o) {
    if (selected != YES) {
        Cancel(p, o);
        return;
    }
    // Only this binding's slot is written. The other binding is left alone here, so after a Yes
    // both can hold the same key.
    Profile(profileIdx).inputMapping[keyIdx].SetKey(mapIdx, keyEnter);
    BackToList(mgr, profileIdx);
}

// No returns to the list, not to the prompt, and the old key stays; trying another means choosing
// the row again.
void AcceptSameKeyYouSure::Cancel(Player*, int) { BackToList(mgr, profileIdx); }

void AcceptSameKeyYouSure::SelectedDraw(Player* p, float a, float scale, Rectangle dRect) {
    if (!Text::loaded) return;
    Rectangle on = dRect;
    // Without a given rectangle the box is centred on the whole screen. Unlike the prompt, it
    // ignores the list's extra width on the left.
    if (on.Width <= 0 || on.Height <= 0) {
        const Vector2 v = ScrollManager::screenSize;
        on = Rectangle{0, 0, int(v.X), int(v.Y)};
    }
    const Rectangle box{int(on.X + on.Width / 2.f - 160 * scale), int(on.Y + on.Height / 2.f - 74 * scale),
                        int(320 * scale), int(148 * scale)};
    InterfaceRender::DrawPanel(box, a);
    for (size_t i = 0; i < infos.size(); i++)
        Text::DrawText(infos[i], Vector2{box.X + box.Width / 2.f, box.Y + (30 + 24.f * i) * scale},
                       Color{1, 0.8f, 0.8f, a}, 0.55f * scale, Text::ALIGN_CENTER, 270 * scale);
    DrawConfirmEntries(*this, p, a, scale, box, 110, 80 * scale);
}
