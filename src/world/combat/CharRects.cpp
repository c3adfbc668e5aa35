/*
 * Turns the pose of a character into world-space squares, one for each body part that counts, and
 * uses them for a contact test, for particle effects and for a translucent overlay. The squares
 * live in the shared rect array, of which the first total entries are valid. Update() blends
 * between two keyframes, while the particle effects and the wisp drawing first rebuild the squares
 * from the plain keyframe. CheckCol() and Draw() take the squares as they were last left, so a
 * rebuild has to come before them. GetHeight() empties the squares, and the height it stores is
 * later read by the poison effect of giants.
 */
#include "world/combat/CharRects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/Character.h"
#include "content/Animation.h"
#include "content/CharDef.h"
#include "content/Frame.h"
#include "content/KeyFrame.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;
constexpr float PI = std::numbers::pi_v<float>;

// Size and pivot of one sheet cell, held as floats so that the scaling and rotation maths is not
// cut to whole pixels.
struct CellShape {
    float w = 0, h = 0;
    Vector2 origin;   // relative to the cell
    int flags = 0;
};

// A null sheet or an unknown cell gives false and leaves out untouched, so callers can pass on
// whatever Textures::Get returned without checking it first.
bool GetCell(const XTexture* sheet, int idx, CellShape& out) {
    if (!sheet || !sheet->HasCell(idx))
        return false;
    const XTexture::Cell& cell = sheet->cell[idx];
    out.w = static_cast<float>(cell.srcRect.Width);
    out.h = static_cast<float>(cell.srcRect.Height);
    // The sheet stores the pivot in sheet coordinates; taking off the cell's corner makes it
    // local. A pivot at X 138 in a cell starting at X 128 becomes 10.
    out.origin = Vector2(cell.origin.X - cell.srcRect.X, cell.origin.Y - cell.srcRect.Y);
    out.flags = cell.flags;
    return true;
}

// Side of the square that stands for a part: the mean of width and height, times the mean of the
// two scales, halved. A 64x32 cell at scale 1 gives 48, then 24. Being a square, it needs no
// turning when the part rotates.
int SideOf(const CellShape& s, Vector2 scaling) {
    int half = static_cast<int>(s.w + s.h) / 2;
    return static_cast<int>(half * ((scaling.X + scaling.Y) / 2)) / 2;
}

Vector2 Centre(const Rectangle& r) {
    return Vector2(r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f);
}

float RandRot() {
    return Rand::GetRandomFloat(0, 2 * PI);
}

}  // namespace

// Blends towards the next keyframe, so the squares follow the motion between two keyframes instead
// of jumping.
void CharRects::Update() {
    Rebuild(true);
}

// Picks the frame or pair of frames to measure and hands them to the long Update(). total is
// zeroed before the checks, so a character without definition, animation or kind ends up with no
// squares instead of stale ones.
void CharRects::Rebuild(bool lerp) {
    total = 0;
    if (!c)
        return;
    CharDef* def = c->anim.GetDef();
    Animation* anim = c->anim.GetAnimation();
    const MonsterDef* kind = c->GetDef();
    if (!def || !anim || !kind)
        return;
    const KeyFrame& key = anim->GetKeyFrame(c->anim.key);
    // A negative frame reference falls back to frame 0.
    int frameIdx = std::max(0, static_cast<int>(key.frameRef));
    int nextIdx = -1;
    if (lerp && key.lerp) {
        const KeyFrame& next = anim->GetKeyFrame(c->anim.key + 1);
        // A following keyframe without length counts as the end of the animation, so the blend
        // then heads for the first keyframe, as in a loop.
        nextIdx = next.duration > 0 ? next.frameRef : anim->GetKeyFrame(0).frameRef;
    }
    // The facing is inverted here: a character with face 1 passes 0, which is the value that
    // Update() mirrors.
    Update(*def, 1 - c->face, kind->scale, frameIdx, nextIdx);
}

