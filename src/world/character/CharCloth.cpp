/*
 * Simulates a piece of cloth as three hanging ropes and hands their nodes to the shared mesh.
 * Update only gathers time, and Set moves the rope anchors with the body part; DrawUpdate then
 * spends the gathered time on the simulation and applies the limits. PrepareForDraw carries the
 * nodes along with the character, and SetNodes turns them into screen positions, so it relies on
 * the location PrepareForDraw stored. Ropes work in pixels times scalar, the node arrays in plain
 * pixels. Index 1 is a second piece with its own offsets, shorter segments and step impulses.
 */
#include "world/character/CharCloth.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharRope.h"
#include "world/character/Character.h"
#include "content/LootDef.h"
#include "core/Trig.h"
#include "gfx/ScrollManager.h"
#include "menu/MenuLevel.h"
#include "menu/MenuMgr.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "core/GameClock.h"

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.X) && std::isfinite(v.Y); }

// Edge offsets (px) by table (0 surcoat piece, 1 coat, 2 cape or scarf),
// anchor part 12-17 and side.
constexpr float OFFSETS[3][6][2][2] = {
    {{{13, 0}, {-20, 0}}, {{13, 0}, {-20, 0}}, {{5, 0}, {-15, 0}}, {{5, 0}, {-15, 0}}, {{18, 0}, {-18, 0}},
     {{18, 0}, {-18, 0}}},
    {{{-20, 0}, {23, 0}}, {{-20, 0}, {23, 0}}, {{0, 0}, {15, 0}}, {{0, 0}, {15, 0}}, {{18, 0}, {-18, 0}},
     {{18, 0}, {-18, 0}}},
    {{{-30, -67}, {28, -73}}, {{-40, -56}, {8, -65}}, {{3, -53}, {16, -61}}, {{13, -78}, {-9, -50}},
     {{22, -71}, {-32, -68}}, {{12, -80}, {-41, -56}}},
};

}  // namespace

CharCloth::CharCloth(Character* owner, int index) : idx(index), c(owner) {}

// Compares the whole value, not single bits. Armor without cloth gives -1, which makes Set keep
// the current kind.
int CharCloth::KindOfFlags(int flags) {
    switch (flags) {
    case LootDef::ARMOR_FLAGS_CAPE:
    case LootDef::ARMOR_FLAGS_CAPE_FEM2:
    case LootDef::ARMOR_FLAGS_CAPE_SURCOAT:
    case LootDef::ARMOR_FLAGS_CAPE_SURCOAT_FEM2: return CAPE_CAPE;
    case LootDef::ARMOR_FLAGS_SCARF:
    case LootDef::ARMOR_FLAGS_SCARF_FEM2: return CAPE_SCARF;
    case LootDef::ARMOR_FLAGS_COAT:
    case LootDef::ARMOR_FLAGS_COAT_FEM2:
    case LootDef::ARMOR_FLAGS_COAT_SURCOAT:
    case LootDef::ARMOR_FLAGS_COAT_SURCOAT_FEM2: return CAPE_COAT;
    default: return -1;
    }
}

void CharCloth::Build(Vector2 loc) {
    float len = capeType == CAPE_COAT || idx == 1 ? 0.02f : 0.03f;
    Vector2 p = Finite(loc) ? loc * scalar : Vector2{};
    for (auto& r : rope) {
        r = RopeSimulation::MakeStandard(SEGS_PER_LINE, len, 0.9f);
        r->ropeConnectionPos = p;
        for (int j = 0; j < SEGS_PER_LINE; ++j) {
            // Masses start one pixel apart on a diagonal, so no two neighbours of a rope coincide.
            r->masses[j].pos = p + Vector2(j * scalar, j * scalar);
            r->masses[j].vel = {};
        }
    }
    // All node arrays start at the new masses, so nothing from an earlier build is drawn. Node n
    // is mass n % 6 of rope n / 6.
    for (int n = 0; n < BODY_COUNT; ++n)
        clothVec[n] = clothGoalVec[n] = clothDrawVec[n] = rope[n / 6]->masses[n % 6].pos / scalar;
}

