#pragma once
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

class Map;

// One moved segment of a sequence pose; ID -1 moves nothing.
struct SequenceSeg {
    int ID = -1;
    Vector2 loc;
    Vector2 scaling{1, 1};
    float rotation = 0;
    bool operator==(const SequenceSeg&) const = default;
};

struct SequenceLayer {
    std::vector<SequenceSeg> seg;
    bool operator==(const SequenceLayer&) const = default;
};

// One pose of a sequence: the segments it places per map layer (absent for
// untouched layers) and a patch of collision cells (-1 leaves a cell).
struct SequenceState {
    static constexpr int LAYERS = 20;
    std::array<bool, LAYERS> hasLayer{};
    std::array<SequenceLayer, LAYERS> layer;
    int colX = 0, colY = 0, w = 0, h = 0;
    std::vector<int> col;   // w * h values, column by column (x outer, y inner)
    int ColAt(int i, int j) const { return col[size_t(i) * h + j]; }
    bool operator==(const SequenceState&) const = default;
};

// One script line of a sequence, cut into words at single spaces.
struct SequenceScriptLine {
    static constexpr int COMMAND_NONE = -1, COMMAND_SET_DURATION = 0, COMMAND_SET_TRIGO = 1, COMMAND_STOP = 2,
                         COMMAND_IS_WOOD_DOOR = 3, COMMAND_IS_LADDER = 4, COMMAND_IS_STONE_DOOR = 5,
                         COMMAND_TAPER = 6;
    std::string text;
    int command = COMMAND_NONE;
    int value = 0;
    static SequenceScriptLine Parse(const std::string& text);
};

struct SequenceScript {
    std::vector<SequenceScriptLine> lines;
};

// A named piece of moving scenery: a chain of nodes, each a start and an end
// pose with a collision patch.
class Sequence {
public:
    static constexpr int STATE_OFF = 0, STATE_ON = 1, STATE_ACTIVATING = 2, STATE_DEACTIVATING = 3;
    static constexpr int SEQ_NONE = 0, SEQ_WOOD_DOOR = 1, SEQ_LADDER = 2, SEQ_STONE_DOOR = 3;

    std::string name;
    std::vector<SequenceState> states;
    SequenceScript script;
    int playState = STATE_OFF;
    int playNode = 0;
    float playFrame = 0;
    float duration = 2.0f;
    int sequenceType = SEQ_NONE;
    bool taper = false;
    Vector2 center;

    int NodeCount() const { return int(states.size()) / 2; }

    // Reads one sequence record; false with the reader failed when it is damaged.
    bool Read(RecordReader& r);
    void Write(RecordWriter& w) const;
    // Applies the script lines in order and computes the centre.
    void ApplyScript();
    void ComputeCenter();

    // Starts the animation toward the final pose from wherever it stands,
    // with the opening sound and a quake at the centre.
    void Activate();
    // Advances an activating or deactivating sequence, patching cells as
    // nodes begin and end, and poses its segments.
    void Update(Map& map, float frameTime);
    // Jump to the final or first pose without animation.
    void SetToOn(Map& map);
    void SetToOff(Map& map);
    // Poses the current node's segments at the current frame.
    void UpdateMap(Map& map);
    // Writes the patch of state idx into the grid; cells outside it are skipped.
    void SetCols(Map& map, int stateIdx);

    // True once a console line has named this sequence's missing segment or cell.
    bool warned = false;

private:
    void PlaceSeg(Map& map, int layerIdx, const SequenceSeg& a, const SequenceSeg& b, float t);
    void Warn(const std::string& what);
    void LiftStanding(int x, int y);
};

// The sequences of the map, in file order (names need not be unique).
class SequenceMgr {
public:
    std::vector<Sequence> sequences;

    // Activates every sequence of that name, whatever its state.
    void Fire(const std::string& name);
    void Update(Map& map, float frameTime);
    // Index of the first sequence of that name, or -1.
    int Find(const std::string& name) const;
};
