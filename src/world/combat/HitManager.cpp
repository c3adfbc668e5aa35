/*
 * Takes one damaging particle through the characters and props it can strike and turns each
 * contact into damage, stagger, launch, death and effects. CheckHit filters the characters by team
 * and state, and Resolve carries a single contact through a fixed order: bookkeeping, direction,
 * damage vector, guard, effects, poise, damage, the attacker's gains and death. The array hVal is
 * shared state: Resolve fills it for the current victim, then MakeBloodSplash and Damage read it,
 * so both depend on that earlier step. The helpers and trigger tables at the top hold no state and
 * only classify particles, triggers, animations and places.
 */
#include "world/combat/HitManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/map/OrulStatueMgr.h"
#include "world/map/SmashMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/player/Player.h"
#include "world/character/Character.h"
#include "world/combat/HitPoint.h"
#include "world/combat/PlayerLink.h"
#include "world/combat/TriggerKinds.h"
#include "content/LootCatalog.h"
#include "content/Magic.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "world/game/QuakeManager.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;
using TK = TriggerKinds;
constexpr float PI = std::numbers::pi_v<float>;

// The attack type of a character that carries others as a horse.
constexpr int ATTACK_BE_A_HORSE = 39;

bool AnimIs(const Character& c, std::string_view name) {
    return c.anim.animName == name;
}

// A fold over the names: true at the first match, and false when no names are given.
template <typename... Names>
bool AnimIn(const Character& c, Names... names) {
    return ((c.anim.animName == names) || ...);
}

// A character without a definition yields -1, which CheckHit treats as a body that cannot be
// struck.
int KindType(const Character& c) {
    const MonsterDef* d = c.GetDef();
    return d ? d->type : -1;
}

// Only for a HIT particle does flags hold a trigger number. In other types the same field carries
// something else, such as a spell kind, so test this before reading flags as a trigger.
bool IsProbe(const Particle& p) {
    return p.type == PC::HIT;
}

// Having a parry window open is not enough against these: Resolve also asks for RING_REFLECT, and
// then hands the particle over to the one who parried.
bool IsSpellReflectable(int type) {
    return type == PC::MAGIC_SPELL || type == PC::BLOOD_SPELL || type == PC::SORCEROR_BOLT;
}

// Ammunition and thrown items that a block knocks away.
bool IsKnockable(int type) {
    return type == PC::ARROW || type == PC::DAGGER || type == PC::BOLT;
}

// Gives a horizontal speed of half of k, pointing behind the character: with k = 800, face 1 gives
// -400 and face 0 gives +400. After Resolve has turned the victim with c.face = 1 - dir, this push
// runs along the blow.
float FaceAway(const Character& c, float k) {
    return (c.face - 0.5f) * -k;
}

// Damage dealt at once: lowers health, shows the number and the hit flash.
void DealDamage(Character& c, Vector2 loc, float amount, int channel) {
    c.update.Damage(loc, amount, channel);
}

// An index without an aldrene counts as not desecrated.
bool AldreneDesecrated(int aldreneIdx) {
    const Aldrene* a = AldreneMgr::Get(aldreneIdx);
    return a && a->desecrationFrame > 0;
}

bool AldreneContains(int aldreneIdx, int charId) {
    const Aldrene* a = AldreneMgr::Get(aldreneIdx);
    return a && a->ContainsAldreneChar(charId);
}

// Zero is the neutral answer when there is no aldrene, no player or no creed within 1 to
// TOTAL_CREEDS - 1. GetSameTeam reacts only to values below zero, so neutral players are left
// alone.
float CreedStanding(const Character& player, int aldreneIdx) {
    const Aldrene* a = AldreneMgr::Get(aldreneIdx);
    const Player* p = player.GetPlayer();
    if (!a || !p || a->creed <= 0 || a->creed >= Player::TOTAL_CREEDS) return 0;
    return float(p->creedStanding[a->creed]);
}

// -1 means no arena, also while no map is loaded; BossHittable tests for exactly that.
int CannedArenaIdx(const Character& c) {
    return MapMgr::map ? MapMgr::map->triggerMgr.GetCannedArenaIdx(c) : -1;
}

bool ArenaBossOk(int arena, int bossId) {
    return MapMgr::map && MapMgr::map->triggerMgr.GetArenaBossOk(arena, bossId);
}

// A guard needs both the held key and a blocking animation. The key alone does not count, so a
// character caught in another move while holding it takes the blow in full.
bool IsBlocking(const Character& c) {
    if (!c.keys.keyBlock)
        return false;
    const std::string& a = c.anim.animName;
    if (a.empty())
        return false;
    // The kind's own animation names come first, since they need not follow the shared naming
    // below.
    if (const MonsterDef* d = c.GetDef()) {
        for (const std::string* s : {&d->blockAnim, &d->blockInAnim, &d->blockAdvAnim, &d->blockRetAnim, &d->blockAbsAnim})
            if (!s->empty() && *s == a)
                return true;
    }
    if (a == "flyblockin" || a == "blockfly" || a == "blockland" || a == "blockjump" || a == "bblockabs")
        return true;
    static constexpr std::string_view PREFIX[] = {"", "d", "n", "h", "r"};
    static constexpr std::string_view BLOCK[] = {"block", "blockin", "blockadv", "blockret", "blockabs"};
    // Cuts a prefix and compares the rest: "dblockadv" fails with the empty prefix, then "d"
    // leaves "blockadv", which matches. The empty prefix covers the plain names.
    for (std::string_view pre : PREFIX) {
        if (!std::string_view(a).starts_with(pre))
            continue;
        std::string_view rest = std::string_view(a).substr(pre.size());
        for (std::string_view b : BLOCK)
            if (rest == b)
                return true;
    }
    return false;
}

// Projectiles whose splash barely follows their flight.
bool IsSplashProjectile(int type) {
    switch (type) {
    case PC::ARROW:
    case PC::MAGIC_SPELL:
    case PC::BLOOD_SPELL:
    case PC::AXE_LOB:
    case PC::FIREPOT:
    case PC::GRENADO_HIT:
    case PC::DAGGER:
    case PC::WATERPOT:
    case PC::WATER_HIT:
    case PC::LIT_BALL_ZAP:
    case PC::SORCEROR_BOLT:
    case PC::SORCERY_RUNE_BOLT:
    case PC::MEGA_SMASH_BIT:
    case PC::HOLY_CONE_BIT:
    case PC::SCYTHE:
    case PC::POTS_FIRE_CHASERS:
    case PC::HOOK:
    case PC::BUILD_GLOW_BLAST:
    case PC::BLUNDER_SHOT:
    case PC::LAVA_BARF:
    case PC::BOLT:
    case PC::FLINT_SHOT:
    case PC::BLUEZAP_ZAP:
    case PC::NAME_VOID_ZAP:
    case PC::SPELL_WORD:
    case PC::FAST_MEGA_SMASH_BIT:
    case PC::BLOOD_POT:
    case PC::BLOOD_HIT: return true;
    default: return false;
    }
}

// Probes with these triggers knock props all along their reach, sampled step by step in
// PropsAlongBlow, instead of at one point.
bool IsPropSweepTrigger(int t) {
    if (TK::IsSwing4(t))
        return true;
    switch (t) {
    case Triggers::TRIGGER_SLASH_LIGHT:
    case Triggers::TRIGGER_SLASH_MED:
    case Triggers::TRIGGER_SLASH_HEAVY:
    case Triggers::TRIGGER_SLASH_SLAM:
    case Triggers::TRIGGER_SWORD_STAB:
    case Triggers::TRIGGER_MEGASTAB:
    case Triggers::TRIGGER_SPEAR_STAB:
    case Triggers::TRIGGER_KICK:
    case Triggers::TRIGGER_WHIP:
    case Triggers::TRIGGER_BITE:
    case Triggers::TRIGGER_MEGABITE:
    case Triggers::TRIGGER_BARGE:
    case Triggers::TRIGGER_BAT_BITE:
    case Triggers::TRIGGER_SLASH_POISON:
    case Triggers::TRIGGER_SLASHBACK_POISON:
    case Triggers::TRIGGER_DARK_SLASH:
    case Triggers::TRIGGER_SPEAR_SPIN:
    case Triggers::TRIGGER_PUNCH:
    case Triggers::TRIGGER_UPPERCUT:
    case Triggers::TRIGGER_STRONG_PUNCH:
    case Triggers::TRIGGER_DAGGER_SPIN:
    case Triggers::TRIGGER_SHIELD_SMASH:
    case Triggers::TRIGGER_MAGIC_STAR_SLASH: return true;
    default: return false;
    }
}

// Single-point particles that knock a prop at their location. Nova sparks
// and bolts, aura bits, flame-blade traps and the torture smash hit
// characters at their point but pass props by.
bool IsPropPointParticle(int type) {
    switch (type) {
    case PC::NOVA_SOURCE:
    case PC::NOVA_BOLT:
    case PC::AURA_FARM_BIT:
    case PC::FLAME_BLADE_TRAP:
    case PC::TORTURE_SMASH: return false;
    default: return PC::IsSinglePointHit(type);
    }
}

bool IsAirStrong(std::string_view a) {
    static constexpr std::string_view NAMES[] = {"fstrong",  "dfstrong",  "fastrong", "dfastrong", "dfmstrong",
                                                 "fmstrong", "dhfstrong", "fhstrong", "defstrong", "festrong",
                                                 "dxfstrong", "fxstrong", "fdpstrong", "fpstrong"};
    for (std::string_view n : NAMES)
        if (a == n)
            return true;
    return false;
}

// "fstrongland" loses its last four letters and is looked up as "fstrong". The suffix test comes
// first, so the size minus four cannot wrap below zero on a short name.
bool IsAirStrongLand(std::string_view a) {
    return a.ends_with("land") && IsAirStrong(a.substr(0, a.size() - 4));
}

}  // namespace

// ---- Trigger tables --------------------------------------------------------

