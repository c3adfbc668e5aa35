#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "core/RecordReader.h"

// The hero's body as the content tool builds it: the kind "hero" names its
// definition, which must hold every animation the character code asks for,
// with the scripts that move it and the trigger points that make it hit.

namespace {

using SCP = ScriptCommandParser;

bool ReadDef(const std::string& name, CharDef& def) {
    ScriptCommandParser::Init();
    std::string path = "character/data/" + name + ".zsx";
    RecordReader r = RecordReader::FromFile("Content/" + path, path);
    bool ok = def.Read(r);
    EXPECT_TRUE(ok) << name << ": " << r.Error();
    return ok;
}

// The hero kind's definition, read from the built content.
const CharDef& HeroDef() {
    static CharDef def;
    static bool loaded = false;
    if (!loaded) {
        MonsterCatalog catalog;
        RecordReader r = RecordReader::FromFile(std::string("Content/") + MonsterCatalog::MONSTERS_PATH,
                                                MonsterCatalog::MONSTERS_PATH);
        EXPECT_TRUE(catalog.Read(r)) << catalog.loadError;
        const MonsterDef* hero = catalog.Get(catalog.GetIdxFromString("hero"));
        EXPECT_NE(hero, nullptr);
        EXPECT_EQ(hero ? hero->def : "", "skin");
        ReadDef(hero ? hero->def : "skin", def);
        loaded = true;
    }
    return def;
}

const Frame& Pose(const CharDef& def, int f) { return *def.frame[f]; }

const Animation* Anim(const CharDef& def, const std::string& name) {
    int slot = def.FindAnimation(name);
    return slot >= 0 ? def.animation[slot].get() : nullptr;
}

std::vector<ScriptCommand> Commands(const Animation& a) {
    std::vector<ScriptCommand> out;
    for (int k = 0; k < a.keyFrames; ++k)
        for (const ScriptCommand& c : a.keyFrame[k].GetScriptCommandArray())
            if (!c.IsEmpty())
                out.push_back(c);
    return out;
}

std::set<int> TriggerIds(const CharDef& def, const Animation& a) {
    std::set<int> ids;
    for (int k = 0; k < a.keyFrames; ++k) {
        int f = a.keyFrame[k].frameRef;
        if (!def.HasFrame(f))
            continue;
        const Frame& pose = Pose(def, f);
        for (int i = 0; i < pose.parts; ++i)
            if (pose.part[i].idx >= CharDef::TRIGGER_IDX && pose.part[i].idx < CharDef::ACTOR_IDX)
                ids.insert(pose.part[i].idx - CharDef::TRIGGER_IDX);
    }
    return ids;
}

}  // namespace

TEST(HeroRig, HoldsEveryAnimationTheHeroAsksFor) {
    const CharDef& def = HeroDef();
    const char* names[] = {
        "idle", "walk", "walkstart", "walkend", "walkrun", "runwalk", "run", "runstart", "runend", "orun",
        "orunstart", "orunend", "landrun", "jump", "fly", "land", "hardland", "heavyland", "blockland", "lroll",
        "roll", "mroll", "froll", "dodge", "ladder", "ladderon", "ladderup", "ladderdown", "ladderupon",
        "ladderupoff", "ladderoff", "slidedstart", "slided", "slidedoff", "rearm", "ledge", "ledgeup", "lledge",
        "mledge", "mledgeup", "blockin", "block", "blockout", "blockadv", "blockret", "blockabs", "parry",
        "shieldsmash", "dblockin", "dblock", "dblockout", "dparry", "attack", "strong", "fatk", "fstrong",
        "fstrongland", "punch", "strongpunch", "fpunch", "hit", "stagger", "fhit", "jhit", "jmid", "jfall",
        "jlift", "hitland", "hitlanddie", "die", "pray", "prayout", "nidle", "nrun", "dattack", "hidle",
        "hattack", "hdattack", "djump", "dfly", "torch",
    };
    for (const char* name : names)
        EXPECT_TRUE(def.GetHasAnimation(name)) << name;
}