// Places a square for each countable part of the frame. A nextIdx of -1 means no blending. The
// face given here is the inverse of the character's own, and 0 mirrors the pose around c->loc.
void CharRects::Update(CharDef& cDef, int face, float scale, int frameIdx, int nextIdx) {
    total = 0;
    if (!c)
        return;
    const XTexture* sheet = Textures::Get(c->draw.texIdx);
    const Frame& frame = cDef.GetFrame(frameIdx);
    const Frame* next = nextIdx > -1 ? &cDef.GetFrame(nextIdx) : nullptr;
    const MonsterDef* kind = c->GetDef();
    bool tortureTree = kind && kind->ai == MonsterDef::AI_TORTURE_TREE;
    // Until it starts dying, a torture tree is represented by its head cells alone, and by those
    // only once its health is below half. Above that it has no squares at all, so CheckCol()
    // returns 0 and the effects spawn nothing on it.
    bool headsOnly = tortureTree && c->dyingFrame <= 0;
    bool headsShown = c->hp < c->stats.GetMaxHP() / 2;
    // Progress through the current keyframe: frame 5 of a duration of 20 gives 0.25.
    float t = 0;
    if (next) {
        const KeyFrame* key = c->anim.GetKeyFrame(c->anim.key);
        // A keyframe of no length sits at its start.
        if (key && key->duration > 0)
            t = c->anim.frame / static_cast<float>(key->duration);
    }
    // Parts beyond MAX_RECTS are dropped, which keeps the writes to rect within its bounds.
    for (int i = 0; i < Frame::MAX_PARTS && total < MAX_RECTS; ++i) {
        const Part& part = frame.part[i];
        if (part.idx < 0 || part.idx > 255)
            continue;
        CellShape cell;
        if (!GetCell(sheet, part.idx, cell))
            continue;
        // Cells with these flags add no square, so a held weapon does not widen the body.
        if (cell.flags == CHAR_FLAGS_WEAPON || cell.flags == CHAR_FLAGS_SWORDRING || cell.flags == CHAR_FLAGS_NO_HIT ||
            cell.flags == CHAR_FLAGS_NORECT)
            continue;
        if (headsOnly && (cell.flags != CHAR_FLAGS_TORTURE_HEAD || !headsShown))
            continue;
        float r = part.rotation;
        Vector2 loc = part.location;
        Vector2 s = part.scaling * scale;
        // Parts that cannot be blended between the two frames keep the pose of the current one.
        if (next && Frame::CanLerp(frame, *next, i)) {
            const Part& b = next->part[i];
            Vector2 la = part.location, lb = b.location;
            float ra = part.rotation, rb = b.rotation;
            // Both ends are mirrored before blending. Mirroring only one of them would sweep the
            // part across the body.
            if (face == 0) {
                la.X = -la.X;
                lb.X = -lb.X;
                ra = -ra;
                rb = -rb;
            }
            loc = Frame::LerpLoc(la, lb, t);
            r = Frame::LerpRotation(ra, rb, t);
            s = Frame::LerpScale(part.scaling, b.scaling, t) * scale;
        } else if (face == 0) {
            r = -r;
            loc.X = -loc.X;
        }
        // World position of the part's pivot; the kind's scale applies to the offset from c->loc,
        // not to c->loc itself.
        Vector2 p = loc * scale + c->loc;
        // The facing and the part's own flip combine: with face 0 an unflipped part is mirrored,
        // with face 1 a flipped one is.
        bool mirrored = part.flip == face;
        // Offset from the pivot to the middle of the cell, at the same half size that SideOf()
        // uses. A 64x32 cell with its pivot at (10, 16) and scale 1 gives (11, 0), or (-11, 0)
        // when mirrored.
        Vector2 d = (Vector2(cell.w, cell.h) * 0.5f - cell.origin) * s * 0.5f;
        if (mirrored)
            d.X = -d.X;
        // Turns the offset by the part's rotation: d.X runs along the rotated axis and d.Y along
        // the one a quarter turn further. At rotation 0 this is simply p + d.
        Vector2 centre = p + Vector2(std::cos(r), std::sin(r)) * d.X +
                         Vector2(std::cos(r + PI / 2), std::sin(r + PI / 2)) * d.Y;
        int side = SideOf(cell, s);
        rect[total++] = Rectangle{static_cast<int>(centre.X) - side / 2, static_cast<int>(centre.Y) - side / 2, side,
                                  side};
    }
}

