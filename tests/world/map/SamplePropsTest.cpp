// The sample world's lifts, rot wood, props, chest drops and streaming, played
// through the simulation harness with the world updated every frame.
#include <gtest/gtest.h>

#include "world/character/CharCols.h"
#include "content/CharDefMgr.h"
#include "gfx/ScrollManager.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "platform/NullVideo.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/SmashMgr.h"
#include "world/player/PlayerPrompts.h"
#include "core/GameConsole.h"
#include "platform/Content.h"
#include "support/SimHarness.h"

using namespace sim;

namespace {

// World heights in pixels: a row index times the row height of 32. Y grows downward, so the beach
// at 14816 lies below the bridge at 14080, and the hall at 4960 is far above both. Columns are 64
// px wide, so x values below read as column * 64, plus 32 for the column's middle.
constexpr float BEACH = 463 * 32, BRIDGE = 440 * 32, HALL = 155 * 32;

// Textures are loaded once for the suite, while the world is rebuilt by Start in each test. The
// map, smashables, pickups and reserve are static and outlive a test, so a test must call Start
// before it touches h or the world.
class SampleProps : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SimHarness::LoadContent();
        content = new ContentManager();
        ASSERT_TRUE(Textures::Init(content));
    }
    static void TearDownTestSuite() {
        // The content manager goes last, because Textures was initialised with a pointer to it.
        MapMgr::Reset();
        Textures::Reset();
        delete content;
        content = nullptr;
    }

    // A fresh world with the hero at `at`, the view on him.
    void Start(Vector2 at) {
        // The harness comes first because the lines after it reach the player through h. A failed
        // ASSERT in here leaves Start alone; the calling test still runs on.
        h = std::make_unique<SimHarness>(at, 21);
        // Tests leave flags and items behind, such as terrace_lift or the potion from the chest.
        // Both are emptied before the entities are processed, so that a test doesn't begin with
        // another's progress.
        h->ThePlayer().flags.clear();
        h->ThePlayer().playerInv.Reset();
        ASSERT_TRUE(MapMgr::LoadWorld());
        SmashMgr::Clear();
        MapMgr::pickupMgr.Clear();
        MapMgr::reserveEntities.Clear();
        MapMgr::entityScript.clear();
        MapMgr::entityScriptsBuilt = false;
        View();
        // The hero's chunk must be set before ProcessEntities, which places what is near it live
        // and parks the rest in the reserve. The cast drops the fraction, so a place one and a
        // half chunks in gives chunk 1.
        MapMgr::reserveEntities.pSX[0] = int(at.X / ReserveEntities::CHUNK_W);
        MapMgr::reserveEntities.pSY[0] = int(at.Y / ReserveEntities::CHUNK_H);
        MapMgr::ProcessEntities();
    }
    void View() { h->ThePlayer().camMgr.scroll = h->Hero().loc; }
    // One frame: the characters, the particles and then the world, as the game runs them.
    void Frame(unsigned keys = 0) {
        // The key span runs from the current frame to the next, so keys count for this one frame.
        // Holding a key takes repeated calls, as Frames makes them.
        h->Run(1, {{h->frame, h->frame + 1, keys}});
        ParticleManager::UpdateParticles();
        // The view is moved after the hero and before the map's update, so that the world updates
        // around where he stands now, not where he stood a frame ago.
        View();
        MapMgr::Update();
    }
    void Frames(int n, unsigned keys = 0) {
        for (int i = 0; i < n; i++)
            Frame(keys);
    }
    Character& Hero() { return h->Hero(); }

    inline static ContentManager* content = nullptr;
    std::unique_ptr<SimHarness> h;
};

TEST_F(SampleProps, TheHeroRidesTheBeachLiftUpTheCliffAndStepsOntoTheBridge) {
    // 62 * 64 + 32 = 4000, the middle of column 62, where the lift stands.
    Start({62 * 64 + 32, BEACH});
    // The beach's fighters are sent away: the knight of the yard, awake, would
    // strike the hero off the lift, and whether he reaches it in time depends
    // on the dice the world threw before.
    for (int i = 0; i < CharMgr::maxChars; i++)
        if (i != h->heroIdx)
            CharMgr::character[i].exists = false;
    Frames(30);
    EXPECT_GE(Hero().platform, 0) << "standing on the lift at its bottom";
    // Up it goes after its wait; he steps off as soon as it has arrived.
    int frames = 0;
    // Y shrinks as he rises, so the loop ends in the first frame that he is no longer below the
    // bridge. The limit of 400 frames keeps a lift that never moves from hanging the test.
    for (; frames < 400 && Hero().loc.Y > BRIDGE; frames++) {
        Frame();
        ASSERT_EQ(Hero().state, Character::STATE_GROUND) << frames;
    }
    EXPECT_FLOAT_EQ(Hero().loc.Y, BRIDGE) << "carried up to the bridge";
    // At 60 frames a second, the 30 frames stood before the loop and these 90 make up the 2 s.
    EXPECT_GT(frames, 90) << "after waiting 2 s below";
    Frames(40, RUN_RIGHT);
    // 64 * 64 = 4096 is the left edge of column 64, so from x 4000 he must have run at least 96
    // px, clear of the lift's column.
    EXPECT_GT(Hero().loc.X, 64 * 64);
    EXPECT_FLOAT_EQ(Hero().loc.Y, BRIDGE);
    EXPECT_EQ(Hero().platform, -1);
}

