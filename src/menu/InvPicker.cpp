/*
 * Shows a grid of inventory items filtered by category and equips the chosen one or opens an
 * options dialogue for it. Activate sets the category and has CreateList gather the matching
 * inventory slots; Update then moves selItem over that list, and Accept writes the chosen slot
 * into the character's equipment. Page lists, as IsPageList tells them, go through OpenOptions
 * instead, and InitPickMode hands their selection to the equipment page to be placed. Draw looks
 * the slots up afresh each frame and passes definitions, counts and worn marks to the drawing
 * helpers. Their wording comes from the shared strs table, so Init has to run before anything is
 * drawn.
 */
#include "menu/InvPicker.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/Consumables.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/Materials.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "input/InputMgr.h"
#include "input/InputProfile.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/InvPickerOptions.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerInvEquip.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
using LC = LootCatalog;

bool In(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// OpenOptions asks this to withhold the use option: such an item can be equipped or dropped, but
// not used from the menu.
bool IsThrowable(const LootDef& d) { return In(d.flags, {59, 60, 61, 62, 63, 64, 69, 78, 89, 94, 95}); }

// A missing character or definition counts as not idle, so Update turns the accept key down with
// the cancel sound instead of equipping in the middle of a move.
bool CharIdle(const Character* c) {
    const MonsterDef* m = c ? c->GetDef() : nullptr;
    return m && m->GetIdle(c->anim.animName);
}

std::string Glyph(int c) { return Utf8::Encode(c); }

// The keyboard key that turns a store's or an upgrade screen's tabs.
constexpr int KEY_TAB = 9;

// A key's name without its brackets, to stand on a key cap.
std::string KeyCap(int code) {
    std::string name = InputMapping::IntKeyToName(code);
    // The size test keeps a bare "[]" whole, since stripping it would leave an empty key cap;
    // "[Tab]" would become "Tab".
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    return name;
}
}  // namespace

// Loads the whole table first and then overwrites the fixed entries and the button prompts, so the
// order matters: loading last would wipe them. Without a dialogue catalogue the texts stay empty
// and the prompts show only their glyph.
void InvPicker::Init() {
    for (int i = 0; i < TOTAL_STRINGS; i++) strs[i] = Catalogs::dialog ? Catalogs::dialog->GetLocStr(i) : std::string();
    const char* grades[] = {"S", "A", "B", "C", "D", "E", "-"};
    // S lands at 30 and E at 35, the range GradeIdx clamps to; the dash at 36 lies just past it.
    for (int i = 0; i < 7; i++) strs[30 + i] = grades[i];
    strs[54] = "/";
    strs[63] = "(";
    strs[64] = ")";
    const char* powers[] = {"Soul", "Rain", "Nova", "Soul", "Wave", "Bolt", "Soul", "Heal", "Pillar", "Coil"};
    for (int i = 0; i < 10; i++) strs[66 + i] = powers[i];
    strs[153] = "1h";
    strs[154] = "2h";
    // Puts the button's glyph before the catalogue text at the same index, so a drawn prompt needs
    // no separate icon.
    auto prompt = [](int glyph, int i) {
        strs[i] = Glyph(glyph) + " " + (Catalogs::dialog ? Catalogs::dialog->GetLocStr(i) : std::string());
    };
    for (int i : {79, 84, 95, 98, 100, 101, 104, 141, 148, 156}) prompt(Text::CHAR_A, i);
    for (int i : {80, 147, 155, 157}) prompt(Text::CHAR_Y, i);
    for (int i : {81, 83}) prompt(Text::CHAR_X, i);
    for (int i : {82, 99}) prompt(Text::CHAR_B, i);
    for (int i : {145, 146}) prompt(Text::CHAR_RB, i);
    prompt(580, 143);
    // Entry 160 borrows the text of 149 and adds the glyph, while 149 itself stays without one.
    strs[160] = Glyph(Text::CHAR_A) + " " + (Catalogs::dialog ? Catalogs::dialog->GetLocStr(149) : std::string());
}

// Each half point of scaling is one grade up. 1.3 doubles to 2.6, is cut to 2 and gives 34, which
// is D; 3 and above give 30, which is S; anything below 1 ends at 35, which is E.
int InvPicker::GradeIdx(float scaling) { return std::clamp(36 - static_cast<int>(scaling * 2), 30, 35); }

// Decides which definitions a category lists. The combined categories call back into Fits for
// their parts, so a change to a simple category also changes the wider ones built on it.
bool InvPicker::Fits(int cat, const LootDef& d) {
    const int c = d.category, t = d.type;
    switch (cat) {
    case CATEGORY_HELM: case CATEGORY_ARMOR: case CATEGORY_GLOVES: case CATEGORY_BOOTS:
        // The four armour categories double as armour type numbers, so the two numberings have to
        // stay equal.
        return c == LC::CATEGORY_ARMOR && t == cat;
    // Types 9, 14 and 16 are listed with the shields below instead, as weapons for the off hand;
    // type 15 appears in neither list.
    case CATEGORY_WEAPON: return c == LC::CATEGORY_WEAPON && !In(t, {9, 14, 15, 16});
    case CATEGORY_SHIELD:
        return (c == LC::CATEGORY_SHIELD && t != LootDef::SHIELD_TYPE_1H_HACK) ||
               (c == LC::CATEGORY_WEAPON && In(t, {9, 14, 16}));
    case CATEGORY_CONSUMABLE: case CATEGORY_USABLE_CONSUMABLES:
        return c == LC::CATEGORY_CONSUMABLE && t == Consumables::TYPE_QUICK_USE &&
               d.flags != Consumables::FLAGS_TORCH_CONSUMABLE;
    case CATEGORY_BLACKSMITH: return c == LC::CATEGORY_MATERIALS;
    case CATEGORY_KEYS: return c == LC::CATEGORY_KEYS;
    case CATEGORY_SPELLS: return c == LC::CATEGORY_MAGIC && In(t, {0, 2, 4});
    case CATEGORY_ARROWS: return c == LC::CATEGORY_CONSUMABLE && t == Consumables::TYPE_ARROW;
    case CATEGORY_RINGS: return c == LC::CATEGORY_RING && t == Rings::TYPE_RING;
    // Quick-use items and incantations share this list, which makes it the union of two categories
    // rather than a type of its own.
    case CATEGORY_USABLE: return Fits(CATEGORY_CONSUMABLE, d) || Fits(CATEGORY_INCANTATIONS, d);
    case CATEGORY_ALL: return true;
    case CATEGORY_INCANTATIONS: return c == LC::CATEGORY_MAGIC && In(t, {1, 3, 5});
    case CATEGORY_CHARMS: return c == LC::CATEGORY_RING && t == Rings::TYPE_CHARM;
    case CATEGORY_RUNES: return c == LC::CATEGORY_RING && t == Rings::TYPE_RUNE;
    case CATEGORY_BOLTS: return c == LC::CATEGORY_CONSUMABLE && t == Consumables::TYPE_BOLT;
    case CATEGORY_BULLETS: return c == LC::CATEGORY_CONSUMABLE && t == Consumables::TYPE_FLINT_SHOT;
    case CATEGORY_SHIELD_OR_BULLETS: return Fits(CATEGORY_SHIELD, d) || Fits(CATEGORY_BULLETS, d);
    case CATEGORY_LOADOUT_ITEMS:
        // Wider than weapon and shield together: here only the torch type and the one-handed hack
        // type are kept out, so weapon type 15 shows up too unless it is the torch's number.
        return (c == LC::CATEGORY_WEAPON && t != LootDef::WEAP_TYPE_TORCH) ||
               (c == LC::CATEGORY_SHIELD && t != LootDef::SHIELD_TYPE_1H_HACK);
    case CATEGORY_ALL_ARMOR: return c == LC::CATEGORY_ARMOR;
    case CATEGORY_MAGIC: return c == LC::CATEGORY_MAGIC;
    case CATEGORY_ALL_RINGS: return c == LC::CATEGORY_RING && (t == Rings::TYPE_RING || t == Rings::TYPE_CHARM);
    default: return false;   // offerings, transmutation, the settings page
    }
}

