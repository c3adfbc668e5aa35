#pragma once
#include <array>
#include <cstdint>

#include "content/Part.h"

class XTexture;

// One pose: up to 32 placed parts, with the interpolation helpers drawing uses
// to blend from one pose to the next.
class Frame {
public:
    static constexpr int MAX_PARTS = 32;

    // What UpdateAllDrawChildren adjusts after placing a child part.
    static constexpr int ADJUST_IDX_NONE = -1;
    static constexpr int ADJUST_IDX_TORSO = 0;
    static constexpr int ADJUST_IDX_TORCH = 2;

    std::array<Part, MAX_PARTS> part;
    int32_t parts = 0;   // leading slots filled from the file

    // A negative or too large index gives slot 0.
    Part& GetPart(int idx) { return part[idx >= 0 && idx < MAX_PARTS ? idx : 0]; }
    const Part& GetPart(int idx) const { return part[idx >= 0 && idx < MAX_PARTS ? idx : 0]; }
    std::array<Part, MAX_PARTS>& GetPartArray() { return part; }

    static Vector2 LerpLoc(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 LerpScale(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Interpolates an angle the shorter way round (a difference of exactly pi goes +pi).
    static float LerpRotation(float a, float b, float t);
    // Whether slot `slot` can be blended from `orig` to `next`: both filled with
    // the same item and the same flip, or both holding a grabbed character.
    static bool CanLerp(const Frame& orig, const Frame& next, int slot);

    // Places every child part from its parent's draw fields, one depth of the
    // hierarchy at a time from the roots outward (a loop of parents is never
    // placed). `onRope` and `ownSheet` come from the character being drawn:
    // while it hangs on a rope, body parts whose cell in its own sheet carries
    // a rope flag keep the rotation drawing gave them. Then the torso lean or
    // the torch pose is applied by `adjustFlags`.
    void UpdateAllDrawChildren(bool onRope, const XTexture* ownSheet, int adjustFlags, float adjustVal);
};
