/*
 * Keeps one player's item slots in step with what depends on them: the worn and quick-use
 * references in the character's equipment, the rune flags and the open picker list. Equipment
 * refers to items by slot index, so slots are emptied in place and never shifted. Adding merges
 * into a stack or claims the first free slot and clears old references to that index; using items
 * up empties the slot and refreshes the picker. Equipped marks are updated lazily, through a flag
 * that is raised first and handled in one later pass.
 */
#include "world/player/PlayerInv.h"

#include <algorithm>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "content/Materials.h"
#include "content/Rings.h"
#include "world/map/AldreneMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/online/Achievements.h"
#include "content/Catalogs.h"

namespace {

// Relies on the ammunition types being numbered in one unbroken run from TYPE_ARROW to
// TYPE_FLINT_SHOT; a type placed between them counts as ammunition too.
bool IsAmmo(const LootDef& d) {
    return d.category == LootCatalog::CATEGORY_CONSUMABLE && d.type >= Consumables::TYPE_ARROW &&
           d.type <= Consumables::TYPE_FLINT_SHOT;
}

bool Stacks(int category) {
    return category == LootCatalog::CATEGORY_CONSUMABLE || category == LootCatalog::CATEGORY_MATERIALS;
}

}  // namespace

CharEquipment* PlayerInv::Equip() const { return p ? p->GetEquipment() : nullptr; }

void PlayerInv::Reset() {
    for (auto& s : inventory) s.reset();
    needsRefreshEquipped = false;
    UpdateInventoryPicker();
}

// Only the slots are copied; the owner, the cursor and the screen state stay this player's own.
// The runes are rebuilt with a null item, so a copied inventory awards no achievement.
void PlayerInv::CopyFrom(const PlayerInv& other) {
    inventory = other.inventory;
    UpdateRunes(nullptr);
    UpdateInventoryPicker();
}

int PlayerInv::Occupied() const {
    return static_cast<int>(std::count_if(inventory.begin(), inventory.end(), [](const auto& s) { return s.has_value(); }));
}

// Items that may still be added past ITEM_LIMIT, into the last 50 slots. A new kind of item that
// must not be refused by a crowded inventory belongs in this switch.
bool PlayerInv::Exempt(const LootDef& d) const {
    switch (d.category) {
    case LootCatalog::CATEGORY_KEYS: return true;
    case LootCatalog::CATEGORY_RING: return d.type == Rings::TYPE_RUNE;
    case LootCatalog::CATEGORY_SHIELD: return d.type == LootDef::SHIELD_TYPE_1H_HACK;
    case LootCatalog::CATEGORY_CONSUMABLE:
        return (d.flags >= Consumables::FLAGS_ICON_IRON && d.flags <= Consumables::FLAGS_ICON_BONES) ||
               d.flags == Consumables::FLAGS_COOP_BELL;
    case LootCatalog::CATEGORY_MATERIALS:
        return d.flags == Materials::FLAGS_BLACK_PEARL || d.flags == Materials::FLAGS_GRAY_PEARL;
    default: return false;
    }
}

