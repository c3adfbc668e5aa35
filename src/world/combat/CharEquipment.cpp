/*
 * Keeps what a character wears and holds, and answers what that gear lets it do. A slot names a
 * catalog entry by category and index, and for players also an inventory entry. Non-players are
 * filled by item name from their MonsterDef; players go through PlayerLink, which is told to
 * refresh after a slot changes. The attack, block, buff and spell cost queries combine the main
 * weapon's type with what lies in the other loadout slots. Looks and gear can also be packed into
 * a short string and read back with checks.
 */
#include "world/combat/CharEquipment.h"

#include <string>

#include "world/character/Character.h"
#include "world/combat/PlayerLink.h"
#include "content/BeardCatalog.h"
#include "content/HairCatalog.h"
#include "content/LootCatalog.h"
#include "content/Magic.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "content/Catalogs.h"

namespace {

// Ammunition types (category 4).
constexpr int AMMO_TYPE_ARROW = 1;
constexpr int AMMO_TYPE_BOLT = 2;
constexpr int AMMO_TYPE_SHOT = 3;

// Armour flags whose second body shape wears a second sheet.
bool WearsSecondSheet(int flags) {
    return flags == 3 || flags == 6 || flags == 8 || flags == 10 || flags == 13 || flags == 15 || flags == 16;
}

// Gives 0 when the catalog is not there or the category is out of range, which makes ValidOrEmpty
// turn every index into -1.
int CategorySize(int category) {
    const LootCatalog* cat = Catalogs::lootCatalog;
    if (!cat || category < 0 || category >= LootCatalog::TOTAL_CATEGORIES)
        return 0;
    return static_cast<int>(cat->category[category].loot.size());
}

// An index that must name an entry of the category, or -1 for none.
int ValidOrEmpty(int idx, int category) {
    return idx >= 0 && idx < CategorySize(category) ? idx : -1;
}

// Looks fall back to entry 0 instead of -1, so a stored "none" also reads back as 0.
int ValidOrZero(int idx, int size) {
    return idx >= 0 && idx < size ? idx : 0;
}

}  // namespace

// ---- EquippedLoot ----------------------------------------------------------

void CharEquipment::EquippedLoot::SetForNPC(int cat, std::string_view item) {
    // An empty name empties the slot. A name that is not found leaves the slot as it was, so
    // callers that want it empty must clear it first.
    if (item.empty()) {
        catalogIdx = -1;
        invIdx = -1;
        return;
    }
    const LootCatalog* catalog = Catalogs::lootCatalog;
    if (!catalog)
        return;
    // Only the part before the first slash is looked up: "name/rest" searches for "name".
    size_t slash = item.find('/');
    if (slash != std::string_view::npos)
        item = item.substr(0, slash);
    // A negative category searches all of them in ascending order and the first match wins, so a
    // name found in two categories resolves to the lower one.
    int first = cat, last = cat;
    if (cat < 0) {
        first = 0;
        last = LootCatalog::TOTAL_CATEGORIES - 1;
    }
    if (first < 0 || last >= LootCatalog::TOTAL_CATEGORIES)
        return;
    for (int k = first; k <= last; ++k) {
        int idx = catalog->GetLootIdx(k, item);
        if (idx >= 0) {
            catalogIdx = idx;
            category = k;
            invIdx = -1;
            return;
        }
    }
}

void CharEquipment::EquippedLoot::SetFromInventory(int invIndex, Character* c) {
    if (!c || c->playerIdx < 0)
        return;
    int cat = -1, idx = -1;
    // The lookup writes to locals, so a failed one leaves the slot untouched. The fields must be
    // set before RefreshEquipped, which then works from the new contents.
    if (!PlayerLink::InvLootRef(*c, invIndex, cat, idx))
        return;
    invIdx = invIndex;
    category = cat;
    catalogIdx = idx;
    PlayerLink::RefreshEquipped(*c);
}

void CharEquipment::EquippedLoot::Remove(Character* c) {
    Clear();
    if (c && c->playerIdx >= 0)
        PlayerLink::RefreshEquipped(*c);
}

