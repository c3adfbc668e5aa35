// The inventory screen of PlayerInv: the window, its page tabs, the equipment
// page's navigation and the slot-choosing pick modes.
#include <algorithm>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/Bestiary.h"
#include "world/player/Player.h"
#include "world/player/PlayerInv.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "core/GameClock.h"

namespace {
using LC = LootCatalog;

// A null character or one without a definition counts as not idle, so TakeOff refuses it before
// touching any equipment.
bool Idle(const Character* c) {
    const MonsterDef* m = c ? c->GetDef() : nullptr;
    return m && m->GetIdle(c->anim.animName);
}

// A null definition gives false, which is why Draw tests for an empty off hand separately.
bool IsHack(const LootDef* d) {
    return d && d->category == LC::CATEGORY_SHIELD && d->type == LootDef::SHIELD_TYPE_1H_HACK;
}

// The picker category of each list page (1 to 8).
constexpr int PAGE_LIST[9] = {-1, InvPicker::CATEGORY_USABLE_CONSUMABLES, InvPicker::CATEGORY_MAGIC,
                              InvPicker::CATEGORY_ALL_ARMOR, InvPicker::CATEGORY_LOADOUT_ITEMS,
                              InvPicker::CATEGORY_ALL_RINGS, InvPicker::CATEGORY_KEYS,
                              InvPicker::CATEGORY_BLACKSMITH, InvPicker::CATEGORY_RUNES};
}  // namespace

// Clears the pick mode and the picker together with the screen, so a reopened screen does not
// resume a half-made choice. alpha is left alone: Update fades it out over the following frames.
void PlayerInv::CloseScreen() {
    active = false;
    pickMode = PICK_NONE;
    invPicker.active = false;
}

// Brings the picker and the settings menu in line with selCategory, so callers set selCategory
// first. The range test also keeps entry 0 of PAGE_LIST, the -1 placeholder, from reaching the
// picker.
void PlayerInv::InitCategory() {
    if (selCategory >= 1 && selCategory <= 8) {
        invPicker.Activate(PAGE_LIST[selCategory], nullptr);
        invPicker.page = InvPicker::PAGE_LIST;
    } else if (selCategory == CATEGORY_SETTINGS) {
        invPicker.active = false;
        if (p) p->menuMgr.OpenPause(0.9f);
    } else {
        invPicker.active = false;
    }
}

