// Every ladder of the sample world, found on the loaded grid as the world
// starts and once every sequence has played (a ladder kicked down, a gate
// opened), climbed down with the keys to each of its stops (a floor's step
// across it, and its foot) from the stop above: he comes to stand on the
// stop, with down held to the end or let go on the last rung, and walks off
// it either way, down held still or not, to end standing on a floor, never
// inside the rock under it. The game runs as a fast machine runs it (an
// update and a draw a frame) and as a slow one does (five updates to a drawn
// frame, the keys read only between them). And down the undercroft's ladder
// from its head, one press of S a floor let go on the last rung, each stop
// sets him on the floor's plank, from which D walks him into its hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/ScenarioFixture.h"
#include "world/character/CharCols.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/Sequence.h"

namespace {

constexpr float CELL_W = 64, CELL_H = 32;

// Does a standing body fit over the point, feet on the floor at its height?
bool Room(float x, float floorY) {
    for (float up : {16.f, 48.f, 72.f})
        if (CharCols::TestCol({x, floorY - up}, false, 0)) return false;
    return true;
}

// A ladder on the live grid: a column's run of rungs and of the floors'
// steps across them, from its top row to its foot (the first row under it
// that is neither).
struct LadderRun {
    int column = 0, top = 0, foot = 0, code = 0;
    // The row a climber stands on to climb on from above (a capping step's,
    // or the floor's beside an open top), or -1 when there is none.
    int head = -1;
    bool capped = false;
    std::vector<int> stops;   // the rows of the steps across it, then its foot's, from the top down
    // The column a climber steps off into at the top, beside the ladder.
    int Side() const { return code == Map::COL_LADDER_RIGHT ? column + 1 : column - 1; }
    std::string Name() const {
        return "the ladder in column " + std::to_string(column) + ", rows " + std::to_string(top) + "-" +
               std::to_string(foot - 1);
    }
};

std::vector<LadderRun> Ladders() {
    const Map& m = *MapMgr::map;
    std::vector<LadderRun> out;
    for (int x = 1; x + 1 < m.xUnits; x++)
        for (int y = 1; y < m.yUnits; y++) {
            if (!CharCols::IsLadder(m.GetCol(x, y))) continue;
            LadderRun l;
            l.column = x;
            l.top = y;
            l.code = m.GetCol(x, y);
            for (; y < m.yUnits && CharCols::IsClimbable({CELL_W * float(x) + 32, CELL_H * float(y) + 16}); y++)
                if (m.GetCol(x, y) == Map::COL_LEDGE) l.stops.push_back(y);
            l.foot = y;
            l.stops.push_back(y);
            l.capped = m.GetCol(x, l.top - 1) == Map::COL_LEDGE;
            const float sideX = CELL_W * float(l.Side()) + 32, topY = CELL_H * float(l.top);
            if (l.capped)
                l.head = l.top - 1;
            else if (std::fabs(CharCols::GetGround({sideX, topY - 8}) - topY) < 1 && Room(sideX, topY))
                l.head = l.top;
            out.push_back(l);
        }
    return out;
}

// How he comes down to a stop: down held through the stop and the walk off
// it, or let go on the rung that ends on the stop or a row over it.
enum DownKey { HELD, LET_GO };

class LadderStops : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }

    // One group of updates, the last of them drawn: the keys change only
    // between groups, as when the game catches up on a slow machine.
    void Group() const {
        if (updatesPerDraw > 1) h->game->RunUpdates(updatesPerDraw - 1);
        h->game->RunFrames(1);
    }
    // Runs groups while `go` holds, for `updates` updates at most; false if it still holds.
    template <class F>
    bool GroupsWhile(F go, int updates) const {
        for (int i = 0; i < updates; i += updatesPerDraw) {
            if (!go()) return true;
            Group();
        }
        return !go();
    }
    // The long way down to a stop's last rungs runs at the slow machine's
    // pace in either test: it costs a fifth of the draws, and what the pace
    // changes (where the keys land in a rung) is met on the last rungs.
    struct SlowPace {
        LadderStops& t;
        int kept;
        explicit SlowPace(LadderStops& test) : t(test), kept(test.updatesPerDraw) { t.updatesPerDraw = SLOW; }
        ~SlowPace() { t.updatesPerDraw = kept; }
    };
    static constexpr int SLOW = 5;
    bool Standing() const { return hero->state == Character::STATE_GROUND && !Climbing(*hero); }
    // The column of the ladder he clings to.
    std::string Where() const {
        return "at " + std::to_string(int(std::lround(hero->loc.X))) + ", " +
               std::to_string(int(std::lround(hero->loc.Y))) + " in \"" + hero->anim.animName + "\"";
    }

    // Stands him, the keys let go and no foe about, where the climb to stop
    // `i` starts: on the stop above it, or at the ladder's head. False when
    // the ladder cannot be climbed on from above.
    bool StartAbove(const LadderRun& l, size_t i) {
        const float mid = CELL_W * float(l.column) + 32;
        Vector2 at;
        if (i > 0 || l.capped)
            at = {mid, CELL_H * float(i > 0 ? l.stops[i - 1] : l.head)};
        else if (l.head >= 0)
            at = {CELL_W * float(l.Side()) + 32, CELL_H * float(l.head)};
        else
            return false;
        StandClear(at, l.code == Map::COL_LADDER_RIGHT ? Character::FACE_LEFT : Character::FACE_RIGHT,
                   {mid, CELL_H * float(l.stops[i])});
        return true;
    }
    // Stands him at `at`, at full health, the keys let go and no foe about
    // there or about `ahead`, where he climbs to.
    void StandClear(Vector2 at, int face, Vector2 ahead) {
        InputState::Reset();
        SendFoesAway(at);
        SendFoesAway(ahead);
        hero->hp = hero->stats.GetMaxHealth();
        StandHero(at, face);
        hero->update.stepHold = 0;
        Group();
    }
    // Holds `key` until he has been on the rungs and stands again, for
    // `updates` at most: whether he got onto them.
    bool HoldToClimb(Keys key, int updates) {
        InputState::keyboard.SetKey(key, true);
        bool climbed = false;
        GroupsWhile(
            [&] {
                climbed = climbed || Climbing(*hero);
                return !(climbed && Standing()) && hero->hp > 0;
            },
            updates);
        InputState::keyboard.SetKey(key, false);
        return climbed;
    }

    // A rung the keys brought him to on his way down to a stop, where he
    // hung once down was let go.
    struct Rung {
        bool reached = false;
        Vector2 loc;
        int face = 0;
    };
    // Climbs down from the stop above with down held, and lets go a rung or
    // two over stop `i`; where he hangs, unless the climb on from above
    // already brought him closer.
    Rung HangOver(const LadderRun& l, size_t i) {
        const SlowPace slow(*this);
        Rung r;
        if (!StartAbove(l, i)) return r;
        const float stopY = CELL_H * float(l.stops[i]);
        bool climbed = false;
        InputState::keyboard.SetKey(Keys::S, true);
        GroupsWhile(
            [&] {
                climbed = climbed || Climbing(*hero);
                return !(climbed && (Standing() || hero->loc.Y >= stopY - 4 * CELL_H)) && hero->hp > 0;
            },
            20 * (l.stops[i] - l.top + 20));
        InputState::keyboard.SetKey(Keys::S, false);
        GroupsWhile([&] { return hero->anim.animName != "ladder" && !Standing(); }, 60);
        if (hero->anim.animName == "ladder" && hero->loc.Y <= stopY - 2 * CELL_H) r = {true, hero->loc, hero->face};
        return r;
    }
    // Back on that rung, the keys let go.
    void Hang(const Rung& r) {
        InputState::Reset();
        hero->loc = r.loc;
        hero->face = r.face;
        hero->traj = {};
        hero->platform = -1;
        hero->state = Character::STATE_AIR;
        hero->anim.SetAnimation("ladder", true, true);
        PlayerMgr::player[0].camMgr.SnapTo(*hero, 16);
        Group();
    }

    // Climbs down from rung `from` (or, when none was reached, from the stop
    // above) to stop `i` and walks off it (`way` 1 east, -1 west): what went
    // wrong, or "" when he came to stand on the stop and ended on a floor.
    // `moved` is how far the walk took him.
    std::string ComeDownAndWalkOff(const LadderRun& l, size_t i, const Rung& from, DownKey down, int way,
                                   float& moved) {
        moved = 0;
        if (from.reached) Hang(from);
        else if (!StartAbove(l, i)) return "";
        const float stopY = CELL_H * float(l.stops[i]);
        auto& kb = InputState::keyboard;
        kb.SetKey(Keys::S, true);
        bool climbed = false;
        const bool came = GroupsWhile(
            [&] {
                climbed = climbed || Climbing(*hero);
                if (down == LET_GO && hero->anim.animName == "ladderdown" && hero->loc.Y >= stopY - CELL_H)
                    kb.SetKey(Keys::S, false);
                return !(climbed && Standing()) && hero->hp > 0;
            },
            600);
        if (!climbed) return "down held never took him onto the ladder";
        if (!came) return "he never came to stand (" + Where() + ")";
        // He rests on the stop.
        GroupsWhile([&] { return hero->anim.animName != "idle"; }, 60);
        if (std::fabs(hero->loc.Y - stopY) > 1 || !Room(hero->loc.X, hero->loc.Y))
            return "he came to stand off the stop (" + Where() + ")";
        // And walks off it, down held still or not, until he is 80 px away.
        const float x0 = hero->loc.X;
        const Keys k = way > 0 ? Keys::D : Keys::A;
        kb.SetKey(k, true);
        GroupsWhile([&] { return std::fabs(hero->loc.X - x0) < 80 && !Climbing(*hero); }, 60);
        kb.SetKey(k, false);
        kb.SetKey(Keys::S, false);
        GroupsWhile([&] { return !Standing() || hero->anim.animName != "idle"; }, 120);
        moved = float(way) * (hero->loc.X - x0);
        const float x = hero->loc.X, y = hero->loc.Y;
        if (Climbing(*hero)) return "walking off, he climbed onto the rungs again (" + Where() + ")";
        if (!Standing()) return "walking off, he came to no floor (" + Where() + ")";
        if (!Room(x, y)) return "walking off, he ended inside the rock (" + Where() + ")";
        // On the grid's ground, or on a lift's deck he walked onto.
        if (std::fabs(CharCols::GetGround({x, y - 8}) - y) > 1 && hero->platform < 0)
            return "walking off, he ended off the floor (" + Where() + ")";
        return "";
    }

    // Every stop of every ladder on the grid not in `done`.
    void CheckLadders(std::set<std::tuple<int, int, int>>& done) {
        for (const LadderRun& l : Ladders()) {
            if (!done.insert({l.column, l.top, l.foot}).second || l.head < 0) continue;
            for (size_t i = 0; i < l.stops.size(); i++) {
                const std::string stop = l.Name() + ", at " + (i + 1 < l.stops.size() ? "the step" : "its foot") +
                                         " in row " + std::to_string(l.stops[i]) + ", " +
                                         std::to_string(updatesPerDraw) + " updates a drawn frame:";
                const Rung from = HangOver(l, i);
                std::string faults;
                float walked = 0;
                for (DownKey down : {HELD, LET_GO})
                    for (int way : {1, -1}) {
                        float moved = 0;
                        const std::string f = ComeDownAndWalkOff(l, i, from, down, way, moved);
                        if (!f.empty())
                            faults += std::string("\n  down ") + (down == HELD ? "held" : "let go") + ", then " +
                                      (way > 0 ? "D" : "A") + ": " + f;
                        walked = std::max(walked, moved);
                    }
                EXPECT_TRUE(faults.empty()) << stop << faults;
                // Where a wall stands on both sides he walks only a little.
                EXPECT_GT(walked, 16) << stop << " neither way walked him off it";
                stops++;
            }
        }
    }
    void CheckEveryLadder() {
        std::set<std::tuple<int, int, int>> done;
        CheckLadders(done);
        // The gallery's and the undercroft's ladders, each with five steps,
        // and fifteen more that are climbed on from above.
        EXPECT_GE(stops, 27);
        // Every sequence played to its end: the ladders it lets down or opens.
        Map& m = *MapMgr::map;
        for (Sequence& s : m.sequenceMgr.sequences) s.SetToOn(m);
        const int before = stops;
        CheckLadders(done);
        EXPECT_GT(stops, before) << "the ladder kicked down the works' well, the arena's opened";
    }
    int updatesPerDraw = 1;
    int stops = 0;
};

