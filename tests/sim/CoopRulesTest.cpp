// The shared-screen rules of a hero's step with a co-op partner: the well,
// crossing between indoors and outdoors, the edges of the shared screen and
// the revive at a shrine's threshold.
#include <gtest/gtest.h>

#include "gfx/ScrollManager.h"
#include "world/player/CoopRules.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

using GSM = GameStateManager;

// Checks how CoopRules::ApplyMove corrects or refuses a step, mostly by calling it directly on
// hand-placed characters. Each test paints areas onto a flat hall, moves one of the two characters
// across a border and reads both positions afterwards. The last test goes through the harness's
// frame loop instead. The players, the co-op index and the scroll are globals, so the fixture sets
// them before a test and puts them back after it.
const std::vector<std::string> HALL = {"..............................", "..............................",
                                       "..............................", "..............................",
                                       "..............................", "..............................",
                                       "..............................", "..............................",
                                       "##############################", "##############################"};

// The harness must be declared before the map reference, which is bound from its world when the
// fixture is built.
struct CoopRules_ : ::testing::Test {
    SimHarness h{HALL, SimWorld::Feet(5, 8)};
    Map& map = *h.world->map;
    Player& coopP = PlayerMgr::player[1];
    // Points into CharMgr's own character array; the fixture does not own it.
    Character* partner = nullptr;

    void SetUp() override {
        const int idx = CharMgr::AddCharacter("hero", SimWorld::Feet(4, 8), Character::FACE_RIGHT, 1,
                                              Character::TEAM_GOOD_GUYS);
        ASSERT_GE(idx, 0);
        partner = &CharMgr::character[size_t(idx)];
        // The link runs both ways: the character names player 1 here, and player 1 names the
        // character through charIdx below.
        partner->SetPlayerIdx(1);
        partner->state = Character::STATE_GROUND;
        coopP.active = true;
        coopP.charIdx = idx;
        GSM::coopPlayerIdx = 1;
        // The whole hall starts as outdoors, so a test paints only the part that differs.
        Areas(0, 30, Map::LAYER_OUTSIDE);
        ScrollManager::scroll = h.Hero().loc;
        ScrollManager::zoom = -11;
        ScrollManager::UpdateCannedValues();
    }
    void TearDown() override {
        // These globals outlive the harness; left set, they would give a later test an active
        // partner whose index belongs to this world.
        GSM::coopPlayerIdx = -1;
        GSM::pvpMode = false;
        coopP.active = false;
        coopP.charIdx = -1;
        ScrollManager::Reset();
    }
    // Paints columns x0 up to but not including x1, in rows 0 to 7 above the solid floor. Areas(6,
    // 30, kind) leaves columns 0 to 5 outdoors, so a step from column 5 to 6 crosses the border.
    void Areas(int x0, int x1, int kind) {
        for (int x = x0; x < x1; x++)
            for (int y = 0; y < 8; y++) map.At(x, y).layer = kind;
    }
    // Steps c from column `from` to the middle of column `to` and applies the rules.
    void Step(Character& c, int from, int to) {
        const Vector2 pLoc = SimWorld::Feet(from, 8);
        // The step is already taken when the rules run; they get the old place and the
        // displacement, and hold a step by moving the character back.
        c.loc = SimWorld::Feet(to, 8);
        CoopRules::ApplyMove(c, pLoc, c.loc - pLoc);
    }
};

TEST_F(CoopRules_, TheMainHeroStaysOutOfTheWellAndRaisesItsFallenPartner) {
    Areas(6, 30, Map::LAYER_WELL);
    partner->hp = 0;
    partner->dyingFrame = 3;
    coopP.playerInv.active = true;
    Step(h.Hero(), 5, 6);
    EXPECT_EQ(h.Hero().loc, SimWorld::Feet(5, 8)) << "the well is the partner's way alone";
    EXPECT_EQ(partner->dyingFrame, 0);
    EXPECT_GT(partner->hp, 0);
    EXPECT_EQ(partner->anim.animName, "rescuedgetup");
    EXPECT_EQ(partner->loc, h.Hero().loc);
    EXPECT_FALSE(coopP.playerInv.active);
}

