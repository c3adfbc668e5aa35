#pragma once
// A character of a one-kind catalog whose definition holds poses made in the
// test, so that trigger points can be fired straight from a pose.
#include <memory>

#include "ParticleFixture.h"
#include "world/character/CharMgr.h"
#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/MonsterCatalog.h"
#include "content/Triggers.h"
#include "world/player/PlayerMgr.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "content/Catalogs.h"

namespace fixture {

class TriggerTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        if (Catalogs::monsterCatalog != &catalog) previousCatalog = Catalogs::monsterCatalog;
        CharDefMgr::Reset();
        SetKinds({"tester"});
        c = &CharMgr::character[1];
        c->exists = true;
        c->monsterIdx = 0;
        c->loc = {100, 200};
        c->face = Character::FACE_LEFT;
        c->playerIdx = -1;
        c->equipment.Reset();
        c->equipment.active = false;
    }
    void TearDown() override {
        Catalogs::monsterCatalog = previousCatalog;
        CharDefMgr::Reset();
        PlayerMgr::Reset();
        ParticleTest::TearDown();
    }
    // A catalog of kinds by name, all bound to definition 0, read back as the game reads it.
    void SetKinds(std::initializer_list<const char*> names) {
        MonsterCatalog made;
        for (const char* n : names) {
            MonsterDef kind;
            kind.name = n;
            made.catalog.push_back(kind);
        }
        RecordWriter w;
        made.Write(w);
        RecordReader r(w.Take(), "kinds");
        ASSERT_TRUE(catalog.Read(r)) << catalog.loadError;
        Catalogs::monsterCatalog = &catalog;
    }
    // Adds a pose and answers its index; each part is (index, x, y, rotation, scaling x, scaling y, flip).
    struct P {
        int idx;
        float x = 0, y = 0, rotation = 0, sx = 1, sy = 1;
        int flip = 0;
    };
    int AddPose(std::initializer_list<P> parts) {
        auto frame = std::make_unique<Frame>();
        for (const P& p : parts) {
            Part& part = frame->part[frame->parts++];
            part.idx = p.idx;
            part.location = {p.x, p.y};
            part.rotation = p.rotation;
            part.scaling = {p.sx, p.sy};
            part.flip = p.flip;
        }
        CharDefMgr::charDefList[0].frame.push_back(std::move(frame));
        return static_cast<int>(CharDefMgr::charDefList[0].frame.size()) - 1;
    }
    static int Trigger(int id) { return CharDef::TRIGGER_IDX + id; }
    // Live particles of a type in a pool, lowest slot first.
    static std::vector<Particle*> Live(int list, int type) {
        std::vector<Particle*> out;
        for (Particle& p : ParticleManager::particleList[list].particle)
            if (p.exists && p.type == type) out.push_back(&p);
        return out;
    }
    MonsterCatalog catalog;
    MonsterCatalog* previousCatalog = nullptr;
    Character* c = nullptr;
};

}  // namespace fixture