TEST_F(LadderStops, EachIsStoodOnAndWalkedOffAtAnUpdateADrawnFrame) {
    updatesPerDraw = 1;
    CheckEveryLadder();
}

TEST_F(LadderStops, EachIsStoodOnAndWalkedOffAtFiveUpdatesADrawnFrame) {
    updatesPerDraw = SLOW;
    CheckEveryLadder();
}

// Standing on a floor beside a ladder's rungs, at its foot or at a floor's
// step across it, a quarter column short of them on either side (where a
// step toward them on a slow machine leaves him as often as on them), W held
// takes him onto them and up to the next place he stands, a floor and never
// the rock over one; where the rungs end under rock (the arena's shut gate),
// he holds on to the last of them.
TEST_F(LadderStops, WHeldBesideTheRungsAtAStopClimbsHimOnAndUpToAFloor) {
    updatesPerDraw = SLOW;
    int caught = 0;
    for (const LadderRun& l : Ladders()) {
        const float mid = CELL_W * float(l.column) + 32;
        for (int stop : l.stops) {
            const float stopY = CELL_H * float(stop);
            for (int side : {-1, 1}) {
                const float x = mid + float(side) * (CELL_W / 2 + 16);
                const float floorY = CharCols::GetGround({x, stopY - 16});
                if (std::fabs(floorY - stopY) > 16 || !Room(x, floorY)) continue;
                const std::string at = l.Name() + ", row " + std::to_string(stop) + ", from the " +
                                       (side > 0 ? "east" : "west");
                StandClear({x, floorY}, side > 0 ? Character::FACE_LEFT : Character::FACE_RIGHT,
                           {mid, stopY - 15 * CELL_H});
                if (hero->platform >= 0) continue;   // a lift's deck stops there
                const bool climbed = HoldToClimb(Keys::W, 20 * (l.foot - l.top + 20));
                GroupsWhile([&] { return hero->anim.animName != "idle" && hero->hp > 0; }, 120);
                EXPECT_TRUE(climbed) << at << ": W held never took him onto the rungs (" << Where() << ")";
                if (!climbed) continue;
                caught++;
                // Where the rungs end under rock (a shut gate), he holds on to the last.
                const bool underRock = hero->anim.animName == "ladder" &&
                                       CharCols::TestCol({mid, hero->loc.Y - 3 * CELL_H - 4}, false, 0);
                EXPECT_TRUE(underRock || (Standing() && Room(hero->loc.X, hero->loc.Y) && hero->loc.Y < floorY - CELL_H))
                    << at << ": he ended off a floor over it (" << Where() << ")";
            }
        }
    }
    // The gallery's ladder from the tunnel, both sides of its foot's hollow, among them.
    EXPECT_GE(caught, 20);
}

