/*
 * Simulates and draws weather particles in fixed pools around the camera's scroll. Update fills
 * the pools on its first call, then steps the kinds whose alpha is above 0; DrawBack and DrawFore
 * read the same pools. An element's frame is its life: it runs from 2 down to 0 at half a unit per
 * second, which takes 4 seconds, and then the element is set up again at a new random point.
 * Update also stores the area kind, which DrawBack and DrawFore consult for the well.
 */
#include "world/map/DotsMgr.h"

#include <algorithm>
#include <cmath>

#include "core/Rand.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"

namespace {

using SM = ScrollManager;

constexpr int BACK_DEPTHS[3] = {SM::DEPTH_TWO, SM::DEPTH_FOUR, SM::DEPTH_EIGHT};
constexpr int FORE_DEPTHS[4] = {SM::DEPTH_ZERO, SM::DEPTH_MINUS_ONE, SM::DEPTH_MINUS_TWO, SM::DEPTH_MINUS_FOUR};
// These three tables share one index, and DrawFore works that index back out of the depth, so the
// depths must stay distinct and in step with it.
constexpr int DOT_DEPTHS[3] = {SM::DEPTH_ONE, SM::DEPTH_MINUS_ONE, SM::DEPTH_MINUS_TWO};
constexpr float DOT_SIZES[3] = {0.025f, 0.05f, 0.25f};
constexpr float DOT_ALPHAS[3] = {1, 0.5f, 0.095f};

// The cap keeps near layers from being drawn at more than twice their size; in Wrap it also leaves
// a larger box, since the box is the screen divided by this scale.
float Scale(int depth, bool capped) {
    const float s = SM::cannedDepth[depth];
    return capped ? std::min(s, 2.f) : s;
}

// A random world point of the view at a depth, around the camera's scroll.
Vector2 RandomIn(int depth) {
    // The floor keeps the division below from blowing up when a depth's scale is near zero.
    const float s = std::max(Scale(depth, false), 0.01f);
    const Vector2 half = SM::halfScreenSize;
    return SM::scroll + Vector2{Rand::GetRandomFloat(-half.X, half.X), Rand::GetRandomFloat(-half.Y, half.Y)} / s;
}

// Keeps a point inside the view at its depth, wrapping across.
void Wrap(Vector2& loc, int depth, bool capped, bool vertical) {
    const float s = std::max(Scale(depth, capped), 0.01f);
    // A point shifts by one box width at most per call, so after a long camera jump it needs
    // several updates to get back in. With half.X 640 and c.X 1000, a point at 350 goes to 1630.
    const Vector2 half = SM::halfScreenSize / s;
    const Vector2 c = SM::scroll;
    if (loc.X < c.X - half.X) loc.X += 2 * half.X;
    else if (loc.X > c.X + half.X) loc.X -= 2 * half.X;
    if (!vertical) return;
    if (loc.Y < c.Y - half.Y) loc.Y += 2 * half.Y;
    else if (loc.Y > c.Y + half.Y) loc.Y -= 2 * half.Y;
}

// Rises from 0 at life 2 to 1 at life 1 and falls back to 0, so an element is invisible when it is
// moved to a new place; life 1.5 gives 0.5.
float FadeOf(float life) { return life > 1 ? 2 - life : life; }

// The element's clock ticks every tenth of a second of its life (0.05 of life).
bool Ticked(float before, float after) { return int(before * 20) != int(after * 20); }

float MoveToward(float v, float goal, float step) {
    return v < goal ? std::min(goal, v + step) : std::max(goal, v - step);
}

Vector2 Jitter() { return Vector2{Rand::GetRandomFloat(-10, 10), Rand::GetRandomFloat(-10, 10)}; }

}  // namespace

XTexture* DotsMgr::Sheet() { return Textures::Get(ParticleManager::spritesTexIdx); }

// World y grows downward, so the negative speeds make snow rise.
float DotsMgr::SnowTargetSpeed(int a) {
    switch (a) {
    case Map::LAYER_LAKE: return -80;
    case Map::LAYER_LAB: return -180;
    case Map::LAYER_PALACE: case Map::LAYER_INNER_PALACE: case Map::LAYER_WELL: return -280;
    default: return 180;
    }
}

