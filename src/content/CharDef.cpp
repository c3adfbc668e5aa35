/*
 * Reads, checks and writes a body's animations and poses, and looks them up by name or index. Load
 * opens the shared reader and passes it to Read, which takes the header, then the animations, then
 * the frames, and finally checks the references between them. Errors fail the reader and empty the
 * definition, while oddities that playback can bear are only noted. Write produces the same
 * layout, so a change to a field or its order must be made in both.
 */
#include "content/CharDef.h"

#include "content/ScriptCommandParser.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {

// Smallest stored sizes, so a count the remaining bytes cannot hold is refused
// before anything is allocated for it.
constexpr size_t KEYFRAME_MIN_BYTES = 4 + 4 + 1 + 1;
// The three parent offsets are not counted, since they are stored only for parts with a parent:
// the least is 4 + 20 + 4 + 4 = 32 bytes.
constexpr size_t PART_MIN_BYTES = 4 + 5 * 4 + 4 + 4;

std::string AnimLabel(int slot, const std::string& name) {
    return "animation " + std::to_string(slot) + " " + RecordReader::Quote(name);
}

}  // namespace

void CharDef::Clear() {
    // Clearing leaves exactly ANIM_MAX null slots instead of an empty vector; Read relies on this
    // when it stores into animation[s] without growing it.
    for (auto& a : animation)
        a.reset();
    animation.resize(ANIM_MAX);
    frame.clear();
    path.clear();
    texName.clear();
    specTex = 0;
}

bool CharDef::Load(const std::string& fileName) {
    // Read runs only if the file opened. In both cases of failure the error text sits in the
    // shared reader, so it is printed before Close.
    bool ok = FileMgr::Open(fileName) && Read(FileMgr::reader);
    if (!ok) {
        GameConsole::WriteLine("Cannot read the character definition " + FileMgr::reader.Error());
        Clear();
    }
    FileMgr::Close();
    return ok;
}

