/*
 * Moves the map segments that characters ride and keeps the riders on them. A slot is filled by
 * Init or InitChildPlat. Update then moves the segment inside the map's own layer and records its
 * place and angle before and after the step. CheckLand tests a character's step against both
 * records, and UpdateCharacter carries a rider by the difference between them, so both depend on
 * Update having run first. Lifts run between two limit cells, hub and wheel cars follow a base
 * segment, and skiffs sail until they near the world's edge.
 */
#include "world/map/MapPlatform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/GameConsole.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"

namespace {
constexpr float PI = std::numbers::pi_v<float>;

Seg* SegOf(Map& map, int layer, int idx) {
    if (layer < 0 || layer >= Layer::TOTAL_LAYERS || idx < 0 || idx >= int(map.layer[layer].seg.size()))
        return nullptr;
    return &map.layer[layer].seg[idx];
}

// fmod keeps the sign of v, so a negative remainder is shifted up by m: -1 with m 4 gives 3. The
// result can then be compared with angle ranges that start at 0.
float PosMod(float v, float m) {
    float r = std::fmod(v, m);
    return r < 0 ? r + m : r;
}
}   // namespace

// The slot's fields are written before the limit cells are checked, so only the return value tells
// whether the platform is usable.
bool MapPlatform::Init(Map& map, int seg, int layer, int flagType) {
    Seg* s = SegOf(map, layer, seg);
    if (!s || flagType == TYPE_HORIZONTAL)
        return false;
    segIdx = seg;
    layerIdx = layer;
    type = flagType;
    frame = prog = rotation = pRotation = 0;
    segLoc = pSegLoc = {};
    updated = false;
    platName.clear();
    spinBaseSegIdx = -1;
    // A skiff needs no limit cells. It stays at origLoc, only rocking, until active is set from
    // outside, and Update puts it back there after each trip.
    if (IsSkiff()) {
        origLoc = s->loc;
        mode = MODE_SAIL_WAIT;
        active = false;
        return true;
    }
    const int c = Map::CellX(s->loc.X), r = Map::CellY(s->loc.Y);
    if (c <= 0 || r <= 0 || !map.InBounds(c, r)) {
        GameConsole::WriteLine("Can't init platform.");
        return false;
    }
    bool waitsTop = false;
    if (!FindLimits([&](int x, int y) { return map.GetCol(x, y); }, map.yUnits, c, r, minY, maxY, waitsTop)) {
        GameConsole::WriteLine("Can't init platform.");
        return false;
    }
    mode = waitsTop ? MODE_WAIT_TOP : MODE_WAIT_BOTTOM;
    active = true;
    // A segment text of "plat gate" gives the name "gate" and the lift starts switched off;
    // without a name it runs at once.
    platName = LeverName(s->strFlag);
    if (!platName.empty())
        active = false;
    return true;
}

// Nothing is checked here: the indices go through SegOf at each Update, which skips the movement
// when the segment or its base does not exist.
bool MapPlatform::InitChildPlat(Map& map, int seg, int layer, int baseIdx, int baseLayer, int number, int kind) {
    segIdx = seg;
    layerIdx = layer;
    spinBaseSegIdx = baseIdx;
    spinBaseLayerIdx = baseLayer;
    spinCountIdx = number;
    type = kind;
    active = true;
    frame = prog = rotation = pRotation = 0;
    segLoc = pSegLoc = {};
    updated = false;
    platName.clear();
    (void)map;
    return true;
}

// With top 0 and bottom 1000, y 150 gives d 150 and a speed of 800 * (0.15 + 0.425) = 460. At a
// stop the speed is still 120; if it fell to 0 there, a lift could never leave.
float MapPlatform::ElevatorSpeed(float y, float top, float bottom) {
    // Near either end it slows; on a short run the nearer end decides.
    const float d = std::max(0.f, std::min(y - top, bottom - y));
    return d < SLOW_REACH ? SPEED * (0.15f + 0.85f * d / SLOW_REACH) : SPEED;
}

// One lap is 4 PI long, in four parts of PI: over the upper half circle from left to right, down
// the right side, under the lower half circle back to the left, and up the left side. The angles
// at the joints agree up to whole turns, so a car does not jump or flip between parts.
void MapPlatform::WheelPos(float p, Vector2 base, Vector2& at, float& angle) {
    if (p < PI) {
        at = base + Vector2{-std::cos(p), -std::sin(p)} * WHEEL_R;
        angle = p + PI;
    } else if (p < 2 * PI) {
        at = base + Vector2{WHEEL_R, WHEEL_H * (p - PI) / PI};
        angle = 2 * PI;
    } else if (p < 3 * PI) {
        at = base + Vector2{0, WHEEL_H} + Vector2{-std::cos(p - PI), -std::sin(p - PI)} * WHEEL_R;
        angle = p + 2 * PI;
    } else {
        at = base + Vector2{-WHEEL_R, WHEEL_H * (1 - (p - 3 * PI) / PI)};
        angle = PI;
    }
}