// Standing on the floor beside a ladder's head, half a column further off
// than the column beside it (where a step toward it on a slow machine leaves
// him as often as beside it), S held takes him along the floor onto the
// rungs and down to the first place he stands on them.
TEST_F(LadderStops, SHeldAShortStepFromAHeadClimbsHimDownToItsFirstStop) {
    updatesPerDraw = SLOW;
    int caught = 0;
    for (const LadderRun& l : Ladders()) {
        if (l.head < 0) continue;
        const int away = l.Side() - l.column;   // from the rungs toward the floor beside them
        const float x = CELL_W * float(l.Side()) + 32 + float(away) * (CELL_W / 2 + 16);
        const float headY = CELL_H * float(l.head);
        const float floorY = CharCols::GetGround({x, headY - 16});
        if (std::fabs(floorY - headY) > 1 || !Room(x, floorY)) continue;
        const std::string at = l.Name() + ", from " + std::to_string(int(x));
        StandClear({x, floorY}, away > 0 ? Character::FACE_LEFT : Character::FACE_RIGHT,
                   {CELL_W * float(l.column), CELL_H * float(l.stops[0])});
        if (hero->platform >= 0) continue;
        const bool climbed = HoldToClimb(Keys::S, 20 * (l.stops[0] - l.top + 20));
        EXPECT_TRUE(climbed) << at << ": S held never took him onto the rungs (" << Where() << ")";
        if (!climbed) continue;
        caught++;
        EXPECT_TRUE(Standing() && std::fabs(hero->loc.Y - CELL_H * float(l.stops[0])) <= 1)
            << at << ": he never came to stand on its first stop (" << Where() << ")";
    }
    // The fortress shaft's, the grotto's, the undercroft's among them.
    EXPECT_GE(caught, 8);
}

