#pragma once

class GraphicsDevice;

// Ghost replays of other players' last moments. Filled in with the online services; empty until then.
class CharSequenceMgr {
public:
    // Renders the playing replays into their targets before the scene is drawn.
    static void Prepare(GraphicsDevice* device);
};
