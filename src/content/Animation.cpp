/*
 * Turns a keyframe index into a keyframe, with an answer for indexes outside the slots.
 */
#include "content/Animation.h"

const KeyFrame& Animation::GetKeyFrame(int idx) const {
    static const KeyFrame end;
    if (idx < 0)
        return keyFrame[0];
    return idx < MAX_KEYFRAMES ? keyFrame[idx] : end;
}
