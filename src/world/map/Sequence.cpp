#include "world/map/Sequence.h"

#include <algorithm>
#include <charconv>

#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/GameConsole.h"
#include "world/game/QuakeManager.h"
#include "world/map/Map.h"

namespace {
constexpr size_t SEQ_SEG_BYTES = 4 + 4 * 5;
constexpr size_t STATE_MIN_BYTES = 20 + 4 * 4;
}

SequenceScriptLine SequenceScriptLine::Parse(const std::string& text) {
    SequenceScriptLine line;
    line.text = text;
    size_t cut = text.find(' ');
    std::string word = text.substr(0, cut);
    std::string arg;
    if (cut != std::string::npos) {
        size_t next = text.find(' ', cut + 1);
        arg = text.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
    }
    if (word == "setduration") {
        line.command = COMMAND_SET_DURATION;
        int v = 0;
        auto res = std::from_chars(arg.data(), arg.data() + arg.size(), v);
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
        for (size_t i = 0; i < size_t(s.w) * size_t(s.h); i++)
            w.WriteInt32(i < s.col.size() ? s.col[i] : -1);
    }
    w.WriteInt32(int32_t(script.lines.size()));
    for (const SequenceScriptLine& line : script.lines)
        w.WriteString(line.text);
}

void Sequence::ApplyScript() {
    duration = 2.0f;
    sequenceType = SEQ_NONE;
    taper = false;
    for (const SequenceScriptLine& line : script.lines) {
        switch (line.command) {
        case SequenceScriptLine::COMMAND_SET_DURATION: duration = float(line.value) / 100.f; break;
        case SequenceScriptLine::COMMAND_IS_WOOD_DOOR: sequenceType = SEQ_WOOD_DOOR; break;
        case SequenceScriptLine::COMMAND_IS_LADDER: sequenceType = SEQ_LADDER; break;
        case SequenceScriptLine::COMMAND_IS_STONE_DOOR: sequenceType = SEQ_STONE_DOOR; break;
        case SequenceScriptLine::COMMAND_TAPER: taper = true; break;
        default: break;
        }
    }
}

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

void Sequence::Warn(const std::string& what) {
    if (warned)
        return;
    warned = true;
    GameConsole::WriteLine("Sequence " + name + ": " + what + " skipped");
}

void Sequence::Activate() {
    playState = STATE_ACTIVATING;
    const char* cue = sequenceType == SEQ_WOOD_DOOR    ? "door"
                      : sequenceType == SEQ_STONE_DOOR ? "stonedoor"
                      : sequenceType == SEQ_LADDER     ? "ladderkick"
                                                       : nullptr;
    if (cue) {
        WorldSound::Play3DSound(cue, center, WorldSound::RANGE_CLOSE);
        QuakeManager::SetQuake(0.4f, center);
    }
}

void Sequence::SetCols(Map& map, int stateIdx) {
    if (stateIdx < 0 || stateIdx >= int(states.size()))
        return;
    const SequenceState& s = states[size_t(stateIdx)];
    for (int i = 0; i < s.w; i++)
        for (int j = 0; j < s.h; j++) {
            size_t k = size_t(i) * size_t(s.h) + size_t(j);
            if (k >= s.col.size())
                return;
            int v = s.col[k];
            if (v == -1)
                continue;
            long long x = (long long)s.colX + i, y = (long long)s.colY + j;
            if (x < 0 || y < 0 || x >= map.xUnits || y >= map.yUnits) {
                Warn("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the grid");
                continue;
            }
            map.At(int(x), int(y)).col = v;
            if (v == Map::COL_FULL || v == Map::COL_LEDGE)
                LiftStanding(int(x), int(y));
        }
}

// A cell filled under a character's feet (a lift rising a cell) carries the
// character up onto its top instead of leaving it inside the block.
void Sequence::LiftStanding(int x, int y) {
    for (Character& c : CharMgr::character) {
        if (!c.exists || Map::CellX(c.loc.X) != x || Map::CellY(c.loc.Y - 1) != y)
            continue;
        c.loc.Y = float(y * Map::CELL_H);
        if (c.traj.Y > 0)
            c.traj.Y = 0;
    }
}

void Sequence::PlaceSeg(Map& map, int layerIdx, const SequenceSeg& a, const SequenceSeg& b, float t) {
    if (a.ID < 0)
        return;
    auto& segs = map.layer[size_t(layerIdx)].seg;
    if (a.ID >= int(segs.size())) {
        Warn("segment " + std::to_string(a.ID) + " of layer " + std::to_string(layerIdx) + " (not in the map)");
        return;
    }
    Seg& seg = segs[size_t(a.ID)];
    seg.loc = a.loc + (b.loc - a.loc) * t;
    seg.scaling = a.scaling + (b.scaling - a.scaling) * t;
    float d = b.rotation - a.rotation;
    constexpr float PI = 3.14159265f;
    while (d > PI)
        d -= 2 * PI;
    while (d < -PI)
        d += 2 * PI;
    seg.rotation = a.rotation + d * t;
}

