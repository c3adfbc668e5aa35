#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "onlineclient/SequenceStep.h"
#include "platform/Types.h"

class Character;

// One slot of the ghost replays: it either records the last seconds of a
// player character (a shift register of samples, newest first) or plays a
// downloaded replay as a slow-motion ghost with its own private "hero".
class CharSequence {
public:
    static constexpr int PHASE_OFF = 0, PHASE_AWAITING_SEND = 2, PHASE_PLAYING = 3, PHASE_BACKGROUND_RECORDING = 4,
                         PHASE_AWAITING_PLAY = 5;
    static constexpr int TOTAL_STEPS = 90;
    static constexpr int STEP_PAIRS = 4;
    static constexpr int TOTAL_SERIALIZED_STEPS = 18;
    static constexpr int STEP_RANGE_MIN[STEP_PAIRS] = {0, 30, 70, 80};
    static constexpr int STEP_RANGE_MAX[STEP_PAIRS] = {4, 35, 75, 84};   // exclusive
    static constexpr float FRAME_RATE = 20;      // samples a second while recording
    static constexpr float PLAYBACK_RATE = 4;    // steps a second while playing
    static constexpr int EQUIP_LEN = 8, SEQUENCE_LEN = 41;
    static constexpr int RECORD_LEN = 2 + EQUIP_LEN + SEQUENCE_LEN;   // 51
    // A frame time that leaves `frame` this high ends a replay.
    static constexpr float MAX_FRAME = 4.5f;

    explicit CharSequence(int id = 0);
    ~CharSequence();
    CharSequence(CharSequence&&) noexcept;
    CharSequence& operator=(CharSequence&&) noexcept;

    // Makes the private character (kind "hero"); false when the kind is missing.
    bool Init();
    // Back to a free slot: off, unbound, no marker.
    void Clear();

    void Update(float frameTime);

    // Recording: shifts the register by one sample when 1/20 s has gathered.
    void Record(float frameTime);
    // The record of a death: the oldest sample's position, the appearance and the 18 sent steps.
    void Serialize(const Character& c);
    // Reads a downloaded record into the steps and the character's looks;
    // false when the record cannot be played (short text, positions off the map).
    bool Deserialize(const std::array<int32_t, RECORD_LEN>& record);
    // Looks among the received steps for ground to put the marker on; false
    // when none qualifies.
    bool PlaceMarker();

    // The marker kind of a creed.
    static int MarkerKindForCreed(int creed);
    // The receiver's step slot of received entry k (0-17).
    static int SlotOfEntry(int k);
    // The step after `s` in playback, the same step at the last of a range.
    static int NextStep(int s);
    // The range that holds step slot `s`, -1 when none.
    static int RangeOf(int s);

    // The ghost's alpha for the compositing: fades in at a range's first step, out at its last.
    float GetAlpha() const;
    // The current step is played upside down.
    bool UpsideDown() const;

    int ID = 0;
    int phase = PHASE_OFF;
    std::array<SequenceStep, TOTAL_STEPS> sequenceStep{};
    float frame = 0;
    int step = 0;
    std::unique_ptr<Character> character;
    int charRecordIdx = -1;
    std::string sequenceString, equipmentString;
    int smashIdx = -1;
    // The record of the last death, kept for its upload.
    std::array<int32_t, RECORD_LEN> record{};

private:
    void Play(float frameTime);
    void SetStepAnim(int s);
};
