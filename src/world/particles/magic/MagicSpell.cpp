/*
 * Runs a family of spells as one particle type, with flags choosing the kind. Init gives the kind
 * its life, speed and starting state; Update moves the particle, tests for hits and walls and ages
 * it, then hands it either to Finish for the closing burst or to Work for the kind's trail and
 * behaviour. aux and rDir change meaning with the kind, so check each use before reusing them. A
 * firestar adds flashfires, which wait, pick a target and dash. Work can end a spell too, so
 * Update looks at frame again afterwards.
 */
#include "world/particles/magic/MagicSpell.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/combat/HitManager.h"
#include "content/MonsterDef.h"
#include "world/game/QuakeManager.h"
#include "world/particles/FamilyCommon.h"

using namespace fx;
using MS = MagicSpell;

namespace {

// A firestar's point k: its angle at a given life.
float StarAngle(int k, float frame, float turn) { return k / 5.0f * Trig::TWO_PI + (frame - 2) * turn; }
// Life counts down, so point 4 at 2.25 comes first and point 0 at 2.05 last. LIFE has to stay
// above 2.25 for all five to be crossed.
float StarTime(int k) { return 2.05f + 0.05f * k; }

}  // namespace

void MagicSpell::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    fx::Keep(p, loc, traj, size, rotation, flags, owner);
    p.frame = LIFE;
    p.rDir = R(-9, 9);
    p.grounded = false;
    switch (flags) {
    case FLAGS_BOLT:
    case FLAGS_GREAT_BOLT:
        p.frame = flags == FLAGS_BOLT ? 0.1f : 0.18f;
        p.rotation = AngleAlong(traj);
        p.traj = traj * 0.4f;
        // ZigZag rewrites rotation at each jump, so rDir keeps the original heading to swing
        // around.
        p.rDir = p.rotation;
        break;
    case FLAGS_GREAT_FIREBALL: p.frame = 1; break;
    case FLAGS_BALL:
        p.frame = 1;
        p.traj = traj * 0.5f;
        break;
    case FLAGS_RAPID:
    case FLAGS_GREAT_RAPID:
        p.frame = 1;
        p.rotation = AngleAlong(traj) + R(-0.1f, 0.1f);
        p.traj = Dir(p.rotation) * R(800, 900);
        break;
    case FLAGS_FLASHFIRE: p.aux = 1; break;
    case FLAGS_FIRESTAR: p.rDir = 1; break;   // 1 until its first update has placed it
    case FLAGS_WITCH_LASER: p.traj = traj * 0.5f; break;
    default: break;
    }
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

// Returns the ID of the nearest target within REACH that is not on the owner's team, or -1, and as
// a side effect points p.traj at it. That vector is the whole offset, not a speed, so the caller
// must scale it. With no owner or no target, traj is left alone and the spell keeps its heading.
int MagicSpell::FindTarg(Particle& p) {
    const Character* owner = GetOwner(p);
    if (owner == nullptr) return -1;
    int best = -1;
    float bestDist = REACH;
    Vector2 bestD;
    for (const Character& c : CharMgr::character) {
        if (!c.exists) continue;
        const MonsterDef* def = c.GetDef();
        const int type = def != nullptr ? def->type : MonsterDef::TYPE_NPC;
        if (type == MonsterDef::TYPE_CHEST || type == MonsterDef::TYPE_SWITCH || type == MonsterDef::TYPE_TRAP ||
            type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP)
            continue;
        if (HitManager::GetSameTeam(c, *owner)) continue;
        const Vector2 d = c.loc + Vector2{0, -40} - p.loc;
        // The distance is the sum of both axes, not a straight line: 300 across and 400 down
        // counts as 700.
        const float dist = std::fabs(d.X) + std::fabs(d.Y);
        if (dist < bestDist) {
            best = c.ID;
            bestDist = dist;
            bestD = d;
        }
    }
    if (best >= 0) p.traj = bestD;
    return best;
}

