#pragma once
#include <array>

#include "platform/Types.h"

class ContentManager;
class Effect;
class GraphicsDevice;
class Particle;
class RenderTarget2D;

// The glittering figure of a fallen player holding his orul: striking it
// gives the orul back. One per player record.
class OrulStatue {
public:
    static constexpr int W = 200;
    RenderTarget2D* rTarg = nullptr;
    Vector2 loc;
    bool exists = false;
    float frame = 0;
    int orul = 0;
    float destroyFrame = -1;

    void Update(float frameTime);
    void Draw(Effect* effect);
    // A random point of the statue's triangle, relative to (100, 197), scaled by s.
    static Vector2 TrianglePoint(float s);
};

// The statues of the player records.
class OrulStatueMgr {
public:
    static constexpr int MAX_STATUES = 4;

    inline static bool needsOrulStatue = false;
    inline static Effect* orulStatueEffect = nullptr;
    inline static GraphicsDevice* dev = nullptr;
    inline static std::array<OrulStatue, MAX_STATUES> statue{};

    static void Init(ContentManager* content);
    static void Reset();
    static void Update();
    // At the start of the scene draw, when asked: renders each asking player's statue.
    static void ProcessOrulStatues(GraphicsDevice* device);
    static void Draw();
    // Only the owner's hit strikes his own statue; true when one was struck.
    static bool DoHit(const Particle& p, Vector2 point);
    static OrulStatue* Get(int player) { return player >= 0 && player < MAX_STATUES ? &statue[size_t(player)] : nullptr; }
};