// Stackable items first look for their own stack, which bypasses the item limit and the automatic
// selection because no new slot is used. The result is the slot index either way, or -1 when
// refused. The stack limits are checked by HasRoom, not here.
int PlayerInv::Add(const InvLoot& loot, bool autoSelect, int count) {
    if (Stacks(loot.category) && loot.catalogIdx >= 0) {
        for (int i = 0; i < TOTAL_SLOTS; i++) {
            auto& s = inventory[i];
            if (s && s->category == loot.category && s->catalogIdx == loot.catalogIdx) {
                // The sum is made in 64 bits so that it cannot overflow before the clamp. A
                // negative count can bring the stack down to 0, but the slot stays taken.
                s->count = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(s->count) + count, 0, INT32_MAX));
                return i;
            }
        }
    }
    const LootDef* def = loot.GetDef();
    // With 1024 slots the limit is 974: once that many are taken, only exempt items get in. An
    // item without a definition counts as ordinary.
    if (Occupied() >= ITEM_LIMIT && !(def && Exempt(*def)))
        return -1;
    int slot = -1;
    for (int i = 0; i < TOTAL_SLOTS && slot < 0; i++)
        if (!inventory[i]) slot = i;
    if (slot < 0)
        return -1;
    inventory[slot] = loot;
    inventory[slot]->count = count;
    inventory[slot]->equipped = false;

    // A worn slot still naming this index would equip the newcomer: clear it.
    if (CharEquipment* e = Equip()) {
        auto clear = [slot](CharEquipment::EquippedLoot& s) {
            // Only the catalog index is cleared, which is what marks a worn slot as empty; the
            // inventory index may stay behind.
            if (s.invIdx == slot) s.catalogIdx = -1;
        };
        for (auto* s : {&e->helm, &e->armor, &e->boots, &e->gloves}) clear(*s);
        for (auto& set : e->loadout)
            for (auto& s : set) clear(s);
        for (auto& s : e->consumable) clear(s);
        for (auto& s : e->incantation) clear(s);
        for (auto& s : e->ring) clear(s);
        // Ammunition and the consumable torch are kept out of the quick row; other new consumables
        // take its first empty entry.
        if (autoSelect && def && loot.category == LootCatalog::CATEGORY_CONSUMABLE && !IsAmmo(*def) &&
            !(def->type == Consumables::TYPE_QUICK_USE && def->flags == Consumables::FLAGS_TORCH_CONSUMABLE)) {
            // An item already in the row is not entered twice.
            bool inRow = std::any_of(e->consumable.begin(), e->consumable.end(),
                                     [&](const CharEquipment::EquippedLoot& s) { return s.catalogIdx == loot.catalogIdx; });
            if (!inRow) {
                for (CharEquipment::EquippedLoot& s : e->consumable) {
                    if (s.catalogIdx < 0) {
                        s.catalogIdx = loot.catalogIdx;
                        s.category = LootCatalog::CATEGORY_CONSUMABLE;
                        s.invIdx = slot;
                        break;
                    }
                }
                // The selection moves only if it is out of range or rests on an empty entry, so a
                // pickup does not change what the player has ready.
                int sel = e->selConsumable;
                if (sel < 0 || sel >= CharEquipment::CONSUMABLE_TOTAL || e->consumable[sel].catalogIdx < 0)
                    SelectNextConsumable(p ? p->GetCharacter() : nullptr);
            }
        }
    }
    UpdateRunes(&*inventory[slot]);
    UpdateInventoryPicker();
    return slot;
}

// Answers for the whole amount, with no partial fit: 95 held plus 4 gives 99 and fits, plus 5 does
// not. It looks at stack size only; whether a slot is free is decided by Add.
bool PlayerInv::HasRoom(const InvLoot& loot, int count) const {
    const LootDef* def = loot.GetDef();
    int limit = def && IsAmmo(*def) ? AMMO_STACK_LIMIT : STACK_LIMIT;
    if (Stacks(loot.category)) {
        for (const auto& s : inventory)
            if (s && s->category == loot.category && s->catalogIdx == loot.catalogIdx)
                return static_cast<int64_t>(s->count) + count <= limit;
    }
    return count <= limit;
}

// Finds a copy of the same weapon or armor already held. Other categories give -1, as does having
// none.
int PlayerInv::Match(const InvLoot& loot) const {
    if (loot.category != LootCatalog::CATEGORY_WEAPON && loot.category != LootCatalog::CATEGORY_ARMOR)
        return -1;
    for (int i = 0; i < TOTAL_SLOTS; i++)
        if (inventory[i] && inventory[i]->category == loot.category && inventory[i]->catalogIdx == loot.catalogIdx)
            return i;
    return -1;
}

// Returns true only when the slot was emptied, so false covers both a use that leaves some of the
// stack and a call on an empty or invalid slot.
bool PlayerInv::RemoveConsumable(int idx, Character*, bool removeAldreneItems) {
    if (idx < 0 || idx >= TOTAL_SLOTS || !inventory[idx] || inventory[idx]->count <= 0)
        return false;
    InvLoot& item = *inventory[idx];
    item.count--;
    if (item.count > 0)
        return false;
    // Such an item stays in its slot with a count of 0 and keeps its quick-row entry, unless the
    // caller asks for its removal. Further calls stop at the count check above.
    if (item.aldreneConsumableCreed > 0 && !removeAldreneItems)
        return false;
    if (CharEquipment* e = Equip()) {
        for (CharEquipment::EquippedLoot& s : e->consumable) {
            if (s.invIdx == idx) {
                s.catalogIdx = -1;
                s.invIdx = -1;
                break;
            }
        }
    }
    inventory[idx].reset();
    UpdateInventoryPicker();
    return true;
}