void MagicSpell::Update(Particle& p, float frameTime) {
    // The spot before the move is kept for effects that start behind the spell: the flame trails
    // in Finish and the midpoint puffs in Work.
    const Vector2 old = p.loc;
    p.loc += p.traj * frameTime;
    const int kind = p.flags;
    // The ball, the firestar and the laser never test their centre; the blade
    // storm does (an enemy inside it is cut) but never ends on the hit.
    if (kind != FLAGS_BALL && kind != FLAGS_FIRESTAR && kind != FLAGS_WITCH_LASER) {
        const bool hit = HitManager::CheckHit(p);
        if (hit && kind != FLAGS_STORM) p.frame = -1;
    }
    if (Solid(p.loc)) p.frame = -1;
    const float f0 = p.frame;
    p.frame -= frameTime;
    // A hit or a wall has set frame to -1 by now, so it ends in this same call and with the same
    // burst as a life that ran out.
    if (p.frame <= 0) {
        Finish(p, old);
        return;
    }
    Work(p, f0, old, frameTime);
    // Work can leave frame at or below zero, after ZigZag's -1 or a flashfire's own Finish.
    // Clearing exists here without calling Finish keeps the burst from running twice.
    if (p.frame <= 0) p.exists = false;
}

void MagicSpell::Finish(Particle& p, Vector2 old) {
    p.exists = false;
    const Vector2 v = p.traj * 0.5f;
    auto burn = [&](float k) {
        Say("flamehit", p.loc);
        for (int i = 0; i < 8; i++) {
            const Vector2 fireTraj = Spread(40) + v;
            PM::AddParticle(PM::FORE_ADD, PC::FIRE, p.loc, fireTraj, R(0, 1) * k, 0, 0, -1);
            const Vector2 smokeTraj = Spread(50) + v;
            PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, smokeTraj, R(0, 1) * k, 0, 0, -1);
        }
    };
    switch (p.flags) {
    case FLAGS_BOLT:
    case FLAGS_GREAT_BOLT:
    case FLAGS_RAPID: Say("zelem", p.loc); break;
    case FLAGS_GREAT_RAPID: Say("flamehit", p.loc); break;
    case FLAGS_FIREBALL:
    case FLAGS_FLASHFIRE: burn(1); break;
    case FLAGS_GREAT_FIREBALL:
        burn(1.5f);
        QuakeManager::SetQuake(0.5f, p.loc);
        for (int i = 0; i < 4; i++)
            PM::AddParticle(PM::FORE_ADD, PC::FLAME_TRAIL, old, p.traj * 0.25f + RV(-400, 400, -200, 0), 0.5f, 0, 0,
                            -1);
        break;
    case FLAGS_BALL:
    case FLAGS_GREAT_BALL: {
        Say("zelem", p.loc);
        const Vector2 from = p.loc + Vector2{0, -20};
        // Twenty-four zaps leave 15 degrees apart, even ones at 500 and odd ones at 250, which
        // gives two rings.
        for (int k = 0; k < 24; k++)
            PM::AddParticle(PM::FORE_ADD, PC::LIT_BALL_ZAP, from, Dir(k / 24.0f * Trig::TWO_PI) * (k % 2 ? 250.f : 500.f),
                            0, 0, 0, p.owner);
        const Character* caster = GetOwner(p);
        if (caster != nullptr && caster->playerIdx < 0)
            for (int k = 0; k < 3; k++) {
                const float a = k / 3.0f * Trig::TWO_PI;
                if (Particle* b = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::SORCEROR_BOLT, p.loc,
                                                                     Dir(a) * 300, 0, a, 0, p.owner)))
                    b->aux = 2;
            }
        break;
    }
    default: break;
    }
}