// Measures how far frame 0 reaches above the character's location, whatever pose is playing.
// Unlike Update() it ignores cell flags, rotation and pivots, so weapon cells count too. It leaves
// total at 0, so the squares must be rebuilt before they are read again.
void CharRects::GetHeight() {
    total = 0;
    height = 0;
    if (!c)
        return;
    CharDef* def = c->anim.GetDef();
    const MonsterDef* kind = c->GetDef();
    const XTexture* sheet = Textures::Get(c->draw.texIdx);
    if (!def || !kind)
        return;
    const Frame& frame = def->GetFrame(0);
    // Y grows downwards, so the highest point is the smallest value. Starting at 0 means parts
    // below the location never make the height negative.
    float top = 0;
    for (const Part& part : frame.part) {
        CellShape cell;
        if (part.idx < 0 || part.idx > 255 || !GetCell(sheet, part.idx, cell))
            continue;
        int side = SideOf(cell, part.scaling * kind->scale);
        // A part at Y -200 with a kind scale of 0.5 and a side of 24 reaches -100 - 12 = -112,
        // which makes the height 112.
        top = std::min(top, part.location.Y * kind->scale - side * 0.5f);
    }
    height = std::max(0.0f, -top);
}

// Tells where the other character stands across this body: from -1 at the left edge to 1 at the
// right. The result is 0 when there is no contact, but also at the exact middle, so 0 alone does
// not tell the two apart.
float CharRects::CheckCol(const Character& other) const {
    if (total <= 0)
        return 0;
    int L = rect[0].Left(), R = rect[0].Right();
    bool inside = false;
    float x = other.loc.X, y = other.loc.Y;
    for (int i = 0; i < total; ++i) {
        const Rectangle& q = rect[i];
        L = std::min(L, q.Left());
        R = std::max(R, q.Right());
        // The location must lie within a single square's width, with 10 units of slack above and
        // 100 below. Standing in a gap between squares is no contact, even though the overall span
        // covers it.
        if (x > q.Left() && x < q.Right() && y > q.Top() - 10 && y < q.Bottom() + 100)
            inside = true;
    }
    if (!inside || R <= L || x <= L || x >= R)
        return 0;
    // Measured over the span of all squares, not the one that was hit. With edges at 100 and 200,
    // an x of 175 gives 2 * 25 / 100 = 0.5.
    return 2 * (x - (L + R) * 0.5f) / (R - L);
}