float HitManager::GetBladeShare(const Particle& p) {
    // The result is the part of the physical damage, from 0 to 1, that Resolve moves from channel
    // 0 to channel 6. Non-probe types are settled in this switch; only HIT goes on to the trigger.
    switch (p.type) {
    case PC::ARROW: return 0.8f;
    case PC::BOLT: return 0.9f;
    case PC::DAGGER: return p.flags == 94 || p.flags == 95 ? 0.0f : 1.0f;   // potatoes and rocks are blunt
    case PC::SWORD_RUNE:
    case PC::SCYTHE:
    case PC::SPELL_BLADE:
    case PC::CLOAK_BLADE: return 1;
    case PC::AXE_LOB:
    case PC::HOOK:
    case PC::FLINT_SHOT: return 0.5f;
    case PC::HIT: break;
    default: return 0;
    }
    // The weapon decides first and, for daggers and spears, the move too: a dagger slash is fully
    // bladed while its upper attack is blunt. Triggers whose weapon is not in this switch fall
    // through to the list by trigger.
    int t = p.flags, w = TK::Weapon(t), f = TK::Family(t);
    switch (w) {
    case TK::SWORD:
    case TK::HALBERD:
        return 1;
    case TK::DAGGER: return f == TK::FAMILY_UPPER ? 0.0f : 1.0f;
    case TK::SPEAR: return f == TK::FAMILY_UPPER || f == TK::FAMILY_SLAM || f == TK::FAMILY_BLAST ? 0.5f : 1.0f;
    case TK::WHIP: return 1;
    case TK::GREATSWORD: return 0.75f;
    case TK::AXE:
    case TK::GREATAXE: return 0.5f;
    case TK::GREATHAMMER:
    case TK::MACE: return 0;
    default: break;
    }
    switch (t) {
    case Triggers::TRIGGER_SPEAR_STAB:
    case Triggers::TRIGGER_WHIP:
    case Triggers::TRIGGER_INQ_HOOK:
    case Triggers::TRIGGER_SPEAR_SPIN:
    case Triggers::TRIGGER_DAGGER_SPIN: return 1;
    case Triggers::TRIGGER_BITE:
    case Triggers::TRIGGER_MEGABITE:
    case Triggers::TRIGGER_BAT_BITE:
    case Triggers::TRIGGER_FIRE_BITE:
    case Triggers::TRIGGER_RUIN_AXE_SWIPE: return 0.5f;
    default: return 0;
    }
}

// True for blows that a parry window does not stop. For the three great weapons the first return
// is final and the list below is not consulted; a greatsword's FAMILY_STRONGBIT can be parried
// while that of the greataxe and greathammer cannot.
bool HitManager::IsParryProof(int t) {
    int w = TK::Weapon(t), f = TK::Family(t);
    if (w == TK::GREATSWORD || w == TK::GREATAXE || w == TK::GREATHAMMER)
        return TK::IsSwing4(t) || f == TK::FAMILY_SLASHBIT || (f == TK::FAMILY_STRONGBIT && w != TK::GREATSWORD);
    switch (t) {
    case Triggers::TRIGGER_WHIP:
    case Triggers::TRIGGER_STRONG_WHIP:
    case Triggers::TRIGGER_SLASHBIT_WHIP:
    case Triggers::TRIGGER_CRUSHER_RISE:
    case Triggers::TRIGGER_CRUSHER_FALL:
    case Triggers::TRIGGER_FIRE_BITE:
    case Triggers::TRIGGER_MEGAPOISONSTAB:
    case Triggers::TRIGGER_RUIN_AXE_SWIPE:
    case Triggers::TRIGGER_CLAY_FIST:
    case Triggers::TRIGGER_MAGIC_STAR_SLASH: return true;
    default: return false;
    }
}

// Tells Resolve to read the direction of a blow from traj.Y instead of traj.X. The hook is added
// by hand and the three grabs are taken out before the general sweep test is asked.
bool HitManager::IsSwingTrigger(int t) {
    if (t == Triggers::TRIGGER_INQ_HOOK)
        return true;
    if (t == Triggers::TRIGGER_DEVOUR_GRAB || t == Triggers::TRIGGER_BITEGRAB || t == Triggers::TRIGGER_SLIME_GRAB)
        return false;
    return HitPoint::IsSweepTrigger(t);
}

// Multiplies the poise damage of a probe that meets a guard, and so the stamina the guard costs.
// An upper attack with a dagger gives 5, with another weapon 2; a slam gives 1.8, but 1 with a
// dagger. Triggers without a weapon, apart from the shield smash, give 1.
float HitManager::GetGuardFactor(int t) {
    if (t == Triggers::TRIGGER_SHIELD_SMASH)
        return 10;
    int w = TK::Weapon(t), f = TK::Family(t);
    if (w < 0)
        return 1;
    if (f == TK::FAMILY_UPPER)
        return w == TK::DAGGER ? 5.0f : 2.0f;
    if (f == TK::FAMILY_BLAST)
        return w == TK::DAGGER ? 1.0f : 2.0f;
    if (f == TK::FAMILY_SLAM)
        return w == TK::DAGGER ? 1.0f : 1.8f;
    return 1;
}

// A kill with one of these bursts the body only if the killer has RING_BLOODY. Probe triggers
// outside the list may burst it without the ring, as long as Kill's other conditions hold.
bool HitManager::NeedsBloodyToGib(int t) {
    switch (t) {
    case Triggers::TRIGGER_SLASH_DAGGER:
    case Triggers::TRIGGER_SLASHBACK_DAGGER:
    case Triggers::TRIGGER_SPEAR_STAB:
    case Triggers::TRIGGER_WHIP:
    case Triggers::TRIGGER_STRONG_SWORD:
    case Triggers::TRIGGER_STRONG_DAGGER:
    case Triggers::TRIGGER_STRONGBACK_DAGGER:
    case Triggers::TRIGGER_STRONG_GREATSWORD:
    case Triggers::TRIGGER_STRONG_SPEAR:
    case Triggers::TRIGGER_STRONG_WHIP:
    case Triggers::TRIGGER_SLASHBIT_DAGGER:
    case Triggers::TRIGGER_SLASHBIT_SPEAR:
    case Triggers::TRIGGER_SLASHBIT_WHIP:
    case Triggers::TRIGGER_FIRE_BITE:
    case Triggers::TRIGGER_SHIELD_SMASH: return true;
    default: return false;
    }
}

// Only the combination of a heavy blunt weapon and an IsSwing6 trigger rules out a beheading. The
// result is a permission; Kill still wants a victim on the ground and a successful toss.
bool HitManager::MayBehead(int t) {
    int w = TK::Weapon(t);
    bool heavyBlunt = w == TK::AXE || w == TK::GREATAXE || w == TK::GREATHAMMER || w == TK::MACE;
    return !(heavyBlunt && TK::IsSwing6(t));
}

// Has the last word on bursting: in layers 6 and 7 Kill drops the gib even when each other
// condition is met.
bool HitManager::GibAllowedAt(Vector2 loc) {
    int layer = CharCols::GetLayer(loc);
    return layer != 6 && layer != 7;
}

int HitManager::GetBigHit(const Particle& p) {
    const Character* owner = BaseParticle::GetOwner(p);
    // The owner's plunging attack outranks whatever the particle itself would give. In the air it
    // needs a fall speed of at least 2000, as positive Y points down; in the landing animation it
    // needs active equipment instead.
    if (owner) {
        const std::string& a = owner->anim.animName;
        if (owner->traj.Y >= 2000 && IsAirStrong(a))
            return BIG_HIT_SLAM;
        if (owner->equipment.active && IsAirStrongLand(a))
            return BIG_HIT_SLAM;
    }
    switch (p.type) {
    case PC::NOVA_SOURCE:
    case PC::NOVA_BOLT:
    case PC::MEGA_SMASH_BIT:
    case PC::HOLY_CONE_BIT:
    case PC::FAST_MEGA_SMASH_BIT: return BIG_HIT_UPPER;
    case PC::BOULDER:
    case PC::GAS_BLAST_FARM: return BIG_HIT_TRAMPLE;
    case PC::CLOAK_BLADE: return BIG_HIT_MEGALIFTER;
    case PC::TORTURE_SMASH: return BIG_HIT_TORTURETREE;
    case PC::HIT: break;
    default: return BIG_HIT_NONE;
    }
    // Single triggers are settled before the weapon rules, so TRIGGER_SLAM_SPEAR tramples instead
    // of getting the slam of its family. Moving this switch below the family tests would change
    // such cases.
    int t = p.flags, w = TK::Weapon(t), f = TK::Family(t);
    switch (t) {
    case Triggers::TRIGGER_SLASH_SLAM:
    case Triggers::TRIGGER_MEGASTAB:
    case Triggers::TRIGGER_MEGABITE: return BIG_HIT_BLAST;
    case Triggers::TRIGGER_MEGASMASH:
    case Triggers::TRIGGER_GAS_BLAST: return BIG_HIT_KICK;
    case Triggers::TRIGGER_CRUSHER_FALL:
    case Triggers::TRIGGER_INQ_HOOK:
    case Triggers::TRIGGER_RUIN_AXE_SWIPE:
    case Triggers::TRIGGER_MAGIC_STAR_SLASH: return BIG_HIT_GREATSWORD;
    case Triggers::TRIGGER_UPPERCUT: return BIG_HIT_LIFTER;
    case Triggers::TRIGGER_HORSE_TRAMPLE:
    case Triggers::TRIGGER_CLAY_FIST:
    case Triggers::TRIGGER_SLAM_SPEAR: return BIG_HIT_TRAMPLE;
    default: break;
    }
    if (w < 0)
        return BIG_HIT_NONE;
    // The great weapons' IsSwing6 moves are taken before the families. Their upper attacks become
    // the stronger lifter further down.
    bool great = w == TK::GREATSWORD || w == TK::GREATAXE || w == TK::GREATHAMMER;
    if (great && TK::IsSwing6(t))
        return BIG_HIT_GREATSWORD;
    if (f == TK::FAMILY_UPPER) {
        if (great)
            return BIG_HIT_MEGALIFTER;
        if (w == TK::SWORD || w == TK::DAGGER || w == TK::HALBERD || w == TK::AXE || w == TK::MACE || w == TK::SPEAR)
            return BIG_HIT_LIFTER;
        return BIG_HIT_NONE;
    }
    if (f == TK::FAMILY_SLAM)
        return w <= TK::MACE ? BIG_HIT_SLAM : BIG_HIT_NONE;
    if (f == TK::FAMILY_BLAST)
        return BIG_HIT_SPINBLAST;
    return BIG_HIT_NONE;
}

