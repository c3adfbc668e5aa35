#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/Animation.h"
#include "content/Frame.h"

class RecordReader;
class RecordWriter;

// One body's animation definition: up to 500 named animations whose
// keyframes point at poses of the `frame` array. Read once at start-up from
// "character/data/" + name + ".zsx"; afterwards only the parts' draw fields
// change (drawing uses them as scratch space).
class CharDef {
public:
    static constexpr int ANIM_MAX = 500;

    // Part index ranges of a pose.
    static constexpr int BODY_MAX = 256;
    static constexpr int WEAP_IDX = 256;
    static constexpr int WEAP_MAX = 384;
    static constexpr int SHIELD_IDX = 384;
    static constexpr int SHIELD_MAX = 512;
    static constexpr int TRIGGER_IDX = 1000;
    static constexpr int ACTOR_IDX = 2000;
    // Weapon cells WEAP_IDX + SWOOSH_1..SWOOSH_4 are the four swoosh trails.
    static constexpr int SWOOSH_IDX = 32;
    static constexpr int SWOOSH_1 = 32, SWOOSH_2 = 33, SWOOSH_3 = 34, SWOOSH_4 = 35;
    static constexpr int TOTAL_SWOOSHES = 4;

    // Empty slots hold no animation.
    std::vector<std::unique_ptr<Animation>> animation = std::vector<std::unique_ptr<Animation>>(ANIM_MAX);
    // Sized to the file's frame count; absent frames hold no frame.
    std::vector<std::unique_ptr<Frame>> frame;
    std::string path;      // the definition's key name as stored in the file
    std::string texName;
    int32_t specTex = 0;

    CharDef() = default;
    CharDef(CharDef&&) = default;
    CharDef& operator=(CharDef&&) = default;

    // Reads a definition file through the shared file reader. False, with one
    // console line naming the file, the record and the field, when the file is
    // missing or damaged; the definition is then left empty.
    bool Load(const std::string& fileName);

    // Reads the records from `r`, replacing this definition. False with the
    // reader failed (its error names the file, the offset, the record and the
    // field) on any damage; the definition is then left empty.
    bool Read(RecordReader& r);

    // Writes the records. False, with `error` set and nothing useful written,
    // when the definition cannot be stored: a count beyond its limit or a part
    // count outside its pose.
    bool Write(RecordWriter& w, std::string* error = nullptr) const;

    bool GetHasAnimation(const std::string& name) const { return FindAnimation(name) >= 0; }
    // The lowest slot holding an animation of exactly that name; 0 when none.
    int GetAnimationIdx(const std::string& name) const;
    // The lowest slot holding an animation of that name; -1 when none.
    int FindAnimation(const std::string& name) const;
    // The animation in slot idx, or null for an empty or out-of-range slot.
    Animation* GetAnimation(int idx) const;

    // The pose at idx (a negative idx gives pose 0). An absent pose or one past
    // the end gives a shared empty pose with no parts.
    Frame& GetFrame(int idx);
    bool HasFrame(int idx) const { return idx >= 0 && idx < int(frame.size()) && frame[idx]; }
    int FrameCount() const { return int(frame.size()); }

    void Clear();
};
