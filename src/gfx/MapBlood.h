#pragma once
#include <array>
#include <memory>

#include "platform/Types.h"

class ContentManager;
class Effect;
class Player;
class RenderTarget2D;

// Blood painted on the map's middle layers. Each blood layer's map layers
// (the floor's 5 and 15, the walls' 4 and 14) are drawn into a target of
// their own, which the scene then lays down where the layer belongs.
class MapBlood {
public:
    static constexpr int BLOOD_LAYER_MID = 0, BLOOD_LAYER_BACK = 1, TOTAL_BLOOD_LAYERS = 2;

    static void Init(ContentManager* content);
    // The map-blood targets at the view size.
    static void CreateTarg();
    // Lets the targets go with the device that made them (the game object's end and reset).
    static void ReleaseTargs();
    static void Reset();
    static void Update(Player* p);
    // Stains the map at a world point: kind 3 blood, 6 goo, 8 demon.
    static void Add(Vector2 loc, int kind);
    static void ResetGrids();
    // Draws each blood layer's map layers into its target, weighted by the
    // camera's outdoor and indoor blend.
    static void Prepare(Player* p, Effect* fx);
    // back 1 draws the back layer, 0 the mid layer.
    static void Draw(int curLayer, int prevLayer, float layerTransitionFrame, int back);

    inline static std::array<std::unique_ptr<RenderTarget2D>, TOTAL_BLOOD_LAYERS> mapBloodTarg{};
    // A layer is drawn only after its target received its map layers this frame.
    inline static bool prepared[TOTAL_BLOOD_LAYERS] = {};
};