void CharCloth::Init(Vector2 loc) {
    if (!HasRopes())
        Build(loc);
}

void CharCloth::Update() { Update(GameClock::frameTime); }

void CharCloth::Update(float frameTime) {
    // The cloth is simulated when it is drawn. On a slow screen several
    // updates run between two draws: their time adds up (up to a quarter of a
    // second), so the cloth keeps pace with the character instead of being
    // dragged behind it in straight lines.
    const float ft = std::isfinite(frameTime) && frameTime > 0 ? frameTime : 0;
    updateTime = std::min(std::max(updateTime, 0.0f) + ft, MAX_PENDING_TIME);
    if (capeImpetusFrame > 0)
        capeImpetusFrame -= ft;
}

void CharCloth::Set(Vector2 characterLoc, Vector2 location, float rotation, bool flip, int partIdx,
                    const LootDef* armor) {
    // A bad location or angle is dropped, which leaves the anchors where they were.
    if (!Finite(location) || !std::isfinite(rotation))
        return;
    if (!HasRopes())
        Build(location);
    int part = std::clamp(partIdx, 12, 17) - 12;
    int table = idx == 1 ? 0 : capeType == CAPE_COAT ? 1 : 2;
    Vector2 anchors[2];
    for (int k = 0; k < 2; ++k) {
        // Flipping swaps the two sides and negates the x offset, which mirrors the anchors. For a
        // cape on part 12 at (100, 200) without rotation, they are (86, 163.5) and (115, 166.5)
        // unflipped, and (85, 166.5) and (114, 163.5) flipped.
        int s = flip ? k : 1 - k;
        float ox = OFFSETS[table][part][s][0], oy = OFFSETS[table][part][s][1];
        float cr = std::cos(rotation), sr = std::sin(rotation);
        anchors[k] = location + Vector2(cr, sr) * (ox * 0.5f * (flip ? 1.0f : -1.0f)) + Vector2(-sr, cr) * (oy * 0.5f);
    }
    if (armor) {
        int kind = KindOfFlags(armor->flags);
        if (kind >= 0 && kind != capeType) {
            // The kind is stored before Build, which picks the segment length from it.
            capeType = kind;
            Build(location);
            for (auto& r : rope) {
                for (int j = 1; j < SEGS_PER_LINE; ++j) {
                    r->masses[j].pos = r->masses[j - 1].pos + Vector2(scalar, scalar);
                    r->masses[j].vel = {};
                }
            }
        }
    }
    // Assigned after a possible rebuild, because Build puts all three ropes on the same point.
    rope[0]->ropeConnectionPos = anchors[0] * scalar;
    rope[2]->ropeConnectionPos = anchors[1] * scalar;
    Vector2 mid = (anchors[0] + anchors[1]) * 0.5f;
    // Y grows downwards, so the middle anchor is raised 5 pixels for parts 14 and 15 and lowered 5
    // for the others.
    if (capeType != CAPE_SCARF && idx != 1)
        mid.Y += partIdx == 14 || partIdx == 15 ? -5.0f : 5.0f;
    rope[1]->ropeConnectionPos = mid * scalar;
    spineConnector = mid;
    (void)characterLoc;
}

