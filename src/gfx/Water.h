#pragma once
#include <memory>

#include "platform/Types.h"

class ContentManager;
class Effect;
class RenderTarget2D;
class Texture2D;

// The water surface: below the water line it is handed (the map's water-line
// finder sets waterLev and waterX each draw) the scene is drawn again,
// reflected and rippled, from a half-size target.
class Water {
public:
    inline static Effect* waterEffect = nullptr;
    inline static Texture2D* waterTex = nullptr;
    inline static std::unique_ptr<RenderTarget2D> waterTarg;
    // World y of the water line found this frame, -1 for none.
    inline static float waterLev = 3500;
    inline static float waterX = 0;
    // Ripple phases in (0, 1].
    inline static float waterDelta = 0, waterTheta = 0;

    static void Init(ContentManager* content);
    static void CreateTarg();
    static void ReleaseTarg();
    static void Reset();
    // Advances the ripple phases (every update in the menus and in play).
    static void Update();
    // The scene below the water line, reflected, into the water target.
    static void Prepare(RenderTarget2D* scene);
    // The water target laid over the view from the water line down.
    static void Draw();
    // The water line's screen y (-1 without one).
    static float ScreenY();
};
