/*
 * Reads and writes map sequences as binary records and turns their text script into settings. Read
 * takes the name, the states with their moved segments and collision patch, then the script lines,
 * and finishes by deriving duration, type, taper and center from them. Write emits the same fields
 * in the same order, so a change to one needs the matching change in the other. The derived values
 * are never written; they are rebuilt on reading.
 */
#include "map/Sequence.h"

#include <charconv>

namespace {
// Stored size of one moved segment: a 4-byte ID and five floats, 24 bytes. Like the constant
// below, it gives ReadCount the size of one item and must change with the record layout.
constexpr size_t SEQ_SEG_BYTES = 4 + 4 * 5;
constexpr size_t STATE_MIN_BYTES = 20 + 4 * 4;
}

SequenceScriptLine SequenceScriptLine::Parse(const std::string& text) {
    SequenceScriptLine line;
    // The whole line is kept because Write stores the text and not the command, so unrecognized
    // words survive a read and write.
    line.text = text;
    size_t cut = text.find(' ');
    std::string word = text.substr(0, cut);
    std::string arg;
    if (cut != std::string::npos) {
        size_t next = text.find(' ', cut + 1);
        // Takes just the second word: in "setduration 150 x" the spaces are at 11 and 15, so three
        // characters from 12 give "150". Two spaces in a row give an empty argument.
        arg = text.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
    }
    if (word == "setduration") {
        line.command = COMMAND_SET_DURATION;
        int v = 0;
        auto res = std::from_chars(arg.data(), arg.data() + arg.size(), v);
        // The number must fill the whole argument; "150x", an empty argument or an out-of-range
        // number yields 0.
        line.value = res.ec == std::errc() && res.ptr == arg.data() + arg.size() ? v : 0;
    } else if (word == "settrigo") {
        line.command = COMMAND_SET_TRIGO;
    } else if (word == "stop") {
        line.command = COMMAND_STOP;
    } else if (word == "iswooddoor") {
        line.command = COMMAND_IS_WOOD_DOOR;
    } else if (word == "isladder") {
        line.command = COMMAND_IS_LADDER;
    } else if (word == "isstonedoor") {
        line.command = COMMAND_IS_STONE_DOOR;
    } else if (word == "taper") {
        line.command = COMMAND_TAPER;
    }
    return line;
}

bool Sequence::Read(RecordReader& r) {
    name = r.ReadString();
    int stateCount = r.ReadCount("sequence state count", STATE_MIN_BYTES);
    if (!r.Ok())
        return false;
    // Assigning fresh states drops whatever an earlier read left in this object.
    states.assign(size_t(stateCount), SequenceState{});
    for (SequenceState& s : states) {
        for (int L = 0; L < SequenceState::LAYERS; L++) {
            s.hasLayer[L] = r.ReadBoolean();
            if (!s.hasLayer[L])
                continue;
            int k = r.ReadCount("moved segment count", SEQ_SEG_BYTES);
            if (!r.Ok())
                return false;
            s.layer[L].seg.resize(size_t(k));
            for (SequenceSeg& ss : s.layer[L].seg) {
                ss.ID = r.ReadInt32();
                ss.rotation = r.ReadSingle();
                ss.loc.X = r.ReadSingle();
                ss.loc.Y = r.ReadSingle();
                ss.scaling.X = r.ReadSingle();
                ss.scaling.Y = r.ReadSingle();
            }
        }
        s.colX = r.ReadInt32();
        s.colY = r.ReadInt32();
        s.w = r.ReadInt32();
        s.h = r.ReadInt32();
        if (!r.Ok())
            return false;
        // The product is taken in 64 bits, since 70000 x 70000 would overflow an int. The check
        // must precede the resize, or a damaged size could ask for a huge allocation.
        if (s.w < 0 || s.h < 0 || !r.CanHold((long long)s.w * s.h, 4)) {
            r.Fail("sequence " + RecordReader::Quote(name) + ": patch of " + std::to_string(s.w) + " x " + std::to_string(s.h) +
                   " cells is negative or more than the remaining bytes can hold");
            return false;
        }
        s.col.resize(size_t(s.w) * size_t(s.h));
        for (int& v : s.col)
            v = r.ReadInt32();
    }
    int lines = r.ReadCount("sequence script line count", 1);
    if (!r.Ok())
        return false;
    script.lines.clear();
    script.lines.reserve(size_t(lines));
    for (int i = 0; i < lines; i++)
        script.lines.push_back(SequenceScriptLine::Parse(r.ReadString()));
    if (!r.Ok())
        return false;
    // Both steps work from the finished states and script, so they run only once everything has
    // been read without error.
    ApplyScript();
    ComputeCenter();
    return true;
}