void CharCloth::DrawUpdate() {
    // With no time gathered, a second call before the next Update changes nothing.
    if (!HasRopes() || !(updateTime > 0))
        return;
    if (capeImpetusFrame > 0 && c) {
        float v = c->traj.X * 0.003f;
        for (auto& r : rope) {
            for (int j = 0; j < 3; ++j) {
                Mass& m = r->masses[j];
                // Sets a minimum speed in the direction of travel: with traj.X = 200 it is 0.6, so
                // a mass at 0.2 is raised to it and one at 0.9 is left alone.
                m.vel.X = c->traj.X > 0 ? std::max(m.vel.X, v) : std::min(m.vel.X, v);
            }
        }
    }
    int n = Simulation::SubSteps(updateTime);
    if (n > 0) {
        float dt = std::min(updateTime, 1.0f) / n;
        for (int s = 0; s < n; ++s)
            for (auto& r : rope) r->Operate(dt);
    }
    updateTime = 0;
    // The goal nodes were filled by the last SetNodes, so the drawn cloth trails the simulation by
    // one draw.
    clothVec = clothGoalVec;

    float maxLen = MaxSegment() * scalar;
    float ground = groundY * scalar;
    // Runs from the anchor outwards, so each mass is measured against a neighbour already
    // corrected. The length limit comes after the ground and has the last word; a groundY of 0 or
    // less turns the ground off.
    for (auto& r : rope) {
        for (int j = 1; j < SEGS_PER_LINE; ++j) {
            Mass& m = r->masses[j];
            if (groundY > 0 && m.pos.Y > ground)
                m.pos.Y = ground;
            Vector2 d = m.pos - r->masses[j - 1].pos;
            float l = d.Length();
            if (l > maxLen && std::isfinite(l))
                m.pos = r->masses[j - 1].pos + d * (maxLen / l);
        }
    }

    // A one-time push away from a point in pixels, where (0, 0) means none. The added speed is 6
    // for mass 1 and 3 for mass 2 at whatever distance.
    if (forceVec.X != 0 || forceVec.Y != 0) {
        Vector2 f = forceVec * scalar;
        for (auto& r : rope) {
            for (int j = 1; j <= 2; ++j) {
                Mass& m = r->masses[j];
                Vector2 d = m.pos - f;
                float l = d.Length();
                if (l > 0 && std::isfinite(l))
                    m.vel += d * (6.0f / j / l);
            }
        }
        forceVec = {};
    }
    if (idx == 0 && legFace >= 0)
        LegLine();
}

// Keeps masses on one side of a line that leans from the rope's anchor by legSlope. Capes are held
// on all ropes, other kinds on the middle one. With legFace 0, anchor X 100, slope 0.25 and mass 3
// hanging 40 pixels down, the limit is 100 + 10 - 10 = 100, so a mass at 104 is moved back to 100.
void CharCloth::LegLine() {
    legSlope = std::clamp(std::isfinite(legSlope) ? legSlope : 0.0f, -0.5f, 0.5f);
    for (int ri = 0; ri < LINES; ++ri) {
        if (capeType != CAPE_CAPE && ri != 1)
            continue;
        RopeSimulation& r = *rope[ri];
        Vector2 a = r.ropeConnectionPos / scalar;
        for (int j = 1; j < SEGS_PER_LINE; ++j) {
            Mass& m = r.masses[j];
            Vector2 p = m.pos / scalar;
            float s = (p.Y - a.Y) * legSlope;
            if (capeType == CAPE_CAPE && ((ri == 0 && legFace == 0) || (ri == 2 && legFace == 1)))
                s *= 0.5f;
            float margin = j == 2 || j == 5 ? 5.0f : j == 3 || j == 4 ? 10.0f : 0.0f;
            float limit;
            bool beyond;
            if (legFace == 0) {
                limit = a.X + s - margin;
                beyond = p.X > limit;
            } else {
                limit = a.X + s + margin;
                beyond = p.X < limit;
            }
            if (!beyond)
                continue;
            float corr = (limit - p.X) * scalar;
            m.pos.X = limit * scalar;
            // Also pushes the mass towards the allowed side, with a cap so that a large correction
            // doesn't fling it.
            m.vel.X += std::clamp(30 * corr, -0.7f, 0.7f);
        }
    }
}