// The categories whose items are handled through the options dialogue. The answer also decides who
// acts on the cancel key in Update and whether PanelRect lowers the top of the panel.
bool InvPicker::IsPageList(int cat) { return In(cat, {7, 8, 18, 21, 23, 24, 25, 27}); }

// Hides the picker at once by zeroing alpha, where merely clearing active leaves Update to fade it
// out. The category is left alone, since Activate sets it anew.
void InvPicker::Reset() {
    active = false;
    alpha = 0;
    items.clear();
    itemAlpha.clear();
    selItem = 0;
    scroll = 0;
    pickModeInvIdx = -1;
    page = PAGE_INFO;
}

// An index out of range or an empty slot becomes a null item, which makes the other overload start
// at the first cell.
void InvPicker::Activate(int cat, int invIdx) {
    const InvLoot* sel = nullptr;
    if (p && invIdx >= 0 && invIdx < PlayerInv::TOTAL_SLOTS && p->playerInv.inventory[invIdx])
        sel = &*p->playerInv.inventory[invIdx];
    Activate(cat, sel);
}

void InvPicker::Activate(int cat, const InvLoot* selLoot) {
    // With an item given, the old selItem survives until CreateList finds a match. If none
    // matches, the cursor stays on its former cell as long as the new list is long enough.
    if (!selLoot) selItem = 0;
    // Must be set before CreateList, which filters by it.
    category = cat;
    CreateList(selLoot);
    active = true;
    page = PAGE_INFO;
}

// Rebuilds the list as inventory slot indices, not copies, so counts and worn marks are read live
// when drawing. Without a player the list is left empty.
void InvPicker::CreateList(const InvLoot* selLoot) {
    items.clear();
    if (p) {
        int found = -1;
        for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++) {
            const auto& s = p->playerInv.inventory[i];
            const LootDef* d = s ? s->GetDef() : nullptr;
            if (!d || !Fits(category, *d)) continue;
            // Compares kind and catalogue entry, not the slot, so when several copies are carried
            // the last one in the inventory gets the cursor.
            if (selLoot && s->category == selLoot->category && s->catalogIdx == selLoot->catalogIdx)
                found = static_cast<int>(items.size());
            items.push_back(i);
        }
        if (found >= 0) selItem = found;
    }
    // One highlight per item, kept parallel to items; starting at 0 lets Update fade the cursor
    // in.
    itemAlpha.assign(items.size(), 0.0f);
    scroll = 0;
    // The list may have become shorter than the old cursor position, so it falls back to the first
    // cell; in an empty list it rests at 0 as well.
    if (selItem >= static_cast<int>(items.size())) selItem = 0;
}

// Rebuilds the list in place after the inventory changed. CreateList zeroes the scroll and sends a
// cursor past the end to the first cell, so both are saved before the call. With the last of five
// items gone, the cursor at 4 is clamped to 3 and does not jump to 0.
void InvPicker::Refresh() {
    const int keep = selItem;
    const float keepScroll = scroll;
    CreateList(nullptr);
    selItem = std::clamp(keep, 0, std::max(0, GetItemCount() - 1));
    scroll = keepScroll;
    // Full highlight straight away, or the cursor would seem to blink on each refresh.
    if (selItem < static_cast<int>(itemAlpha.size())) itemAlpha[selItem] = 1;
}

// Null while the picker is inactive, even though the slot index below is still given then. The
// pointer leads into the inventory itself, so it should not be kept once the slot may have
// changed.
const InvLoot* InvPicker::GetSelectedLoot() const {
    if (!active || !p) return nullptr;
    int slot = GetSelectedInvIdx();
    return slot >= 0 && p->playerInv.inventory[slot] ? &*p->playerInv.inventory[slot] : nullptr;
}

// Translates the cursor into an inventory slot. In an empty list selItem is 0 but fails the size
// test, so the answer is -1.
int InvPicker::GetSelectedInvIdx() const {
    return selItem >= 0 && selItem < static_cast<int>(items.size()) ? items[selItem] : -1;
}

// The cursor on the equipment page, which tells Accept where the chosen item goes; -1 without a
// player matches none of its ranges.
int InvPicker::SelectedEquipItem() const { return p ? p->playerInv.selItem : -1; }

// ---- Loadout consistency --------------------------------------------------------

void InvPicker::ProcessLoadoutChange(Character* c, int loadout, int slot, const LootDef& def) {
    // Clears what no longer goes together in a loadout set before the new item is put in. Slot 0
    // rules over slots 1 and 2, slot 1 rules over slot 2, and a change to slot 2 clears nothing.
    if (!c || loadout < 0 || loadout >= CharEquipment::LOADOUT_TOTAL) return;
    auto& set = c->equipment.loadout[loadout];
    // A slot is empty when its catalogue index is negative, whatever category it still carries, so
    // emptiness is folded into -1 here.
    auto catOf = [](const CharEquipment::EquippedLoot& s) { return s.catalogIdx < 0 ? -1 : s.category; };
    auto defOf = [](const CharEquipment::EquippedLoot& s) -> const LootDef* {
        if (s.catalogIdx < 0) return nullptr;
        // An off-hand weapon is stored with an offset added to its catalogue index, which has to
        // come off before the lookup. With an offset of 128, a stored 130 means entry 2.
        int idx = s.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX
                      ? s.catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX
                      : s.catalogIdx;
        return CharEquipment::GetDef(s.category, idx);
    };
    const int s1 = catOf(set[1]), s2 = catOf(set[2]);
    if (slot == 0) {
        bool clear;
        if (def.category == LC::CATEGORY_WEAPON && def.type == LootDef::WEAP_TYPE_BOW) {
            const LootDef* d1 = defOf(set[1]);
            bool arrows = d1 && d1->category == LC::CATEGORY_CONSUMABLE && d1->type == Consumables::TYPE_ARROW;
            // A bow tolerates only arrows in slot 1 and only consumables in slot 2; an empty slot
            // is fine in either place.
            clear = (s1 >= 0 && !arrows) || (s2 >= 0 && s2 != LC::CATEGORY_CONSUMABLE);
        } else if (def.category == LC::CATEGORY_WEAPON && def.type == LootDef::WEAP_TYPE_STAFF) {
            // A staff tolerates only magic in both slots.
            clear = (s1 >= 0 && s1 != LC::CATEGORY_MAGIC) || (s2 >= 0 && s2 != LC::CATEGORY_MAGIC);
        } else {
            // Both slots have to fit the same pair, with an empty slot fitting any. A shield with
            // a ring passes, but a shield with a consumable matches none of the three pairs,
            // though each would be allowed with another partner.
            auto ok = [&](int a, int b) { return (s1 < 0 || s1 == a) && (s2 < 0 || s2 == b); };
            clear = !(ok(LC::CATEGORY_WEAPON, LC::CATEGORY_CONSUMABLE) || ok(LC::CATEGORY_SHIELD, LC::CATEGORY_RING) ||
                      ok(LC::CATEGORY_WEAPON, LC::CATEGORY_MAGIC));
        }
        // Both slots go even when only one of them clashes.
        if (clear) {
            set[1].Clear();
            set[2].Clear();
        }
    } else if (slot == 1 && s2 >= 0) {
        const LootDef* d2 = defOf(set[2]);
        // What slot 2 may keep follows from the new item in slot 1: rings with a shield, magic
        // with a wand, bolts with a crossbow, flint shot with a flintlock, and any consumable with
        // other items. The null test on d2 comes first because an entry may have no definition to
        // ask for its type.
        bool keep;
        if (def.category == LC::CATEGORY_SHIELD) keep = s2 == LC::CATEGORY_RING;
        else if (def.type == LootDef::WEAP_TYPE_WAND) keep = s2 == LC::CATEGORY_MAGIC;
        else if (def.type == LootDef::WEAP_TYPE_CROSSBOW)
            keep = d2 && s2 == LC::CATEGORY_CONSUMABLE && d2->type == Consumables::TYPE_BOLT;
        else if (def.type == LootDef::WEAP_TYPE_FLINTLOCK)
            keep = d2 && s2 == LC::CATEGORY_CONSUMABLE && d2->type == Consumables::TYPE_FLINT_SHOT;
        else keep = s2 == LC::CATEGORY_CONSUMABLE;
        if (!keep) set[2].Clear();
    }
}