void Sequence::Write(RecordWriter& w) const {
    w.WriteString(name);
    w.WriteInt32(int32_t(states.size()));
    for (const SequenceState& s : states) {
        for (int L = 0; L < SequenceState::LAYERS; L++) {
            w.WriteBoolean(s.hasLayer[L]);
            if (!s.hasLayer[L])
                continue;
            w.WriteInt32(int32_t(s.layer[L].seg.size()));
            for (const SequenceSeg& ss : s.layer[L].seg) {
                w.WriteInt32(ss.ID);
                w.WriteSingle(ss.rotation);
                w.WriteSingle(ss.loc.X);
                w.WriteSingle(ss.loc.Y);
                w.WriteSingle(ss.scaling.X);
                w.WriteSingle(ss.scaling.Y);
            }
        }
        w.WriteInt32(s.colX);
        w.WriteInt32(s.colY);
        w.WriteInt32(s.w);
        w.WriteInt32(s.h);
        // The reader expects exactly w * h values, so a col that is too short is filled up with
        // -1.
        for (size_t i = 0; i < size_t(s.w) * size_t(s.h); i++)
            w.WriteInt32(i < s.col.size() ? s.col[i] : -1);
    }
    w.WriteInt32(int32_t(script.lines.size()));
    for (const SequenceScriptLine& line : script.lines)
        w.WriteString(line.text);
}

void Sequence::ApplyScript() {
    // Defaults are set first, so a script without a line for a setting falls back to them. Lines
    // apply in order and the last one wins: two type words leave the later type.
    duration = 2.0f;
    sequenceType = SEQ_NONE;
    taper = false;
    for (const SequenceScriptLine& line : script.lines) {
        switch (line.command) {
        // The script counts in hundredths: 150 becomes 1.5.
        case SequenceScriptLine::COMMAND_SET_DURATION: duration = float(line.value) / 100.f; break;
        case SequenceScriptLine::COMMAND_IS_WOOD_DOOR: sequenceType = SEQ_WOOD_DOOR; break;
        case SequenceScriptLine::COMMAND_IS_LADDER: sequenceType = SEQ_LADDER; break;
        case SequenceScriptLine::COMMAND_IS_STONE_DOOR: sequenceType = SEQ_STONE_DOOR; break;
        case SequenceScriptLine::COMMAND_TAPER: taper = true; break;
        default: break;
        }
    }
}

// Averages the positions of all moved segments over every state and layer, so a segment listed in
// two states counts twice: X values 10 and 30 give 20. With no segments the center is (0, 0),
// which also avoids dividing by zero.
void Sequence::ComputeCenter() {
    double sx = 0, sy = 0;
    long long n = 0;
    for (const SequenceState& s : states)
        for (int L = 0; L < SequenceState::LAYERS; L++)
            if (s.hasLayer[L])
                for (const SequenceSeg& ss : s.layer[L].seg) {
                    sx += ss.loc.X;
                    sy += ss.loc.Y;
                    n++;
                }
    center = n > 0 ? Vector2{float(sx / n), float(sy / n)} : Vector2{0, 0};
}