// With the default 100, a flake at rest reaches 180 in 1.8 seconds; the lab has no case of its own
// and uses the same value.
float DotsMgr::SnowAccel(int a) {
    switch (a) {
    case Map::LAYER_LAKE: return 40;
    case Map::LAYER_PALACE: case Map::LAYER_INNER_PALACE: case Map::LAYER_WELL: return 140;
    default: return 100;
    }
}

void DotsMgr::InitDot(Dot& d) const {
    // The upper bound of GetRandomInt has to be exclusive here, as k indexes tables of three.
    const int k = Rand::GetRandomInt(0, 3);
    d.depth = DOT_DEPTHS[k];
    d.size = DOT_SIZES[k] * Rand::GetRandomFloat(0.9f, 1.5f);
    d.loc = RandomIn(d.depth);
    d.traj = Rand::GetRandomVec2(-50, 50, -50, 50);
    d.frame = 2;
    d.r = 1;
    d.g = 0.9f;
    d.b = 0.8f;
}

void DotsMgr::InitFlake(Snowflake& f, bool fore) const {
    f.fore = fore;
    f.depth = fore ? FORE_DEPTHS[Rand::GetRandomInt(0, 4)] : BACK_DEPTHS[Rand::GetRandomInt(0, 3)];
    f.loc = RandomIn(f.depth);
    f.traj = Rand::GetRandomVec2(-50, 50, -50, 50);
    f.frame = 2;
    f.size = Rand::GetRandomFloat(0.1f, 0.8f);
    f.rotation = Rand::GetRandomFloat(0, 6.28f);
    f.rDir = Rand::GetRandomFloat(-10, 10);
    f.idx = Rand::GetRandomInt(92, 96);
}

void DotsMgr::InitRain(Raindrop& r, bool fore) const {
    r.fore = fore;
    r.depth = fore ? FORE_DEPTHS[Rand::GetRandomInt(0, 4)] : BACK_DEPTHS[Rand::GetRandomInt(0, 3)];
    r.loc = RandomIn(r.depth);
    r.traj = Vector2{Rand::GetRandomFloat(-50, 50), 0};
    r.frame = 2;
    r.size = Rand::GetRandomFloat(0.5f, 2);
    r.idx = Rand::GetRandomInt(92, 96);
}

void DotsMgr::InitLeaf(Leaf& l, bool fore) const {
    l.fore = fore;
    l.depth = fore ? FORE_DEPTHS[Rand::GetRandomInt(0, 4)] : BACK_DEPTHS[Rand::GetRandomInt(0, 3)];
    l.loc = RandomIn(l.depth);
    l.traj = Rand::GetRandomVec2(-50, 50, -50, 50);
    l.frame = 2;
    l.size = Rand::GetRandomFloat(0.1f, 0.8f);
    l.rotation = Rand::GetRandomFloat(0, 6.28f);
    l.rDir = Rand::GetRandomFloat(-10, 10);
    l.idx = Rand::GetRandomInt(101, 106);
}

void DotsMgr::Init() {
    // These calls set frame to 2, so the spread over random lives has to come after them.
    for (Dot& d : dot) InitDot(d);
    for (Snowflake& f : backFlake) InitFlake(f, false);
    for (Snowflake& f : foreFlake) InitFlake(f, true);
    for (Raindrop& r : backRain) InitRain(r, false);
    for (Raindrop& r : foreRain) InitRain(r, true);
    for (Leaf& l : backLeaf) InitLeaf(l, false);
    for (Leaf& l : foreLeaf) InitLeaf(l, true);
    // Every element starts somewhere in its life, so they do not pulse together.
    auto spread = [](auto& pool) {
        for (auto& e : pool) e.frame = Rand::GetRandomFloat(0, 2);
    };
    spread(dot), spread(backFlake), spread(foreFlake), spread(backRain), spread(foreRain), spread(backLeaf),
        spread(foreLeaf);
    isInited = true;
}