// ---- Pick mode ----------------------------------------------------------------------

void InvPicker::InitPickMode(Character* c) {
    // Leaves the list and lets the player choose on the equipment page where the selected item
    // goes. The mode says which kind of slot is being picked, and first puts the cursor on a
    // starting slot of that kind.
    if (!p) return;
    const int slot = GetSelectedInvIdx();
    const LootDef* d = p->playerInv.GetLootFromIdx(slot);
    if (!d) return;
    // The inventory slot is remembered here because the list closes below, and GetSelectedLoot
    // gives null from then on.
    pickModeInvIdx = slot;
    int mode = PlayerInv::PICK_NONE, first = 0;
    auto loadoutFirst = [&] {
        mode = PlayerInv::PICK_LOADOUT_ITEM;
        // Starts on a slot the equipment reports as available for this item; without a character
        // the point is -1, -1.
        Point pt = c ? c->equipment.GetAvailableLoadoutSlot(*d) : Point{-1, -1};
        first = PlayerInv::LoadoutItemFromPoint(pt.X, pt.Y);
    };
    switch (category) {
    case CATEGORY_USABLE_CONSUMABLES: mode = PlayerInv::PICK_CONSUMABLE, first = PlayerInvEquip::ITEM_CONSUMABLE_1; break;
    case CATEGORY_LOADOUT_ITEMS: loadoutFirst(); break;
    case CATEGORY_ALL_ARMOR: {
        static const int modes[] = {PlayerInv::PICK_HELM, PlayerInv::PICK_ARMOR, PlayerInv::PICK_GLOVES,
                                    PlayerInv::PICK_BOOTS};
        // Armour types 0 to 3 serve both as index into modes and as cursor position, in the same
        // order of helm, armour, gloves and boots that Accept uses.
        if (d->type >= 0 && d->type < 4) mode = modes[d->type], first = d->type;
        break;
    }
    case CATEGORY_MAGIC:
        // Types 1, 3 and 5 are the incantations in Fits too; the remaining magic sits in loadout
        // slots.
        if (In(d->type, {1, 3, 5})) mode = PlayerInv::PICK_INCANTATION, first = PlayerInvEquip::ITEM_INCANTATION_1;
        else loadoutFirst();
        break;
    case CATEGORY_ALL_RINGS:
        // This list holds only rings and charms, so whatever is not a ring here is a charm and
        // belongs in a loadout.
        if (d->type == Rings::TYPE_RING) mode = PlayerInv::PICK_RING, first = PlayerInvEquip::ITEM_RING_1;
        else loadoutFirst();
        break;
    default: break;
    }
    active = false;
    p->playerInv.selCategory = PlayerInv::CATEGORY_EQUIP;
    p->playerInv.pickMode = mode;
    p->playerInv.selItem = first;
}

// ---- Update ---------------------------------------------------------------------------

void InvPicker::Update() {
    // Runs once per frame: fades first, then reads the keys, then eases highlights and scroll.
    // Fading happens at 10 per second, so the picker takes a tenth of a second to appear or
    // vanish.
    const float ft = GameClock::frameTime;
    if (!active) {
        alpha = std::max(0.0f, alpha - 10 * ft);
        return;
    }
    if (!p) return;
    // The settings page is updated ahead of the dialogue test below, so it keeps running while a
    // dialogue stands over it.
    if (category == CATEGORY_MENU && p->menuMgr.transMode != MenuMgr::TRANS_ALL_IN) p->menuMgr.Update();
    alpha = std::min(1.0f, alpha + 10 * ft);
    Character* c = p->GetCharacter();
    // Input, highlights and scrolling stop while a dialogue is open, but alpha has already
    // advanced, so the fade goes on behind it.
    if (p->dialogMenu.active || HUD::IsDialogActive(p->ID) || !c) return;

    // Only the lower end is held here, because the length of the text is not known; DrawLootDesc
    // limits the upper end when drawing.
    p->playerInv.descScroll = std::max(0.0f, p->playerInv.descScroll - p->keyRAnalog.Y * ft * 100);
    const int n = static_cast<int>(items.size());
    if (category != CATEGORY_MENU) {
        int old = selItem;
        if (p->keyUp) selItem -= COLUMNS;
        if (p->keyDown) selItem += COLUMNS;
        if (p->keyLeft) selItem -= 1;
        if (p->keyRight) selItem += 1;
        // Clamping comes after the moves, so pressing down in a short last row lands on the last
        // item. With 4 columns and 6 items, down from cell 3 asks for 7 and ends at 5. An empty
        // list keeps the cursor at 0.
        selItem = std::clamp(selItem, 0, std::max(0, n - 1));
        if (p->keyUp || p->keyDown || p->keyLeft || p->keyRight) Sound::PlaySelect();
        (void)old;
    }
    if (p->keyBCancel) {
        Sound::PlayCancel();
        if (IsPageList(category)) {
            // The inventory handles it.
        } else if (category == CATEGORY_MENU) {
            int lev = p->menuMgr.curLev;
            // Cancel closes the settings page only from these two levels; on the others the picker
            // stays open.
            if (lev == MenuMgr::LEVEL_PAUSE || lev == MenuMgr::LEVEL_BESTIARY) {
                active = false;
                p->playerInv.selCategory = PlayerInv::CATEGORY_EQUIP;
            }
        } else {
            active = false;
        }
    }
    if (p->keyXInfo) {
        const int eq = SelectedEquipItem();
        // From the bare list the key opens the stats card; after that it switches between stats
        // and description.
        if (page == PAGE_LIST) {
            page = PAGE_STATS;
            Sound::PlayAccept();
        } else if (!(eq >= 10 && eq <= 25 && !IsPageList(category))) {
            page = page == PAGE_STATS ? PAGE_INFO : PAGE_STATS;
            Sound::PlaySelect();
        }
    }
    if (p->keyAccept && category != CATEGORY_MENU) {
        // Accept is called only with a non-empty list and an idle character; otherwise the key
        // just sounds the refusal.
        if (n > 0 && CharIdle(c)) {
            Sound::PlayAccept();
            Accept(c);
        } else {
            Sound::PlayCancel();
        }
    }
    // Only the cursor's cell brightens while the others dim, so a quick move leaves a short trail
    // of fading cells.
    for (size_t i = 0; i < itemAlpha.size(); i++)
        itemAlpha[i] = static_cast<int>(i) == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft)
                                                      : std::max(0.0f, itemAlpha[i] - 10 * ft);
    // Rounds up, so a partly filled last row counts as a row: 9 items in 4 columns make 3.
    const int rows = (n + COLUMNS - 1) / COLUMNS;
    const int r = selItem / COLUMNS;
    const float y = CELL * r;
    // The scroll is allowed between bottom and top. Both limits leave a margin of one row beyond
    // the cursor's row, so the next row comes into view before the cursor reaches it; the first
    // and last rows have no neighbour and need no margin.
    const float top = r == 0 ? y : y - CELL;
    const float bottom = y - WINDOW + (r == rows - 1 ? 0 : CELL);
    // Covers a share of the remaining distance each frame. The cap at 1 matters on a slow frame:
    // at 0.2 seconds the share would be 2 and the scroll would shoot past its goal.
    if (scroll > top) scroll += (top - scroll) * std::min(1.0f, 10 * ft);
    else if (scroll < bottom) scroll += (bottom - scroll) * std::min(1.0f, 10 * ft);
}