void CharEquipment::EquippedLoot::SetAndAddToInventory(int cat, std::string_view item, Character* c, bool canDupe) {
    if (!c || c->playerIdx < 0 || !Catalogs::lootCatalog)
        return;
    int count = 1;
    std::string_view name = LootCatalog::ParseKey(item, count);
    const LootCatalog& catalog = *Catalogs::lootCatalog;
    int foundCat = -1, foundIdx = -1;
    // A negative category searches the whole catalog. Each failure returns before AddToInventory,
    // so an unknown name neither adds an item nor changes the slot.
    if (cat < 0) {
        if (!catalog.FindLoot(name, foundCat, foundIdx))
            return;
    } else if (cat < LootCatalog::TOTAL_CATEGORIES) {
        foundIdx = catalog.GetLootIdx(cat, name);
        foundCat = cat;
        // Starting kits name spells in the consumable rows.
        if (foundIdx < 0 && cat == LootCatalog::CATEGORY_CONSUMABLE) {
            foundIdx = catalog.GetLootIdx(LootCatalog::CATEGORY_MAGIC, name);
            foundCat = LootCatalog::CATEGORY_MAGIC;
        }
        if (foundIdx < 0)
            return;
    } else {
        return;
    }
    int inv = PlayerLink::AddToInventory(*c, foundCat, foundIdx, count, canDupe);
    catalogIdx = foundIdx;
    category = foundCat;
    invIdx = inv;
    PlayerLink::RefreshEquipped(*c);
}

// ---- CharEquipment ---------------------------------------------------------

void CharEquipment::Reset() {
    // Empties gear, selections and pending uses. The looks, the creed and the active flag are not
    // touched here.
    helm.Clear();
    armor.Clear();
    gloves.Clear();
    boots.Clear();
    for (auto& set : loadout)
        for (auto& s : set)
            s.Clear();
    for (auto& s : consumable)
        s.Clear();
    for (auto& s : incantation)
        s.Clear();
    for (auto& s : ring)
        s.Clear();
    twoHanded = {};
    loadoutIdx = 0;
    selConsumable = selIncantation = 0;
    selectedUseRow = SELECTED_USE_CONSUMABLE;
    useConsumable = useIncantation = useUseRow = usePickerConsumableInvIdx = -1;
}

bool CharEquipment::IsPlayer() const {
    return c && c->playerIdx >= 0;
}

// Demands the full EQUIPPABLE_TRUE, so an item that can be used only with two hands fails.
// CanAttack asks PlayerLink directly where it needs that middle result.
bool CharEquipment::Equippable(const LootDef& def) const {
    return c && PlayerLink::Equippable(*c, def) == LootDef::EQUIPPABLE_TRUE;
}

// Ammunition needs a consumable known to the catalog, a link to an inventory entry and a count
// above zero; a slot filled by catalog index alone has none.
bool CharEquipment::HasAmmo(const EquippedLoot& slot) const {
    if (slot.category != LootCatalog::CATEGORY_CONSUMABLE || !GetDef(slot.category, slot.catalogIdx))
        return false;
    return c && slot.invIdx >= 0 && PlayerLink::InvCount(*c, slot.invIdx) > 0;
}

const LootDef* CharEquipment::GetDef(int category, int catalogIdx) {
    const LootCatalog* catalog = Catalogs::lootCatalog;
    return catalog ? catalog->GetLoot(category, catalogIdx) : nullptr;
}

const LootDef* CharEquipment::GetMainWeapon(int set) const {
    return GetDef(LootCatalog::CATEGORY_WEAPON, loadout[Clamp01(set)][LOADOUT_WEAPON].catalogIdx);
}

// A weapon held off-hand is stored in the shield slot as its weapon index plus
// LOADOUT_OFFHAND_WEAP_IDX. With that base at 128, a value of 133 means weapon 5, and lower values
// give null.
const LootDef* CharEquipment::GetOffhandWeapon() const {
    int v = Slot(LOADOUT_SHIELD).catalogIdx;
    return v >= LOADOUT_OFFHAND_WEAP_IDX ? GetDef(LootCatalog::CATEGORY_WEAPON, v - LOADOUT_OFFHAND_WEAP_IDX)
                                         : nullptr;
}

// The slot can also hold arrows or spells, so the category is checked; otherwise their indexes
// would be looked up as shields.
const LootDef* CharEquipment::GetShield() const {
    const EquippedLoot& s = Slot(LOADOUT_SHIELD);
    if (s.catalogIdx >= LOADOUT_OFFHAND_WEAP_IDX || s.category != LootCatalog::CATEGORY_SHIELD)
        return nullptr;
    return GetDef(LootCatalog::CATEGORY_SHIELD, s.catalogIdx);
}

