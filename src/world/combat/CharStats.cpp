/*
 * Works out one character's combat numbers: maxima, defence, blocking, attack per damage channel,
 * poise damage, load and drop chance. Most methods split on IsPlayer: a player's figures come from
 * equipment, buffs and PlayerLink, a monster's from its MonsterDef and the constant tables below.
 * Attack is asked for one channel at a time, and GetAdjustedDamage turns that channel into a
 * defence stat and takes off the defended share. Results are computed afresh on every call; the
 * maxima getters also write back the character's hpCapDmg and spCapDmg. The overloads that take a
 * Player and an InvLoot repeat the sums as if the candidate item were already worn.
 */
#include "world/combat/CharStats.h"

#include <algorithm>
#include <array>

#include "world/game/WorldSound.h"
#include "world/character/Character.h"
#include "world/combat/CharBuffs.h"
#include "world/combat/CharEquipment.h"
#include "world/combat/PlayerLink.h"
#include "world/combat/TriggerKinds.h"
#include "content/LootCatalog.h"
#include "content/Magic.h"
#include "content/MonsterCatalog.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "world/particles/Particle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/player/InvLoot.h"
#include "world/player/Player.h"
#include "world/player/PlayerStats.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"

namespace {

using PC = ParticleCatalog;
using TK = TriggerKinds;
using Channels = std::array<float, CharStats::TOTAL_CHANNELS>;

// Defence stat of each damage channel (-1: channels 1, 4 and 7 have none).
constexpr int CHANNEL_DEFENSE[CharStats::TOTAL_CHANNELS] = {0, -1, 1, 2, -1, 4, 3, -1, 5, 6};
// Shield value of each channel (-1: none).
constexpr int CHANNEL_SHIELD[CharStats::TOTAL_CHANNELS] = {
    LootDef::SHIELD_PHYS, -1, LootDef::SHIELD_FIRE, LootDef::SHIELD_LIT,     -1,
    LootDef::SHIELD_POISON, LootDef::SHIELD_BLADED, -1, LootDef::SHIELD_HOLY, LootDef::SHIELD_DARK};
// Weapon value of each channel (-1: none, the bladed share comes from hit resolution).
constexpr int CHANNEL_WEAPON[CharStats::TOTAL_CHANNELS] = {
    LootDef::WEAP_ATTACK, -1, LootDef::WEAP_DMG_FIRE, LootDef::WEAP_DMG_LIT, -1, LootDef::WEAP_DMG_POISON, -1, -1,
    LootDef::WEAP_DMG_HOLY, LootDef::WEAP_DMG_DARK};
// Weapon imbue buff of each channel (0: none).
constexpr int CHANNEL_IMBUE[CharStats::TOTAL_CHANNELS] = {
    0, 0, CharBuffs::CHAR_BUFF_FLAME, CharBuffs::CHAR_BUFF_LIT, 0, CharBuffs::CHAR_BUFF_POISON, 0, 0,
    CharBuffs::CHAR_BUFF_HOLY, CharBuffs::CHAR_BUFF_DARK};
// Ring kind adding 50 to each defence stat 0 to 7.
constexpr int RING_DEFENSE[8] = {Rings::RING_PHYS_DEFENSE,   Rings::RING_FIRE_DEFENSE,   Rings::RING_LIT_DEFENSE,
                                 Rings::RING_BLADED_DEFENSE, Rings::RING_POISON_DEFENSE, Rings::RING_HOLY_DEFENSE,
                                 Rings::RING_DARK_DEFENSE,   Rings::RING_POISE};

// A monster's melee base by weapon: light moves, heavy moves (-1: the 5 of every other trigger).
constexpr float HIT_LIGHT[TK::TOTAL_WEAPONS] = {20, 8, 20, 25, 30, 32, 34, 25, -1, -1};
// Unlike the light row, this one has no -1 entry, and HitBase reads it without testing the sign. A
// -1 placed here would come out as negative damage.
constexpr float HIT_HEAVY[TK::TOTAL_WEAPONS] = {30, 15, 35, 28, 40, 45, 50, 30, 10, 10};
// Poise damage of melee moves by weapon: light, strong and launchers.
constexpr float POISE_LIGHT[TK::TOTAL_WEAPONS] = {20, 8, 18, 14, 28, 32, 34, 24, -1, -1};
// Strong moves and launchers have a value for every weapon, so HitPoise returns these two rows
// unchecked; the -1 marker works in the light row alone.
constexpr float POISE_STRONG[TK::TOTAL_WEAPONS] = {30, 5, 24, 40, 30, 35, 40, 30, 8, 8};
constexpr float POISE_LAUNCH[TK::TOTAL_WEAPONS] = {30, 30, 50, 40, 80, 60, 110, 60, 20, 20};

// One row of a sparse table keyed by trigger, for the moves that the per-weapon arrays don't
// cover. Lookup scans the rows in order.
struct TriggerValue {
    int trigger;
    float value;
};

// A monster's melee base of the other probe triggers (channel 0).
constexpr TriggerValue HIT_OTHER[] = {
    {Triggers::TRIGGER_SLASH_LIGHT, 10},   {Triggers::TRIGGER_SLASH_MED, 10},     {Triggers::TRIGGER_SLASH_HEAVY, 10},
    {Triggers::TRIGGER_BARGE, 10},         {Triggers::TRIGGER_SLASH_SLAM, 40},    {Triggers::TRIGGER_MEGASTAB, 40},
    {Triggers::TRIGGER_HORSE_TRAMPLE, 40}, {Triggers::TRIGGER_SWORD_STAB, 25},    {Triggers::TRIGGER_BITE, 25},
    {Triggers::TRIGGER_BAT_BITE, 25},      {Triggers::TRIGGER_CRUSHER_RISE, 25},  {Triggers::TRIGGER_MEGABITE, 30},
    {Triggers::TRIGGER_CRUSHER_FALL, 34},  {Triggers::TRIGGER_RUIN_AXE_SWIPE, 32}, {Triggers::TRIGGER_CLAY_FIST, 32},
    {Triggers::TRIGGER_INQ_HOOK, 60},      {Triggers::TRIGGER_SPEAR_SPIN, 2},     {Triggers::TRIGGER_DAGGER_SPIN, 2},
};

// Poise damage of the other probe triggers.
constexpr TriggerValue POISE_OTHER[] = {
    {Triggers::TRIGGER_SLASH_LIGHT, 10},     {Triggers::TRIGGER_SLASH_MED, 10},       {Triggers::TRIGGER_SLASH_HEAVY, 10},
    {Triggers::TRIGGER_POTS_POISON, 10},     {Triggers::TRIGGER_DARK_SLASH, 10},      {Triggers::TRIGGER_BITE, 15},
    {Triggers::TRIGGER_BAT_BITE, 15},        {Triggers::TRIGGER_SLIME_STRIKE, 15},    {Triggers::TRIGGER_PUNCH, 15},
    {Triggers::TRIGGER_SLASH_POISON, 20},    {Triggers::TRIGGER_SLASHBACK_POISON, 20}, {Triggers::TRIGGER_CRUSHER_RISE, 24},
    {Triggers::TRIGGER_SWORD_STAB, 25},      {Triggers::TRIGGER_UPPERCUT, 25},        {Triggers::TRIGGER_STRONG_PUNCH, 25},
    {Triggers::TRIGGER_MEGABITE, 30},        {Triggers::TRIGGER_RUIN_AXE_SWIPE, 32},  {Triggers::TRIGGER_CLAY_FIST, 32},
    {Triggers::TRIGGER_BARGE, 40},           {Triggers::TRIGGER_SLASH_SLAM, 50},      {Triggers::TRIGGER_MEGASTAB, 50},
    {Triggers::TRIGGER_BLUNDER_SHOOT, 50},   {Triggers::TRIGGER_INQ_HOOK, 50},        {Triggers::TRIGGER_HORSE_TRAMPLE, 60},
    {Triggers::TRIGGER_MAGIC_STAR_SLASH, 60}, {Triggers::TRIGGER_CRUSHER_FALL, 70},   {Triggers::TRIGGER_KICK, 100},
    {Triggers::TRIGGER_MEGAPOISONSTAB, 100}, {Triggers::TRIGGER_SHIELD_SMASH, 200},
};

// Same shape as TriggerValue but keyed by particle type. Keeping the two apart stops a type table
// from being passed to Lookup, which expects triggers.
struct TypeValue {
    int type;
    float value;
};

// Poise damage of the damaging particles other than the probe (default 5).
constexpr TypeValue POISE_BY_TYPE[] = {
    {PC::ARROW, 8},          {PC::BOLT, 8},           {PC::SCYTHE, 8},
    {PC::DAGGER, 3},         {PC::FIREPOT, 5},        {PC::WATERPOT, 5},
    {PC::WATER_HIT, 5},      {PC::SPELL_WORD, 5},     {PC::BLOOD_POT, 5},
    {PC::BLOOD_HIT, 5},      {PC::FLAME_JET, 10},     {PC::POISON_FIRE, 10},
    {PC::DRAGON_FIRE, 10},   {PC::AXE_LOB, 15},       {PC::GRENADO_HIT, 15},
    {PC::HOOK, 15},          {PC::BUILD_GLOW_BLAST, 15}, {PC::SWORD_RUNE, 20},
    {PC::SORCEROR_BOLT, 20}, {PC::SORCERY_RUNE_BOLT, 20}, {PC::BLUEZAP_ZAP, 20},
    {PC::NAME_VOID_ZAP, 20}, {PC::LIT_BALL_ZAP, 25},  {PC::LAVA_BARF, 25},
    {PC::FLINT_SHOT, 30},    {PC::BLUNDER_SHOT, 50},  {PC::NIGHTMARESCREAM_FARM, 50},
    {PC::BLOOD_SPELL, 60},   {PC::TORTURE_SMASH, 60}, {PC::NOVA_SOURCE, 80},
    {PC::NOVA_BOLT, 80},     {PC::BOULDER, 80},       {PC::GAS_BLAST_FARM, 80},
    {PC::MEGA_SMASH_BIT, 100}, {PC::FAST_MEGA_SMASH_BIT, 100}, {PC::HOLY_CONE_BIT, 100},
    {PC::WILD_FIRE, 100},    {PC::FLAME_BLADE_TRAP, 100}, {PC::CLOAK_BLADE, 100},
};

// Linear search in which the first matching row wins and a trigger without a row gets the
// fallback. N is deduced from the array, so rows can be added without keeping a count.
template <size_t N>
float Lookup(const TriggerValue (&table)[N], int trigger, float fallback) {
    for (const TriggerValue& e : table)
        if (e.trigger == trigger)
            return e.value;
    return fallback;
}

// Tries the weapon arrays first and the trigger table last. A light move of weapon 0 gives 20 and
// a strong one 30; a light move of weapon 8 finds -1 and goes on to the later tests.
float HitBase(int trigger) {
    int w = TK::Weapon(trigger);
    if (w >= 0 && TK::IsLight(trigger) && HIT_LIGHT[w] >= 0)
        return HIT_LIGHT[w];
    if (w >= 0 && (TK::IsStrong(trigger) || TK::IsLauncher(trigger)))
        return HIT_HEAVY[w];
    // Reached by triggers without a weapon and by weapon moves that no test above accepted; those
    // absent from the table too get 5.
    return Lookup(HIT_OTHER, trigger, 5);
}

// Follows the same order as HitBase but keeps strong moves and launchers apart: weapon 6 has 40
// poise damage for a strong move and 110 for a launcher, where its damage base is 50 for both.
float HitPoise(int trigger) {
    int w = TK::Weapon(trigger);
    if (w >= 0) {
        if (TK::IsLight(trigger) && POISE_LIGHT[w] >= 0)
            return POISE_LIGHT[w];
        if (TK::IsStrong(trigger))
            return POISE_STRONG[w];
        if (TK::IsLauncher(trigger))
            return POISE_LAUNCH[w];
    }
    return Lookup(POISE_OTHER, trigger, 5);
}

// The base values of a monster's damaging particle in the ten channels.
Channels MonsterBase(const Particle& p) {
    // Starts at zero in all ten channels, so a channel that no case sets does no damage.
    Channels b{};
    // Clears the array before writing, so a later call replaces an earlier one instead of adding
    // to it. The probe case below depends on this.
    auto only = [&b](int ch, float v) {
        b.fill(0);
        b[ch] += v;
    };
    // Also clears first. The two channels must differ, since the second assignment would overwrite
    // the first.
    auto pair = [&b](int ch1, float v1, int ch2, float v2) {
        b.fill(0);
        b[ch1] = v1;
        b[ch2] = v2;
    };
    using CS = CharStats;
    switch (p.type) {
    case PC::HIT: {
        int t = p.flags;
        // Gives every trigger a physical base first; the cases below then replace it for moves
        // with an element. TRIGGER_MAGIC_STAR_SLASH, for example, ends with 40 holy and no
        // physical part.
        only(CS::ATK_PHYS, HitBase(t));
        switch (t) {
        case Triggers::TRIGGER_SLIME_STRIKE:
        case Triggers::TRIGGER_BAT_BITE: pair(CS::ATK_POISON, 15, CS::ATK_PHYS, 5); break;
        case Triggers::TRIGGER_FIRE_BITE: pair(CS::ATK_FIRE, 15, CS::ATK_PHYS, 5); break;
        case Triggers::TRIGGER_BLUNDER_SHOOT: pair(CS::ATK_FIRE, 20, CS::ATK_PHYS, 20); break;
        case Triggers::TRIGGER_SLASH_POISON:
        case Triggers::TRIGGER_SLASHBACK_POISON: pair(CS::ATK_POISON, 25, CS::ATK_PHYS, 20); break;
        case Triggers::TRIGGER_MEGAPOISONSTAB: pair(CS::ATK_POISON, 10, CS::ATK_PHYS, 20); break;
        case Triggers::TRIGGER_DARK_SLASH: pair(CS::ATK_DARK, 25, CS::ATK_PHYS, 5); break;
        case Triggers::TRIGGER_MAGIC_STAR_SLASH: only(CS::ATK_HOLY, 40); break;
        default: break;
        }
        return b;
    }
    case PC::ARROW:
    case PC::BOLT:
    case PC::FLINT_SHOT:
        // The flags value picks the element of the shot. A FLINT_SHOT with flags 6 is kept out of
        // the holy case and stays at 15 physical, as with any other unlisted value.
        if (p.flags == 12)
            only(CS::ATK_FIRE, 15);
        else if (p.flags == 14)
            only(CS::ATK_POISON, 15);
        else if (p.flags == 6 && p.type != PC::FLINT_SHOT)
            only(CS::ATK_HOLY, 15);
        else
            only(CS::ATK_PHYS, 15);
        return b;
    case PC::DAGGER:
        // PlayerAttack reads the same 63 and 62 for fire and poison, so a change to these values
        // has to be made in both places.
        only(p.flags == 63 ? CS::ATK_FIRE : p.flags == 62 ? CS::ATK_POISON : CS::ATK_PHYS, 15);
        return b;
    case PC::MAGIC_SPELL:
        switch (p.flags) {
        case 9: pair(CS::ATK_PHYS, 20, CS::ATK_FIRE, 5); return b;
        case 8: only(CS::ATK_FIRE, 30); return b;
        case 0: only(CS::ATK_LIT, 20); return b;
        case 19: only(CS::ATK_LIT, 30); return b;
        case 41: only(CS::ATK_DARK, 20); return b;
        default: break;
        }
        // An unlisted spell flag leaves the switch here and ends at the fill below, which gives 5
        // in every channel rather than nothing. Unlisted SORCEROR_BOLT and AURA_FARM_BIT values
        // take the same way out.
        break;
    case PC::NOVA_SOURCE:
    case PC::NOVA_BOLT:
    case PC::LIT_BALL_ZAP:
    case PC::BLUEZAP_ZAP: only(CS::ATK_LIT, 30); return b;
    case PC::SWORD_RUNE: only(CS::ATK_PHYS, 15); return b;
    case PC::AXE_LOB:
        if (p.flags == 96)
            only(CS::ATK_DARK, 10);
        else
            only(CS::ATK_PHYS, 25);
        return b;
    case PC::FIREPOT:
    case PC::BUILD_GLOW_BLAST:
    case PC::LAVA_BARF: only(CS::ATK_FIRE, 25); return b;
    case PC::GRENADO_HIT: only(CS::ATK_PHYS, 25); return b;
    case PC::WATERPOT:
    case PC::WATER_HIT: only(CS::ATK_HOLY, 6); return b;
    case PC::SORCEROR_BOLT:
        switch (p.aux) {
        case 0:
        case 5:
        case 7: only(CS::ATK_HOLY, 20); return b;
        case 1:
        case 4:
        case 9:
        case 6: only(CS::ATK_DARK, 20); return b;
        case 2: only(CS::ATK_LIT, 20); return b;
        // The two values sit in separate channels, so each is met by its own defence: 20 lit and
        // 20 holy, not one hit of 40.
        case 3: pair(CS::ATK_LIT, 20, CS::ATK_HOLY, 20); return b;
        default: break;
        }
        break;
    case PC::SORCERY_RUNE_BOLT: only(CS::ATK_HOLY, 20); return b;
    case PC::MEGA_SMASH_BIT:
    case PC::FAST_MEGA_SMASH_BIT: only(CS::ATK_PHYS, 34); return b;
    // The element is selected by the particle's face here, not by flags or aux: 1 means lit, any
    // other value fire.
    case PC::DRAGON_FIRE: only(p.face == 1 ? CS::ATK_LIT : CS::ATK_FIRE, 20); return b;
    case PC::HOLY_CONE_BIT: only(CS::ATK_HOLY, 100); return b;
    case PC::SCYTHE: only(CS::ATK_DARK, 15); return b;
    case PC::POTS_FIRE_CHASERS: only(p.aux == 0 ? CS::ATK_FIRE : CS::ATK_LIT, 15); return b;
    case PC::HOOK: pair(CS::ATK_PHYS, 10, CS::ATK_FIRE, 15); return b;
    case PC::FLAME_JET: only(CS::ATK_FIRE, 20); return b;
    case PC::AURA_FARM_BIT:
        if (p.flags == 43) {
            only(CS::ATK_HOLY, 15);
            return b;
        }
        break;
    case PC::WILD_FIRE:
    case PC::FLAME_BLADE_TRAP: only(CS::ATK_FIRE, 30); return b;
    case PC::BLUNDER_SHOT: pair(CS::ATK_PHYS, 25, CS::ATK_FIRE, 25); return b;
    case PC::POISON_FIRE: pair(CS::ATK_PHYS, 10, CS::ATK_POISON, 10); return b;
    case PC::PRIEST_TRAP: only(CS::ATK_HOLY, 30); return b;
    case PC::BOULDER:
    case PC::CLOAK_BLADE: only(CS::ATK_PHYS, 30); return b;
    case PC::GAS_BLAST_FARM: pair(CS::ATK_PHYS, 40, CS::ATK_POISON, 40); return b;
    case PC::NIGHTMARESCREAM_FARM:
    case PC::NAME_VOID_ZAP: only(CS::ATK_DARK, 20); return b;
    case PC::SPELL_WORD: only(CS::ATK_HOLY, 8); return b;
    case PC::BLOOD_POT:
    case PC::BLOOD_HIT: only(CS::ATK_DARK, 6); return b;
    case PC::TORTURE_SMASH: only(CS::ATK_PHYS, 35); return b;
    default: break;
    }
    // Unlisted particles carry the base 5 in every channel.
    b.fill(5);
    return b;
}

// Accepts a null character, which lets callers make a single null test on the result instead of
// testing both c and its definition.
const MonsterDef* KindOf(const Character* c) {
    return c ? c->GetDef() : nullptr;
}

}  // namespace

