/*
 * Works out how much of a hit gets through a defence value.
 */
#include "content/ArmorStats.h"

#include <cmath>

float ArmorStats::GetReducedDamage(float damage, float def) {
    if (std::isnan(damage))
        return 0.0f;
    if (damage <= 0.0f)
        return damage;
    if (std::isnan(def) || def == -INFINITY)
        def = 0.0f;
    if (def == INFINITY)
        return 0.0f;
    // A hit of 100 against defence 40: the first quarter uses 25 and leaves defence (40 - 25) / 3
    // = 5 against 75; 5 is below 18.75, so 70 gets through.
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        if (damage <= 0.0f)
            return damage;
        float quarter = damage / 4.0f;
        if (def < quarter)
            return damage - def;
        def = (def - quarter) / 3.0f;
        damage -= quarter;
    }
    return 0.0f;
}
