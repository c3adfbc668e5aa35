// Ghost replays, fallen bodies and shrine visitors, on the sample catalogs and
// a small world from rows: recording and its record, receiving, the marker,
// playback, the bodies' queue, and two games sharing one store file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>

#include "core/GameConsole.h"
#include "gfx/SpriteTools.h"
#include "world/map/AldreneMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/Seg.h"
#include "world/map/SmashMgr.h"
#include "world/online/AldreneVisitor.h"
#include "world/online/CharSequenceMgr.h"
#include "onlineclient/DataConversion.h"
#include "onlineclient/LocalStoreClient.h"
#include "onlineclient/OnlineAPI.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/online/PropCharMgr.h"
#include "world/online/Stats.h"
#include "support/SimHarness.h"

namespace fs = std::filesystem;
using CS = CharSequence;

namespace {

// 80 columns, floor on row 20 (y 640); columns 60-69 have no floor at all.
std::vector<std::string> Rows() {
    std::vector<std::string> rows(24, std::string(80, '.'));
    for (int y = 20; y < 24; y++)
        for (int x = 0; x < 80; x++) rows[size_t(y)][size_t(x)] = (x >= 60 && x < 70) ? '.' : '#';
    return rows;
}
constexpr float FLOOR_Y = 640;

class GhostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim::SimHarness::LoadContent();
        ASSERT_TRUE(SmashMgr::Init());
    }
    void SetUp() override {
        harness = std::make_unique<sim::SimHarness>(Rows(), Vector2{640, FLOOR_Y});
        CharSequenceMgr::Reset();
        CharSequenceMgr::Init(nullptr);
        PropCharMgr::Reset();
        PropCharMgr::Init();
        SmashMgr::Clear();
        ScrollManager::Reset();
        ScrollManager::scroll = {640, 500};
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
    }
    void TearDown() override {
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        CharSequenceMgr::Reset();
        PropCharMgr::Reset();
        SmashMgr::Clear();
        harness.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A record whose steps stand (or fly) 5 px apart from x0 on, at height y.
    static std::array<int32_t, CS::RECORD_LEN> Record(float x0, float y, int creed = 0, int state = 0, int anim = 1) {
        CS sender;
        for (int i = 0; i < CS::TOTAL_STEPS; i++) {
            SequenceStep& s = sender.sequenceStep[size_t(i)];
            s.locX = x0 + 5.0f * float(CS::TOTAL_STEPS - 1 - i);
            s.locY = y;
            s.state = state;
            s.face = i % 2;
            s.anim = anim;
        }
        Character hero(CharMgr::MAX_CHARS - 1);
        hero.Init("hero", {0, 0}, 1, -1, 0);
        hero.equipment.propCreed = creed;
        sender.Serialize(hero);
        return sender.record;
    }
    static void Receive(const std::array<int32_t, CS::RECORD_LEN>& r, const std::string& author = "7") {
        std::copy(r.begin(), r.end(), OnlineServiceMgr::sequenceBuffer.begin());
        CharSequenceMgr::AddSequence(author, Vector2{float(r[0]), float(r[1])});
    }
    static int Count(int phase) {
        int n = 0;
        for (const CS& s : CharSequenceMgr::charSequence) n += s.phase == phase;
        return n;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) {
            CharSequenceMgr::Update();
            PropCharMgr::Update();
        }
    }

    std::unique_ptr<sim::SimHarness> harness;
    fs::path dir;
};