// Gives -1 both for a channel outside the table and for one that has no defence, so callers need
// one test. Channel 2 maps to stat 1 and channel 6 to stat 3: channel and stat numbers are not
// interchangeable.
int CharStats::ChannelDefense(int channel) {
    return channel >= 0 && channel < TOTAL_CHANNELS ? CHANNEL_DEFENSE[channel] : -1;
}

// A true result also proves that c is set, which is why the player branches dereference it without
// another test.
bool CharStats::IsPlayer() const {
    return c && c->playerIdx >= 0;
}

// ---- Maxima ----------------------------------------------------------------

float CharStats::GetMaxHP() const {
    if (!c)
        return 0;
    if (IsPlayer()) {
        // The lost part of the maximum is limited to half and written back to the character, so
        // the result is never below half of p. With p at 400 and hpCapDmg at 250, the loss becomes
        // 200 and 200 is returned.
        float p = PlayerLink::GetHP(*c);
        c->hpCapDmg = std::min(c->hpCapDmg, p / 2);
        return p - c->hpCapDmg;
    }
    const MonsterDef* def = KindOf(c);
    if (!def)
        return 0;
    // This kind has as many hit points as the main character has levels. It returns before the
    // co-op and playthrough scaling; without a main player character it falls back to its
    // definition.
    if (def->name == "orulbat") {
        if (Character* main = GameStateManager::GetMainCharacter(); main && main->playerIdx >= 0)
            return static_cast<float>(PlayerLink::GetLevel(*main));
    }
    float h = def->hp;
    // Applied before the playthrough formula, so the co-op factor also raises the shares computed
    // from h there, but not the flat amounts.
    if (GameStateManager::coopPlayerIdx > -1)
        h *= 1.5f;
    int n = GameStateManager::playthroughCount;
    if (n > 0) {
        // Every h on the right is the value before this line. With h at 200 and n at 1 the sum is
        // 200 + 100 + 20 + 50 + 80 = 450, and a boss then gets 2500 more.
        h = h + 0.5f * h + 0.1f * h * n + 50.0f * n + 80;
        // Bosses gain their extra health only in a new game plus.
        if (c->boss)
            h += 2000 + 500.0f * n;
    }
    return h;
}

