#pragma once

// Defence against a hit.
class ArmorStats {
public:
    // Defence removes damage one for one up to a quarter of the hit; beyond
    // that each further quarter costs three times as much defence as the last.
    // Damage 0 or below comes back unchanged (a NaN hit does nothing); a NaN
    // defence, or an infinitely negative one, counts as 0; an infinite defence
    // absorbs everything; the loop stops after MAX_ROUNDS, by when the damage
    // left is negligible.
    static float GetReducedDamage(float damage, float def);

    static constexpr int MAX_ROUNDS = 100;
};
