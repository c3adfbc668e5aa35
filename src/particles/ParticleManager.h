#pragma once

// The eight fixed particle pools.
class ParticleManager {
public:
    static constexpr int BACK_SUBTRACT = 0, BACK_NORMAL = 1, BACK_ADDITIVE = 2, FORE_SUBTRACT = 3,
                         FORE_NORMAL = 4, FORE_ADDITIVE = 5, BACK_REFRACT = 6;
    inline static bool indoors = false;
    inline static int spritesTexIdx = 0;
    inline static int updateCount = 0;

    static void Init();
    static void Reset();
    static void UpdateParticles();
    // Draws one pool; the caller has begun the batch in the pool's blend.
    static void Draw(int list);
};
