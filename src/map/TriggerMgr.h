#pragma once

class Map;

// Triggers, areas and boss arenas placed as marker sprites on the middle layers.
class TriggerMgr {
public:
    // At every map read: rebuilds the triggers from the middle layers.
    void Init(Map& map);
};
