#include "character/CharTrigs.h"

void CharTrigs::UpdateTrigs(int, float) {
    // AWAITS(triggers): fires the one-shot trigger points of the pose
}
void CharTrigs::UpdateTrigs(int, int, float, float) {
    // AWAITS(triggers): fires the continuous trigger points of the pose
}
void CharTrigs::ForgetFlames() {
    // AWAITS(triggers): forgets the remembered flame particles
}
Vector2 CharTrigs::GetSteeredSTraj() {
    // AWAITS(triggers): steers the torso toward the aim
    return {};
}
