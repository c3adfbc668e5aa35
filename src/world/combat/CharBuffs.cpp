/*
 * Charges a character's buff and debuff slots, runs them down on a tick and turns the ticks into
 * damage, healing and particles. SetBuff fills a slot; Update fades the magic balance and the
 * glows, then has Tick take a share from each active slot and hand it to TickSlot for its effect.
 * A slot counts as active while its totalVal is above zero. An overloaded balance or heavy
 * drunkenness leads back into SetBuff and starts another slot.
 */
#include "world/combat/CharBuffs.h"

#include <algorithm>

#include "world/game/WorldSound.h"
#include "world/character/Character.h"
#include "world/combat/PlayerLink.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"

namespace {

// Spreading period of each slot; 0 for slots that are never accumulated.
constexpr float PERIOD[CharBuffs::TOTAL_BUFFS] = {1,  1,  0.25f, 3,  20, 20, 10, 10, 30, 30, 30, 30, 30, 30,
                                                  0,  5,  30,    10, 0,  0,  1,  1,  20, 0,  0,  0,  20, 30};

// An amount slot loses dps times TICK per tick, capped at what is left; the other slots hold
// seconds and lose TICK itself. A slot that SetBuff accumulates must be listed here, or its points
// would be drained as time.
bool IsAmountSlot(int slot) {
    return (slot >= 0 && slot <= 6) || slot == 15 || slot == 16 || slot == 22;
}

bool IsHealSlot(int slot) {
    return slot == CharBuffs::CHAR_BUFF_SLOW_HEAL || slot == CharBuffs::CHAR_BUFF_HEAL ||
           slot == CharBuffs::CHAR_BUFF_FAST_HEAL;
}

}  // namespace

CharBuffs::CharBuffs() {
    for (int i = 0; i < TOTAL_BUFFS; ++i)
        charbuffs[i].buffPeriod = PERIOD[i];
}

bool CharBuffs::HasActiveEquipment() const {
    return c && c->equipment.active;
}

void CharBuffs::SetBuff(int stat, float val, float buildAdd) {
    if (stat < 0 || stat >= TOTAL_BUFFS)
        return;
    if (IsHealSlot(stat) && c && c->playerIdx >= 0 &&
        PlayerLink::GetChallenge(*c, PlayerLink::CHALLENGE_HEALING) == 0)
        return;
    CharBuff& b = charbuffs[stat];
    switch (stat) {
    case CHAR_BUFF_PROTECT:
        b.totalVal = 10;
        return;
    case CHAR_BUFF_FLAME:
    case CHAR_BUFF_LIT:
    case CHAR_BUFF_FROST:
    case CHAR_BUFF_POISON:
    case CHAR_BUFF_HOLY:
    case CHAR_BUFF_DARK:
        // An imbue starts its 30 seconds afresh and keeps its strength in dps, so a weaker imbue
        // renews the time without lowering the strength. Tick zeroes dps once the time has run
        // out.
        b.totalVal = 30;
        b.dps = std::max(b.dps, val);
        return;
    case CHAR_BUFF_INVINCIBLE:
        b.totalVal = 1;
        return;
    case CHAR_BUFF_LIGHT:
    case CHAR_BUFF_UPSIDE_DOWN:
    case CHAR_BUFF_ALL:
    case CHAR_BUFF_VISION:
    case CHAR_BUFF_TORCH:
    case CHAR_BUFF_WILL:
    case CHAR_BUFF_PHYS_DEF:
    case CHAR_BUFF_MAG_DEF:
    case CHAR_BUFF_MAG_ATK:
    case CHAR_DEBUFF_BLOODIED:
    case CHAR_BUFF_FOCUS:
        b.totalVal = val;
        return;
    default:
        break;
    }
    if (c) {
        // Fire sounds only when its slot was empty, so this test has to come before the total is
        // raised. Lightning sounds at every call.
        if (stat == CHAR_DEBUFF_FIRE && b.totalVal <= 0)
            WorldSound::Play3DSound("flametrap", c->loc, WorldSound::RANGE_CLOSE);
        else if (stat == CHAR_DEBUFF_LIGHTNING)
            WorldSound::Play3DSound("zelem", c->loc, WorldSound::RANGE_CLOSE);
    }
    b.totalVal += val;
    // The rate is set to spend the whole total within the slot's period, and a new dose does not
    // lower it. Fire's period is 1: 8 points burn at 8 per second, and 8 more with 4 left make 12
    // and raise the rate to 12.
    if (b.buffPeriod > 0)
        b.dps = std::max(b.dps, b.totalVal / b.buffPeriod);
    b.buildup += buildAdd;
}