// Puts the selected item where the equipment page's cursor stands: 0 to 3 armour, 4 to 9 loadouts,
// 10 to 15 consumables, 16 to 19 rings and 20 to 25 incantations. Page lists have no such target
// and go to the options dialogue.
void InvPicker::Accept(Character* c) {
    if (IsPageList(category)) {
        OpenOptions(c);
        return;
    }
    const int slot = GetSelectedInvIdx();
    const LootDef* d = p->playerInv.GetLootFromIdx(slot);
    if (!d) return;
    CharEquipment& e = c->equipment;
    const int eq = SelectedEquipItem();
    auto land = [&] { c->anim.SetAnimation("land"); };
    // Takes the item out of its other places in the row before setting it, so the same inventory
    // slot does not appear twice. An index past the row's end returns before anything is cleared.
    auto fillRow = [&](auto& row, int idx) {
        if (idx < 0 || idx >= static_cast<int>(row.size())) return;
        for (auto& s : row)
            if (s.invIdx == slot) s.Clear();
        row[idx].SetFromInventory(slot, c);
    };
    // Choosing the item that already fills this consumable slot changes nothing and leaves the
    // picker open.
    if (eq >= 10 && eq <= 15 && e.consumable[eq - 10].invIdx == slot && e.consumable[eq - 10].catalogIdx >= 0)
        return;
    if (eq >= 0 && eq <= 3) {
        CharEquipment::EquippedLoot* a[] = {&e.helm, &e.armor, &e.gloves, &e.boots};
        a[eq]->SetFromInventory(slot, c);
        land();
    } else if (eq >= 10 && eq <= 15) {
        fillRow(e.consumable, eq - 10);
    } else if (eq >= 20 && eq <= 25) {
        fillRow(e.incantation, eq - 20);
        land();
    } else if (eq >= 16 && eq <= 19) {
        fillRow(e.ring, eq - 16);
        land();
    } else if (eq >= 4 && eq <= 9) {
        const int set = PlayerInv::LoadoutItemToLoadoutIdx(eq), k = PlayerInv::LoadoutItemToSlotIdx(eq);
        // Has to come before the slots are written: it judges the new item against what the set
        // holds now.
        ProcessLoadoutChange(c, set, k, *d);
        // Searches all sets, not just this one, because one carried item can occupy only a single
        // loadout place; choosing it again moves it.
        for (auto& l : e.loadout)
            for (auto& s : l)
                if (s.invIdx == slot) s.Clear();
        e.loadout[set][k].SetFromInventory(slot, c);
        // Marks a weapon in slot 1 as off-hand by the offset that ProcessLoadoutChange takes off
        // again. The test for a negative index keeps an empty slot empty, as -1 plus the offset
        // would look like a real entry.
        if (k == 1 && d->category == LC::CATEGORY_WEAPON && e.loadout[set][k].catalogIdx >= 0)
            e.loadout[set][k].catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
        land();
    }
    active = false;
    // Runs after the slots are settled, since it works on the equipment as it now stands; the
    // inventory's view of it is refreshed last.
    e.SetTwoHandeds();
    p->playerInv.RefreshEquipped();
}

// Works out which of equip, use and drop the selected item allows and opens the options dialogue
// with them. An item whose category sets none of the three still gets the dialogue.
void InvPicker::OpenOptions(Character* c) {
    const int slot = GetSelectedInvIdx();
    const InvLoot* loot = slot >= 0 && p->playerInv.inventory[slot] ? &*p->playerInv.inventory[slot] : nullptr;
    const LootDef* d = loot ? loot->GetDef() : nullptr;
    if (!d) return;
    const bool worn = c->equipment.IsEquippedLoot(slot);
    bool equip = false, use = false, drop = false;
    // A negative X from the equipment means that no loadout slot will take this item.
    const bool loadoutSlot = c->equipment.GetAvailableLoadoutSlot(*d).X >= 0;
    switch (category) {
    case CATEGORY_USABLE_CONSUMABLES:
        // Consumables with flags 1 to 9 can only be equipped, never used or dropped from this
        // menu.
        if (d->flags >= 1 && d->flags <= 9) {
            equip = true;
        } else if (IsThrowable(*d)) {
            equip = true;
            drop = loot->aldreneConsumableCreed <= 0 && !worn;
        } else {
            equip = true;
            // A stack that has run down to 0 can still be equipped, but not used.
            use = loot->count > 0;
            drop = loot->aldreneConsumableCreed <= 0 && !worn;
        }
        break;
    case CATEGORY_LOADOUT_ITEMS:
        // Shields and the off-hand weapon types need a free place in a loadout; other weapons may
        // be equipped regardless.
        if ((d->category == LC::CATEGORY_WEAPON && In(d->type, {9, 14, 16})) || d->category == LC::CATEGORY_SHIELD)
            equip = loadoutSlot;
        else equip = d->category == LC::CATEGORY_WEAPON;
        drop = !worn;
        break;
    case CATEGORY_ALL_ARMOR:
        // An answer of 0 or more means an armour challenge is in force, and equipping is withheld
        // while it lasts.
        equip = p->challenge.Active(PlayerChallenges::CATEGORY_ARMOR) < 0;
        drop = !worn;
        break;
    case CATEGORY_ALL_RINGS:
        equip = d->type == Rings::TYPE_RING ? true : loadoutSlot;
        drop = !worn;
        break;
    case CATEGORY_MAGIC:
        // Incantations can be equipped and also used straight from the list; other magic only fits
        // a loadout. Neither is offered for dropping.
        if (In(d->type, {1, 3, 5})) equip = use = true;
        else equip = loadoutSlot;
        break;
    case CATEGORY_BLACKSMITH:
        // Dice are tested first, so they can be dropped whatever their flags; among other
        // materials the two flag ranges below cannot.
        if (d->type == Materials::TYPE_DICE) drop = true;
        else if ((d->flags >= 10 && d->flags <= 14) || (d->flags >= 23 && d->flags <= 27)) drop = false;
        else drop = true;
        break;
    default: break;   // runes and keys: nothing
    }
    // The level is activated before it is fetched and filled in, and the null test leaves it alone
    // if it is not there as an InvPickerOptions.
    p->dialog.Activate(DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS, -1);
    if (auto* o = p->dialogMenu.Get<InvPickerOptions>(DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS)) {
        o->invIdx = slot;
        o->Init(equip, use, drop);
    }
}

// ---- Drawing ------------------------------------------------------------------------------

Rectangle InvPicker::InfoRect(Rectangle window, Rectangle list, Rectangle panel, float scale) {
    // 266 wide beside the list, but never past the window's right edge, which
    // the list's slide-in would otherwise push it over.
    const int x = list.X + list.Width + static_cast<int>(10 * scale);
    // At scale 1, a list ending at 250 in a window 500 wide puts x at 260; the card would reach
    // 526 and is cut at 500, leaving a width of 240.
    const int right = std::min(x + static_cast<int>(266 * scale), window.X + window.Width);
    // If x already lies past the right edge, the width becomes 0 and not negative.
    return Rectangle{x, panel.Y, std::max(0, right - x), panel.Height};
}