// Spawns the particles of one elemental state over the body, square by square, so larger bodies
// with more squares give off more. Values of elem without a case spawn nothing.
void CharRects::MakeElemental(int elem) {
    if (!c)
        return;
    Rebuild(false);
    const MonsterDef* kind = c->GetDef();
    bool giant = kind && kind->giant;
    int fires = 0;
    for (int i = 0; i < total; ++i) {
        const Rectangle& q0 = rect[i];
        float w = static_cast<float>(q0.Width), h = static_cast<float>(q0.Height);
        Vector2 centre = Centre(q0);
        // Random point in the middle 60 percent of the square, which keeps particles off its
        // corners, where the sprite may be empty.
        auto point = [&]() { return centre + Rand::GetRandomVec2(-0.3f * w, 0.3f * w, -0.3f * h, 0.3f * h); };
        float k = w + h;
        Vector2 q = point();
        // Sizes grow with the square: a side of 50 makes k 100, so s0 falls between 0.13 and 0.17,
        // and fireSize() between 0.18 and 0.22.
        float s0 = Rand::GetRandomFloat(0.8f, 1.2f) * k / 1000 + 0.05f;
        auto fireSize = [k]() { return Rand::GetRandomFloat(0.8f, 1.2f) * k / 1000 + 0.1f; };
        switch (elem) {
        case 1:
            if (!giant) {
                // Trajectory and size are rolled in statements of their own because C++ does not
                // fix the order in which arguments are evaluated. Rolling both inside the call
                // could change the random sequence between compilers.
                const Vector2 flameTraj = Rand::GetRandomVec2(-10, 80, -200, 10);
                const float flameSize = fireSize();
                PM::AddParticle(PM::FORE_ADD, PC::BODYFIRE, q, flameTraj, flameSize, RandRot(), -1, -1);
                const Vector2 wispTraj = Rand::GetRandomVec2(-10, 80, -500, 10);
                const float wispSize = fireSize();
                PM::AddParticle(PM::FORE_SUB, PC::WISP, q, wispTraj, wispSize, RandRot(), -1, -1);
            } else {
                // A giant burns around the spot that was hit instead of all over. The clamp is
                // written back to the member, so the spot stays within half the box width on later
                // calls too.
                float halfW = kind->boxWidth / 2;
                elementalHitRelative.X = std::clamp(elementalHitRelative.X, -halfW, halfW);
                Vector2 hit = c->loc + elementalHitRelative;
                // Squared radius, compared with LengthSquared() to avoid a root. A 400x800 box
                // gives 100 * 100 + 200 * 200 = 50000, a radius of about 224.
                float r2 = (kind->boxWidth / 4) * (kind->boxWidth / 4) + (kind->boxHeight / 4) * (kind->boxHeight / 4);
                for (int tries = 0; tries < 6; ++tries) {
                    Vector2 a = point(), b = point();
                    // fires counts across all squares, so one call makes at most total flames. The
                    // wisps below have no such cap and can reach six per square.
                    if (fires < total && (a - hit).LengthSquared() < r2) {
                        const Vector2 flameTraj = Rand::GetRandomVec2(-10, 80, -200, 10);
                        const float flameSize = fireSize();
                        PM::AddParticle(PM::FORE_ADD, PC::BODYFIRE, a, flameTraj, flameSize, RandRot(), -1, -1);
                        ++fires;
                    }
                    if ((b - hit).LengthSquared() < r2) {
                        const Vector2 wispTraj = Rand::GetRandomVec2(-10, 80, -500, 10);
                        const float wispSize = fireSize();
                        PM::AddParticle(PM::FORE_SUB, PC::WISP, b, wispTraj, wispSize, RandRot(), -1, -1);
                    }
                }
            }
            break;
        case 2:
        case 27: {
            const Vector2 foreTraj = Rand::GetRandomVec2(-10, 10, -10, 0);
            PM::AddParticle(PM::FORE_ADD, PC::ELEMENTAL_DECAY, q, foreTraj, s0, RandRot(), 2, -1);
            // 27 shares the front layer with 2 but leaves out the one behind the body.
            if (elem == 2) {
                const Vector2 backTraj = Rand::GetRandomVec2(-10, 10, -10, 0);
                PM::AddParticle(PM::BACK_ADD, PC::ELEMENTAL_DECAY, q, backTraj, s0, RandRot(), 2, -1);
            }
            break;
        }
        case 4:
            if (giant) {
                // Relies on GetHeight() having filled height. Averaging with the top of the body
                // draws a giant's poison upwards; with a height of 0 it would gather towards
                // c->loc instead.
                Vector2 top = c->loc - Vector2(0, height);
                const Vector2 poisonTraj = Rand::GetRandomVec2(-10, 10, -200, -10);
                PM::AddParticle(PM::FORE_SUB, PC::POISON, (q + top) * 0.5f, poisonTraj, (0.1f + s0) / 2, RandRot(), -1,
                                -1);
            } else {
                const Vector2 poisonTraj = Rand::GetRandomVec2(-10, 10, -200, -10);
                PM::AddParticle(PM::FORE_SUB, PC::POISON, q, poisonTraj, s0, RandRot(), -1, -1);
            }
            break;
        case 9:
            // The two tosses are separate, so a square can give both wisps, one or none.
            if (Rand::CoinToss(0.2f)) {
                const Vector2 traj = Rand::GetRandomVec2(-50, 50, -100, -10);
                const float size = Rand::GetRandomFloat(0.8f, 1.2f) * k / 200 + 0.05f;
                PM::AddParticle(PM::BACK_ADD, PC::WISP, q, traj,
                                size, RandRot(), -1, -1);
            }
            if (Rand::CoinToss(0.2f)) {
                const Vector2 traj = Rand::GetRandomVec2(-50, 50, -100, -10);
                const float size = Rand::GetRandomFloat(0.8f, 1.2f) * k / 300 + 0.05f;
                PM::AddParticle(PM::FORE_ADD, PC::WISP, q, traj,
                                size, RandRot(), -1, -1);
            }
            break;
        case 17:
            if (c->equipment.active) {
                const Vector2 glowTraj = Rand::GetRandomVec2(-10, 10, -200, -10);
                PM::AddParticle(PM::FORE_ADD, PC::GOLD_GLOW, q, glowTraj, 3 * s0, RandRot(), -1, -1);
            } else {
                const Vector2 wispTraj = Rand::GetRandomVec2(-10, 10, -200, -10);
                PM::AddParticle(PM::FORE_SUB, PC::WISP, q, wispTraj, 3 * s0, RandRot(), -1, -1);
                const Vector2 smokeTraj = Rand::GetRandomVec2(-10, 10, -300, 0);
                PM::AddParticle(PM::BACK_ADD, PC::SPELL_SMOKE, q, smokeTraj, 3 * s0, RandRot(), -1, -1);
            }
            break;
        case 25: {
            const Vector2 smokeTraj = Rand::GetRandomVec2(-10, 10, -200, -10);
            PM::AddParticle(PM::FORE_ADD, PC::SPELL_SMOKE, q, smokeTraj, 3 * s0, RandRot(), -1, -1);
            break;
        }
        case 26: {
            const Vector2 sprayTraj = Rand::GetRandomVec2(-10, 10, -200, -10);
            PM::AddParticle(PM::FORE_SUB, PC::BLOOD_SPRAY, q, sprayTraj, s0 / 2, RandRot(), -1, -1);
            break;
        }
        default:
            break;
        }
    }
}

