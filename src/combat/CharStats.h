#pragma once

class Character;

// A character's derived combat values: maximum health, weight class,
// equipped weight and the ring and charm flags in force.
class CharStats {
public:
    Character* c = nullptr;

    // Maximum health of the character.
    float GetMaxHealth() const;
    // 0 (light) to 4 (too heavy to roll).
    int GetWeightClass() const;
    // Equipped weight over the weight the character can carry (above 1: overloaded).
    float GetEquippedWeightFraction() const;
    // Whether a ring or charm with that flag is worn.
    bool HasRingFlag(int flag) const;
    bool HasCharmFlag(int flag) const;
    // Plays the step or armour rustle of the worn equipment.
    void PlayMoveSound();
};