// Movement the character code leaves to the scripts: the launch of a jump,
// the stamina, invulnerability and slide of a roll, the rung steps of ladders,
// the combo windows, charges, plunges and the chains back to standing.
TEST(HeroRig, ScriptsCarryTheMovement) {
    const CharDef& def = HeroDef();
    struct Expect {
        const char* anim;
        int command;
        const char* text;   // expected text parameter, or nullptr
    };
    const Expect table[] = {
        {"jump", SCP::COMMAND_JUMPBURN, nullptr},
        {"jump", SCP::COMMAND_SETJUMP, nullptr},
        {"jump", SCP::COMMAND_SETANIM, "fly"},
        {"lroll", SCP::COMMAND_ROLLBURN, nullptr},
        {"roll", SCP::COMMAND_ROLLBURN, nullptr},
        {"mroll", SCP::COMMAND_ROLLBURN, nullptr},
        {"froll", SCP::COMMAND_ROLLBURN, nullptr},
        {"roll", SCP::COMMAND_ETHEREAL, nullptr},
        {"roll", SCP::COMMAND_SOLID, nullptr},
        {"roll", SCP::COMMAND_SLIDE, nullptr},
        {"roll", SCP::COMMAND_SETANIM, "idle"},
        {"dodge", SCP::COMMAND_DODGEBURN, nullptr},
        {"dodge", SCP::COMMAND_BACKUP, nullptr},
        {"ladderon", SCP::COMMAND_SETANIM, "ladder"},
        {"ladderup", SCP::COMMAND_LADDERUP, nullptr},
        {"ladderdown", SCP::COMMAND_LADDERDOWN, nullptr},
        {"slided", SCP::COMMAND_LADDERDOWN, nullptr},
        {"ladderupoff", SCP::COMMAND_LADDER_UP_OFF, nullptr},
        {"ladderoff", SCP::COMMAND_LADDER_DOWN_OFF, nullptr},
        {"ladderupon", SCP::COMMAND_ONLADDERDOWN, nullptr},
        {"ledge", SCP::COMMAND_SETANIM, "idle"},
        {"blockin", SCP::COMMAND_SETANIM, "block"},
        {"blockabs", SCP::COMMAND_SETANIM, "block"},
        {"attack", SCP::COMMAND_SETATKGOTO, nullptr},
        {"punch", SCP::COMMAND_SETATKGOTO, nullptr},
        {"strong", SCP::COMMAND_STRONG_CHARGE, nullptr},
        {"fatk", SCP::COMMAND_AIR_COMBO, nullptr},
        {"fatk", SCP::COMMAND_SETANIM, "fly"},
        {"fstrong", SCP::COMMAND_SETFALL, nullptr},
        {"fstrong", SCP::COMMAND_GOTOFRAME, nullptr},
        {"land", SCP::COMMAND_SETANIM, "idle"},
        {"hardland", SCP::COMMAND_SETANIM, "idle"},
        {"hit", SCP::COMMAND_SETANIM, "idle"},
        {"stagger", SCP::COMMAND_SETANIM, "idle"},
        {"hitland", SCP::COMMAND_SETANIM, "idle"},
        {"prayout", SCP::COMMAND_SETANIM, "idle"},
        {"pray", SCP::COMMAND_GOTOFRAME, nullptr},
    };
    for (const Expect& e : table) {
        const Animation* a = Anim(def, e.anim);
        ASSERT_NE(a, nullptr) << e.anim;
        bool found = false;
        for (const ScriptCommand& c : Commands(*a))
            found |= c.command == e.command && (!e.text || c.sParam == e.text);
        EXPECT_TRUE(found) << e.anim << " lacks \"" << SCP::command[e.command].text << (e.text ? " " : "")
                           << (e.text ? e.text : "") << "\"";
    }
    // The launch and the slides push the right way.
    for (const ScriptCommand& c : Commands(*Anim(def, "jump"))) {
        if (c.command == SCP::COMMAND_SETJUMP) {
            EXPECT_GE(c.iParam, 800) << "a jump must clear a ledge 110 px up";
        }
    }
    for (const char* roll : {"lroll", "roll", "mroll", "froll"}) {
        for (const ScriptCommand& c : Commands(*Anim(def, roll))) {
            if (c.command == SCP::COMMAND_SLIDE) {
                EXPECT_GT(c.iParam, 0) << roll;
            }
        }
    }
}

