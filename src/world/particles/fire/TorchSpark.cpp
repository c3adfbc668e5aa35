/*
 * Moves and draws a spark whose size and rotation both derive from its velocity, so a change of
 * course must refresh both.
 */
#include "world/particles/fire/TorchSpark.h"

#include "core/Rand.h"

void TorchSpark::Init(Particle& p, Vector2 loc, Vector2 traj, float, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.owner = owner;
    p.frame = Rand::GetRandomFloat(0.3f, 0.7f);
    p.flags = Rand::GetRandomInt(5, 9);
    p.rotation = AngleAgainst(traj);
    p.size = traj.Length();
    BaseParticle::Init(p, loc, traj, p.size, p.rotation, flags, owner);
}

void TorchSpark::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    BaseParticle::Update(p, frameTime);
    if (FarmTick(f0, p.frame, 10)) {
        // The ranges are lopsided: x averages 0.1 and y -0.2, so a kick adds about (10, -20) on
        // average.
        p.traj += Vector2{Rand::GetRandomFloat(-1, 1.2f), Rand::GetRandomFloat(-1.2f, 0.8f)} * 100;
        p.rotation = AngleAgainst(p.traj);
        p.size = p.traj.Length();
    }
}

void TorchSpark::Draw(Particle& p, float) {
    // The streak's length is its speed; the size only carries that speed.
    Particle streak = p;
    streak.size = 1;
    // A speed of 800 gives a length scale of 0.5.
    DrawCell(streak, p.flags, {p.size / 1600, 0.03f}, 1, 1, 1, p.frame * 5);
}
