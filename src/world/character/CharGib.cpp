/*
 * Breaks a character's current pose into separate cells and lets them tumble, bounce and come to
 * rest as a ragdoll. CharGib::Init copies the pose's parts into pieces and cuts some parent links,
 * which leaves small trees that each hang on a free root. Each Update swings the joints, then
 * moves the roots against the map, then places the children from their roots; placing them earlier
 * would leave them a step behind. Positions are kept in one facing, and whatever is shown for face
 * 0, cells and particles alike, is mirrored about the root's X.
 */
#include "world/character/CharGib.h"

#include <cmath>
#include <string>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharDrawCosmetics.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/Animation.h"
#include "content/CharDef.h"
#include "content/Frame.h"
#include "content/MonsterDef.h"
#include "content/Part.h"
#include "content/Triggers.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "core/GameClock.h"

namespace {

using PM = ParticleManager;
using PC = ParticleCatalog;

float R(float a, float b) { return Rand::GetRandomFloat(a, b); }

// Brings an angle into -PI to PI. After fmod one shift is enough: 4.0 becomes 4.0 - 6.283 =
// -2.283. A NaN or infinite angle becomes 0, so it cannot spread into the joint limits.
float WrapPi(float a) {
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, Trig::TWO_PI);
    if (a > Trig::PI) a -= Trig::TWO_PI;
    if (a < -Trig::PI) a += Trig::TWO_PI;
    return a;
}

Vector2 Rotate(Vector2 v, float r) {
    float cr = std::cos(r), sr = std::sin(r);
    return {v.X * cr - v.Y * sr, v.X * sr + v.Y * cr};
}

Vector2 MirrorAbout(Vector2 p, float x) { return {2 * x - p.X, p.Y}; }

// The range test leans on the order of the creature constants in MonsterDef; a creature placed
// between human and demon would bleed too. No character or no definition means no gore.
bool Gory(const Character* c) {
    const MonsterDef* m = c ? c->GetDef() : nullptr;
    return m && m->creature >= MonsterDef::CREATURE_HUMAN && m->creature <= MonsterDef::CREATURE_DEMON;
}

}  // namespace

// ---- piece ----

void CharGibPart::Init(int f, Vector2 location, const Part& p, Vector2 t, int i, const Frame& minPose,
                       const Frame& restPose, const Frame& maxPose) {
    face = f;
    idx = p.idx;
    parentIdx = p.parent;
    parentLocOffset = p.parentLocOffset;
    parentRotationOffset = p.parentRotationOffset;
    rotation = p.rotation;
    scaling = p.scaling;
    loc = p.location + location;
    exists = true;
    state = STATE_AIR;
    traj = t;
    lastParticleIdx = -1;
    originParentIdx = -1;
    // Spin and sign are rolled in separate statements, which keeps the random sequence fixed. A
    // part with no parent in the pose gets twice the speed, up to 40; pieces cut loose later in
    // CharGib::Init keep the single speed.
    const float spin = R(5, 20);
    rDir = spin * (Rand::CoinToss(0.5f) ? 1.0f : -1.0f);
    if (parentIdx < 0)
        rDir *= 2;
    // Joint limits are kept relative to the rest angle: rest 0.2, minimum -0.3 and maximum 0.9
    // give -0.5 and 0.7. Wrapping matters where angles cross PI: rest 3.0 against -3.0 is a swing
    // of 0.283, not of -6.0.
    baseRotation = restPose.GetPart(i).parentRotationOffset;
    minRotation = WrapPi(minPose.GetPart(i).parentRotationOffset - baseRotation);
    maxRotation = WrapPi(maxPose.GetPart(i).parentRotationOffset - baseRotation);
    // A pair with both signs reversed is negated, so that the minimum lies below the rest angle
    // and the maximum above it: 0.4 and -0.6 become -0.4 and 0.6. Update needs them in that order.
    if (minRotation > 0 && maxRotation < 0) {
        minRotation = -minRotation;
        maxRotation = -maxRotation;
    }
    // A random starting phase keeps the blood trails of different pieces from swelling in step.
    gibTrailFrame = R(0, Trig::TWO_PI);
    trailer = Rand::CoinToss(0.35f);
}

