#pragma once

class Map;

// Platforms, rot wood and blink blocks found on the middle layers.
class MapEntityMgr {
public:
    // At every map read: scans the middle layers for the segments it manages.
    void Init(Map& map);
};