const LootDef* CharEquipment::GetArmorDef(int type) const {
    const EquippedLoot* s = type == 0 ? &helm : type == 1 ? &armor : type == 2 ? &gloves : type == 3 ? &boots : nullptr;
    return s ? GetDef(LootCatalog::CATEGORY_ARMOR, s->catalogIdx) : nullptr;
}

bool CharEquipment::HasRing(int flag) const {
    for (const auto& r : ring) {
        const LootDef* d = GetDef(LootCatalog::CATEGORY_RING, r.catalogIdx);
        if (d && d->type == Rings::TYPE_RING && d->flags == flag)
            return true;
    }
    return false;
}

void CharEquipment::SetForNPC(const MonsterDef& mDef) {
    // Cleared first because the name lookup leaves a slot alone when it finds nothing; a reused
    // character would otherwise keep its former piece.
    for (EquippedLoot* s : {&helm, &armor, &gloves, &boots})
        s->catalogIdx = -1;
    for (auto& set : loadout)
        for (auto& s : set)
            s.catalogIdx = -1;
    armor.SetForNPC(LootCatalog::CATEGORY_ARMOR, mDef.armor);
    helm.SetForNPC(LootCatalog::CATEGORY_ARMOR, mDef.helm);
    gloves.SetForNPC(LootCatalog::CATEGORY_ARMOR, mDef.gloves);
    boots.SetForNPC(LootCatalog::CATEGORY_ARMOR, mDef.boots);
    loadout[0][LOADOUT_SHIELD].SetForNPC(LootCatalog::CATEGORY_SHIELD, mDef.shield);
    loadout[0][LOADOUT_WEAPON].SetForNPC(LootCatalog::CATEGORY_WEAPON, mDef.weapon);
    loadoutIdx = 0;
    twoHanded[0] = false;
    hair = mDef.hair;
    hairColor = mDef.hairColor;
    beard = mDef.beard;
    beardColor = mDef.beardColor;
    skinClass = mDef.skinClass;
    skinIdx = mDef.skinIdx;
    eyeColor = mDef.eyes;
    // The active flag also changes answers elsewhere: Crossbow and the spell discounts require it,
    // and CharBuffs reads CHAR_BUFF_ALL as the golden buff when it is set.
    active = true;
}

// Copies gear, selections and grip, but not the looks, the active flag or the pending uses. The
// picker's inventory index is dropped instead of copied.
void CharEquipment::CopyFrom(const CharEquipment& e) {
    helm = e.helm;
    armor = e.armor;
    gloves = e.gloves;
    boots = e.boots;
    loadout = e.loadout;
    consumable = e.consumable;
    incantation = e.incantation;
    ring = e.ring;
    twoHanded = e.twoHanded;
    selConsumable = e.selConsumable;
    selIncantation = e.selIncantation;
    selectedUseRow = e.selectedUseRow;
    loadoutIdx = e.loadoutIdx;
    usePickerConsumableInvIdx = -1;
}

// A weapon is two-handed when the shield slot is empty or holds a consumable, as with a bow and
// its arrows. A spell in that slot makes it one-handed.
void CharEquipment::SetTwoHandeds() {
    for (int i = 0; i < LOADOUT_TOTAL; ++i) {
        const EquippedLoot& off = loadout[i][LOADOUT_SHIELD];
        bool hasMain = loadout[i][LOADOUT_WEAPON].catalogIdx > -1;
        twoHanded[i] = hasMain && (off.catalogIdx < 0 || off.category == LootCatalog::CATEGORY_CONSUMABLE);
    }
}

// Looks for an inventory index in every slot of both loadouts. The catalog test keeps a slot whose
// catalogIdx was set to -1 from matching through a leftover invIdx.
bool CharEquipment::IsEquippedLoot(int s) const {
    auto worn = [s](const EquippedLoot& e) { return e.catalogIdx > -1 && e.invIdx == s; };
    for (const EquippedLoot* e : {&helm, &armor, &gloves, &boots})
        if (worn(*e))
            return true;
    for (const auto& e : ring)
        if (worn(e))
            return true;
    for (const auto& e : consumable)
        if (worn(e))
            return true;
    for (const auto& e : incantation)
        if (worn(e))
            return true;
    for (const auto& set : loadout)
        for (const auto& e : set)
            if (worn(e))
                return true;
    return false;
}