// Asking for more than the slot holds takes what is there: 5 from a stack of 3 empties it and
// returns true. Equipment references are left alone; Add clears them when the index is used again.
bool PlayerInv::TakeFromSlot(int idx, int n) {
    if (idx < 0 || idx >= TOTAL_SLOTS || !inventory[idx] || n <= 0)
        return false;
    inventory[idx]->count -= std::min(n, inventory[idx]->count);
    if (inventory[idx]->count > 0)
        return false;
    inventory[idx].reset();
    UpdateInventoryPicker();
    return true;
}

// Starts at the entry after the current one and wraps round. If no other entry is filled, the last
// step lands on the starting entry, so the selection stays where it was.
void PlayerInv::SelectNextConsumable(Character*) {
    CharEquipment* e = Equip();
    if (!e)
        return;
    int sel = std::clamp(e->selConsumable, 0, CharEquipment::CONSUMABLE_TOTAL - 1);
    for (int i = 0; i < CharEquipment::CONSUMABLE_TOTAL; i++) {
        sel = (sel + 1) % CharEquipment::CONSUMABLE_TOTAL;
        if (e->consumable[sel].catalogIdx > -1)
            break;
    }
    e->selConsumable = sel;
}

// Treats both rows as one ring, consumables at 0 to n-1 and incantations at n to 2n-1. With n = 6,
// a step right from 5 goes to 6, the first incantation, and a step left from 0 goes to 11, the
// last one. Empty entries are passed over, for at most one full turn.
bool PlayerInv::StepQuickRow(int dir) {
    CharEquipment* e = Equip();
    if (!e || dir == 0)
        return false;
    const int n = CharEquipment::CONSUMABLE_TOTAL;
    int selC = std::clamp(e->selConsumable, 0, n - 1), selI = std::clamp(e->selIncantation, 0, n - 1);
    int row = e->selectedUseRow == CharEquipment::SELECTED_USE_INCANTATION ? 1 : 0;
    // The starting values are kept unclamped, so correcting an index that was out of range also
    // counts as a change.
    int startC = e->selConsumable, startI = e->selIncantation, startRow = e->selectedUseRow;
    int pos = row == 0 ? selC : n + selI;
    for (int step = 0; step < 2 * n; step++) {
        // Adding 2n before the remainder keeps a step left from 0 from going negative.
        int next = (pos + (dir > 0 ? 1 : -1) + 2 * n) % (2 * n);
        if ((next < n) != (pos < n)) {
            // Into the other row: both selections take the entry's index.
            selC = selI = next % n;
        } else if (next < n) {
            selC = next;
        } else {
            selI = next - n;
        }
        pos = next;
        // The picker is shown even if the search ends up where it began; the sound and the scroll
        // need a real change.
        if (p) {
            p->usablePickerFrame = 3;
            p->auxPickerFrame.fill(0);
        }
        const CharEquipment::EquippedLoot& s = pos < n ? e->consumable[pos] : e->incantation[pos - n];
        if (s.catalogIdx > -1)
            break;
    }
    e->selConsumable = selC;
    e->selIncantation = selI;
    e->selectedUseRow = pos < n ? CharEquipment::SELECTED_USE_CONSUMABLE : CharEquipment::SELECTED_USE_INCANTATION;
    bool changed = startC != e->selConsumable || startI != e->selIncantation || startRow != e->selectedUseRow;
    if (changed) {
        Sound::PlaySnd("select");
        if (p) p->consumableScroll = dir > 0 ? 1.0f : -1.0f;
    }
    return changed;
}

// Any number of equipment changes in between cost a single pass over the slots. Without equipment
// every item is marked as not equipped.
void PlayerInv::UpdateEquipped() {
    if (!needsRefreshEquipped)
        return;
    needsRefreshEquipped = false;
    const CharEquipment* e = Equip();
    for (int i = 0; i < TOTAL_SLOTS; i++)
        if (inventory[i]) inventory[i]->equipped = e && e->IsEquippedLoot(i);
}

