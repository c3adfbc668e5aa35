/*
 * Keeps a script's goto targets: ClearGotos sets each to -1, and AnyGotoOpen counts 0 or more as
 * open.
 */
#include "character/CharScript.h"

bool CharScript::DoScript(const KeyFrame&, Character&) { return false; }
void CharScript::UpdateGotos(Character&, CharKeys&, float) {}
void CharScript::ClearGotos() {
    gotos.fill(-1);
    lastKey = GOTOKEY_NONE;
    mashThreshGoto = -1;
    mashCount = 0;
}
bool CharScript::AnyGotoOpen() const {
    for (int g : gotos)
        if (g > -1) return true;
    return false;
}