bool CharEquipment::IsContentLoaded() const {
    // A sheet that does not exist counts as ready, so a missing texture cannot hold the answer at
    // false.
    auto sheetReady = [](int texIdx) {
        XTexture* t = Textures::Get(texIdx);
        return !t || t->IsLoaded();
    };
    bool ok = true;
    if (const LootDef* a = GetArmorDef(1)) {
        // The call stands to the left of && on purpose of order: with ok first, short-circuiting
        // would skip the remaining lookups as soon as one sheet was not ready.
        ok = sheetReady(a->texIdx) && ok;
        if (WearsSecondSheet(a->flags) && skinClass == 1)
            ok = sheetReady(a->texIdx2) && ok;
    }
    for (int type : {3, 0, 2})
        if (const LootDef* d = GetArmorDef(type))
            ok = sheetReady(d->texIdx) && ok;
    // The looks drawn over the head: catalog index 0 means no sheet.
    auto lookReady = [&](int texIdx) {
        if (texIdx > 0)
            ok = sheetReady(texIdx) && ok;
    };
    if (beard >= 0 && beard < BeardCatalog::TOTAL_BEARDS)
        lookReady(BeardCatalog::beardType[beard].textureIdx);
    lookReady(HairCatalog::eyebrowTexIdx);
    if (hair >= 0 && hair < HairCatalog::TOTAL_HAIR)
        lookReady(HairCatalog::hairType[hair].textureIdx);
    return ok;
}

bool CharEquipment::HasSwordShieldLoadout(int idx) const {
    const LootDef* w = GetMainWeapon(idx);
    // Empty hands count as a sword and shield loadout, so callers that need a real weapon have to
    // test for it themselves, as CanBuff does. A gunblade counts unless its shield slot holds a
    // consumable.
    if (!w)
        return true;
    switch (w->type) {
    case LootDef::WEAP_TYPE_BOW:
    case LootDef::WEAP_TYPE_CROSSBOW:
    case LootDef::WEAP_TYPE_STAFF:
    case LootDef::WEAP_TYPE_FLINTLOCK:
    case LootDef::WEAP_TYPE_TORCH:
        return false;
    case LootDef::WEAP_TYPE_GUNBLADE:
        return loadout[Clamp01(idx)][LOADOUT_SHIELD].category != LootCatalog::CATEGORY_CONSUMABLE;
    default:
        return true;
    }
}

// True for any weapon held off-hand, with no check of its type.
bool CharEquipment::Crossbow() const {
    return active && Slot(LOADOUT_SHIELD).catalogIdx >= LOADOUT_OFFHAND_WEAP_IDX;
}

bool CharEquipment::CanAttack(int attackIdx) const {
    const LootDef* w = GetMainWeapon();
    // Non-players and empty hands are never refused; the rules below are for an armed player.
    // Attack 0 draws on loadout slot 1 and attack 1 on slot 2.
    if (!IsPlayer() || !w)
        return true;
    switch (PlayerLink::GetChallenge(*c, PlayerLink::CHALLENGE_LOADOUT)) {
    case 0:
        if (w->type != LootDef::WEAP_TYPE_STAFF && w->type != LootDef::WEAP_TYPE_WAND)
            return false;
        break;
    case 1:
        if (w->name != "mace_pot")
            return false;
        break;
    case 2:
        if (w->name != "spear_oar")
            return false;
        break;
    default:
        break;
    }
    int e = PlayerLink::Equippable(*c, *w);
    bool validIdx = attackIdx == 0 || attackIdx == 1;
    // A bow must be fully equippable and the slot for this attack must hold ammunition; the
    // two-hand result is not enough here.
    if (w->type == LootDef::WEAP_TYPE_BOW) {
        return validIdx && HasAmmo(Slot(attackIdx + 1)) && e == LootDef::EQUIPPABLE_TRUE;
    }
    // A staff passes with the two-hand result too, but the spell in the matching slot must be
    // fully equippable.
    if (w->type == LootDef::WEAP_TYPE_STAFF) {
        if (!validIdx || e == LootDef::EQUIPPABLE_FALSE)
            return false;
        const LootDef* spell = GetDef(LootCatalog::CATEGORY_MAGIC, Slot(attackIdx + 1).catalogIdx);
        return spell && Equippable(*spell);
    }
    if (e == LootDef::EQUIPPABLE_FALSE)
        return false;
    // Held in both hands, a gunblade's attack 1 uses the ammunition in the shield slot, not in
    // slot 2. With that slot empty it is allowed only during the "dlattack" animation; with
    // ammunition chosen, at least one must be left.
    if (w->type == LootDef::WEAP_TYPE_GUNBLADE && TwoHanded() && attackIdx == 1) {
        const EquippedLoot& ammo = Slot(LOADOUT_SHIELD);
        if (ammo.catalogIdx < 0)
            return c->anim.animName == "dlattack";
        if (ammo.invIdx < 0 || PlayerLink::InvCount(*c, ammo.invIdx) <= 0)
            return false;
    }
    if (e == LootDef::EQUIPPABLE_TWO_HAND)
        return TwoHanded();
    return true;
}