void CharBuffs::Reset() {
    for (int i = 0; i < TOTAL_BUFFS; ++i) {
        CharBuff& b = charbuffs[i];
        b.totalVal = 0;
        b.buildup = 0;
        b.dps = 0;
        b.buffPeriod = PERIOD[i];   // a reused character slot spreads its amounts as a new one does
    }
    magBalance = 0;
    frame = 0;   // and ticks on its own clock, not its last occupant's
}

void CharBuffs::Cleanse(bool aldreneCleanse) {
    magBalance = 0;
    for (int slot : {0, 1, 2, 3, 4, CHAR_DEBUFF_DRUNK, CHAR_DEBUFF_BLOODIED})
        CleanseDebuff(slot);
    if (aldreneCleanse)
        CleanseDebuff(CHAR_BUFF_UPSIDE_DOWN);
}

void CharBuffs::CleanseDebuff(int debuffType) {
    if (debuffType < 0 || debuffType >= TOTAL_BUFFS)
        return;
    CharBuff& b = charbuffs[debuffType];
    b.totalVal = 0;
    b.dps = 0;
    b.buildup = 0;
}

// Doubles the total but not dps, so an amount slot lasts longer instead of working faster: 50
// points of HEAL at 5 per second become 100 and take 20 seconds. An empty slot stays empty.
void CharBuffs::EnhanceBuff(int stat) {
    if (stat >= 0 && stat < TOTAL_BUFFS)
        charbuffs[stat].totalVal *= 2;
}

// With the balance ring a push that is not potent is dropped and a potent one halved; the boost
// ring doubles. Wearing both, a potent push counts in full.
void CharBuffs::AddMagBalance(float val, bool potent) {
    if (c && c->stats.GetRingFlag(Rings::RING_MAG_BALANCE)) {
        if (!potent)
            return;
        val *= 0.5f;
    }
    if (c && c->stats.GetRingFlag(Rings::RING_MAG_BOOST))
        val *= 2;
    magBalance += val;
    // Past either end the balance is pinned to the limit and a debuff worth a quarter of maximum
    // health is added. From 8, a push of 5 gives 13: the balance stays at 10 and a character with
    // 200 health takes 50 fire.
    if (magBalance > MAG_BALANCE_MAX) {
        magBalance = MAG_BALANCE_MAX;
        SetBuff(CHAR_DEBUFF_FIRE, 0.25f * (c ? c->stats.GetMaxHP() : 0));
    } else if (magBalance < -MAG_BALANCE_MAX) {
        magBalance = -MAG_BALANCE_MAX;
        SetBuff(CHAR_DEBUFF_LIGHTNING, 0.25f * (c ? c->stats.GetMaxHP() : 0));
    }
}

// The same slot answers either here or in GetGoldenBuff, not in both: equipment.active decides
// which. Without a character the equipment counts as inactive.
bool CharBuffs::GetAllBuff() const {
    return Active(CHAR_BUFF_ALL) && !HasActiveEquipment();
}

bool CharBuffs::GetGoldenBuff() const {
    return Active(CHAR_BUFF_ALL) && HasActiveEquipment();
}

bool CharBuffs::GetClarityBuff() const {
    return Active(CHAR_BUFF_FOCUS) && HasActiveEquipment();
}

// SetBuff lets several imbues run at once, so the lowest active slot wins. 0 can stand for none
// because the imbue slots start at 8.
int CharBuffs::GetMagicBuff() const {
    for (int i = CHAR_BUFF_FLAME; i <= CHAR_BUFF_DARK; ++i)
        if (Active(i))
            return i;
    return 0;
}

float CharBuffs::GetPhysDefBuff(int type) const {
    if (!c || c->playerIdx < 0 || !Active(type))
        return 0;
    return PlayerLink::MagicScaled(*c, 100, 0);
}

