/*
 * Packs a replay sample into nine characters and reads it back, relying on DataConversion for the
 * digits. Both methods must keep the same order and widths: x at 0, y at 3, the combined digit at
 * 6, the animation at 7.
 */
#include "onlineclient/SequenceStep.h"

#include <algorithm>

#include "onlineclient/DataConversion.h"

std::string SequenceStep::ToString() const {
    int32_t middle = state * 10 + face + (upsideDown ? 2 : 0);
    return DataConversion::Int24ToString(static_cast<int32_t>(locX)) +
           DataConversion::Int24ToString(static_cast<int32_t>(locY)) + DataConversion::Int8ToString(middle) +
           DataConversion::Int16ToString(anim);
}

bool SequenceStep::FromString(std::string_view s, int idx, SequenceStep& out) {
    // The negative test comes first because the cast would turn -1 into a huge offset.
    if (idx < 0 || static_cast<size_t>(idx) + TOTAL_CHARS > s.size())
        return false;
    out.locX = static_cast<float>(DataConversion::StringToInt24(s, idx));
    out.locY = static_cast<float>(DataConversion::StringToInt24(s, idx + 3));
    // A digit reads as -32 to 223; only 0 to 29 is ever written.
    int32_t d = std::max(0, DataConversion::StringToInt8(s, idx + 6));
    // Undoes the packing: 23 gives state 2 and r = 3, so upside down and facing 1. An r of 4 to 9
    // reads as upright.
    int32_t r = d % 10;
    out.state = std::clamp(d / 10, 0, static_cast<int32_t>(STATE_HOVER));
    out.upsideDown = r / 2 == 1;
    out.face = r % 2;
    out.anim = DataConversion::StringToInt16(s, idx + 7);
    return true;
}
