#pragma once

class ContentManager;
class RenderTarget2D;
class Map;
class Player;

// Water surfaces: ripple phases, the reflection target and its drawing.
class Water {
public:
    inline static RenderTarget2D* waterTarg = nullptr;

    static void Init(ContentManager* content);
    static void CreateTarg();
    static void Reset();
    // Advances the ripple phases (every frame).
    static void Update();
    // Finds the water of a layer in view for the player's camera.
    static void Update(int layer, int depth, Map* map, Player* p);
    static void Prepare(RenderTarget2D* source);
    static void Draw();
};