bool CharBuffs::AnyActive() const {
    for (const CharBuff& b : charbuffs)
        if (b.totalVal > 0)
            return true;
    return false;
}

void CharBuffs::Update(float frameTime) {
    if (magBalance > 0)
        magBalance = std::max(0.0f, magBalance - 0.5f * frameTime);
    else if (magBalance < 0)
        magBalance = std::min(0.0f, magBalance + 0.5f * frameTime);

    if (c) {
        // The weapon's imbue glow: it fades in over a quarter second, out with
        // the imbue's last second, and away by a second once it is gone.
        CharDraw& d = c->draw;
        d.weaponElemType = GetMagicBuff();
        if (d.weaponElemType > 0) {
            float left = charbuffs[d.weaponElemType].totalVal;
            d.weaponElem = left < 1 ? std::max(0.0f, left) : std::min(1.0f, d.weaponElem + 4 * frameTime);
        } else {
            d.weaponElem = std::max(0.0f, d.weaponElem - frameTime);
        }
    }

    auto level = [frameTime](float& v, bool on) {
        v = on ? std::min(1.0f, v + frameTime) : std::max(0.0f, v - frameTime);
    };
    level(light, Active(CHAR_BUFF_LIGHT));
    level(torch, Active(CHAR_BUFF_TORCH));
    level(vision, Active(CHAR_BUFF_VISION));

    float maxHP = c ? c->stats.GetMaxHP() : 0;
    // Health is read before Tick so that the orul test below sees a crossing made by this very
    // tick. With 400 maximum health the line is 300: going from 304 to 298 triggers it, starting
    // at 298 does not.
    float hpBefore = c ? c->hp : 0;
    frame += frameTime;
    // At most one tick runs per update and the remainder is kept: 0.3 on the clock ticks once and
    // leaves 0.175, which ticks again in the next update.
    if (frame > TICK) {
        frame -= TICK;
        Tick();
    }
    // A boss holding a player's lost orul lets it go at three quarters of its health.
    if (c && c->boss && maxHP > 0 && hpBefore > 0.75f * maxHP && c->hp <= 0.75f * maxHP &&
        PlayerLink::IsOrulCharacter(*c)) {
        c->rects.MakeRealOrulBomb();
        PlayerLink::RecoverOrul(*c);
    }
}

void CharBuffs::Tick() {
    for (int slot = 0; slot < TOTAL_BUFFS; ++slot) {
        CharBuff& b = charbuffs[slot];
        if (b.totalVal <= 0)
            continue;
        float a = IsAmountSlot(slot) ? std::min(b.dps * TICK, b.totalVal) : TICK;
        b.totalVal -= a;
        if (b.totalVal <= 0) {
            b.dps = 0;
            b.buildup = 0;
        }
        if (c)
            TickSlot(slot, a);
    }
}