bool CharEquipment::CanOffhandAttack() const {
    int v = Slot(LOADOUT_SHIELD).catalogIdx;
    // A value of exactly 128 (the first weapon held off-hand) passes like a
    // shield slot, as the off-hand rule has always read.
    if (!IsPlayer() || v <= LOADOUT_OFFHAND_WEAP_IDX)
        return true;
    const LootDef* w = GetDef(LootCatalog::CATEGORY_WEAPON, v - LOADOUT_OFFHAND_WEAP_IDX);
    if (!w)
        return true;
    // Slot 2 serves the off-hand weapon: ammunition for a crossbow or flintlock, a spell for a
    // wand. The wand checks the category because the slot may hold something else.
    const EquippedLoot& s2 = Slot(2);
    switch (w->type) {
    case LootDef::WEAP_TYPE_CROSSBOW:
    case LootDef::WEAP_TYPE_FLINTLOCK:
        return HasAmmo(s2) && Equippable(*w);
    case LootDef::WEAP_TYPE_TORCH:
        return false;
    case LootDef::WEAP_TYPE_WAND: {
        const LootDef* spell = s2.category == LootCatalog::CATEGORY_MAGIC
                                   ? GetDef(LootCatalog::CATEGORY_MAGIC, s2.catalogIdx)
                                   : nullptr;
        return spell && s2.invIdx >= 0 && Equippable(*w) && Equippable(*spell);
    }
    default:
        return true;
    }
}

bool CharEquipment::CanBlock() const {
    // The shield slot matters only to a player with a sword and shield loadout. Non-players pass,
    // and players with other loadouts are bound by the blocking challenge alone.
    bool player = IsPlayer();
    bool noBlocking = player && PlayerLink::GetChallenge(*c, PlayerLink::CHALLENGE_BLOCKING) == 0;
    if (player && HasSwordShieldLoadout()) {
        if (noBlocking)
            return false;
        int v = Slot(LOADOUT_SHIELD).catalogIdx;
        if (v >= LOADOUT_OFFHAND_WEAP_IDX || v >= CategorySize(LootCatalog::CATEGORY_SHIELD))
            return false;
        // An empty shield slot still blocks, while an off-hand weapon or an index past the shield
        // category does not.
        if (v < 0)
            return true;
        const LootDef* shield = GetDef(LootCatalog::CATEGORY_SHIELD, v);
        // After logging, this case goes on to the last return, which gives true because the
        // blocking challenge was ruled out above.
        if (!shield) {
            GameConsole::WriteLine("CanBlock: shield slot " + std::to_string(v) + " has no catalog entry");
        } else {
            int challenge = PlayerLink::GetChallenge(*c, PlayerLink::CHALLENGE_LOADOUT);
            if (challenge >= 0 && challenge <= 2)
                return false;
            return Equippable(*shield);
        }
    }
    return !noBlocking;
}

bool CharEquipment::CanBuff() const {
    // Loadouts outside the sword and shield group pass at once. The others need a main weapon from
    // the inventory, and a player's weapon must not already be elemental.
    if (!HasSwordShieldLoadout())
        return true;
    const EquippedLoot& main = Slot(LOADOUT_WEAPON);
    if (!GetMainWeapon() || main.invIdx < 0)
        return false;
    if (IsPlayer() && PlayerLink::InvElemental(*c, main.invIdx))
        return false;
    return true;
}