void MagicSpell::FireTrail(const Particle& p, float k) {
    // Spread, RV and R run in separate statements here. C++ leaves the order of a call's arguments
    // open, so folding them into one call could change the order in which they run. k scales the
    // sizes, not the speeds.
    const Vector2 hazeLoc = p.loc + Spread(30);
    const Vector2 hazeVel = RV(-10, 10, -200, 10);
    PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, hazeLoc, hazeVel, R(0.2f, 0.4f) * k, 0, 0, -1);
    const Vector2 fireVel = Spread(10);
    PM::AddParticle(PM::FORE_NORMAL, PC::FIRE, p.loc, fireVel, R(0.2f, 0.6f) * k, 0, 0, -1);
    const Vector2 glowVel = Spread(10);
    PM::AddParticle(PM::FORE_ADD, PC::FIRE, p.loc, glowVel, R(0.2f, 0.4f) * k, 0, 0, -1);
    const Vector2 sparkVel = Spread(100);
    PM::AddParticle(PM::FORE_ADD, PC::FIRE, p.loc, sparkVel, R(0.1f, 0.2f) * k, 0, 0, -1);
    const Vector2 smokeVel = RV(-10, 10, -100, 10);
    PM::AddParticle(PM::FORE_SUB, PC::SMOKE, p.loc, smokeVel, R(0, 0.5f) * k, 0, 0, -1);
}

void MagicSpell::ZigZag(Particle& p) {
    // The swing is measured from rDir, not from the last jump, so the path stays around the cast
    // heading. A great bolt swings four times as far: 0.35 becomes 1.4 radians.
    p.rotation = p.rDir + R(-0.35f, 0.35f) * (p.flags == FLAGS_GREAT_BOLT ? 4 : 1);
    const Vector2 start = p.loc;
    const Vector2 end = start + Dir(p.rotation) * R(100, 150);
    const Vector2 mid = (start + end) * 0.5f;
    const float a = Trig::GetAngle(end, start);
    PM::AddParticle(PM::FORE_NORMAL, PC::ZAP_ARC, mid, Spread(10), 0.8f, a, 0, -1);
    PM::AddParticle(PM::FORE_ADD, PC::ZAP_ARC, mid, Spread(10), 0.8f, a, 0, -1);
    const Vector2 zapVel = Spread(200);
    PM::AddParticle(PM::FORE_ADD, PC::ZAP, mid, zapVel, R(0.1f, 0.2f), a, 0, -1);
    const Vector2 midSmokeVel = RV(-10, 10, -100, 10);
    PM::AddParticle(PM::FORE_ADD, PC::SMOKE, mid, midSmokeVel, R(0, 0.8f), a, 0, -1);
    const Vector2 startSmokeVel = RV(-10, 10, -100, 10);
    PM::AddParticle(PM::FORE_ADD, PC::SMOKE, start, startSmokeVel, R(0, 0.8f), a, 0, -1);
    // The jump is tested at five points along it, in order, as if the bolt stood there.
    for (int k = 1; k <= 5; k++) {
        // A jump of 120 is tested every 20 units, from 20 to 100. The end is not among the points;
        // the next Update tests after its own move.
        p.loc = start + (end - start) * (k / 6.0f);
        if (HitManager::CheckHit(p) || Solid(p.loc)) {
            p.exists = false;
            p.frame = -1;
            return;
        }
    }
    p.loc = end;
}

// Works in two phases. While aux is 1 the flame sheds a trail until its life drops below 2; it
// then aims, takes a speed of 500, clears aux and cuts its life to 0.65. After that, Update's own
// step and the seven here make eight per call, so the dash covers up to 325 units in about 0.08 s.
void MagicSpell::Flashfire(Particle& p, float f0, float frameTime) {
    if (p.aux == 1) {
        if (FarmTick(f0, p.frame, 60)) FireTrail(p, 1);
        if (p.frame >= 2) return;
        FindTarg(p);
        p.traj = Unit(p.traj) * 500;
        p.aux = 0;
        const float back = AngleAlong(p.traj) + Trig::PI;
        for (int i = 0; i < 10; i++) {
            const Vector2 traj = Spread(200);
            PM::AddParticle(PM::FORE_ADD, PC::MAGIC_SPRAY, p.loc, traj, back, back + R(-1, 1), FLAGS_FLASHFIRE,
                            -1);
        }
        p.frame = 0.65f;
        Say("flamehit", p.loc);
        return;
    }
    auto flash = [&](float a, float b) {
        if (FarmTick(a, b, 60)) {
            const Vector2 flashTraj = Spread(200);
            PM::AddParticle(PM::FORE_ADD, PC::MUZZLE_FLASH, p.loc, flashTraj, R(0.1f, 0.6f), AngleAlong(p.traj), 0,
                            -1);
        }
    };
    flash(f0, p.frame);
    for (int s = 0; s < 7; s++) {
        const float g0 = p.frame;
        const Vector2 old = p.loc;
        p.frame -= frameTime;
        if (p.frame <= 0) {
            Finish(p, old);
            return;
        }
        flash(g0, p.frame);
        p.loc += p.traj * frameTime;
        if (HitManager::CheckHit(p) || Solid(p.loc)) {
            // Finish clears exists, and the return leaves the loop before a further step could hit
            // or burst again.
            Finish(p, old);
            return;
        }
    }
}