TEST_F(GhostTest, TheRegisterHoldsFourAndAHalfSecondsAndTheRecordCarriesItsEighteenSteps) {
    Character& hero = harness->Hero();
    // Every player update binds a slot and records at 20 samples a second.
    harness->Run(330, {{0, 330, sim::RUN_RIGHT}});
    CS* slot = CharSequenceMgr::FindSlot(hero);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->phase, CS::PHASE_BACKGROUND_RECORDING);
    EXPECT_NEAR(slot->sequenceStep[0].locX, hero.loc.X, 20);
    EXPECT_EQ(slot->sequenceStep[0].face, Character::FACE_RIGHT);
    // Step 89 is 4.45 s old: the hero ran right since, the register is full.
    EXPECT_GT(slot->sequenceStep[0].locX - slot->sequenceStep[89].locX, 1000);
    EXPECT_NE(slot->sequenceStep[89].locX, 0);

    const std::array<SequenceStep, CS::TOTAL_STEPS> sent = slot->sequenceStep;
    CharSequenceMgr::SetDying(hero);
    EXPECT_EQ(slot->phase, CS::PHASE_AWAITING_SEND);
    EXPECT_EQ(slot->record[0], int32_t(sent[89].locX));
    EXPECT_EQ(slot->record[1], int32_t(sent[89].locY));

    // Received: step 0 holds the sender's step 83, step 83 its step 0.
    CS receiver;
    ASSERT_TRUE(receiver.Init());
    ASSERT_TRUE(receiver.Deserialize(slot->record));
    for (auto [r, s] : {std::pair{0, 83}, {3, 80}, {30, 74}, {34, 70}, {70, 34}, {80, 3}, {83, 0}}) {
        EXPECT_EQ(receiver.sequenceStep[size_t(r)].locX, float(int(sent[size_t(s)].locX))) << r;
        EXPECT_EQ(receiver.sequenceStep[size_t(r)].anim, sent[size_t(s)].anim) << r;
        EXPECT_EQ(receiver.sequenceStep[size_t(r)].face, sent[size_t(s)].face) << r;
    }
    // The next update sends (offline: dropped), the one after records again.
    harness->Run(2);
    EXPECT_EQ(slot->phase, CS::PHASE_BACKGROUND_RECORDING);
}

TEST_F(GhostTest, NoRecordLeavesADeathOnBoard) {
    Character& hero = harness->Hero();
    harness->Run(10);
    CS* slot = CharSequenceMgr::FindSlot(hero);
    ASSERT_NE(slot, nullptr);
    for (int layer : {Map::LAYER_SHIP_IN, Map::LAYER_SHIP_OUT}) {
        for (int x = 0; x < 80; x++)
            for (int y = 0; y < 24; y++) MapMgr::map->At(x, y).layer = layer;
        CharSequenceMgr::SetDying(hero);
        EXPECT_EQ(slot->phase, CS::PHASE_BACKGROUND_RECORDING) << layer;
    }
}

TEST_F(GhostTest, AReceivedReplayLeavesAMarkerOfItsCreedAndPlaysOnceBroken) {
    GameConsole::StartCapture();
    for (auto [creed, kind] : {std::pair{0, 8}, {1, 12}, {2, 11}, {3, 10}, {4, 9}, {5, 22}, {8, 13}, {9, 8}}) {
        CharSequenceMgr::Reset();
        CharSequenceMgr::Init(nullptr);
        SmashMgr::Clear();
        Receive(Record(200, FLOOR_Y, creed));
        const CS& s = CharSequenceMgr::charSequence[0];
        ASSERT_EQ(s.phase, CS::PHASE_AWAITING_PLAY) << creed;
        ASSERT_GE(s.smashIdx, 0);
        const Smashable& m = SmashMgr::smashable[size_t(s.smashIdx)];
        EXPECT_EQ(m.defIdx, kind) << creed;
        EXPECT_EQ(m.seqIdx, 0);
        EXPECT_EQ(m.drawAlpha, 0);
        // Standing on the floor: the first received step, 4 px into it.
        EXPECT_EQ(m.loc.Y, FLOOR_Y + 4);
    }
    GameConsole::StopCapture();

    CS& s = CharSequenceMgr::charSequence[0];
    Frames(5);
    EXPECT_EQ(s.phase, CS::PHASE_AWAITING_PLAY);   // the marker still stands
    SmashMgr::smashable[size_t(s.smashIdx)].Destroy({});
    EXPECT_EQ(s.smashIdx, -1);
    Frames(1);
    ASSERT_EQ(s.phase, CS::PHASE_PLAYING);
    EXPECT_EQ(s.character->anim.anim, 1);   // the step's animation
    // 4 steps a second over the ranges 0-3, 30-34, 70-74, 80-83: 18 steps, 4.5 s.
    std::set<int> steps;
    for (int i = 0; i < 60 * 5 && s.phase == CS::PHASE_PLAYING; i++) {
        steps.insert(s.step);
        Frames(1);
    }
    EXPECT_EQ(s.phase, CS::PHASE_OFF);
    EXPECT_EQ(steps, (std::set<int>{0, 1, 2, 3, 30, 31, 32, 33, 34, 70, 71, 72, 73, 74, 80, 81, 82, 83}));

    // An animation index the definition does not hold plays animation 0.
    Receive(Record(900, FLOOR_Y, 0, 0, 40000));
    ASSERT_EQ(s.phase, CS::PHASE_AWAITING_PLAY);
    SmashMgr::smashable[size_t(s.smashIdx)].Destroy({});
    Frames(30);
    ASSERT_EQ(s.phase, CS::PHASE_PLAYING);
    EXPECT_EQ(s.character->anim.anim, 0);
}

