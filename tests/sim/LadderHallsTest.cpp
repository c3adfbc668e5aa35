// Every hall that opens off a ladder in the sample world, found on the loaded
// grid (a floor that meets a ladder's column where the ladder goes on above
// it): a hero walking or jumping toward the ladder along the hall's floor
// never drops down its shaft, and at each hall the keys the README names get
// him onto the ladder, to the next floor along it and back, and off again
// into the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/character/CharCols.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "content/ClassCatalog.h"
#include "shell/NewGameManager.h"
#include "support/SampleSimFixture.h"

using namespace sim;

namespace {

// A drop of more than this, off the ladder, is a fall down its shaft.
constexpr float FELL = 200;

// A hall's floor where it meets a ladder: the ladder's column, the floor's
// row and the side of the ladder the hall lies on (-1 west, 1 east).
struct Hall {
    int column = 0, row = 0, side = 1;
    float FloorY() const { return 32.f * float(row); }
    // The x of the floor's end at the ladder's column.
    float Edge() const { return 64.f * float(side > 0 ? column + 1 : column); }
    float Into(float d) const { return Edge() + float(side) * d; }
    std::string Name() const {
        return "the hall " + std::string(side > 0 ? "east" : "west") + " of the ladder in column " +
               std::to_string(column) + ", floor row " + std::to_string(row);
    }
};

// Does a standing body fit over the point, feet on the floor at its height?
bool Room(float x, float floorY) {
    for (float up : {16.f, 48.f, 72.f})
        if (CharCols::TestCol({x, floorY - up}, false, 0)) return false;
    return true;
}

bool GroundAt(float x, float floorY) {
    return std::fabs(CharCols::GetGround({x, floorY - 40}) - floorY) < 1 && Room(x, floorY);
}

// Every floor on the live grid that meets a ladder's column at a row where
// the ladder goes on above it: the column's cell at the floor's row is a
// rung or a one-way step over one, the cell above it a rung, and the cell
// beside it a floor, open above or under a parapet no higher than a body
// (which a climber steps onto from the ladder: a wall higher than that
// parts the floor from the ladder).
std::vector<Hall> HallsOffLadders() {
    const Map& m = *MapMgr::map;
    std::vector<Hall> out;
    for (int x = 1; x + 1 < m.xUnits; x++)
        for (int y = 1; y + 1 < m.yUnits; y++) {
            const int code = m.GetCol(x, y);
            const bool crossing =
                CharCols::IsLadder(code) || (code == Map::COL_LEDGE && CharCols::IsLadder(m.GetCol(x, y + 1)));
            if (!crossing || !CharCols::IsLadder(m.GetCol(x, y - 1))) continue;
            for (int side : {-1, 1}) {
                Hall h;
                h.column = x;
                h.row = y;
                h.side = side;
                const int beside = m.GetCol(x + side, y);
                if (beside != Map::COL_FULL && beside != Map::COL_LEDGE) continue;
                int parapet = 0;
                while (parapet <= 3 && m.GetCol(x + side, y - 1 - parapet) == Map::COL_FULL) parapet++;
                if (parapet > 3) continue;
                bool room = false;
                for (float d = 8; d < 128 && !room; d += 8) room = GroundAt(h.Into(d), h.FloorY());
                if (room) out.push_back(h);
            }
        }
    return out;
}

class LadderHalls : public SampleSimFixture {
protected:
    static void SetUpTestSuite() {
        SampleSimFixture::SetUpTestSuite();
        ClassCatalog::Init();
    }
    static void TearDownTestSuite() {
        ClassCatalog::Reset();
        SampleSimFixture::TearDownTestSuite();
    }

