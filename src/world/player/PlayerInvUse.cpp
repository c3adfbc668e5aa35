// PlayerInv: using items from the quick row and the picker, and what each consumable does.
#include <algorithm>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "world/character/Character.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "world/game/QuakeManager.h"
#include "world/map/AldreneMgr.h"
#include "menu/FastTravel.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerInv.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"

namespace {

// A thrown consumable leaves the hand as its projectile, into the normal pool:
// the throw's direction times the kind's speed, its vertical part turned over.
void ThrowConsumable(const LootDef& d, Character* c, Vector2 loc, Vector2 straj) {
    // The projectile defaults to flags 0; only the dagger group passes on the item's own flags,
    // because those kinds share one particle type and differ by nothing else here.
    int type = -1, flags = 0;
    float speed = 0;
    switch (d.flags) {
    case Consumables::FLAGS_FIREPOT: type = ParticleCatalog::FIREPOT, speed = 100; break;
    case Consumables::FLAGS_GRENADA: type = ParticleCatalog::GRENADO, speed = 80; break;
    case Consumables::FLAG_DAGGER:
    case Consumables::FLAG_POISON_DAGGER:
    case Consumables::FLAG_FLAME_DAGGER:
    case Consumables::FLAGS_WOOD_DAGGER:
    case Consumables::FLAGS_POTATO:
    case Consumables::FLAGS_ROCK: type = ParticleCatalog::DAGGER, speed = 160, flags = d.flags; break;
    case Consumables::FLAG_WATERPOT: type = ParticleCatalog::WATERPOT, speed = 100; break;
    case Consumables::FLAGS_BLOOD_POT: type = ParticleCatalog::BLOOD_POT, speed = 100; break;
    // A kind that is not listed spawns no projectile.
    default: return;
    }
    // A firepot thrown along (0.6, 0.8) gets (60, 80) from its speed of 100 and flies off with
    // (60, -80).
    const Vector2 v = straj * speed;
    ParticleManager::AddNormalParticle(type, loc, Vector2(v.X, -v.Y), 1, 0, flags, c ? c->ID : -1);
}

// Heals, buffs, magic points and cleansing act through the character's CharBuffs and CharStats.
void FastHeal(Character* c, float v) {
    // Like the helpers below, this does nothing without a character, so UseConsumableEffect can
    // call them without checking first.
    if (c)
        c->buffs.SetBuff(CharBuffs::CHAR_BUFF_FAST_HEAL, v);
}
void HealBuff(Character* c, float v) {
    if (c)
        c->buffs.SetBuff(CharBuffs::CHAR_BUFF_HEAL, v);
}
void AddBuff(Character* c, int stat, float v) {
    if (c)
        c->buffs.SetBuff(stat, v);
}
void AddMP(Character* c, float v) {
    if (c)
        c->AddMP(v);
}
void Cleanse(Character* c) {
    if (c)
        c->buffs.Cleanse(false);
}
// Gives 0 without a character, in which case the heal helpers ignore the amount anyway.
float MaxHP(Character* c) { return c ? c->stats.GetMaxHP() : 0; }

void Sip(Character*) { Sound::PlaySnd("sip"); }

// Buff ids (the weapon buffs by Consumables::WeaponBuffOf).
constexpr int CHAR_BUFF_PROTECT = 7, CHAR_BUFF_ALL = 17, CHAR_BUFF_VISION = 18,
              CHAR_BUFF_WILL = 21, CHAR_DEBUFF_DRUNK = 22, CHAR_BUFF_MAG_ATK = 25, CHAR_BUFF_FOCUS = 27;

}  // namespace