// The lever at the cliff's foot: facing it, the hero sees the switch prompt;
// the use key pulls it, and the terrace lift it names starts. Nothing of a
// chest: no loot is looked for and nothing drops.
TEST_F(SampleProps, TheLeverStartsTheTerraceLift) {
    Start({4150, BEACH - 100});
    Character* lever = nullptr;
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        Character& c = CharMgr::character[size_t(i)];
        if (c.exists && c.GetDef() && c.GetDef()->name == "lever") lever = &c;
        else if (c.exists && i != h->heroIdx) c.exists = false;   // the yard's fighters are sent away
    }
    ASSERT_NE(lever, nullptr);
    MapPlatform* lift = nullptr;
    for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
        if (MapMgr::entityMgr.platform[size_t(i)].platName == "terrace_lift") lift = &MapMgr::entityMgr.platform[size_t(i)];
    ASSERT_NE(lift, nullptr);
    EXPECT_FALSE(lift->active) << "it waits below until the lever is pulled";
    // He is put 60 px left of the lever. The ground is searched for from 40 px above the lever's
    // own height, so that he stands on the floor there instead of hanging in the air.
    Hero().loc = {lever->loc.X - 60, CharCols::GetGround({lever->loc.X - 60, lever->loc.Y - 40})};
    Hero().face = Character::FACE_RIGHT;
    Frames(3);
    EXPECT_EQ(lever->anim.animName, "open");
    PlayerPrompts& prompts = h->ThePlayer().prompts;
    // X holds the kind of interaction on offer, and -1 means none, as the last check of this test
    // expects once the lever is thrown.
    ASSERT_EQ(prompts.GetCharacterInteraction().X, PlayerPrompts::PROMPT_TYPE_SWITCH);
    prompts.Update(1.0f / 60);
    EXPECT_TRUE(prompts.prompt[PlayerPrompts::PROMPT_OPEN].active);
    EXPECT_EQ(prompts.prompt[PlayerPrompts::PROMPT_OPEN].msgIdx, PlayerPrompts::MSG_OPEN_SWITCH);

    // The capture opens before the key is pressed and closes after the lift has started, so a loot
    // message logged at any moment of the pull is caught.
    GameConsole::StartCapture();
    Frame(USE);
    EXPECT_EQ(lever->anim.animName, "switch");
    int frames = 0;
    // The key was down for one frame; the rest of the pull plays without input. 180 frames are 3
    // s, and the loop stops early once the lift is active.
    for (; frames < 180 && !lift->active; frames++) Frame();
    const std::string log = GameConsole::StopCapture();
    EXPECT_TRUE(lift->active) << "the lift runs within 3 s";
    EXPECT_EQ(log.find("Can't find loot"), std::string::npos) << log;
    EXPECT_TRUE(h->ThePlayer().HasFlag("terrace_lift"));
    for (const Pickup& pk : MapMgr::pickupMgr.pickup) EXPECT_FALSE(pk.exists) << "nothing drops at the lever";
    Frames(60);
    EXPECT_EQ(Hero().grabbing, -1) << "the hero lets go";
    EXPECT_TRUE(lever->anim.animName == "fired" || lever->anim.animName == "deactivate") << lever->anim.animName;
    EXPECT_EQ(prompts.GetCharacterInteraction().X, -1) << "a thrown lever offers nothing";
}

TEST_F(SampleProps, RotWoodOnTheBridgeGivesWayUnderTheHero) {
    Start({71 * 64 + 32, BRIDGE});
    Frames(50);
    EXPECT_FLOAT_EQ(Hero().loc.Y, BRIDGE) << "it holds at first";
    Frames(30);
    // The map's collision value carries the wood's id, counted from COL_ROT_WOOD_START_IDX: a
    // value 3 above it means id 3. Column 71, row 440 is the cell the hero was started on.
    EXPECT_EQ(MapMgr::entityMgr.GetRotWoodPhase(MapMgr::map->GetCol(71, 440) - Map::COL_ROT_WOOD_START_IDX),
              RotWood::PHASE_DESTROYED);
    Frames(120);
    EXPECT_EQ(Hero().state, Character::STATE_GROUND);
    EXPECT_GT(Hero().loc.Y, BRIDGE + 200) << "landed on the slope below";
}