    // A hero standing on the hall's floor `d` px in from its end, facing the
    // ladder, alone, dressed in nothing (his fastest run and longest jump) or
    // in a new game's default kit.
    struct Walker {
        const Hall& hall;
        SimHarness h;
        // The lowest he has been below where he last stood, off the ladder.
        float drop = 0, stoodY = 0;
        bool climbed = false;
        Walker(const Hall& hl, float x, float y, bool kit) : hall(hl), h({x, y}, 7) {
            Character& hero = h.Hero();
            hero.face = hall.side > 0 ? Character::FACE_LEFT : Character::FACE_RIGHT;
            for (Character& c : CharMgr::character)
                if (c.exists && c.ID != h.heroIdx) c.exists = false;
            if (kit) {
                const PortableClass& cls = ClassCatalog::startingClass[size_t(ClassCatalog::CLASS_KNIGHT)];
                NewGameManager::EquipClass(hero.equipment, &hero, cls, 0, false, 0);
                hero.equipment.SetTwoHandeds();
                h.ThePlayer().stats.level = cls.startingLevel;
            }
            stoodY = y;
        }
        static bool OnLadder(const FrameRecord& r) {
            return r.anim.rfind("ladder", 0) == 0 || r.anim.rfind("slided", 0) == 0;
        }
        void See(const FrameRecord& r) {
            if (OnLadder(r)) {
                climbed = true;
                stoodY = r.loc.Y;
                return;
            }
            drop = std::max(drop, r.loc.Y - stoodY);
            if (r.state == Character::STATE_GROUND) stoodY = r.loc.Y;
        }
        void Run(int frames, unsigned keys, unsigned pressOnce = 0) {
            const int f0 = h.frame;
            std::vector<Span> t{{f0, f0 + frames, keys}};
            if (pressOnce) t.push_back({f0, f0 + 1, pressOnce});
            for (const FrameRecord& r : h.Run(frames, t)) See(r);
        }
        // Holds the keys until he has been on the ladder and then stood on
        // ground for a few frames (or for `frames` at most); where he stands.
        float Climb(unsigned keys, int frames) {
            climbed = false;
            int still = 0;
            for (int i = 0; i < frames && still < 8; i++) {
                const FrameRecord r = h.Run(1, {{h.frame, h.frame + 1, keys}})[0];
                See(r);
                still = climbed && r.state == Character::STATE_GROUND && !OnLadder(r) ? still + 1 : 0;
            }
            return h.Hero().loc.Y;
        }
        // Walks (slowly, so that he stops where he lets go) until he stands
        // over the middle of the column.
        void StepOnto(int column) {
            const float mid = 64.f * float(column) + 32;
            for (int i = 0; i < 120 && std::fabs(h.Hero().loc.X - mid) > 12; i++)
                See(h.Run(1, {{h.frame, h.frame + 1, unsigned(h.Hero().loc.X < mid ? WALK_RIGHT : WALK_LEFT)}})[0]);
            Run(20, 0);
        }
        unsigned Toward() const { return hall.side > 0 ? RUN_LEFT : RUN_RIGHT; }
        unsigned Away() const { return hall.side > 0 ? RUN_RIGHT : RUN_LEFT; }
    };
};

// Walking along the floor to the ladder with the way held for 3 s, and
// jumping toward it from 20 to 300 px out with the way held, he comes to rest
// on the hall's floor (or the step across the ladder's column), never down
// the shaft.
TEST_F(LadderHalls, AWalkOrAJumpTowardTheLadderEndsOnTheHallsFloor) {
    const std::vector<Hall> halls = HallsOffLadders();
    // The gallery's five lower halls off its ladder (the highest hall's floor
    // is the ladder's head, its beasts' hall among them) and the undercroft's
    // five floors off its own.
    ASSERT_GE(halls.size(), 10u);
    for (const Hall& hall : halls) {
        SCOPED_TRACE(hall.Name());
        for (bool kit : {false, true}) {
            std::string fell;
            int falls = 0;
            for (float d = 20; d <= 300; d += 40) {
                if (!GroundAt(hall.Into(d), hall.FloorY())) continue;
                for (bool jump : {false, true}) {
                    Walker w(hall, hall.Into(d), hall.FloorY(), kit);
                    w.Run(180, w.Toward(), jump ? unsigned(JUMP) : 0u);
                    w.Run(30, 0);
                    const Character& hero = w.h.Hero();
                    const bool down = w.drop > FELL || hero.loc.Y > hall.FloorY() + 1 || hero.hp <= 0;
                    if (down && falls++ < 4)
                        fell += std::string(jump ? " jumping" : " walking") + " from " + std::to_string(int(d)) +
                                " px (he ends at " + std::to_string(int(hero.loc.X)) + ", " +
                                std::to_string(int(hero.loc.Y)) + ", down " + std::to_string(int(w.drop)) + " px);";
                }
            }
            EXPECT_EQ(falls, 0) << (kit ? "in the knight's kit" : "unladen") << ", toward the ladder, " << falls
                                << " walks and jumps fell:" << fell;
        }
    }
}

// At each hall: on the step across the ladder's column, S takes him down to
// the next floor along the ladder and W back up, where he stops on the step;
// the way into the hall walks him off it. W takes him up to the floor above
// and S back down to the step. He never falls on the way.
TEST_F(LadderHalls, AtEachHallTheClimbingKeysTakeHimOnAndOffTheLadder) {
    const std::vector<Hall> halls = HallsOffLadders();
    ASSERT_GE(halls.size(), 10u);
    for (const Hall& hall : halls) {
        SCOPED_TRACE(hall.Name());
        const float floorY = hall.FloorY();
        const float onStep = 64.f * float(hall.column) + 32;
        for (unsigned first : {unsigned(DOWN), unsigned(UP)}) {
            const unsigned back = first == DOWN ? UP : DOWN;
            const char* way = first == DOWN ? "down" : "up";
            Walker w(hall, onStep, floorY, false);
            const float there = w.Climb(first, 60 * 30);
            EXPECT_TRUE(w.climbed) << way << " held on the step never took him onto the ladder";
            EXPECT_GT(std::fabs(there - floorY), 100) << way << " held took him nowhere along the ladder";
            EXPECT_EQ(w.h.Hero().state, Character::STATE_GROUND) << way << ": he came to no floor";
            // Holding the key on, he waits there for a fresh press.
            w.Run(60, first);
            EXPECT_NEAR(w.h.Hero().loc.Y, there, 1) << way << " held on: he went on without a fresh press";
            // Off the ladder's top beside its head, he walks back onto the
            // head's step to take the ladder again.
            w.StepOnto(hall.column);
            const float home = w.Climb(back, 60 * 30);
            EXPECT_NEAR(home, floorY, 1) << "back " << (first == DOWN ? "up" : "down")
                                         << ": he did not stop on the hall's step";
            for (int i = 0; i < 60 && float(hall.side) * (w.h.Hero().loc.X - hall.Edge()) < 64; i++) w.Run(1, w.Away());
            w.Run(30, 0);
            const Character& hero = w.h.Hero();
            EXPECT_EQ(hero.state, Character::STATE_GROUND) << "walking off the step";
            EXPECT_GT(float(hall.side) * (hero.loc.X - hall.Edge()), 64) << "he walked into the hall";
            EXPECT_LE(w.drop, 40) << way << " and back: he fell on the way";
            EXPECT_GT(hero.hp, 0);
        }
    }
}

// Down a ladder that floors cross on steps, one press of S a floor: from its
// head he stops on each step in turn and then at its foot, and one press of
// W a floor brings him back up through the same stops to its head.
TEST_F(LadderHalls, OnePressAFloorTakesHimDownTheLaddersStopsAndBackUp) {
    const Map& m = *MapMgr::map;
    std::vector<int> columns;
    for (const Hall& hall : HallsOffLadders())
        if (columns.empty() || columns.back() != hall.column) columns.push_back(hall.column);
    ASSERT_EQ(columns.size(), 2u) << "the gallery's ladder and the undercroft's";
    for (int column : columns) {
        // The ladder's stops from its head down: the head's floor row (a
        // capping step's, or its top cell's), each floor's step, its foot.
        int top = 0;
        while (!CharCols::IsLadder(m.GetCol(column, top))) top++;
        const bool capped = m.GetCol(column, top - 1) == Map::COL_LEDGE;
        std::vector<int> stops{capped ? top - 1 : top};
        auto alongLadder = [&](int row) {
            return CharCols::IsLadder(m.GetCol(column, row)) ||
                   CharCols::IsLadderStep({64.f * column + 32, 32.f * row + 16});
        };
        int y = top;
        for (; alongLadder(y); y++)
            if (m.GetCol(column, y) == Map::COL_LEDGE) stops.push_back(y);
        stops.push_back(y);
        SCOPED_TRACE("the ladder in column " + std::to_string(column));
        Hall head;
        head.column = column;
        head.row = stops.front();
        head.side = m.GetCol(column, top) == Map::COL_LADDER_RIGHT ? 1 : -1;
        // On the capping step, or beside an open head on the floor it is climbed off onto.
        const float x = capped ? 64.f * column + 32 : head.Into(32);
        Walker w(head, x, CharCols::GetGround({x, 32.f * head.row - 40}), false);
        for (size_t i = 1; i < stops.size(); i++) {
            w.Run(2, 0);
            const float at = w.Climb(DOWN, 60 * 20);
            EXPECT_NEAR(at, 32.f * stops[i], 1) << "pressing S from row " << stops[i - 1];
        }
        for (size_t i = stops.size() - 1; i-- > 0;) {
            w.Run(2, 0);
            const float at = w.Climb(UP, 60 * 20);
            EXPECT_NEAR(at, 32.f * stops[i], 1) << "pressing W from row " << stops[i + 1];
        }
        EXPECT_LE(w.drop, 40) << "he fell on the way";
    }
}

}  // namespace
