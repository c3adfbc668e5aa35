#include "character/CharDraw.h"

void CharDraw::Init() {
    specialCosmeticMode = 0;
    heldConsumableImage = -1;
    weaponGore = 0;
    // AWAITS(draw): texture index from the kind, gib state off
}
void CharDraw::Draw(Vector2, float, bool) {
    // AWAITS(draw): draws the posed body and its equipment
}
bool CharDraw::HasCloth() const { return false; }
void CharDraw::UpdateCloth(float, float) {
    // AWAITS(cloth): advances every cloth piece
}
void CharDraw::CapeStep(bool) {
    // AWAITS(cloth): gives every cloth piece a cape step
}