// The player's maximum before hpCapDmg is taken off. Monsters get a fixed 100 that has nothing to
// do with their definition's hp.
float CharStats::GetAldreneMaxHP() const {
    return IsPlayer() ? PlayerLink::GetHP(*c) : 100;
}

float CharStats::GetMaxSP() const {
    if (!c)
        return 0;
    if (IsPlayer()) {
        // Clears the stored loss itself, not just its effect on this call, so it remains cleared
        // after god mode is switched off.
        if (DebugMgr::godMode)
            c->spCapDmg = 0;
        float p = PlayerLink::GetSP(*c);
        // The ring halves the loss without changing the stored value: with p at 100 and spCapDmg
        // at 40 the maximum is 80 instead of 60.
        return GetRingFlag(Rings::RING_MP_MOAT) ? p - c->spCapDmg / 2 : p - c->spCapDmg;
    }
    const MonsterDef* def = KindOf(c);
    return def ? def->stamina : 0;
}

float CharStats::GetAldreneMaxSP() const {
    return IsPlayer() ? PlayerLink::GetSP(*c) : 100;
}

float CharStats::GetMaxMP() const {
    if (IsPlayer())
        return PlayerLink::GetMP(*c);
    // Monsters have no separate figure for this maximum; it reads the same stamina field as
    // GetMaxSP.
    const MonsterDef* def = KindOf(c);
    return def ? def->stamina : 0;
}

// The floor is a share of the unreduced maximum, so it does not sink as spCapDmg grows. A maximum
// of 120 gives 60, or 40 with the ring.
float CharStats::GetCastMin() const {
    return GetAldreneMaxSP() / (GetRingFlag(Rings::RING_MP_REGEN) ? 3.0f : 2.0f);
}

// Takes off the full spCapDmg, without the halving that GetMaxSP grants for RING_MP_MOAT. The
// comparison is strict: with a maximum of 120 and a loss of 60, what is left equals the floor of
// 60 and casting is refused.
bool CharStats::GetCanCast() const {
    return c && GetAldreneMaxSP() - c->spCapDmg > GetCastMin();
}

float CharStats::GetMaxPoise() const {
    if (!c)
        return 0;
    if (IsPlayer()) {
        if (!c->equipment.active)
            return 0;
        // Reads the catalogue value of each worn piece and not the value of the inventory item,
        // which GetDefense uses. Pieces worth 10, 20, 6 and 4 give a maximum poise of 20.
        float sum = 0;
        for (int type = 0; type < 4; ++type)
            if (const LootDef* d = c->equipment.GetArmorDef(type))
                sum += d->Value(LootDef::ARMOR_POISE);
        return sum / 2;
    }
    // A monster's poise is a single figure of its definition, with no halving.
    const MonsterDef* def = KindOf(c);
    return def ? def->poise : 0;
}

// ---- Defence ---------------------------------------------------------------