// Returns the Aldrene the character stands in if the player may desecrate it, otherwise null. A
// result also guarantees that both the character and the player exist, which FireUseItem relies
// on.
Aldrene* PlayerInv::DesecrableAldrene(const Character* c) const {
    if (!c || !p)
        return nullptr;
    Aldrene* in = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c));
    // From ALDRENE_OTHER_CREED upward the claim carries an Aldrene's id on top of that base: the
    // base plus 4 refers to Aldrene 4. That one supplies the creed to check, while the one stood
    // in is returned.
    const int claim = in ? AldreneMgr::GetAldreneClaim(p, in->ID) : -1;
    if (claim < AldreneMgr::ALDRENE_OTHER_CREED)
        return nullptr;
    const Aldrene* claimed = AldreneMgr::Get(claim - AldreneMgr::ALDRENE_OTHER_CREED);
    // The creed must be from 1 to TOTAL_CREEDS - 1 before it may index creedLevel, so the order of
    // these tests matters. A creed the player belongs to rules out desecration.
    if (!claimed || claimed->shrine || claimed->creed <= 0 || claimed->creed >= Player::TOTAL_CREEDS ||
        p->creedLevel[claimed->creed] > 0)
        return nullptr;
    return in;
}

// Applies the item's effect and returns whether the item is used up; FireUseItem removes one only
// on true. The id ranges for icons, orul and weapon buffs are tested first, and single ids follow
// in the switch.
bool PlayerInv::UseConsumableEffect(const LootDef& def, Character* c) {
    int f = def.flags;
    if (f >= Consumables::FLAGS_ICON_IRON && f <= Consumables::FLAGS_ICON_BONES) {
        // Offered in an Aldrene, the icon claims it for its creed and is kept.
        Aldrene* a = c ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
        if (!a || !p)
            return true;
        a->ClaimAndRest(f, p);
        return false;
    }
    if (f >= Consumables::FLAGS_ORUL_POUCH && f <= Consumables::FLAGS_ORUL_CHEST) {
        // Indexed by distance from FLAGS_ORUL_POUCH, so the flag three above it gives 800. The
        // flags must stay consecutive and in this order, and an added one needs its own entry.
        static constexpr int amount[] = {100, 250, 500, 800, 1200, 2000, 3000, 5000, 7500, 10000};
        if (p) p->AddOrul(amount[f - Consumables::FLAGS_ORUL_POUCH], 1.0f);
        return true;
    }
    // The imbue items list their elements fire, lightning, poison, frost; the
    // buff slots run flame, lightning, frost, poison: each item names its own.
    if (const int buff = Consumables::WeaponBuffOf(f); buff >= 0) {
        AddBuff(c, buff, 1.0f);
        // The Aldrene versions are recognised by their flags lying at or above
        // FLAGS_BUFF_ALDR_FIRE. The buff is set first, so there is one to enhance.
        if (c && f >= Consumables::FLAGS_BUFF_ALDR_FIRE)
            c->buffs.EnhanceBuff(buff);
        return true;
    }
    switch (f) {
    case Consumables::FLAGS_POTION: Sip(c); FastHeal(c, MaxHP(c)); return true;
    case Consumables::FLAGS_HEALTH_ROLL: FastHeal(c, MaxHP(c)); return true;
    case Consumables::FLAGS_BLESSED_WATER: Sip(c); FastHeal(c, MaxHP(c)); AddBuff(c, CHAR_BUFF_PROTECT, 1.0f); return true;
    case Consumables::FLAGS_MANA_CLOTH: case Consumables::FLAGS_MANA_CRYSTAL: case Consumables::FLAGS_BLACK_ORUL: AddMP(c, 40); return true;
    case Consumables::FLAGS_HEALING_HERBS: HealBuff(c, MaxHP(c)); return true;
    case Consumables::FLAGS_MANA_HERBS: AddMP(c, 45); return true;
    case Consumables::FLAGS_BLOOD_VIAL:
        Sip(c);
        FastHeal(c, MaxHP(c));
        if (p) p->corruption++;
        return true;
    case Consumables::FLAGS_MANA_MEAD: Sip(c); AddMP(c, 40); return true;
    case Consumables::FLAGS_FIRE_WATER: Sip(c); FastHeal(c, 150); return true;
    case Consumables::FLAGS_BOTTLED_SKY: Sip(c); AddMP(c, 50); return true;
    // Heals by a fifth of the maximum: 100 for a character with 500.
    case Consumables::FLAGS_HEALTH_SHARD: Sip(c); HealBuff(c, MaxHP(c) * 0.2f); return true;
    case Consumables::FLAGS_VISION: Sip(c); AddBuff(c, CHAR_BUFF_VISION, 60); return true;
    case Consumables::FLAGS_BLUE_SHARD: Sip(c); AddBuff(c, CHAR_BUFF_WILL, 30); AddMP(c, 40); return true;
    case Consumables::FLAGS_ORANGE_PHIAL: Sip(c); Cleanse(c); FastHeal(c, MaxHP(c)); AddMP(c, 30); return true;
    case Consumables::FLAGS_RED_WINE: Sip(c); HealBuff(c, MaxHP(c)); AddBuff(c, CHAR_DEBUFF_DRUNK, 30); return true;
    case Consumables::FLAGS_BLUE_WINE: Sip(c); AddBuff(c, CHAR_DEBUFF_DRUNK, 30); AddMP(c, 45); return true;
    case Consumables::FLAGS_HORN_GUIDE:
        // The inventory closes to make room for the travel dialog. Returning false keeps the horn,
        // so it can be used again.
        active = false;
        if (p) {
            p->dialog.Activate(DialogMenuMgr::LEVEL_FAST_TRAVEL, -1);
            if (auto* travel = p->dialogMenu.Get<FastTravel>(DialogMenuMgr::LEVEL_FAST_TRAVEL)) travel->Init(p, true);
        }
        return false;
    case Consumables::FLAGS_HORN_WILL: case Consumables::FLAGS_ALDR_HORN_WILL: AddBuff(c, CHAR_BUFF_WILL, 60); return true;
    case Consumables::FLAGS_MAGIC_CRYSTAL: AddBuff(c, CHAR_BUFF_MAG_ATK, 60); return true;
    case Consumables::FLAGS_GOLD_WINE: AddBuff(c, CHAR_BUFF_ALL, 60); AddBuff(c, CHAR_DEBUFF_DRUNK, 30); return true;
    // pvpMode is shared game state rather than a buff on the character, and nothing here turns it
    // off again.
    case Consumables::FLAGS_EGG_WRATH: GameStateManager::pvpMode = true; return true;
    case Consumables::FLAGS_BUFF_FOCUS: AddBuff(c, CHAR_BUFF_FOCUS, 30); return true;
    case Consumables::FLAGS_CLEANSING_CLOTH: Cleanse(c); return true;
    case Consumables::FLAGS_ANTIDOTE:
        Sip(c);
        // Removes poison alone, unlike the cleansing cloth and the orange phial, which go through
        // the general cleanse.
        if (c)
            c->buffs.CleanseDebuff(CharBuffs::CHAR_DEBUFF_POISON);
        return true;
    case Consumables::FLAGS_CRYSTAL_SPHERE:
        // Each creed the player belongs to takes the Aldrene in turn; the last one keeps it.
        if (Aldrene* a = c && p ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
            a && a->ID < Player::TOTAL_ALDRENES) {
            for (int creed = 0; creed < Player::TOTAL_CREEDS; creed++) {
                if (p->creedLevel[creed] <= 0)
                    continue;
                a->RemoveBoundChars();
                // The ID test above protects this index. The creed is stored before the Aldrene is
                // set up again from the player's data.
                p->aldreneCreed[a->ID] = creed;
                AldreneMgr::InitFromPlayerCreed(p, a->ID);
            }
        }
        return true;
    default:
        // Throwables act through the thrown use; bottles, bells and torches where their use starts.
        return true;
    }
}

