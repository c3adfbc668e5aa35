#pragma once
#include "platform/Types.h"

class Character;

// Poses and draws one character: body, equipment, cosmetics, cloth.
class CharDraw {
public:
    Character* c = nullptr;

    // The cape and charm follow the new pose on the next draw.
    bool updateCape = false;
    bool updateCharm = false;
    int specialCosmeticMode = 0;
    int heldConsumableImage = -1;
    int texIdx = 0;
    float weaponGore = 0;

    // Resets the drawing state of a new occupant of the slot.
    void Init();
    void Draw(Vector2 screenLoc, float depth, bool dyingBossMode);
    // Cloth pieces (capes, robes) the character owns.
    bool HasCloth() const;
    // Advances every cloth piece; groundY 0 means no ground line.
    void UpdateCloth(float groundY, float frameTime);
    void CapeStep(bool mini);
};