bool CharDef::Read(RecordReader& r) {
    Clear();
    // Script lines are parsed while they are read, so the keyword table has to be built before any
    // definition is loaded.
    if (!ScriptCommandParser::IsReady())
        r.Fail("the script keyword table is not built yet");

    path = r.ReadString();
    texName = r.ReadString();
    specTex = r.ReadInt32();
    // An empty slot is stored as an empty name and nothing more, hence the minimum of one byte per
    // slot.
    int slots = r.ReadCount("animation slot count", 1);
    if (r.Ok() && slots > ANIM_MAX)
        r.Fail("animation slot count " + std::to_string(slots) + " is more than " + std::to_string(ANIM_MAX));

    for (int s = 0; s < slots && r.Ok(); ++s) {
        std::string name = r.ReadString();
        if (name.empty())
            continue;
        std::string label = AnimLabel(s, name);
        std::string what = label + ": keyframe count";
        int count = r.ReadCount(what.c_str(), KEYFRAME_MIN_BYTES);
        if (r.Ok() && count > Animation::MAX_KEYFRAMES)
            r.Fail(what + " " + std::to_string(count) + " is more than " + std::to_string(Animation::MAX_KEYFRAMES));
        // Leaving here keeps a refused count from being used as a loop limit over the fixed
        // keyframe array.
        if (!r.Ok())
            break;
        auto anim = std::make_unique<Animation>();
        anim->name = std::move(name);
        anim->keyFrames = count;
        for (int k = 0; k < count && r.Ok(); ++k) {
            KeyFrame& kf = anim->keyFrame[k];
            kf.frameRef = r.ReadInt32();
            kf.duration = r.ReadInt32();
            kf.lerp = r.ReadBoolean();
            int lines = r.ReadByte();
            // Values from a failed read mean nothing, so stop before they are judged and noted.
            if (!r.Ok())
                break;
            std::string kfLabel = label + " keyframe " + std::to_string(k);
            // Playback counts a negative duration as no time at all.
            if (kf.duration < 0)
                r.Note(kfLabel + ": negative duration " + std::to_string(kf.duration));
            if (lines > KeyFrame::MAX_SCRIPTS) {
                r.Fail(kfLabel + ": script line count " + std::to_string(lines) + " is more than " +
                       std::to_string(KeyFrame::MAX_SCRIPTS));
                break;
            }
            for (int i = 0; i < lines && r.Ok(); ++i) {
                std::string line = r.ReadString();
                std::string error;
                // The line is handed over with its position, and one that is refused fails the
                // whole file, with the parser's reason added to the label.
                if (r.Ok() && !kf.SetScript(i, line, &error))
                    r.Fail(kfLabel + ": script line " + std::to_string(i) + " " + RecordReader::Quote(line) + ": " + error);
            }
        }
        // This also runs after a failure inside the keyframes; the half-filled animation is then
        // dropped by the Clear at the end.
        animation[s] = std::move(anim);
    }

    // Each frame begins with a one-byte presence flag, which is all that an absent frame takes up.
    int frames = r.Ok() ? r.ReadCount("frame count", 1) : 0;
    if (r.Ok())
        frame.resize(frames);
    for (int f = 0; f < frames && r.Ok(); ++f) {
        // An absent frame leaves a null entry, so the frames after it keep the indexes that
        // keyframes refer to.
        if (!r.ReadBoolean())
            continue;
        std::string label = "frame " + std::to_string(f);
        std::string what = label + ": part count";
        int count = r.ReadCount(what.c_str(), PART_MIN_BYTES);
        if (r.Ok() && count > Frame::MAX_PARTS)
            r.Fail(what + " " + std::to_string(count) + " is more than " + std::to_string(Frame::MAX_PARTS));
        if (!r.Ok())
            break;
        auto pose = std::make_unique<Frame>();
        pose->parts = count;
        for (int i = 0; i < count && r.Ok(); ++i) {
            Part& p = pose->part[i];
            p.idx = r.ReadInt32();
            p.location.X = r.ReadSingle();
            p.location.Y = r.ReadSingle();
            p.rotation = r.ReadSingle();
            p.scaling.X = r.ReadSingle();
            p.scaling.Y = r.ReadSingle();
            p.flip = r.ReadInt32();
            p.parent = r.ReadInt32();
            if (!r.Ok())
                break;
            // Drawing places a part only below a parent it holds; others stay where they are.
            if (p.parent < -1 || p.parent >= count)
                r.Note(label + " part " + std::to_string(i) + ": parent " + std::to_string(p.parent) +
                       " is not a part of the frame (" + std::to_string(count) + " parts)");
            // The offsets follow whenever the parent is not negative, even if it was just noted as
            // out of range. Skipping them for parent 7 in a 5-part frame would shift every later
            // field.
            if (p.parent > -1) {
                p.parentLocOffset.X = r.ReadSingle();
                p.parentLocOffset.Y = r.ReadSingle();
                p.parentRotationOffset = r.ReadSingle();
            }
        }
        frame[f] = std::move(pose);
    }

    // Every keyframe must show a pose the file holds.
    for (int s = 0; s < ANIM_MAX && r.Ok(); ++s) {
        // This check has to wait until now because the frames are stored after the animations that
        // refer to them. Negative references are passed over, as they mark the end.
        const Animation* a = animation[s].get();
        if (!a)
            continue;
        for (int k = 0; k < a->keyFrames; ++k) {
            int ref = a->keyFrame[k].frameRef;
            // GetFrame gives an empty pose for it: the character shows nothing while it plays.
            if (ref >= 0 && !HasFrame(ref))
                r.Note(AnimLabel(s, a->name) + " keyframe " + std::to_string(k) + ": frame reference " +
                       std::to_string(ref) +
                       (ref < FrameCount() ? " is an absent frame" : " is past the " + std::to_string(FrameCount()) + " frames"));
        }
    }

    if (r.Ok() && !r.AtEnd())
        r.Note(std::to_string(r.Remaining()) + " unexpected bytes after the last frame, not read");
    if (!r.Ok()) {
        Clear();
        return false;
    }
    // Notes are written only for a definition that was accepted; a refused one reports its error
    // alone.
    r.WriteNotes();
    return true;
}

