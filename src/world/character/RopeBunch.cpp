#include "world/character/RopeBunch.h"

#include "core/Trig.h"

RopeBunch::RopeBunch() {
    for (auto& r : charRope) r = std::make_unique<CharRope>(Vector2{}, CharRope::TYPE_TREE_MAN);
}

Vector2 RopeBunch::UpdateRope(int idx, Vector2 loc, float frameTime) {
    if (idx < 0 || idx >= MAX_ROPES)
        return {};
    CharRope& r = *charRope[idx];
    // The hook's anchor is the mean of the rope's first mass and the hook's
    // world point: the rope lives at about half scale, and only its angles
    // are used.
    r.Update((r.GetSegLocation(0) + loc) * 0.5f, frameTime);
    if (canTrig) {
        const auto& m = r.rope->masses;
        charRotation[idx] = {Trig::GetAngle(m[1].pos, m[0].pos) - Trig::PI / 2,
                             Trig::GetAngle(m[2].pos, m[1].pos) - Trig::PI / 2};
    }
    return {charRotation[idx][0], charRotation[idx][1]};
}
