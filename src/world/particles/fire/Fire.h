#pragma once
#include "world/particles/BaseParticle.h"

// A lick of flame from the sprite sheet's flame cells, drawn in the additive
// pools. The spawner's flags say what it burns on: torch licks narrow and
// stretch upward, brazier flames rise and lean with a glow at their foot.
class Fire : public BaseParticle {
public:
    static constexpr int AUX_NORMAL = 0, AUX_TORCHFIRE = 1, AUX_FIREPLACE = 2, AUX_BRAZIER = 3, AUX_CAMPFIRE = 4;
    static constexpr float TORCH_LIFE = 0.35f, BRAZIER_LIFE = 0.45f;

    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};
