// Every ladder whose head lies in a walked floor of the sample world, found
// on the loaded grid as the world starts and once every sequence has played
// (a ladder kicked down, a gate opened): a hero walking at it from either
// side and letting go anywhere across it and its lips, with down held after
// or not, never drops below the floor except on the ladder (he ends on the
// ground he walked); down held over the head climbs him on and down it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/character/CharCols.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "content/ClassCatalog.h"
#include "shell/NewGameManager.h"
#include "support/SampleSimFixture.h"

using namespace sim;

namespace {

bool IsLadder(int code) { return code == Map::COL_LADDER_RIGHT || code == Map::COL_LADDER_LEFT; }

// The ground a walk at a head starts from: he slides some 200 px once he
// lets go, so from this far he comes to rest anywhere from 40 px short of
// it to 40 px past it.
constexpr float RUN_UP = 320;

// How the hero is dressed as he walks: in nothing (the fastest run), in the
// kit a new game gives by default, and in the heaviest starting kit (the
// slowest run of a new hero). How far a slide or a runner's leap carries him
// over a head hangs on his pace.
constexpr int KITS[] = {-1, ClassCatalog::CLASS_KNIGHT, ClassCatalog::CLASS_PALADIN};

// Below the floor's row by more than this, a walker has fallen: the ground
// a walker comes to the head over may dip a row (a hollow at a ladder's foot).
constexpr float FELL = 40;

// A ladder's head: its column, the floor's row it lies in (a capping
// one-way step's, or its own top cell's), and how far (up to RUN_UP) ground
// a walker stands on leads to it on each side.
struct Head {
    int column = 0, row = 0;
    bool capped = false;
    float runUp[2] = {0, 0};   // [0] west of it, [1] east of it
    float FloorY() const { return 32.f * float(row); }
    std::string Name() const {
        return "the ladder head in column " + std::to_string(column) + ", row " + std::to_string(row) +
               (capped ? " (capped)" : " (open)");
    }
};

// Does a standing body fit over the point, feet on the floor at its height?
bool Room(float x, float floorY) {
    for (float up : {16.f, 48.f, 72.f})
        if (CharCols::TestCol({x, floorY - up}, false, 0)) return false;
    return true;
}

// Is there ground at x within a row of the floor at `floorY`, with room to stand on it?
bool Walkable(float x, float floorY) {
    const float g = CharCols::GetGround({x, floorY - FELL});
    return std::fabs(g - floorY) < FELL && Room(x, g);
}

// Every ladder's head on the live grid whose both sides carry ground level
// with its row, with room to walk over it and beside it.
std::vector<Head> HeadsInFloors() {
    const Map& m = *MapMgr::map;
    std::vector<Head> out;
    for (int x = 1; x + 1 < m.xUnits; x++)
        for (int y = 1; y < m.yUnits; y++) {
            if (!IsLadder(m.GetCol(x, y)) || IsLadder(m.GetCol(x, y - 1))) continue;
            Head h;
            h.column = x;
            h.capped = m.GetCol(x, y - 1) == Map::COL_LEDGE;
            h.row = h.capped ? y - 1 : y;
            const float floorY = h.FloorY();
            // The ground 1 px off either edge of the head meets its row.
            const float west = CharCols::GetGround({64.f * float(x) - 1, floorY - 40});
            const float east = CharCols::GetGround({64.f * float(x + 1) + 1, floorY - 40});
            if (std::fabs(west - floorY) > 1 || std::fabs(east - floorY) > 1) continue;
            if (!Room(64.f * float(x) - 1, floorY) || !Room(64.f * float(x) + 32, floorY) ||
                !Room(64.f * float(x + 1) + 1, floorY))
                continue;
            for (int side = 0; side < 2; side++) {
                const float edge = 64.f * float(x + side), dir = side == 0 ? -1.f : 1.f;
                while (h.runUp[side] < RUN_UP && Walkable(edge + dir * (h.runUp[side] + 8), floorY))
                    h.runUp[side] += 8;
            }
            out.push_back(h);
        }
    return out;
}

class LadderHeads : public SampleSimFixture {
protected:
    static void SetUpTestSuite() {
        SampleSimFixture::SetUpTestSuite();
        ClassCatalog::Init();
    }
    static void TearDownTestSuite() {
        // The grid goes back to the world as it starts for whatever runs next.
        MapMgr::LoadWorld();
        ClassCatalog::Reset();
        SampleSimFixture::TearDownTestSuite();
    }
    static float GroundAt(float x, const Head& head) { return CharCols::GetGround({x, head.FloorY() - FELL}); }
    // One stop: where the hero came to rest, or what he did instead.
    struct Stop {
        bool fell = false, climbed = false, wentDown = false;
        float letGo = 0;   // where he let go
        FrameRecord fall, last;
    };
    // A hero standing at `startX` on the ground on side `side` (0 west, 1
    // east) of the head, dressed in a starting class's kit (`kit` >= 0) or
    // in nothing, and the frames that he is stepped through.
    struct Walker {
        const Head& head;
        int side;
        SimHarness h;
        Walker(const Head& hd, int sd, float startX, int kit)
            : head(hd), side(sd), h({startX, CharCols::GetGround({startX, hd.FloorY() - FELL})}, 7) {
            Character& hero = h.Hero();
            if (side == 1) hero.face = Character::FACE_LEFT;
            for (Character& c : CharMgr::character)
                if (c.exists && c.ID != h.heroIdx) c.exists = false;   // the floor alone: no one else about
            if (kit >= 0) {
                // The kit's weight slows his run.
                const PortableClass& cls = ClassCatalog::startingClass[size_t(kit)];
                NewGameManager::EquipClass(hero.equipment, &hero, cls, 0, false, 0);
                hero.equipment.SetTwoHandeds();
                h.ThePlayer().stats.level = cls.startingLevel;
            }
        }
        // Runs at the head for `frames` frames, lets go and, with down held
        // or not, has a second to come to rest or climb on.
        Stop Step(int frames, bool down) {
            Stop w;
            const float floorY = head.FloorY();
            auto see = [&](const FrameRecord& r) {
                const bool on = r.anim.rfind("ladder", 0) == 0;
                w.climbed = w.climbed || on;
                if (!w.climbed && !w.fell && r.loc.Y > floorY + FELL) {
                    w.fell = true;
                    w.fall = r;
                }
                w.wentDown = w.wentDown || (on && r.loc.Y > floorY + 32);
                w.last = r;
            };
            const int f0 = h.frame;
            for (const FrameRecord& r : h.Run(frames, {{f0, f0 + frames, side == 0 ? RUN_RIGHT : RUN_LEFT}})) see(r);
            w.letGo = h.Hero().loc.X;
            // A second at most: it ends once he has stood still for a few
            // frames, fallen, or climbed down a rung.
            for (int i = 0, still = 0; i < 60 && still < 6 && !w.fell && !w.wentDown; i++) {
                const float x = h.Hero().loc.X;
                see(h.Run(1, {{h.frame, h.frame + 1, down ? unsigned(DOWN) : 0u}})[0]);
                const bool stands = w.last.state == Character::STATE_GROUND && w.last.loc.X == x;
                still = stands ? still + 1 : 0;
            }
            return w;
        }
    };
    // What the stops at one head from one side came to: where (x) he came to
    // rest or fell, by what went wrong.
    struct Tally {
        std::string fell, offFloor, notOn;
        std::vector<float> rests;   // where he stood, let go with no key held
        int climbs = 0;             // walks that ended down the ladder
        // Is he past the far lip by 40 px?
        static bool Past(const Head& head, int side, float x) {
            const float left = 64.f * float(head.column);
            return side == 0 ? x > left + 64 + 40 : x < left - 40;
        }
        void Add(const Head& head, const Stop& w, bool down) {
            const float left = 64.f * float(head.column), x = w.last.loc.X;
            const std::string at = " " + std::to_string(int(std::lround(x)));
            if (w.fell) {
                fell += " " + std::to_string(int(std::lround(w.letGo))) + " (dropping past the floor at x " +
                        std::to_string(int(std::lround(w.fall.loc.X))) + (down ? ", down held)" : ")");
            } else if (w.climbed ? !w.wentDown
                                 : w.last.state != Character::STATE_GROUND ||
                                       std::fabs(w.last.loc.Y - GroundAt(x, head)) > 1) {
                offFloor += at;
            } else if (down && !w.climbed && x > left + 4 && x < left + 60) {
                // He stands on the head, his feet clear of its edges.
                notOn += at;
            } else if (!down && !w.climbed) {
                rests.push_back(x);
            }
            climbs += w.climbed && w.wentDown;
        }
    };
    // Walks at the head from both sides, from the far end of the ground
    // before it, letting go a frame later each time until he comes to rest
    // past its far lip, with down held once he lets go and without. However
    // short the press, once he lets go he slides on some 200 px: early on
    // each frame's press carries him a px or two further, at full pace 8.
    static void WalkAcross(const Head& head, int kit) {
        const float left = 64.f * float(head.column), right = left + 64;
        for (int side = 0; side < 2; side++) {
            std::string from = head.Name() + (side == 0 ? ", walked at from the west" : ", walked at from the east");
            ASSERT_GE(head.runUp[side], 32) << from << ": no floor to walk at it from";
            const float dir = side == 0 ? 1.f : -1.f;   // the way he walks
            const float nearEdge = side == 0 ? left : right;
            const float start = nearEdge - dir * (head.runUp[side] - 24);
            const int pace = int(Walker(head, side, start, kit).h.Hero().update.GetRunSpeed());
            from += " at a run of " + std::to_string(pace) + " px/s";
            Tally t;
            for (bool down : {false, true})
                for (float back : {0.f, 4.f})   // at full pace a frame carries him 8 px: two starts 4 px apart
                    for (int frames = 1; frames < 120; frames++) {
                        Walker walker(head, side, start - dir * back, kit);
                        const Stop w = walker.Step(frames, down);
                        t.Add(head, w, down);
                        if (Tally::Past(head, side, w.last.loc.X)) break;
                    }
            EXPECT_TRUE(t.fell.empty()) << from << ": he fell down it, off the ladder, letting go at x" << t.fell;
            EXPECT_TRUE(t.offFloor.empty())
                << from << ": neither on the ground nor down the ladder after coming to rest at x" << t.offFloor;
            EXPECT_TRUE(t.notOn.empty()) << from << ": down held never climbed him on, over the head at x" << t.notOn;
            // The walks brought him to rest all across the head, a few px
            // apart, and down held took him down the ladder, where the ground
            // before it is long enough for his slide.
            if (head.runUp[side] < RUN_UP) continue;
            EXPECT_GT(t.climbs, 0) << from << ": down held never took him down the ladder";
            std::vector<float> rests = t.rests;
            rests.push_back(left);
            rests.push_back(right);
            std::sort(rests.begin(), rests.end());
            float gap = 0, gapAt = 0;
            for (size_t i = 1; i < rests.size(); i++) {
                const float a = std::max(rests[i - 1], left), b = std::min(rests[i], right);
                if (b - a > gap) gap = b - a, gapAt = a;
            }
            EXPECT_LE(gap, 6) << from << ": no walk came to rest between x " << gapAt << " and " << gapAt + gap;
        }
    }
};

}  // namespace

TEST_F(LadderHeads, AWalkerStoppingAnywhereOverAHeadInAFloorNeverFallsAndDownClimbsHimOn) {
    std::set<std::pair<int, int>> walked;
    const std::vector<Head> atStart = HeadsInFloors();
    // The shaft's head on the warden's floor, the grotto ladder's in the cave
    // on the cliff top, the undercroft ladder's in the harbour tunnel and the
    // inquisitor's arena ladder's at the east wing corridor's end.
    ASSERT_GE(atStart.size(), 4u);
    for (const Head& head : atStart) {
        walked.insert({head.column, head.row});
        for (int kit : KITS) WalkAcross(head, kit);
    }
    // Every sequence played to its end: the ladders it lets down or opens.
    Map& m = *MapMgr::map;
    for (Sequence& s : m.sequenceMgr.sequences) s.SetToOn(m);
    const std::vector<Head> played = HeadsInFloors();
    EXPECT_GT(played.size(), atStart.size()) << "the ladder kicked down the works' well";
    for (const Head& head : played)
        if (walked.insert({head.column, head.row}).second)
            for (int kit : KITS) WalkAcross(head, kit);
}
