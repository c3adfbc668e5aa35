#pragma once
#include "platform/Types.h"

class Map;
class Player;

// Finds the water line the water pass draws from: the nearest flagged water
// segment of a map layer around the player's camera, by the area the player's
// character stands in. The line found goes to Water::waterLev and waterX.
class WaterLine {
public:
    // The centre of the title camera's ellipse over the sea, which the title's
    // water pass moves the camera round before searching.
    static constexpr Vector2 TITLE_WATER_CENTRE{-691, 14757.99f};

    // Finds the water line of map layer `layer` around the player's camera
    // for the area the player's character stands in (in the draw, before the
    // water pass), keeps the title clock and plays the wave loops.
    static void Update(int layer, int depth, Map* map, Player* p);
};
