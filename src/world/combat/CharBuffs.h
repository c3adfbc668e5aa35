#pragma once
#include <array>

class Character;

// The 28 buff and debuff slots of one character: elemental damage over
// time, heals over time, timed protections and weapon imbues, light and
// vision auras, invincibility, drunkenness, defence and attack boosts, the
// bloodied state, and the magic balance that overloads into fire or
// lightning. The slots tick on a fixed 0.125 s clock.
class CharBuffs {
public:
    struct CharBuff {
        float buffPeriod = 0;   // seconds over which an accumulated amount is spread
        float totalVal = 0;     // what is left: an amount, or seconds
        float dps = 0;          // rate per second (amount slots), strength (weapon imbues)
        float buildup = 0;
    };

    static constexpr int CHAR_DEBUFF_SPARK = 0;
    static constexpr int CHAR_DEBUFF_FIRE = 1;
    static constexpr int CHAR_DEBUFF_LIGHTNING = 2;
    static constexpr int CHAR_DEBUFF_NATURAL = 3;
    static constexpr int CHAR_DEBUFF_POISON = 4;
    static constexpr int CHAR_BUFF_SLOW_HEAL = 5;
    static constexpr int CHAR_BUFF_HEAL = 6;
    static constexpr int CHAR_BUFF_PROTECT = 7;
    static constexpr int CHAR_BUFF_FLAME = 8;
    static constexpr int CHAR_BUFF_LIT = 9;
    static constexpr int CHAR_BUFF_FROST = 10;
    static constexpr int CHAR_BUFF_POISON = 11;
    static constexpr int CHAR_BUFF_HOLY = 12;
    static constexpr int CHAR_BUFF_DARK = 13;
    static constexpr int CHAR_BUFF_LIGHT = 14;
    static constexpr int CHAR_BUFF_FAST_HEAL = 15;
    static constexpr int CHAR_BUFF_UPSIDE_DOWN = 16;
    static constexpr int CHAR_BUFF_ALL = 17;
    static constexpr int CHAR_BUFF_VISION = 18;
    static constexpr int CHAR_BUFF_TORCH = 19;
    static constexpr int CHAR_BUFF_INVINCIBLE = 20;
    static constexpr int CHAR_BUFF_WILL = 21;
    static constexpr int CHAR_DEBUFF_DRUNK = 22;
    static constexpr int CHAR_BUFF_PHYS_DEF = 23;
    static constexpr int CHAR_BUFF_MAG_DEF = 24;
    static constexpr int CHAR_BUFF_MAG_ATK = 25;
    static constexpr int CHAR_DEBUFF_BLOODIED = 26;
    static constexpr int CHAR_BUFF_FOCUS = 27;

    static constexpr int TOTAL_BUFFS = 28;
    static constexpr float DRUNK_MAX = 3;
    static constexpr float MAG_BALANCE_MAX = 10;
    static constexpr float TICK = 0.125f;

    CharBuffs();

    Character* c = nullptr;
    std::array<CharBuff, TOTAL_BUFFS> charbuffs{};
    float frame = 0;
    float light = 0, torch = 0, vision = 0;
    float magBalance = 0;

    void SetBuff(int stat, float val) { SetBuff(stat, val, 1); }
    void SetBuff(int stat, float val, float buildAdd);
    // Once per character update, after the character's own update.
    void Update(float frameTime);
    void Reset();
    void Cleanse(bool aldreneCleanse);
    void CleanseDebuff(int debuffType);
    void EnhanceBuff(int stat);
    void AddMagBalance(float val, bool potent);

    bool Active(int stat) const { return stat >= 0 && stat < TOTAL_BUFFS && charbuffs[stat].totalVal > 0; }
    bool GetAllBuff() const;
    bool GetGoldenBuff() const;
    bool GetClarityBuff() const;
    bool GetProtect() const { return Active(CHAR_BUFF_PROTECT); }
    float GetInvincible() const { return charbuffs[CHAR_BUFF_INVINCIBLE].totalVal; }
    float GetWillBuff() const { return charbuffs[CHAR_BUFF_WILL].totalVal; }
    bool GetUpsideDown() const { return Active(CHAR_BUFF_UPSIDE_DOWN); }
    bool GetMagicBoost() const { return Active(CHAR_BUFF_MAG_ATK); }
    bool GetBloodied() const { return Active(CHAR_DEBUFF_BLOODIED); }
    int GetMagicBuff() const;
    float GetMagicBuffFrame(int i) const { return Active(i) ? charbuffs[i].totalVal : 0; }
    float GetMagicBuffVal(int i) const { return i >= 0 && i < TOTAL_BUFFS ? charbuffs[i].dps : 0; }
    float GetLight() const { return light; }
    float GetTorch() const { return torch; }
    float GetVision() const { return vision; }
    float GetPhysDefBuff(int type) const;

    // Names the character code calls them by.
    void Clear() { Reset(); }
    bool HasBuff(int buff) const { return Active(buff); }
    bool AnyActive() const;

private:
    void Tick();
    void TickSlot(int slot, float a);
    void DamageNumber(float amount, int channel);
    void GlowBurst(int type, int aux);
    bool HasActiveEquipment() const;
};
