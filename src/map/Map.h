#pragma once

// The world: twenty layers of placed sprites and the collision and area grids.
class Map {
public:
    // The world clock in seconds, wrapped below 62.82.
    inline static float delta = 0;
    static void UpdateDelta();

    void DrawCol();
    void DrawLayers();
};