// ---- Teams -----------------------------------------------------------------

bool HitManager::GetSameTeam(const Character& c, const Character& owner) {
    // True means the owner cannot hurt c. The rules run from the most special to the plain
    // comparison at the end and the first that fits decides, so their order matters. The local
    // team values exist because aldrene membership counts as team 0, whatever the character's own
    // team says.
    int cTeam = c.team, ownerTeam = owner.team;
    if (c.aldreneIdx > -1) {
        cTeam = 0;
        // While a team 0 owner is holding someone, its blows pass by the aldrene's people,
        // desecrated or not.
        if (owner.team == 0 && owner.grabbing >= 0)
            return true;
        // Players can hurt the people of an aldrene only once it is desecrated, and only if the
        // owner is linked to a player.
        if (owner.playerIdx >= 0)
            return !(AldreneDesecrated(c.aldreneIdx) && PlayerLink::GetPlayer(owner));
    }
    if (owner.aldreneIdx > -1) {
        ownerTeam = 0;
        if (c.aldreneIdx == owner.aldreneIdx)
            return true;
        // A player is fair game for an aldrene's character in two cases: the aldrene is desecrated
        // and the attacker is not on its list, or the player's standing with its creed is below
        // zero. A standing of exactly 0 keeps the peace.
        if (c.playerIdx >= 0) {
            if (AldreneDesecrated(owner.aldreneIdx) && !AldreneContains(owner.aldreneIdx, owner.ID))
                return false;
            if (CreedStanding(c, owner.aldreneIdx) < 0)
                return false;
            return true;
        }
        // Reached only for victims that are not players and not of the same aldrene: during a
        // desecration its characters spare them.
        if (AldreneDesecrated(owner.aldreneIdx))
            return true;
    }
    // An NPC can be hurt only in fight mode and only by team 1. The next rule is its mirror image:
    // an NPC in fight mode hurts only team 1.
    if (c.npcIdx > -1)
        return !(c.npcFightMode && ownerTeam == 1);
    if (owner.npcIdx > -1)
        return !(owner.npcFightMode && cTeam == 1);
    // Traps strike regardless of team, sparing other traps, bosses and characters with a boss
    // parent. Those spared still go through the team comparison below, so a trap of a different
    // team can hurt them after all.
    int ownerType = KindType(owner);
    if (ownerType == MonsterDef::TYPE_TRAP || ownerType == MonsterDef::TYPE_DESTRUCTIBLE_TRAP) {
        int cType = KindType(c);
        bool trapKind = cType == MonsterDef::TYPE_TRAP || cType == MonsterDef::TYPE_DESTRUCTIBLE_TRAP;
        if (!trapKind && !c.boss && c.bossParentIdx < 0)
            return false;
    }
    // Must stand before the comparison, as two players on the same team would otherwise count as
    // friends in PvP.
    if (GameStateManager::pvpMode && c.playerIdx >= 0 && owner.playerIdx >= 0)
        return false;
    return cTeam == ownerTeam;
}

// Keeps a boss untouchable until a player stands in an arena that accepts this boss. It asks for
// the position of the players, not of the attacker, so blows from others count too while a player
// is inside.
bool HitManager::BossHittable(const Character& boss) {
    auto inArena = [&boss](const Character* pc) {
        if (!pc || !pc->exists)
            return false;
        int arena = CannedArenaIdx(*pc);
        return arena > -1 && ArenaBossOk(arena, boss.ID);
    };
    // Either player standing in the boss's arena lets the boss be hit.
    bool ok = inArena(GameStateManager::GetMainCharacter());
    // The second player is looked up only when the first is not in the arena. A missing player or
    // character simply fails the test.
    if (!ok && GameStateManager::coopPlayerIdx > -1) {
        Player* coop = PlayerMgr::Get(GameStateManager::coopPlayerIdx);
        ok = inArena(coop ? CharMgr::Get(coop->charIdx) : nullptr);
    }
    return ok;
}

// ---- The road of one hit ---------------------------------------------------

bool HitManager::CheckHit(Particle& p) {
    bool result = false;
    Character* owner = BaseParticle::GetOwner(p);
    // Props come before the characters, because a reflection in the loop replaces the particle's
    // owner and turns its flight around.
    if (owner)
        PropsAlongBlow(p, *owner);
    // Both bounds are tested: the current count of slots and the fixed size of the array.
    for (int i = 0; i < CharMgr::maxChars && i < CharMgr::MAX_CHARS; ++i) {
        // A reflected spell carries on with its new owner.
        owner = BaseParticle::GetOwner(p);
        // Without a living owner there is no damage vector, sweep or poise.
        if (!owner)
            break;
        Character& c = CharMgr::character[i];
        // Besides the obvious exclusions this skips anyone whose etherealFrame is still above
        // zero, which Resolve sets after each hit, and anyone holding or held in a grab. The
        // victim of an execution, marked by grabbedByExe, is not excluded here, so the execution's
        // own blow can land on it.
        if (!c.exists || &c == owner || c.ethereal || GetSameTeam(c, *owner) || c.etherealFrame > 0 ||
            c.grabbingExe >= 0 || c.spawnin > 0 || c.grabbing >= 0 || c.grabbedBy >= 0)
            continue;
        // Chests, switches, tripwires, plain traps and critters take no hits here. Destructible
        // traps are absent from the list on purpose of the rules further on, which treat them as
        // victims.
        int type = KindType(c);
        if (type < 0 || type == MonsterDef::TYPE_CHEST || type == MonsterDef::TYPE_SWITCH ||
            type == MonsterDef::TYPE_TRIPWIRE || type == MonsterDef::TYPE_TRAP || type == MonsterDef::TYPE_CRITTER)
            continue;
        // The contact test proper. What follows has effects on the victim, so a particle must have
        // passed this and the boss check first.
        if (!HitPoint::CheckHitPoint(p, c))
            continue;
        if (c.boss && !BossHittable(c))
            continue;
        result = Resolve(p, c, *owner) == Outcome::Hit;
    }
    // Runs once per call, whether or not a character was struck, and also when the loop ended for
    // want of an owner.
    SmashMgr::DoHit(p);
    OrulStatueMgr::DoHit(p, p.loc);
    return result;
}

void HitManager::PropsAlongBlow(const Particle& p, const Character& owner) {
    if (IsProbe(p) && IsPropSweepTrigger(p.flags)) {
        // The line starts at the attacker's own x, at the height of the blow, so props between the
        // body and the tip of the weapon are struck as well.
        Vector2 s0(owner.loc.X, p.loc.Y);
        Vector2 e = HitPoint::SweepEnd(p);
        int n = HitPoint::SweepSteps(s0, e);
        for (int k = 0; k <= n; ++k) {
            // The points include both ends: with n = 4 they lie at 0, 1/4, 1/2, 3/4 and 1 of the
            // way.
            Vector2 point = s0 + (e - s0) * (static_cast<float>(k) / n);
            // The shove is 500 toward the side the owner faces: +500 for face 1, -500 for face 0.
            // Single-point particles below use 50.
            SmashMgr::DoHit(point, Vector2((float(owner.face) - 0.5f) * 1000, 0));
            OrulStatueMgr::DoHit(p, point);
        }
    } else if (IsPropPointParticle(p.type)) {
        SmashMgr::DoHit(p.loc, Vector2((float(owner.face) - 0.5f) * 100, 0));
    }
}