// True within 45 degrees of straight up or straight down; PosMod first brings angles beyond one
// turn, such as those from WheelPos, into range.
bool MapPlatform::Steep(float angle) {
    const float a = PosMod(angle, 2 * PI);
    return (a >= PI / 4 && a < 3 * PI / 4) || (a >= 5 * PI / 4 && a < 7 * PI / 4);
}

void MapPlatform::Update(Map& map, float frameTime) {
    Seg* s = SegOf(map, layerIdx, segIdx);
    if (!s)
        return;
    // Before the first update the stored values are empty, so the segment's own place stands in
    // for them.
    pSegLoc = updated ? segLoc : s->loc;
    pRotation = updated ? rotation : s->rotation;
    // Hub and wheel angles come straight from this shared clock, not from summed frame times, so
    // the cars of one base cannot drift apart.
    const float t = Map::delta;
    switch (type) {
    case TYPE_VERTICAL: {
        const float top = Top(), bottom = Bottom();
        float& y = s->loc.Y;
        switch (mode) {
        case MODE_WAIT_TOP:
        case MODE_WAIT_BOTTOM:
            y = mode == MODE_WAIT_TOP ? top : bottom;
            if (active) {
                // Time counts only while active, so a lever's lift still waits WAIT seconds after
                // it is switched on.
                frame += frameTime;
                if (frame > WAIT)
                    mode = mode == MODE_WAIT_TOP ? MODE_DOWN : MODE_UP;
            }
            break;
        case MODE_UP:
            y -= ElevatorSpeed(y, top, bottom) * frameTime;
            s->rotation = 0;
            // Clamping to the stop removes any overshoot from a long frame, and clearing frame
            // starts the next wait from zero.
            if (y <= top) {
                y = top;
                mode = MODE_WAIT_TOP;
                frame = 0;
            }
            break;
        case MODE_DOWN:
            y += ElevatorSpeed(y, top, bottom) * frameTime;
            s->rotation = 0;
            if (y >= bottom) {
                y = bottom;
                mode = MODE_WAIT_BOTTOM;
                frame = 0;
            }
            break;
        default: break;
        }
        break;
    }
    case TYPE_SPIN: {
        Seg* base = SegOf(map, spinBaseLayerIdx, spinBaseSegIdx);
        if (!base)
            break;
        base->rotation = t;
        // Numbers 1 and 2 trade places: car 1 sits half a turn from car 0, and car 2 a quarter
        // turn.
        int n = spinCountIdx == 1 ? 2 : spinCountIdx == 2 ? 1 : spinCountIdx;
        const float a = t + n * PI / 2;
        s->loc = base->loc + Vector2{std::cos(a), std::sin(a)} * SPIN_R;
        break;
    }
    case TYPE_WHEEL: {
        Seg* base = SegOf(map, spinBaseLayerIdx, spinBaseSegIdx);
        if (!base)
            break;
        base->rotation = t;
        // Neighbouring cars are a sixth of the lap apart, so car 3 runs 2 PI ahead of car 0, on
        // the opposite part of the loop.
        const float p = PosMod(t + 4 * PI * spinCountIdx / 6, 4 * PI);
        WheelPos(p, base->loc, s->loc, s->rotation);
        break;
    }
    case TYPE_SKIFF_LEFT:
    case TYPE_SKIFF_RIGHT: {
        s->rotation = 0.06f * std::cos(t);
        if (!active)
            break;
        prog += frameTime;
        // Speed grows by 30 px/s each second and reaches its cap of 100 after about 3.3 s; the
        // sign gives the direction.
        const float speed = std::min(30 * prog, 100.f) * (type == TYPE_SKIFF_LEFT ? -1.f : 1.f);
        s->loc.X += speed * frameTime;
        const float worldW = Map::FCELL * map.xUnits;
        // The trip ends 100 px short of either world edge. The skiff returns to its start,
        // switched off, and the players riding it are put ashore.
        if (s->loc.X < 100 || s->loc.X > worldW - 100) {
            s->loc = origLoc;
            active = false;
            prog = 0;
            Vector2 shore = type == TYPE_SKIFF_LEFT ? LEFT_SHORE : RIGHT_SHORE;
            const float maxX = Map::FCELL * map.xUnits - 1, maxY = float(Map::CELL_H * map.yUnits - 1);
            if (shore.X > maxX || shore.Y > maxY) {
                GameConsole::WriteLine("Skiff landing outside the world, moved inside it.");
                shore = {std::clamp(shore.X, 0.f, maxX), std::clamp(shore.Y, 0.f, maxY)};
            }
            for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
                Character& c = CharMgr::character[i];
                if (!c.exists || c.platform != ID || c.playerIdx < 0)
                    continue;
                // The rider is released before being moved, because the skiff itself is already
                // back at origLoc.
                c.platform = -1;
                c.loc = shore;
                // The shore point gives only the column and a starting height; the ground found
                // from there sets the final height, which also becomes the last grounded place.
                c.loc.Y = CharCols::GetGround(c.loc);
                c.update.lastGroundedLoc = c.loc;
                c.state = Character::STATE_GROUND;
                if (Player* pl = c.GetPlayer()) {
                    pl->camMgr.SnapTo(c, 16);
                    pl->camMgr.boatInFrame = 1;
                }
            }
        }
        break;
    }
    default: break;
    }
    segLoc = s->loc;
    rotation = s->rotation;
    // The first step counts as no movement. Otherwise a car's jump from its place in the map file
    // to its computed place would carry riders along.
    if (!updated) {
        pSegLoc = segLoc;
        pRotation = rotation;
    }
    updated = true;
}