void MagicSpell::Work(Particle& p, float f0, Vector2 old, float frameTime) {
    const bool tick60 = FarmTick(f0, p.frame, 60);
    switch (p.flags) {
    case FLAGS_BOLT:
    case FLAGS_GREAT_BOLT:
        if (tick60) ZigZag(p);
        break;
    case FLAGS_STORM: {
        // With Update's centre test these make five probes, the four here 100 units out on both
        // axes. CheckHit takes the particle, so loc is shifted and put back; the results are
        // dropped because a hit does not end the storm.
        for (Vector2 c : {Vector2{-100, -100}, Vector2{100, -100}, Vector2{-100, 100}, Vector2{100, 100}}) {
            p.loc += c;
            HitManager::CheckHit(p);
            p.loc -= c;
        }
        if (FarmTick(f0, p.frame, 30)) Say(Coin() ? "flametrap" : "sword", p.loc);
        if (tick60) {
            PM::AddParticle(PM::FORE_ADD, PC::SPELL_BLADE, p.loc, {0, 0}, 1, p.rotation, 0, -1);
            const Vector2 fireAt = p.loc + Spread(50);
            const Vector2 fireTraj = Spread(10);
            PM::AddParticle(PM::FORE_NORMAL, PC::FIRE, fireAt, fireTraj, R(0.2f, 0.6f) * 1.5f, 0, 0, -1);
            const Vector2 glowFireAt = p.loc + Spread(50);
            const Vector2 glowFireTraj = Spread(10);
            PM::AddParticle(PM::FORE_ADD, PC::FIRE, glowFireAt, glowFireTraj, R(0.2f, 0.8f) * 1.5f, 0, 0, -1);
            const Vector2 hazeAt = p.loc + Spread(30);
            const Vector2 hazeTraj = RV(-10, 10, -200, 10);
            PM::AddParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, hazeAt, hazeTraj, R(0.2f, 0.4f) * 1.5f, 0, 0, -1);
        }
        break;
    }
    case FLAGS_FIREBALL:
    case FLAGS_GREAT_FIREBALL:
        if (tick60) FireTrail(p, p.flags == FLAGS_GREAT_FIREBALL ? 1.5f : 1);
        break;
    case FLAGS_BALL:
        if (tick60)
            for (int i = 0; i < 3; i++) {
                const Vector2 traj = Spread(10);
                PM::AddParticle(PM::FORE_ADD, PC::NOVA_SOURCE, p.loc, traj, R(0.2f, 0.6f), 0, 0, -1);
            }
        break;
    case FLAGS_RAPID:
        if (tick60) {
            const Vector2 zapTraj = Spread(200);
            PM::AddParticle(PM::FORE_ADD, PC::ZAP, p.loc, zapTraj, R(0.1f, 0.2f), p.rotation, 0, -1);
            const Vector2 midZapTraj = Spread(200);
            PM::AddParticle(PM::FORE_ADD, PC::ZAP, (p.loc + old) * 0.5f, midZapTraj, R(0.2f, 0.5f), p.rotation, 0, -1);
        }
        break;
    case FLAGS_GREAT_RAPID:
        if (tick60) {
            const Vector2 fireTraj = Spread(100);
            PM::AddParticle(PM::FORE_ADD, PC::FIRE, p.loc, fireTraj, R(0.3f, 0.4f), 0, 0, -1);
            PM::AddParticle(PM::FORE_SUB, PC::SMOKE, (p.loc + old) * 0.5f, {0, 0}, R(0.2f, 0.3f), 0, 0, -1);
        }
        break;
    case FLAGS_FIRESTAR:
        // Update has already moved the star once. Nineteen steps of 0.025 s add up to 0.475 s of
        // flight, so a traj of length 400 carries it up to 190 units further. Zeroing traj then
        // keeps Update from moving it, and rDir 0 keeps this block from running again.
        if (p.rDir != 0) {
            // Placed once: up to 19 more short steps, stopping before a wall, then still.
            for (int i = 0; i < 19; i++) {
                const Vector2 next = p.loc + p.traj * 0.025f;
                if (Solid(next)) break;
                p.loc = next;
            }
            p.traj = {0, 0};
            p.rDir = 0;
        }
        for (int k = 0; k < 5; k++) {
            // Passes in the one update that crosses the point's time, so a point lights once even
            // if a long frame skips the exact value, and one long frame may light several.
            if (!(f0 > StarTime(k) && p.frame <= StarTime(k))) continue;
            const Vector2 at = p.loc + Dir(StarAngle(k, p.frame, 0.5f)) * 100;
            // A flashfire waits until its life is below 2, so starting it at 2.01 makes it aim
            // after about a hundredth of a second. The owner is passed on because FindTarg gives
            // up without one.
            if (Particle* f = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::MAGIC_SPELL, at, {0, 0}, 1, 0,
                                                                 FLAGS_FLASHFIRE, p.owner)))
                f->frame = 2.01f;
        }
        break;
    case FLAGS_FLASHFIRE: Flashfire(p, f0, frameTime); break;
    case FLAGS_WITCH_LASER:
        if (tick60) {
            if (p.frame > 1) {
                const Vector2 buildTraj = Spread(20);
                const float buildSize = R(0.25f, 0.5f);
                PM::AddParticle(PM::BACK_SUB, PC::BLOOD_BUILD, p.loc, buildTraj, buildSize, R(0, Trig::TWO_PI), 0,
                                p.owner);
                const Vector2 hazeTraj = Spread(20);
                const float hazeSize = R(0.25f, 0.5f);
                PM::AddParticle(PM::BACK_REFRACT, PC::BLOOD_BUILD, p.loc, hazeTraj, hazeSize, R(0, Trig::TWO_PI), 0,
                                p.owner);
            } else {
                // The slowdown is applied per tick, not per call: sixty ticks leave about 5% of
                // the speed.
                p.traj *= 0.95f;
            }
        }
        if (p.frame < 1.9f && p.frame > 1.1f && FarmTick(f0, p.frame, 10)) {
            Say("darkspray", p.loc);
            if (Particle* b = At(PM::FORE_NORMAL, PM::AddParticle(PM::FORE_NORMAL, PC::SORCEROR_BOLT, p.loc,
                                                                    Spread(100), 0, 0, 0, p.owner)))
                b->aux = 9;
        }
        break;
    default: break;
    }
}

