// The first minutes once more: a new game begun while a death is still under
// way starts clean, and the hall's residents keep to their stalls after a
// saved game is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/Rand.h"
#include "world/character/CharMgr.h"
#include "world/game/CamMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "menu/CharSaveList.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "shell/NewGameManager.h"
#include "support/ScenarioFixture.h"

namespace {

using GSM = GameStateManager;

class FirstMinutes2 : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }
    Player& P() { return PlayerMgr::player[0]; }

    // Drops the hero onto the spikes of the hall pit (columns 68-71 under the
    // floor) and runs until the death screen shows.
    void DieInThePit() {
        hero->loc = Vector2{70 * 64.f, 154 * float(Map::CELL_H)};
        hero->traj = {};
        hero->state = Character::STATE_AIR;
        for (int i = 0; i < 60 * 10 && GSM::uberDeadFrame < 1; i++) Frames(1);
        ASSERT_GE(GSM::uberDeadFrame, 1.f) << "the death screen shows";
    }
};

// A new game started while the death screen of the game before still shows
// (or while its rescue runs) carries none of it: no death screen, no death
// words, no rescue clock, and the next death shows its screen afresh.
TEST_F(FirstMinutes2, ANewGameBegunDuringADeathStartsClean) {
    for (int wait : {0, 60 * 4}) {
        StartNewGame();
        ASSERT_NO_FATAL_FAILURE(DieInThePit());
        Frames(wait);
        StartNewGame();
        Frames(60);
        EXPECT_EQ(GSM::uberDeadFrame, 0.f) << wait;
        EXPECT_TRUE(GSM::obliteratedStr.empty()) << wait;
        EXPECT_LE(P().respawnFrame, 0.f) << wait;
        EXPECT_GT(hero->hp, 0.f) << wait;
        EXPECT_LT(hero->grabbedBy, 0) << wait;
        EXPECT_NE(hero->anim.animName, "rescued") << wait;
        ASSERT_NO_FATAL_FAILURE(DieInThePit());
        EXPECT_FALSE(GSM::obliteratedStr.empty()) << wait << ": the second death has its words";
    }
}

// A new game plays out alike whatever the game before it left: after
// different play (a run east through the hall, a walk west) the next new
// game puts the hero in the same slot with a fresh camera on him, and its
// first seconds draw the world's dice alike.
TEST_F(FirstMinutes2, ANewGamePlaysAlikeWhateverCameBefore) {
    struct Start {
        int heroSlot;
        float lookAhead;
        int arena;
        double dice;
    };
    auto after = [&](Keys k, int frames) {
        InputState::keyboard.SetKey(k, true);
        Frames(frames);
        InputState::Reset();
        StartNewGame();
        const CamMgr& cam = P().camMgr;
        Start s{hero->ID, cam.xOut, cam.prevArena, 0};
        Frames(60 * 3);
        s.dice = Rand::NextDouble();
        return s;
    };
    const Start a = after(Keys::D, 60 * 4), b = after(Keys::A, 60);
    EXPECT_EQ(a.heroSlot, b.heroSlot);
    EXPECT_EQ(a.lookAhead, b.lookAhead);
    EXPECT_EQ(a.arena, -1);
    EXPECT_EQ(b.arena, -1);
    EXPECT_EQ(a.dice, b.dice) << "the world's dice after three seconds of each new game";
}

// After a rest at the hall's statue and a load of that save, every resident
// of the hall's Aldrene comes to its stall and stays there; one moved off it
// (a shove, a slide) walks back and stops, rather than running past it and
// back for good.
TEST_F(FirstMinutes2, TheHallResidentsKeepToTheirStallsAfterALoad) {
    Player& p = P();
    Aldrene* hall = AldreneMgr::Get(AldreneMgr::GetAldreneAt(Vector2{3377, 4940}));
    ASSERT_NE(hall, nullptr);
    hero->loc = Vector2{3377, 4960};
    Frames(2);
    hall->RestAtStatue(&p);
    WaitForStorage();
    CharSaveList::instance->Init(&p);
    WaitForStorage();
    ASSERT_TRUE(NewGameManager::LoadGame(&p, p.dataIdx));
    hero = p.GetCharacter();
    Frames(60 * 8);   // they walk in from the Aldrene's edge
    auto residents = [&] {
        std::vector<std::pair<Character*, float>> r;   // the character and its stall's x
        for (int s = 0; s < Aldrene::BASE_CHARS; s++)
            if (hall->merchant[s] != Aldrene::MERCHANT_OFF)
                r.emplace_back(CharMgr::Get(hall->aldreneChar[s].charIdx), hall->GetPilgrimLoc(s).X);
        return r;
    };
    ASSERT_GE(residents().size(), 2u) << "the hall's priest and merchant";
    for (float shove : {0.f, 60.f, -60.f}) {
        for (auto [r, x] : residents()) {
            ASSERT_NE(r, nullptr) << shove;
            r->loc.X = x + shove;
        }
        Frames(60 * 4);
        std::vector<float> at;
        for (auto [r, x] : residents()) at.push_back(r->loc.X);
        Frames(60 * 3);
        size_t i = 0;
        for (auto [r, x] : residents()) {
            EXPECT_LT(std::fabs(r->loc.X - x), 64.f) << "shoved " << shove << " from the stall at " << x;
            EXPECT_NEAR(r->loc.X, at[i++], 2.f) << "shoved " << shove << ": it keeps moving about its stall";
        }
    }
}

}  // namespace