// Swings a hanging piece about its joint. Friction takes 10 off the spin per unit of time, so a
// spin of 20 lasts about two.
void CharGibPart::Update(CharGibPart& parent, float dt) {
    parentRotationOffset += rDir * dt;
    gibTrailFrame += 30 * dt;
    if (gibTrailFrame > Trig::TWO_PI)
        gibTrailFrame -= Trig::TWO_PI;
    if (rDir > 0)
        rDir -= 10 * dt;
    if (rDir < 0)
        rDir += 10 * dt;
    // At a limit the angle is clamped and the piece kicked back inward, while the parent takes 80%
    // of the kick the other way. A parent lying on the ground gets none, so a settled body is not
    // set spinning by its limbs.
    if (parentRotationOffset < baseRotation + minRotation) {
        parentRotationOffset = baseRotation + minRotation;
        float r = R(1, 10);
        rDir += r;
        if (parent.state != STATE_GROUND)
            parent.rDir -= 0.8f * r;
    } else if (parentRotationOffset > baseRotation + maxRotation) {
        parentRotationOffset = baseRotation + maxRotation;
        float r = R(1, 10);
        rDir -= r;
        if (parent.state != STATE_GROUND)
            parent.rDir += 0.8f * r;
    }
}

// Follows the parent links up to the free piece at the top: with 5 hanging on 4 and 4 on the root
// 2, piece 5 stores 2. Roots themselves keep -1, which Draw and UpdateRoot rely on to tell them
// from hanging pieces.
void CharGibPart::SetOriginParentIdx(CharGib& gib) {
    originParentIdx = -1;
    if (parentIdx < 0)
        return;
    int at = parentIdx;
    // A chain without a loop cannot be longer than the number of pieces, so this bound ends the
    // walk even when parents form a ring.
    for (int steps = 0; steps < CharGib::MAX_PARTS; ++steps) {
        if (at < 0 || at >= CharGib::MAX_PARTS || !gib.part[at].exists)
            break;
        if (gib.part[at].parentIdx < 0) {
            originParentIdx = at;
            return;
        }
        at = gib.part[at].parentIdx;
    }
    // A loop of parents or a parent outside the pieces: this piece flies free.
    parentIdx = -1;
}

void CharGibPart::Draw(XTexture* sheet, const CharGib& gib) const {
    Vector2 at = loc;
    // Hanging pieces are mirrored about their root's X, while a root has no origin parent and
    // stays where it is.
    if (originParentIdx >= 0 && gib.face == 0)
        at = MirrorAbout(at, gib.part[originParentIdx].loc.X);
    Vector2 screen = ScrollManager::GetScreenLoc(at, ScrollManager::PLAY_DEPTH);
    // The factor 0.5 is the same half size that UpdateRoot uses for cell corners, so drawing and
    // collision agree.
    Vector2 s = scaling * (ScrollManager::cannedDepth[0] * 0.5f);
    if (gib.face == 1)
        CharDrawCosmetics::DrawCell(sheet, idx, screen, s, rotation, Color(1, 1, 1, 1), false);
    else
        CharDrawCosmetics::DrawCell(sheet, idx, screen, s, -rotation, Color(1, 1, 1, 1), true);
}