// Plays out one contact that CheckHit has accepted. Reflected means the particle now belongs to c
// and flies back, so the caller must fetch its owner anew; Hit covers the blocked and parried
// cases too. The steps depend on each other: state from before the blow is saved first, and the
// guard is settled before poise and health are touched.
HitManager::Outcome HitManager::Resolve(Particle& p, Character& c, Character& owner) {
    const MonsterDef* kind = c.GetDef();
    const bool probe = IsProbe(p);
    // The -1 for other particles lets the trigger comparisons below do without a separate probe
    // test.
    const int trig = probe ? p.flags : -1;

    // Bookkeeping.
    bool wasDead = c.hp <= 0;
    // Has to be read before the hit changes animation and state. Kill uses it to tell a body still
    // in its death fall from a fresh death.
    bool corpseFalling = wasDead && (AnimIn(c, "die", "hitlanddie") || c.state == Character::STATE_AIR);
    float hpBefore = c.hp;
    float maxHP = c.stats.GetMaxHP();
    // A short pause in which CheckHit passes over this character, so overlapping particles do not
    // all land at once.
    c.etherealFrame = 0.1f;
    int ownerType = KindType(owner);
    // Owners whose type lies in the range from chest to destructible trap are not recorded as the
    // one who hit. Kill later looks up lastHitBy for the killer's camera bump.
    c.lastHitBy = ownerType >= MonsterDef::TYPE_CHEST && ownerType <= MonsterDef::TYPE_DESTRUCTIBLE_TRAP ? -1 : owner.ID;
    if (c.playerIdx < 0) {
        if (p.type == PC::ARROW)
            ++c.arrowHitCount;
        if (p.type == PC::BOLT)
            ++c.boltHitCount;
        if (!c.aggrod)
            c.Aggro(false);
    }

    // Hit direction: 1 when the blow travels toward +x.
    int dir = p.traj.X > 0 ? 1 : 0;
    if (p.type == PC::GAS_BLAST_FARM || p.type == PC::NIGHTMARESCREAM_FARM)
        dir = c.loc.X > p.loc.X ? 1 : 0;
    if (probe) {
        // Swings keep their direction in the sign of traj.Y: zero or less counts as toward +x. A
        // trap's greathammer slash has the sign the other way round. The four heavy triggers below
        // ignore motion and push away from the owner's position.
        if (IsSwingTrigger(trig)) {
            dir = p.traj.Y <= 0 ? 1 : 0;
            if (trig == Triggers::TRIGGER_SLASHBIT_GREATHAMMER && ownerType == MonsterDef::TYPE_TRAP)
                dir = 1 - dir;
        } else if (trig == Triggers::TRIGGER_CRUSHER_RISE || trig == Triggers::TRIGGER_CRUSHER_FALL ||
                   trig == Triggers::TRIGGER_RUIN_AXE_SWIPE || trig == Triggers::TRIGGER_CLAY_FIST) {
            dir = c.loc.X >= owner.loc.X ? 1 : 0;
        }
    }

    // The damage vector and its bladed share.
    for (int ch = 0; ch < TOTAL_CHANNELS; ++ch)
        hVal[ch] = owner.stats.GetAttackVal(p, ch);
    // The weapon's special then bends the share: extra blunt halves it, extra blades halves what
    // is missing to 1, and the wood staff sets it to 0. A share of 0.5 becomes 0.25, 0.75 or 0.
    // The changed f also picks sounds and the length of the slowdown later.
    float f = GetBladeShare(p);
    if (owner.equipment.active) {
        if (const LootDef* w = owner.equipment.GetMainWeapon()) {
            if (w->special == LootDef::WEAP_SPECIAL_EXTRA_BLUNT)
                f *= 0.5f;
            else if (w->special == LootDef::WEAP_SPECIAL_EXTRA_BLADES)
                f += (1 - f) * 0.5f;
            else if (w->special == LootDef::WEAP_SPECIAL_WOOD_STAFF)
                f = 0;
        }
    }
    // Splits channel 0 without changing its amount: 80 from an axe with a share of 0.5 becomes 40
    // and 40, 50 from an arrow with 0.8 becomes 10 and 40. Channel 6 is overwritten here, while
    // with a share of 0 it keeps the value GetAttackVal gave.
    if (f > 0) {
        float b = hVal[0];
        hVal[0] = b * (1 - f);
        hVal[6] = b * f;
    }
    // Raw poise damage. A guard scales it up or down and pays it in stamina; what remains in pd
    // after a broken guard is then taken from poise.
    float pd = owner.stats.GetAttackPoiseDamage(p);

    // An execution deals at least a third of the victim's health before defence.
    if (probe && c.grabbedByExe == owner.ID) {
        // Both physical channels are doubled, then the gap to the minimum is split evenly. With
        // 900 maximum health the floor is 300; if the doubled sum is 200, each channel gains 50.
        // Bosses get the doubling but not the floor.
        hVal[0] *= 2;
        hVal[6] *= 2;
        if (!c.boss) {
            float s = hVal[0] + hVal[6], m = maxHP / 3;
            if (s < m) {
                hVal[0] += (m - s) / 2;
                hVal[6] += (m - s) / 2;
            }
        }
    }

    // Block and parry.
    bool blocked = IsBlocking(c);
    bool parried = false;
    // An open parry window stops probes unless IsParryProof says otherwise, and a handful of solid
    // projectiles. Spells need the ring, and other particles ignore the window.
    if (c.parryFrame > 0) {
        if (probe)
            parried = !IsParryProof(trig);
        else if (p.type == PC::ARROW || p.type == PC::AXE_LOB || p.type == PC::DAGGER || p.type == PC::SCYTHE ||
                 p.type == PC::HOOK || p.type == PC::BOLT)
            parried = true;
        else if (IsSpellReflectable(p.type))
            parried = c.stats.GetRingFlag(Rings::RING_REFLECT);
    }
    // Facing the same way the blow travels means the attacker is behind. Only characters without a
    // player lose their guard this way; a player's guard covers both sides.
    if (c.playerIdx < 0 && c.face == dir)
        blocked = false;   // struck from behind
    // An invincible victim skips the guard branch and so pays no stamina. After that branch
    // blocked is set to true again, which ends the hit before poise and health are reached.
    if (c.buffs.GetInvincible() > 0.1f)
        blocked = false;
    if (Player* pl = PlayerLink::GetPlayer(c))
        pl->hitVibration = blocked ? 0.35f : 0.5f;
    // Grabs go through guard and parry alike, so this comes after the tests that set them.
    if (trig == Triggers::TRIGGER_DEVOUR_GRAB || trig == Triggers::TRIGGER_BITEGRAB || trig == Triggers::TRIGGER_SLIME_GRAB)
        blocked = parried = false;

    if (blocked) {
        // Turning toward the blow first is what makes the FaceAway pushes below point along it.
        c.face = 1 - dir;
        bool fly = c.state == Character::STATE_AIR;
        c.anim.SetAnimation(fly ? "blockflyabs" : "blockabs", true);
        bool flyAbs = AnimIs(c, "blockflyabs") || fly;
        // A recoil of 250 on the ground. In the air it grows to 312.5 with a lift of 150, as
        // negative Y is up.
        c.traj.X = FaceAway(c, 500);
        if (flyAbs) {
            c.traj.Y -= 150;
            c.traj.X *= 1.25f;
        }
        if (IsKnockable(p.type))
            p.aux = 0;
        // The trigger's guard factor and the attacker's charge count only here, against a guard;
        // the charge adds 50 for each unit of chargeVal, after the factor.
        if (probe) {
            pd *= GetGuardFactor(trig);
            if (owner.script.chargeVal > 0)
                pd += owner.script.chargeVal * 50;
        }
        // The shield's value scales what the guard costs, and the result is paid from stamina, not
        // poise. The tests of c.stamina below rely on this having been burned already.
        pd *= c.stats.GetShieldAdjustedPoise() * 2;
        c.update.BurnStamina(pd, 1.0f);
        // Heavy hits shove a guarding victim harder, at 600 in the air and 450 on the ground, but
        // do not launch it.
        if (GetBigHit(p) != BIG_HIT_NONE) {
            if (flyAbs) {
                c.traj.X = FaceAway(c, 1200);
            } else {
                c.anim.SetAnimation("bblockabs", true);
                c.traj.X = FaceAway(c, 900);
            }
        }
        // Two stages, with a maximum stamina of 100: at -20 the victim staggers but the blow stays
        // blocked, at -120 the guard breaks and blocked is cleared. A kick only staggers, however
        // far stamina falls.
        if (c.stamina < 0) {
            c.anim.SetAnimation(flyAbs ? "jmid" : "stagger", true);
            c.traj.X = std::clamp(FaceAway(c, 500), -800.0f, 800.0f);
            // A guard beaten below minus the maximum stamina breaks: the blow
            // lands in full, with the poise damage the guard already took off.
            if (c.stamina < -c.stats.GetMaxSP() && trig != Triggers::TRIGGER_KICK)
                blocked = false;
        }
        // The reduced damage of a held guard has to be dealt here, because the blocked path
        // returns before the full Damage call. A broken guard skips this and takes that later call
        // instead, so the damage is not dealt twice.
        if (blocked) {
            WorldSound::Play3DSound("shield", p.loc, WorldSound::RANGE_CLOSE);
            Damage(c, p, &owner, true);
        }
    }
    if (c.buffs.GetInvincible() > 0.1f)
        blocked = true;

    // Needs hVal filled and the final values of blocked and parried, and comes before poise and
    // damage change the victim.
    HitEffects(c, p, owner, blocked, parried, f);

    // One swing hits each character once.
    if (owner.update.hitSwipeCount < CharUpdate::MAX_HIT_SWIPES && owner.update.hitSwipeCount >= 0)
        owner.update.hitSwipeIdx[owner.update.hitSwipeCount++] = c.ID;
    // The rapid spells clear the list after each hit, so a victim recorded by one bolt is not held
    // back for the next.
    if (p.type == PC::MAGIC_SPELL && (p.flags == Magic::FLAGS_RAPID || p.flags == Magic::FLAGS_GREAT_RAPID))
        owner.update.hitSwipeCount = 0;

    // Alarm.
    if (c.playerIdx < 0 && c.charAI.alertMode != 2 && c.aldreneIdx < 0) {
        c.charAI.alertMode = 2;
        c.charAI.alertFrame = 10;
        c.charAI.job = 3;
        c.charAI.jobFrame = 10;
        c.charAI.attackType = 0;
        c.charAI.attackFrame = -1;
        c.charAI.targetIdx = owner.ID;
    }

    // Called on each way out below, so that no push from the guard, poise or launch steps leaves a
    // destructible trap sliding.
    auto finish = [&c, kind]() {
        if (kind && kind->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP)
            c.traj.X = 0;
    };

    if (parried) {
        if (IsKnockable(p.type))
            p.aux = 0;
        if (c.playerIdx >= 0) {
            if (Player* pl = c.GetPlayer()) {
                // The camera kicks along the projectile's motion, at 16 to 26 sideways and 5 to 10
                // down, before the sparks spray from the side the player faces.
                const float s = p.traj.X > 0 ? 1.f : -1.f;
                const Vector2 r = Rand::GetRandomVec2(0.8f, 1.3f, 0.5f, 1);
                pl->camMgr.scroll += Vector2{s * r.X, 0.5f * r.Y} * 20;
                pl->camMgr.ZoomBump(1);
            }
            Vector2 at(c.loc.X + 30 * (c.face == Character::FACE_RIGHT ? 1 : -1), p.loc.Y);
            for (int i = 0; i < 10; ++i) {
                Vector2 v = Rand::GetRandomVec2(100, 1200, -800, 400);
                if (c.face == Character::FACE_LEFT)
                    v.X = -v.X;
                PM::AddParticle(PM::FORE_ADD, PC::SPARK, at, v, 1, 0, 0, c.ID);
            }
        }
        WorldSound::Play3DSound("shield", p.loc, WorldSound::RANGE_CLOSE);
        WorldSound::Play3DSound("throw", p.loc, WorldSound::RANGE_CLOSE);
        WorldSound::Play3DSound("bass", p.loc, WorldSound::RANGE_CLOSE);
        // Only a probe's owner is thrown off balance; a parried projectile leaves its shooter
        // alone.
        if (probe)
            owner.anim.SetAnimation("stagger", true);
        finish();
        if (IsSpellReflectable(p.type) && c.stats.GetRingFlag(Rings::RING_REFLECT)) {
            // Turns the picture by half a circle and brings it back under a full turn, while the
            // flight is negated in both axes.
            float rot = p.rotation + PI;
            while (rot > 2 * PI)
                rot -= 2 * PI;
            // Init sets the particle up anew with c as its owner, so aux is saved and put back
            // around it. The longer ethereal time of 1 keeps the parrying character clear of other
            // hits just after the reflection.
            int aux = p.aux;
            p.Init(p.type, p.loc, -p.traj, p.size, rot, p.flags, c.ID);
            p.aux = aux;
            c.etherealFrame = 1;
            return Outcome::Reflected;
        }
        return Outcome::Hit;
    }
    if (blocked) {
        finish();
        return Outcome::Hit;
    }

    // Poise.
    if (trig == Triggers::TRIGGER_SHIELD_SMASH)
        pd *= 0.1f;
    // Poise is a reserve: blows drain it, and at 0 or below the victim staggers and gets it back
    // in full. The shield smash thus costs a guard ten times its poise damage but an open body
    // only a tenth.
    c.poise -= pd;
    bool revealingMimic = false;
    if (AnimIn(c, "sit", "jlift", "jspin", "jhit", "jmid", "jfall"))
        c.poise = 0;   // juggled bodies always stagger
    // The first blow on a mimic still posing as a chest always staggers, to play its reveal. While
    // the reveal runs, poise is held at 10 so that further hits do not restart it.
    if (kind && kind->type == MonsterDef::TYPE_MIMIC) {
        if (AnimIs(c, "chest")) {
            c.poise = 0;
            revealingMimic = true;
        } else if (AnimIs(c, "chesthit")) {
            c.poise = 10;
        }
    }
    // These floors come after the juggling rule and so win over it: the tree cannot be staggered,
    // nor can a victim fixed in an execution pose.
    if (kind && kind->ai == MonsterDef::AI_TORTURE_TREE)
        c.poise = std::max(c.poise, 10.0f);
    if (c.grabbedByExe > -1 && AnimIn(c, "impaled", "crushedin"))
        c.poise = std::max(c.poise, 1.0f);

    // Kept in a variable because poise is refilled further down, while the launch, the gore and
    // the voice still need the answer.
    bool staggered = c.poise <= 0;
    bool hovering = c.state == Character::STATE_HOVER;
    if (!staggered) {
        // A victim that keeps its footing is only nudged, by 50 along the blow, and is not turned
        // around.
        if (!hovering)
            c.traj.X = ((1 - dir) - 0.5f) * -100;
    } else {
        if (trig != Triggers::TRIGGER_KICK) {
            if (hovering) {
                if (kind && kind->hover)
                    c.anim.SetAnimation("hit", true);
            } else if (kind && kind->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP) {
                // Traps do not flinch.
            } else if (revealingMimic) {
                c.anim.SetAnimation("chesthit", true);
            } else {
                c.face = 1 - dir;
                c.anim.SetAnimation("hit", true);
            }
        }
        bool skipPush = false;
        // A victim in the air is lifted again and pushed into the juggling pose. The name is read
        // back afterwards, since the juggling rules apply only if that animation really took hold.
        if (c.state == Character::STATE_AIR) {
            c.traj.Y -= 100;
            c.anim.SetAnimation("fhit", true);
            c.anim.SetAnimation("jlift", true);
            if (AnimIs(c, "jlift")) {
                if (probe) {
                    int w = TK::Weapon(trig);
                    // Only slashes with the four light one-handed weapons can keep a juggle going,
                    // and only one that is already running: the attacker's airJuggleFrame must
                    // still be above zero.
                    bool link = (TK::Family(trig) == TK::FAMILY_SLASH || TK::Family(trig) == TK::FAMILY_SLASHBACK) &&
                                (w == TK::SWORD || w == TK::DAGGER || w == TK::AXE || w == TK::MACE);
                    // The pair is held 80 apart around its midpoint: at x 100 and 200 with the
                    // attacker facing right, the victim is drawn to 190 and the attacker to 110.
                    // An attacker without stamina ends the juggle.
                    Vector2 m = (c.loc + owner.loc) * 0.5f;
                    float s = owner.face == Character::FACE_RIGHT ? 1.0f : -1.0f;
                    if (owner.stamina <= 0) {
                        c.update.airJuggleFrame = owner.update.airJuggleFrame = 0;
                    } else if (link && owner.update.airJuggleFrame > 0) {
                        c.update.airJuggleFrame = owner.update.airJuggleFrame = 1;
                        c.update.airJuggleVec = m + Vector2(40 * s, 0);
                        owner.update.airJuggleVec = m - Vector2(40 * s, 0);
                    } else if (trig == Triggers::TRIGGER_DAGGER_SPIN) {
                        // The spin holds only the victim, at the attacker's height, and releases
                        // the attacker.
                        c.update.airJuggleFrame = 1;
                        c.update.airJuggleVec = Vector2(m.X + 40 * s, owner.loc.Y);
                        owner.update.airJuggleFrame = 0;
                    } else {
                        c.update.airJuggleFrame = owner.update.airJuggleFrame = 0;
                    }
                } else if (p.type == PC::ARROW || p.type == PC::BOLT || p.type == PC::FLINT_SHOT) {
                    // Shots carry the victim along their own flight at a speed of 800, whatever
                    // their speed was. The zero length test avoids a division by zero, and
                    // skipPush keeps the general push from replacing the result.
                    float len = p.traj.Length();
                    if (len > 0)
                        c.traj = p.traj * (800 / len);
                    skipPush = true;
                }
            }
        } else if ((trig == Triggers::TRIGGER_KICK || trig == Triggers::TRIGGER_SHIELD_SMASH) && c.keys.keyBlock) {
            // Someone still holding the block key on the ground is staggered, in place of the
            // plain hit reaction.
            c.anim.SetAnimation("stagger", true);
        }
        c.poise = c.stats.GetMaxPoise();
        if (!skipPush)
            c.traj.X = FaceAway(c, 800);
        // Hovering bodies react by kind: the tortured stay in place, bats are flung at 1200 and
        // others at 600, against the usual 400.
        if (hovering && kind) {
            if (kind->ai == MonsterDef::AI_TORTURED) {
                c.anim.SetAnimation("hit", true);
                c.traj.X = 0;
            } else if (kind->ai == MonsterDef::AI_BAT || kind->ai == MonsterDef::AI_ORUL_BAT) {
                c.traj.X *= 3;
            } else {
                c.traj.X *= 1.5f;
            }
        }
        // Only a staggered victim can be launched, so enough poise resists even the heaviest blow.
        // It comes after the pushes because its speeds are meant to replace them.
        Launch(c, p, &owner, GetBigHit(p));
    }

    Damage(c, p, &owner, false);

    // The attacker's side.
    if (kind && kind->defIdx == 0) {
        bool grabbed = false;
        if (trig == Triggers::TRIGGER_DEVOUR_GRAB && c.state == Character::STATE_GROUND) {
            c.loc = owner.loc;
            owner.anim.SetAnimation("devour", true);
            grabbed = true;
        } else if (trig == Triggers::TRIGGER_BITEGRAB) {
            WorldSound::Play3DSound("hit", c.loc, WorldSound::RANGE_CLOSE);
            WorldSound::Play3DSound("chunk", c.loc, WorldSound::RANGE_CLOSE);
            c.loc = owner.loc;
            if (owner.state == Character::STATE_AIR)
                owner.traj.Y = std::max(owner.traj.Y, 100.0f);
            owner.anim.SetAnimation("eat", true);
            grabbed = true;
        } else if (trig == Triggers::TRIGGER_SLIME_GRAB && c.state == Character::STATE_GROUND) {
            owner.loc = c.loc;
            owner.state = Character::STATE_GROUND;
            owner.traj.X *= 0.25f;
            WorldSound::Play3DSound("hit", c.loc, WorldSound::RANGE_CLOSE);
            WorldSound::Play3DSound("chunk", c.loc, WorldSound::RANGE_CLOSE);
            owner.anim.SetAnimation("slime", true);
            grabbed = true;
        }
        if (grabbed) {
            // The grabbing kind's frames pose its prey: the prey counts as its holder.
            Character::LinkGrab(c, owner);
            if (Player* pl = c.GetPlayer()) pl->camMgr.ZoomBump(1);
        }
    }
    if (owner.playerIdx >= 0) {
        bool executing = owner.grabbingExe > -1 && AnimIn(owner, "iexecute", "bexecute", "bgexecute");
        // Both sides are slowed for the feel of impact: 0.1 for a fully blunt blow, nothing for a
        // fully bladed one. The three execution animations keep their own timing.
        if (probe && !executing) {
            owner.update.slowTime = (1 - f) / 10;
            c.update.slowTime = (1 - f) / 10;
        }
        if (owner.buffs.GetClarityBuff())
            owner.spCapDmg = std::max(0.0f, owner.spCapDmg - 5);
        // The leeches add up: charm, ring and weapon flag give 0.5 health each, so 1.5 at most per
        // hit, capped at the maximum. The refresh lowers spCapDmg instead and stops at 0.
        auto heal = [&owner]() { owner.hp = std::min(owner.hp + 0.5f, owner.stats.GetMaxHP()); };
        auto refresh = [&owner]() { owner.spCapDmg = std::max(0.0f, owner.spCapDmg - 0.5f); };
        if (owner.stats.GetCharmFlag(Rings::CHARM_HP_LEECH))
            heal();
        if (owner.stats.GetRingFlag(Rings::RING_LEECH))
            heal();
        if (owner.stats.GetCharmFlag(Rings::CHARM_MP_LEECH))
            refresh();
        if (owner.equipment.active) {
            if (const LootDef* w = owner.equipment.GetMainWeapon()) {
                if (w->flags == LootDef::WEAP_FLAG_HP_LEECH)
                    heal();
                else if (w->flags == LootDef::WEAP_FLAG_MP_LEECH)
                    refresh();
            }
        }
        if ((p.type == PC::BOLT || p.type == PC::FLINT_SHOT) && c.state == Character::STATE_GROUND && kind &&
            (AnimIs(c, kind->attackAnim) || AnimIs(c, kind->strongAnim) || AnimIs(c, kind->specialAnim)) &&
            !c.anim.animName.empty()) {
            // A bolt or flint shot interrupts an attack that is about to land: the time left must
            // be above -1 and below 20. The victim is turned toward the shooter and pushed back at
            // 500.
            float till = c.anim.GetTimeTilAttack();
            if (till > -1 && till < 20) {
                c.face = 1 - owner.face;
                c.anim.SetAnimation("stagger", true);
                c.traj.X = FaceAway(c, 1000);
            }
        }
    }

    // A boss holding a player's orul lets it go at three quarters of its health.
    if (c.boss && hpBefore > 0.75f * maxHP && c.hp <= 0.75f * maxHP && PlayerLink::IsOrulCharacter(c)) {
        c.rects.MakeRealOrulBomb();
        PlayerMgr::RecoverOrul(&c);
    }
    if (c.charAI.attackType == ATTACK_BE_A_HORSE && c.hp < 0.75f * maxHP)
        c.anim.SetAnimation("die", true);
    if (probe && staggered && kind && kind->creature <= MonsterDef::CREATURE_DEMON && owner.equipment.active)
        owner.draw.weaponGore = 10;
    // A victim in an execution pose is kept at 1 health or more, so this blow does not count as a
    // fresh death while the pose lasts.
    if (c.grabbedByExe > -1 && AnimIn(c, "impaled", "crushedin"))
        c.hp = std::max(c.hp, 1.0f);

    // Covers the blow that kills as well as blows on a body that was dead already, which may still
    // burst. The voice of pain is for staggered survivors.
    if ((c.hp <= 0 && hpBefore > 0) || wasDead)
        Kill(c, p, owner, hpBefore, corpseFalling);
    else if (staggered)
        c.vox.Hit();
    finish();
    return Outcome::Hit;
}

