#pragma once

class Character;

// A character kind's voice barks, sharing one cool-down.
class CharVox {
public:
    static constexpr float COOLDOWN = 0.5f;

    Character* c = nullptr;
    float frame = 0;

    void Update();
    void Jab();
    void Fierce();
    void Hit();
    void Growl();
    void Die();
    void Scream();
    void Laugh();
};
