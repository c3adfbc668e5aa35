#pragma once
#include <string>

#include "platform/Types.h"

// Where the world's positional sounds are heard: the listener is the scroll
// point (the mean of both cameras' in co-op), a close sound plays only in the
// listener's area and around a player's view, a close voice only near the
// listener, and each sound is panned by its x from the listener. The sound
// itself is played by Sound.
class WorldSound {
public:
    static constexpr int RANGE_CLOSE = 0, RANGE_FAR = 1, RANGE_CLOSE_ANY_LAYER = 2;
    // A squared distance (about 2236 px).
    static constexpr float MAX_DIST = 5000000.0f;

    // Once per frame after loading: the loops and pans, the music, the
    // indoor/outdoor mix.
    static void Update();

    static void Play3DSound(const std::string& name, Vector2 loc, int range);
    static void Play3DVox(const std::string& name, Vector2 loc, int range);
    // The ambient loop `idx` at a world point, on its interval.
    static void PlaySpre(int idx, Vector2 loc, int range);

    // Whether a world point is close enough to the listener for a close sound.
    static bool InRangeOfListener(Vector2 loc);
    // The listener's x: the scroll point, or the mean of both cameras' in co-op.
    static float ListenerX();
    static float GetPan(Vector2 loc);

private:
    static bool InView(Vector2 loc);
};