void CharGibPart::MakeParticles(float frame, float prevFrame, int, Character* c, Vector2 goreDir) {
    // Gore stops at frame 2 and runs at most once per sixtieth: a step from 0.010 to 0.016 stays
    // in the same slot and is skipped, while one from 0.016 to 0.020 enters the next.
    if (frame >= 2 || int(frame * 60) == int(prevFrame * 60) || !Gory(c))
        return;
    Vector2 gore = goreDir * R(190, 250);
    int owner = c ? c->ID : -1;
    if (trailer) {
        // Each trail particle stores the index of the one before it in aux, which strings them
        // into a chain. The size sways between 0.35 and 0.65 with the trail phase.
        int i = PM::AddParticle(PM::BACK_REFRACT, PC::BLOOD_TRAIL, loc, gore * 3,
                                0.5f + 0.15f * std::cos(gibTrailFrame), 0, 0, -1);
        if (i >= 0)
            if (Particle* p = PM::particleList[PM::BACK_REFRACT].Get(i))
                p->aux = lastParticleIdx;
        lastParticleIdx = i;
    }
    if (Rand::CoinToss(0.5f)) {
        int i = PM::AddParticle(PM::FORE_SUB, PC::GLOB_SUB, loc, gore, R(0.01f, 0.8f), 0, 0, -1);
        if (i >= 0 && Rand::CoinToss(0.2f) && c && c->dyingFrame < 5)
            if (Particle* p = PM::particleList[PM::FORE_SUB].Get(i))
                p->aux = 1;
    } else if (frame < 0.5f) {
        // The random factor is rolled before the call, so it comes ahead of the size roll among
        // the arguments whatever order those are evaluated in.
        const Vector2 sprayTraj = gore * R(0, 1);
        int i = PM::AddParticle(PM::FORE_SUB, PC::BLOOD_SPRAY, loc, sprayTraj, R(0.3f, 0.4f), 0, 0, owner);
        if (i >= 0)
            if (Particle* p = PM::particleList[PM::FORE_SUB].Get(i))
                p->aux = 1;
        const Vector2 hazeTraj = gore * R(0, 1);
        PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SPRAY, loc, hazeTraj, R(0.3f, 0.4f), 0, 0, owner);
    }
    if (Rand::CoinToss(0.5f))
        PM::AddParticle(PM::FORE_SUB, PC::SPURT_SUB, loc, gore, 0.95f * R(0.1f, 1.5f), 0, 0, -1);
    else
        PM::AddParticle(PM::FORE_NORMAL, PC::SPLASH_NORM, loc, gore, 0.95f * R(0.1f, 1.5f), 0, 0, -1);
}

// ---- ragdoll ----

XTexture* CharGib::Sheet() const { return Textures::Get(texIdx); }

// Gives the smallest turn that brings rot to the angle from the cell's pivot to its centre, or to
// the opposite of that angle. With an angle of 0.5 and rot 3.0 the choices are -2.5 and 0.642, and
// the second is taken. A missing sheet or cell asks for no turn.
float CharGib::RestTurn(int cellIdx, float rot) const {
    XTexture* sheet = Sheet();
    if (!sheet || !sheet->HasCell(cellIdx))
        return 0;
    Rectangle r = sheet->GetSpriteRect(cellIdx);
    Vector2 origin = sheet->GetSpriteOrigin(cellIdx);
    float a = Trig::GetAngle(origin, Vector2(r.X + r.Width / 2.0f, r.Y + r.Height / 2.0f));
    float t1 = WrapPi(a - rot), t2 = WrapPi(a + Trig::PI - rot);
    return std::fabs(t1) <= std::fabs(t2) ? t1 : t2;
}