// Rebuilds the flags from the ring items held, so a lost rune disappears by itself. The argument
// is the item just added, or null when nothing new came in, and only matters for the achievements.
void PlayerInv::UpdateRunes(const InvLoot* invLoot) {
    if (!p)
        return;
    p->runes.fill(false);
    int count = 0;
    for (const auto& s : inventory) {
        if (!s || s->category != LootCatalog::CATEGORY_RING)
            continue;
        const LootDef* d = s->GetDef();
        // The flags value is used as an array index, so the range has to be tested first.
        if (d && d->type == Rings::TYPE_RUNE && d->flags >= 0 && d->flags < Player::TOTAL_RUNES) {
            p->runes[d->flags] = true;
            count++;
        }
    }
    // Runes are shared in co-op.
    if (GameStateManager::coopPlayerIdx >= 0 && GameStateManager::coopPlayerIdx != GameStateManager::mainPlayerIdx) {
        Player* main = PlayerMgr::GetMainPlayer();
        Player* coop = PlayerMgr::GetCoopPlayer();
        // Sharing runs from the main player to the co-op partner, whichever of the two is being
        // updated. The count was taken before this, so shared runes do not count towards an
        // achievement.
        if (p == coop && main)
            for (int i = 0; i < Player::TOTAL_RUNES; i++) p->runes[i] = p->runes[i] || main->runes[i];
        if (p == main && coop)
            for (int i = 0; i < Player::TOTAL_RUNES; i++) coop->runes[i] = coop->runes[i] || p->runes[i];
    }
    if (const LootDef* d = invLoot ? invLoot->GetDef() : nullptr;
        d && d->category == LootCatalog::CATEGORY_RING && d->type == Rings::TYPE_RUNE) {
        if (count == 1) Achievements::AwardAchievement(Achievements::ACHIEVEMENT_ONE_BRAND);
        if (count == 5) Achievements::AwardAchievement(Achievements::ACHIEVEMENT_ALL_BRANDS);
    }
}

// Adds up all stacks whose definition has this flags value; dice are left out even if their flags
// match.
int PlayerInv::PearlCount(int flags) const {
    int sum = 0;
    for (const auto& s : inventory) {
        if (!s || s->category != LootCatalog::CATEGORY_MATERIALS) continue;
        const LootDef* d = s->GetDef();
        if (d && d->flags == flags && d->type != Materials::TYPE_DICE) sum += s->count;
    }
    return sum;
}

// Takes all n from a single stack, or nothing at all. Stacks with fewer than n are skipped, not
// combined.
bool PlayerInv::UsePearl(int flags, int n) {
    for (auto& s : inventory) {
        if (!s || s->category != LootCatalog::CATEGORY_MATERIALS || s->count < n) continue;
        const LootDef* d = s->GetDef();
        if (!d || d->flags != flags || d->type == Materials::TYPE_DICE) continue;
        s->count -= n;
        if (s->count <= 0) {
            s.reset();
            UpdateInventoryPicker();
        }
        return true;
    }
    return false;
}

// Returns the first matching slot's count. That is the full amount for stackable items as long as
// they come in through Add, which merges them into one slot.
int PlayerInv::GetMaterialDefCount(int category, int catalogIdx) const {
    for (const auto& s : inventory)
        if (s && s->category == category && s->catalogIdx == catalogIdx) return s->count;
    return 0;
}

bool PlayerInv::UseMaterialDef(int category, int catalogIdx) {
    for (auto& s : inventory) {
        if (s && s->category == category && s->catalogIdx == catalogIdx) {
            if (--s->count <= 0) {
                s.reset();
                UpdateInventoryPicker();
            }
            return true;
        }
    }
    return false;
}

bool PlayerInv::HasKey(const std::string& key) const {
    return std::any_of(inventory.begin(), inventory.end(),
                       [&](const auto& s) { return s && s->category == LootCatalog::CATEGORY_KEYS && s->name == key; });
}

// The lookup uses the stored name, while the text returned comes from GetName. An empty string
// means the key is not held.
std::string PlayerInv::GetKeyName(const std::string& key) {
    for (auto& s : inventory)
        if (s && s->category == LootCatalog::CATEGORY_KEYS && s->name == key) return s->GetName();
    return "";
}

void PlayerInv::RemoveKeys() {
    for (auto& s : inventory)
        if (s && s->category == LootCatalog::CATEGORY_KEYS) s.reset();
    UpdateInventoryPicker();
}

bool PlayerInv::HasInvItem(const std::string& key) const {
    return std::any_of(inventory.begin(), inventory.end(), [&](const auto& s) { return s && s->name == key; });
}

