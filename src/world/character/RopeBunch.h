#pragma once
#include <array>
#include <memory>

#include "world/character/CharRope.h"

// Sixteen hook ropes shared by every torture tree. Between keyframe changes
// of a tree (canTrig) the hooks keep their last rotations.
class RopeBunch {
public:
    static constexpr int MAX_ROPES = 16;

    std::array<std::unique_ptr<CharRope>, MAX_ROPES> charRope;
    std::array<std::array<float, 2>, MAX_ROPES> charRotation{};
    bool canTrig = false;

    RopeBunch();
    // Moves rope idx toward the hook at loc (world pixels) and returns its
    // last two segment rotations; (0, 0) for idx outside 0-15.
    Vector2 UpdateRope(int idx, Vector2 loc, float frameTime);
};
