#pragma once
// A few character kinds and small animation definitions built in memory, the
// monster catalog written and read back through its real reader, and the
// pool on top: enough to play animations, scripts and key flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/CharDefMgr.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "input/InputMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace charfix {

constexpr float STEP = 1.0f / 60.0f;

// One keyframe as a test writes it.
struct KF {
    int frameRef = 0;
    int duration = 6;
    std::vector<std::string> script = {};
    bool lerp = false;
};

inline void AddAnim(CharDef& d, const std::string& name, const std::vector<KF>& kfs) {
    int slot = 0;
    while (d.animation[slot]) slot++;
    auto a = std::make_unique<Animation>();
    a->name = name;
    for (size_t i = 0; i < kfs.size(); i++) {
        KeyFrame& k = a->keyFrame[i];
        k.frameRef = kfs[i].frameRef;
        k.duration = kfs[i].duration;
        k.lerp = kfs[i].lerp;
        for (size_t s = 0; s < kfs[i].script.size(); s++) EXPECT_TRUE(k.SetScript(int(s), kfs[i].script[s]));
    }
    a->keyFrames = int(kfs.size());
    d.animation[slot] = std::move(a);
}

inline void AddPoses(CharDef& d, int n) {
    d.frame.clear();
    for (int i = 0; i < n; i++) d.frame.push_back(std::make_unique<Frame>());
}

// Pose `pose` holds one trigger point.
inline void AddTrigger(CharDef& d, int pose, int trigger) {
    Frame& f = *d.frame[pose];
    f.part[f.parts].idx = CharDef::TRIGGER_IDX + trigger;
    f.parts++;
}

// The hero's body: the animations the playback, mapping and script tests use.
inline void BuildSkin(CharDef& d) {
    d.path = "skin";
    AddPoses(d, 6);
    AddTrigger(d, 4, 0);    // a light slash
    AddTrigger(d, 5, 60);   // not a blow
    AddAnim(d, "swing", {{0, 6}, {5, 6}, {4, 6}, {0, 6}});
    AddAnim(d, "feint", {{0, 6}, {1, 6, {"gotoframe 0"}}, {4, 6}});
    AddAnim(d, "idle", {{0, 10}, {1, 10}});
    AddAnim(d, "fly", {{0, 10}});
    AddAnim(d, "land", {{0, 6}});
    AddAnim(d, "walkstart", {{0, 3}});
    AddAnim(d, "walk", {{0, 6}, {1, 6}});
    AddAnim(d, "run", {{0, 6, {"slide 300"}}, {1, 6}});
    AddAnim(d, "jmid", {{0, 3}});
    AddAnim(d, "jfall", {{0, 10}});
    AddAnim(d, "roll", {{0, 6}, {1, 6}});
    AddAnim(d, "die", {{0, 6}, {1, 6}, {2, 6}});
    AddAnim(d, "attack", {{0, 6, {"setatkgoto 3"}}, {1, 6}, {2, 6}, {3, 6}, {4, 6}});
    AddAnim(d, "strongcharge", {{0, 6, {"atkcharge"}}, {1, 6}});
    AddAnim(d, "jumper", {{0, 5}, {1, 5, {"gotoframe 3"}}, {2, 5}, {3, 5}, {4, 5}, {0, 5}});
    AddAnim(d, "startjumper", {{0, 5, {"gotoframe 3"}}, {1, 5}, {2, 5}, {3, 5}, {4, 5}});
    AddAnim(d, "handoff", {{0, 5}, {1, 5, {"setanim walk", "slide 50"}}, {2, 5}});
    AddAnim(d, "starthandoff", {{0, 5, {"setanim run"}}, {1, 5}});
    AddAnim(d, "loopa", {{0, 5, {"setanim loopb"}}});
    AddAnim(d, "loopb", {{0, 5, {"setanim loopa"}}});
    AddAnim(d, "sway", {{0, 6, {"slide 200"}}, {1, 6}});
    AddAnim(d, "fatk", {{0, 6}});
    AddAnim(d, "doomed", {{0, 6}, {1, 6, {"killme"}}, {2, 6}});
    AddAnim(d, "mash", {{0, 5, {"setmashthreshgoto 2"}}, {1, 60}, {2, 5}, {3, 5}});
}