void DotsMgr::Update(float ft, int areaKind) {
    // The area is stored and the pools are filled before the time check, so a frame with ft 0
    // still leaves valid state for drawing.
    area = areaKind;
    if (!isInited) Init();
    if (!std::isfinite(ft) || ft <= 0) return;

    if (areaKind == Map::LAYER_STARRY) {
        // A new star starts each second in the upper part of the screen and heads down and right.
        // Its life falls by 5 per second, so it lasts 0.2 seconds and covers about 200 units.
        starFrame -= ft;
        if (starFrame <= 0) {
            const Vector2 view = SM::screenSize;
            starVec = Vector2{Rand::GetRandomFloat(0, 0.9f * view.X), Rand::GetRandomFloat(0, 0.3f * view.Y)};
            starRotation = Rand::GetRandomFloat(0.5f, 1);
            starFrame = 1;
            starLife = 1;
        }
        if (starLife > 0) {
            starVec += Vector2{std::cos(starRotation), std::sin(starRotation)} * (1000 * ft);
            starLife -= 5 * ft;
        }
    }

    if (dotsAlpha > 0)
        for (Dot& d : dot) {
            const float before = d.frame;
            d.frame -= 0.5f * ft;
            if (d.frame <= 0) {
                InitDot(d);
                continue;
            }
            if (Ticked(before, d.frame)) d.traj += Jitter();
            d.loc += d.traj * ft;
            // Only x wraps, so a mote that leaves above or below is not brought back before its
            // life ends.
            Wrap(d.loc, d.depth, false, false);
        }

    if (snowAlpha > 0) {
        const float target = SnowTargetSpeed(areaKind), accel = SnowAccel(areaKind);
        auto step = [&](Snowflake& f, bool fore) {
            const float before = f.frame;
            f.frame -= 0.5f * ft;
            if (f.frame <= 0) {
                InitFlake(f, fore);
                return;
            }
            if (Ticked(before, f.frame)) f.traj += Jitter();
            // Steering comes after the jitter and pulls only y back to the target, so the sideways
            // speed wanders freely.
            f.traj.Y = MoveToward(f.traj.Y, target, accel * ft);
            f.rotation += f.rDir * ft;
            f.loc += f.traj * ft;
            Wrap(f.loc, f.depth, true, true);
        };
        for (Snowflake& f : backFlake) step(f, false);
        for (Snowflake& f : foreFlake) step(f, true);
    }

    if (rainAlpha > 0) {
        const float fall = areaKind == Map::LAYER_TOMB ? -1500.f : 1500.f;
        auto step = [&](Raindrop& r, bool fore) {
            r.frame -= 0.5f * ft;
            if (r.frame <= 0) {
                InitRain(r, fore);
                return;
            }
            // Set outright, so drops move at full speed from their first step; in the tomb they
            // rise.
            r.traj.Y = fall;
            r.loc += r.traj * ft;
            const float s = std::max(Scale(r.depth, true), 0.01f);
            const float halfY = SM::halfScreenSize.Y / s, halfX = SM::halfScreenSize.X / s;
            // A drop that leaves the view comes back at the other side at a random x.
            if (fall > 0 && r.loc.Y > SM::scroll.Y + halfY) {
                // The new x keeps a drop from running down the same column again and again.
                r.loc.Y -= 2 * halfY;
                r.loc.X = SM::scroll.X + Rand::GetRandomFloat(-halfX, halfX);
            } else if (fall < 0 && r.loc.Y < SM::scroll.Y - halfY) {
                r.loc.Y += 2 * halfY;
                r.loc.X = SM::scroll.X + Rand::GetRandomFloat(-halfX, halfX);
            }
            // Catches what is left: sideways drift, and drops that the camera's movement has put
            // beyond the edge they come from.
            Wrap(r.loc, r.depth, true, true);
        };
        for (Raindrop& r : backRain) step(r, false);
        for (Raindrop& r : foreRain) step(r, true);
    }

    if (leavesAlpha > 0) {
        auto step = [&](Leaf& l, bool fore) {
            const float before = l.frame;
            l.frame -= 0.5f * ft;
            if (l.frame <= 0) {
                InitLeaf(l, fore);
                return;
            }
            if (Ticked(before, l.frame)) l.traj += Jitter();
            l.traj.Y = MoveToward(l.traj.Y, 180, 100 * ft);
            l.rotation += l.rDir * ft;
            l.loc += l.traj * ft;
            Wrap(l.loc, l.depth, true, true);
        };
        for (Leaf& l : backLeaf) step(l, false);
        for (Leaf& l : foreLeaf) step(l, true);
    }
}