// Runs while the screen is closed too, because the fade-out, the picker and the stat sheet still
// need their frames. Input is handled in one order: a running pick mode takes all of it, then page
// changes, then cancel, and only then moves and presses on the equipment page.
void PlayerInv::Update() {
    const float ft = GameClock::frameTime;
    UpdateEquipped();
    invPicker.Update();
    if (p) {
        // The skill tree dialog shows the stat sheet as well, so the sheet can be active while
        // this screen is closed.
        p->stats.active = active || (p->dialogMenu.active && p->dialogMenu.curLev == DialogMenuMgr::LEVEL_SKILL_TREE);
        p->stats.Update(ft);
    }
    // At 10 per second a full fade takes a tenth of a second. The picker is left running while a
    // dialog is active, since a dialog can use it without this screen being open.
    if (!active) {
        alpha = std::max(0.0f, alpha - 10 * ft);
        if (p && !p->dialog.active) invPicker.active = false;
        return;
    }
    // The last term dims the page behind the picker: at picker alpha 0.5 the cap is 0.6, at full
    // picker alpha it is 0.2.
    alpha = std::min({1.0f, alpha + 10 * ft, 1 - 0.8f * invPicker.alpha});
    if (!p) return;
    Character* c = p->GetCharacter();
    // The page takes input when the picker is closed and fully faded out, or when it shows one of
    // the list pages, which share the keys with the page tabs. A picker opened for a slot keeps
    // the input to itself.
    const bool pickerFree = (!invPicker.active && invPicker.alpha <= 0) ||
                            (invPicker.active && InvPicker::IsPageList(invPicker.category));
    if (pickerFree && !p->dialogMenu.active && !HUD::IsDialogActive(p->ID)) {
        if (pickMode != PICK_NONE) {
            UpdatePick(c);
        } else {
            if (selCategory == CATEGORY_SETTINGS) p->menuMgr.Update();
            if (selCategory >= 1 && selCategory <= 8 && (p->keyCatRight || p->keyCatLeft)) {
                // Wraps within 1 to 8: right from 8 gives 1, left from 1 gives 8. The equipment
                // and settings pages lie outside the cycle, and right wins when both keys are
                // pressed.
                selCategory = p->keyCatRight ? (selCategory == 8 ? 1 : selCategory + 1)
                                             : (selCategory == 1 ? 8 : selCategory - 1);
                Sound::PlaySelect();
                descScroll = 0;
                // Resets the fade of each menu level so that none of them lingers over the newly
                // chosen page.
                for (auto& l : p->menuMgr.menuLevel) l->alpha = 0;
                InitCategory();
            }
            // Cancel counts only once the page or the picker is more than half faded in. Both must
            // be tested, because a fully shown picker holds alpha down at 0.2.
            if (p->keyBCancel && (alpha > 0.5f || invPicker.alpha > 0.5f)) {
                Sound::PlayCancel();
                if (selCategory == CATEGORY_SETTINGS) {
                    const int lev = p->menuMgr.curLev;
                    // Only these two levels lead back to the equipment page from here; on a deeper
                    // level this press leaves selCategory and the menu as they are.
                    if (lev == MenuMgr::LEVEL_PAUSE || lev == MenuMgr::LEVEL_BESTIARY) {
                        selCategory = CATEGORY_EQUIP;
                        p->menuMgr.ClosePause();
                    }
                } else if (invPicker.active && InvPicker::IsPageList(invPicker.category)) {
                    // A list page steps back to the equipment page instead of closing the whole
                    // screen, so leaving from a list takes two presses.
                    selCategory = CATEGORY_EQUIP;
                    invPicker.active = false;
                } else {
                    CloseScreen();
                    PlayerMgr::CloseCoopPlayers(p);
                }
            } else if (selCategory == CATEGORY_EQUIP && c) {
                const Point g = PlayerInvEquip::GetEquipPoint(selItem);
                const Vector2 v = PlayerInvEquip::MovedPoint(selItem, p->keyLeft, p->keyRight, p->keyUp, p->keyDown);
                // Compares the moved point with the item's own point, so when no key is pressed or
                // the clamp cancels the move, there is neither a sound nor a step.
                if (v.X != g.X || v.Y != g.Y) {
                    Sound::PlaySelect();
                    selItem = PlayerInvEquip::Step(selItem, p->keyLeft, p->keyRight, p->keyUp, p->keyDown);
                }
                // Acts on selItem after this frame's move. Accept wins when both buttons are
                // pressed together.
                if (p->keyAccept) AcceptEquipItem(c);
                else if (p->keyYToggle) TakeOff(c);
            }
        }
        // Cross-fades the highlights: the chosen entry rises while the others fall at the same
        // rate. These fades stand still while the screen is closed.
        for (int i = 0; i < TOTAL_CATEGORIES; i++)
            catAlpha[i] = i == selCategory ? std::min(1.0f, catAlpha[i] + 10 * ft) : std::max(0.0f, catAlpha[i] - 10 * ft);
        for (int i = 0; i < PlayerInvEquip::TOTAL_ITEMS; i++)
            itemAlpha[i] = i == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft) : std::max(0.0f, itemAlpha[i] - 10 * ft);
    }
}