// Replaces the victim's speed according to the strength of the hit. Negative Y is up, and the
// sideways figures are halved by FaceAway, so an upper hit rises at 1400 and drifts at 600.
// Resolve calls it only for staggered victims.
void HitManager::Launch(Character& c, const Particle& p, Character* owner, int bigHit) {
    // Tries the two airborne poses in turn and reports whether one took hold. A body that has
    // neither stays on the ground, since most cases launch only when this is true.
    auto jhit = [&c]() {
        c.anim.SetAnimation("jhit", true);
        if (!AnimIs(c, "jhit"))
            c.anim.SetAnimation("jlift", true);
        return AnimIn(c, "jhit", "jlift");
    };
    auto air = [&c](float y, float k) {
        c.state = Character::STATE_AIR;
        c.traj.Y = y;
        c.traj.X = FaceAway(c, k);
    };
    switch (bigHit) {
    case BIG_HIT_UPPER:
        if (jhit())
            air(-1400, 1200);
        break;
    case BIG_HIT_KICK:
        if (jhit())
            air(-800, 3200);
        break;
    case BIG_HIT_BLAST:
        if (jhit())
            air(-800, 2400);
        break;
    case BIG_HIT_LIFTER:
        if (jhit())
            air(-950, 100);
        break;
    case BIG_HIT_MEGALIFTER:
        if (jhit())
            air(-1550, 100);
        break;
    case BIG_HIT_SLAM:
        // Driven straight down instead of thrown: 2000 downward and no drift.
        if (jhit()) {
            c.anim.SetAnimation("jfall", true);
            c.state = Character::STATE_AIR;
            c.traj.Y = 2000;
            c.traj.X = 0;
        }
        break;
    case BIG_HIT_SPINBLAST:
        if (jhit()) {
            c.anim.SetAnimation("jspin", true);
            air(-450, 2400);
        }
        break;
    case BIG_HIT_GREATSWORD:
        // The shove of 600 reaches every body, but the throw only follows when the attacker has no
        // active equipment and the victim takes the "jhit" pose.
        c.traj.X = FaceAway(c, 1200);
        if (owner && !owner->equipment.active) {
            c.anim.SetAnimation("jhit", true);
            if (AnimIs(c, "jhit"))
                air(-700, 2000);
        }
        break;
    case BIG_HIT_TRAMPLE:
    case BIG_HIT_TORTURETREE: {
        // Must be read before air() sets the state to airborne; otherwise each victim of the
        // torture tree would look as if it had been in the air.
        bool wasAirborne = c.state == Character::STATE_AIR;
        c.traj.X = FaceAway(c, 1200);
        if (owner && jhit())
            air(owner->equipment.active ? -100.0f : -200.0f, 4000);
        // Takes back the lift just given: a victim from the ground keeps only its sideways speed,
        // one already airborne stops sideways and is tossed up at 500.
        if (bigHit == BIG_HIT_TORTURETREE) {
            c.traj.Y = 0;
            if (wasAirborne) {
                c.traj.X = 0;
                c.traj.Y = -500;
            }
        }
        break;
    }
    default: break;
    }
    (void)p;
}

