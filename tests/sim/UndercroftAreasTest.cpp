// The undercroft's area road, played through the whole game loop on the null
// backend: five corridors stacked under the harbour tunnel whose stretches
// carry every kind of area the rest of the sample world lacks. Each stretch
// names itself on the zone banner, grades the screen, brings its weather,
// ambience and water; the road is walked end to end with the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "audio/Sound.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "gfx/Water.h"
#include "world/map/AreaCatalog.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/DotsMgr.h"
#include "world/map/MapMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "support/ScenarioFixture.h"
#include "content/Catalogs.h"

namespace {

// The floors of the five corridors (rows 524, 549, 574, 599 and 624), and
// the floor of the three pools of corridor 1 (row 551).
constexpr float FLOOR[5] = {16768, 17568, 18368, 19168, 19968};
constexpr float POOL_FLOOR = 17632;
constexpr float NO_WATER = -1;

struct Stretch {
    int marker;          // the area marker's sprite flag
    int kind;            // the grading kind of its cells
    const char* banner;  // the name the zone banner shows
    float x, y;          // a place to stand in it
    float water;         // the water line the screen finds there, or none
    std::vector<int> ambience;
};

// In road order: corridor 0 east, 1 west, 2 east, 3 west, 4 east.
const std::vector<Stretch> ROAD = {
    {MapFlags::MAP_FLAGS_AREA_VILLAGE, Map::LAYER_VILLAGE, "Forsaken Village", 8512, FLOOR[0], NO_WATER,
     {Sound::SPRE_LIGHT_RAIN, Sound::SPRE_RAIN_DRIPS, Sound::SPRE_BUGS}},
    {MapFlags::MAP_FLAGS_AREA_BANDITS_PASS, Map::LAYER_MINE, "Bandits' Pass", 9664, FLOOR[0], NO_WATER, {}},
    {MapFlags::MAP_FLAGS_AREA_FOREST, Map::LAYER_FOREST, "Lost Woods", 10816, FLOOR[0], NO_WATER, {Sound::SPRE_BUGS}},
    {MapFlags::MAP_FLAGS_AREA_TOWER_O_STORMS, Map::LAYER_STORMY, "Castle of Storms", 12032, FLOOR[0], NO_WATER,
     {Sound::SPRE_STORM}},
    {MapFlags::MAP_FLAGS_AREA_DARK_WOODS, Map::LAYER_DARKWOODS, "Darkwood", 12096, FLOOR[1], 17588, {}},
    {MapFlags::MAP_FLAGS_AREA_SWAMPY_SWAMP, Map::LAYER_SWAMP, "The Mire", 10944, POOL_FLOOR, 17588,
     {Sound::SPRE_BUGS, Sound::SPRE_RAIN_DRIPS}},
    {MapFlags::MAP_FLAGS_AREA_SIAM_LAKE, Map::LAYER_LAKE, "Siam Lake", 9792, POOL_FLOOR, 17588, {Sound::SPRE_BUGS}},
    {MapFlags::MAP_FLAGS_AREA_FAR_BEACH, Map::LAYER_OUTSIDE, "Far Beach", 8640, POOL_FLOOR, 17588,
     {Sound::SPRE_WAVES}},
    {MapFlags::MAP_FLAGS_AREA_RED_DUNGEON, Map::LAYER_RED_DUNGEON, "Red Dungeon", 8576, FLOOR[2], NO_WATER,
     {Sound::SPRE_DUNGEON, Sound::SPRE_RED_CHAINS}},
    {MapFlags::MAP_FLAGS_AREA_DUNGEON_CAVE, Map::LAYER_BLUE_CAVE, "Dungeon Cave", 9728, FLOOR[2], NO_WATER,
     {Sound::SPRE_CAVE, Sound::SPRE_CAVE_DRIPS}},
    {MapFlags::MAP_FLAGS_AREA_DOMEY_DOME, Map::LAYER_DOME, "The Dome", 10880, FLOOR[2], NO_WATER,
     {Sound::SPRE_DUNGEON}},
    {MapFlags::MAP_FLAGS_AREA_RUINS, Map::LAYER_RUINS, "The Ruins", 12064, FLOOR[2], NO_WATER, {Sound::SPRE_DUNGEON}},
    {MapFlags::MAP_FLAGS_AREA_ZIGGURAT, Map::LAYER_PYRAMID, "The Ziggurat", 11872, FLOOR[3], NO_WATER, {}},
    {MapFlags::MAP_FLAGS_AREA_LAB, Map::LAYER_LAB, "The Alkymancery", 10304, FLOOR[3], NO_WATER, {Sound::SPRE_CAVE}},
    {MapFlags::MAP_FLAGS_AREA_TOMB, Map::LAYER_TOMB, "The Tomb", 8768, FLOOR[3], NO_WATER,
     {Sound::SPRE_WAVES, Sound::SPRE_CAVE_DRIPS}},
    {MapFlags::MAP_FLAGS_AREA_OLD_PALACE, Map::LAYER_PALACE, "The Palace", 8768, FLOOR[4], NO_WATER, {}},
    {MapFlags::MAP_FLAGS_AREA_DARK_CREED, Map::LAYER_DARK_CAVE, "Hall of the Dark Creed", 10304, FLOOR[4], NO_WATER,
     {Sound::SPRE_CAVE}},
    {MapFlags::MAP_FLAGS_AREA_FLOATING_CASTLE, Map::LAYER_STARRY, "Sky Castle", 12000, FLOOR[4], 19980, {}},
};

class UndercroftAreas : public fixture::SampleGameTest {
protected:
    // The mood music's clock runs on across the program's tests and its rolls
    // draw from the shared generator: the long walks here leave it as they found it.
    void SetUp() override {
        moodClock = Music::ambientFrame;
        StartNewGame();
    }
    void TearDown() override {
        InputState::Reset();
        PlayerMgr::player[0].flags.clear();
        Music::ambientFrame = moodClock;
    }
    float moodClock = 0;
    Player& P() { return PlayerMgr::player[0]; }
    void PutHero(float x, float y) {
        StandHero({x, y});
        Frames(30);
    }
    void Hold(Keys k, int frames) {
        InputState::keyboard.SetKey(k, true);
        Frames(frames);
        InputState::keyboard.SetKey(k, false);
    }
    // Holds a key until the hero's zone or place settles, noting each zone he enters.
    void Note(std::vector<int>& zones) {
        if (zones.empty() || zones.back() != P().zoneEnter) zones.push_back(P().zoneEnter);
    }
    void HoldNoting(Keys k, int frames, std::vector<int>& zones) {
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < frames; i++) {
            Frames(1);
            Note(zones);
        }
        InputState::keyboard.SetKey(k, false);
    }
    // Stands by a ladder's top and climbs down it to its foot.
    void ClimbDown(std::vector<int>& zones) {
        HoldNoting(Keys::S, 60 * 8, zones);
        Frames(30);
        Note(zones);
    }
};