// Turns the selected grid item into a picker category or a page change. Needs a non-null
// character, which Update checks before calling.
void PlayerInv::AcceptEquipItem(Character* c) {
    Sound::PlayAccept();
    const CharEquipment::EquippedLoot* slot = PlayerInvEquip::GetSlot(c, selItem);
    // Menu items have no slot, so they get -1, as does the picker's starting index for them.
    const int cur = slot ? slot->invIdx : -1;
    CharEquipment& e = c->equipment;
    auto open = [&](int cat) { invPicker.Activate(cat, cur); };
    if (selItem <= PlayerInvEquip::ITEM_BOOTS) {
        // The item ids 0 to 3 are passed on directly as picker categories, so the two numberings
        // must stay equal. While an armor challenge is active the picker stays shut, although the
        // accept sound has already played.
        if (p->challenge.Active(PlayerChallenges::CATEGORY_ARMOR) < 0) open(selItem);
    } else if (selItem == PlayerInvEquip::ITEM_LOADOUT_1_1 || selItem == PlayerInvEquip::ITEM_LOADOUT_2_1) {
        open(InvPicker::CATEGORY_WEAPON);
    } else if (selItem >= 10 && selItem <= 15) {
        open(InvPicker::CATEGORY_CONSUMABLE);
    } else if (selItem >= 16 && selItem <= 19) {
        open(InvPicker::CATEGORY_RINGS);
    } else if (selItem >= 20 && selItem <= 25) {
        open(InvPicker::CATEGORY_INCANTATIONS);
    } else if (selItem == PlayerInvEquip::ITEM_MENU_INVENTORY) {
        selCategory = CATEGORY_CONSUMABLES;
        InitCategory();
    } else if (selItem == PlayerInvEquip::ITEM_MENU_SETTINGS || selItem == PlayerInvEquip::ITEM_MENU_BESTIARY) {
        // Sets the page without InitCategory, which would open the pause menu with 0.9 and switch
        // off the picker that is activated below.
        selCategory = CATEGORY_SETTINGS;
        if (selItem == PlayerInvEquip::ITEM_MENU_SETTINGS) p->menuMgr.OpenPause(0.1f);
        else p->menuMgr.OpenBestiary();
        invPicker.Activate(InvPicker::CATEGORY_MENU, nullptr);
    } else {
        // Off hand and third slot.
        const int set = PlayerInv::LoadoutItemToLoadoutIdx(selItem), k = PlayerInv::LoadoutItemToSlotIdx(selItem);
        const LootDef* main = e.GetMainWeapon(set);
        // A weapon in the off hand is stored with its catalog index raised by
        // LOADOUT_OFFHAND_WEAP_IDX, to tell it from a shield in the same slot. Subtracting the
        // offset gives the index in the weapon category; a smaller value means there is no
        // off-hand weapon.
        const int off = e.loadout[set][1].catalogIdx;
        const LootDef* offWeap = off >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX
                                     ? CharEquipment::GetDef(LC::CATEGORY_WEAPON, off - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
                                     : nullptr;
        // The third slot serves the off-hand weapon first, so this test must precede those on the
        // main weapon. The off-hand slot itself (k of 1) falls through to them.
        if (k == 2 && offWeap) {
            open(offWeap->type == LootDef::WEAP_TYPE_FLINTLOCK ? InvPicker::CATEGORY_BULLETS
                 : offWeap->type == LootDef::WEAP_TYPE_WAND    ? InvPicker::CATEGORY_SPELLS
                                                               : InvPicker::CATEGORY_BOLTS);
        } else if (main && main->type == LootDef::WEAP_TYPE_BOW) {
            open(InvPicker::CATEGORY_ARROWS);
        } else if (main && main->type == LootDef::WEAP_TYPE_STAFF) {
            open(InvPicker::CATEGORY_SPELLS);
        } else if (k == 1) {
            open(main && main->type == LootDef::WEAP_TYPE_GUNBLADE ? InvPicker::CATEGORY_SHIELD_OR_BULLETS
                                                                   : InvPicker::CATEGORY_SHIELD);
        } else {
            open(InvPicker::CATEGORY_CHARMS);
        }
    }
}

// Empties the selected slot, or toggles the off hand between empty and the hack shield. Works only
// while the character is idle; menu items have no slot and return without a sound.
void PlayerInv::TakeOff(Character* c) {
    if (!Idle(c)) {
        Sound::PlayCancel();
        return;
    }
    CharEquipment& e = c->equipment;
    CharEquipment::EquippedLoot* slot = PlayerInvEquip::GetSlot(c, selItem);
    if (!slot) return;
    if (selItem >= 4 && selItem <= 9) {
        const int set = PlayerInv::LoadoutItemToLoadoutIdx(selItem), k = PlayerInv::LoadoutItemToSlotIdx(selItem);
        auto& l = e.loadout[set];
        if (k == 0) {
            const LootDef* main = e.GetMainWeapon(set);
            // With a staff in the main hand both other slots hold spells, so they are emptied
            // along with it. The main weapon is read before l[0] is cleared, since afterwards its
            // type could no longer be asked.
            if (main && main->type == LootDef::WEAP_TYPE_STAFF) l[1].Clear(), l[2].Clear();
            l[0].Clear();
        } else if (k == 1) {
            // An empty off hand in a sword and shield loadout is a toggle: the first press puts
            // the hack shield in, and the next finds the slot filled and clears it. Draw shows the
            // matching help text.
            if (l[1].catalogIdx < 0 && e.HasSwordShieldLoadout(set)) {
                // The empty hand takes the hack shield.
                int hand = Get1HInvIdx();
                // A negative index means there is no such item to use, and the hand stays empty.
                if (hand >= 0) l[1].SetFromInventory(hand, c);
            } else {
                // offhandTorchCatalogIdx is reset only when the change concerns the loadout in
                // use; the other loadout leaves it alone.
                if (set == e.loadoutIdx) c->update.offhandTorchCatalogIdx = -1;
                // The third slot then holds what the off-hand weapon uses, so it goes too. This
                // has to be tested before l[1] is cleared.
                if (l[1].catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) l[2].Clear();
                l[1].Clear();
            }
        } else {
            l[2].Clear();
        }
    } else {
        slot->Clear();
    }
    c->anim.SetAnimation("land");
    // Done after the slots have reached their final state, as is RefreshEquipped, so that both
    // work from the new equipment.
    e.SetTwoHandeds();
    RefreshEquipped();
}

// Lets the player choose a slot for an item already picked from a list. It waits until the picker
// has faded out, then moves selItem among the slots of the pick mode and fills one on accept.
// Cancelling changes no equipment and therefore skips the refresh at the end.
void PlayerInv::UpdatePick(Character* c) {
    if (!c || invPicker.alpha > 0) return;
    if (p->keyBCancel) {
        Sound::PlayCancel();
        pickMode = PICK_NONE;
        return;
    }
    if (p->keyLeft || p->keyRight || p->keyUp || p->keyDown) Sound::PlaySelect();
    const int slot = invPicker.pickModeInvIdx;
    // The item is looked up again on each frame, and the choice ends if the index no longer leads
    // to a definition.
    const LootDef* d = GetLootFromIdx(slot);
    if (!d) {
        pickMode = PICK_NONE;
        return;
    }
    CharEquipment& e = c->equipment;
    // Moves within one row without wrapping. The final clamp also brings a selection from
    // elsewhere into the row: with the rings' 16 to 19, item 26 becomes 19 and item 4 becomes 16.
    auto step = [&](int lo, int hi) {
        if (p->keyLeft) selItem = std::max(lo, selItem - 1);
        if (p->keyRight) selItem = std::min(hi, selItem + 1);
        selItem = std::clamp(selItem, lo, hi);
    };
    // Removes the item from the whole row before placing it, so one inventory entry never fills
    // two slots of a row. In the reverse order the loop would wipe the slot just filled.
    auto fillRow = [&](auto& row, int idx) {
        for (auto& s : row)
            if (s.invIdx == slot) s.Clear();
        row[idx].SetFromInventory(slot, c);
    };
    switch (pickMode) {
    case PICK_HELM: case PICK_ARMOR: case PICK_GLOVES: case PICK_BOOTS: {
        // Indexed by pickMode, so the order follows the pick modes and not the item ids, where
        // gloves come before boots. Entry 0 is a placeholder.
        static const int items[] = {0, PlayerInvEquip::ITEM_HELM, PlayerInvEquip::ITEM_ARMOR, PlayerInvEquip::ITEM_BOOTS, PlayerInvEquip::ITEM_GLOVES};
        selItem = items[pickMode];
        if (p->keyAccept) {
            PlayerInvEquip::GetSlot(c, selItem)->SetFromInventory(slot, c);
            c->anim.SetAnimation("land");
            pickMode = PICK_NONE;
        }
        break;
    }
    case PICK_LOADOUT_ITEM: {
        int set = LoadoutItemToLoadoutIdx(selItem), k = LoadoutItemToSlotIdx(selItem);
        // A selection outside the loadouts yields a negative set; the choice then starts at the
        // first slot of the first loadout.
        if (set < 0) set = 0, k = 0;
        Point pt{set, k};
        if (p->keyRight) pt = e.GetNextAvailableLoadoutSlot(set, k, *d);
        else if (p->keyLeft) pt = e.GetPreviousAvailableLoadoutSlot(set, k, *d);
        selItem = LoadoutItemFromPoint(pt.X, pt.Y);
        if (p->keyAccept) {
            // Read again because the move above may have changed selItem in this same frame.
            set = LoadoutItemToLoadoutIdx(selItem), k = LoadoutItemToSlotIdx(selItem);
            InvPicker::ProcessLoadoutChange(c, set, k, *d);
            // Both loadouts are searched, so the item ends up in one slot only. This must come
            // before the slot is filled, or the new entry would be cleared as well.
            for (auto& l : e.loadout)
                for (auto& s : l)
                    if (s.invIdx == slot) s.Clear();
            e.loadout[set][k].SetFromInventory(slot, c);
            // Marks the weapon as an off-hand one: catalog index 3 is stored as the offset plus 3,
            // and AcceptEquipItem subtracts the offset to get 3 back. Without the mark it would be
            // taken for a shield. A negative index stays as it is, so an empty slot does not turn
            // into an item.
            if (k >= 1 && d->category == LC::CATEGORY_WEAPON && e.loadout[set][k].catalogIdx >= 0)
                e.loadout[set][k].catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
            c->anim.SetAnimation("land");
            e.SetTwoHandeds();
            pickMode = PICK_NONE;
        }
        break;
    }
    case PICK_CONSUMABLE:
        // Items 10 to 15 stand for row indexes 0 to 5, so item 12 fills consumable[2]. The
        // incantation and ring cases subtract their own first item in the same way.
        step(10, 15);
        if (p->keyAccept) fillRow(e.consumable, selItem - 10), pickMode = PICK_NONE;
        break;
    case PICK_INCANTATION:
        step(20, 25);
        if (p->keyAccept) fillRow(e.incantation, selItem - 20), pickMode = PICK_NONE;
        break;
    case PICK_RING:
        step(16, 19);
        if (p->keyAccept) fillRow(e.ring, selItem - 16), pickMode = PICK_NONE;
        break;
    default: pickMode = PICK_NONE; break;
    }
    // Reached by finished choices and by unknown modes, which the default case ends.
    if (pickMode == PICK_NONE) RefreshEquipped();
}

// ---- Drawing ------------------------------------------------------------------------

Rectangle PlayerInv::WindowRect(float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    // The left edge sits at the middle of the screen and slides up to 10 pixels left as the picker
    // fades in. On a 1280 by 720 screen at scale 1, without picker or co-op, the window is at 640,
    // 160 and measures 520 by 400.
    float x = s.X / 2 - 10 * invPicker.alpha;
    if (GameStateManager::coopPlayerIdx >= 0 && p) {
        const float w = ScrollManager::totalScreenSize.X;
        // In co-op the offsets are shares of the total width. At 1920 the co-op player's window
        // moves right by 364.8 - 57.6 = 307.2, and the other player's moves left by 960 - 364.8 =
        // 595.2.
        if (p->ID != GameStateManager::coopPlayerIdx) x -= w / 2;
        x += 0.19f * w;
        if (p->ID == GameStateManager::coopPlayerIdx) x -= 0.03f * w;
    }
    return Rectangle{static_cast<int>(x), static_cast<int>(s.Y / 2 - 200 * scale), static_cast<int>(520 * scale),
                     static_cast<int>(400 * scale)};
}

// Draws the page tabs and also handles clicks on them, so the tabs react to the mouse only while
// they are drawn. Icon i belongs to category i + 1, since category 0 has no tab here.
void PlayerInv::DrawCategoryHeading(Rectangle rect, float a, float scale) {
    static const int icons[] = {7, 6, 1, 4, 16, 9, 10, 8};
    std::string lb = Utf8::Encode(Text::CHAR_LB), rb = Utf8::Encode(Text::CHAR_RB);
    const float y = rect.Y + 22 * scale;
    const float x0 = rect.X + 60 * scale;
    Text::DrawText(lb, Vector2{x0 - 40 * scale, y}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_CENTER,
                   PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    // Only the main player's tabs follow the mouse; in co-op the other window ignores it.
    const bool mouse = p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx;
    for (int i = 0; i < 8; i++) {
        Vector2 v{x0 + 50.0f * i * scale, y};
        InterfaceRender::DrawIcon(icons[i], v, 0.45f * scale, a * (0.35f + 0.65f * catAlpha[i + 1]));
        // The hit box is 40 wide around icons that stand 50 apart, so neighbouring boxes do not
        // overlap.
        Rectangle hit{static_cast<int>(v.X - 20 * scale), static_cast<int>(v.Y - 20 * scale),
                      static_cast<int>(40 * scale), static_cast<int>(40 * scale)};
        // Clicks are ignored during a pick mode, as changing the page would pull the selection
        // away from the slot being chosen.
        if (mouse && MouseMgr::isClick && hit.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y)) &&
            selCategory != i + 1 && pickMode == PICK_NONE) {
            selCategory = i + 1;
            Sound::PlaySelect();
            InitCategory();
        }
    }
    Text::DrawText(rb, Vector2{x0 + 50 * 8 * scale - 10 * scale, y}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
}

void PlayerInv::Draw(float scale) {
    if (!p || (alpha <= 0 && invPicker.alpha <= 0)) return;
    Character* c = p->GetCharacter();
    const Rectangle win = WindowRect(scale);
    // Takes the stronger of the two fades, so the window's background stays solid while the picker
    // holds the page's own alpha at 0.2.
    const float a = std::max(alpha, invPicker.alpha);
    InterfaceRender::DrawRect(win, 0.7f * a, 0);
    Rectangle bar{win.X, win.Bottom() + static_cast<int>(5 * scale), win.Width, static_cast<int>(50 * scale)};
    if (!invPicker.active) {
        InterfaceRender::DrawRect(bar, 0.7f * alpha, 0);
        // The middle text of the help bar.
        if (selCategory == CATEGORY_EQUIP) invPicker.category = 0;
        helpMiddle = 0;
        const int cat = invPicker.category;
        // On the equipment page the category has just been set to 0, which matches none of these
        // numbers, so the selected item decides the help text there.
        if (cat == 7 || cat == 8 || cat == 18 || cat == 21 || cat == 25) {
            helpMiddle = 0;
        } else if (cat == 23 || cat == 24 || cat == 27) {
            helpMiddle = InvPicker::STRING_INFO;
        } else if (selCategory == CATEGORY_EQUIP) {
            const InvLoot* held = invEquip.GetLootFromEquipItem(c, selItem);
            const bool offhand = selItem == 5 || selItem == 8;
            // With nothing or the hack shield in the off hand, the take-off button toggles the
            // grip, so the text says that instead of offering to unequip.
            if (offhand && (!held || IsHack(held->GetDef()))) helpMiddle = InvPicker::STRING_TOGGLE_1H_2H;
            else if (held) helpMiddle = catAlpha[CATEGORY_EQUIP] > 0 ? InvPicker::STRING_UNEQUIP : InvPicker::STRING_INFO;
        }
        const float y = bar.Y + 25 * scale;
        Color w{1, 1, 1, alpha};
        std::string first = InvPicker::strs[selItem >= PlayerInvEquip::ITEM_MENU_INVENTORY && selCategory == CATEGORY_EQUIP
                                                ? InvPicker::STRING_SELECT
                                                : InvPicker::STRING_A_INVENTORY];
        Text::DrawText(first, Vector2{bar.X + 20 * scale, y}, w, 0.5f * scale, Text::ALIGN_LEFT,
                       PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        if (helpMiddle > 0)
            Text::DrawText(InvPicker::strs[helpMiddle], Vector2{bar.X + 190 * scale, y}, w, 0.5f * scale,
                           Text::ALIGN_LEFT, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        Text::DrawText(InvPicker::strs[InvPicker::STRING_CLOSE], Vector2{bar.X + 360 * scale, y}, w, 0.5f * scale,
                       Text::ALIGN_LEFT, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
    // A slot's picker covers the equipment page that opened it: the page fades
    // out as the picker fades in, rather than showing through the picker's
    // panels and in the strip its slide leaves beside the list.
    if (selCategory == CATEGORY_EQUIP) invEquip.DrawEquipCategory(c, win, alpha * (1 - invPicker.alpha), scale);
    if (selCategory >= 1 && selCategory <= 8) DrawCategoryHeading(win, a, scale);
    if (invPicker.alpha > 0) {
        Rectangle list = win;
        if (selCategory == CATEGORY_SETTINGS) list = win;
        invPicker.Draw(scale, list);
    }
    // The stat sheet beside the window, at its own fade; on the settings page
    // it gives way to the screens that spread over it.
    float sheet = p->stats.alpha;
    if (selCategory == CATEGORY_SETTINGS) {
        const int lev = p->menuMgr.curLev;
        const MenuLevel* cur = p->menuMgr.Level(lev);
        // A level that cannot be found counts as fully faded out, which leaves the sheet visible.
        const float levAlpha = cur ? std::clamp(cur->alpha, 0.0f, 1.0f) : 0.0f;
        if (GameStateManager::coopPlayerIdx > -1) {
            if (lev == MenuMgr::LEVEL_KEY_MAPPING) sheet *= 1 - levAlpha;
            else if (lev == MenuMgr::LEVEL_REMAP_KEY || lev == MenuMgr::LEVEL_ACCEPT_SAME_KEY_YOU_SURE) sheet = 0;
        } else if (lev == MenuMgr::LEVEL_CHANGE_LANGUAGE) {
            sheet *= 1 - levAlpha;
        }
    }
    if (sheet > 0) {
        Rectangle beside = win;
        // Cancels the slide from WindowRect so the sheet stands still: at scale 1 the window moves
        // 10 left while this offset goes from -5 to 5.
        beside.X += static_cast<int>((10 * invPicker.alpha - 5) * scale);
        const float xSplit = GameStateManager::coopPlayerIdx > -1 ? 0.0f : 240.0f;
        p->stats.Draw(sheet * a, scale, beside, xSplit);
    }
}