float CharStats::GetDefense(int stat) const {
    if (!c)
        return 0;
    if (IsPlayer()) {
        float d = 0;
        const CharEquipment& e = c->equipment;
        // Without active equipment or a Player behind the character, level, armour and rings add
        // nothing; the buffs further down still count.
        if (e.active && PlayerLink::GetPlayer(*c)) {
            float level = static_cast<float>(PlayerLink::GetLevel(*c));
            if (stat != DEF_POISE)
                d += level;
            const CharEquipment::EquippedLoot* pieces[4] = {&e.helm, &e.armor, &e.gloves, &e.boots};
            for (const auto* s : pieces) {
                const LootDef* def = CharEquipment::GetDef(LootCatalog::CATEGORY_ARMOR, s->catalogIdx);
                // A worn piece counts only while its inventory entry is valid and the player meets
                // its requirements. It stays in its slot otherwise, but gives no defence.
                if (!def || !PlayerLink::InvValid(*c, s->invIdx) ||
                    PlayerLink::Equippable(*c, *def) != LootDef::EQUIPPABLE_TRUE)
                    continue;
                d += PlayerLink::ItemValue(*c, LootCatalog::CATEGORY_ARMOR, s->catalogIdx, s->invIdx, stat);
            }
            // The range test protects the index into RING_DEFENSE, which has eight entries. Each
            // matching ring adds its own 50, so two of a kind give 100.
            if (stat >= 0 && stat <= DEF_POISE)
                for (const auto& r : e.ring) {
                    const LootDef* def = CharEquipment::GetDef(LootCatalog::CATEGORY_RING, r.catalogIdx);
                    if (def && def->type == Rings::TYPE_RING && def->flags == RING_DEFENSE[stat])
                        d += 50;
                }
            // An eighth of the level on top of the full level added above: level 40 brings 45 in
            // all. Poise gets neither part.
            if (stat != DEF_POISE)
                d += level * 0.125f;
        }
        bool golden = c->buffs.GetGoldenBuff();
        // Blunt, bladed and poison defence share the physical buff; the other four elements use
        // the magic one and get half the golden bonus. Poise matches neither group and is left as
        // it is.
        if (stat == DEF_BLUNT || stat == DEF_BLADED || stat == DEF_POISON) {
            d += c->buffs.GetPhysDefBuff(CharBuffs::CHAR_BUFF_PHYS_DEF);
            if (golden)
                d += 200;
        } else if (stat == DEF_FIRE || stat == DEF_LIT || stat == DEF_HOLY || stat == DEF_DARK) {
            d += c->buffs.GetPhysDefBuff(CharBuffs::CHAR_BUFF_MAG_DEF);
            if (golden)
                d += 100;
        }
        return d;
    }
    const MonsterDef* def = KindOf(c);
    if (!def)
        return 0;
    // The poise stat lands in the default and gives 0 for a monster, whose poise comes from
    // GetMaxPoise.
    switch (stat) {
    case DEF_BLUNT: return def->defense;
    case DEF_FIRE: return def->fireDef;
    case DEF_LIT: return def->litDef;
    case DEF_BLADED: return def->bladedDef;
    case DEF_POISON: return def->poisonDef;
    case DEF_HOLY: return def->holyDef;
    case DEF_DARK: return def->darkDef;
    default: return 0;
    }
}

float CharStats::GetAdjustedDamage(float damage, int damageType) const {
    // A channel that has no defence stat is handled as defence 0, so its damage goes through whole
    // unless the bloodied state raises it.
    int stat = ChannelDefense(damageType);
    float d = stat >= 0 ? GetDefense(stat) : 0;
    if (c && c->equipment.active && c->buffs.GetProtect())
        d *= 2;
    // Drops any positive defence, including one just doubled by the protection above, so this step
    // must come after it. A negative defence is kept. Poison and holy damage are exempt from both
    // effects.
    if (c && c->buffs.GetBloodied() && damageType != ATK_POISON && damageType != ATK_HOLY) {
        if (d > 0)
            d = 0;
        damage *= 1.25f;
    }
    // A defence at or below -200 would divide by zero or turn damage into
    // healing: it counts as just above -200, the most a defence can add.
    d = std::max(d, -199.0f);
    // The defended share is d / (d + DEFENSE_FACTOR), so growing defence never stops all the
    // damage. With a factor of 200, 100 damage becomes 50 at defence 200, stays 100 at defence 0
    // and rises to 200 at defence -100.
    return damage - damage * d / (d + DEFENSE_FACTOR);
}

// The stat parameter is a damage channel, 0 to 9, and not one of the DEF_ stats: it indexes
// CHANNEL_SHIELD. In the branches r is the share that the block stops, so 1 lets nothing through
// and 0 lets everything through.
float CharStats::GetBlockAdjustedDamage(float dmg, int stat) const {
    if (!c)
        return dmg;
    float r;
    if (IsPlayer()) {
        const CharEquipment& e = c->equipment;
        if (!e.active) {
            r = 1;
        } else if (!e.HasSwordShieldLoadout()) {
            r = 0.5f;
        } else {
            const CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
            const LootDef* shield = e.GetShield();
            // Two-handed grip and an empty off hand are settled before the index is compared or
            // the shield used, since neither leaves a shield to read.
            if (e.TwoHanded() || off.catalogIdx < 0) {
                r = 0.5f;
            } else if (off.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) {
                r = 1;
            } else if (!shield) {
                r = 0.5f;
            } else if (shield->type == LootDef::SHIELD_TYPE_1H_HACK) {
                // This type blocks a flat half in all channels; its own shield values are not
                // consulted.
                r = 0.5f;
            } else if (stat < 0 || stat >= TOTAL_CHANNELS || CHANNEL_SHIELD[stat] < 0) {
                // A channel with no shield value, or one outside the table, is barely blocked at
                // all: 1 percent. The test also keeps -1 from being passed on as a value index.
                r = 0.01f;
            } else {
                float v = PlayerLink::ItemValue(*c, LootCatalog::CATEGORY_SHIELD, off.catalogIdx, off.invIdx,
                                                CHANNEL_SHIELD[stat]);
                // The item's value counts as a percentage with one point added, and the clamp
                // keeps a high value from turning damage negative. A value of 59 gives 0.6, so 50
                // damage drops to 20; from 99 upward nothing gets through.
                r = std::clamp((1 + v) / 100, 0.0f, 1.0f);
            }
        }
    } else {
        const MonsterDef* def = KindOf(c);
        // Monsters have two block figures: one for channel 0 and one shared by all other channels,
        // the bladed one among them. Without a definition nothing is blocked.
        r = def ? (stat == 0 ? def->blockDmgReduce : def->blockMagReduce) / 100 : 0;
    }
    return dmg * (1 - r);
}

// Gives the share of poise damage that still gets through a block, 1 for all of it. The player
// branches mirror GetBlockAdjustedDamage, but the shield contributes one SHIELD_REDUCT figure
// instead of one for each channel.
float CharStats::GetShieldAdjustedPoise() const {
    if (!c)
        return 1;
    float r;
    if (IsPlayer()) {
        const CharEquipment& e = c->equipment;
        if (!e.active) {
            r = 1;
        } else if (!e.HasSwordShieldLoadout()) {
            r = 0.5f;
        } else {
            const CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
            const LootDef* shield = e.GetShield();
            if (e.TwoHanded() || off.catalogIdx < 0) {
                r = 0.5f;
            } else if (off.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) {
                r = 1;
            } else if (!shield) {
                r = 0.5f;
            } else {
                r = PlayerLink::ItemValue(*c, LootCatalog::CATEGORY_SHIELD, off.catalogIdx, off.invIdx,
                                          LootDef::SHIELD_REDUCT) /
                    100;
                // Closes a tenth of the gap that is left, so it can't push r past 1: 0.6 becomes
                // 0.64.
                if (PlayerLink::MainAldreneBonus(8))
                    r += (1 - r) * 0.1f;
                r = std::clamp(r, 0.0f, 1.0f);
            }
        }
        // Armour closes part of the remaining gap for every loadout, with or without a shield.
        // When poise equals ARMOR_POISE_BLOCK_FACTOR half of the gap is closed, taking r from 0.5
        // to 0.75. The test avoids a division by zero.
        float poise = GetMaxPoise();
        if (poise + ARMOR_POISE_BLOCK_FACTOR != 0)
            r += (1 - r) * poise / (poise + ARMOR_POISE_BLOCK_FACTOR);
    } else {
        const MonsterDef* def = KindOf(c);
        r = def ? def->blockReduce / 100 : 0;
    }
    return 1 - r;
}

float CharStats::GetPoisonBuildupDefense() const {
    // A defence of 0 gives 3, and every 20 points add 1, so 40 gives 5.
    float r = 3 + GetDefense(DEF_POISON) / 20;
    // A resistance of 0 or below would let any build-up through and divide the
    // HUD's fraction by zero: it stays a hair above 0.
    return r > 0 ? r : 0.01f;
}

// ---- Attack ----------------------------------------------------------------

float CharStats::GetAttackVal(const Particle& particle, int type) const {
    // Checks the channel once for both branches. MonsterAttack and PlayerPhysical index ten-entry
    // arrays with it and rely on this test.
    if (!c || type < 0 || type >= TOTAL_CHANNELS)
        return 0;
    if (IsPlayer()) {
        // The debug one-punch switch: every physical blow of a player fells anything.
        if (DebugMgr::onePunch && type == ATK_PHYS) return ONE_PUNCH_ATTACK;
        return PlayerAttack(particle, type);
    }
    return MonsterAttack(particle, type);
}