// All checks come before the first byte is written, so a refusal leaves the writer untouched. The
// limits are those Read enforces, which keeps what is written here readable.
bool CharDef::Write(RecordWriter& w, std::string* error) const {
    auto refuse = [error](const std::string& what) {
        if (error)
            *error = what;
        return false;
    };
    if (animation.size() > size_t(ANIM_MAX))
        return refuse("more than " + std::to_string(ANIM_MAX) + " animation slots");
    int slots = 0;
    for (int s = 0; s < int(animation.size()); ++s) {
        const Animation* a = animation[s].get();
        if (!a)
            continue;
        // Ends as the highest used slot plus one, so trailing empty slots are not stored. With
        // only slots 0 and 3 in use, 4 slots are written, 1 and 2 as empty names.
        slots = s + 1;
        std::string label = AnimLabel(s, a->name);
        // Read takes an empty name for an empty slot and would then read this animation's
        // keyframes as the next slot's name.
        if (a->name.empty())
            return refuse("animation " + std::to_string(s) + " has no name");
        if (a->keyFrames < 0 || a->keyFrames > Animation::MAX_KEYFRAMES)
            return refuse(label + ": keyframe count " + std::to_string(a->keyFrames) + " is outside 0-" +
                          std::to_string(Animation::MAX_KEYFRAMES));
        for (int k = 0; k < a->keyFrames; ++k) {
            const KeyFrame& kf = a->keyFrame[k];
            if (kf.ScriptLineCount() > KeyFrame::MAX_SCRIPTS)
                return refuse(label + " keyframe " + std::to_string(k) + ": " + std::to_string(kf.ScriptLineCount()) +
                              " script lines, more than " + std::to_string(KeyFrame::MAX_SCRIPTS));
        }
    }
    if (frame.size() > size_t(INT32_MAX))
        return refuse("too many frames");
    for (size_t f = 0; f < frame.size(); ++f) {
        const Frame* pose = frame[f].get();
        if (!pose)
            continue;
        if (pose->parts < 0 || pose->parts > Frame::MAX_PARTS)
            return refuse("frame " + std::to_string(f) + ": part count " + std::to_string(pose->parts) +
                          " is outside 0-" + std::to_string(Frame::MAX_PARTS));
    }

    w.WriteString(path);
    w.WriteString(texName);
    w.WriteInt32(specTex);
    w.WriteInt32(slots);
    for (int s = 0; s < slots; ++s) {
        const Animation* a = animation[s].get();
        if (!a) {
            w.WriteString("");
            continue;
        }
        w.WriteString(a->name);
        w.WriteInt32(a->keyFrames);
        for (int k = 0; k < a->keyFrames; ++k) {
            const KeyFrame& kf = a->keyFrame[k];
            w.WriteInt32(kf.frameRef);
            w.WriteInt32(kf.duration);
            w.WriteBoolean(kf.lerp);
            int lines = kf.ScriptLineCount();
            w.WriteByte(static_cast<uint8_t>(lines));
            for (int i = 0; i < lines; ++i)
                w.WriteString(kf.script[i]);
        }
    }
    w.WriteInt32(static_cast<int32_t>(frame.size()));
    for (const auto& pose : frame) {
        // The flag is written for null entries too, so that frame indexes survive a round trip.
        w.WriteBoolean(pose != nullptr);
        if (!pose)
            continue;
        w.WriteInt32(pose->parts);
        for (int i = 0; i < pose->parts; ++i) {
            const Part& p = pose->part[i];
            w.WriteInt32(p.idx);
            w.WriteSingle(p.location.X);
            w.WriteSingle(p.location.Y);
            w.WriteSingle(p.rotation);
            w.WriteSingle(p.scaling.X);
            w.WriteSingle(p.scaling.Y);
            w.WriteInt32(p.flip);
            w.WriteInt32(p.parent);
            // Must be the same test as in Read, or the two disagree on where the next part starts.
            if (p.parent > -1) {
                w.WriteSingle(p.parentLocOffset.X);
                w.WriteSingle(p.parentLocOffset.Y);
                w.WriteSingle(p.parentRotationOffset);
            }
        }
    }
    return true;
}

int CharDef::FindAnimation(const std::string& name) const {
    for (int i = 0; i < int(animation.size()); ++i)
        if (animation[i] && animation[i]->name == name)
            return i;
    return -1;
}

// A result of 0 can mean either a match in slot 0 or no match; FindAnimation tells the two apart.
int CharDef::GetAnimationIdx(const std::string& name) const {
    int i = FindAnimation(name);
    return i < 0 ? 0 : i;
}

Animation* CharDef::GetAnimation(int idx) const {
    return idx >= 0 && idx < int(animation.size()) ? animation[idx].get() : nullptr;
}

// The pose belongs to this definition, so the reference dies with the next Clear or Read. A
// negative index in a definition without frames still ends at the shared empty pose.
Frame& CharDef::GetFrame(int idx) {
    // Shared by every definition; its parts stay empty, only drawing's
    // scratch fields may be written into it.
    static Frame none;
    if (idx < 0)
        idx = 0;
    return HasFrame(idx) ? *frame[idx] : none;
}