// Works through the channels one by one, first through the victim's defence and then, if guarded,
// through the shield. The owner may be null; then there are no thorns, and poison takes the
// factors for attackers that are not players.
void HitManager::Damage(Character& c, const Particle& p, Character* owner, bool block) {
    bool ownerIsPlayer = owner && owner->playerIdx >= 0;
    for (int ch = 0; ch < TOTAL_CHANNELS; ++ch) {
        // An empty channel is skipped entirely, including its thorns.
        if (hVal[ch] <= 0)
            continue;
        float raw = c.stats.GetAdjustedDamage(hVal[ch], ch);
        float d = block ? c.stats.GetBlockAdjustedDamage(raw, ch) : raw;
        Vector2 at(c.loc.X, p.loc.Y);
        if (d > 0) {
            switch (ch) {
            case 2:
                // Fire puts three quarters into the debuff and deals one quarter at once: 40
                // becomes 30 and 10. Lightning splits the same way.
                c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_FIRE, 0.75f * d);
                DealDamage(c, at, 0.25f * d, ch);
                c.rects.elementalHitRelative = p.loc - c.loc;
                break;
            case 3:
                c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_LIGHTNING, 0.75f * d);
                DealDamage(c, at, 0.25f * d, ch);
                break;
            case 5: {
                // Poison takes no health here and only feeds the debuff. A guard scales the last
                // argument by what got through: 40 raw and 10 after the shield give 0.25. The test
                // of raw avoids a division by zero. Attackers that are not players multiply it by
                // 5 or 3 for certain moves and shots.
                float r = block && raw > 0 ? d / raw : 1;
                if (!ownerIsPlayer) {
                    if (IsProbe(p) && (p.flags == Triggers::TRIGGER_MEGAPOISONSTAB || p.flags == Triggers::TRIGGER_GAS_BLAST))
                        r *= 5;
                    else if (p.type == PC::ARROW || p.type == PC::DAGGER || p.type == PC::BOLT)
                        r *= 3;
                }
                c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, 2 * d, r);
                break;
            }
            default: DealDamage(c, at, d, ch); break;
            }
        }
        // Thorns return a tenth of the attack value before defence, so 80 returns 8 even if armour
        // took most of it. They reach only the owner of a probe, not a shooter. On a blocked blow
        // both rings can answer, each with its own hit.
        if (c.playerIdx >= 0 && (ch == 0 || ch == 6)) {
            Character* prober = owner && IsProbe(p) ? owner : nullptr;
            float thorns = hVal[ch] * 0.1f;
            if (block) {
                if (prober && c.stats.GetRingFlag(Rings::RING_SHIELD_THORNS))
                    DealDamage(*prober, Vector2(prober->loc.X, p.loc.Y), thorns, ch);
                if (c.stats.GetRingFlag(Rings::RING_SHIELD_CORRUPTION_FED) && PlayerLink::GetCorruption(c) >= 100)
                    c.AddHP(thorns);
            }
            if (prober && c.stats.GetRingFlag(Rings::RING_ARMOR_THORNS))
                DealDamage(*prober, Vector2(prober->loc.X, p.loc.Y), thorns, ch);
        }
    }
}