void CharGib::Init(Character* ch, int kind, Vector2 traj, int ownerId) {
    if (!ch || kind < TYPE_GIBBED || kind > TYPE_GROUND_DECAPPED)
        return;
    CharDef* def = ch->anim.GetDef();
    const MonsterDef* m = ch->GetDef();
    const char* animName = kind <= TYPE_DECAPPED ? "gibbed" : "gibcap";
    // Everything that can refuse the call is tested before the first member is written, so a
    // refused Init leaves an earlier ragdoll as it was.
    if (!def || !m || def->FindAnimation("gibbedrag") < 0 || def->FindAnimation(animName) < 0)
        return;
    c = ch;
    owner = ownerId;
    type = kind;
    frame = 0;
    texIdx = Textures::GetTextureIdx(m->texture.empty() ? m->def : m->texture);
    bool beheading = kind == TYPE_DECAPPED || kind == TYPE_GROUND_DECAPPED;
    // The launch is taken from the state at the moment of the blow.
    Vector2 launch{traj.X > 0 ? 1.0f : -1.0f, -1.2f};
    // Starting from (±1000, -1200), a body on the ground that keeps its head slides off at (±2000,
    // -120). One off the ground that was not already rising faster than 100 gets (±1000, -120). A
    // beheading on the ground keeps the full height.
    if (ch->state == Character::STATE_GROUND) {
        if (!beheading) {
            launch.Y *= 0.1f;
            launch.X *= 2;
        }
    } else if (ch->traj.Y > -100) {
        launch.Y *= 0.1f;
    }
    launch = launch * 1000;
    // This must come before the key is read below, because the pose that gets cut up is the one
    // this animation shows.
    ch->anim.SetAnimation(animName, true, true);

    // The facing value is turned round here: 1 draws the pieces as stored, 0 draws them mirrored.
    face = 1 - ch->face;
    // The first three key frames of "gibbedrag" are not played; they hold the lowest, resting and
    // highest angle of each joint.
    const Animation* rag = def->GetAnimation(def->FindAnimation("gibbedrag"));
    const Frame& minPose = def->GetFrame(rag->GetKeyFrame(0).frameRef);
    const Frame& restPose = def->GetFrame(rag->GetKeyFrame(1).frameRef);
    const Frame& maxPose = def->GetFrame(rag->GetKeyFrame(2).frameRef);
    const KeyFrame* k = ch->anim.GetKeyFrame(ch->anim.key);
    const Frame& pose = def->GetFrame(k ? k->frameRef : 0);

    for (CharGibPart& p : part) p = CharGibPart();
    // Stretches between the lock points stay with the body (an open
    // stretch locks to the end of the pose).
    std::array<bool, MAX_PARTS> locked{};
    bool inLock = false;
    for (int i = 0; i < MAX_PARTS; ++i) {
        // Triggers share the part list with the cells and start at TRIGGER_IDX, so subtracting it
        // gives the trigger's number. The flag is stored between the two tests, which makes both
        // marker slots count as locked.
        int id = pose.part[i].idx - CharDef::TRIGGER_IDX;
        if (id == Triggers::RAG_LOCK_START)
            inLock = true;
        locked[i] = inLock;
        if (id == Triggers::RAG_LOCK_END)
            inLock = false;
    }
    // A piece is made only from a drawable cell: negative indices are empty slots, and indices
    // from TRIGGER_IDX up are triggers.
    auto body = [&](int i) { return pose.part[i].idx >= 0 && pose.part[i].idx < CharDef::TRIGGER_IDX && !locked[i]; };

    int head = -1;
    if (beheading) {
        XTexture* sheet = Sheet();
        for (int i = 0; i < MAX_PARTS; ++i) {
            int cell = pose.part[i].idx;
            // rfind from position 0 is a prefix test. If several cells have such a name, the last
            // one in the pose becomes the head.
            if (body(i) && sheet && cell < sheet->CellCount() && sheet->cell[cell].name.rfind("head", 0) == 0)
                head = i;
        }
    }
    if (head >= 0) {
        for (int i = 0; i < MAX_PARTS; ++i) {
            // Only the head and the parts hung directly on it come off; the rest of the pose makes
            // no pieces.
            if (!body(i) || (i != head && pose.part[i].parent != head))
                continue;
            // Values in a braced list are evaluated left to right, so X is rolled before Y. A
            // launch of -1200 gives upward speeds from -1200 to -600.
            Vector2 t{R(0.125f, 0.5f) * launch.X, R(launch.Y, launch.Y / 2)};
            part[i].Init(face, ch->loc, pose.part[i], t, i, minPose, restPose, maxPose);
            part[i].trailer = i == head;
        }
    } else {
        // A beheading that finds no head cell also ends up here and throws the whole body apart.
        for (int i = 0; i < MAX_PARTS; ++i) {
            if (!body(i))
                continue;
            Vector2 t{R(0.25f, 1) * launch.X, R(launch.Y, launch.Y / 2)};
            part[i].Init(face, ch->loc, pose.part[i], t, i, minPose, restPose, maxPose);
        }
    }
    for (int i = 0; i < MAX_PARTS; ++i) {
        CharGibPart& p = part[i];
        if (!p.exists || p.parentIdx < 0)
            continue;
        // A parent that made no piece is dropped first, as it has no position to hang from. Of the
        // remaining joints three in ten are cut at random, but whatever hangs on a severed head
        // stays with it.
        if (p.parentIdx >= MAX_PARTS || !part[p.parentIdx].exists)
            p.parentIdx = -1;
        else if (p.parentIdx != head && Rand::CoinToss(0.3f))
            p.parentIdx = -1;
    }
    // The roots can be looked up only now that the cutting is done, since each cut changes which
    // piece heads a chain.
    for (CharGibPart& p : part)
        if (p.exists)
            p.SetOriginParentIdx(*this);
    // A piece whose chain was cut above it by the loop rule hangs on nothing.
    for (CharGibPart& p : part)
        if (p.exists && p.parentIdx >= 0 && p.originParentIdx < 0)
            p.parentIdx = -1;
    active = true;
}

