/*
 * Gives a flame particle its life, motion and look according to the kind its spawner passes in
 * flags. Init keeps that kind in aux, because flags is reused for the sprite cell, and Update and
 * Draw then branch on aux. The life left, in frame, drives the scale and alpha curves in Draw.
 */
#include "world/particles/fire/Fire.h"

#include "core/Rand.h"
#include "core/Trig.h"

void Fire::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.aux = flags;
    p.flags = Rand::GetRandomInt(5, 9);   // one of the four flame cells
    p.rDir = Rand::GetRandomFloat(-9, 9);
    switch (flags) {
    case AUX_TORCHFIRE:
        p.frame = TORCH_LIFE;
        p.rotation = Rand::GetRandomFloat(-Trig::PI, Trig::PI);
        break;
    case AUX_BRAZIER:
        p.frame = BRAZIER_LIFE;
        p.rotation = 0;
        break;
    default:
        p.frame = Rand::GetRandomFloat(0.3f, 0.7f);
        p.rotation = rotation;
        break;
    }
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void Fire::Update(Particle& p, float frameTime) {
    TrimFrame(p);
    if (p.aux == AUX_TORCHFIRE) {
        // A torch's lick moves itself, and rises twice as fast once it is short-lived.
        const float f0 = p.frame;
        p.loc += p.traj * frameTime;
        if (p.frame < 0.3f)
            p.loc.Y += p.traj.Y * frameTime;
        p.frame -= frameTime;
        // Each tick takes 30% off the random starting angle, so the lick settles toward zero
        // rotation as it burns.
        if (FarmTick(f0, p.frame, 30))
            p.rotation *= 0.7f;
        if (p.frame <= 0)
            p.exists = false;
        // The torch has already moved and aged here; the base update below would do both again.
        return;
    }
    if (p.aux == AUX_BRAZIER) {
        p.rotation += (p.frame > 0.4f ? p.rDir / 10 : p.rDir) * frameTime;
        if (p.frame < 0.35f) {
            p.traj.Y -= 300 * frameTime;
            p.traj.X += 400 * frameTime;
        }
    } else {
        p.rotation += p.rDir * frameTime;
    }
    BaseParticle::Update(p, frameTime);
}

void Fire::Draw(Particle& p, float) {
    float a = p.frame * 0.5f;
    Vector2 s{1, 1};
    if (p.aux == AUX_TORCHFIRE) {
        a *= 3;
        // With 0.1 of its life gone the lick is 0.9 wide and 1.4 tall.
        s = {1 - (TORCH_LIFE - p.frame), 1 + (TORCH_LIFE - p.frame) * 4};
    } else if (p.aux == AUX_BRAZIER) {
        if (p.frame > 0.3f) {
            s = {1 + (p.frame - 0.35f) * 15, 1 - (p.frame - 0.35f) * 5};
            // The glow at the brazier's mouth swells and fades with the flame.
            float g = (BRAZIER_LIFE - p.frame) * 20;
            if (g > 1)
                g = 2 - g;
            // A copy is drawn so that the foot's offset, size and angle don't leak into the live
            // flame.
            Particle foot = p;
            foot.loc.Y += (BRAZIER_LIFE - p.frame) * 20;
            foot.size = 1;
            foot.rotation = 0;
            DrawCell(foot, 0, {1, 0.4f}, 1, 0.5f, 0.2f, g * 0.25f);
            // Alpha climbs from 0 at frame 0.45 to 0.4 at 0.3, where the other branch takes over
            // at the same value and fades it out.
            a = 0.4f * (BRAZIER_LIFE - p.frame) / 0.15f;
        } else {
            a = 0.4f * p.frame / 0.3f;
        }
    }
    DrawCell(p, p.flags, s, 1, 0.5f, 0.1f, a);
}