TEST_F(GhostTest, ReceivedReplaysThatCannotPlay) {
    GameConsole::StartCapture();
    // Every step over the gap in the floor: no ground, no marker, dropped.
    Receive(Record(60 * 64 + 10, FLOOR_Y));
    EXPECT_EQ(Count(CS::PHASE_OFF), CharSequenceMgr::TOTAL_CHAR_SEQUENCES);
    // Every step in the air above the floor: dropped too.
    Receive(Record(200, FLOOR_Y - 200, 0, SequenceStep::STATE_AIR));
    EXPECT_EQ(Count(CS::PHASE_OFF), CharSequenceMgr::TOTAL_CHAR_SEQUENCES);
    // Damaged records: steps off the map, a short step text.
    std::array<int32_t, CS::RECORD_LEN> off = Record(200, 90000);
    Receive(off);
    std::array<int32_t, CS::RECORD_LEN> shortText = Record(300, FLOOR_Y);
    std::fill(shortText.begin() + 30, shortText.end(), int32_t(0x80000000u));
    Receive(shortText);
    std::array<int32_t, CS::RECORD_LEN> zeros{};
    Receive(zeros);
    EXPECT_EQ(Count(CS::PHASE_OFF), CharSequenceMgr::TOTAL_CHAR_SEQUENCES);
    GameConsole::StopCapture();

    // A position already seen is queued for a body but not replayed again.
    const auto r = Record(400, FLOOR_Y);
    Receive(r);
    EXPECT_EQ(Count(CS::PHASE_AWAITING_PLAY), 1);
    const int queued = PropCharMgr::totalPropCharDataQueueItems;
    Receive(r);
    EXPECT_EQ(Count(CS::PHASE_AWAITING_PLAY), 1);
    EXPECT_EQ(PropCharMgr::totalPropCharDataQueueItems, queued + 1);
}

TEST_F(GhostTest, AFifthReplayWaitsForARenderer) {
    for (int i = 0; i < 5; i++) Receive(Record(100 + 300.0f * float(i), FLOOR_Y), std::to_string(i));
    ASSERT_EQ(Count(CS::PHASE_AWAITING_PLAY), 5);
    for (const CS& s : CharSequenceMgr::charSequence)
        if (s.smashIdx >= 0) SmashMgr::smashable[size_t(s.smashIdx)].Destroy({});
    Frames(1);
    EXPECT_EQ(Count(CS::PHASE_PLAYING), 4);
    EXPECT_EQ(Count(CS::PHASE_AWAITING_PLAY), 1);
    EXPECT_FALSE(CharSequenceMgr::GetAvailableRenderer());
    Frames(60 * 5);
    EXPECT_EQ(Count(CS::PHASE_PLAYING), 1);   // the fifth took a freed renderer
    // A world reset takes a waiting replay's marker and the replay with it.
    Receive(Record(2000, FLOOR_Y), "9");
    ASSERT_EQ(Count(CS::PHASE_AWAITING_PLAY), 1);
    SmashMgr::Clear();
    EXPECT_EQ(Count(CS::PHASE_AWAITING_PLAY), 0);
}

// ---- fallen bodies ------------------------------------------------------------

Seg Body(Vector2 at, const std::string& pose = "deadslump") {
    Seg s;
    s.loc = at;
    s.texture = "deadprop";
    s.strFlag = "deadprop " + pose + "\r\nmore";
    s.intFlag = 1;
    return s;
}

TEST_F(GhostTest, BodiesArePlacedUpToSixtyFourInTheirPoses) {
    for (int i = 0; i < 70; i++) PropCharMgr::AddPropChar(Body({float(i) * 10, FLOOR_Y}, i % 2 ? "deadfacedown" : "deadslump"));
    EXPECT_EQ(PropCharMgr::totalPropChars, 64);
    CharDef* def = PropCharMgr::propCharDraw[0].character->anim.GetDef();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(PropCharMgr::propChar[0].anim, def->GetAnimationIdx("deadslump"));
    EXPECT_EQ(PropCharMgr::propChar[1].anim, def->GetAnimationIdx("deadfacedown"));
    EXPECT_EQ(PropCharMgr::propChar[0].face, 1);
    Seg plain = Body({0, 0});
    plain.strFlag = "deadprop";
    PropCharMgr::ResetBodies();
    PropCharMgr::AddPropChar(plain);
    EXPECT_EQ(PropCharMgr::totalPropChars, 0);
}

