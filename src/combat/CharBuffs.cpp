#include "combat/CharBuffs.h"

void CharBuffs::Clear() {
    // AWAITS(combat): clears every buff and damage-over-time
}
void CharBuffs::Update(float) {
    // AWAITS(combat): counts buffs down and deals damage over time
}
bool CharBuffs::HasBuff(int) const {
    // AWAITS(combat): whether the buff is active
    return false;
}
bool CharBuffs::AnyActive() const {
    // AWAITS(combat): whether any buff is active
    return false;
}
void CharBuffs::SetBuff(int, float, float) {
    // AWAITS(combat): adds or builds up the buff
}