float CharEquipment::GetSpellCost(const Character* caster, int spellIdx) const {
    (void)caster;
    // Spell 0 sits in loadout slot 1 and spell 1 in slot 2. A staff or wand in the main hand
    // serves both; an off-hand wand serves spell 1 only, so spell 0 beside it costs 0.
    if (spellIdx != 0 && spellIdx != 1)
        return 0;
    bool cheapMagic = active && HasRing(Rings::RING_CHEAP_MAGIC);
    bool cheapPrayers = active && HasRing(Rings::RING_CHEAP_PRAYERS);
    const LootDef* w = GetMainWeapon();
    if (w && (w->type == LootDef::WEAP_TYPE_STAFF || w->type == LootDef::WEAP_TYPE_WAND)) {
        const LootDef* spell = GetDef(LootCatalog::CATEGORY_MAGIC, Slot(spellIdx + 1).catalogIdx);
        return spell ? Magic::GetCost(*spell, cheapMagic, cheapPrayers) : 0.0f;
    }
    if (spellIdx == 1) {
        const LootDef* off = GetOffhandWeapon();
        if (off && off->type == LootDef::WEAP_TYPE_WAND) {
            const LootDef* spell = GetDef(LootCatalog::CATEGORY_MAGIC, Slot(2).catalogIdx);
            return spell ? Magic::GetCost(*spell, cheapMagic, cheapPrayers) : 0.0f;
        }
    }
    return 0;
}

bool CharEquipment::CanEquipLootInLoadoutSlot(int set, int slot, const LootDef& def) const {
    if (set < 0 || set >= LOADOUT_TOTAL || slot < 0 || slot >= LOADOUT_ITEMS)
        return false;
    // 1 stands for any main hand other than a bow or staff, an empty one included. Those two claim
    // slots 1 and 2 for arrows or spells, which is why the rules below split on it.
    int w = 1;
    if (const LootDef* main = GetMainWeapon(set)) {
        if (main->type == LootDef::WEAP_TYPE_BOW)
            w = LootDef::WEAP_TYPE_BOW;
        else if (main->type == LootDef::WEAP_TYPE_STAFF)
            w = LootDef::WEAP_TYPE_STAFF;
    }
    int o = -1;
    int v = loadout[set][LOADOUT_SHIELD].catalogIdx;
    if (v >= LOADOUT_OFFHAND_WEAP_IDX) {
        if (const LootDef* off = GetDef(LootCatalog::CATEGORY_WEAPON, v - LOADOUT_OFFHAND_WEAP_IDX)) {
            if (off->type == LootDef::WEAP_TYPE_CROSSBOW || off->type == LootDef::WEAP_TYPE_FLINTLOCK ||
                off->type == LootDef::WEAP_TYPE_WAND)
                o = off->type;
        }
    }
    // Kept apart from the type above, which stays -1 for an off-hand weapon of another kind or one
    // not in the catalog; a charm is refused in those cases too.
    bool offhandWeapon = v >= LOADOUT_OFFHAND_WEAP_IDX;
    auto isOffhandType = [](int t) {
        return t == LootDef::WEAP_TYPE_CROSSBOW || t == LootDef::WEAP_TYPE_FLINTLOCK || t == LootDef::WEAP_TYPE_WAND;
    };
    switch (def.category) {
    case LootCatalog::CATEGORY_RING:
        return def.type == Rings::TYPE_CHARM && slot == 2 && w == 1 && !offhandWeapon;
    case LootCatalog::CATEGORY_SHIELD:
        return slot == 1 && w == 1;
    case LootCatalog::CATEGORY_WEAPON:
        if (w == 1)
            return isOffhandType(def.type) ? slot == 1 : slot == 0;
        return slot == 0 && !isOffhandType(def.type);
    case LootCatalog::CATEGORY_MAGIC: {
        bool spell = def.type == Magic::TYPE_ELEMENTAL_SPELL || def.type == Magic::TYPE_BLOOD_SPELL ||
                     def.type == Magic::TYPE_HOLY_SPELL;
        if (!spell)
            return false;
        // The wand itself fills slot 1, leaving only slot 2 for a spell. A staff is in slot 0, so
        // both other slots are open.
        if (o == LootDef::WEAP_TYPE_WAND)
            return slot == 2;
        return w == LootDef::WEAP_TYPE_STAFF && (slot == 1 || slot == 2);
    }
    case LootCatalog::CATEGORY_CONSUMABLE:
        if (o == LootDef::WEAP_TYPE_CROSSBOW)
            return def.type == AMMO_TYPE_BOLT && slot == 2;
        if (o == LootDef::WEAP_TYPE_FLINTLOCK)
            return def.type == AMMO_TYPE_SHOT && slot == 2;
        if (w == LootDef::WEAP_TYPE_BOW)
            return def.type == AMMO_TYPE_ARROW && (slot == 1 || slot == 2);
        return false;
    default:
        return false;
    }
}