// Spawns one burst of remains per square, chosen by what the creature is made of. A character
// without a kind is treated as human and takes the default ash.
void CharRects::MakeAshes() {
    if (!c)
        return;
    Rebuild(false);
    const MonsterDef* kind = c->GetDef();
    int creature = kind ? kind->creature : MonsterDef::CREATURE_HUMAN;
    for (int i = 0; i < total; ++i) {
        const Rectangle& r = rect[i];
        float w = static_cast<float>(r.Width), h = static_cast<float>(r.Height);
        Vector2 q = Centre(r) + Rand::GetRandomVec2(-0.3f * w, 0.3f * w, -0.3f * h, 0.3f * h);
        float k = w + h;
        // A larger divisor gives a smaller particle: with k at 100, sz(500) lies between 0.16 and
        // 0.24.
        auto sz = [k](float div) { return Rand::GetRandomFloat(0.8f, 1.2f) * k / div; };
        // One ash particle in front of the body and one behind it, both from the same point;
        // shared by the default case and the demon's second outcome.
        auto ash = [&]() {
            const Vector2 foreTraj = Rand::GetRandomVec2(-10, 10, -10, 10);
            const float foreSize = sz(500);
            PM::AddParticle(PM::FORE_SUB, PC::ASH, q, foreTraj, foreSize, RandRot(), -1, -1);
            const Vector2 backTraj = Rand::GetRandomVec2(-10, 10, -10, 10);
            const float backSize = sz(500);
            PM::AddParticle(PM::BACK_SUB, PC::ASH, q, backTraj, backSize, RandRot(), -1, -1);
        };
        switch (creature) {
        case MonsterDef::CREATURE_BLOB:
            if (c->anim.GetGore() < 2) {
                const Vector2 globTraj = Rand::GetRandomVec2(-10, 10, -100, 10);
                const float globSize = sz(300);
                PM::AddParticle(PM::FORE_SUB, PC::GOO_GLOB, q, globTraj, globSize, RandRot(), -1, -1);
                const Vector2 hazeTraj = Rand::GetRandomVec2(-10, 10, -100, 10);
                const float hazeSize = sz(1800);
                PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, q, hazeTraj, hazeSize, RandRot(), -1, -1);
            }
            break;
        case MonsterDef::CREATURE_METAL: {
            const Vector2 foreFireTraj = Rand::GetRandomVec2(-10, 10, -100, 10);
            const float foreFireSize = sz(500);
            PM::AddParticle(PM::FORE_ADD, PC::GOLEM_FIRE, q, foreFireTraj, foreFireSize, RandRot(), -1, -1);
            const Vector2 backFireTraj = Rand::GetRandomVec2(-10, 10, -100, 10);
            const float backFireSize = sz(500);
            PM::AddParticle(PM::BACK_ADD, PC::GOLEM_FIRE, q, backFireTraj, backFireSize, RandRot(), -1, -1);
            // Up to 500 sideways either way and up to 500 upwards, but never downwards, since Y is
            // at most 0.
            const Vector2 sparkTraj = Rand::GetRandomVec2(-1, 1, -1, 0) * 500;
            const float sparkSize = sz(500);
            PM::AddParticle(PM::BACK_ADD, PC::GOLEM_SPARK, q, sparkTraj, sparkSize, RandRot(), -1, -1);
            break;
        }
        case MonsterDef::CREATURE_STONE: {
            // Rolled once, so the dust in front and behind has the same size, unlike the ash.
            float s = Rand::GetRandomFloat(1.2f, 1.8f) * k / 500;
            const Vector2 foreTraj = Rand::GetRandomVec2(-10, 10, -10, 10);
            PM::AddParticle(PM::FORE_NORMAL, PC::BONE_DUST, q, foreTraj, s, RandRot(), -1, -1);
            const Vector2 backTraj = Rand::GetRandomVec2(-10, 10, -10, 100);
            PM::AddParticle(PM::BACK_NORMAL, PC::BONE_DUST, q, backTraj, s, RandRot(), -1, -1);
            break;
        }
        case MonsterDef::CREATURE_DEMON:
            if (Rand::CoinToss(0.5f)) {
                float s = sz(1000) + 0.1f;
                const Vector2 flameTraj = Rand::GetRandomVec2(-10, 80, -200, 10);
                PM::AddParticle(PM::FORE_ADD, PC::BODYFIRE, q, flameTraj, s, RandRot(), -1, -1);
                const Vector2 wispTraj = Rand::GetRandomVec2(-10, 80, -500, 10);
                PM::AddParticle(PM::FORE_SUB, PC::WISP, q, wispTraj, s, RandRot(), -1, -1);
            } else {
                ash();
            }
            break;
        default:
            ash();
            break;
        }
    }
}

