#pragma once
#include "platform/Types.h"

class Map;
class Seg;

// The ambient emitters of flagged scenery: torches, fires, braziers and
// fireplaces smoke and spark, trickles drip and wooshes blow. Run by the
// map's update at most 30 times per second of world time, for the play
// layer of each view, on the segments of the chunks around the view.
class AmbientEmitters {
public:
    // Emitting ticks per second of world time.
    static constexpr int TICKS_PER_SECOND = 30;
    // Extra height (times the play plane's scale) above and below the screen
    // in which trickles still emit, since their drips fall from far above.
    static constexpr float TRICKLE_BAND = 600;

    // Whether the world clock crossed an emitting tick between pDelta and delta.
    static bool IsTick(float pDelta, float delta);
    // Emits for every view (the main player's, and the co-op player's when present).
    static void Update(Map& map);
    // Emits for the view in ScrollManager from the given map layer.
    static void EmitView(Map& map, int layerIdx);
    // One segment's emission by its flag; chunkPos is its place in the chunk list.
    static void Emit(const Seg& s, int flag, int chunkPos);
};
