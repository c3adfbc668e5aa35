#pragma once
#include <array>
#include <memory>

#include "platform/Types.h"

class ContentManager;
class Effect;
class Player;
class RenderTarget2D;

// One blood stain on the map: a floor cell, a wall cell or both.
struct BloodDrop {
    static constexpr float MAX = 60;
    Vector2 loc;
    float r = 0;
    int wallIdx = -1, floorIdx = -1;
    float scale = 1;
    float frame = 0;
    int creature = 0;
    bool allDrops = false;
    bool exists = false;
};

// One blood layer: the map layers it stains drawn into one target, the stains
// into another; the shader lays the stains only where the map drew.
struct MapBloodLayer {
    std::unique_ptr<RenderTarget2D> mapBloodTarg, bloodTarg;
    // The mapBloodTarg received its map layers this frame.
    bool prepared = false;
};

// Blood painted on the map's middle and back layers: stains on the floor
// (map layers 5 and 15) and on the walls behind (4 and 14).
class MapBlood {
public:
    static constexpr int BLOOD_LAYER_MID = 0, BLOOD_LAYER_BACK = 1, TOTAL_BLOOD_LAYERS = 2;
    static constexpr int DRAW_GRID_WIDTH = 7, DRAW_GRID_HEIGHT = 5;
    static constexpr int TOTAL_BLOOD_DROPS = 512;
    static constexpr float MIN_SPACING_SQ = 1500;

    inline static Effect* mapBloodEffect = nullptr;
    inline static std::array<MapBloodLayer, TOTAL_BLOOD_LAYERS> bloodLayer{};
    inline static std::array<BloodDrop, TOTAL_BLOOD_DROPS> bloodDrop{};

    static void Init(ContentManager* content);
    // The two targets of each blood layer at the view size.
    static void CreateTarg();
    // Lets the targets go with the device that made them (the game object's end and reset).
    static void ReleaseTargs();
    // Every stain ends (a new or loaded game).
    static void Reset();
    // A stain where gore lands: its index, or -1 when one lies too near, all
    // are in use, or the view cell under loc drew no floor or wall.
    static int Add(Vector2 loc, int creature);
    static void Update(Player* p);
    static void ResetGrids();
    // Each blood layer's map layers into its map-blood target, weighted by the
    // camera's outdoor and indoor blend, and its stains into its blood target.
    static void Prepare(Player* p, Effect* fx);
    // back 1 draws the back layer, 0 the mid layer.
    static void Draw(int curLayer, int prevLayer, float layerTransitionFrame, int back);
    static int LiveCount();
};