// Needs the consumable row to be active and the player to have a level above 0 in that creed;
// otherwise -1.
int PlayerInv::GetEquippedCreed() const {
    const CharEquipment* e = Equip();
    if (!e || !p || e->selectedUseRow != CharEquipment::SELECTED_USE_CONSUMABLE)
        return -1;
    int sel = e->selConsumable;
    if (sel < 0 || sel >= CharEquipment::CONSUMABLE_TOTAL)
        return -1;
    const LootDef* d = Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(LootCatalog::CATEGORY_CONSUMABLE,
                                                                        e->consumable[sel].catalogIdx)
                                          : nullptr;
    // The flags value is both the result and the index into creedLevel, so this filter must come
    // before that lookup.
    if (!d || !((d->flags >= 1 && d->flags <= 6) || d->flags == 8))
        return -1;
    return p->creedLevel[d->flags] > 0 ? d->flags : -1;
}

// Beyond the selected item, this depends on place: the player's character must be in an Aldrene
// whose desecration timer has run out.
int PlayerInv::GetEquippedCreedusable() const {
    const CharEquipment* e = Equip();
    if (!e || !p || !Catalogs::lootCatalog || e->selectedUseRow != CharEquipment::SELECTED_USE_CONSUMABLE)
        return -1;
    const int sel = e->selConsumable;
    if (sel < 0 || sel >= CharEquipment::CONSUMABLE_TOTAL)
        return -1;
    const LootDef* d = Catalogs::lootCatalog->GetLoot(LootCatalog::CATEGORY_CONSUMABLE, e->consumable[sel].catalogIdx);
    if (!d || (d->flags != Consumables::FLAGS_BUFF_DARK && d->flags != Consumables::FLAGS_BUFF_ALDR_DARK))
        return -1;
    const Character* c = CharMgr::GetPlayerCharacter(p);
    const Aldrene* a = c ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
    return a && a->desecrationFrame <= 0 ? d->flags : -1;
}

// Ignores the selection and the player's levels: the first quick-row entry with flags from 1 to 9
// decides, so the order of the row matters.
int PlayerInv::GetSlottedCreed() const {
    const CharEquipment* e = Equip();
    if (!e || !Catalogs::lootCatalog)
        return -1;
    for (const CharEquipment::EquippedLoot& s : e->consumable) {
        const LootDef* d = Catalogs::lootCatalog->GetLoot(LootCatalog::CATEGORY_CONSUMABLE, s.catalogIdx);
        if (d && d->flags >= 1 && d->flags <= 9) return d->flags;
    }
    return -1;
}

// Finds the empty-hand item or creates it on first need. Searching first keeps repeated calls from
// filling slots with copies.
int PlayerInv::Get1HInvIdx() {
    for (int i = 0; i < TOTAL_SLOTS; i++) {
        const LootDef* d = inventory[i] ? inventory[i]->GetDef() : nullptr;
        if (d && d->category == LootCatalog::CATEGORY_SHIELD && d->type == LootDef::SHIELD_TYPE_1H_HACK) return i;
    }
    InvLoot hand;
    hand.InitFromName("shield_1h");
    if (hand.catalogIdx < 0)
        return -1;
    // A full inventory gives -1: the empty hand then parries with nothing.
    return Add(hand, false, 1);
}

// An index out of range or an empty slot gives null, so callers may pass -1.
const LootDef* PlayerInv::GetLootFromIdx(int slot) const {
    const InvLoot* s = Slot(slot);
    return s ? s->GetDef() : nullptr;
}

int PlayerInv::LoadoutItemToLoadoutIdx(int item) {
    if (item >= 4 && item <= 6) return 0;
    if (item >= 7 && item <= 9) return 1;
    return -1;
}

int PlayerInv::LoadoutItemToSlotIdx(int item) {
    if (item == 4 || item == 7) return 0;
    if (item == 5 || item == 8) return 1;
    if (item == 6 || item == 9) return 2;
    return -1;
}

// The inverse of the two mappings above: column 1, row 2 gives item 9, which maps back to loadout
// 1, slot 2. Any point outside the two loadouts falls back to item 4.
int PlayerInv::LoadoutItemFromPoint(int column, int row) {
    if (row < 0 || row > 2) return 4;
    if (column == 0) return 4 + row;
    if (column == 1) return 7 + row;
    return 4;
}