void MagicSpell::Draw(Particle& p, float) {
    AddLight(p.loc, 0, 1, 1, 1, 5);
    auto orb = [&](float r, float g, float b, float k) {
        for (float s : {0.25f, 0.5f, 0.75f}) DrawCellAt(p.loc, 0, Vector2{s, s} * k, 0, r, g, b, 1);
    };
    switch (p.flags) {
    case FLAGS_BOLT: orb(0.2f, 0.3f, 0.4f, 1); break;
    case FLAGS_FIREBALL: orb(0.4f, 0.3f, 0.2f, 1); break;
    case FLAGS_GREAT_FIREBALL: orb(0.4f, 0.3f, 0.2f, 1.5f); break;
    case FLAGS_FLASHFIRE:
        if (p.aux == 1) orb(0.4f, 0.3f, 0.2f, 1);
        break;
    case FLAGS_BALL: {
        // Drawing changes the particle here: the ball's aux and size are looks, not state, and get
        // new values before each use.
        p.aux = RI(0, 4);
        p.size = R(2, 5);
        const float a = p.frame * 4;
        const float s = 0.05f * p.size;
        if (p.aux >= 2) DrawCellAt(p.loc, 65 + p.aux % 2, Vector2{2, 1} * s, p.rotation, 1, 1, 1, a, true);
        else DrawCellAt(p.loc, 65 + p.aux % 2, Vector2{4, 1} * s, p.rotation, 1, 1, 1, a);
        DrawCellAt(p.loc, 0, Vector2{s, s}, 0, 1, 1, 1, a);
        DrawCellAt(p.loc, 0, Vector2{0.5f, 0.5f} * p.size, 0, 0.1f, 0.1f, 1, a);
        break;
    }
    case FLAGS_RAPID: DrawCellAt(p.loc, 0, {1, 0.5f}, p.rotation, 0.1f, 0.1f, 1, p.frame * 4); break;
    case FLAGS_GREAT_RAPID:
        DrawCellAt(p.loc, 0, {0.25f, 0.25f}, 0, 1, 1, 1, 1);
        DrawCellAt(p.loc, 5, {0.25f, 0.25f}, p.frame * 4, 1, 1, 1, 1);
        DrawCellAt(p.loc, 6, {0.25f, 0.25f}, p.frame * -4, 1, 1, 1, 1);
        DrawCellAt(p.loc, 7, Vector2{4, 1} * 0.2f, p.rotation, 1, 1, 1, 0.2f);
        break;
    case FLAGS_FIRESTAR: DrawStar(p); break;
    case FLAGS_WITCH_LASER: {
        const float s0 = R(0.5f, 1), s1 = R(1.5f, 2);
        DrawCellAt(p.loc, 0, {s0, s0}, 0, 1, 1, 1, p.frame);
        DrawCellAt(p.loc, 0, {s1, s1}, 0, 1, 0.1f, 0.1f, p.frame);
        break;
    }
    default: break;
    }
}