TEST_F(GhostTest, TheQueueServesTheNewestAndKeepsOneAuthorsBodiesApart) {
    for (int i = 0; i < 33; i++) PropCharMgr::SetPropChar(std::to_string(i), {}, "");
    EXPECT_EQ(PropCharMgr::totalPropCharDataQueueItems, 32);
    EXPECT_EQ(PropCharMgr::propCharDataQueueItem[0].author, "31");   // the 33rd was dropped
    PropCharMgr::Reset();
    PropCharMgr::Init();

    // Three bodies in view: two 200 px apart, one 400 px further.
    for (float x : {400.f, 600.f, 1000.f}) PropCharMgr::AddPropChar(Body({x, FLOOR_Y}));
    PropCharMgr::SetPropChar("old", {}, "");
    PropCharMgr::SetPropChar("A", {}, "");
    PropCharMgr::SetPropChar("A", {}, "");
    Frames(1);   // one item a frame, newest first
    EXPECT_EQ(PropCharMgr::propChar[0].name, "A");
    Frames(1);   // the second "A" may not lie within 316 px of the first: the far body
    EXPECT_FALSE(PropCharMgr::propChar[1].Dressed());
    EXPECT_EQ(PropCharMgr::propChar[2].name, "A");
    Frames(1);
    EXPECT_EQ(PropCharMgr::propChar[1].name, "old");
    EXPECT_EQ(PropCharMgr::totalPropCharDataQueueItems, 0);

    // A dressed body in view is held; out of view it fades out and frees its renderer.
    Frames(60 * 14);
    EXPECT_TRUE(PropCharMgr::propChar[0].Dressed());
    EXPECT_FLOAT_EQ(PropCharMgr::propChar[0].frame, PropChar::FRAME_HOLD);
    ScrollManager::scroll = {20000, 500};
    Frames(60 * 12 + 10);
    EXPECT_FALSE(PropCharMgr::propChar[0].Dressed());
}

TEST_F(GhostTest, WithEveryRendererBusyANewBodyWaitsAndTheAuthorWaitsWithIt) {
    for (int i = 0; i < 9; i++) PropCharMgr::AddPropChar(Body({100.f + 40 * float(i), FLOOR_Y}));
    for (int i = 0; i < 9; i++) PropCharMgr::SetPropChar(std::to_string(i), {}, "");
    Frames(8);
    int dressed = 0;
    for (int b = 0; b < 9; b++) dressed += PropCharMgr::propChar[size_t(b)].Dressed();
    EXPECT_EQ(dressed, 8);
    Frames(3);
    EXPECT_FALSE(PropCharMgr::propChar[8].Dressed());
    EXPECT_EQ(PropCharMgr::totalPropCharDataQueueItems, 1);
    PropCharMgr::propChar[0].Undress();
    Frames(1);
    EXPECT_TRUE(PropCharMgr::propChar[0].Dressed() || PropCharMgr::propChar[8].Dressed());
    EXPECT_EQ(PropCharMgr::totalPropCharDataQueueItems, 0);
}

// ---- the records other players read -------------------------------------------