TEST(HeroRig, AttacksCarryTheirTriggerPoints) {
    const CharDef& def = HeroDef();
    struct Expect {
        const char* anim;
        int trigger;
    };
    const Expect table[] = {
        {"attack", Triggers::TRIGGER_SLASH_SWORD},
        {"attack", Triggers::TRIGGER_SLASHBACK_SWORD},
        {"strong", Triggers::TRIGGER_STRONG_SWORD},
        {"fatk", Triggers::TRIGGER_SLASH_SWORD},
        {"fstrong", Triggers::TRIGGER_STRONG_SWORD},
        {"fstrongland", Triggers::TRIGGER_SLAM_SWORD},
        {"punch", Triggers::TRIGGER_PUNCH},
        {"strongpunch", Triggers::TRIGGER_STRONG_PUNCH},
        {"fpunch", Triggers::TRIGGER_PUNCH},
        {"shieldsmash", Triggers::TRIGGER_SHIELD_SMASH},
        {"dattack", Triggers::TRIGGER_SLASH_SWORD},
        {"hdattack", Triggers::TRIGGER_SLASH_HALBERD},
        {"dhstrong", Triggers::TRIGGER_STRONG_HALBERD},
        {"run", Triggers::TRIGGER_STEP},
        {"walk", Triggers::TRIGGER_MINISTEP},
    };
    for (const Expect& e : table) {
        const Animation* a = Anim(def, e.anim);
        ASSERT_NE(a, nullptr) << e.anim;
        EXPECT_TRUE(TriggerIds(def, *a).count(e.trigger)) << e.anim << " lacks " << Triggers::GetName(e.trigger);
    }
    // A forward swing: the trigger's scaling points ahead of a body authored
    // facing left (negative x), and its y keeps the hit direction (positive).
    const Frame& swing = Pose(def, Anim(def, "attack")->keyFrame[1].frameRef);
    bool seen = false;
    for (int i = 0; i < swing.parts; ++i)
        if (swing.part[i].idx == CharDef::TRIGGER_IDX + Triggers::TRIGGER_SLASH_SWORD) {
            seen = true;
            EXPECT_LT(swing.part[i].scaling.X, 0);
            EXPECT_GT(swing.part[i].scaling.Y, 0);
            EXPECT_LT(swing.part[i].location.X, 0) << "the blade strikes in front of the body";
        }
    EXPECT_TRUE(seen) << "the slash fires at the end of keyframe 1";
}

// Faults the game would meet at run time: a keyframe without a pose, a jump
// past the end of its animation, a chain to a name the body lacks.
TEST(HeroRig, KeyframesPosesAndJumpsStayInsideTheDefinition) {
    const CharDef& def = HeroDef();
    for (int s = 0; s < CharDef::ANIM_MAX; ++s) {
        const Animation* a = def.animation[s].get();
        if (!a)
            continue;
        ASSERT_GT(a->keyFrames, 0) << a->name;
        for (int k = 0; k < a->keyFrames; ++k) {
            const KeyFrame& kf = a->keyFrame[k];
            EXPECT_TRUE(def.HasFrame(kf.frameRef)) << a->name << " keyframe " << k;
            EXPECT_GT(kf.duration, 0) << a->name << " keyframe " << k;
            for (const ScriptCommand& c : kf.GetScriptCommandArray()) {
                if (c.command == SCP::COMMAND_SETANIM) {
                    EXPECT_TRUE(def.GetHasAnimation(c.sParam)) << a->name << " chains to " << c.sParam;
                }
                // A script jump continues after its target, a window jump at it.
                if (c.command == SCP::COMMAND_GOTOFRAME || c.command == SCP::COMMAND_SETATKGOTO) {
                    EXPECT_LT(c.iParam + (c.command == SCP::COMMAND_GOTOFRAME ? 1 : 0), a->keyFrames) << a->name;
                }
            }
        }
    }
}

// A blending keyframe moves each part toward the same part of the next pose;
// poses that disagree on what a slot holds make limbs jump instead.
TEST(HeroRig, BlendingKeyframesMeetMatchingPoses) {
    const CharDef& def = HeroDef();
    for (int s = 0; s < CharDef::ANIM_MAX; ++s) {
        const Animation* a = def.animation[s].get();
        if (!a)
            continue;
        for (int k = 0; k < a->keyFrames; ++k) {
            if (!a->keyFrame[k].lerp)
                continue;
            int next = k + 1 < a->keyFrames ? k + 1 : 0;
            const Frame& from = Pose(def, a->keyFrame[k].frameRef);
            const Frame& to = Pose(def, a->keyFrame[next].frameRef);
            // Trigger points and swing trails follow the body in either pose; the
            // body, weapon and shield parts must pair up slot by slot.
            auto bodyParts = [](const Frame& p) {
                int n = 0;
                while (n < p.parts && p.part[n].idx < CharDef::TRIGGER_IDX &&
                       !(p.part[n].idx >= CharDef::WEAP_IDX + CharDef::SWOOSH_1 &&
                         p.part[n].idx <= CharDef::WEAP_IDX + CharDef::SWOOSH_4))
                    ++n;
                return n;
            };
            bool same = bodyParts(from) == bodyParts(to);
            for (int i = 0; same && i < bodyParts(from); ++i)
                same = Frame::CanLerp(from, to, i);
            EXPECT_TRUE(same) << a->name << " keyframe " << k << " blends into a pose of other parts";
        }
    }
}