void MagicSpell::DrawStar(const Particle& p) {
    const float a = std::min((LIFE - p.frame) * 2, 1.0f);
    // At frame 2 the term (frame - 2) * turn is zero, so swapping 1.0 for 0.5 there changes the
    // spin of the lines without a jump.
    const float lineTurn = p.frame >= 2 ? 1.0f : 0.5f;
    auto point = [&](int k, float turn) { return p.loc + Dir(StarAngle(((k % 5) + 5) % 5, p.frame, turn)) * 100; };
    for (int k = 0; k < 5; k++) {
        const float late = p.frame < StarTime(k) ? StarTime(k) - p.frame : 0;
        const Vector2 at = point(k, 0.5f);
        // A point shows up to 0.2 s before its time: once a is 1, being 0.1 s early gives 0.5.
        const float pa = a - late * 5;
        if (pa > 0)
            for (int j = 0; j < 2; j++)
                DrawCellAt(at, ((k + j) % 4) + 5, {0.25f, 0.25f}, (LIFE - p.frame) * (j ? -2 : 2), 1, 1, 1, pa);
        // Lines lead their points, showing up to 0.5 s early, because lateness costs 2 here
        // instead of 5.
        const float la = a - late * 2;
        if (la <= 0) continue;
        const Vector2 from = point(k, lineTurn);
        for (int j = 0; j < 2; j++) {
            // Point k joins k + 3 and k + 2, the two points not next to it, which draws a
            // five-pointed star. Each line comes up twice, once from either end: 0 to 2 at k = 0,
            // and 2 to 0 at k = 2.
            const Vector2 to = point(k + 3 - j, lineTurn);
            DrawCellAt((from + to) * 0.5f, ((k + 1 + j) % 4) + 5, Vector2{5, 0.3f} * 0.25f, Trig::GetAngle(to, from),
                       1, la, la, la);
        }
    }
}
