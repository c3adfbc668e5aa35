#pragma once
#include <memory>

class ContentManager;
class Effect;
class Player;
class RenderTarget2D;

// One blood layer's target and the view cells where it may take stains.
struct MapBloodLayer {
    static constexpr int DRAW_GRID_WIDTH = 7, DRAW_GRID_HEIGHT = 5;
    RenderTarget2D* mapBloodTarg = nullptr;   // the layer's map segments, premultiplied, transparent elsewhere
    std::unique_ptr<RenderTarget2D> ownedTarg;
    // View cells in which the map drew a surface this frame.
    bool canDraw[DRAW_GRID_WIDTH][DRAW_GRID_HEIGHT] = {};
};

// The map's middle layers as the scene lays them down: each blood layer owns a
// target of the view size into which its map layers (outdoor and indoor,
// weighted by the camera's indoor value) are drawn before the scene, and the
// scene then lays that target over the back target at its place in the draw
// order. The blood layers are also where stains will be painted on the floor
// and the walls.
class MapBlood {
public:
    static constexpr int BLOOD_LAYER_MID = 0;    // map layers 5 and 15: floors, ledges, the play plane
    static constexpr int BLOOD_LAYER_BACK = 1;   // map layers 4 and 14: the walls just behind it
    static constexpr int TOTAL_BLOOD_LAYERS = 2;
    static constexpr int DRAW_GRID_WIDTH = MapBloodLayer::DRAW_GRID_WIDTH;
    static constexpr int DRAW_GRID_HEIGHT = MapBloodLayer::DRAW_GRID_HEIGHT;

    inline static MapBloodLayer layer[TOTAL_BLOOD_LAYERS];
    inline static Effect* effect = nullptr;      // "fx/mapblood" when the content has it

    // The outdoor and indoor map layer of a blood layer.
    static int OutdoorLayer(int bloodLayer) { return bloodLayer == BLOOD_LAYER_MID ? 5 : 4; }
    static int IndoorLayer(int bloodLayer) { return bloodLayer == BLOOD_LAYER_MID ? 15 : 14; }

    static void Init(ContentManager* content);
    static void CreateTarg();
    static void Reset();
    static void Update(Player* p);
    static void ResetGrids();
    static void Prepare(Player* p, Effect* fx);
    // back 1 draws the back layer, 0 the mid layer.
    static void Draw(int curLayer, int prevLayer, float layerTransitionFrame, int back);
    // Back to the start state: no targets, no effect, empty grids.
    static void Clear();
};