float CharStats::MonsterAttack(const Particle& p, int ch) const {
    const MonsterDef* def = KindOf(c);
    if (!def)
        return 0;
    // The whole set of ten bases is built and one is read, so asking for every channel of a
    // particle repeats this work each time.
    float b = MonsterBase(p)[ch];
    float k = def->attack / 100;
    int n = GameStateManager::playthroughCount;
    // Later playthroughs add to the factor instead of multiplying it. With an attack of 100, k is
    // 1 in the first run, 1 + 4 = 5 at n = 1 and 1 + 5 + 0.5 = 6.5 at n = 2, so a base of 20 goes
    // from 20 to 100 to 130.
    if (b > 0 && n > 0) {
        k += 3 + n;
        if (n > 1)
            k += 0.5f * (n - 1);
    }
    float v = k * b;
    // A monster holding a player's orul hits harder; a boss only a little.
    if (PlayerLink::IsOrulCharacter(*c))
        v *= c->boss ? 1.05f : 1.25f;
    return v;
}

float CharStats::PlayerAttack(const Particle& p, int ch) const {
    // Without active equipment there are no weapon slots to read, so any particle does 1 physical
    // damage.
    if (!c->equipment.active)
        return ch == ATK_PHYS ? 1.0f : 0.0f;
    // Worked out here but applied at the return, so the ring raises fire damage from weapons,
    // thrown items and spells alike.
    float fEl = ch == ATK_FIRE && GetRingFlag(Rings::RING_FIRE_DMG) ? 1.1f : 1.0f;
    float v = 0;
    // Gives the value if its channel is the one asked for and 0 otherwise, so a particle with
    // several elements can simply add up its parts.
    auto one = [ch](int channel, float value) { return ch == channel ? value : 0.0f; };
    switch (p.type) {
    case PC::HIT:
    case PC::ARROW:
    case PC::BOLT:
    case PC::FLINT_SHOT:
        v = PlayerPhysical(p, ch);
        // Applied to the finished PlayerPhysical result, and so on top of every charm, ring and
        // charge factor already in it.
        if (p.type == PC::FLINT_SHOT &&
            c->equipment.Slot(CharEquipment::LOADOUT_SHIELD).catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
            v *= 1.5f;
        break;
    case PC::MAGIC_SPELL:
    case PC::BLOOD_SPELL:
    case PC::DRAGON_FIRE:
    case PC::SORCEROR_BOLT:
    case PC::SPELL_WORD: v = PlayerMagic(p, ch); break;
    case PC::FIREPOT: v = one(ATK_FIRE, 25); break;
    case PC::GRENADO_HIT: v = one(ATK_PHYS, 25); break;
    case PC::WATERPOT:
    case PC::WATER_HIT: v = one(ATK_HOLY, 6); break;
    case PC::BLOOD_POT:
    case PC::BLOOD_HIT: v = one(ATK_DARK, 6); break;
    case PC::DAGGER: {
        // Each point of the stat adds 5 percent: at 20 the factor is 2 and the 4 physical damage
        // becomes 8.
        float dex = 1 + 0.05f * PlayerLink::GetCappedStat40(*c, PlayerLink::STAT_DEX);
        v = one(ATK_PHYS, 4);
        if (p.flags == 63)
            v += one(ATK_FIRE, 4);
        else if (p.flags == 62)
            v += one(ATK_POISON, 4);
        else if (p.flags == 69)
            v += one(ATK_POISON, 8 * dex);
        v *= dex;
        break;
    }
    case PC::LIT_BALL_ZAP: v = one(ATK_LIT, PlayerLink::MagicScaled(*c, 60, 1)); break;
    case PC::WILD_FIRE: v = one(ATK_FIRE, PlayerLink::MagicScaled(*c, 30, 1)); break;
    // Flags other than 9 and 10 leave v at 0, so such a particle does no damage in any channel.
    case PC::HOLY_CONE_BIT:
        if (p.flags == 9)
            v = one(ATK_HOLY, PlayerLink::MagicScaled(*c, 50, 0));
        else if (p.flags == 10)
            v = one(ATK_HOLY, PlayerLink::MagicScaled(*c, 100, 0));
        break;
    case PC::AURA_FARM:
        v = p.flags == 45 ? one(ATK_HOLY, PlayerLink::MagicScaled(*c, 40, 0)) : one(ATK_PHYS, 1);
        break;
    case PC::AURA_FARM_BIT:
        if (p.flags == 22)
            v = one(ATK_FIRE, PlayerLink::MagicScaled(*c, 15, 1));
        else if (p.flags == 32 || p.flags == 43)
            v = one(ATK_HOLY, PlayerLink::MagicScaled(*c, 10, 0));
        else
            v = one(ATK_PHYS, 1);
        break;
    // A particle no case knows does 1 physical damage for a player, where MonsterBase gives 5 in
    // every channel.
    default: v = one(ATK_PHYS, 1); break;
    }
    return v * fEl;
}

float CharStats::PlayerPhysical(const Particle& p, int ch) const {
    const CharEquipment& e = c->equipment;
    // Only a HIT particle carries a trigger in flags; for shots the same field names the
    // ammunition. The -1 keeps an ammunition number from matching a trigger in the tests below.
    int trig = p.type == PC::HIT ? p.flags : -1;
    float S = PlayerLink::GetCappedStat40(*c, PlayerLink::STAT_STR);
    float D = PlayerLink::GetCappedStat40(*c, PlayerLink::STAT_DEX);
    // Kicks, shield smashes and punches return before the weapon lookup, so they work with an
    // empty weapon slot and take neither the weapon factor nor the charge bonus.
    if (trig == Triggers::TRIGGER_KICK)
        return ch == ATK_PHYS ? 1.0f : 0.0f;
    if (trig == Triggers::TRIGGER_SHIELD_SMASH)
        return ch == ATK_PHYS ? S / 2 : 0.0f;
    if (trig == Triggers::TRIGGER_PUNCH || trig == Triggers::TRIGGER_UPPERCUT || trig == Triggers::TRIGGER_STRONG_PUNCH) {
        // Strength takes the place of the weapon's attack, so an elemental charm adds a tenth of
        // it in its own channel. With S at 30, a plain punch does 30 * 0.8 = 24 physical and a
        // strong one 30.
        float a = CharmAdjust(ch == ATK_PHYS ? S : 0.0f, ch, S);
        // The two rings multiply each other: both together give 2.25.
        if (GetRingFlag(Rings::RING_MELEE))
            a *= 1.5f;
        if (GetRingFlag(Rings::RING_ARMOR_MELEE))
            a *= 1.5f;
        a *= 0.8f;
        if (trig == Triggers::TRIGGER_STRONG_PUNCH)
            a *= 1.25f;
        return a;
    }
    // The weapon item: the main hand's, or for shots an off-hand weapon's.
    int weaponIdx = e.Slot(CharEquipment::LOADOUT_WEAPON).catalogIdx;
    int invIdx = e.Slot(CharEquipment::LOADOUT_WEAPON).invIdx;
    const CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
    bool shot = p.type == PC::ARROW || p.type == PC::BOLT || p.type == PC::FLINT_SHOT;
    // Off-hand weapons are stored with LOADOUT_OFFHAND_WEAP_IDX added to their catalogue index,
    // and taking it off again gives the real one. Melee hits skip this and always use the main
    // hand.
    if (shot && off.catalogIdx > CharEquipment::LOADOUT_OFFHAND_WEAP_IDX && off.invIdx >= 0) {
        weaponIdx = off.catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
        invIdx = off.invIdx;
    }
    const LootDef* weapon = CharEquipment::GetDef(LootCatalog::CATEGORY_WEAPON, weaponIdx);
    // No known weapon or no inventory entry means no damage in any channel; the item lookups below
    // need both.
    if (!weapon || invIdx < 0)
        return 0;
    // Attacking when CanAttack refuses leaves a tenth of the damage. It is applied last, so buffs
    // and charms shrink with it.
    float u = e.CanAttack(c->update.lastAttackIdx) ? 1.0f : 0.1f;
    bool twoHanded = e.TwoHanded();
    float a = 0;
    if (CHANNEL_WEAPON[ch] >= 0)
        a = PlayerLink::ItemScaledValue(*c, LootCatalog::CATEGORY_WEAPON, weaponIdx, invIdx, CHANNEL_WEAPON[ch],
                                        twoHanded);
    // Adds a share of the item's plain attack, not the stat-scaled one, in the channel of the
    // imbue. The test for 0 matters because a GetMagicBuff result of 0 would otherwise match the
    // five channels that have no imbue.
    if (CHANNEL_IMBUE[ch] != 0 && c->buffs.GetMagicBuff() == CHANNEL_IMBUE[ch])
        a += PlayerLink::ItemValue(*c, LootCatalog::CATEGORY_WEAPON, weaponIdx, invIdx, LootDef::WEAP_ATTACK) *
             c->buffs.GetMagicBuffVal(CHANNEL_IMBUE[ch]);
    // Special ammunition adds a flat 3 for an ARROW or 2 for other shots in its own channel. Plain
    // ammunition yields -1, which matches no channel. A gunblade's factor comes afterwards and
    // raises the bonus too, from 2 to 3.
    if (shot) {
        float bonus = p.type == PC::ARROW ? 3.0f : 2.0f;
        int ammoCh = p.flags == 12   ? ATK_FIRE
                     : p.flags == 13 ? ATK_LIT
                     : p.flags == 14 ? ATK_POISON
                     : p.flags == 16 ? ATK_HOLY
                     : p.flags == 17 ? ATK_DARK
                                     : -1;
        if (ammoCh == ch)
            a += bonus;
        if (weapon->type == LootDef::WEAP_TYPE_GUNBLADE)
            a *= 1.5f;
    }
    if (trig >= 0) {
        // Sets the factor of the melee move. The dagger test must come first, because the general
        // strong case would otherwise take its strong moves and lose the dexterity part: at D = 30
        // a dagger gets 1.5 + 1.5 = 3, other weapons 1.5.
        int fam = TK::Family(trig), w = TK::Weapon(trig);
        float m = 1;
        if (w == TK::DAGGER && (TK::IsStrong(trig) || fam == TK::FAMILY_UPPER))
            m = 1.5f + 0.05f * D;
        else if (TK::IsStrong(trig))
            m = 1.5f;
        else if (fam == TK::FAMILY_UPPER) {
            // Upward moves split by weapon: these five hit half as hard again, sword, axe and mace
            // keep a quarter, and weapons in neither list stay at 1.
            if (w == TK::HALBERD || w == TK::GREATSWORD || w == TK::GREATAXE || w == TK::GREATHAMMER || w == TK::WHIP)
                m = 1.5f;
            else if (w == TK::SWORD || w == TK::AXE || w == TK::MACE)
                m = 0.25f;
        } else if (trig == Triggers::TRIGGER_SPEAR_SPIN || trig == Triggers::TRIGGER_DAGGER_SPIN) {
            m = 0.25f;
        }
        a *= m;
    }
    // The charms add shares of the full scaled attack, whatever channel is asked for, so it is
    // read separately from a and without the move's factor m.
    float weaponAttack = PlayerLink::ItemScaledValue(*c, LootCatalog::CATEGORY_WEAPON, weaponIdx, invIdx,
                                                     LootDef::WEAP_ATTACK, twoHanded);
    a = CharmAdjust(a, ch, weaponAttack);
    // Comes after the charms, so their flat additions grow with the charge as well. A chargeVal of
    // 2 multiplies by 1.5.
    float charge = c->script.chargeVal;
    if (charge > 0)
        a *= 1 + 0.25f * charge;
    return a * u;
}

// Multiplies first and adds last, so the charms' flat amounts are not raised by the factors here.
// They also count when a is 0: with a weapon attack of 50, CHARM_FIRE gives 5 fire damage to a
// weapon that has none.
float CharStats::CharmAdjust(float a, int ch, float weaponAttack) const {
    if (PlayerLink::MainAldreneBonus(3))
        a *= 1.1f;
    if (GetRingFlag(Rings::RING_DAMAGE))
        a *= 1.1f;
    if (GetCharmFlag(Rings::CHARM_ATK))
        a *= 1.1f;
    if (GetCharmFlag(Rings::CHARM_ORUL_OVERLOAD) && PlayerLink::GetOrul(*c) > 0)
        a *= 1.25f;
    // The limit is a quarter of GetMaxHP, which already has hpCapDmg taken off, so a reduced
    // maximum also lowers the health at which this starts.
    if (GetCharmFlag(Rings::CHARM_DYING_OVERKILL) && c->hp <= 0.25f * GetMaxHP())
        a *= 1.5f;
    if (c->buffs.GetGoldenBuff())
        a *= 1.5f;
    struct CharmChannel {
        int charm, channel;
    };
    constexpr CharmChannel ELEMENTAL[] = {{Rings::CHARM_FIRE, ATK_FIRE},
                                          {Rings::CHARM_LIT, ATK_LIT},
                                          {Rings::CHARM_POISON, ATK_POISON},
                                          {Rings::CHARM_HOLY, ATK_HOLY},
                                          {Rings::CHARM_DARK, ATK_DARK}};
    for (const CharmChannel& e : ELEMENTAL)
        if (e.channel == ch && GetCharmFlag(e.charm))
            a += weaponAttack / 10;
    // A separate test and not a row of the table because its share is a fifth. It stacks with
    // CHARM_POISON if both conditions hold.
    if (ch == ATK_POISON && GetCharmFlag(Rings::CHARM_HEAVY_POISON))
        a += weaponAttack / 5;
    return a;
}

float CharStats::PlayerMagic(const Particle& p, int ch) const {
    // Each spell has a single channel. The -1 stays for particles the switch doesn't know and
    // can't equal a valid ch, so they return 0.
    int baseCh = -1;
    float base = 0;
    switch (p.type) {
    case PC::DRAGON_FIRE: baseCh = ATK_FIRE; base = 7; break;
    case PC::SORCEROR_BOLT:
        if (p.aux == 1) {
            baseCh = ATK_DARK;
            base = 10;
        } else if (p.aux == 9) {
            baseCh = ATK_DARK;
            base = 2;
        }
        break;
    case PC::BLOOD_SPELL:
        baseCh = ATK_DARK;
        base = p.flags == 1 ? 50 : 10;
        break;
    case PC::SPELL_WORD: baseCh = ATK_HOLY; base = 15; break;
    case PC::MAGIC_SPELL:
        switch (p.flags) {
        case Magic::FLAGS_BOLT:
        case Magic::FLAGS_GREAT_BOLT: baseCh = ATK_LIT; base = 20; break;
        case Magic::FLAGS_FIREBALL: baseCh = ATK_FIRE; base = 10; break;
        case Magic::FLAGS_GREAT_FIREBALL: baseCh = ATK_FIRE; base = 18; break;
        case Magic::FLAGS_BALL: baseCh = ATK_LIT; base = 15; break;
        case Magic::FLAGS_GREAT_BALL: baseCh = ATK_LIT; base = 40; break;
        case Magic::FLAGS_RAPID: baseCh = ATK_LIT; base = 5; break;
        case Magic::FLAGS_GREAT_RAPID: baseCh = ATK_FIRE; base = 7; break;
        case Magic::FLAGS_DRAGONFIRE: baseCh = ATK_FIRE; base = 15; break;
        // An unlisted spell flag acts as the plain fireball: 10 fire.
        default: baseCh = ATK_FIRE; base = 10; break;
        }
        break;
    default: break;
    }
    if (baseCh != ch)
        return 0;
    float v = PlayerLink::MagicScaled(*c, base, Magic::SCALE_MAGIC);
    // The weapon's attack shapes the spell unless the particle is grounded. The factor is 0.5
    // without a weapon, 1 at an attack of 20 and 2 at 60.
    if (!p.grounded) {
        const CharEquipment& e = c->equipment;
        int weaponIdx = e.Slot(CharEquipment::LOADOUT_WEAPON).catalogIdx;
        int invIdx = e.Slot(CharEquipment::LOADOUT_WEAPON).invIdx;
        const CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
        // An off-hand weapon takes over from the main hand as the source of the factor. The
        // category test comes first because the index alone is meaningful only within its own
        // catalogue.
        if (off.category == LootCatalog::CATEGORY_WEAPON && off.catalogIdx > CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) {
            weaponIdx = off.catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
            invIdx = off.invIdx;
        }
        float w = 0;
        if (CharEquipment::GetDef(LootCatalog::CATEGORY_WEAPON, weaponIdx))
            w = PlayerLink::ItemScaledValue(*c, LootCatalog::CATEGORY_WEAPON, weaponIdx, invIdx, LootDef::WEAP_ATTACK,
                                            e.TwoHanded());
        v *= 0.5f + w / 40;
    }
    if (c->buffs.GetMagicBoost())
        v *= 1.25f;
    // Wearing RING_MAG_BALANCE as well cancels this bonus. Holy and dark spells don't get it in
    // either case.
    if ((ch == ATK_FIRE || ch == ATK_LIT) && GetRingFlag(Rings::RING_MAG_BOOST) &&
        !GetRingFlag(Rings::RING_MAG_BALANCE))
        v *= 1.5f;
    return v;
}

// Gives one figure for the whole particle, not one for each channel. The base is chosen first and
// the wielder's factors follow in a fixed order, where flat additions make the order matter.
float CharStats::GetAttackPoiseDamage(const Particle& p) const {
    if (!c)
        return 0;
    float q = 5;
    switch (p.type) {
    case PC::HIT: q = HitPoise(p.flags); break;
    case PC::MAGIC_SPELL:
        q = p.flags == 19 ? 25 : p.flags == 20 ? 50 : (p.flags == 28 || p.flags == 29) ? 2 : 15;
        break;
    case PC::AURA_FARM:
        if (p.flags == 45)
            q = 60;
        break;
    case PC::AURA_FARM_BIT:
        if (p.flags == 22)
            q = 15;
        else if (p.flags == 32 || p.flags == 43)
            q = 25;
        break;
    default:
        // Runs through the whole table without stopping, so of two rows with the same type the
        // last would win. A type without a row keeps the 5 set at the start.
        for (const TypeValue& e : POISE_BY_TYPE)
            if (e.type == p.type)
                q = e.value;
        break;
    }
    // Placed before the split, so it doubles the base for players and monsters alike, and before
    // the flat bonuses, which stay undoubled.
    if (c->buffs.GetAllBuff())
        q *= 2;
    if (IsPlayer()) {
        const CharEquipment& e = c->equipment;
        // The charm and the weapon flag stack one after the other: a base of 20 becomes 27 with
        // the first and 34.7 with both.
        if (GetCharmFlag(Rings::CHARM_POISE))
            q = q * 1.1f + 5;
        if (const LootDef* w = e.GetMainWeapon(); w && w->flags == LootDef::WEAP_FLAG_POISE)
            q = q * 1.1f + 5;
        float charge = c->script.chargeVal;
        // The charge multiplies and also adds, so even weak hits gain: 20 at a charge of 2 becomes
        // 20 * 1.5 + 20 = 50. The two-handed factor then makes it 62.5.
        if (charge > 0)
            q = q * (1 + 0.25f * charge) + 10 * charge;
        if (e.TwoHanded())
            q *= 1.25f;
        return q;
    }
    const MonsterDef* def = KindOf(c);
    // The definition's value is a percentage, 100 leaving the base unchanged. Without a definition
    // there is no poise damage.
    q *= def ? def->poiseAttack / 100 : 0;
    // A monster holding a player's orul staggers harder; a boss only a little.
    if (PlayerLink::IsOrulCharacter(*c))
        q *= c->boss ? 1.1f : 2.0f;
    return q;
}

// ---- Equipment flags -------------------------------------------------------

bool CharStats::GetRingFlag(int flag) const {
    if (!c || !c->equipment.active)
        return false;
    const CharEquipment& e = c->equipment;
    if (e.HasRing(flag))
        return true;
    // Armour and shield can carry a ring's effect in their special field, for players alone.
    // Stopping at 0 or below keeps a piece whose special is 0 from matching.
    if (!IsPlayer() || flag <= 0)
        return false;
    for (int type = 0; type < 4; ++type) {
        const LootDef* d = e.GetArmorDef(type);
        if (d && d->special == flag && PlayerLink::Equippable(*c, *d) == LootDef::EQUIPPABLE_TRUE)
            return true;
    }
    // The shield is held to the same requirement as armour: its effect counts only while the
    // player can properly use it.
    const LootDef* shield = e.GetShield();
    return shield && shield->special == flag && PlayerLink::Equippable(*c, *shield) == LootDef::EQUIPPABLE_TRUE;
}

bool CharStats::GetCharmFlag(int flag) const {
    if (!c)
        return false;
    const CharEquipment::EquippedLoot& s = c->equipment.Slot(CharEquipment::LOADOUT_CHARM);
    // The charm shares the ring catalogue, so the index may be looked up there only when the
    // slot's category agrees.
    if (s.category != LootCatalog::CATEGORY_RING)
        return false;
    const LootDef* d = CharEquipment::GetDef(LootCatalog::CATEGORY_RING, s.catalogIdx);
    return d && d->flags == flag;
}

// ---- Weight ----------------------------------------------------------------

float CharStats::GetEquipWeight() const {
    // Adds up the armour, the off hand and the main weapon; rings and charms are not weighed.
    // Monsters carry no load.
    if (!IsPlayer())
        return 0;
    const CharEquipment& e = c->equipment;
    float w = 0;
    for (int type = 0; type < 4; ++type)
        if (const LootDef* d = e.GetArmorDef(type))
            w += d->weight;
    if (e.HasSwordShieldLoadout()) {
        const CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
        // The off hand may hold a weapon, a shield or a consumable. A consumable has to be ruled
        // out before the shield lookup, as its index would pick an unrelated shield's weight.
        if (const LootDef* weapon = e.GetOffhandWeapon())
            w += weapon->weight;
        else if (off.category != LootCatalog::CATEGORY_CONSUMABLE)
            if (const LootDef* shield = CharEquipment::GetDef(LootCatalog::CATEGORY_SHIELD, off.catalogIdx))
                w += shield->weight;
    }
    if (const LootDef* main = e.GetMainWeapon())
        w += main->weight;
    return w;
}

float CharStats::GetMaxEquipWeight() const {
    return IsPlayer() ? PlayerLink::GetMaxEquipWeight(*c) : 30;
}

// The load's class by its share of what the character can carry.
int CharStats::WeightClassOf(float w, float max) {
    // The upper limits belong to the lighter class. With a maximum of 40, a load of 10 is still
    // light, 20 mid, 30 mid-heavy and 40 heavy; anything above is overburdened.
    if (w <= 0.25f * max)
        return WEIGHT_LIGHT;
    if (w <= 0.5f * max)
        return WEIGHT_MID;
    if (w <= 0.75f * max)
        return WEIGHT_MID_HEAVY;
    if (w <= max)
        return WEIGHT_HEAVY;
    return WEIGHT_OVERBURDENED;
}

int CharStats::GetWeightClass() const {
    // A fixed class for characters that aren't players. It also decides the sounds of monsters of
    // TYPE_NPC, which get the heavy variants in PlayStep and PlayMove.
    if (!IsPlayer())
        return WEIGHT_HEAVY;
    return WeightClassOf(GetEquipWeight(), GetMaxEquipWeight());
}

float CharStats::GetWeightPerc() const {
    float max = GetMaxEquipWeight();
    return max > 0 ? GetEquipWeight() / max : 0;
}

// ---- Drops and sounds ------------------------------------------------------

bool CharStats::GetDropSuccess(float chance) const {
    if (!IsPlayer())
        return false;
    float R = PlayerLink::GetDropRate(*c);
    // The drop rate works as a share that approaches 1 without reaching it. A rate of 200 gives a
    // half, so a chance of 50 percent becomes 0.25. The test avoids dividing by zero.
    float r = R + 200 != 0 ? R / (R + 200) * chance / 100 : 0;
    if (Rand::CoinToss(r))
        return true;
    // Looked at only after a lost toss, so the debug switch turns each miss of a player into a
    // drop.
    return DebugMgr::autoDrops;
}

void CharStats::PlayStep() const {
    const MonsterDef* def = KindOf(c);
    if (!def)
        return;
    if (def->type == MonsterDef::TYPE_NPC) {
        // Everything above mid weight shares the heavy sound. Other kinds don't look at weight and
        // play their definition's own step sound, if it has one.
        int w = GetWeightClass();
        WorldSound::Play3DSound(w == WEIGHT_LIGHT ? "footstep" : w == WEIGHT_MID ? "mfootstep" : "hfootstep", c->loc, WorldSound::RANGE_CLOSE);
    } else if (!def->stepSnd.empty()) {
        WorldSound::Play3DSound(def->stepSnd, c->loc, WorldSound::RANGE_CLOSE);
    }
}

void CharStats::PlayMove() const {
    const MonsterDef* def = KindOf(c);
    if (!def || def->type != MonsterDef::TYPE_NPC)
        return;
    int w = GetWeightClass();
    WorldSound::Play3DSound(w == WEIGHT_LIGHT ? "move" : w == WEIGHT_MID ? "mmove" : "hmove", c->loc, WorldSound::RANGE_CLOSE);
}

// ---- Previews --------------------------------------------------------------

namespace {

// The ring slot under the equipment page's cursor, -1 for none.
int CursorRingSlot(const Player& p) {
    // The ring slots start at item 16 of the page. Any other position gives -1, which equals no
    // slot index in the loops that use it.
    int s = p.playerInv.selItem - 16;
    return s >= 0 && s < CharEquipment::RING_TOTAL ? s : -1;
}

// The type test is needed because charms are in the same catalogue category as rings.
bool IsRingCandidate(const LootDef* d) {
    return d && d->category == LootCatalog::CATEGORY_RING && d->type == Rings::TYPE_RING;
}

}  // namespace

float CharStats::GetDefense(int stat, const PlayerStats& stats) const {
    if (!IsPlayer() || !stats.p)
        return GetDefense(stat);
    return GetDefense(stat, *stats.p, nullptr);
}

// Adds up the worn pieces and rings with the candidate in place of what it would replace. Buffs
// are not part of this figure, and the level enters as an eighth.
float CharStats::GetDefense(int stat, const Player& p, const InvLoot* replaceLoot) const {
    if (!IsPlayer())
        return GetDefense(stat);
    const CharEquipment& e = c->equipment;
    const LootDef* cand = replaceLoot ? replaceLoot->GetDef() : nullptr;
    float d = 0;
    const CharEquipment::EquippedLoot* pieces[4] = {&e.helm, &e.armor, &e.gloves, &e.boots};
    for (int type = 0; type < 4; ++type) {
        // The worn piece of this type is skipped even if the candidate can't be used, so the
        // preview then shows the slot giving nothing.
        if (cand && cand->category == LootCatalog::CATEGORY_ARMOR && cand->type == type) {
            if (p.stats.Equippable(cand, -1) == LootDef::EQUIPPABLE_TRUE)
                d += replaceLoot->GetValue(stat, &p);
            continue;
        }
        const CharEquipment::EquippedLoot* s = pieces[type];
        const LootDef* def = CharEquipment::GetDef(LootCatalog::CATEGORY_ARMOR, s->catalogIdx);
        if (!def || !PlayerLink::InvValid(*c, s->invIdx) || p.stats.Equippable(def, -1) != LootDef::EQUIPPABLE_TRUE)
            continue;
        d += PlayerLink::ItemValue(*c, LootCatalog::CATEGORY_ARMOR, s->catalogIdx, s->invIdx, stat);
    }
    if (stat >= 0 && stat <= DEF_POISE) {
        bool ringCand = IsRingCandidate(cand);
        int cursor = CursorRingSlot(p);
        for (int i = 0; i < CharEquipment::RING_TOTAL; ++i) {
            const LootDef* def = CharEquipment::GetDef(LootCatalog::CATEGORY_RING, e.ring[i].catalogIdx);
            // Leaves out the slot to be replaced and any slot that already holds the same ring. A
            // ring worn in slot 2 and previewed in slot 0 therefore counts once, through the
            // addition after the loop.
            if (ringCand && (i == cursor || e.ring[i].catalogIdx == replaceLoot->catalogIdx))
                continue;
            if (def && def->type == Rings::TYPE_RING && def->flags == RING_DEFENSE[stat])
                d += 50;
        }
        if (ringCand && cand->flags == RING_DEFENSE[stat])
            d += 50;
    }
    if (stat != DEF_POISE)
        d += p.stats.level * 0.125f;
    return d;
}

bool CharStats::GetRingFlag(int flag, const Player& p, const InvLoot* replaceLoot) const {
    const LootDef* cand = replaceLoot ? replaceLoot->GetDef() : nullptr;
    // Only a ring can change the answer; with any other candidate, or none, the current equipment
    // decides.
    if (!IsRingCandidate(cand))
        return GetRingFlag(flag);
    if (cand->flags == flag)
        return true;
    int cursor = CursorRingSlot(p);
    const CharEquipment& e = c->equipment;
    for (int i = 0; i < CharEquipment::RING_TOTAL; ++i) {
        // Passes over the same slots as the defence preview, so the ring about to be taken off no
        // longer provides its flag.
        if (i == cursor || e.ring[i].catalogIdx == replaceLoot->catalogIdx)
            continue;
        const LootDef* def = CharEquipment::GetDef(LootCatalog::CATEGORY_RING, e.ring[i].catalogIdx);
        if (def && def->type == Rings::TYPE_RING && def->flags == flag)
            return true;
    }
    return false;
}

bool CharStats::GetCharmFlag(int flag, const Player& p, const InvLoot* replaceLoot) const {
    int sel = p.playerInv.selItem;
    // Items 4 to 6 belong to loadout 0 and 7 to 9 to loadout 1. With the cursor on the loadout not
    // in use, the candidate would not take effect, so the current charm is reported.
    int cursorSet = sel >= 7 && sel <= 9 ? 1 : sel >= 4 && sel <= 6 ? 0 : -1;
    if (cursorSet >= 0 && cursorSet != c->equipment.loadoutIdx)
        return GetCharmFlag(flag);
    const LootDef* cand = replaceLoot ? replaceLoot->GetDef() : nullptr;
    // There is one charm slot, so the candidate replaces the worn charm completely and the answer
    // depends on the candidate alone.
    if (cand && cand->category == LootCatalog::CATEGORY_RING && cand->type == Rings::TYPE_CHARM)
        return cand->flags == flag;
    return GetCharmFlag(flag);
}

float CharStats::GetEquipWeight(const Player& p, const InvLoot* replaceLoot) const {
    if (!IsPlayer())
        return 0;
    const LootDef* cand = replaceLoot ? replaceLoot->GetDef() : nullptr;
    if (!cand || cand->category == LootCatalog::CATEGORY_CONSUMABLE)
        return GetEquipWeight();
    const CharEquipment& e = c->equipment;
    // Starts from the current load, then takes off the item being replaced and adds the candidate.
    // Each subtraction must match what GetEquipWeight added, or the total drifts.
    float w = GetEquipWeight();
    if (cand->category == LootCatalog::CATEGORY_ARMOR) {
        if (const LootDef* worn = e.GetArmorDef(cand->type))
            w -= worn->weight;
        return w + cand->weight;
    }
    int sel = p.playerInv.selItem;
    // A cursor outside 7 to 9 counts as loadout 0 here. A candidate for the loadout not in use
    // leaves the load as it is, since that loadout is not weighed.
    int cursorSet = sel >= 7 && sel <= 9 ? 1 : 0;
    if (cursorSet != e.loadoutIdx)
        return w;
    // These three weapon types go into the off hand, so they replace the shield's weight; every
    // other weapon replaces the main one.
    bool offhand = cand->category == LootCatalog::CATEGORY_SHIELD ||
                   (cand->category == LootCatalog::CATEGORY_WEAPON &&
                    (cand->type == LootDef::WEAP_TYPE_CROSSBOW || cand->type == LootDef::WEAP_TYPE_WAND ||
                     cand->type == LootDef::WEAP_TYPE_FLINTLOCK));
    if (offhand) {
        // Uses the same order of tests as GetEquipWeight, so exactly the off-hand weight that was
        // added comes off again.
        if (e.HasSwordShieldLoadout()) {
            const CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
            if (const LootDef* weapon = e.GetOffhandWeapon())
                w -= weapon->weight;
            else if (off.category != LootCatalog::CATEGORY_CONSUMABLE)
                if (const LootDef* shield = CharEquipment::GetDef(LootCatalog::CATEGORY_SHIELD, off.catalogIdx))
                    w -= shield->weight;
        }
        return w + cand->weight;
    }
    if (cand->category == LootCatalog::CATEGORY_WEAPON) {
        if (const LootDef* main = e.GetMainWeapon())
            w -= main->weight;
        return w + cand->weight;
    }
    // Reached by rings and charms, which have no weight in this sum.
    return w;
}

float CharStats::GetMaxEquipWeight(const Player& p, const InvLoot* replaceLoot) const {
    return IsPlayer() ? p.stats.GetMaxEquipWeight(replaceLoot) : 30;
}

int CharStats::GetWeightClass(const Player& p, const InvLoot* replaceLoot) const {
    if (!IsPlayer())
        return WEIGHT_HEAVY;
    // Load and limit both use the candidate, so an item that changes the limit is judged against
    // the new one.
    return WeightClassOf(GetEquipWeight(p, replaceLoot), GetMaxEquipWeight(p, replaceLoot));
}

float CharStats::GetWeightPerc(const Player& p, const InvLoot* replaceLoot) const {
    // A limit of 0 gives a share of 0 instead of a division by zero, as in the version without a
    // candidate.
    float max = GetMaxEquipWeight(p, replaceLoot);
    return max > 0 ? GetEquipWeight(p, replaceLoot) / max : 0;
}