// The surface is a line WHEEL_SURFACE long from start. At 30 degrees from (0, 0) it ends near
// (166, 96), so x 83 gives y of about 48. Both ends are excluded, and a nearly vertical line is
// refused before the division.
bool MapPlatform::WheelSurface(Vector2 start, float angle, float x, float& y) {
    const Vector2 end = start + Vector2{std::cos(angle), std::sin(angle)} * WHEEL_SURFACE;
    const float lo = std::min(start.X, end.X), hi = std::max(start.X, end.X);
    if (!(x > lo && x < hi) || hi - lo < 1e-3f)
        return false;
    y = start.Y + (end.Y - start.Y) * (x - start.X) / (end.X - start.X);
    return true;
}

// A landing is a crossing of the deck from either side, judged against the deck's old and new
// heights. A character still at 495 is caught by a deck rising from 500 to 490. Only c.loc.Y is
// changed; attaching the rider is left to the caller.
bool MapPlatform::CheckLand(Character& c, Vector2 pLoc, Vector2 loc) const {
    if (!updated)
        return false;
    if (type == TYPE_WHEEL) {
        if (Steep(rotation))
            return false;
        float s = 0, ps = 0;
        if (!WheelSurface(segLoc, rotation, loc.X, s))
            return false;
        // A character who was not over the car in the last step has no old surface height, so the
        // current one is used for both sides of the test.
        if (!WheelSurface(pSegLoc, pRotation, pLoc.X, ps))
            ps = s;
        if ((pLoc.Y < ps && loc.Y >= s - WHEEL_LAND) || (pLoc.Y > ps && loc.Y <= s - WHEEL_LAND)) {
            c.loc.Y = s;
            return true;
        }
        return false;
    }
    const float reach = Reach();
    if (!(std::fabs(loc.X - segLoc.X) < reach))
        return false;
    if ((pLoc.Y < pSegLoc.Y && loc.Y >= segLoc.Y) || (pLoc.Y > pSegLoc.Y && loc.Y <= segLoc.Y)) {
        c.loc.Y = segLoc.Y;
        return true;
    }
    return false;
}