// Decides what becomes of a body at zero health: burst it, take it out of further hits, or leave
// it to its animation. It is also called for bodies that were dead before the blow, so rewards
// must be guarded against repetition.
void HitManager::Kill(Character& c, const Particle& p, Character& owner, float hpBefore, bool corpseFalling) {
    const MonsterDef* kind = c.GetDef();
    c.vox.Die();
    // An attacker held in a juggle stops in the air, and both juggle timers end with the victim's
    // death.
    if (owner.update.airJuggleFrame >= 1)
        owner.traj = Vector2();
    owner.update.airJuggleFrame = 0;
    c.update.airJuggleFrame = 0;

    bool bloody = owner.stats.GetRingFlag(Rings::RING_BLOODY);
    // Whether the attack may burst a body at all. Of the spells only the two bolt kinds qualify,
    // and projectiles not named here never do.
    bool allowed = false;
    if (IsProbe(p))
        allowed = !NeedsBloodyToGib(p.flags) || bloody;
    else if (p.type == PC::MAGIC_SPELL || p.type == PC::BLOOD_SPELL)
        allowed = p.flags == Magic::FLAGS_BOLT || p.flags == Magic::FLAGS_GREAT_BOLT;
    else if (p.type == PC::GRENADO_HIT || p.type == PC::FLINT_SHOT)
        allowed = true;
    // Permission still needs one of these: a body in its death animation or fall, an airborne one
    // already below zero, a hit worth over half the kind's health, or the ring. With 200 health,
    // dropping from 90 to -20 takes 110 and is enough.
    bool gib = allowed && (AnimIs(c, "die") || corpseFalling || (c.state == Character::STATE_AIR && hpBefore < 0) ||
                           (kind && hpBefore - c.hp > kind->hp / 2) || bloody);
    // A lying body that this attack cannot burst becomes ethereal, so CheckHit passes over it from
    // now on.
    if (!allowed && AnimIs(c, "die"))
        c.ethereal = true;
    if (!GibAllowedAt(c.loc))
        gib = false;

    // Bodies without a "gibbed" animation cannot burst and go on to the last branch.
    if (gib && c.anim.CheckAnim("gibbed") >= 0) {
        // A body bursting during its death fall does not release the orul bomb a second time.
        if (!corpseFalling)
            c.rects.MakeOrulBomb();
        if (PlayerLink::IsOrulCharacter(c)) {
            c.rects.MakeRealOrulBomb();
            PlayerMgr::RecoverOrul(&c);
        }
        QuakeManager::SetQuake(0.5f, c.loc);
        bool ground = c.state == Character::STATE_GROUND;
        // The kind is chosen in two steps: burst or beheaded first, then the ground variant if the
        // body stands on the ground and has a "gibcap" animation. Beheading itself also requires
        // the ground.
        int gibKind = TYPE_GIBBED;
        if (IsProbe(p) && MayBehead(p.flags) && ground && Rand::CoinToss(0.8f))
            gibKind = TYPE_DECAPPED;
        if (ground && c.anim.CheckAnim("gibcap") >= 0)
            gibKind = gibKind == TYPE_GIBBED ? TYPE_GROUND_GIBBED : TYPE_GROUND_DECAPPED;
        // The body bursts along the blow (a sideways blow of a cloud: away from its centre).
        bool alongX = p.traj.X > 0;
        if (p.type == PC::GAS_BLAST_FARM || p.type == PC::NIGHTMARESCREAM_FARM)
            alongX = c.loc.X > p.loc.X;
        // Created on the first burst and set up again by Init on later ones.
        if (!c.draw.charGib)
            c.draw.charGib = std::make_unique<CharGib>();
        c.draw.charGib->Init(&c, gibKind, Vector2(alongX ? 1.0f : -1.0f, 0), c.ID);
        if (Character* killer = CharMgr::Get(c.lastHitBy); killer != nullptr && killer->exists)
            if (Player* pl = killer->GetPlayer()) pl->camMgr.ZoomBump(1);
        // The drop and the kill count belong to the first burst only; once dyingFrame is running,
        // a further one merely restarts it.
        if (c.dyingFrame <= 0) {
            if (!corpseFalling)
                c.vox.Die();
            c.dyingFrame = 1;
            c.update.TryDrop(owner.ID);
            if (c.playerIdx < 0 && kind)
                PlayerMgr::AddBeastKill(*kind, &c);
        } else {
            c.dyingFrame = 1;
        }
        return;
    }
    if (corpseFalling) {
        // A falling body that did not burst resumes its death, or the lifted pose in the air, and
        // then takes no more hits.
        c.anim.SetAnimation("die", true);
        if (c.state == Character::STATE_AIR)
            c.anim.SetAnimation("jlift", true);
        c.ethereal = true;
    }
}

// ---- Effects ---------------------------------------------------------------

void HitManager::AddArc(Vector2 loc, Vector2 traj, float rotation, int owner, int type, int flags) {
    // The arc gets its horizontal speed without a sign; the side travels separately as 1 or 0 in
    // the flags argument. The blood kind goes into face and the slash direction into aux, once the
    // particle is known to exist.
    int idx = PM::AddParticle(PM::FORE_NORMAL, PC::BLOOD_ARC, loc, Vector2(std::fabs(traj.X), traj.Y), 0, rotation,
                              traj.X > 0 ? 1 : 0, owner);
    if (Particle* a = PM::GetParticle(PM::FORE_NORMAL, idx)) {
        a->face = type;
        a->aux = flags;
    }
}

void HitManager::MakeBloodsplosion(Vector2 location, Character* c, Character* other) {
    (void)other;
    for (int i = 0; i < 12; ++i) {
        const int lists[3] = {PM::FORE_SUB, PM::FORE_NORMAL, PM::BACK_REFRACT};
        const int flags[3] = {0, 1, 1};
        for (int k = 0; k < 3; ++k) {
            // Drawn into a local before the call, because C++ does not fix the order in which
            // arguments are evaluated and the random sequence would otherwise depend on the
            // compiler.
            const Vector2 traj = Rand::GetRandomVec2(-1, 1, -1, 1) * 800;
            PM::AddParticle(lists[k], PC::BRAIN_BIT, location, traj,
                            Rand::GetRandomFloat(0.5f, 1), 0, flags[k], -1);
        }
    }
    WorldSound::Play3DSound("bass", location, WorldSound::RANGE_CLOSE);
    WorldSound::Play3DSound("crush", location, WorldSound::RANGE_CLOSE);
    WorldSound::Play3DSound("crunch", location, WorldSound::RANGE_CLOSE);
    // Only a player's character shakes a camera; c may be null, and the burst and the quake happen
    // all the same.
    if (c && c->playerIdx >= 0) {
        if (Player* pl = c->GetPlayer()) {
            pl->camMgr.ZoomBump(3);
            pl->camMgr.scroll += Vector2{-40 * c->FaceSign(), 60};
        }
    }
    QuakeManager::SetQuake(0.5f, location);
}

void HitManager::MakeBloodSplash(const Character& c, const Particle& p) {
    WorldSound::Play3DSound("chunk", p.loc, WorldSound::RANGE_CLOSE);
    WorldSound::Play3DSound("splat", p.loc, WorldSound::RANGE_CLOSE);
    // Each axis of the blow is scaled by its own random factor, so the spray scatters to both
    // sides. The sign of Y is settled further down, where it is forced upward.
    Vector2 v = p.traj * Rand::GetRandomVec2(-5, 5, -20, -10);
    if (IsProbe(p) && p.face == 1)
        v.Y = -v.Y;
    // Fast projectiles would fling the blood far off: a sideways speed of 2000 times 5 gives
    // 10000, which shrinks to 10 here. The random scatter added in w then dominates.
    if (IsSplashProjectile(p.type))
        v *= 0.001f;
    v.Y = -std::fabs(v.Y);
    Vector2 o(c.loc.X, p.loc.Y);
    // Reads the damage vector of the current hit, so the beams appear only when channel 8 carries
    // damage.
    if (hVal[8] > 0) {
        for (int i = 0; i < 10; ++i) {
            float a = Rand::GetRandomFloat(0, 2 * PI);
            Vector2 dirv(std::cos(a), std::sin(a));
            const Vector2 beamTraj = dirv * Rand::GetRandomFloat(0, 100);
            int idx = PM::AddParticle(PM::FORE_ADD, PC::ALDRENE_BEAM, o, beamTraj, Rand::GetRandomFloat(0, 50), a, 0,
                                      -1);
            if (Particle* beam = PM::GetParticle(PM::FORE_ADD, idx))
                beam->frame = Rand::GetRandomFloat(1, 1.5f);
        }
    }
    const MonsterDef* kind = c.GetDef();
    int creature = kind ? kind->creature : MonsterDef::CREATURE_HUMAN;
    // Stone, skeletons and ghosts do not bleed: each of the five passes gives one puff of dust and
    // skips the rest.
    bool dusty = creature == MonsterDef::CREATURE_STONE || creature == MonsterDef::CREATURE_SKELETON ||
                 creature == MonsterDef::CREATURE_GHOST;
    bool blob = creature == MonsterDef::CREATURE_BLOB;
    auto w = [&v]() {
        // Two statements instead of one sum, so that the order of the random draws is fixed; the
        // operands of + may be evaluated either way round.
        const Vector2 along = v * Rand::GetRandomFloat(1, 50);
        return along + Rand::GetRandomVec2(-150, 150, -50, 50);
    };
    // aux is set on the finished particle, and only if it was really added.
    auto add = [&o, &c](int list, int type, Vector2 vel, float size, int aux) {
        int idx = PM::AddParticle(list, type, o, vel, size, 0, 0, c.ID);
        if (Particle* q = PM::GetParticle(list, idx))
            q->aux = aux;
    };
    for (int pass = 0; pass < 5; ++pass) {
        if (dusty) {
            const Vector2 dustVel = w() * 0.1f;
            add(PM::FORE_ADD, PC::BONE_DUST, dustVel, Rand::GetRandomFloat(0.015f, 0.45f), 0);
            continue;
        }
        if (Rand::CoinToss(0.5f)) {
            const Vector2 vel = w();
            add(PM::FORE_SUB, blob ? PC::GOO_SPURT : PC::SPURT_SUB, vel, Rand::GetRandomFloat(0.5f, 1), 0);
        } else if (blob) {
            const Vector2 vel = w();
            add(PM::FORE_NORMAL, PC::GOO_SPLASH, vel, Rand::GetRandomFloat(0.5f, 1), 0);
        } else {
            const Vector2 vel = w();
            add(PM::BACK_REFRACT, PC::REFRACT_SPRAY, vel, Rand::GetRandomFloat(0.1f, 0.5f), 0);
        }
        const Vector2 globVel = w();
        add(PM::FORE_SUB, blob ? PC::GOO_GLOB : PC::GLOB_SUB, globVel, Rand::GetRandomFloat(0.5f, 1), 1);
        int spray = blob ? PC::DEMON_BLOOD_SPRAY : PC::BLOOD_SPRAY;
        if (Rand::CoinToss(0.5f)) {
            const Vector2 vel = w();
            add(PM::FORE_NORMAL, spray, vel, Rand::GetRandomFloat(0.4f, 0.5f), 0);
        } else {
            const Vector2 vel = w();
            add(PM::FORE_SUB, spray, vel, Rand::GetRandomFloat(0.4f, 0.5f), 1);
        }
        if (!blob) {
            const Vector2 vel = w();
            add(PM::BACK_REFRACT, PC::REFRACT_SPRAY, vel, Rand::GetRandomFloat(0.5f, 0.6f), 0);
        }
    }
}

