/*
 * Runs a hanging rope in simulation units, which are world pixels times scalar. Update moves the
 * anchor and then steps the simulation, so it is called with the current attachment point before
 * the segments are read. The segment getters return simulation values, while Draw divides by
 * scalar to get back to pixels.
 */
#include "world/character/CharRope.h"

#include <cmath>

#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"

CharRope::CharRope(Vector2 loc, int ropeType) {
    switch (ropeType) {
    case TYPE_CHARM: rope = RopeSimulation::MakeStandard(CHARM_SEGS, 0.03f, 1.7f); break;
    case TYPE_TREE_MAN: rope = RopeSimulation::MakeStandard(TREE_MAN_SEGS, 0.03f, 5.0f); break;
    default: rope = RopeSimulation::MakeStandard(HANGMAN_SEGS, 0.03f, 0.9f); break;
    }
    // All masses start on the anchor, so the rope unfolds as it is simulated; a start that is not
    // finite becomes (0, 0).
    Vector2 p = loc * scalar;
    if (!std::isfinite(p.X) || !std::isfinite(p.Y))
        p = {};
    for (Mass& m : rope->masses) m.pos = p;
    rope->ropeConnectionPos = p;
}

void CharRope::Update(Vector2 loc, float frameTime) {
    updateTime = frameTime;
    Vector2 anchor = loc * scalar;
    if (!std::isfinite(anchor.X) || !std::isfinite(anchor.Y) || rope->numOfMasses == 0)
        return;
    rope->ropeConnectionPos = anchor;
    Vector2 d = rope->masses[0].pos - anchor;
    // Written as a negated test so that a position that is not a number also counts as too far and
    // is reset.
    if (!(d.LengthSquared() <= 1)) {
        for (Mass& m : rope->masses) {
            m.pos = anchor;
            // Without this the old speed would fling the rope away from its new place.
            m.vel = {};
        }
    }
    rope->OperateSubStepped(frameTime);
}

Vector2 CharRope::GetSegLocation(int i) const {
    return i >= 0 && i < rope->numOfMasses ? rope->masses[i].pos : Vector2{};
}

float CharRope::GetSegRotation(int i) const {
    if (i < 0 || i + 1 >= rope->numOfMasses)
        return 0;
    return Trig::GetAngle(rope->masses[i + 1].pos, rope->masses[i].pos);
}

void CharRope::Draw() const {
    Vector2 prev;
    for (int i = 0; i < rope->numOfMasses; ++i) {
        Vector2 at = ScrollManager::GetScreenLoc(rope->masses[i].pos / scalar, ScrollManager::PLAY_DEPTH);
        DrawSquare(at, 4);
        if (i > 0)
            DrawLine(prev, at, 1);
        prev = at;
    }
}

void CharRope::DrawSquare(Vector2 at, float size) {
    if (!SpriteTools::nullTex || !SpriteTools::sprite)
        return;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, at - Vector2(size / 2, size / 2), nullptr, Color(1, 1, 1, 1), 0, {},
                              Vector2(size, size));
}

void CharRope::DrawLine(Vector2 a, Vector2 b, float thickness) {
    if (!SpriteTools::nullTex || !SpriteTools::sprite)
        return;
    Vector2 d = b - a;
    float len = d.Length();
    if (!(len > 0))
        return;
    float rot = std::atan2(d.Y, d.X);
    // The origin at half the thickness centres the line on the two points.
    SpriteTools::sprite->Draw(SpriteTools::nullTex, a, nullptr, Color(1, 1, 1, 1), rot, {0, 0.5f}, Vector2(len, thickness));
}