// The bridge's rot wood, drawn whole: its five planks hang at the cell's
// middle, 6 px apart from 8 px above the cell's top, so the top plank shows
// over the floor line. The pivot of each plank drawn lands there.
TEST_F(SampleProps, TheBridgesRotWoodDrawsItsPlanksFromAboveTheCellTop) {
    // Column 68 is three columns short of the wood in column 71, so the hero's weight doesn't set
    // it off and it is still intact when drawn.
    Start({68 * 64 + 32, BRIDGE});
    Frames(2);
    const int id = MapMgr::map->GetCol(71, 440) - Map::COL_ROT_WOOD_START_IDX;
    RotWood* wood = MapMgr::entityMgr.GetRotWood(id);
    ASSERT_NE(wood, nullptr);
    ASSERT_EQ(wood->phase, RotWood::PHASE_INTACT);
    XTexture* sheet = Textures::Get(MapMgr::map->particleSheetIdx);
    ASSERT_NE(sheet, nullptr);
    // The sheet is asked for once, then the loaders are waited for, and it must be ready after
    // that: the pivots and rectangles compared below are read from it.
    sheet->IsLoaded();
    Textures::WaitForLoaders();
    ASSERT_TRUE(sheet->IsLoaded());
    NullVideo* video = GetNullVideo();
    ASSERT_NE(video, nullptr);
    video->record.clear();
    video->recording = true;
    // The batch is begun and ended while recording is on, since a sprite batch may hold its
    // sprites back until its end. Switching recording off before End could lose the planks.
    SpriteTools::BeginAlpha();
    wood->Draw(1);
    SpriteTools::End();
    video->recording = false;
    std::vector<SpriteBatch::Vertex> corners;
    // One recorded draw can hold several sprites, so the vertices are strung together in drawing
    // order, four to a plank: plank k has corners 4k to 4k + 3.
    for (const auto& d : video->record)
        if (d.kind == NullVideo::RecordedDraw::Sprites) corners.insert(corners.end(), d.vertices.begin(), d.vertices.end());
    ASSERT_EQ(corners.size(), 5u * 4) << "five planks";
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const Vector2 cellTop{71 * 64.f, 440 * 32.f};
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k);
        Vector2 topLeft{1e9f, 1e9f};
        // Taking the smallest x and y of the four corners finds the top left whatever order the
        // vertices come in.
        for (int v = 0; v < 4; v++) {
            topLeft.X = std::min(topLeft.X, corners[size_t(4 * k + v)].x);
            topLeft.Y = std::min(topLeft.Y, corners[size_t(4 * k + v)].y);
        }
        const int cell = RotWood::PLANK_CELL + k;
        // The sprite's origin is given in sheet coordinates, so the cell's corner is taken off to
        // get the pivot within the cell.
        const Vector2 pivot = sheet->GetSpriteOrigin(cell) - Vector2{float(sheet->GetSpriteRect(cell).X), float(sheet->GetSpriteRect(cell).Y)};
        // The planks are drawn at 0.55 of their width and at full height, so the pivot is scaled
        // alike: 20 px into the cell becomes 11 px from the drawn left edge at size 1.
        const Vector2 drawnAt = topLeft + Vector2{pivot.X * 0.55f, pivot.Y} * size;
        // For k from 0 to 4 the heights are -8, -2, 4, 10 and 16 px from the cell's top, the last
        // being the middle of a 32 px row.
        const Vector2 want = ScrollManager::GetScreenLoc(cellTop + Vector2{32, -8.f + 6 * k}, ScrollManager::PLAY_DEPTH);
        EXPECT_NEAR(drawnAt.X, want.X, 0.01f);
        EXPECT_NEAR(drawnAt.Y, want.Y, 0.01f) << "pivot " << pivot.X << ", " << pivot.Y << "; drawn from " << topLeft.X
                                              << ", " << topLeft.Y << " at size " << size << "; cell rect y "
                                              << sheet->GetSpriteRect(cell).Y << ", height " << sheet->GetSpriteRect(cell).Height;
    }
}

