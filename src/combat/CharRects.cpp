#include "combat/CharRects.h"

void CharRects::Update() {
    // AWAITS(combat): rebuilds the body rectangles from the pose
}
void CharRects::ComputeHeight() {
    // AWAITS(combat): measures the body height from the definition
}