void CharGib::Update() {
    if (!active)
        return;
    float dt = GameClock::frameTime;
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    // While the owner's slow time runs, the pieces move at a quarter speed: a step of 1/60 becomes
    // 1/240.
    Character* o = CharMgr::Get(owner);
    if (o && o->exists && o->update.slowTime > 0)
        dt *= 0.25f;
    float prevFrame = frame;
    frame += dt;
    for (int i = 0; i < MAX_PARTS; ++i) {
        CharGibPart& p = part[i];
        if (p.exists && p.parentIdx >= 0)
            p.Update(part[p.parentIdx], dt);
    }
    for (int i = 0; i < MAX_PARTS; ++i)
        if (part[i].exists && part[i].parentIdx < 0)
            UpdateRoot(i, dt, prevFrame);
    UpdateChildren(-1);
}

void CharGib::UpdateRoot(int i, float dt, float prevFrame) {
    CharGibPart& r = part[i];
    XTexture* sheet = Sheet();
    // A piece at rest no longer moves or collides; it only keeps its resting angle.
    if (r.state == CharGibPart::STATE_GROUND) {
        r.rotation += RestTurn(r.idx, r.rotation);
        return;
    }
    // The speed is the sum of both parts, not the length: (300, -400) counts as 700. It is taken
    // before gravity and bounces, so every threshold below judges the same value.
    float s = std::fabs(r.traj.X) + std::fabs(r.traj.Y);
    r.traj.Y += GRAVITY * dt;
    auto corner = [&](const CharGibPart& p) {
        if (!sheet || !sheet->HasCell(p.idx))
            return p.loc;
        Rectangle rc = sheet->GetSpriteRect(p.idx);
        Vector2 o = sheet->GetSpriteOrigin(p.idx);
        // The cell's top left corner, turned by the root's angle even for hanging pieces and at
        // half size. Without a cell the pivot stands in for it.
        return p.loc + Rotate(Vector2(rc.X - o.X, rc.Y - o.Y), r.rotation) * 0.5f;
    };
    bool tick30 = int(frame * 30) != int(prevFrame * 30);
    const MonsterDef* m = c ? c->GetDef() : nullptr;
    int creature = m ? m->creature : -1;
    Vector2 sum;
    int count = 0;
    for (int j = 0; j < MAX_PARTS; ++j) {
        const CharGibPart& p = part[j];
        if (!p.exists || (j != i && p.originParentIdx != i))
            continue;
        // Averages the pivots and corners of the root and the pieces that hang on it, to find a
        // centre for the spin.
        Vector2 cp = corner(p);
        sum += p.loc + cp;
        count += 2;
        if (s > REST_SPEED && tick30) {
            Vector2 mid = (r.loc + cp) * 0.5f;
            // The sums are in the unmirrored frame, but particles appear in the world, so the
            // point is mirrored just as Draw mirrors the pieces.
            if (face == 0)
                mid = MirrorAbout(mid, r.loc.X);
            if (creature == MonsterDef::CREATURE_DEMON && Rand::CoinToss(0.5f)) {
                const Vector2 fireTraj{R(-10, 80), R(-200, 10)};
                const float fireSize = R(0.1f, 0.3f);
                PM::AddParticle(PM::FORE_ADD, PC::BODYFIRE, mid, fireTraj, fireSize, R(0, Trig::TWO_PI), 0, -1);
            } else {
                int list = Rand::CoinToss(0.5f) ? PM::BACK_SUB : PM::FORE_SUB;
                const Vector2 ashTraj{R(-10, 10), R(-10, 10)};
                const float ashSize = R(0.1f, 0.4f);
                PM::AddParticle(list, PC::ASH, mid, ashTraj, ashSize, R(0, Trig::TWO_PI), 0, -1);
            }
        }
    }
    Vector2 centre = count > 0 ? sum / float(count) : r.loc;
    if (face == 0)
        centre = MirrorAbout(centre, r.loc.X);
    // The root's position reflected through the centre, used as a second contact point on the far
    // side of the body. Root (0, 0) and centre (-5, -10) give (-10, -20).
    Vector2 far = r.loc + (centre - r.loc) * 2;

    Vector2 own = corner(r) - r.loc;
    float len = own.Length();
    // A corner that falls on the pivot has no direction; the zero vector avoids dividing by zero.
    // X is negated only for face 1, because the mirror has already turned it for face 0, so the
    // gore points away from the corner as drawn.
    Vector2 goreDir = len > 0 ? own / len : Vector2{};
    if (face == 1)
        goreDir.X = -goreDir.X;
    goreDir.Y = -goreDir.Y;
    if (s > REST_SPEED)
        r.MakeParticles(frame, prevFrame, type, c, goreDir);

    // The root circles the centre instead of turning on its own pivot, so the body tumbles as a
    // whole. The sign follows the mirroring.
    float turn = (face == 0 ? -r.rDir : r.rDir) * dt;
    Vector2 spun = centre + Rotate(r.loc - centre, turn);
    // A spin that would carry the root into the map is not taken: only the
    // moves below are tested against it, and a piece must not sink into the floor.
    if (!CharCols::TestCol(spun, false, 0) || CharCols::TestCol(r.loc, false, 0))
        r.loc = spun;
    // A landing piece is steered and no longer spins freely: the further it is from its resting
    // angle, the faster it turns. An angle of 0.2 left gives a spin of 5.
    if (r.state == CharGibPart::STATE_LANDING)
        r.rDir = 25 * RestTurn(r.idx, r.rotation);
    r.rotation += r.rDir * dt;
    if (!std::isfinite(r.rotation))
        r.rotation = 0;
    // Keeps the rotation within one full turn either way: 7.0 becomes 7.0 - 12.566 = -5.566, which
    // shows the same angle.
    r.rotation = std::fmod(r.rotation, 2 * Trig::TWO_PI);
    if (r.rotation > Trig::TWO_PI) r.rotation -= 2 * Trig::TWO_PI;
    if (r.rotation < -Trig::TWO_PI) r.rotation += 2 * Trig::TWO_PI;

    auto kickChildren = [&]() {
        for (CharGibPart& p : part)
            if (p.exists && p.parentIdx == i)
                p.rDir = R(-20, 20);
    };
    auto thud = [&]() {
        if (s > REST_SPEED)
            r.rDir *= -R(0.5f, 1);
        if (s > CHUNK_SPEED && creature >= MonsterDef::CREATURE_HUMAN && creature <= MonsterDef::CREATURE_DEMON)
            WorldSound::Play3DSound("chunk", r.loc, WorldSound::RANGE_CLOSE);
    };

    // X and Y are moved and tested one after the other, so a wall takes the sideways speed and
    // leaves the fall. A hit undoes the step and sends the piece back at a quarter of its speed.
    float dx = r.traj.X * dt;
    r.loc.X += dx;
    far.X += dx;
    if (CharCols::TestCol(r.loc, false, 0)) {
        if (s > REST_SPEED)
            kickChildren();
        r.loc.X -= dx;
        far.X -= dx;
        r.traj.X *= -0.25f;
        thud();
    }
    float dy = r.traj.Y * dt;
    r.loc.Y += dy;
    far.Y += dy;
    // The far point is tested as well, so a long body is stopped by its other end. Only a downward
    // hit counts as landing; a ceiling just bounces the piece.
    if (CharCols::TestCol(r.loc, false, 0) || CharCols::TestCol(far, false, 0)) {
        if (r.traj.Y > 0)
            r.state = CharGibPart::STATE_LANDING;
        if (s > REST_SPEED)
            kickChildren();
        r.loc.Y -= dy;
        r.traj.Y *= -0.25f;
        r.traj.X *= 0.5f;
        r.trailer = false;
        thud();
        // A piece settles only when it was already slow at the start of the step and touches the
        // map in the vertical move.
        if (s <= REST_SPEED) {
            r.state = CharGibPart::STATE_GROUND;
            r.rotation += RestTurn(r.idx, r.rotation);
        }
    }
}