// With drawOnly the rider is not carried sideways, so a drawing call cannot add the platform's
// movement a second time.
bool MapPlatform::UpdateCharacter(Character& c, Vector2 pLoc, Map& map, bool drawOnly) {
    (void)pLoc;
    (void)map;
    c.loc.Y = segLoc.Y;
    const bool runLeft = c.keys.keyLeftRun || c.keys.keyLeftWalk;
    const bool runRight = c.keys.keyRightRun || c.keys.keyRightWalk;
    switch (type) {
    case TYPE_SPIN:
        if (!drawOnly)
            c.loc.X += segLoc.X - pSegLoc.X;
        break;
    case TYPE_SKIFF_LEFT:
    case TYPE_SKIFF_RIGHT:
        if (!drawOnly)
            c.loc.X += segLoc.X - pSegLoc.X;
        // The deck tilts about its middle: at rotation 0.06, a rider 200 px to the right stands
        // about 12 px lower.
        c.loc.Y += std::sin(rotation) * (c.loc.X - segLoc.X);
        break;
    case TYPE_WHEEL: {
        if (Steep(rotation))
            return false;
        const Vector2 dir{std::cos(rotation), std::sin(rotation)};
        const Vector2 end = segLoc + dir * WHEEL_SURFACE;
        const float lo = std::min(segLoc.X, end.X), hi = std::max(segLoc.X, end.X);
        if (!drawOnly) {
            // Carried along with the surface at the same relative place.
            const Vector2 pDir{std::cos(pRotation), std::sin(pRotation)};
            const Vector2 pEnd = pSegLoc + pDir * WHEEL_SURFACE;
            const float plo = std::min(pSegLoc.X, pEnd.X), phi = std::max(pSegLoc.X, pEnd.X);
            // The place is kept as a share of the car's width: a rider a quarter along a 192 px
            // span stays a quarter along when tilting narrows it. A span too thin to divide by
            // puts him in the middle.
            const float rel = phi - plo > 1e-3f ? (c.loc.X - plo) / (phi - plo) : 0.5f;
            c.loc.X = lo + rel * (hi - lo);
        }
        // While the car climbs its side, its outer end keeps a rider who runs
        // toward it, as a rail would: he rides on at that end to the top of
        // the side, where he steps off onto what waits there (the ledge the
        // wheel serves) instead of into the air he would fall back through.
        const bool outerLeft = end.X < segLoc.X;
        const bool keep = Climbing();
        // Reaching an end does not drop a rider by itself. He leaves only by running outward
        // there, and is otherwise held at the end.
        if (c.loc.X <= lo) {
            if (runLeft && !(keep && outerLeft))
                return false;
            c.loc.X = lo;
        } else if (c.loc.X >= hi) {
            if (runRight && !(keep && !outerLeft))
                return false;
            c.loc.X = hi;
        }
        float y = segLoc.Y;
        if (hi - lo > 1e-3f)
            y = segLoc.Y + (end.Y - segLoc.Y) * (c.loc.X - segLoc.X) / (end.X - segLoc.X);
        c.loc.Y = std::clamp(y, std::min(segLoc.Y, end.Y), std::max(segLoc.Y, end.Y));
        return true;
    }
    default: break;
    }
    if (drawOnly)
        return true;
    const float reach = Reach();
    const float dx = c.loc.X - segLoc.X;
    if (std::fabs(dx) >= reach) {
        const bool runningOff = dx > 0 ? runRight : runLeft;
        // A sailing skiff holds its riders even when they run outward; a lift, a hub car or a
        // waiting skiff lets them go.
        if (runningOff && !(IsSkiff() && active)) {
            return false;
        }
        // The rider is put just inside the edge, since standing exactly at reach would count as
        // being off it.
        c.loc.X = segLoc.X + (dx > 0 ? reach - 0.01f : -(reach - 0.01f));
    }
    return true;
}

void MapPlatform::Draw(Map& map, float alpha) {
    Seg* s = SegOf(map, layerIdx, segIdx);
    if (!s || alpha <= 0)
        return;
    XTexture* t = Textures::Get(s->textureIdx);
    if (!t || !t->IsLoaded())
        return;
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const Vector2 p = ScrollManager::GetScreenLoc(s->loc, ScrollManager::PLAY_DEPTH);
    const Vector2 view = ScrollManager::screenSize;
    const float topY = ScrollManager::GetScreenLoc(Vector2{s->loc.X, Top()}, ScrollManager::PLAY_DEPTH).Y;
    // There is no test for a deck below the screen, because a lift's upper pieces can still be in
    // view; lifts are judged by their top stop instead.
    if (!(p.X > -400 && p.X < view.X + 400 && p.Y > -100) || (type == TYPE_VERTICAL && !(topY < view.Y + 900)))
        return;
    const Vector2 sc = s->scaling * size;
    const float b = map.brite * alpha;
    switch (type) {
    case TYPE_WHEEL: {
        const float d = Steep(s->rotation) ? 0.7f * b : b;
        const Vector2 dir{std::cos(s->rotation), std::sin(s->rotation)};
        t->Draw(p - dir * (6 * size), s->idx, sc, s->rotation, d, d, d, alpha);
        t->Draw(p, s->idx + 1, sc, s->rotation, d, d, d, alpha);
        t->Draw(p + dir * (6 * size), s->idx, sc, s->rotation, d, d, d, alpha);
        break;
    }
    case TYPE_SKIFF_LEFT:
    case TYPE_SKIFF_RIGHT: t->Draw(p, s->idx, sc, s->rotation, b, b, b, alpha); break;
    default:
        t->Draw(p, s->idx, sc, 0, b, b, b, alpha);
        if (type == TYPE_VERTICAL)
            for (float y = s->loc.Y - 130; y > Top() - 100; y -= 160)
                t->Draw(ScrollManager::GetScreenLoc(Vector2{s->loc.X, y}, ScrollManager::PLAY_DEPTH), s->idx + 1, sc, 0,
                        b, b, b, alpha);
        break;
    }
}