void CharBuffs::TickSlot(int slot, float a) {
    auto showDamage = [this, a]() {
        // While the display is still up, damage adds to the running sum; once showHP has run out,
        // the next damage starts again from zero.
        if (c->update.showHP <= 0)
            c->update.dmgVal = 0;
        c->update.dmgVal += a;
        c->update.showHP = 1;
    };
    auto reduceHealth = [this, a]() { c->update.ReduceHealth(a); };
    switch (slot) {
    case CHAR_DEBUFF_SPARK:
    case CHAR_DEBUFF_FIRE:
    case CHAR_DEBUFF_LIGHTNING:
    case CHAR_DEBUFF_NATURAL: {
        if (c->hp > 0)
            DamageNumber(a, slot == CHAR_DEBUFF_FIRE ? 2 : slot == CHAR_DEBUFF_LIGHTNING ? 3 : 0);
        reduceHealth();
        if (slot == CHAR_DEBUFF_FIRE)
            c->hpCapDmg += 0.1f * a;
        if (slot == CHAR_DEBUFF_LIGHTNING) {
            c->spCapDmg += 0.05f * a;
            c->stamina -= 0.2f * a;
            if (c->playerIdx >= 0) {
                float sp = PlayerLink::GetSP(*c);
                float castMin = c->stats.GetCastMin();
                // Keeps a player's spCapDmg from pushing the usable amount under castMin. With sp
                // 100 and castMin 30, 75 is cut to 70; if sp is already below castMin, it becomes
                // 0.
                if (sp - c->spCapDmg < castMin)
                    c->spCapDmg = std::max(0.0f, sp - castMin);
            }
        }
        showDamage();
        c->rects.MakeElemental(slot);
        break;
    }
    case CHAR_DEBUFF_POISON:
        // The poison total runs down either way; it hurts only while buildup exceeds the
        // character's defence.
        if (charbuffs[slot].buildup > c->stats.GetPoisonBuildupDefense()) {
            DamageNumber(a, 5);
            reduceHealth();
            showDamage();
            c->rects.MakeElemental(4);
        }
        break;
    case CHAR_BUFF_SLOW_HEAL:
    case CHAR_BUFF_HEAL:
    case CHAR_BUFF_FAST_HEAL:
        GlowBurst(ParticleCatalog::HEAL_GLOW, -1);
        c->hp = std::min(c->hp + a, c->stats.GetMaxHP());
        break;
    case CHAR_BUFF_PROTECT: {
        bool flip = GetUpsideDown();
        for (int i = 0; i < 3; ++i) {
            Vector2 off = Rand::GetRandomVec2(-40, 40, -100, 0);
            if (flip)
                off.Y = -off.Y;
            Vector2 v(c->traj.X * 0.25f, Rand::GetRandomFloat(-100, 0));
            float size = Rand::GetRandomFloat(0.5f, 1) * 0.5f;
            float rot = Rand::GetRandomFloat(-30, 30);
            ParticleManager::AddParticle(ParticleManager::FORE_ADD, ParticleCatalog::ELEMENTAL_DECAY, c->loc + off, v,
                                         size, rot, 5, -1);
            ParticleManager::AddParticle(ParticleManager::BACK_ADD, ParticleCatalog::ELEMENTAL_DECAY, c->loc + off, v,
                                         size, rot, 5, -1);
        }
        break;
    }
    case CHAR_BUFF_LIGHT:
        GlowBurst(ParticleCatalog::ALDRENE_GLOW, -1);
        break;
    case CHAR_BUFF_VISION:
    case CHAR_BUFF_WILL:
        GlowBurst(ParticleCatalog::ALDRENE_GLOW, 4);
        break;
    case CHAR_BUFF_ALL:
    case CHAR_BUFF_MAG_ATK:
    case CHAR_BUFF_FOCUS:
    case CHAR_DEBUFF_BLOODIED:
        c->rects.MakeElemental(slot);
        break;
    case CHAR_DEBUFF_DRUNK:
        // Past the limit, the share drained from drunkenness is also put into the poison slot,
        // with a buildup of 0.1 instead of the usual 1. Slot 4 was already passed in this Tick, so
        // that poison is first drained at the next one.
        if (charbuffs[slot].buildup > DRUNK_MAX)
            SetBuff(CHAR_DEBUFF_POISON, a, 0.1f);
        break;
    default:
        break;
    }
}

void CharBuffs::GlowBurst(int type, int aux) {
    bool flip = GetUpsideDown();
    for (int i = 0; i < 3; ++i) {
        Vector2 off = Rand::GetRandomVec2(-40, 40, -100, 0);
        if (flip)
            off.Y = -off.Y;
        const float glowSize = Rand::GetRandomFloat(0.5f, 1);
        int idx = ParticleManager::AddParticle(ParticleManager::FORE_ADD, type, c->loc + off, c->traj, glowSize,
                                               Rand::GetRandomFloat(-30, 30), 0, c->ID);
        if (aux >= 0)
            if (Particle* p = ParticleManager::GetParticle(ParticleManager::FORE_ADD, idx))
                p->aux = aux;
    }
}

void CharBuffs::DamageNumber(float amount, int channel) {
    const MonsterDef* def = c->GetDef();
    // Giants use the height of their rects, others the box height of their kind, and a character
    // without a definition shows the number at its own position. The amount travels in the
    // argument the glows use for size.
    float height = def && def->giant ? c->rects.height : (def ? def->boxHeight : 0);
    ParticleManager::AddParticle(ParticleManager::FORE_NORMAL, ParticleCatalog::HIT_NUMBER,
                                 c->loc - Vector2(0, height), Vector2(), amount, 0, channel, c->ID);
}