void CharGib::PlaceChildren(int parentIdx, uint32_t& placed) {
    const CharGibPart& parent = part[parentIdx];
    for (int i = 0; i < MAX_PARTS; ++i) {
        CharGibPart& p = part[i];
        // The bit mask lets each piece be placed once, so the recursion ends even on looping
        // parents. It holds 32 pieces, which MAX_PARTS must not exceed.
        if (!p.exists || p.parentIdx != parentIdx || (placed & (1u << i)))
            continue;
        placed |= 1u << i;
        float r = parent.rotation;
        // The offset is measured along the parent's own axes: (10, 5) lands at (10, 5) for
        // rotation 0 and at (-5, 10) after a quarter turn. The piece must be placed before the
        // recursion goes on, because its own children start from this position and angle.
        p.loc = parent.loc + Vector2(std::cos(r), std::sin(r)) * p.parentLocOffset.X +
                Vector2(std::cos(r + Trig::PI / 2), std::sin(r + Trig::PI / 2)) * p.parentLocOffset.Y;
        p.rotation = r + p.parentRotationOffset;
        PlaceChildren(i, placed);
    }
}

void CharGib::UpdateChildren(int parentIdx) {
    uint32_t placed = 0;
    // A valid index places only what hangs on that piece; any other value, such as the -1 from
    // Update, goes through every root.
    if (parentIdx >= 0 && parentIdx < MAX_PARTS) {
        placed |= 1u << parentIdx;
        PlaceChildren(parentIdx, placed);
        return;
    }
    for (int i = 0; i < MAX_PARTS; ++i) {
        if (part[i].exists && part[i].parentIdx < 0) {
            placed |= 1u << i;
            PlaceChildren(i, placed);
        }
    }
}

void CharGib::Draw() {
    if (!active)
        return;
    XTexture* sheet = Sheet();
    // Pieces are drawn in index order, which is the pose's part order, so later parts cover
    // earlier ones.
    for (const CharGibPart& p : part)
        if (p.exists)
            p.Draw(sheet, *this);
}
