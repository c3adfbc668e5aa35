#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "content/KeyFrame.h"

// One named animation: 256 keyframe slots, of which the first `keyFrames`
// were stored; the rest keep their defaults (frame -1: the end).
class Animation {
public:
    static constexpr int MAX_KEYFRAMES = 256;

    std::string name;
    std::array<KeyFrame, MAX_KEYFRAMES> keyFrame;
    int32_t keyFrames = 0;   // number of stored keyframes, written back by the writer

    // A negative index gives keyframe 0; one past the last slot gives an
    // empty keyframe (the end of the animation).
    const KeyFrame& GetKeyFrame(int idx) const;
    std::array<KeyFrame, MAX_KEYFRAMES>& getKeyFrameArray() { return keyFrame; }
    const std::array<KeyFrame, MAX_KEYFRAMES>& getKeyFrameArray() const { return keyFrame; }
};
