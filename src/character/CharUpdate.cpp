#include "character/CharUpdate.h"

void CharUpdate::Update(float) {
    // AWAITS(locomotion): timers, movement, state machine and actions
}
float CharUpdate::GetRunSpeed() const {
    // AWAITS(locomotion): the run speed of the kind and load
    return 0;
}
void CharUpdate::BurnStamina(float, float) {
    // AWAITS(locomotion): lowers stamina and holds its regeneration
}
void CharUpdate::BurnTorch(float) {
    // AWAITS(locomotion): burns the held torch's fuel
}
bool CharUpdate::CanAttackWithHand(int) const {
    // AWAITS(locomotion): whether the hand's weapon may attack
    return true;
}
void CharUpdate::CheckAttack() {
    // AWAITS(locomotion): the ground action check
}
void CharUpdate::Warp() {
    // AWAITS(locomotion): warps the character to its goal
}
void CharUpdate::TakeDamage(float, Vector2) {
    // AWAITS(hits): deals the damage at the point
}
