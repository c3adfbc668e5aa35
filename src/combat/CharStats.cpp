#include "combat/CharStats.h"

#include "character/Character.h"
#include "content/MonsterCatalog.h"
#include "shell/Game1.h"

float CharStats::GetMaxHealth() const {
    // AWAITS(combat): maximum health from level, vitality, wounds and gear
    const MonsterDef* def = Game1::monsterCatalog ? Game1::monsterCatalog->Get(c->monsterIdx) : nullptr;
    return def ? def->hp : 0;
}
int CharStats::GetWeightClass() const {
    // AWAITS(combat): weight class from the equipped load
    return 1;
}
float CharStats::GetEquippedWeightFraction() const {
    // AWAITS(combat): equipped weight over carrying capacity
    return 0;
}
bool CharStats::HasRingFlag(int) const {
    // AWAITS(combat): looks the flag up among the worn rings
    return false;
}
bool CharStats::HasCharmFlag(int) const {
    // AWAITS(combat): looks the flag up on the worn charm
    return false;
}
void CharStats::PlayMoveSound() {
    // AWAITS(combat): plays the worn armour's move sound
}
