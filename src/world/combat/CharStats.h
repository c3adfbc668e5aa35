#pragma once

class Character;
class InvLoot;
class Particle;
class Player;
class PlayerStats;

// The combat calculator of one character: maxima, defences and the damage
// left after them, attack values of damaging particles in the ten damage
// channels, poise damage, ring and charm flags, carried weight and the
// chance of an item drop. Players draw their numbers from their equipment,
// items and stats; everyone else from its kind. It keeps no state.
class CharStats {
public:
    static constexpr float DEFENSE_FACTOR = 200;
    static constexpr float ARMOR_POISE_BLOCK_FACTOR = 40;

    static constexpr int WEIGHT_LIGHT = 0, WEIGHT_MID = 1, WEIGHT_MID_HEAVY = 2, WEIGHT_HEAVY = 3,
                         WEIGHT_OVERBURDENED = 4;

    static constexpr int DEF_BLUNT = 0, DEF_FIRE = 1, DEF_LIT = 2, DEF_BLADED = 3, DEF_POISON = 4, DEF_HOLY = 5,
                         DEF_DARK = 6;
    // Stat 7 is the poise total of the stats screen.
    static constexpr int DEF_POISE = 7;

    static constexpr int ATK_PHYS = 0, ATK_FIRE = 2, ATK_LIT = 3, ATK_POISON = 5, ATK_BLADED = 6, ATK_HOLY = 8,
                         ATK_DARK = 9;
    static constexpr int TOTAL_CHANNELS = 10;
    static constexpr float ONE_PUNCH_ATTACK = 100000;

    Character* c = nullptr;

    float GetMaxHP() const;
    float GetAldreneMaxHP() const;
    float GetMaxSP() const;
    float GetAldreneMaxSP() const;
    float GetMaxMP() const;
    float GetCastMin() const;
    bool GetCanCast() const;

    float GetDefense(int stat) const;
    float GetAdjustedDamage(float damage, int damageType) const;
    float GetBlockAdjustedDamage(float dmg, int stat) const;
    float GetShieldAdjustedPoise() const;
    float GetMaxPoise() const;
    float GetPoisonBuildupDefense() const;

    float GetAttackVal(const Particle& particle, int type) const;
    float GetAttackPoiseDamage(const Particle& particle) const;

    bool GetRingFlag(int flag) const;
    bool GetCharmFlag(int flag) const;

    float GetEquipWeight() const;
    float GetMaxEquipWeight() const;
    int GetWeightClass() const;
    static int WeightClassOf(float weight, float max);
    float GetWeightPerc() const;

    bool GetDropSuccess(float chance) const;

    void PlayStep() const;
    void PlayMove() const;

    // Previews for the stats screen: the worn items with the candidate under
    // the cursor (replaceLoot, may be null) in place of the one it would
    // replace; defences without the flat level term and without buffs.
    float GetDefense(int stat, const PlayerStats& stats) const;
    float GetDefense(int stat, const Player& p, const InvLoot* replaceLoot) const;
    bool GetRingFlag(int flag, const Player& p, const InvLoot* replaceLoot) const;
    bool GetCharmFlag(int flag, const Player& p, const InvLoot* replaceLoot) const;
    float GetEquipWeight(const Player& p, const InvLoot* replaceLoot) const;
    float GetMaxEquipWeight(const Player& p, const InvLoot* replaceLoot) const;
    int GetWeightClass(const Player& p, const InvLoot* replaceLoot) const;
    float GetWeightPerc(const Player& p, const InvLoot* replaceLoot) const;

    // The defence stat of a damage channel, -1 for the unnamed channels 1, 4 and 7.
    static int ChannelDefense(int channel);

    // Names the character code calls them by.
    float GetMaxHealth() const { return GetMaxHP(); }
    float GetEquippedWeightFraction() const { return GetWeightPerc(); }
    bool HasRingFlag(int flag) const { return GetRingFlag(flag); }
    bool HasCharmFlag(int flag) const { return GetCharmFlag(flag); }
    void PlayMoveSound() { PlayMove(); }

private:
    bool IsPlayer() const;
    float PlayerAttack(const Particle& p, int ch) const;
    float PlayerPhysical(const Particle& p, int ch) const;
    float PlayerMagic(const Particle& p, int ch) const;
    float CharmAdjust(float a, int ch, float weaponAttack) const;
    float MonsterAttack(const Particle& p, int ch) const;
};