// Drawing places a child part from its parent's pose and the stored offsets;
// those must land where the stored location says, or limbs come apart.
TEST(HeroRig, PosesAreWholeBodiesStandingOnTheirFeet) {
    const CharDef& def = HeroDef();
    for (int f = 0; f < def.FrameCount(); ++f) {
        if (!def.HasFrame(f))
            continue;
        const Frame& pose = Pose(def, f);
        for (int i = 0; i < pose.parts; ++i) {
            const Part& p = pose.part[i];
            if (p.parent < 0)
                continue;
            ASSERT_LT(p.parent, i);
            const Part& q = pose.part[p.parent];
            float c = std::cos(q.rotation), s = std::sin(q.rotation);
            Vector2 at(q.location.X + c * p.parentLocOffset.X - s * p.parentLocOffset.Y,
                       q.location.Y + s * p.parentLocOffset.X + c * p.parentLocOffset.Y);
            EXPECT_NEAR(at.X, p.location.X, 0.01f) << "frame " << f << " part " << i;
            EXPECT_NEAR(at.Y, p.location.Y, 0.01f) << "frame " << f << " part " << i;
            EXPECT_NEAR(q.rotation + p.parentRotationOffset, p.rotation, 0.001f) << "frame " << f << " part " << i;
        }
    }
    // Standing: the feet at the origin's height, the head a body's height above.
    const Frame& stand = Pose(def, Anim(def, "idle")->keyFrame[0].frameRef);
    float top = 0, bottom = -1000;
    for (int i = 0; i < stand.parts; ++i)
        if (stand.part[i].idx < CharDef::BODY_MAX) {
            top = std::min(top, stand.part[i].location.Y);
            bottom = std::max(bottom, stand.part[i].location.Y);
        }
    EXPECT_LT(top, -100);
    EXPECT_GT(bottom, -12);
    EXPECT_LE(bottom, 0);
}

// Every other definition is still a valid file that can stand idle.
TEST(HeroRig, EveryDefinitionLoads) {
    for (int i = 0; i < CharDefMgr::TOTAL_DEFS; ++i) {
        CharDef def;
        std::string name(CharDefMgr::defName[i]);
        if (ReadDef(name, def)) {
            EXPECT_EQ(def.path, name);
            EXPECT_TRUE(def.GetHasAnimation("idle")) << name;
        }
    }
}

// "rescued": the fallen body lies on its back with its hands over its head,
// and each pose places the rescuer (part 2000 + its pose), behind the body,
// standing on the ground, its hands at the body's hands; the rescuer's next
// pose exists too, for the blend between keys.
TEST(HeroRig, TheRescuedPosePlacesTheRescuerAtTheHands) {
    const CharDef& def = HeroDef();
    const Animation* a = Anim(def, "rescued");
    ASSERT_NE(a, nullptr);
    ASSERT_GE(a->keyFrames, 2);
    auto hands = [](const Frame& f) {
        Vector2 sum;
        int n = 0;
        for (int i = 0; i < f.parts; ++i)
            if (f.part[i].idx == 22 || f.part[i].idx == 28) {
                sum = sum + f.part[i].location;
                n++;
            }
        EXPECT_EQ(n, 2);
        return n ? sum * (1.0f / n) : sum;
    };
    for (int k = 0; k < a->keyFrames; ++k) {
        SCOPED_TRACE(k);
        const int f = a->keyFrame[k].frameRef;
        ASSERT_TRUE(def.HasFrame(f));
        const Frame& body = Pose(def, f);
        ASSERT_GT(body.parts, 0);
        const Part& grab = body.part[0];
        ASSERT_GE(grab.idx, CharDef::ACTOR_IDX) << "the rescuer is drawn first, behind the body";
        const int held = grab.idx - CharDef::ACTOR_IDX;
        ASSERT_TRUE(def.HasFrame(held));
        ASSERT_TRUE(def.HasFrame(held + 1));
        EXPECT_FLOAT_EQ(grab.location.Y, 0) << "the rescuer stands on the ground";
        const Vector2 mine = hands(body), theirs = grab.location + hands(Pose(def, held));
        EXPECT_LT(std::fabs(mine.X - theirs.X), 14) << mine.X << " " << theirs.X;
        EXPECT_LT(std::fabs(mine.Y - theirs.Y), 14) << mine.Y << " " << theirs.Y;
        // Lying down: the head is no higher than 30 px above the feet.
        for (int i = 0; i < body.parts; ++i)
            if (body.part[i].idx == 0) { EXPECT_GT(body.part[i].location.Y, -30); }
    }
}