namespace {

template <class Pool>
void DrawFlakes(XTexture* sheet, const Pool& pool, float alpha) {
    for (const auto& f : pool) {
        const float s = Scale(f.depth, true);
        // The sprite index picks one of three greys: 93 gives 0.35, 94 gives 0.6, 92 and 95 give
        // 0.85.
        const float b = float(f.idx % 3) / 4 + 0.35f;
        const float a = alpha * 0.8f * FadeOf(f.frame);
        sheet->Draw(SM::GetScreenLocCanned(f.loc, f.depth), f.idx, Vector2{f.size, f.size} * s, f.rotation, b, b, b, a);
    }
}

template <class Pool>
void DrawRain(XTexture* sheet, const Pool& pool, float alpha) {
    for (const auto& r : pool) {
        const float s = Scale(r.depth, true);
        const float a = alpha * 0.25f * FadeOf(r.frame);
        sheet->Draw(SM::GetScreenLocCanned(r.loc, r.depth), r.idx, Vector2{0.1f, 1.5f} * (r.size * s), 0, 1, 1, 1, a);
    }
}

template <class Pool>
void DrawLeaves(XTexture* sheet, const Pool& pool, float alpha) {
    for (const auto& l : pool) {
        const float s = Scale(l.depth, true);
        // The leaf seems to turn over because its height is squeezed: yScale is 0 at f = 0, 0.5
        // and 1 and reaches 1 at 0.25 and 0.75. The brightness switches at 0.5, when the leaf is
        // flat, so the jump is not seen.
        const float f = l.frame - std::floor(l.frame);
        float g = 2 * f, b = 1;
        if (f > 0.5f) {
            g = 2 * (1 - f);
            b = 0.5f;
        }
        const float yScale = 2 * std::min(g, 1 - g);
        const float a = alpha * 0.8f * FadeOf(l.frame);
        sheet->Draw(SM::GetScreenLocCanned(l.loc, l.depth), l.idx, Vector2{l.size, l.size * yScale} * s, l.rotation,
                    b, b, b, a);
    }
}

}  // namespace

void DotsMgr::DrawBack() {
    // In the well, DrawFore draws the back flakes together with the front ones.
    if (area == Map::LAYER_WELL) return;
    XTexture* sheet = Sheet();
    if (sheet == nullptr) return;
    if (snowAlpha > 0) DrawFlakes(sheet, backFlake, snowAlpha);
    if (rainAlpha > 0) DrawRain(sheet, backRain, rainAlpha);
    if (leavesAlpha > 0) DrawLeaves(sheet, backLeaf, leavesAlpha);
}

void DotsMgr::DrawFore() {
    XTexture* sheet = Sheet();
    if (sheet == nullptr) return;
    if (dotsAlpha > 0)
        for (const Dot& d : dot) {
            const int k = d.depth == SM::DEPTH_ONE ? 0 : d.depth == SM::DEPTH_MINUS_ONE ? 1 : 2;
            const float a = dotsAlpha * DOT_ALPHAS[k] * FadeOf(d.frame);
            // The life also serves as the rotation, so a mote turns by 2 radians over its full
            // life.
            sheet->Draw(SM::GetScreenLocCanned(d.loc, d.depth), 169, Vector2{d.size, d.size} * Scale(d.depth, false),
                        d.frame, d.r, d.g, d.b, a);
        }
    if (snowAlpha > 0) {
        DrawFlakes(sheet, foreFlake, snowAlpha);
        if (area == Map::LAYER_WELL) DrawFlakes(sheet, backFlake, snowAlpha);
    }
    if (rainAlpha > 0) DrawRain(sheet, foreRain, rainAlpha);
    if (leavesAlpha > 0) DrawLeaves(sheet, foreLeaf, leavesAlpha);
}

void DotsMgr::DrawStar() {
    XTexture* sheet = Sheet();
    if (sheet == nullptr || starLife <= 0) return;
    // Peaks at 0.5 half way through the star's life and is 0 at both ends.
    const float a = std::clamp(std::min(starLife, 1 - starLife), 0.f, 1.f);
    // Drawn in the background's premultiplied pass.
    sheet->Draw(starVec, 0, Vector2{1, 0.06f}, starRotation, a, a, a, a);
}