TEST_F(CoopRules_, CrossingIndoorsBringsThePartnerOrHoldsTheStep) {
    Areas(6, 30, Map::LAYER_DUNGEON);
    // mainStays and partnerJoins are read only when the main hero moves; the partner's own case
    // just expects him back at column 5.
    struct Case {
        const char* what;
        bool mainMoves, pvp, partnerGrabbing, mainStays, partnerJoins;
    } cases[] = {
        {"main crosses: the partner comes along", true, false, false, false, true},
        {"main crosses while the partner holds someone: main stays", true, false, true, true, false},
        {"enemies: whoever crosses stays", true, true, false, true, false},
        {"the partner may not cross away from the main hero", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case may move both characters, so they are placed anew. The partner waits at column
        // 2, away from the crossing, so sharing the hero's place can only mean he was brought.
        h.Hero().loc = SimWorld::Feet(5, 8);
        partner->loc = SimWorld::Feet(2, 8);
        partner->grabbing = c.partnerGrabbing ? 0 : -1;
        GSM::pvpMode = c.pvp;
        if (c.mainMoves) {
            Step(h.Hero(), 5, 6);
            EXPECT_EQ(h.Hero().loc == SimWorld::Feet(5, 8), c.mainStays);
            EXPECT_EQ(partner->loc == h.Hero().loc, c.partnerJoins);
        } else {
            Step(*partner, 5, 6);
            EXPECT_EQ(partner->loc, SimWorld::Feet(5, 8));
        }
    }
    partner->grabbing = -1;
}

TEST_F(CoopRules_, NobodyStepsOffTheSharedScreen) {
    const float edge = ScrollManager::GetRealLoc(Vector2{ScrollManager::screenSize.X * 0.99f, 0}, 1).X;
    const Vector2 before{edge - 2, SimWorld::Feet(0, 8).Y};
    // He starts 2 px inside the edge, so a 6 px step ends 4 px beyond it and must be undone in
    // full.
    partner->loc = before + Vector2{6, 0};
    CoopRules::ApplyMove(*partner, before, {6, 0});
    EXPECT_EQ(partner->loc.X, before.X);
    partner->loc = before + Vector2{-6, 0};   // back toward the middle is fine
    CoopRules::ApplyMove(*partner, before, {-6, 0});
    EXPECT_EQ(partner->loc.X, before.X - 6);
}

TEST_F(CoopRules_, EnteringAShrineRevivesAPartnerDownForOverASecond) {
    Areas(6, 30, Map::LAYER_ALDRENE);
    partner->hp = 0;
    partner->dyingFrame = 0.5f;
    Step(h.Hero(), 5, 6);
    EXPECT_EQ(partner->dyingFrame, 0.5f) << "just fallen: not yet";
    partner->dyingFrame = 1.5f;
    // Step starts again from column 5, so this is a second entry, now with the partner down for
    // 1.5 instead of 0.5.
    Step(h.Hero(), 5, 6);
    EXPECT_EQ(partner->dyingFrame, 0);
    EXPECT_EQ(partner->anim.animName, "rescuedgetup");
    EXPECT_NEAR(partner->loc.X, h.Hero().loc.X, 0.01f);
    // Rows are 32 px high, so the top of the floor at row 8 lies at 256.
    EXPECT_NEAR(partner->loc.Y, 256, 0.01f) << "on the ground below";
}

// The rules run inside the movement: running into the dungeon brings the partner.
TEST_F(CoopRules_, TheMovementAppliesThem) {
    // The dungeon begins at column 7, x 448, beyond both starting places at columns 5 and 4.
    Areas(7, 30, Map::LAYER_DUNGEON);
    h.Run(60, {{0, 60, RUN_RIGHT}});
    EXPECT_GT(h.Hero().loc.X, 7 * 64);
    EXPECT_GT(partner->loc.X, 7 * 64) << "brought along into the dungeon";
}

}  // namespace
