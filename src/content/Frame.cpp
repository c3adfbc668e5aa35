#include "content/Frame.h"

#include <cmath>

#include "gfx/XTexture.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
// Body-part cell flags of the eight rope segments.
constexpr int ROPE_FLAG_FIRST = 28;
constexpr int ROPE_FLAG_LAST = 35;

}  // namespace

float Frame::LerpRotation(float a, float b, float t) {
    float d = b - a;
    if (!std::isfinite(d))
        return a;
    // Far-off angles are folded first so the loops below run at most twice.
    if (d > 4 * TWO_PI || d < -4 * TWO_PI)
        d = std::fmod(d, TWO_PI);
    while (d > PI)
        d -= TWO_PI;
    while (d < -PI)
        d += TWO_PI;
    return a + d * t;
}

bool Frame::CanLerp(const Frame& orig, const Frame& next, int slot) {
    if (slot < 0 || slot >= MAX_PARTS)
        return false;
    const Part& a = orig.part[slot];
    const Part& b = next.part[slot];
    if (a.idx < 0 || b.idx < 0)
        return false;
    if (a.idx >= 2000 && b.idx >= 2000)
        return true;
    if (a.idx != b.idx)
        return false;
    return a.flip == b.flip;
}

void Frame::UpdateAllDrawChildren(bool onRope, const XTexture* ownSheet, int adjustFlags, float adjustVal) {
    // Depth of every slot: the number of parent links up to a root. A slot in
    // (or hanging below) a loop of parents never reaches a root; it gets a
    // depth past any real one and is never placed.
    constexpr int NO_DEPTH = MAX_PARTS + 1;
    int depth[MAX_PARTS];
    for (int i = 0; i < MAX_PARTS; ++i) {
        int count = 0;
        int p = part[i].parent;
        while (p >= 0 && p < MAX_PARTS && count < NO_DEPTH) {
            ++count;
            p = part[p].parent;
        }
        depth[i] = count;
    }

    if (adjustFlags == ADJUST_IDX_TORSO) {
        if (adjustVal > PI)
            adjustVal -= TWO_PI;
        else if (adjustVal < -PI)
            adjustVal += TWO_PI;
    }
    float s = adjustVal >= 0 ? 1.f : -1.f;

    for (int d = 0; d < NO_DEPTH; ++d) {
        bool any = false;
        for (int i = 0; i < MAX_PARTS; ++i) {
            Part& c = part[i];
            if (c.idx <= -1 || depth[i] != d)
                continue;
            any = true;
            if (c.parent < 0 || c.parent >= MAX_PARTS)
                continue;
            const Part& p = part[c.parent];
            float r = p.drawRotation;
            float cr = std::cos(r), sr = std::sin(r);
            // (cos(r + pi/2), sin(r + pi/2)) = (-sin r, cos r)
            c.drawLoc = p.drawLoc + Vector2(cr, sr) * c.drawParentLocOffset.X +
                        Vector2(-sr, cr) * c.drawParentLocOffset.Y;
            bool keepRopeRotation = false;
            if (onRope && c.idx < 1000 && ownSheet && ownSheet->HasCell(c.idx)) {
                int flag = ownSheet->cell[c.idx].flags;
                keepRopeRotation = flag >= ROPE_FLAG_FIRST && flag <= ROPE_FLAG_LAST;
            }
            if (!keepRopeRotation)
                c.drawRotation = r + c.drawParentRotationOffset;

            if (adjustFlags == ADJUST_IDX_TORSO) {
                if (c.idx < 12)
                    c.drawRotation += adjustVal * 0.35f;
                else if (c.idx < 20)
                    c.drawRotation += adjustVal * 0.5f;
            } else if (adjustFlags == ADJUST_IDX_TORCH) {
                if (c.idx == 18)
                    c.drawRotation += adjustVal * 1.5f;
                else if (c.idx == 20)
                    c.drawRotation = 1.5707964f * s;
                else if (c.idx == 24 && p.idx == 20)
                    c.drawRotation = 1.3707963f * s;
                else if (c.idx == 25 && p.idx == 20)
                    c.drawRotation = -1.7707964f * s;
            }
        }
        if (!any)
            break;
    }
}
