#pragma once
#include <cstdint>

#include "platform/Types.h"

// One placed item of a pose: a body cell, a weapon or shield cell, a swoosh
// trail, a trigger point or a held character's pose, chosen by `idx`.
// Positions are in unscaled pixels relative to the character's origin, for a
// character facing right.
struct Part {
    Vector2 location;
    float rotation = 0;
    Vector2 scaling{1, 1};
    int32_t idx = -1;      // -1: an empty slot
    int32_t flip = 0;
    int32_t parent = -1;   // slot of the parent part in the same pose, -1 for none
    Vector2 parentLocOffset;
    float parentRotationOffset = 0;

    // Scratch fields rewritten by drawing every frame; never stored.
    Vector2 drawLoc;
    float drawRotation = 0;
    Vector2 drawScale;
    Vector2 drawParentLocOffset;
    float drawParentRotationOffset = 0;
};
