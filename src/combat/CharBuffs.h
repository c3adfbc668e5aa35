/*
 * Declares one character's buffs, addressed by int id; debuffs and buffs share one number range,
 * so a new id must differ from both.
 */
#pragma once

class Character;

// Buffs and damage over time on one character.
class CharBuffs {
public:
    static constexpr int CHAR_DEBUFF_POISON = 1;
    static constexpr int CHAR_BUFF_UPSIDE_DOWN = 16;
    static constexpr int CHAR_BUFF_TORCH = 19;

    Character* c = nullptr;

    void Clear();
    void Update(float frameTime);
    bool HasBuff(int buff) const;
    bool AnyActive() const;
    void SetBuff(int buff, float value, float buildUp);
};