// Tries set 0 before set 1 and slot 1 before slot 2, and returns the set in X and the slot in Y.
// Slot 0 is not tried.
Point CharEquipment::GetAvailableLoadoutSlot(const LootDef& def) const {
    for (int set = 0; set < LOADOUT_TOTAL; ++set)
        for (int slot = 1; slot <= 2; ++slot)
            if (CanEquipLootInLoadoutSlot(set, slot, def))
                return {set, slot};
    return {-1, -1};
}

Point CharEquipment::GetNextAvailableLoadoutSlot(int set, int slot, const LootDef& def) const {
    // Walks slot by slot into the following set without wrapping round. When nothing further on
    // fits, the starting place comes back, so a caller sees no movement. The loop ends because the
    // set number must at last leave its range.
    int s = set, k = slot;
    while (true) {
        if (++k >= LOADOUT_ITEMS) {
            k = 0;
            ++s;
        }
        if (s >= LOADOUT_TOTAL || s < 0)
            return {set, slot};
        if (CanEquipLootInLoadoutSlot(s, k, def))
            return {s, k};
    }
}

Point CharEquipment::GetPreviousAvailableLoadoutSlot(int set, int slot, const LootDef& def) const {
    int s = set, k = slot;
    while (true) {
        if (--k < 0) {
            k = LOADOUT_ITEMS - 1;
            --s;
        }
        if (s < 0 || s >= LOADOUT_TOTAL)
            return {set, slot};
        if (CanEquipLootInLoadoutSlot(s, k, def))
            return {s, k};
    }
}

// ---- Appearance string -----------------------------------------------------

std::u16string CharEquipment::Int16ToString(int value) {
    // Writes two base-212 digits, each raised by 32 to stay clear of control characters. 500 gives
    // 2 and 76, stored as 34 and 108. 44944 is 212 squared, so larger values wrap round; a
    // negative value would fall below 32, so callers pass zero or more.
    int v = value % 44944;
    std::u16string s;
    s.push_back(static_cast<char16_t>(32 + v / 212));
    s.push_back(static_cast<char16_t>(32 + v % 212));
    return s;
}

// The position counts characters, not fields. An incomplete pair gives 0, but the characters
// themselves are not checked, so the result can lie outside any catalog and has to be validated by
// the caller.
int CharEquipment::StringToInt16(std::u16string_view s, int at) {
    if (at < 0 || at + 1 >= static_cast<int>(s.size()))
        return 0;
    return (static_cast<int>(s[at]) - 32) * 212 + (static_cast<int>(s[at + 1]) - 32);
}

std::u16string CharEquipment::SerializeToString() const {
    // The order is the format: InitFromString reads these fields by number. Adding 1 turns the
    // empty index -1 into 0, which can be encoded. The creed is written without it and read back
    // the same way.
    const int values[APPEARANCE_FIELDS] = {
        hair + 1,
        hairColor + 1,
        beard + 1,
        beardColor + 1,
        skinIdx + 1,
        skinClass + 1,
        eyeColor + 1,
        helm.catalogIdx + 1,
        armor.catalogIdx + 1,
        gloves.catalogIdx + 1,
        boots.catalogIdx + 1,
        Slot(LOADOUT_WEAPON).catalogIdx + 1,
        Slot(LOADOUT_SHIELD).catalogIdx + 1,
        propCreed,
    };
    std::u16string s;
    for (int v : values)
        s += Int16ToString(v);
    return s;
}