TEST_F(SampleProps, ASwordSwingBreaksTheHallCrate) {
    Start({4000, HALL});
    int crate = -1;
    // The crate is known by its exact x, 100 px to the right of the hero. Its ID serves below as
    // its index in the smashable list.
    for (const Smashable& s : SmashMgr::smashable)
        if (s.exists && s.loc.X == 4100)
            crate = s.ID;
    ASSERT_GE(crate, 0) << "the hall's crate stands live";
    InvLoot sword;
    sword.InitFromName("sword");
    h->ThePlayer().playerInv.inventory[0] = sword;
    Hero().equipment.loadout[0][CharEquipment::LOADOUT_WEAPON] = {sword.catalogIdx, LootCatalog::CATEGORY_WEAPON, 0};
    Hero().equipment.active = true;
    Hero().face = Character::FACE_RIGHT;
    Frame(ATTACK);
    // The swing takes some frames to land, so the crate gets up to 40 to break, and the loop ends
    // as soon as it does.
    for (int i = 0; i < 40 && SmashMgr::smashable[size_t(crate)].exists; i++)
        Frame();
    EXPECT_FALSE(SmashMgr::smashable[size_t(crate)].exists);
}

TEST_F(SampleProps, TheArmouryChestsDropsLieAsPickupsAndTheUseKeyTakesThem) {
    Start({2060, HALL});
    Character* chest = nullptr;
    for (int i = 0; i < CharMgr::MAX_CHARS; i++)
        if (CharMgr::character[size_t(i)].exists && CharMgr::character[size_t(i)].GetDef()->name == "chest" &&
            CharMgr::character[size_t(i)].loc.X < 2500)
            chest = &CharMgr::character[size_t(i)];
    ASSERT_NE(chest, nullptr);
    Hero().loc = chest->loc - Vector2{90, 0};
    Hero().face = Character::FACE_RIGHT;
    EXPECT_EQ(h->ThePlayer().prompts.GetCharacterInteraction().X, PlayerPrompts::PROMPT_TYPE_CHEST);
    // The lid's opening keyframe runs its script: the contents fall out.
    const CharDef& def = CharDefMgr::charDefList[size_t(chest->GetDef()->defIdx)];
    const Animation* open = def.GetAnimation(def.GetAnimationIdx("open"));
    ASSERT_NE(open, nullptr);
    Character& c = *chest;
    // The script is run directly on the chest, without the use key, so the drop doesn't hang on
    // the hero's own opening move. It also sets the armoury_chest_opened flag checked below.
    c.script.DoScript(open->GetKeyFrame(1), c);
    Frames(30);
    int lying = 0;
    for (const Pickup& p : MapMgr::pickupMgr.pickup)
        lying += p.exists;
    ASSERT_EQ(lying, 1) << "the chest's items lie as one pickup";
    EXPECT_TRUE(h->ThePlayer().HasFlag("armoury_chest_opened"));
    Frames(30);
    // A single press must take the whole pickup: none is left lying, and both the potion and the
    // arrows are in the inventory.
    Frame(USE);
    Frames(5);
    lying = 0;
    for (const Pickup& p : MapMgr::pickupMgr.pickup)
        lying += p.exists;
    EXPECT_EQ(lying, 0);
    EXPECT_TRUE(h->ThePlayer().playerInv.HasInvItem("potion"));
    EXPECT_TRUE(h->ThePlayer().playerInv.HasInvItem("arrow"));
}

TEST_F(SampleProps, GoingFromTheHallToTheBeachStreamsTheWorldOutAndIn) {
    Start({3377, HALL});
    // Counts the live characters that came from the map, leaving out players, strictly between two
    // heights. The bands used below hold the hall (4960) and the beach (14816).
    auto liveAt = [](float y0, float y1) {
        int n = 0;
        for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
            const Character& c = CharMgr::character[size_t(i)];
            n += c.exists && c.playerIdx < 0 && c.mapIdx >= 0 && c.loc.Y > y0 && c.loc.Y < y1;
        }
        return n;
    };
    EXPECT_GT(liveAt(4000, 6000), 0);
    EXPECT_EQ(liveAt(13000, 15500), 0);
    const int parked = MapMgr::reserveEntities.CountChars();
    EXPECT_GT(parked, 0);
    // Down the shaft, a step at a time, as the camera follows.
    for (float y = HALL; y <= BEACH; y += 400) {
        Hero().loc = {900, y};
        Frame();
        int used = 0;
        for (int i = 0; i < CharMgr::MAX_CHARS; i++)
            used += CharMgr::character[size_t(i)].exists;
        ASSERT_LT(used, CharMgr::MAX_CHARS) << "the pool is never full";
    }
    Hero().loc = {900, BEACH};
    Frames(2);
    EXPECT_EQ(liveAt(4000, 6000), 0) << "the hall's watch waits in the reserve";
    EXPECT_GT(liveAt(13000, 15500), 0) << "the beach's came back";
}

}  // namespace
