/*
 * Checks how character definitions are read, written and looked up, and how Frame blends and
 * places the parts of a pose. A file assembled byte by byte pins the format; Layout changes one
 * value in it to reach the refusals and the console warnings. MakeDef builds a definition in
 * memory for the round trip, the writer's refusals and the lookups. Reading needs the script
 * keyword table, so the CharDefFile fixture sets it up before each test and clears it afterwards,
 * together with the shared definition list. The Frame tests need neither and work on poses filled
 * in by hand.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/XTexture.h"

namespace {

constexpr float PI = 3.1415927f;


// The counts and values a damaged variant of the fixture changes; the
// defaults give the valid fixture. Extra slots, keyframes, lines, frames and
// parts beyond the fixture's own are filled with plain entries (at most 1000
// of each, so an absurd count is stored as it stands over a short file).
struct Layout {
    // The defaults depend on each other: with three frames of which frame 1 is absent, a frameRef
    // of 2 is good, 1 names an absent frame and 3 is past the end. With two parts, a parent of 2
    // is already out of range.
    int slotCount = 3;
    int keyFrameCount = 2;
    int scriptCount = 2;
    std::string script1 = "gotoframe 1";
    int duration = 15;
    int frameRef = 2;
    int frameCount = 3;
    int partCount = 2;
    int parent = 0;
    int trailing = 0;
};

// Writes the fields in the order the reader expects: header, animation slots, then frames. Strings
// and numbers follow one another without padding or markers, so one field added or dropped here
// shifts everything after it.
std::vector<uint8_t> Fixture(const Layout& l = {}) {
    // Limits the loops, not the stored counts: a keyFrameCount of 0x7fffffff is written in full
    // but followed by 1000 keyframes. A negative count is written too and gives no entries.
    auto upTo = [](int count) { return std::min(count, 1000); };
    Bytes f;
    f.Str("ogre").Str("ogreparts").I32(7);   // path, texName, specTex
    f.I32(l.slotCount);
    for (int s = 0; s < upTo(l.slotCount); ++s) {
        if (s == 0) {
            f.Str("idle").I32(l.keyFrameCount);
            for (int k = 0; k < upTo(l.keyFrameCount); ++k) {
                if (k == 0) {
                    // A keyframe is its frame reference, duration, lerp byte and script line
                    // count, then the lines. The count is a single byte, so 9 is stored as it is
                    // and the reader has to refuse it.
                    f.I32(0).I32(l.duration).U8(1).U8(uint8_t(l.scriptCount));
                    for (int i = 0; i < l.scriptCount; ++i)
                        f.Str(i == 0 ? "setanim walk" : i == 1 ? l.script1 : "killme");
                } else {
                    // Keyframes after the second refer to frame 0, which exists, so a raised
                    // keyframe count is the one thing wrong with such a file.
                    f.I32(k == 1 ? l.frameRef : 0).I32(5).U8(0).U8(1).Str("jump");
                }
            }
        } else if (s == 2) {
            f.Str("hit").I32(1).I32(2).I32(9).U8(0).U8(0);
        } else {
            // An empty name stands for an absent slot, and no keyframe count follows it.
            f.Str("");
        }
    }
    f.I32(l.frameCount);
    for (int fr = 0; fr < upTo(l.frameCount); ++fr) {
        if (fr == 0) {
            // A frame starts with a presence byte; an absent one is that single 0 byte.
            f.U8(1).I32(l.partCount);
            for (int p = 0; p < l.partCount; ++p) {
                if (p == 1) {   // a trigger point under part 0
                    // The parent comes last among the fixed fields because it decides what
                    // follows: the two location offsets and the rotation offset are stored for a
                    // parent of 0 or more. With -2 they are left out, and the rest of the file
                    // still lines up.
                    f.I32(1013).F32(0).F32(-120).F32(0).F32(1).F32(1).I32(1).I32(l.parent);
                    if (l.parent > -1)
                        f.F32(0).F32(-50).F32(0.5f);
                } else {
                    f.I32(1).F32(1.5f).F32(-70).F32(0.25f).F32(1).F32(2).I32(0).I32(-1);
                }
            }
        } else if (fr == 2) {
            f.U8(1).I32(1).I32(2003).F32(0).F32(0).F32(0).F32(1).F32(1).I32(0).I32(-1);
        } else {
            f.U8(0);
        }
    }
    // Extra bytes come after the last frame, so everything before them still reads normally.
    for (int i = 0; i < l.trailing; ++i)
        f.U8(0);
    return f.b;
}

class CharDefFile : public ::testing::Test {
protected:
    void SetUp() override { ScriptCommandParser::Init(); }
    // The keyword table and the definition list are static, so what one test loads would carry
    // over into the next. One test resets the keyword table itself, so that Reset runs twice in a
    // row.
    void TearDown() override {
        ScriptCommandParser::Reset();
        CharDefMgr::Reset();
    }
};

TEST_F(CharDefFile, HandAssembledFileReadsFieldByFieldAndWritesBackTheSameBytes) {
    RecordReader r(Fixture(), "fixture.zsx");
    CharDef def;
    ASSERT_TRUE(def.Read(r)) << r.Error();

    EXPECT_EQ(def.path, "ogre");
    EXPECT_EQ(def.texName, "ogreparts");
    EXPECT_EQ(def.specTex, 7);
    ASSERT_NE(def.GetAnimation(0), nullptr);
    // Slot 1 is stored with an empty name and slot 3 lies past the three stored slots; both answer
    // null.
    EXPECT_EQ(def.GetAnimation(1), nullptr);
    ASSERT_NE(def.GetAnimation(2), nullptr);
    EXPECT_EQ(def.GetAnimation(3), nullptr);

    const Animation& idle = *def.GetAnimation(0);
    EXPECT_EQ(idle.name, "idle");
    EXPECT_EQ(idle.keyFrames, 2);
    const KeyFrame& k0 = idle.GetKeyFrame(0);
    EXPECT_EQ(k0.frameRef, 0);
    EXPECT_EQ(k0.duration, 15);
    EXPECT_TRUE(k0.lerp);
    EXPECT_EQ(k0.GetScript(0), "setanim walk");
    // Each command fills the parameter its keyword takes and leaves the other at its default: -1
    // for the number of "setanim walk", an empty text for "gotoframe 1".
    EXPECT_EQ(k0.GetScriptCommand(0), (ScriptCommand{ScriptCommandParser::COMMAND_SETANIM, -1, "walk"}));
    EXPECT_EQ(k0.GetScriptCommand(1), (ScriptCommand{ScriptCommandParser::COMMAND_GOTOFRAME, 1, ""}));
    EXPECT_TRUE(k0.GetScriptCommand(2).IsEmpty());
    const KeyFrame& k1 = idle.GetKeyFrame(1);
    EXPECT_EQ(k1.frameRef, 2);
    EXPECT_EQ(k1.duration, 5);
    EXPECT_FALSE(k1.lerp);
    EXPECT_EQ(k1.GetScript(0), "jump");              // kept, but names no keyword
    EXPECT_TRUE(k1.GetScriptCommand(0).IsEmpty());
    // Past the stored keyframes: the end marker.
    EXPECT_EQ(idle.GetKeyFrame(2).frameRef, -1);
    EXPECT_EQ(idle.GetKeyFrame(2).duration, 0);
    EXPECT_EQ(def.GetAnimation(2)->GetKeyFrame(0).duration, 9);

    ASSERT_EQ(def.FrameCount(), 3);
    EXPECT_TRUE(def.HasFrame(0));
    EXPECT_FALSE(def.HasFrame(1));
    const Frame& f0 = def.GetFrame(0);
    EXPECT_EQ(f0.parts, 2);
    const Part& root = f0.part[0];
    EXPECT_EQ(root.idx, 1);
    EXPECT_EQ(root.location, Vector2(1.5f, -70));
    EXPECT_EQ(root.rotation, 0.25f);
    EXPECT_EQ(root.scaling, Vector2(1, 2));
    EXPECT_EQ(root.flip, 0);
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(root.parentLocOffset, Vector2(0, 0));   // no offsets stored without a parent
    EXPECT_EQ(root.parentRotationOffset, 0);
    const Part& trig = f0.part[1];
    EXPECT_EQ(trig.idx - CharDef::TRIGGER_IDX, Triggers::TRIGGER_ARROW);
    EXPECT_EQ(trig.flip, 1);
    EXPECT_EQ(trig.parent, 0);
    EXPECT_EQ(trig.parentLocOffset, Vector2(0, -50));
    EXPECT_EQ(trig.parentRotationOffset, 0.5f);
    EXPECT_EQ(f0.part[2].idx, -1);                     // unfilled slots keep the defaults
    EXPECT_EQ(f0.part[2].scaling, Vector2(1, 1));
    EXPECT_EQ(def.GetFrame(2).part[0].idx, CharDef::ACTOR_IDX + 3);

    RecordWriter w;
    ASSERT_TRUE(def.Write(w));
    // Comparing whole files also covers what the field checks above skip, such as the text of
    // "jump", which has no command but must still be written back.
    EXPECT_EQ(w.Bytes(), Fixture());
}

// A definition with gaps everywhere the format allows them.
CharDef MakeDef() {
    // Animations sit in slots 0, 4 and 7 and frames at 0, 1 and 3, so a reader or writer that
    // closes the gaps is caught. "idle" is in slot 7 rather than 0 because a lookup answers 0 for
    // a missing name, and the two results must differ.
    CharDef def;
    def.path = "bat";
    def.texName = "batparts";
    def.specTex = -3;
    for (int slot : {0, 4, 7}) {
        def.animation[slot] = std::make_unique<Animation>();
        def.animation[slot]->name = slot == 7 ? "idle" : "fly" + std::to_string(slot);
    }
    Animation& fly = *def.animation[0];
    fly.keyFrames = 3;
    for (int k = 0; k < 3; ++k) {
        // Gives frame references 0, 1, 0 and durations 10, 11, 12, with lerp set on the middle
        // keyframe, so neighbours that get swapped show up.
        fly.keyFrame[k].frameRef = k % 2;
        fly.keyFrame[k].duration = 10 + k;
        fly.keyFrame[k].lerp = k == 1;
    }
    EXPECT_TRUE(fly.keyFrame[1].SetScript(2, "quake 3"));   // slots 0 and 1 stay empty
    // The trailing space is deliberate: it belongs to the text parameter and has to come back as
    // "flap ".
    EXPECT_TRUE(fly.keyFrame[2].SetScript(0, "play flap "));
    // An animation with a name but no keyframes is present, unlike a slot without a name.
    def.animation[4]->keyFrames = 0;
    def.animation[7]->keyFrames = 1;
    def.animation[7]->keyFrame[0] = KeyFrame{};
    def.animation[7]->keyFrame[0].frameRef = 3;
    def.frame.resize(4);
    for (int f : {0, 1, 3}) {
        def.frame[f] = std::make_unique<Frame>();
        Frame& pose = *def.frame[f];
        pose.parts = 3;
        for (int i = 0; i < 3; ++i) {
            Part& p = pose.part[i];
            p.idx = i == 2 ? CharDef::WEAP_IDX + CharDef::SWOOSH_2 : f * 10 + i;
            p.location = Vector2(float(i), -float(f));
            p.rotation = 0.1f * i;
            p.scaling = Vector2(1, 1.5f);
            p.flip = i % 2;
            // Makes a chain with parents -1, 0 and 1. Offsets are set for the two children alone,
            // since the format stores none for a part without a parent and values on the root
            // would be lost in the round trip.
            p.parent = i - 1;
            if (i > 0) {
                p.parentLocOffset = Vector2(3, -4);
                p.parentRotationOffset = -0.2f;
            }
        }
    }
    return def;
}

TEST_F(CharDefFile, RoundTripKeepsEveryStoredField) {
    CharDef def = MakeDef();
    RecordWriter w;
    ASSERT_TRUE(def.Write(w));
    RecordReader r(w.Bytes(), "bat.zsx");
    CharDef back;
    ASSERT_TRUE(back.Read(r)) << r.Error();

    EXPECT_EQ(back.path, "bat");
    EXPECT_EQ(back.texName, "batparts");
    EXPECT_EQ(back.specTex, -3);
    for (int s = 0; s < CharDef::ANIM_MAX; ++s) {
        // Presence is compared for every slot up to ANIM_MAX, so an animation read into the wrong
        // slot fails here.
        ASSERT_EQ(back.GetAnimation(s) != nullptr, def.GetAnimation(s) != nullptr) << s;
        if (!def.GetAnimation(s))
            continue;
        const Animation& a = *def.GetAnimation(s);
        const Animation& b = *back.GetAnimation(s);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.keyFrames, a.keyFrames);
        for (int k = 0; k < a.keyFrames; ++k) {
            EXPECT_EQ(b.keyFrame[k].frameRef, a.keyFrame[k].frameRef);
            EXPECT_EQ(b.keyFrame[k].duration, a.keyFrame[k].duration);
            EXPECT_EQ(b.keyFrame[k].lerp, a.keyFrame[k].lerp);
            // Goes through all script slots, the empty ones too: "quake 3" in slot 2 must not move
            // up to slot 0.
            for (int i = 0; i < KeyFrame::MAX_SCRIPTS; ++i) {
                EXPECT_EQ(b.keyFrame[k].GetScript(i), a.keyFrame[k].GetScript(i));
                EXPECT_EQ(b.keyFrame[k].GetScriptCommand(i), a.keyFrame[k].GetScriptCommand(i));
            }
        }
    }
    EXPECT_EQ(back.GetAnimation(0)->GetKeyFrame(1).GetScriptCommand(2).iParam, 3);
    EXPECT_EQ(back.GetAnimation(0)->GetKeyFrame(2).GetScriptCommand(0).sParam, "flap ");
    ASSERT_EQ(back.FrameCount(), 4);
    EXPECT_FALSE(back.HasFrame(2));
    for (int f : {0, 1, 3})
        for (int i = 0; i < Frame::MAX_PARTS; ++i) {
            const Part& a = def.GetFrame(f).part[i];
            const Part& b = back.GetFrame(f).part[i];
            EXPECT_EQ(b.idx, a.idx);
            EXPECT_EQ(b.location, a.location);
            EXPECT_EQ(b.rotation, a.rotation);
            EXPECT_EQ(b.scaling, a.scaling);
            EXPECT_EQ(b.flip, a.flip);
            EXPECT_EQ(b.parent, a.parent);
            EXPECT_EQ(b.parentLocOffset, a.parentLocOffset);
            EXPECT_EQ(b.parentRotationOffset, a.parentRotationOffset);
        }
    RecordWriter again;
    ASSERT_TRUE(back.Write(again));
    // Writing the copy again must give the same bytes, which also catches a stored field that the
    // comparisons above leave out.
    EXPECT_EQ(again.Bytes(), w.Bytes());
}

TEST_F(CharDefFile, DamagedFilesAreRefusedNamingFileRecordAndField) {
    // Starts from the valid fixture and changes one value, so a refusal can be put down to that
    // value.
    auto with = [](auto change) {
        Layout l;
        change(l);
        return Fixture(l);
    };
    struct Case { const char* label; std::vector<uint8_t> bytes; const char* says; };
    // Most counts are one past a limit: 257 keyframes, 9 script lines, 33 parts. A known keyword
    // with a bad or missing parameter refuses the file, whereas the unknown word "jump" in the
    // valid fixture is kept as text.
    const Case cases[] = {
        {"too many animation slots", with([](Layout& l) { l.slotCount = 501; }), "animation slot count 501"},
        {"negative slot count", with([](Layout& l) { l.slotCount = -1; }), "animation slot count"},
        {"keyframe count past the limit", with([](Layout& l) { l.keyFrameCount = 257; }), "animation 0 \"idle\": keyframe count 257"},
        {"absurd keyframe count", with([](Layout& l) { l.keyFrameCount = 0x7fffffff; }), "\"idle\": keyframe count"},
        {"nine script lines", with([](Layout& l) { l.scriptCount = 9; }), "keyframe 0: script line count 9"},
        {"integer parameter malformed", with([](Layout& l) { l.script1 = "gotoframe x"; }), "keyframe 0: script line 1 \"gotoframe x\""},
        {"text parameter missing", with([](Layout& l) { l.script1 = "setanim"; }), "script line 1 \"setanim\""},
        {"negative frame count", with([](Layout& l) { l.frameCount = -5; }), "negative frame count"},
        {"absurd frame count", with([](Layout& l) { l.frameCount = 0x7fffffff; }), "frame count"},
        {"33 parts", with([](Layout& l) { l.partCount = 33; }), "frame 0: part count 33"},
    };
    for (const auto& c : cases) {
        RecordReader r(c.bytes, "fixture.zsx");
        CharDef def;
        EXPECT_FALSE(def.Read(r)) << c.label;
        EXPECT_NE(r.Error().find("fixture.zsx at byte"), std::string::npos) << c.label << ": " << r.Error();
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << c.label << ": " << r.Error();
        // The path is the first field in the file and reads well in each case here, so finding it
        // empty shows that Read does not fill the definition before the whole file has passed.
        EXPECT_TRUE(def.path.empty()) << c.label;   // nothing half-read is kept
        EXPECT_EQ(def.FrameCount(), 0) << c.label;
        EXPECT_EQ(def.GetAnimation(0), nullptr) << c.label;
    }
}

// Values playback and drawing make safe load as they stand, with one console line.
TEST_F(CharDefFile, OddButReadableValuesLoadWithOneConsoleLine) {
    auto with = [](auto change) {
        Layout l;
        change(l);
        return Fixture(l);
    };
    struct Case { const char* label; std::vector<uint8_t> bytes; const char* says; };
    // Each case has one oddity and expects one line. The parents 2 and 40 differ in kind: 2 is
    // past the two parts in use, 40 is past every slot a frame has.
    const Case cases[] = {
        {"negative duration", with([](Layout& l) { l.duration = -1; }), "keyframe 0: negative duration -1"},
        {"keyframe past the frames", with([](Layout& l) { l.frameRef = 3; }), "\"idle\" keyframe 1: frame reference 3 is past"},
        {"keyframe on an absent frame", with([](Layout& l) { l.frameRef = 1; }), "keyframe 1: frame reference 1 is an absent frame"},
        {"parent past the parts", with([](Layout& l) { l.parent = 2; }), "frame 0 part 1: parent 2"},
        {"parent past every slot", with([](Layout& l) { l.parent = 40; }), "frame 0 part 1: parent 40"},
        {"parent below -1", with([](Layout& l) { l.parent = -2; }), "frame 0 part 1: parent -2"},
        {"bytes after the end", with([](Layout& l) { l.trailing = 3; }), "3 unexpected bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordReader r(c.bytes, "fixture.zsx");
        CharDef def;
        GameConsole::StartCapture();
        ASSERT_TRUE(def.Read(r)) << r.Error();
        std::string log = GameConsole::StopCapture();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // line begins with the file name.
        EXPECT_EQ(log.rfind("fixture.zsx: ", 0), 0u) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        // Every pose a keyframe names can be posed and drawn.
        const Animation& idle = *def.GetAnimation(0);
        for (int k = 0; k < idle.keyFrames; ++k) {
            // GetFrame takes the reference unchecked from the file: for one that is absent or past
            // the end it has to return an empty pose that can still be updated.
            Frame& pose = def.GetFrame(idle.GetKeyFrame(k).frameRef);
            pose.UpdateAllDrawChildren(false, nullptr, 0, 0);
            EXPECT_LE(pose.parts, Frame::MAX_PARTS);
        }
    }
}

TEST_F(CharDefFile, EveryTruncationIsRefused) {
    std::vector<uint8_t> whole = Fixture();
    // Tries each length from 0 to one byte short of the whole. The fixture must have no trailing
    // bytes here, because a cut among those would leave a complete definition that loads.
    for (size_t n = 0; n < whole.size(); ++n) {
        RecordReader r(std::vector<uint8_t>(whole.begin(), whole.begin() + n), "fixture.zsx");
        CharDef def;
        EXPECT_FALSE(def.Read(r)) << n;
        EXPECT_NE(r.Error().find("fixture.zsx"), std::string::npos) << n;
    }
}

TEST_F(CharDefFile, ReadingBeforeTheKeywordTableExistsIsRefused) {
    // SetUp has already built the table, so it is taken away again for this test.
    ScriptCommandParser::Reset();
    RecordReader r(Fixture(), "fixture.zsx");
    CharDef def;
    EXPECT_FALSE(def.Read(r));
    EXPECT_NE(r.Error().find("keyword table"), std::string::npos);
}

TEST_F(CharDefFile, WriterRefusesWhatTheFormatCannotHold) {
    // The change is a plain function pointer, so the lambdas below cannot capture anything.
    struct Case { const char* label; void (*change)(CharDef&); const char* says; };
    // An animation without a name has to be refused because the empty name means an absent slot:
    // the reader would skip it and take its keyframe count for the next slot's name.
    const Case cases[] = {
        {"nine script lines", [](CharDef& d) { d.animation[0]->keyFrame[0].script.assign(9, "killme"); },
         "9 script lines"},
        {"257 keyframes", [](CharDef& d) { d.animation[0]->keyFrames = 257; }, "keyframe count 257"},
        {"33 parts", [](CharDef& d) { d.frame[0]->parts = 33; }, "part count 33"},
        {"animation without a name", [](CharDef& d) { d.animation[4]->name.clear(); }, "animation 4 has no name"},
    };
    for (const auto& c : cases) {
        CharDef def = MakeDef();
        c.change(def);
        RecordWriter w;
        std::string error;
        EXPECT_FALSE(def.Write(w, &error)) << c.label;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.label << ": " << error;
        // A refusal must come before the first byte goes out, so the caller is not left with part
        // of a definition.
        EXPECT_TRUE(w.Bytes().empty()) << c.label;
    }
}

TEST_F(CharDefFile, LookupsOnASmallDefinition) {
    CharDef def = MakeDef();
    // The second "idle" is placed after the one in slot 7, and the search has to stop at the lower
    // slot.
    def.animation[9] = std::make_unique<Animation>();
    def.animation[9]->name = "idle";   // a later duplicate never wins
    EXPECT_TRUE(def.GetHasAnimation("idle"));
    EXPECT_EQ(def.GetAnimationIdx("idle"), 7);
    EXPECT_EQ(def.GetAnimationIdx("fly4"), 4);
    EXPECT_FALSE(def.GetHasAnimation("Idle"));   // exact, case-sensitive
    // 0 is also the index of a real animation, so a caller who must tell a missing name apart
    // needs FindAnimation, which answers -1.
    EXPECT_EQ(def.GetAnimationIdx("Idle"), 0);   // a missing name answers 0
    EXPECT_EQ(def.FindAnimation("Idle"), -1);
    EXPECT_EQ(def.GetAnimation(-1), nullptr);
    EXPECT_EQ(def.GetAnimation(CharDef::ANIM_MAX), nullptr);

    const Animation& fly = *def.GetAnimation(0);
    // Indices out of range get a usable object: a negative keyframe or frame gives the first one,
    // a keyframe past the end gives the end marker, and a frame that is absent or past the end
    // gives an empty pose.
    EXPECT_EQ(&fly.GetKeyFrame(-4), &fly.keyFrame[0]);
    EXPECT_EQ(fly.GetKeyFrame(3).frameRef, -1);            // after the three stored keyframes
    EXPECT_EQ(fly.GetKeyFrame(3).duration, 0);
    EXPECT_EQ(fly.GetKeyFrame(Animation::MAX_KEYFRAMES).frameRef, -1);

    EXPECT_EQ(&def.GetFrame(-1), &def.GetFrame(0));
    EXPECT_EQ(def.GetFrame(2).parts, 0);                    // absent
    EXPECT_EQ(def.GetFrame(2).part[0].idx, -1);
    EXPECT_EQ(def.GetFrame(99).parts, 0);                   // past the end
    Frame& f = def.GetFrame(1);
    EXPECT_EQ(&f.GetPart(-1), &f.part[0]);
    // A part index has no end marker: too low or too high, it gives part 0.
    EXPECT_EQ(&f.GetPart(Frame::MAX_PARTS), &f.part[0]);
    EXPECT_EQ(f.GetPart(2).idx, CharDef::WEAP_IDX + CharDef::SWOOSH_2);
}

TEST_F(CharDefFile, MissingFileIsOneConsoleLineNamingIt) {
    CharDef def;
    GameConsole::StartCapture();
    EXPECT_FALSE(def.Load("character/data/nosuchdef.zsx"));
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("character/data/nosuchdef.zsx"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// The content folder beside the tests is built by the content tool.
TEST_F(CharDefFile, BuiltContentLoadsEveryDefinitionInIndexOrder) {
    ASSERT_TRUE(CharDefMgr::Init());
    EXPECT_TRUE(CharDefMgr::loaded);
    for (int i = 0; i < CharDefMgr::TOTAL_DEFS; ++i) {
        // The position in the list is what the DEF_ constants index, so each loaded path is
        // matched with the name at the same position.
        const CharDef& d = CharDefMgr::charDefList[i];
        EXPECT_EQ(d.path, CharDefMgr::defName[i]);
        EXPECT_TRUE(d.GetHasAnimation("idle")) << d.path;
    }
    EXPECT_EQ(CharDefMgr::GetDefIdx("skin"), CharDefMgr::DEF_MALE);
    EXPECT_EQ(CharDefMgr::GetDefIdx("squidmimic"), CharDefMgr::DEF_SQUIDMIMIC);
    EXPECT_EQ(CharDefMgr::GetDefIdx("gold_archer"), CharDefMgr::DEF_GOLD_ARCHER);
    EXPECT_EQ(CharDefMgr::GetDefIdx("nosuch"), -1);
    EXPECT_EQ(CharDefMgr::FileName(CharDefMgr::DEF_CUT_QUEEN), "character/data/cutqueen.zsx");
    CharDefMgr::Reset();
    EXPECT_FALSE(CharDefMgr::loaded);
    EXPECT_EQ(CharDefMgr::GetDefIdx("skin"), -1);
}

TEST(FrameLerp, LocationAndScaleAtTheEndsAndMiddle) {
    Vector2 a(2, -4), b(6, 8);
    EXPECT_EQ(Frame::LerpLoc(a, b, 0), a);
    EXPECT_EQ(Frame::LerpLoc(a, b, 1), b);
    EXPECT_EQ(Frame::LerpLoc(a, b, 0.5f), Vector2(4, 2));
    // Each axis is blended by itself: X goes from 1 a quarter of the way to 2, giving 1.25, and Y
    // a quarter of the way to 0, giving 0.75.
    EXPECT_EQ(Frame::LerpScale(Vector2(1, 1), Vector2(2, 0), 0.25f), Vector2(1.25f, 0.75f));
}

TEST(FrameLerp, RotationTakesTheShorterWay) {
    struct Case { float a, b, t, want; };
    // From 3 to -3 the plain difference is -6; adding a full turn makes it about 0.283, and half
    // of that added to 3 is about 3.1416. Results are not folded back afterwards, so the reverse
    // case ends near -3.1416.
    const Case cases[] = {
        {0, 1, 0, 0},
        {0, 1, 1, 1},
        {0, 1, 0.5f, 0.5f},
        {3, -3, 0.5f, 3 + (6.2831855f - 6) / 2},   // through pi, not through 0
        {-3, 3, 0.5f, -3 - (6.2831855f - 6) / 2},
        {0, PI, 0.5f, PI / 2},                      // exactly pi stays +pi
        {0, -PI, 0.5f, -PI / 2},
        {0, 7, 1, 7 - 6.2831855f},
        {1, 1 + 5 * 6.2831855f, 1, 1},              // whole turns fold away
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Frame::LerpRotation(c.a, c.b, c.t), c.want, 1e-4f) << c.a << " -> " << c.b << " at " << c.t;
    EXPECT_NEAR(Frame::LerpRotation(3, -3, 0.5f), PI, 1e-3f);
    // Angles no loop of subtractions could bring back still give an answer at once.
    EXPECT_TRUE(std::isfinite(Frame::LerpRotation(0, 1e30f, 0.5f)));
    // An infinite angle has no direction to turn towards, so the start angle is kept.
    EXPECT_EQ(Frame::LerpRotation(0.5f, INFINITY, 0.5f), 0.5f);
}

TEST(FrameLerp, CanLerpNeedsTheSameItemAndFlipOrTwoGrabbedPoses) {
    struct Case { int idxA, flipA, idxB, flipB; bool want; };
    // Indices from 2000 up are grabbed characters; two of them blend whatever their pose or flip.
    // The pair 2000 and 1999 checks the lower edge of that range.
    const Case cases[] = {
        {5, 0, 5, 0, true},
        {5, 0, 5, 1, false},                     // flip differs
        {5, 0, 6, 0, false},                     // a different cell
        {-1, 0, -1, 0, false},                   // empty in both
        {5, 0, -1, 0, false},
        {2000, 0, 2007, 1, true},                // grabbed character in any pose
        {2000, 0, 1999, 0, false},
        {1003, 0, 1003, 0, true},
    };
    for (const auto& c : cases) {
        Frame a, b;
        // Slot 4 stands for any slot; the others keep their default index of -1.
        a.part[4].idx = c.idxA;
        a.part[4].flip = c.flipA;
        b.part[4].idx = c.idxB;
        b.part[4].flip = c.flipB;
        EXPECT_EQ(Frame::CanLerp(a, b, 4), c.want) << c.idxA << "/" << c.flipA << " vs " << c.idxB << "/" << c.flipB;
    }
    Frame a;
    // The pose is compared with itself, so the slot index alone can be the reason for the refusal.
    EXPECT_FALSE(Frame::CanLerp(a, a, -1));
    EXPECT_FALSE(Frame::CanLerp(a, a, Frame::MAX_PARTS));
}

// Root 0 turned a quarter, child 1 below it, grandchild 2 below that, a loop
// between slots 3 and 4, and slot 5 empty.
Frame Skeleton() {
    Frame f;
    // The location -999 and the rotation 0.25 are marks: a part that still has them after an
    // update was not placed or not turned.
    auto set = [&](int slot, int idx, int parent, Vector2 off, float rotOff) {
        Part& p = f.part[slot];
        p.idx = idx;
        p.parent = parent;
        p.drawParentLocOffset = off;
        p.drawParentRotationOffset = rotOff;
        p.drawLoc = Vector2(-999, -999);
        p.drawRotation = 0.25f;
    };
    set(0, 1, -1, {}, 0);
    // The root's marks are replaced by a real place, because placement starts from the draw values
    // a root already has.
    f.part[0].drawLoc = Vector2(100, 50);
    f.part[0].drawRotation = PI / 2;
    set(1, 14, 0, Vector2(10, 0), 0.5f);
    set(2, 30, 1, Vector2(0, 4), -0.5f);
    set(3, 3, 4, Vector2(1, 1), 0);
    set(4, 4, 3, Vector2(1, 1), 0);
    f.parts = 5;
    return f;
}

TEST(FramePlacement, ChildrenFollowTheirParentsAndLoopsAreLeftAlone) {
    // Flag 1 comes with a value of 0.8 and must still give the plain placement.
    for (int flags : {Frame::ADJUST_IDX_NONE, 1}) {
        Frame f = Skeleton();
        f.UpdateAllDrawChildren(false, nullptr, flags, 0.8f);
        // Child: 10 px along the root's turned x axis (straight down).
        EXPECT_NEAR(f.part[1].drawLoc.X, 100, 1e-4f);
        // A quarter turn takes the offset (10, 0) to (0, 10), so the child lands at (100, 60).
        EXPECT_NEAR(f.part[1].drawLoc.Y, 60, 1e-4f);
        EXPECT_NEAR(f.part[1].drawRotation, PI / 2 + 0.5f, 1e-5f);
        // Grandchild: 4 px along the child's turned y axis.
        float r = PI / 2 + 0.5f;
        // With r about 2.071 the offset (0, 4) turns to about (-3.51, -1.92), which puts the
        // grandchild near (96.49, 58.08). Its own offset of -0.5 then cancels the child's 0.5.
        EXPECT_NEAR(f.part[2].drawLoc.X, 100 - std::sin(r) * 4, 1e-4f);
        EXPECT_NEAR(f.part[2].drawLoc.Y, 60 + std::cos(r) * 4, 1e-4f);
        EXPECT_NEAR(f.part[2].drawRotation, PI / 2, 1e-5f);
        // Parts 3 and 4 name each other as parent and no root lies above them, so they keep their
        // marks, and the update has to finish despite the loop.
        EXPECT_EQ(f.part[3].drawLoc, Vector2(-999, -999));
        EXPECT_EQ(f.part[4].drawLoc, Vector2(-999, -999));
        EXPECT_EQ(f.part[0].drawLoc, Vector2(100, 50));   // roots are not moved
    }
}

TEST(FramePlacement, TorsoLeanByPartIndex) {
    struct Case { int childIdx; float factor; };
    // The factor is the share of the lean a part takes: at 0.6, index 11 turns by 0.21 and index
    // 12 by 0.3, while 20 and above in this table do not lean.
    const Case cases[] = {{0, 0.35f}, {11, 0.35f}, {12, 0.5f}, {17, 0.5f}, {18, 0.5f}, {19, 0.5f}, {20, 0}, {256, 0}};
    for (const auto& c : cases)
        for (float val : {0.6f, 4.0f}) {   // 4.0 wraps once to 4 - 2 pi
            Frame f = Skeleton();
            f.part[1].idx = c.childIdx;
            f.UpdateAllDrawChildren(false, nullptr, Frame::ADJUST_IDX_TORSO, val);
            // The value is folded before it is scaled: 4.0 becomes about -2.283, which at 0.5
            // leans by about -1.142. Scaling first would give 2.0.
            float wrapped = val > PI ? val - 2 * PI : val;
            EXPECT_NEAR(f.part[1].drawRotation, PI / 2 + 0.5f + wrapped * c.factor, 1e-5f) << c.childIdx << " " << val;
        }
}

TEST(FramePlacement, TorchPose) {
    for (float val : {0.4f, -0.4f}) {
        float s = val >= 0 ? 1.f : -1.f;
        Frame f = Skeleton();
        f.part[1].idx = 20;   // the torch arm, with hands 24 and 25 below it
        f.part[2].idx = 24;
        // Slots 3 and 4 are overwritten with copies of the hand and the root, which removes the
        // loop and gives the second hand the same parent, part 1.
        f.part[3] = f.part[2];
        f.part[3].idx = 25;
        f.part[4] = f.part[0];
        f.part[4].idx = 18;
        f.part[4].parent = 0;
        f.part[4].drawParentRotationOffset = 0.1f;
        f.UpdateAllDrawChildren(false, nullptr, Frame::ADJUST_IDX_TORCH, val);
        // The arm and its hands get fixed angles that ignore the root's rotation and take just the
        // sign of the value. The hands differ from a quarter turn by 0.2: about 1.371 and -1.771
        // for a positive value.
        EXPECT_NEAR(f.part[1].drawRotation, 1.5707964f * s, 1e-6f);
        EXPECT_NEAR(f.part[2].drawRotation, 1.3707963f * s, 1e-6f);
        EXPECT_NEAR(f.part[3].drawRotation, -1.7707964f * s, 1e-6f);
        // Index 18 keeps its placed rotation and adds one and a half times the value, so 0.4 adds
        // 0.6.
        EXPECT_NEAR(f.part[4].drawRotation, PI / 2 + 0.1f + val * 1.5f, 1e-5f);
    }
    // A hand under anything but the torch arm keeps its placed rotation.
    Frame f = Skeleton();
    // Here the parent has index 14, so the hand gets the ordinary sum of the rotations above it.
    f.part[2].idx = 24;
    f.UpdateAllDrawChildren(false, nullptr, Frame::ADJUST_IDX_TORCH, 0.4f);
    EXPECT_NEAR(f.part[2].drawRotation, PI / 2, 1e-5f);
}

TEST(FramePlacement, RopePartsKeepTheirRotationOnlyOnARope) {
    XTexture sheet;
    sheet.cell.resize(40);
    // The cell number matches the child's part index 14 in Skeleton; that is how the update finds
    // the flags for the part.
    sheet.cell[14].present = true;
    sheet.cell[14].flags = 30;   // a rope segment
    for (bool onRope : {false, true}) {
        Frame f = Skeleton();
        f.UpdateAllDrawChildren(onRope, &sheet, Frame::ADJUST_IDX_NONE, 0);
        // On the rope the child keeps the 0.25 it was given in Skeleton; off it, the same sheet
        // changes nothing and the parent's rotation applies.
        EXPECT_NEAR(f.part[1].drawRotation, onRope ? 0.25f : PI / 2 + 0.5f, 1e-5f) << onRope;
        EXPECT_NEAR(f.part[1].drawLoc.Y, 60, 1e-4f);   // still placed
    }
}

}  // namespace