// Records written by one game are read by another, so their layout is a wire
// format: one bottle, one visitor and one replay, each built by the game's
// own writer from fixed inputs, pinned integer by integer.
TEST_F(GhostTest, TheRecordsOtherPlayersReadKeepTheirLayout) {
    std::array<int32_t, OnlineServiceMgr::MESSAGE_LEN> message{};
    ASSERT_TRUE(OnlineServiceMgr::BuildMessageRecord({320.7f, 640.2f}, "abc", message));

    Aldrene shrine;
    shrine.ID = 3;
    shrine.creed = 2;
    Player& player = harness->ThePlayer();
    player.stats.level = 9;
    player.creedLevel[2] = 4;
    Character& hero = harness->Hero();
    hero.equipment.armor.catalogIdx = 1;
    hero.equipment.armor.category = LootCatalog::CATEGORY_ARMOR;
    hero.equipment.propCreed = 2;
    const auto visitor = AldreneVisitor::BuildRecord(shrine, player, hero);

    const auto replay = Record(1000, 600, 3, 0, 2);

    struct Case {
        const char* name;
        std::vector<int32_t> built, pinned;
    };
    const Case cases[] = {
        {"bottle", {message.begin(), message.end()},
         {320, 640, -2140970399, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"visitor", {visitor.begin(), visitor.end()},
         // shrine, creed, level, devotion, then the appearance string in 8
         {3, 2, 9, 4, -1591729888, -1591729888, -1591729888, -1608507104, -1608506848, -1608507360,
          -1574952928, -2147483648}},
        {"replay", {replay.begin(), replay.end()},
         // the oldest step's place, the appearance string in 8, the 18 steps in 41
         {1000, 600, -1591729120, -1591729888, -1574952160, -1608506592, -1608507360, -1608507360, -1558175712,
          -2147483648, -1596578784, -1608396766, 1529094178, -1596972512, -1541397984, 1344413920, -1608376287,
          -1574902492, -1574952752, -1607523040, -1608462302, -1272635358, -1580195296, -1524620768,
          1344413753, -1608376288, -1574945243, -1574952496, -1606212320, -1608462302, -1557782494,
          -1596972512, -1507843552, 1344413736, -1608376287, -1574949594, -1574952752, -1607326176,
          -1608396766, -1222238174, -1596972512, -1507843552, 1344413886, -1608376287, -1574911194,
          -1574952752, -1597495776, -1608396766, 1294344226, -1596972512, -2147474912}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int32_t v : c.built) text += std::to_string(v) + ", ";
        EXPECT_EQ(c.built, c.pinned) << text;
    }
}

// ---- two games on one store ---------------------------------------------------

class TwoGamesTest : public GhostTest {
protected:
    LocalStoreClient* StartStore(uint64_t id) {
        OnlineServiceMgr::Reset();
        OnlineAPI::Reset();
        auto c = std::make_unique<LocalStoreClient>((dir / "online.db").string(), id, "P" + std::to_string(id));
        LocalStoreClient* raw = c.get();
        OnlineAPI::SetClient(std::move(c));
        EXPECT_TRUE(OnlineAPI::Init());
        OnlineServiceMgr::onlineInited = true;
        OnlineServiceMgr::onlineID = id;
        OnlineServiceMgr::SetArea("HALL");
        return raw;
    }
    void Pump(LocalStoreClient* store) {
        for (int i = 0; i < 50; ++i) {
            store->Flush();
            OnlineServiceMgr::Update();
            if (OnlineServiceMgr::leaderState.load() == OnlineServiceMgr::LEADER_STATE_NONE && i > 2) break;
        }
    }
    // Shrine 0 of creed 2 on the floor near the camera.
    static Aldrene& OneShrine() {
        Aldrene& shrine = AldreneMgr::aldrenes[0];
        shrine = Aldrene{};
        shrine.ID = 0;
        shrine.left = 8;
        shrine.right = 12;
        shrine.top = 10;
        shrine.bottom = 19;
        shrine.loc = {640, 560};
        shrine.creed = 2;
        AldreneMgr::count = 1;
        return shrine;
    }
    static int Visitors() {
        int n = 0;
        for (int i = 0; i < CharMgr::maxChars; i++)
            n += CharMgr::character[size_t(i)].exists && CharMgr::character[size_t(i)].aldreneIdx == 0;
        return n;
    }
    void SetUp() override {
        GhostTest::SetUp();
        dir = fs::temp_directory_path() / ("ghosts-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
};

TEST_F(TwoGamesTest, ADeathInOneGameBecomesAMarkerAGhostAndADressedBodyInTheOther) {
    GameConsole::StartCapture();
    // Game A: the hero wears its armour, runs and dies; the record goes up.
    LocalStoreClient* a = StartStore(101);
    Character& hero = harness->Hero();
    hero.equipment.armor.catalogIdx = 1;
    hero.equipment.armor.category = LootCatalog::CATEGORY_ARMOR;
    hero.equipment.active = true;
    harness->Run(300, {{0, 300, sim::WALK_RIGHT}});
    CharSequenceMgr::SetDying(hero);
    CharSequenceMgr::Update();   // sends
    EXPECT_NE(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);
    Pump(a);
    EXPECT_EQ(OnlineServiceMgr::leaderState.load(), OnlineServiceMgr::LEADER_STATE_NONE);

    // Game B, another id on the same file, in the same area: both shards are read.
    harness.reset();
    harness = std::make_unique<sim::SimHarness>(Rows(), Vector2{100, FLOOR_Y});
    ScrollManager::scroll = {640, 500};
    CharSequenceMgr::Reset();
    CharSequenceMgr::Init(nullptr);
    PropCharMgr::AddPropChar(Body({900, FLOOR_Y}));
    LocalStoreClient* b = StartStore(202);
    for (const char* board : {"SEQ_HALL_0", "SEQ_HALL_1"}) {
        ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard(board, OnlineServiceMgr::LEADER_STATE_FINDING_SEQ_FOR_READ));
        Pump(b);
    }
    const std::string log = GameConsole::StopCapture();
    CS* ghost = nullptr;
    for (CS& s : CharSequenceMgr::charSequence)
        if (s.phase == CS::PHASE_AWAITING_PLAY) ghost = &s;
    ASSERT_NE(ghost, nullptr) << log;
    ASSERT_GE(ghost->smashIdx, 0);
    EXPECT_EQ(ghost->character->equipment.armor.catalogIdx, 1);

    // The body nearby wears A's gear.
    Frames(1);
    const PropChar& body = PropCharMgr::propChar[0];
    ASSERT_TRUE(body.Dressed());
    EXPECT_EQ(body.name, "101");
    EXPECT_EQ(PropCharMgr::propCharDraw[size_t(body.pcdIdx)].character->equipment.armor.catalogIdx, 1);

    // Breaking the marker plays the ghost along A's path; it draws on the null backend.
    SmashMgr::smashable[size_t(ghost->smashIdx)].Destroy({});
    Frames(20);
    EXPECT_EQ(ghost->phase, CS::PHASE_PLAYING);
    CharSequenceMgr::Prepare(&Platform::Device());
    SpriteTools::BeginAlpha();
    CharSequenceMgr::Draw();
    PropCharMgr::Draw();
    SpriteTools::End();
    EXPECT_NE(CharSequenceMgr::charTarg[0], nullptr);
}

TEST_F(TwoGamesTest, AVisitorRestsAtAClaimedShrineNearTheCamera) {
    Aldrene& shrine = OneShrine();
    Player& main = harness->ThePlayer();
    main.aldreneCreed[0] = 0;
    main.stats.level = 7;

    // A's rest publishes the record.
    GameConsole::StartCapture();
    LocalStoreClient* a = StartStore(301);
    AldreneVisitor::Publish(shrine, main, &harness->Hero());
    Pump(a);
    LocalStoreClient* b = StartStore(302);
    auto download = [&] {
        ASSERT_TRUE(OnlineServiceMgr::GetLeaderboard("ALDRENE", OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_READ));
        Pump(b);
    };
    download();   // B has not claimed the shrine
    main.aldreneCreed[0] = 1;
    ScrollManager::scroll = {5000, 500};
    download();   // too far from the camera
    ScrollManager::scroll = {700, 500};
    download();
    download();   // the same author and shrine never twice
    std::string log = GameConsole::StopCapture();
    EXPECT_NE(log.find("Vacant!"), std::string::npos) << log;
    EXPECT_NE(log.find("Already seen!"), std::string::npos) << log;
    EXPECT_NE(log.find("Level: 7"), std::string::npos) << log;
    ASSERT_EQ(Visitors(), 1);
    Character* v = nullptr;
    for (int i = 0; i < CharMgr::maxChars; i++)
        if (CharMgr::character[size_t(i)].exists && CharMgr::character[size_t(i)].aldreneIdx == 0)
            v = &CharMgr::character[size_t(i)];
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->charAI.job, CharAI::JOB_ALDRENE_SPOT);
    EXPECT_EQ(v->charAI.attackType, CharAI::ATTACK_ALDREN_FIND_ALTAR);
    EXPECT_TRUE(v->loc.X == 64.f * 8 || v->loc.X == 64.f * 12 + 64) << v->loc.X;
    EXPECT_EQ(v->loc.Y, FLOOR_Y);

    // Hostile records: the user's own, a shrine never placed.
    OnlineServiceMgr::aldreneBuffer.fill(0);
    OnlineServiceMgr::aldreneBuffer[0] = 0;
    GameConsole::StartCapture();
    EXPECT_FALSE(AldreneVisitor::ProcessAldreneDownload(302));
    for (int bad : {-1, 1, 40, 1 << 30}) {
        OnlineServiceMgr::aldreneBuffer[0] = bad;
        EXPECT_FALSE(AldreneVisitor::ProcessAldreneDownload(999)) << bad;
    }
    log = GameConsole::StopCapture();
    EXPECT_NE(log.find("It's me!"), std::string::npos);
    AldreneMgr::count = 0;
}

}  // namespace