// Only plays sounds and leaves the squares alone; the particles come from MakeRealOrulBomb(). A
// boss has one sound of its own, played from half its box height up, and skips the choice by
// creature.
void CharRects::MakeOrulBomb() {
    if (!c)
        return;
    const MonsterDef* kind = c->GetDef();
    if (c->boss) {
        WorldSound::Play3DSound("bosslight", c->loc - Vector2(0, kind ? kind->boxHeight / 2 : 0), WorldSound::RANGE_CLOSE);
        return;
    }
    // Without a kind, -1 is meant to match no case and lead to the default sound.
    switch (kind ? kind->creature : -1) {
    case MonsterDef::CREATURE_DEMON:
        WorldSound::Play3DSound("flametrap", c->loc, WorldSound::RANGE_CLOSE);
        WorldSound::Play3DSound("flame", c->loc, WorldSound::RANGE_CLOSE);
        break;
    case MonsterDef::CREATURE_BLOB: WorldSound::Play3DSound("goo", c->loc, WorldSound::RANGE_CLOSE); break;
    case MonsterDef::CREATURE_METAL: WorldSound::Play3DSound("metalfire", c->loc, WorldSound::RANGE_CLOSE); break;
    default: WorldSound::Play3DSound("skinless", c->loc, WorldSound::RANGE_CLOSE); break;
    }
}

