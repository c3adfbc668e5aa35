#pragma once
#include "world/particles/BaseParticle.h"

class Character;

// A coin of gold (flags: its value). It waits hidden for up to half a second,
// pops up, falls and lands; the first live player character that comes over
// it collects it. One that nobody collects vanishes 10 s after its pop.
class Gold : public BaseParticle {
public:
    static constexpr float SHOWN = 10, GRAVITY = 2500;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // The player character that collects a landed coin, or nullptr.
    static Character* Collector(const Particle& p);

private:
    static void Collect(Particle& p, Character& c);
};

namespace gold {
void Register(BaseParticle** byId);
}