void CharCloth::PrepareForDraw(Vector2 drawLoc, bool updateCape) {
    if (!HasRopes())
        return;
    // The first call has no earlier location to compare with, so nothing is shifted.
    Vector2 delta = hasDrawLoc ? drawLoc - lastDrawLoc : Vector2{};
    lastDrawLoc = drawLoc;
    hasDrawLoc = true;
    for (int n = 0; n < BODY_COUNT; ++n) {
        // Top nodes come straight from the anchor, so the cloth stays attached while the others
        // are shifted.
        if (n % 6 == 0)
            clothDrawVec[n] = Anchor(n / 6);
        else if (updateCape)
            // The nodes simulated at the last draw, carried along with the
            // character since then.
            clothDrawVec[n] = clothVec[n] + delta;
        else
            clothDrawVec[n] += delta;
    }
}

void CharCloth::SetNodes(float alpha, float gore) {
    if (!HasRopes())
        return;
    Vector2 size = CharCapeVertexBufferDraw::screenSize;
    float z = 0;
    // The preview target ignores scrolling and zooms with z: the character's origin is (150, 280)
    // at scale 2.25 for z = 0, and (170, 400) at scale 3.25 for z = 1.
    bool preview = size.X == 280 && size.Y == 320;
    if (preview) {
        Player* p = PlayerMgr::Get(0);
        if (p) {
            int lev = p->menuMgr.curLev;
            if (lev == 6 || lev == 7 || lev == 8 || lev == 13 || lev == 14)
                if (MenuLevel* ml = p->menuMgr.Level(lev))
                    z = Trig::GetCosProg(ml->alpha);
        }
    }
    Vector2 prev;
    for (int n = 0; n < BODY_COUNT; ++n) {
        const Mass& m = rope[n / 6]->masses[n % 6];
        // Kept for the next DrawUpdate, which copies it to clothVec.
        clothGoalVec[n] = m.pos / scalar;
        if (n % 6 != 0 && !Finite(clothVec[n]))
            clothVec[n] = clothGoalVec[n];
        if (!Finite(clothDrawVec[n]))
            clothDrawVec[n] = clothGoalVec[n];
        Vector2 d = clothDrawVec[n];
        Vector2 screen;
        if (size.X == 256 && size.Y == 256)
            screen = Vector2(128, 192) + d - lastDrawLoc;
        else if (preview)
            screen = Vector2(size.X / 2 + 10 + 20 * z, size.Y - 40 + 120 * z) + (d - lastDrawLoc) * (2.25f + z);
        else
            screen = ScrollManager::GetScreenLoc(d, ScrollManager::PLAY_DEPTH);
        CharCapeVertexBufferDraw::SetNode(n, screen, 1, alpha, gore, false);
        if (DebugMgr::showCol) {
            // Shows the simulated nodes rather than the shifted ones that are drawn.
            Vector2 at = ScrollManager::GetScreenLoc(clothGoalVec[n], ScrollManager::PLAY_DEPTH);
            CharRope::DrawSquare(at, 2);
            if (n % 6 != 0)
                CharRope::DrawLine(prev, at, 2);
            prev = at;
        }
    }
}

void CharCloth::CapeStep(Character* ch) {
    if (!HasRopes() || !(capeType == CAPE_COAT || (idx == 1 && capeType == CAPE_CAPE)))
        return;
    float f = ch && ch->face == 1 ? 1.0f : 0.0f;
    // The second piece gets 1.5 towards the side given by face, the main coat 0.5 the opposite
    // way. A null character counts as face 0.
    float dx = idx == 1 ? 3 * (f - 0.5f) : -(f - 0.5f);
    for (auto& r : rope) {
        for (int j = 0; j < SEGS_PER_LINE; ++j) {
            r->masses[j].vel.X += dx;
            // The two lowest masses are also kicked upwards.
            if (j >= 4)
                r->masses[j].vel.Y -= 2;
        }
    }
}

void CharCloth::MiniCapeStep(Character* ch) {
    if (!HasRopes() || idx != 1)
        return;
    // For the next half second DrawUpdate holds the upper masses to the character's speed.
    capeImpetusFrame = 0.5f;
    float f = ch && ch->face == 1 ? 1.0f : 0.0f;
    for (auto& r : rope)
        for (Mass& m : r->masses) m.vel.X += 2 * (f - 0.5f);
}