void Sequence::UpdateMap(Map& map) {
    if (playNode < 0 || playNode >= NodeCount())
        return;
    // A zero-length node has no in-between: it stands at the end it is heading for.
    float t = duration > 0 ? playFrame / duration
                           : (playState == STATE_ON || playState == STATE_ACTIVATING ? 1.f : 0.f);
    t = std::clamp(t, 0.f, 1.f);
    if (taper)
        t = 0.5f - 0.5f * std::cos(3.14159265f * t);
    const SequenceState& a = states[size_t(playNode) * 2];
    const SequenceState& b = states[size_t(playNode) * 2 + 1];
    for (int L = 0; L < SequenceState::LAYERS; L++) {
        if (!a.hasLayer[L])
            continue;
        const auto& as = a.layer[L].seg;
        const auto* bs = b.hasLayer[L] ? &b.layer[L].seg : nullptr;
        for (size_t j = 0; j < as.size(); j++)
            PlaceSeg(map, L, as[j], bs && j < bs->size() ? (*bs)[j] : as[j], t);
    }
}

void Sequence::Update(Map& map, float frameTime) {
    int nodes = NodeCount();
    if (playState == STATE_ACTIVATING) {
        playFrame += frameTime;
        if (playFrame > duration) {
            if (playNode + 1 < nodes) {
                playFrame -= duration;
                playNode++;
                SetCols(map, playNode * 2);
                if (sequenceType == SEQ_LADDER)
                    WorldSound::Play3DSound("laddermid", center, WorldSound::RANGE_CLOSE);
            } else {
                playFrame = duration;
                SetCols(map, playNode * 2 + 1);
                playState = STATE_ON;
                if (sequenceType == SEQ_LADDER) {
                    WorldSound::Play3DSound("ladderbottom", center, WorldSound::RANGE_CLOSE);
                    QuakeManager::SetQuake(0.4f, center);
                } else if (sequenceType == SEQ_WOOD_DOOR) {
                    WorldSound::Play3DSound("doorclick", center, WorldSound::RANGE_CLOSE);
                }
            }
        }
        UpdateMap(map);
    } else if (playState == STATE_DEACTIVATING) {
        playFrame -= frameTime;
        if (playFrame < 0) {
            if (playNode > 0) {
                playFrame += duration;
                playNode--;
                SetCols(map, playNode * 2 + 1);
            } else {
                playFrame = 0;
                SetCols(map, 0);
                playState = STATE_OFF;
            }
        }
        UpdateMap(map);
    }
}

void Sequence::SetToOn(Map& map) {
    for (int n = 0; n < NodeCount(); n++) {
        const SequenceState& e = states[size_t(n) * 2 + 1];
        for (int L = 0; L < SequenceState::LAYERS; L++)
            if (e.hasLayer[L])
                for (const SequenceSeg& ss : e.layer[L].seg)
                    PlaceSeg(map, L, ss, ss, 0);
        SetCols(map, n * 2 + 1);
    }
    // It still counts as off, but its play stands at the end of its last
    // node: firing it again (a plate stood on after a load, say) finishes at
    // once, as it does for one played to its end, instead of dropping the
    // scenery back to its first pose and playing it all again.
    if (NodeCount() > 0) {
        playNode = NodeCount() - 1;
        playFrame = duration;
    }
}

void Sequence::SetToOff(Map& map) {
    playState = STATE_OFF;
    playNode = 0;
    playFrame = 0;
    for (int n = NodeCount() - 1; n >= 0; n--) {
        const SequenceState& s = states[size_t(n) * 2];
        for (int L = 0; L < SequenceState::LAYERS; L++)
            if (s.hasLayer[L])
                for (const SequenceSeg& ss : s.layer[L].seg)
                    PlaceSeg(map, L, ss, ss, 0);
        SetCols(map, n * 2);
    }
}

void SequenceMgr::Fire(const std::string& name) {
    for (Sequence& s : sequences)
        if (s.name == name)
            s.Activate();
}

void SequenceMgr::Update(Map& map, float frameTime) {
    for (Sequence& s : sequences)
        s.Update(map, frameTime);
}

int SequenceMgr::Find(const std::string& name) const {
    for (size_t i = 0; i < sequences.size(); i++)
        if (sequences[i].name == name)
            return int(i);
    return -1;
}
