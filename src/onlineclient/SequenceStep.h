#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One sample of a ghost replay: where the character stood and what it did.
struct SequenceStep {
    static constexpr int STATE_GROUND = 0, STATE_AIR = 1, STATE_HOVER = 2;
    static constexpr int TOTAL_CHARS = 9;

    float locX = 0.0f, locY = 0.0f;
    int32_t face = 0;   // 0 left, 1 right
    int32_t anim = 0;   // animation slot index in the character's definition
    bool upsideDown = false;
    int32_t state = STATE_GROUND;

    // x and y as 3 digits each (truncated to integers), one digit of
    // state x 10 + face + 2 when upside down, the animation as 2 digits.
    std::string ToString() const;
    // Reads the 9 characters at `idx`. The text comes from other players: the
    // facing is kept to 0-1 and the state to 0-2. False when the text is short.
    static bool FromString(std::string_view s, int idx, SequenceStep& out);
};
