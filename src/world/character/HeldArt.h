#pragma once
#include "platform/Types.h"

// Where the drawing code moves the pivot of the cells of an item's own sheet
// when it shows the item off the hand. The content tool stores each cell's
// origin so that, moved by these shifts, it lands where the art wants it.
//
// Cells of a weapon's sheet: 0 in the hand, 1 on the back, 2 a spare of the
// hand cell, 3 the torch or wand held low on the forearm. Cells of a shield's
// sheet: 0 in the hand, 1 on the arm in front of the body, 2 on the back.
namespace HeldArt {

constexpr int WEAP_CELL_HAND = 0;
constexpr int WEAP_CELL_BACK = 1;
constexpr int WEAP_CELL_LOW = 3;
constexpr int SHIELD_CELL_HAND = 0;
constexpr int SHIELD_CELL_FRONT = 1;
constexpr int SHIELD_CELL_BACK = 2;
constexpr int HELD_CELLS = 4;   // item icons of these sheets start after the held cells

// The back weapon's pivot shift by weapon type (only long weapons go on the back).
Vector2 BackWeapShift(int weapType);
// The shield on the back (bucklers sit 15 px closer) and in front.
Vector2 BackShieldShift(int shieldType);
Vector2 FrontShieldShift();
// Whether a weapon of this type is carried on the back when put away.
bool IsBackWeapType(int weapType);

}  // namespace HeldArt