TEST_F(UndercroftAreas, EveryStretchNamesItsAreaAndBringsItsLookWeatherSoundAndWater) {
    const auto& table = LayerTintCatalog::layerTintData;
    for (const Stretch& s : ROAD) {
        SCOPED_TRACE(s.banner);
        PutHero(s.x, s.y);
        EXPECT_NEAR(hero->loc.Y, s.y, 1) << "he stands on its floor";
        EXPECT_EQ(MapMgr::map->triggerMgr.GetAreaIdx(*hero), s.marker);
        // The banner greets him with the area's name.
        EXPECT_EQ(P().zoneEnter, s.marker);
        EXPECT_GT(P().zoneEnterFrame, 0);
        const int area = AreaCatalog::GetAreaIndexFromSpriteFlags(s.marker);
        EXPECT_EQ(Catalogs::dialog->GetEnglishLocStr(LocStrings::STR_AREA_ASHEN_SHORE + area), s.banner);
        EXPECT_EQ(AreaCatalog::engStr[size_t(area)], s.banner);
        // The camera grades the screen by the stretch's kind, its weather with it.
        const CamMgr& cam = P().camMgr;
        EXPECT_EQ(cam.curLayer, s.kind);
        EXPECT_EQ(cam.prevLayer, s.kind);
        const LayerTintData& look = table[size_t(s.kind)];
        EXPECT_FLOAT_EQ(cam.indoors, look.indoorf);
        EXPECT_FLOAT_EQ(cam.dotsMgr.rainAlpha, look.rainAlpha);
        EXPECT_FLOAT_EQ(cam.dotsMgr.snowAlpha, look.snowAlpha);
        EXPECT_FLOAT_EQ(cam.dotsMgr.leavesAlpha, look.leavesAlpha);
        // The water line the screen finds, where the stretch has one.
        EXPECT_FLOAT_EQ(Water::waterLev, s.water);
        // Its ambient loops sound while he stands there.
        for (Spre& sp : Sound::spres) sp.wait = 0;
        Frames(2);
        for (int loop : s.ambience) EXPECT_GT(Sound::spres[size_t(loop)].wait, 0) << Sound::spres[size_t(loop)].cue;
    }
}