// Carries out a use that is not thrown. An item chosen in the picker goes first; otherwise the
// quick row slot recorded in useConsumable is used. The item is removed only after its effect
// reports that it is used up.
void PlayerInv::FireUseItem(Character* c) {
    CharEquipment* e = Equip();
    if (!e || !Catalogs::lootCatalog)
        return;
    int picked = e->usePickerConsumableInvIdx;
    if (picked > -1) {
        const LootDef* d = GetLootFromIdx(picked);
        if (d && UseConsumableEffect(*d, c))
            RemoveConsumable(picked, c, false);
        UpdateInventoryPicker();
        // The picker request holds for one use. It is cleared even if the item was not found or
        // was kept, or the next use would repeat it instead of turning to the quick row.
        e->usePickerConsumableInvIdx = -1;
        return;
    }
    if (e->useUseRow != CharEquipment::SELECTED_USE_CONSUMABLE)
        return;
    // This is the slot the use was started with, which may differ from selConsumable by the time
    // the effect fires.
    int q = e->useConsumable;
    if (q < 0 || q >= CharEquipment::CONSUMABLE_TOTAL)
        return;
    const CharEquipment::EquippedLoot& slot = e->consumable[q];
    const InvLoot* item = Slot(slot.invIdx);
    const LootDef* d = item ? item->GetDef() : nullptr;
    if (!d || d->category != LootCatalog::CATEGORY_CONSUMABLE)
        return;
    // Only the offering that matches GetEquippedCreedusable desecrates; any other item has its
    // normal effect even inside such an Aldrene. Both ways lead to the removal below.
    if (Aldrene* a = DesecrableAldrene(c); a && GetEquippedCreedusable() == d->flags) {
        // The dark offering desecrates the Aldrene instead of buffing the blade.
        a->StartDesecration(p);
        WorldSound::Play3DSound("desecrate", c->loc, WorldSound::RANGE_CLOSE);
        QuakeManager::SetQuake(0.85f, c->loc);
        if (p)
            p->camMgr.ZoomBump(0.5f);
    } else if (!UseConsumableEffect(*d, c)) {
        // The effect kept the item, so neither the removal nor the change of selection may run.
        return;
    }
    // The removal must stand first in this condition: with the operands swapped, an item from a
    // slot no longer selected would not be removed. The selection moves on only if the emptied
    // slot is still the selected one.
    if (RemoveConsumable(slot.invIdx, c, false) && q == e->selConsumable)
        SelectNextConsumable(c);
}