// Down the undercroft's ladder from its head under the harbour tunnel's
// floor: S held, let go on the rung that brings him to the next plank, sets
// him on it; D walks him east into the hall, A back onto the plank against
// the rock beyond it, and S again takes him on down, to the den at its foot.
TEST_F(LadderStops, DownTheUndercroftsLadderEachStopSetsHimOnThePlankAndDWalksHimIntoTheHall) {
    // Its head is a plank in the tunnel's floor in column 123.
    const LadderRun* undercroft = nullptr;
    const std::vector<LadderRun> ladders = Ladders();
    for (const LadderRun& l : ladders)
        if (l.column == 123 && l.capped) undercroft = &l;
    ASSERT_NE(undercroft, nullptr);
    // The library's, the area road's and the three works halls' planks, and the den's floor.
    ASSERT_EQ(undercroft->stops.size(), 6u);
    const float mid = CELL_W * float(undercroft->column) + 32, edge = CELL_W * float(undercroft->column + 1);
    auto& kb = InputState::keyboard;
    for (int pace : {SLOW, 1}) {
        updatesPerDraw = pace;
        SCOPED_TRACE(std::to_string(pace) + " updates a drawn frame");
        StartAbove(*undercroft, 0);
        for (int stop : undercroft->stops) {
            const float stopY = CELL_H * float(stop);
            const std::string at = "the stop in row " + std::to_string(stop);
            SendFoesAway({mid, stopY});
            kb.SetKey(Keys::S, true);
            bool climbed = false;
            const bool cameOff = GroupsWhile(
                [&] {
                    climbed = climbed || Climbing(*hero);
                    if (hero->anim.animName == "ladderdown" && hero->loc.Y >= stopY - CELL_H) kb.SetKey(Keys::S, false);
                    return !(climbed && kb.IsKeyUp(Keys::S) && !Climbing(*hero));
                },
                60 * 30);
            ASSERT_TRUE(cameOff) << at << ": he never came off the rungs (" << Where() << ")";
            GroupsWhile([&] { return hero->anim.animName != "idle"; }, 60);
            EXPECT_TRUE(Standing()) << at << ": he hangs on the rungs (" << Where() << ")";
            EXPECT_NEAR(hero->loc.Y, stopY, 1) << at << ": he stands off it (" << Where() << ")";
            kb.SetKey(Keys::D, true);
            GroupsWhile([&] { return hero->loc.X < edge + 96; }, 120);
            kb.SetKey(Keys::D, false);
            GroupsWhile([&] { return hero->anim.animName != "idle"; }, 120);
            EXPECT_GT(hero->loc.X, edge + 64) << at << ": D never walked him into its hall (" << Where() << ")";
            EXPECT_TRUE(Standing() && Room(hero->loc.X, hero->loc.Y))
                << at << ": he came to no floor in the hall (" << Where() << ")";
            if (stop == undercroft->stops.back()) break;
            kb.SetKey(Keys::A, true);
            GroupsWhile([&] { return hero->loc.X > mid; }, 120);
            kb.SetKey(Keys::A, false);
            GroupsWhile([&] { return hero->anim.animName != "idle"; }, 120);
            ASSERT_LT(hero->loc.X, edge) << at << ": A never brought him back onto the plank (" << Where() << ")";
        }
    }
}

}  // namespace
