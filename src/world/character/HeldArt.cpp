/*
 * Gives the drawing code its pivot shifts for weapons and shields shown off the hand, as fixed
 * values picked by type, and tells which weapon types go on the back.
 */
#include "world/character/HeldArt.h"

#include "content/LootDef.h"

namespace HeldArt {

Vector2 BackWeapShift(int weapType) {
    // Each case adds to this base shift: a spear ends at (-63, -6), a greatsword at (-138, 24).
    Vector2 s(-38, -22);
    switch (weapType) {
    case LootDef::WEAP_TYPE_SPEAR:
    case LootDef::WEAP_TYPE_HALBERD:
    case LootDef::WEAP_TYPE_STAFF:
    case LootDef::WEAP_TYPE_POLEAXE: s += Vector2(-25, 16); break;
    case LootDef::WEAP_TYPE_GREATSWORD:
    case LootDef::WEAP_TYPE_GREATSCISSOR: s += Vector2(-100, 46); break;
    case LootDef::WEAP_TYPE_GREATHAMMER: s.X -= 25; break;
    case LootDef::WEAP_TYPE_GREATAXE: s.X -= 10; break;
    default: break;
    }
    return s;
}

Vector2 BackShieldShift(int shieldType) {
    return shieldType == LootDef::SHIELD_TYPE_BUCKLER ? Vector2(13, 20) : Vector2(28, 35);
}

Vector2 FrontShieldShift() { return Vector2(40, 40); }

bool IsBackWeapType(int t) {
    // Keep this list in step with the cases of BackWeapShift, which name the same eight types.
    switch (t) {
    case LootDef::WEAP_TYPE_SPEAR:
    case LootDef::WEAP_TYPE_HALBERD:
    case LootDef::WEAP_TYPE_GREATSWORD:
    case LootDef::WEAP_TYPE_GREATHAMMER:
    case LootDef::WEAP_TYPE_STAFF:
    case LootDef::WEAP_TYPE_GREATAXE:
    case LootDef::WEAP_TYPE_POLEAXE:
    case LootDef::WEAP_TYPE_GREATSCISSOR: return true;
    default: return false;
    }
}

}  // namespace HeldArt