// The thrown use: it launches a projectile from loc along straj in place of the item's direct
// effect. The picker's item again goes before the quick row.
void PlayerInv::FireUseItem(Character* c, Vector2 loc, Vector2 straj) {
    CharEquipment* e = Equip();
    if (!e)
        return;
    int picked = e->usePickerConsumableInvIdx;
    int slotIdx = -1, q = -1;
    if (picked > -1) {
        slotIdx = picked;
    } else {
        q = e->useConsumable;
        if (q < 0 || q >= CharEquipment::CONSUMABLE_TOTAL)
            return;
        slotIdx = e->consumable[q].invIdx;
    }
    const LootDef* d = GetLootFromIdx(slotIdx);
    if (!d || d->category != LootCatalog::CATEGORY_CONSUMABLE)
        return;
    // Comes before the removal because the definition was found through the inventory slot, which
    // the removal may empty.
    ThrowConsumable(*d, c, loc, straj);
    bool emptied = RemoveConsumable(slotIdx, c, false);
    if (picked > -1) {
        // An item from the picker has no quick row slot, so the selection stays where it is.
        e->usePickerConsumableInvIdx = -1;
        return;
    }
    // Only when the last one is thrown from the slot still selected does the selection move on,
    // and canKeyItem is switched off before that.
    if (emptied && q == e->selConsumable) {
        if (c) c->update.canKeyItem = false;
        SelectNextConsumable(c);
    }
}
