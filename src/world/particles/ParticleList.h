#pragma once
#include <vector>

#include "world/particles/Particle.h"

// One fixed pool of particle records, allocated when the pool is made.
class ParticleList {
public:
    explicit ParticleList(int poolIdx, int slots);

    // First free slot from 0 up: initialises it and answers its index, or -1
    // when the pool is full.
    int AddParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner);
    // The same, but a live fire or spell smoke also counts as free and is
    // overwritten (the auras' rule; the flag's value is not read).
    int AddParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner,
                    bool priority);
    // Updates the live slots below the mark remembered at the start and
    // computes the mark anew; particles spawned above the slot being updated
    // and below that mark run in the same pass, the others next frame.
    void UpdateParticles();
    // Draws the live slots below the mark, low slots first. The mark is read
    // again at every step, since a draw may spawn.
    void Draw();
    // Every record as built; the mark falls at the next update.
    void Reset();
    // Every record as built and the mark at 0.
    void Clear();
    // To be called by code that frees a record of this pool outside the
    // record's own update or draw (the pool then scans again on the next add).
    void Freed() { full = false; }

    // The record at idx, or nullptr outside the pool.
    Particle* Get(int idx) { return idx >= 0 && idx < Size() ? &particle[idx] : nullptr; }
    int Size() const { return static_cast<int>(particle.size()); }
    int LiveCount() const;

    std::vector<Particle> particle;   // sized once; never grows
    int totalParticles = 0;           // one past the highest slot live at the last count
    int type = 0;                     // the pool's index

private:
    // A plain add found no free slot, and no record of the pool has been seen
    // to end since: further plain adds answer -1 without scanning. The passes
    // and every freeing operation of the pools clear it.
    bool full = false;
    int Spawn(int idx, int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner);
};