// Blows wisps outwards from the middle of the body. Nothing happens, not even the boss sound, when
// the character's location is in layer 7.
void CharRects::MakeRealOrulBomb() {
    if (!c)
        return;
    if (CharCols::GetLayer(c->loc) == 7)
        return;
    const MonsterDef* kind = c->GetDef();
    if (c->boss)
        WorldSound::Play3DSound("bossdie", c->loc - Vector2(0, kind ? kind->boxHeight / 2 : 0), WorldSound::RANGE_CLOSE);
    Rebuild(false);
    // The bounds start at the character's location, so that point always lies inside them, even
    // when every square is above it.
    float l = c->loc.X, r = c->loc.X, t = c->loc.Y, b = c->loc.Y;
    for (int i = 0; i < total; ++i) {
        l = std::min(l, static_cast<float>(rect[i].Left()));
        r = std::max(r, static_cast<float>(rect[i].Right()));
        t = std::min(t, static_cast<float>(rect[i].Top()));
        b = std::max(b, static_cast<float>(rect[i].Bottom()));
    }
    Vector2 m((l + r) / 2, (t + b) / 2);
    for (int i = 0; i < total; ++i) {
        const Rectangle& q0 = rect[i];
        float w = static_cast<float>(q0.Width), h = static_cast<float>(q0.Height);
        for (int j = 0; j < 6; ++j) {
            Vector2 q = Centre(q0) + Rand::GetRandomVec2(-w / 2, w / 2, -h / 2, h / 2);
            // Points away from the middle and grows with distance, with the sideways part
            // stretched by a quarter. A point 40 right of and 10 above the middle gives (50, -10),
            // hence (1000, -200) in front and (750, -150) behind.
            Vector2 v = (q - m) * Vector2(1.25f, 1);
            // Four of the six wisps go in front, and the two behind are slower.
            if (j < 4)
                PM::AddParticle(PM::FORE_ADD, PC::WISP, q, v * 20, (w + h) / 80, 0, -1, -1);
            else
                PM::AddParticle(PM::BACK_SUB, PC::WISP, q, v * 15, (w + h) / 80, 0, -1, -1);
        }
    }
}

void CharRects::DrawOrulWisps() {
    if (!c)
        return;
    Rebuild(false);
    XTexture* sheet = Textures::Get(PM::spritesTexIdx);
    if (!sheet)
        return;
    // Without a map there is no frame time to read, so the wisps are drawn with a delta of 0.
    float delta = MapMgr::map ? Map::delta : 0;
    for (int i = 0; i < total; ++i) {
        const Rectangle& q = rect[i];
        Vector2 screen = ScrollManager::GetScreenLoc(Centre(q), 1);
        // A square with a side of 150 gives a factor of 1 before the screen size at that depth is
        // applied.
        float scale = (q.Width + q.Height) / 300.0f * ScrollManager::GetSize(1);
        sheet->Draw(screen, 41 + total % 9, Vector2(scale, scale), delta, 1, 1, 1, 0.35f);
    }
}

// Shows the squares in translucent red exactly as the last call left them, without rebuilding.
void CharRects::Draw() {
    if (!SpriteTools::nullTex || !SpriteTools::sprite)
        return;
    for (int i = 0; i < total; ++i) {
        const Rectangle& q = rect[i];
        // Both corners are projected separately, so the drawn width and height follow the camera's
        // zoom.
        Vector2 a = ScrollManager::GetScreenLoc(Vector2(float(q.Left()), float(q.Top())), ScrollManager::PLAY_DEPTH);
        Vector2 b = ScrollManager::GetScreenLoc(Vector2(float(q.Right()), float(q.Bottom())), ScrollManager::PLAY_DEPTH);
        // Casting a NaN or infinite float to int is undefined in C++, so such a square is skipped
        // before the casts below.
        if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
            continue;
        SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{int(a.X), int(a.Y), int(b.X - a.X), int(b.Y - a.Y)},
                                  Color(1, 0, 0, 0.35f));
    }
}