void CharEquipment::InitFromString(std::u16string_view s) {
    // A string too short for the looks and gear changes nothing but the creed.
    if (static_cast<int>(s.size()) < APPEARANCE_MIN_LENGTH) {
        propCreed = 0;
        return;
    }
    // The gear below goes into set 0, so that set must be the selected one.
    loadoutIdx = 0;
    auto field = [s](int i) { return StringToInt16(s, i * 2) - 1; };
    // The string comes from other players: every index is checked at both
    // ends before anything draws or looks it up.
    hair = ValidOrZero(field(0), TOTAL_HAIR);
    hairColor = ValidOrZero(field(1), TOTAL_HAIR_COLOR);
    beard = ValidOrZero(field(2), TOTAL_BEARDS);
    beardColor = ValidOrZero(field(3), TOTAL_HAIR_COLOR);
    skinIdx = ValidOrZero(field(4), TOTAL_SKINS);
    skinClass = ValidOrZero(field(5), TOTAL_SKIN_CLASSES);
    eyeColor = ValidOrZero(field(6), TOTAL_EYES);
    EquippedLoot* pieces[4] = {&helm, &armor, &gloves, &boots};
    for (int i = 0; i < 4; ++i) {
        pieces[i]->catalogIdx = ValidOrEmpty(field(7 + i), LootCatalog::CATEGORY_ARMOR);
        pieces[i]->category = LootCatalog::CATEGORY_ARMOR;
    }
    EquippedLoot& main = loadout[0][LOADOUT_WEAPON];
    main.catalogIdx = ValidOrEmpty(field(11), LootCatalog::CATEGORY_WEAPON);
    main.category = LootCatalog::CATEGORY_WEAPON;
    EquippedLoot& off = loadout[0][LOADOUT_SHIELD];
    int v = field(12);
    if (v >= LOADOUT_OFFHAND_WEAP_IDX) {
        off.category = LootCatalog::CATEGORY_WEAPON;
        // The range check needs the plain weapon index, but the slot keeps the raised value: 133
        // is checked as weapon 5 and stored as 133.
        off.catalogIdx = ValidOrEmpty(v - LOADOUT_OFFHAND_WEAP_IDX, LootCatalog::CATEGORY_WEAPON) >= 0 ? v : -1;
    } else {
        off.category = LootCatalog::CATEGORY_SHIELD;
        off.catalogIdx = ValidOrEmpty(v, LootCatalog::CATEGORY_SHIELD);
    }
    // The creed is the fourteenth pair, at character 26. A string that ends before it is still
    // accepted and gets creed 0.
    int creed = static_cast<int>(s.size()) >= APPEARANCE_LENGTH ? StringToInt16(s, 26) : 0;
    propCreed = ValidOrZero(creed, TOTAL_CREEDS);
}

const LootDef* CharEquipment::GetOffhand() const {
    // The off-hand weapon is tried first because its raised index would not name the right entry
    // if looked up directly.
    if (const LootDef* w = GetOffhandWeapon())
        return w;
    const EquippedLoot& s = Slot(LOADOUT_SHIELD);
    return GetDef(s.category, s.catalogIdx);
}

const LootDef* CharEquipment::GetSlotItem(int slot) const {
    if (slot < 0 || slot >= LOADOUT_ITEMS)
        return nullptr;
    if (slot == LOADOUT_SHIELD)
        return GetOffhand();
    const EquippedLoot& s = Slot(slot);
    return GetDef(s.category, s.catalogIdx);
}

bool CharEquipment::HasSwordAndShield() const {
    // Either set will do. The weapon is tested separately because HasSwordShieldLoadout also
    // accepts empty hands, and the category test rules out off-hand weapons.
    for (int i = 0; i < LOADOUT_TOTAL; ++i)
        if (GetMainWeapon(i) && HasSwordShieldLoadout(i) && loadout[i][LOADOUT_SHIELD].category == LootCatalog::CATEGORY_SHIELD &&
            GetDef(LootCatalog::CATEGORY_SHIELD, loadout[i][LOADOUT_SHIELD].catalogIdx))
            return true;
    return false;
}

void CharEquipment::SetFromKind() {
    if (!c)
        return;
    if (const MonsterDef* def = c->GetDef())
        SetForNPC(*def);
}