Rectangle InvPicker::PanelRect(int cat, int menuLevel, Rectangle rect, float fade, float scale) {
    Rectangle panel = rect;
    // The settings page's screens stand in the window itself: shifted, their
    // frame would show beside the window's own.
    if (cat != CATEGORY_MENU) panel.X += static_cast<int>(20 * fade * scale);
    if (cat == CATEGORY_MENU && menuLevel == MenuMgr::LEVEL_CONTROLS) {
        // Moving up by 50 and growing by 100 extends the controls screen equally at both ends.
        panel.Y -= static_cast<int>(50 * scale);
        panel.Height += static_cast<int>(100 * scale);
    }
    if (IsPageList(cat)) {
        // The top moves down and the height shrinks by the same 36, so the bottom edge and the
        // help bar below it stay where they are.
        panel.Y += static_cast<int>(36 * scale);
        panel.Height -= static_cast<int>(36 * scale);
    }
    return panel;
}

// Takes its sides from the window and its height on screen from the panel: it ignores the panel's
// sideways slide, but moves down when the controls screen makes the panel taller.
Rectangle InvPicker::HelpBarRect(Rectangle rect, Rectangle panel, float scale) {
    return Rectangle{rect.X, panel.Y + panel.Height + static_cast<int>(5 * scale), rect.Width,
                     static_cast<int>(50 * scale)};
}