// Picks sounds, blood and arcs for one contact. A guarded, parried or invincible victim counts as
// bp and mostly gets nothing beyond a dust arc. Besides effects it changes two things: a blocked
// arc pushes the attacker back, and BLOOD_HIT leaves a debuff.
void HitManager::HitEffects(Character& c, const Particle& p, Character& owner, bool blocked, bool parried, float f) {
    bool bp = blocked || parried;
    const MonsterDef* kind = c.GetDef();
    int creature = kind ? kind->creature : MonsterDef::CREATURE_HUMAN;
    bool crushable = creature != MonsterDef::CREATURE_STONE && creature != MonsterDef::CREATURE_SKELETON &&
                     creature != MonsterDef::CREATURE_GHOST;
    auto play = [&p](const char* cue) { WorldSound::Play3DSound(cue, p.loc, WorldSound::RANGE_CLOSE); };
    auto hitCrush = [&]() {
        play("hit");
        if (crushable)
            play("crush");
    };
    auto blood = [&]() { MakeBloodSplash(c, p); };

    if (IsProbe(p)) {
        int t = p.flags, w = TK::Weapon(t), fam = TK::Family(t);
        bool eightWeapons = w >= TK::SWORD && w <= TK::MACE;
        bool arc = t == Triggers::TRIGGER_SLASH_LIGHT || t == Triggers::TRIGGER_SLASH_MED || t == Triggers::TRIGGER_SLASH_HEAVY ||
                   t == Triggers::TRIGGER_SLASH_SLAM || t == Triggers::TRIGGER_SLASH_POISON || t == Triggers::TRIGGER_SLASHBACK_POISON ||
                   t == Triggers::TRIGGER_DARK_SLASH || t == Triggers::TRIGGER_MAGIC_STAR_SLASH ||
                   (eightWeapons && (TK::IsSwing4(t) || fam == TK::FAMILY_UPPER)) ||
                   ((fam == TK::FAMILY_SLAM || fam == TK::FAMILY_BLAST) && w >= TK::SWORD && w <= TK::SPEAR);
        // The arc is drawn even against a guard, in its quiet dust form; blood and impact sounds
        // are left to blows that got through.
        if (arc) {
            int bloodKind = BLOOD_RED;
            if (bp)
                bloodKind = BLOOD_DUST_QUIET;
            else if (creature == MonsterDef::CREATURE_BLOB)
                bloodKind = BLOOD_GOO;
            else if (creature == MonsterDef::CREATURE_STONE)
                bloodKind = BLOOD_STONE;
            else if (creature == MonsterDef::CREATURE_SKELETON || creature == MonsterDef::CREATURE_GHOST)
                bloodKind = BLOOD_DUST;
            int arcDir = fam == TK::FAMILY_SLASHBACK && w >= TK::SWORD && w <= TK::GREATHAMMER ? HIT_SLASH_DOWN
                                                                                                 : HIT_SLASH_UP;
            AddArc(p.loc, p.traj * 0.5f, p.rotation, owner.ID, bloodKind, arcDir);
            // A swing into a guard costs the attacker 300 of speed against the side it faces.
            if (blocked)
                owner.traj.X -= 300 * (owner.face == Character::FACE_RIGHT ? 1.0f : -1.0f);
            if (!bp) {
                blood();
                // Hammers are asked first; any other armed blow without a bladed share gets the
                // dull hit, and the rest sounds like a cut.
                bool hammer = ((w == TK::GREATHAMMER || w == TK::MACE) &&
                               (TK::IsSwing4(t) || fam == TK::FAMILY_UPPER || fam == TK::FAMILY_SLAM)) ||
                              t == Triggers::TRIGGER_UPPER_DAGGER;
                if (hammer) {
                    play("hammerhit");
                    if (crushable)
                        play("crush");
                } else if (f == 0 && owner.equipment.active) {
                    hitCrush();
                } else {
                    play("slash");
                }
            }
            return;
        }
        if (bp)
            return;
        bool thrust = t == Triggers::TRIGGER_SWORD_STAB || t == Triggers::TRIGGER_MEGASTAB || t == Triggers::TRIGGER_SPEAR_STAB ||
                      t == Triggers::TRIGGER_STRONG_SPEAR || t == Triggers::TRIGGER_BITE || t == Triggers::TRIGGER_MEGABITE ||
                      t == Triggers::TRIGGER_BAT_BITE || t == Triggers::TRIGGER_FIRE_BITE || t == Triggers::TRIGGER_UPPER_SPEAR ||
                      t == Triggers::TRIGGER_MEGAPOISONSTAB || t == Triggers::TRIGGER_INQ_HOOK || t == Triggers::TRIGGER_RUIN_AXE_SWIPE ||
                      t == Triggers::TRIGGER_SPEAR_SPIN || t == Triggers::TRIGGER_DAGGER_SPIN ||
                      (fam == TK::FAMILY_SLASHBIT && (w <= TK::GREATAXE || w == TK::SPEAR) && w >= 0) ||
                      (fam == TK::FAMILY_STRONGBIT && w >= 0 && w <= TK::GREATAXE);
        bool whip = t == Triggers::TRIGGER_WHIP || (w == TK::WHIP && (fam == TK::FAMILY_STRONG || fam == TK::FAMILY_SLASHBIT ||
                                                                 fam == TK::FAMILY_STRONGBIT || fam == TK::FAMILY_UPPER));
        bool blunt = t == Triggers::TRIGGER_BARGE || t == Triggers::TRIGGER_SLIME_STRIKE || t == Triggers::TRIGGER_CRUSHER_RISE ||
                     t == Triggers::TRIGGER_CRUSHER_FALL || t == Triggers::TRIGGER_BLUNDER_SHOOT || t == Triggers::TRIGGER_HORSE_TRAMPLE ||
                     t == Triggers::TRIGGER_CLAY_FIST || t == Triggers::TRIGGER_SLASHBIT_GREATHAMMER ||
                     t == Triggers::TRIGGER_SLASHBIT_MACE || t == Triggers::TRIGGER_STRONGBIT_GREATHAMMER ||
                     t == Triggers::TRIGGER_STRONGBIT_MACE || t == Triggers::TRIGGER_STRONGBIT_SPEAR;
        // The groups are tried in order and the first match decides the sound. A kick and a shield
        // smash make noise without drawing blood, and a trigger in none of the groups stays
        // silent.
        if (thrust) {
            if (f == 0 && owner.equipment.active) {
                play("hammerhit");
                play("crush");
            } else {
                play("slash");
            }
            blood();
        } else if (whip) {
            play("whiphit");
            blood();
        } else if (blunt) {
            play("hit");
            blood();
        } else if (t == Triggers::TRIGGER_PUNCH || t == Triggers::TRIGGER_UPPERCUT || t == Triggers::TRIGGER_STRONG_PUNCH) {
            play("hit");
            play("crush");
            blood();
        } else if (t == Triggers::TRIGGER_KICK) {
            play("hit");
        } else if (t == Triggers::TRIGGER_SHIELD_SMASH) {
            play("crunch");
            play("bass");
        }
        return;
    }

    switch (p.type) {
    case PC::ARROW:
    case PC::BOLT:
        if (!bp) {
            play("arrowhit");
            blood();
        }
        break;
    case PC::MAGIC_SPELL:
        if (p.flags == Magic::FLAGS_STORM && !bp) {
            play("hit");
            blood();
        }
        break;
    // Splashes even against a guard, unlike nearly every other projectile here.
    case PC::BLOOD_SPELL: blood(); break;
    case PC::NOVA_SOURCE:
    case PC::NOVA_BOLT:
    case PC::LIT_BALL_ZAP:
    case PC::BLUEZAP_ZAP:
    case PC::NAME_VOID_ZAP:
        // The sound is played for guarded hits too; only the blood depends on the blow getting
        // through.
        play("zelem");
        if (!bp)
            blood();
        break;
    case PC::SWORD_RUNE:
    case PC::SCYTHE:
    case PC::HOOK:
    case PC::CLOAK_BLADE:
        if (!bp) {
            play("slash");
            blood();
        }
        break;
    case PC::DAGGER:
        if (!bp) {
            // The same two flags that GetBladeShare treats as blunt thud here and draw no blood.
            if (p.flags == 94 || p.flags == 95) {
                play("hit");
            } else {
                play("slash");
                blood();
            }
        }
        break;
    case PC::AXE_LOB:
    case PC::FIREPOT:
    case PC::GRENADO_HIT:
    case PC::WATERPOT:
    case PC::HOLY_CONE_BIT:
    case PC::POTS_FIRE_CHASERS:
    case PC::BLUNDER_SHOT:
    case PC::FLINT_SHOT:
    case PC::GAS_BLAST_FARM:
    case PC::BLOOD_POT:
    case PC::TORTURE_SMASH:
        if (!bp) {
            play("hit");
            blood();
        }
        break;
    case PC::WATER_HIT:
    case PC::NIGHTMARESCREAM_FARM:
        if (!bp)
            blood();
        break;
    case PC::SORCEROR_BOLT:
    case PC::SORCERY_RUNE_BOLT: play("sorchit"); break;
    case PC::MEGA_SMASH_BIT:
    case PC::FAST_MEGA_SMASH_BIT:
        if (!bp) {
            play("crush");
            blood();
        }
        break;
    case PC::AURA_FARM:
        if (p.flags == 45 && !bp) {
            play("slash");
            blood();
        }
        break;
    case PC::SPELL_WORD:
        // Played at the victim's position instead of the particle's, which is why it does not use
        // the shared helper.
        if (!bp)
            WorldSound::Play3DSound("flametrap", c.loc, WorldSound::RANGE_CLOSE);
        break;
    case PC::BLOOD_HIT:
        // The debuff lands only with an unguarded hit, so a block or parry keeps the victim from
        // being bloodied.
        if (!bp) {
            blood();
            c.buffs.SetBuff(CharBuffs::CHAR_DEBUFF_BLOODIED, 20);
        }
        break;
    default: break;
    }
}