TEST_F(UndercroftAreas, ThePalaceSingsAndTheTombRainsUpward) {
    PutHero(ROAD[15].x, ROAD[15].y);
    Frames(30);
    EXPECT_EQ(Music::goalTrack, Music::TRACK_CATHEDRAL);
    PutHero(ROAD[14].x, ROAD[14].y);
    Frames(60);
    EXPECT_NE(Music::goalTrack, Music::TRACK_CATHEDRAL);
    // The tomb's raindrops rise; the storm's fall. (A drop born this very
    // frame drifts slowly until its first step, so only the fast ones count.)
    auto dropsRise = [&] {
        int up = 0, down = 0;
        const DotsMgr& dots = P().camMgr.dotsMgr;
        for (const DotsMgr::Raindrop& d : dots.backRain) up += d.traj.Y < -1000, down += d.traj.Y > 1000;
        for (const DotsMgr::Raindrop& d : dots.foreRain) up += d.traj.Y < -1000, down += d.traj.Y > 1000;
        return up > 0 && down == 0;
    };
    EXPECT_TRUE(dropsRise());
    PutHero(ROAD[3].x, ROAD[3].y);
    Frames(60);
    EXPECT_FALSE(dropsRise());
}

TEST_F(UndercroftAreas, TheRoadIsWalkedFromTheUndercroftLadderThroughEveryArea) {
    std::vector<int> zones;
    // On the undercroft ladder above corridor 0; he climbs down and jumps off east onto its floor.
    hero->loc = Vector2{7936, 16448};
    hero->traj = {};
    hero->state = Character::STATE_AIR;
    hero->face = Character::FACE_RIGHT;
    hero->anim.SetAnimation("ladder", true, true);
    hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
    P().camMgr.SnapTo(*hero, 16);
    Frames(10);
    for (int i = 0; i < 60 * 4 && hero->loc.Y < FLOOR[0] - 64; i++) Hold(Keys::S, 1);
    Hold(Keys::Space, 6);
    Frames(60);
    ASSERT_NEAR(hero->loc.Y, FLOOR[0], 1) << "on corridor 0's floor";
    ASSERT_GT(hero->loc.X, 7936);
    const float hp = hero->hp;

    // Each corridor is run to its end, where the ladder down is climbed.
    const Keys way[5] = {Keys::D, Keys::A, Keys::D, Keys::A, Keys::D};
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k);
        // He runs up to the gap of the ladder and stops short of it.
        const float stop = way[k] == Keys::D ? 64 * 197 - 24 : 64 * 126 + 24;
        InputState::keyboard.SetKey(way[k], true);
        for (int i = 0; i < 60 * 20; i++) {
            Frames(1);
            Note(zones);
            if (k < 4 && (way[k] == Keys::D ? hero->loc.X > stop : hero->loc.X < stop)) break;
        }
        InputState::keyboard.SetKey(way[k], false);
        Frames(20);
        Note(zones);
        ASSERT_NEAR(hero->loc.Y, FLOOR[k], 1) << "still on the floor, short of the gap";
        if (k == 4) break;
        ClimbDown(zones);
        ASSERT_NEAR(hero->loc.Y, FLOOR[k + 1], 1) << "at the ladder's foot";
    }
    EXPECT_GE(hero->hp, hp) << "no fall on the way";
    std::vector<int> want;
    for (const Stretch& s : ROAD) want.push_back(s.marker);
    EXPECT_EQ(zones, want);
}

}  // namespace