inline void BuildBeast(CharDef& d) {
    d.path = "beast";
    AddPoses(d, 2);
    AddAnim(d, "crouch", {{0, 10}});
    AddAnim(d, "bite", {{0, 6}});
    AddAnim(d, "prowl", {{0, 6}});
    AddAnim(d, "fly", {{0, 10}});
    AddAnim(d, "wake", {{0, 6}});
    AddAnim(d, "impaled", {{0, 6}});
    AddAnim(d, "bighit", {{0, 6}});
}

// A body with neither "idle" nor "fly".
inline void BuildDummy(CharDef& d) {
    d.path = "dummy";
    AddPoses(d, 1);
    AddAnim(d, "spin", {{0, 10}});
}

inline MonsterDef Kind(const std::string& name, const std::string& def, int type) {
    MonsterDef m;
    m.name = name;
    m.def = def;
    m.type = type;
    m.hp = 100;
    return m;
}

class CharFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Game1::Reset();
        InputState::Reset();
        InputMgr::Init();
        ScriptCommandParser::Init();
        Rand::Reset();
        PlayerMgr::Init();
        CharMgr::Init();
        GameStateManager::activeFocus = true;
        GameClock::frameTime = GameClock::realTime = STEP;
        BuildSkin(CharDefMgr::charDefList[0]);
        BuildBeast(CharDefMgr::charDefList[1]);
        BuildDummy(CharDefMgr::charDefList[2]);

        MonsterCatalog written;
        written.catalog.push_back(Kind("hero", "skin", MonsterDef::TYPE_NPC));
        MonsterDef beast = Kind("beast", "beast", MonsterDef::TYPE_MONSTER);
        beast.attackAnim = "bite";
        beast.idleAnim = "crouch";
        beast.runAnim = "prowl";
        beast.jabSnd = "grunt";
        written.catalog.push_back(beast);
        written.catalog.push_back(Kind("dummy", "dummy", MonsterDef::TYPE_MONSTER));
        RecordWriter w;
        written.Write(w);
        RecordReader r(w.Bytes(), "monsters.zox");
        ASSERT_TRUE(catalog.Read(r)) << catalog.loadError;
        catalog.Bind(CharDefMgr::GetPaths(), std::vector<bool>(CharDefMgr::TOTAL_DEFS, false));
        savedCatalog = Catalogs::monsterCatalog;
        Catalogs::monsterCatalog = &catalog;
    }
    void TearDown() override {
        Catalogs::monsterCatalog = savedCatalog;
        CharDefMgr::Reset();
        ScriptCommandParser::Reset();
        InputMgr::Reset();
        InputState::Reset();
        Game1::Reset();
    }

    // A character of the kind in a free slot, standing on the ground. Its
    // equipment is put away, so it plays the names it is asked for as they
    // stand (the stance tables are tested on their own).
    Character& Spawn(const std::string& kind = "hero", Vector2 loc = {100, 100}) {
        int idx = CharMgr::AddCharacter(kind, loc, Character::FACE_RIGHT, -1, Character::TEAM_BAD_GUYS);
        EXPECT_GE(idx, 0);
        Character& c = CharMgr::character[idx < 0 ? 127 : idx];
        c.state = Character::STATE_GROUND;
        c.equipment.active = false;
        return c;
    }
    // Advances the animation alone for `frames` frames.
    static void Play(Character& c, int frames = 1, float dt = STEP) {
        for (int i = 0; i < frames; i++) c.anim.Update(dt, false);
    }

    MonsterCatalog catalog;
    MonsterCatalog* savedCatalog = nullptr;   // a catalog another fixture of the process loaded
};

}  // namespace charfix