void InvPicker::Draw(float scale, Rectangle rect) {
    // Tests alpha and not active, so that a closed picker is still drawn until it has faded out.
    if (alpha <= 0 || !p) return;
    const Rectangle panel = PanelRect(category, p->menuMgr.curLev, rect, alpha, scale);
    if (category == CATEGORY_MENU) {
        InterfaceRender::DrawRect(panel, 0.7f * alpha, 0);
        p->menuMgr.Draw(scale, panel);
    } else {
        std::vector<const LootDef*> defs;
        std::vector<int> counts;
        std::vector<bool> worn;
        const CharEquipment* e = p->GetEquipment();
        // A slot emptied since the list was built draws as an empty cell.
        for (int slot : items) {
            const auto& l = p->playerInv.inventory[slot];
            defs.push_back(l ? l->GetDef() : nullptr);
            counts.push_back(l ? l->count : 0);
            worn.push_back(l && e && e->IsEquippedLoot(slot));
        }
        // Stays -1 unless DrawList finds the mouse over a visible cell, so the keyboard's cursor
        // is kept when the mouse is elsewhere.
        int hover = -1;
        Rectangle list{panel.X, panel.Y, static_cast<int>(250 * scale), panel.Height};
        DrawList(p, list, defs, counts, worn, itemAlpha, scroll, category, alpha, scale, 0, &hover);
        if (hover >= 0 && !p->dialogMenu.active && !HUD::IsDialogActive(p->ID)) {
            selItem = hover;
            // A click is queued as a key press and not acted on here, so drawing never changes the
            // equipment itself.
            if (MouseMgr::isClick) p->keyQueueAccept = true;
            else if (MouseMgr::isRightClick) p->keyQueueXOption = true;
        }
        // The cursor cell: where the equipment page points from.
        const int col = selItem % COLUMNS, row = selItem / COLUMNS;
        p->playerInv.selVector = Vector2{list.X + (32 + CELL * col) * scale, list.Y + (32 + CELL * row) * scale - scroll};
        if (page > PAGE_LIST) {
            const Rectangle info = InfoRect(rect, list, panel, scale);
            // An empty list keeps the card's empty panel: without it the
            // equipment page, faded under the picker, shows through beside the list.
            if (items.empty()) {
                InterfaceRender::DrawRect(info, 0.7f * alpha, 0);
            } else {
                // Once the picker is closed this is null and DrawItemInfo draws nothing, so the
                // card vanishes at once while the list fades.
                const InvLoot* l = GetSelectedLoot();
                DrawItemInfo(p, info, l ? l->GetDef() : nullptr, l, page, alpha, scale);
            }
        }
    }
    // Help bar: under the window, as the window's own, whichever panel shows.
    const Rectangle bar = HelpBarRect(rect, panel, scale);
    InterfaceRender::DrawRect(bar, 0.7f * alpha, 0);
    // Prompts wait until the picker is fully shown, and go as soon as it closes.
    if (alpha >= 1 && active) {
        const float y = bar.Y + 25 * scale;
        std::string first;
        if (category == CATEGORY_MENU) {
            // This level gets no select prompt, and the close prompt then moves into its place at
            // the left.
            if (p->menuMgr.curLev != MenuMgr::LEVEL_BESTIARY_BEAST) first = strs[STRING_SELECT];
        } else {
            first = strs[STRING_EQUIP];
        }
        std::string middle;
        // The prompt names the page the key leads to, not the one on show: on the stats page it
        // offers the description.
        if (In(category, {0, 1, 2, 3, 4, 5, 13, 14, 17, 19, 20, 22, 23, 24}))
            middle = strs[page == PAGE_STATS ? STRING_DESCRIPTION : STRING_INFO];
        else if (In(category, {7, 8, 9, 10, 11, 12, 18, 21, 25, 27}) && page == PAGE_LIST)
            middle = strs[STRING_DESCRIPTION];
        Color w{1, 1, 1, alpha};
        if (!first.empty())
            Text::DrawText(first, Vector2{bar.X + 20 * scale, y}, w, 0.5f * scale, Text::ALIGN_LEFT,
                           PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        if (!middle.empty())
            Text::DrawText(middle, Vector2{bar.X + 190 * scale, y}, w, 0.5f * scale, Text::ALIGN_LEFT,
                           PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        std::string close = strs[STRING_CLOSE];
        Text::DrawText(close, Vector2{bar.X + (first.empty() ? 20 : 360) * scale, y}, w, 0.5f * scale, Text::ALIGN_LEFT,
                       PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
}

// Draws a scrolling grid from parallel lists. Counts, worn marks and highlights may be shorter
// than defs; a missing entry counts as 1, not worn and not highlighted.
void InvPicker::DrawList(Player* p, Rectangle panel, const std::vector<const LootDef*>& defs,
                         const std::vector<int>& counts, const std::vector<bool>& equipped,
                         const std::vector<float>& highlight, float scroll, int listCategory, float alpha, float scale,
                         float yShift, int* hoverSel) {
    InterfaceRender::DrawRect(panel, 0.7f * alpha, 0);
    // An empty list shows a message chosen by category, with LIST_STORE as an extra value for
    // stores; any category without its own text gets the one for missing materials.
    if (defs.empty()) {
        int id;
        switch (listCategory) {
        case 4: case 23: id = 85; break;
        case 5: id = 86; break;
        case 0: id = 87; break;
        case 1: case 24: id = 88; break;
        case 2: id = 89; break;
        case 3: id = 90; break;
        case 10: id = 91; break;
        case 11: case 27: id = 92; break;
        case 6: case 12: case 21: id = 93; break;
        case 9: case 25: id = 94; break;
        case 15: id = 159; break;
        case 16: id = 138; break;
        case 19: id = 139; break;
        case 20: id = 152; break;
        case 18: id = 142; break;
        case 8: id = 78; break;
        case 14: id = 97; break;
        case 17: id = 103; break;
        case LIST_STORE: id = STRING_NO_STOCK; break;
        default: id = STRING_NO_MATERIAL; break;
        }
        Text::DrawText(strs[id], Vector2{panel.X + panel.Width / 2.0f, panel.Y + 80 * scale}, Color{1, 1, 1, alpha},
                       0.5f * scale, Text::ALIGN_CENTER);
        return;
    }
    // The mouse belongs to the main player only, so another player's list does not react to it.
    const bool mouse = p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx;
    for (size_t k = 0; k < defs.size(); k++) {
        const float top = 32 + CELL * (k / COLUMNS) - scroll + yShift;
        float fade = 1;
        // Cells fade over 10 units past either edge instead of being cut off: at 27 a cell is half
        // visible, at 22 it is gone. Cells faded out entirely are skipped, so they cannot be
        // hovered either.
        if (top < 32) fade = std::max(0.0f, 1 - 0.1f * (32 - top));
        if (top > 320) fade = std::max(0.0f, 1 - 0.1f * (top - 320));
        if (fade <= 0) continue;
        const float a = alpha * fade;
        Rectangle cell{static_cast<int>(panel.X + (32 + CELL * (k % COLUMNS)) * scale),
                       static_cast<int>(panel.Y + top * scale), static_cast<int>(52 * scale),
                       static_cast<int>(52 * scale)};
        const float h = k < highlight.size() ? highlight[k] : 0.0f;
        InterfaceRender::DrawRect(cell, a * (0.15f + 0.6f * h), 1);
        // A null definition still gets its cell, which keeps the other items at the positions the
        // cursor expects.
        if (defs[k])
            InterfaceRender::DrawItem(Vector2{cell.X + 26 * scale, cell.Y + 26 * scale}, defs[k], a, 0.5f * scale,
                                      PlayerMgr::CanEquip(p, defs[k]), false, k < counts.size() ? counts[k] : 1);
        if (k < equipped.size() && equipped[k]) {
            InterfaceRender::DrawRect(Rectangle{cell.X + 2, cell.Y + 2, static_cast<int>(8 * scale),
                                                static_cast<int>(8 * scale)}, a, 1);
            InterfaceRender::DrawRect(Rectangle{cell.Right() - static_cast<int>(10 * scale), cell.Y + 2,
                                                static_cast<int>(8 * scale), static_cast<int>(8 * scale)}, a, 1);
        }
        // Written only on a hit, so the caller sets a starting value that means no cell.
        if (mouse && hoverSel && cell.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y)))
            *hoverSel = static_cast<int>(k);
    }
}

void InvPicker::DrawLootDesc(const LootDef* def, Vector2 at, float descScroll, float alpha, float scale) {
    if (!def) return;
    // The wrapped text is cached in the definition, so wrapping is done once and not on each
    // frame. The const is cast away for that alone, and the text stays until something empties
    // descStr.
    LootDef& d = const_cast<LootDef&>(*def);
    if (d.descStr.empty()) {
        std::string joined;
        for (const std::string& line : WordWrap::Wrap(d.Desc(Locale::language), WORD_WRAP))
            joined += (joined.empty() ? "" : "\n") + line;
        // A description that wraps to nothing is stored as one space, because an empty string
        // would mean not yet wrapped and be redone each frame.
        d.descStr = joined.empty() ? " " : joined;
    }
    std::vector<std::string> lines;
    size_t from = 0;
    // Splits the cached text at its line breaks. Allowing from to equal the size keeps a trailing
    // break's empty last line, and the loop ends at the first search that finds no break.
    while (from <= d.descStr.size()) {
        size_t nl = d.descStr.find('\n', from);
        lines.push_back(d.descStr.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    const float height = 24.0f * lines.size();
    // Lines are 24 units apart and 250 units fit. Twelve lines make 288, so the text can scroll by
    // 38; ten lines make 240 and do not scroll.
    const float excess = std::max(0.0f, height - 250);
    const float s = std::clamp(descScroll, 0.0f, excess);
    for (size_t i = 0; i < lines.size(); i++) {
        float y = 24.0f * i - s;
        float a = alpha;
        // Lines leaving at the top fade within 20 units, those at the bottom between 200 and 300,
        // so a line at 250 is drawn at half strength.
        if (y < 0) a *= std::max(0.0f, 1 + y / 20);
        if (y > 200) a *= std::max(0.0f, 1 - (y - 200) / 100);
        if (a <= 0) continue;
        Text::DrawText(lines[i], Vector2{at.X, at.Y + y * scale}, Color{0.85f, 0.85f, 0.85f, a}, 0.45f * scale,
                       Text::ALIGN_LEFT);
    }
    if (excess > 0) {
        InterfaceRender::DrawBar(Rectangle{static_cast<int>(at.X + 250 * scale), static_cast<int>(at.Y),
                                           static_cast<int>(4 * scale), static_cast<int>(290 * scale)},
                                 Color{1, 1, 1, 0.3f * alpha});
        // The thumb's share of the 290-unit track is the share of the text in view. For a height
        // of 500 it is 145 long, and halfway through the scroll, at 125, it stands at 72.5.
        float share = 250 / height;
        float thumbH = 290 * share;
        float thumbY = (290 - thumbH) * (excess > 0 ? s / excess : 0);
        InterfaceRender::DrawBar(Rectangle{static_cast<int>(at.X + 246 * scale), static_cast<int>(at.Y + thumbY * scale),
                                           static_cast<int>(12 * scale), static_cast<int>(thumbH * scale)},
                                 Color{1, 1, 1, 0.8f * alpha});
    }
}

// Finds what the player wears in the place this item would take, for InfoLines to compare with.
// Kinds other than weapons, shields and armour have no counterpart and give null.
const InvLoot* InvPicker::WornCounterpart(const Player* p, const LootDef& def) {
    const CharEquipment* e = p ? p->GetEquipment() : nullptr;
    if (!e) return nullptr;
    const CharEquipment::EquippedLoot* s = nullptr;
    switch (def.category) {
    case LC::CATEGORY_WEAPON: s = &e->Slot(0); break;
    case LC::CATEGORY_SHIELD:
        // An off-hand weapon (marked + 128) is no shield to compare with.
        if (e->Slot(1).category == LC::CATEGORY_SHIELD && e->Slot(1).catalogIdx < CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
            s = &e->Slot(1);
        break;
    case LC::CATEGORY_ARMOR: {
        const CharEquipment::EquippedLoot* pieces[] = {&e->helm, &e->armor, &e->gloves, &e->boots};
        if (def.type >= 0 && def.type < 4) s = pieces[def.type];
        break;
    }
    default: break;
    }
    if (!s || s->catalogIdx < 0 || s->invIdx < 0 || s->invIdx >= PlayerInv::TOTAL_SLOTS) return nullptr;
    const auto& item = p->playerInv.inventory[s->invIdx];
    // The category is checked again on the inventory item itself, so a slot that now holds another
    // kind of thing is not compared.
    return item && item->category == def.category ? &*item : nullptr;
}

// Gathers the card's label and value lines without drawing them. An empty result has a meaning:
// DrawItemInfo then shows the description in their place.
std::vector<InvPicker::InfoLine> InvPicker::InfoLines(const Player* p, const LootDef& def, const InvLoot* loot,
                                                      int page) {
    std::vector<InfoLine> lines;
    const int cat = def.category;
    const bool gear = cat == LC::CATEGORY_WEAPON || cat == LC::CATEGORY_SHIELD || cat == LC::CATEGORY_ARMOR;
    // Gear has lines only on the stats page, spells have them on both, and other kinds have none.
    if ((gear && page == PAGE_INFO) || (!gear && cat != LC::CATEGORY_MAGIC)) return lines;
    // A store's copy of a definition carries no instance: one is made from its key.
    InvLoot own;
    if (!loot) {
        own.InitFromName(def.name);
        if (own.GetDef()) loot = &own;
    }
    const InvLoot* worn = WornCounterpart(p, def);
    auto num = [](float v) { return std::to_string(std::lround(v)); };
    // Prefers the instance's value and falls back to the definition's when there is no instance.
    auto value = [&](const InvLoot* l, int slot) { return l ? l->GetValue(slot, p) : def.Value(slot); };
    // Better or worse than the worn item; whole numbers are what the player sees.
    auto against = [&](float mine, float theirs, bool higherIsBetter) {
        // Rounding comes before comparing, so 10.4 against 9.6 shows as 10 against 10 and stays
        // plain.
        const long a = std::lround(mine), b = std::lround(theirs);
        if (a == b) return TONE_PLAIN;
        // For weight, lower is better: 12 against a worn 10 is greater, which differs from
        // higherIsBetter being false, so it counts as worse.
        return (a > b) == higherIsBetter ? TONE_BETTER : TONE_WORSE;
    };
    auto add = [&](const std::string& label, const std::string& text, int tone) { lines.push_back({label, text, tone}); };
    // A stat compared with the worn item's; hidden when 0.
    auto stat = [&](int str, int slot) {
        const float v = value(loot, slot);
        if (v == 0) return;
        add(strs[str], num(v), worn ? against(v, value(worn, slot), true) : TONE_PLAIN);
    };
    auto weight = [&] {
        add(strs[STRING_WEIGHT], num(def.weight),
            worn && worn->GetDef() ? against(def.weight, worn->GetDef()->weight, false) : TONE_PLAIN);
    };
    // A class rank the item asks for; red while the player lacks it.
    auto requirement = [&](int str, float rank, int checkClass) {
        if (rank == 0) return;
        // Without a player there is nobody to fall short, so the requirement counts as met.
        const bool met = !p || p->stats.Equippable(&def, checkClass) != LootDef::EQUIPPABLE_FALSE;
        add(strs[str], strs[STRING_CLASS] + " " + num(rank), met ? TONE_PLAIN : TONE_UNMET);
    };
    switch (cat) {
    case LC::CATEGORY_WEAPON: {
        // The strings have to follow the order of the weapon types. A type past the last of them
        // gets no requirement line.
        const int typeStr = STRING_REQ_WEAP_TYPE_DAGGER + def.type;
        if (typeStr <= STRING_REQ_WEAP_TYPE_LAST) requirement(typeStr, def.Value(LootDef::WEAP_REQ_PRIM), 0);
        const bool prayer = def.flags == LootDef::WEAP_FLAG_FROST || def.flags == LootDef::WEAP_FLAG_HOLY;
        // The element's rank is asked only of fire, lightning and dark (magic)
        // and of frost and holy (prayer); other weapons ignore the value.
        const bool spellElement = In(def.flags, {LootDef::WEAP_FLAG_FIRE, LootDef::WEAP_FLAG_LIT, LootDef::WEAP_FLAG_DARK});
        if (prayer || spellElement)
            requirement(prayer ? STRING_PRAYER_CLASS : STRING_MAGIC_CLASS, def.Value(LootDef::WEAP_REQ_SEC), 1);
        // Attack: the base value and, where the player's stats change it, the scaled one.
        const bool twoHanded = p && p->GetEquipment() && p->GetEquipment()->TwoHanded();
        auto scaled = [&](const InvLoot* l, int slot) {
            return l && p ? l->GetScaledValue(slot, p, p->stats, twoHanded, l) : value(l, slot);
        };
        auto attack = [&](int str, int slot, bool always) {
            const float base = value(loot, slot), now = scaled(loot, slot);
            // The plain attack is listed even at 0, while an element the weapon lacks is left out.
            if (base == 0 && !always) return;
            std::string text = num(base);
            if (std::lround(now) != std::lround(base)) text += InterfaceRender::CHAR_GREATER_THAN + num(now);
            // The text shows base and scaled value, but the colour comes from the scaled ones, as
            // they are what the player gets from each weapon.
            add(strs[str], text, worn ? against(now, scaled(worn, slot), true) : TONE_PLAIN);
        };
        attack(STRING_WEAP_ATTACK, LootDef::WEAP_ATTACK, true);
        // The two tables are read in step, string 22 with slot 6 and so on, so an entry added to
        // one needs its partner in the other.
        static const int elementStr[] = {22, 23, 24, 25, 26, 27};
        static const int elementSlot[] = {6, 7, 9, 10, 12, 13};
        for (int i = 0; i < 6; i++) attack(elementStr[i], elementSlot[i], false);
        static const int scalingSlot[] = {LootDef::WEAP_SCALING_STR, LootDef::WEAP_SCALING_DEX, LootDef::WEAP_SCALING_MAG,
                                          LootDef::WEAP_SCALING_WIS};
        // Relies on the four scaling strings standing in the table in the same order as
        // scalingSlot.
        for (int i = 0; i < 4; i++)
            if (const float sc = def.Value(scalingSlot[i]); sc != 0) add(strs[STRING_WEAP_SCL_STR + i], strs[GradeIdx(sc)], TONE_PLAIN);
        // The element's own scaling: magic for fire, lightning, poison and dark, wisdom for frost and holy.
        if (const float sc = def.Value(LootDef::WEAP_SCALING_SPECIAL); sc != 0) {
            if (In(def.flags, {LootDef::WEAP_FLAG_FIRE, LootDef::WEAP_FLAG_LIT, LootDef::WEAP_FLAG_POISON,
                               LootDef::WEAP_FLAG_DARK}))
                add(strs[STRING_WEAP_SCL_MAG], strs[GradeIdx(sc)], TONE_PLAIN);
            else if (prayer)
                add(strs[STRING_WEAP_SCL_WIS], strs[GradeIdx(sc)], TONE_PLAIN);
        }
        weight();
        break;
    }
    case LC::CATEGORY_SHIELD:
        if (def.type >= 0 && def.type < 4)
            requirement(STRING_SHIELD_BUCKLER + def.type, def.Value(LootDef::SHIELD_REQ_PRIM), -1);
        // The first number is the label's index in strs. The calls are in display order, which is
        // not the order of those indices.
        stat(0, LootDef::SHIELD_REDUCT), stat(2, LootDef::SHIELD_PHYS), stat(6, LootDef::SHIELD_BLADED),
            stat(3, LootDef::SHIELD_FIRE), stat(4, LootDef::SHIELD_LIT), stat(5, LootDef::SHIELD_POISON),
            stat(7, LootDef::SHIELD_HOLY), stat(8, LootDef::SHIELD_DARK);
        weight();
        break;
    case LC::CATEGORY_ARMOR:
        // Any poise above 0 makes a piece ask for the armour class; without poise it asks for the
        // light armour class.
        requirement(def.Value(LootDef::ARMOR_POISE) > 0 ? STRING_ARMOR : STRING_LIGHT_ARMOR,
                    def.Value(LootDef::ARMOR_REQ_PRIM), -1);
        stat(9, LootDef::ARMOR_PHYS_DEFENSE), stat(12, LootDef::ARMOR_BLADED_DEFENSE),
            stat(10, LootDef::ARMOR_FIRE_DEFENSE), stat(11, LootDef::ARMOR_LIT_DEFENSE),
            stat(13, LootDef::ARMOR_POISON_DEFENSE), stat(14, LootDef::ARMOR_HOLY_DEFENSE),
            stat(15, LootDef::ARMOR_DARK_DEFENSE), stat(16, LootDef::ARMOR_POISE);
        weight();
        break;
    case LC::CATEGORY_MAGIC: {
        const bool prayer = def.type == 4 || def.type == 5;
        // Only the primary rank: the secondary one (MAGIC_REQ_SEC) is asked by no equip rule.
        requirement(prayer ? STRING_PRAYER_CLASS : STRING_MAGIC_CLASS, def.Value(LootDef::MAGIC_REQ_PRIM), -1);
        // The focus a cast takes: red when it is more than the player can ever hold.
        const float cost = def.Value(LootDef::MAGIC_COST);
        if (cost != 0) add(strs[STRING_MAGIC_COST], num(cost), p && p->stats.GetMP() < cost ? TONE_UNMET : TONE_PLAIN);
        break;
    }
    default: break;
    }
    return lines;
}

// Draws the card beside a list: title, an optional price box, then either the lines from InfoLines
// or the description. Nothing is drawn without a definition.
void InvPicker::DrawItemInfo(Player* p, Rectangle at, const LootDef* def, const InvLoot* loot, int page, float alpha,
                             float scale, const Price* price) {
    if (!def) return;
    // Kept inside the window.
    const int overflow = at.Bottom() - static_cast<int>(ScrollManager::screenSize.Y);
    // Moves the card up by what hangs below the screen, but no further than the top edge: 50 too
    // low with at.Y at 30 moves it by 30.
    if (overflow > 0) at.Y -= std::min(overflow, at.Y);
    InterfaceRender::DrawRect(at, 0.7f * alpha, 0);
    static const char* const NUMERALS[] = {"", " I", " II", " III", " IV", " V", " VI", " VII"};
    std::string name = def->Title(Locale::language);
    // The upgrade indexes the numerals directly. They end at 7, so a larger UPGRADE_MAX needs more
    // entries.
    if (loot && loot->upgrade > 0 && loot->upgrade <= InvLoot::UPGRADE_MAX) name += NUMERALS[loot->upgrade];
    const float x = at.X + 12 * scale;
    // The card may be narrower than its usual 266 (the inventory keeps it
    // inside the window): names, the price and the values stay inside it.
    const float inner = std::max(0.f, at.Width - 24 * scale);
    Text::DrawText(name, Vector2{x, at.Y + 20 * scale}, Color{1, 1, 1, alpha}, 0.5f * scale, Text::ALIGN_LEFT, inner);
    float top = at.Y + 60 * scale;
    // The price box pushes the rest of the card down by 40 units; a null price leaves the space to
    // the text.
    if (price) {
        Rectangle box{static_cast<int>(x), static_cast<int>(at.Y + 38 * scale), static_cast<int>(inner),
                      static_cast<int>(34 * scale)};
        InterfaceRender::DrawRect(box, 0.6f * alpha, 1);
        InterfaceRender::DrawGoldIcon(Vector2{box.X + 18 * scale, box.Y + 17 * scale}, 0.45f * scale, alpha);
        Text::DrawScore(price->amount, Vector2{box.Right() - 10 * scale, box.Y + 17 * scale},
                        price->affordable ? Color{1, 1, 1, alpha} : Color{1, 0.25f, 0.25f, alpha}, 0.5f * scale,
                        Text::ALIGN_RIGHT);
        top += 40 * scale;
    }
    const float descScroll = p ? p->playerInv.descScroll : 0;
    const std::vector<InfoLine> lines = InfoLines(p, *def, loot, page);
    if (lines.empty()) {
        DrawLootDesc(def, Vector2{x, top}, descScroll, alpha, scale);
        return;
    }
    const Color grey{0.8f, 0.8f, 0.8f, alpha}, white{1, 1, 1, alpha}, better{0.45f, 1, 0.45f, alpha},
        worse{1, 0.35f, 0.35f, alpha};
    for (size_t i = 0; i < lines.size(); i++) {
        const float y = top + 24.0f * i * scale;
        const InfoLine& l = lines[i];
        // Worse and unmet values are both red; the label turns red only for an unmet requirement,
        // which tells the two apart.
        const Color valueColor = l.tone == TONE_BETTER ? better : l.tone == TONE_PLAIN ? white : worse;
        std::string label = l.label, text = l.value;
        Text::DrawText(label, Vector2{x, y}, l.tone == TONE_UNMET ? worse : grey, 0.45f * scale, Text::ALIGN_LEFT);
        Text::DrawText(text, Vector2{x + inner, y}, valueColor, 0.45f * scale, Text::ALIGN_RIGHT);
    }
    // A spell's description follows its lines, two lines lower.
    if (def->category == LC::CATEGORY_MAGIC)
        DrawLootDesc(def, Vector2{x, top + 24.0f * (lines.size() + 1) * scale}, descScroll, alpha, scale);
}

// Draws a row of category tabs, about four at a time. catScroll counts in tabs and may be
// fractional, so the row can glide between positions.
void InvPicker::DrawCategories(Player* p, Vector2 at, const std::vector<int>& categories, int selCategory,
                               float catScroll, float alpha, float scale, int* clicked) {
    static const int icons[] = {4, 5, 1, 16, 7, 6, 9, 10};
    const int n = static_cast<int>(categories.size());
    const float gap = (n > 3 ? 36 : 48) * scale;
    // On the keyboard only Tab turns the tabs (forward): its name stands where
    // a pad shows its two shoulder buttons.
    const bool keyboard = p && PlayerMgr::IsMouseKeyboardActive(p->ID);
    std::string lb = Glyph(Text::CHAR_LB), rb = keyboard ? KeyCap(KEY_TAB) : Glyph(Text::CHAR_RB);
    if (!keyboard)
        Text::DrawText(lb, at, Color{1, 1, 1, alpha}, 0.5f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p),
                       Text::REPLACE_ICONS_MENU);
    const bool mouse = p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx;
    for (int t = 0; t < n; t++) {
        const float rel = t - catScroll;
        float a = alpha * (t == selCategory ? 1.0f : 0.4f);
        // Tabs beyond the four shown fade over the width of one tab: at 3.25 a tab keeps three
        // quarters of its strength, and at 4 it is gone and cannot be clicked.
        if (rel < 0 || rel > 3) a *= std::max(0.0f, 1 - std::fabs(rel < 0 ? rel : rel - 3));
        if (a <= 0) continue;
        const int c = categories[t];
        Vector2 v{at.X + 40 * scale + rel * gap, at.Y};
        // The table covers categories 0 to 7; any other number gets icon 8.
        InterfaceRender::DrawIcon(c >= 0 && c < 8 ? icons[c] : 8, v, 0.5f * scale, a);
        Rectangle hit{static_cast<int>(v.X - 16 * scale), static_cast<int>(v.Y - 16 * scale), static_cast<int>(32 * scale),
                      static_cast<int>(32 * scale)};
        if (mouse && hit.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y))) {
            InterfaceRender::DrawRect(hit, 0.3f * alpha, 1);
            // Reports the tab's position in the row, not its category, and writes only on a click,
            // so the caller's starting value stands otherwise.
            if (MouseMgr::isClick && clicked) *clicked = t;
        }
    }
    if (keyboard) {
        // The key cap just right of the last tab shown.
        const float x = at.X + 40 * scale + (std::min(n, 4) - 1) * gap + 22 * scale;
        // The cap is sized to the measured name with 7 units of padding on each side, so longer
        // key names widen it.
        const float w = Text::GetStringSpace(rb, 0.4f * 0.8f * scale, 0, Text::REPLACE_ICONS_NONE);
        InterfaceRender::DrawRect(Rectangle{static_cast<int>(x), static_cast<int>(at.Y - 14 * scale),
                                            static_cast<int>(w + 14 * scale), static_cast<int>(28 * scale)},
                                  0.6f * alpha, 1);
        Text::DrawText(rb, Vector2{x + 7 * scale, at.Y}, Color{1, 1, 0.6f, alpha}, 0.4f * scale, Text::ALIGN_LEFT);
    } else {
        // Counting at most four tabs keeps the button beside the visible ones, however many
        // categories there are.
        Text::DrawText(rb, Vector2{at.X + 80 * scale + std::min(n, 4) * gap, at.Y}, Color{1, 1, 1, alpha}, 0.5f * scale,
                       Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
}
