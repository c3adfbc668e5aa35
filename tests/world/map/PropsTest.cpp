// Breakable props, pickups, the reserve of far entities, orul statues, creeds
// and the NPC table, on small fixtures over the built sample catalogs.
#include <gtest/gtest.h>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "gfx/ScrollManager.h"
#include "content/SmashCatalog.h"
#include "core/GameConsole.h"
#include "world/map/Creeds.h"
#include "world/map/MapMgr.h"
#include "world/map/NPCMgr.h"
#include "world/map/OrulStatueMgr.h"
#include "world/map/SmashMgr.h"
#include "world/particles/Particle.h"
#include "world/particles/ParticleCatalog.h"
#include "platform/Content.h"
#include "platform/NullAudio.h"
#include "platform/Platform.h"
#include "support/SimHarness.h"
#include "core/GameClock.h"

using namespace sim;

namespace {

// Rows are 32 px high and columns 64 px wide, so the floor's top edge lies at y = 640; heights
// written as FLOOR * 32 below are feet heights on it.
constexpr int FLOOR = 20;

// A field 20 rows high with a floor on row 20 and a wall block at columns 10-11, rows 14-19.
std::vector<std::string> Field(int width = 40) {
    // Rows 20 and 21 are both solid. The wall loop writes columns 10 and 11 without checking, so a
    // width under 12 would write past the end of the row strings.
    std::vector<std::string> rows(22, std::string(size_t(width), '.'));
    rows[FLOOR] = std::string(size_t(width), '#');
    rows[21] = rows[FLOOR];
    for (int y = 14; y < FLOOR; y++)
        rows[size_t(y)][10] = rows[size_t(y)][11] = '#';
    return rows;
}

// totalSpawns serves as the next free spawn slot while the types are copied in and is left holding
// their number, so a call without types gives a prop that spawns nothing.
SmashDef Def(float w, float h, std::vector<int> spawnTypes = {}) {
    SmashDef d;
    d.name = "test";
    d.size = {w, h};
    for (int t : spawnTypes) {
        d.spawn[size_t(d.totalSpawns)].type = t;
        d.spawn[size_t(d.totalSpawns)].count = 1;
        d.totalSpawns++;
    }
    return d;
}

// The props pool over a catalog built in the test.
struct PropWorld {
    // Members are built in this order, harness first and world second, and destroyed in reverse.
    // The old catalog pointer is saved by the initializer of the last member, before the
    // constructor body replaces it.
    SimHarness h{SimWorld::Feet(2, FLOOR), 11};
    SimWorld w{Field()};
    SmashCatalog catalog;
    SmashCatalog* before = SmashMgr::smashCatalog;

    PropWorld() {
        // The tests name these by index: 0 is tiny and silent, 1 carries a wood and a pottery
        // sound, 2 carries the wood sound only.
        catalog.smash = {Def(10, 5), Def(40, 60, {SmashDef::TYPE_WOOD_SND, SmashDef::TYPE_POTTERY_SND}),
                         Def(40, 60, {SmashDef::TYPE_WOOD_SND})};
        SmashMgr::smashCatalog = &catalog;
        SmashMgr::Clear();
    }
    ~PropWorld() {
        // Live props were placed by index into this local catalog, so the pool is emptied before
        // the pointer goes back and the catalog is destroyed.
        SmashMgr::Clear();
        SmashMgr::smashCatalog = before;
    }
};

TEST(PropsTest, BoxIsAtLeastNinetyPixelsTallAndOneHitBreaksTheLowerSlot) {
    PropWorld pw;
    // The given location is the middle of the foot, not a corner. The definition's sizes are
    // doubled: 10 x 5 gives a box 20 wide and 10 tall, which the minimum then raises to 90, so it
    // spans y 510 to 600.
    const int low = SmashMgr::AddSmashable({300, 600}, 0);
    const Rectangle r = SmashMgr::smashable[size_t(low)].rect;
    EXPECT_EQ(r.Width, 20);
    EXPECT_EQ(r.Height, Smashable::MIN_HEIGHT) << "a 10 px definition still stands 90 px tall";
    EXPECT_EQ(r.Y + r.Height, 600);
    // This second box overlaps the first, and both contain the point (302, 560). The first hit
    // there must take the lower slot alone; the same point hit again then reaches the higher one,
    // while the miss at y 700 in between must leave it standing.
    const int high = SmashMgr::AddSmashable({305, 600}, 2);
    EXPECT_TRUE(SmashMgr::DoHit({302, 560}, {100, 0}));
    EXPECT_FALSE(SmashMgr::smashable[size_t(low)].exists);
    EXPECT_TRUE(SmashMgr::smashable[size_t(high)].exists) << "one prop per hit";
    EXPECT_FALSE(SmashMgr::DoHit({302, 700}, {100, 0})) << "below its foot";
    EXPECT_TRUE(SmashMgr::DoHit({302, 560}, {100, 0}));
    EXPECT_FALSE(SmashMgr::smashable[size_t(high)].exists);
}

TEST(PropsTest, EverySoundSpawnPlaysItsMaterial) {
    PropWorld pw;
    ContentManager content;
    Sound::Init(&content);
    // The three values describe one 1280 x 720 view centred on (300, 560): 300 - 640 = -340 and
    // 560 - 360 = 200 for the top left. The props broken at (300, 600) are therefore well inside
    // the picture.
    ScrollManager::scroll = {300, 560};
    ScrollManager::tL = {-340, 200};
    ScrollManager::bR = {940, 920};
    // Counts the voices now playing. The cast is to a reference, so it throws if the platform runs
    // any audio other than NullAudio, rather than counting nothing.
    auto voices = [] {
        int n = 0;
        for (const auto& [id, v] : dynamic_cast<NullAudio&>(Platform::Audio()).Voices())
            n += v.state == SoundState::Playing;
        return n;
    };
    // Voices started earlier may still be playing, so each break is judged by the difference from
    // a count taken just before it.
    const int before = voices();
    SmashMgr::smashable[size_t(SmashMgr::AddSmashable({300, 600}, 1))].Destroy({});
    EXPECT_EQ(voices() - before, 2) << "wood and pottery both sound";
    const int mid = voices();
    SmashMgr::smashable[size_t(SmashMgr::AddSmashable({300, 600}, 2))].Destroy({});
    EXPECT_EQ(voices() - mid, 1);
    Sound::Reset();
}

TEST(PropsTest, AReplayMarkerBreaksOnlyOnceFadedIn) {
    PropWorld pw;
    ScrollManager::tL = {0, 0};
    ScrollManager::bR = {1280, 720};
    Smashable& m = SmashMgr::smashable[size_t(SmashMgr::AddSmashable({300, 600}, 2))];
    // A sequence index that is set makes this prop a replay marker, which starts here fully
    // transparent. After 59 draws it must still refuse a hit; the 60th brings the alpha to 1 and
    // the same hit then breaks it.
    m.seqIdx = 0;
    m.drawAlpha = 0;
    CharMgr::areEnemies = false;
    for (int i = 0; i < 59; i++)
        m.Draw();
    EXPECT_FALSE(SmashMgr::DoHit({300, 560}, {}));
    m.Draw();
    EXPECT_FLOAT_EQ(m.drawAlpha, 1);
    EXPECT_TRUE(SmashMgr::DoHit({300, 560}, {}));
}

// Pickups with the hero of player 0 on the field.
struct PickupWorld {
    SimHarness h{SimWorld::Feet(4, FLOOR), 12};
    SimWorld w{Field()};
    // This is the game's own pickup manager, not a copy, so what the tests drop is what the hero's
    // use key finds. That is also why it is cleared on both ends.
    PickupMgr& mgr = MapMgr::pickupMgr;
    PickupWorld() {
        mgr.Clear();
        // Taken pickups are remembered as player flags, so a flag left from another test would
        // make a first taking count as a second one.
        h.ThePlayer().playerInv.Reset();
        h.ThePlayer().flags.clear();
    }
    ~PickupWorld() {
        mgr.Clear();
        // Undoes the co-op setup some of these tests make; for the others it changes nothing that
        // matters to them.
        GameStateManager::coopPlayerIdx = -1;
        PlayerMgr::Get(1)->active = false;
    }
    // Sums over all slots, since one item may lie in several; empty slots are null and are
    // skipped.
    int Count(Player& p, const std::string& key) {
        int n = 0;
        for (const auto& slot : p.playerInv.inventory)
            if (slot && slot->name == key)
                n += slot->count;
        return n;
    }
};

TEST(PropsTest, AOnceOnlyPickupTakenAgainGivesOrul) {
    PickupWorld pw;
    Player& p = pw.h.ThePlayer();
    // Round one puts the potion in the inventory and sets the flag, which is the drop's name plus
    // "_pkp". Round two drops under the same name, finds the flag and pays orul1 instead. The
    // pickup is used up both times.
    for (int round = 0; round < 2; round++) {
        // Dropped 50 px above the hero's feet, which is within his reach, so that GetPickup
        // returns this very slot.
        const int slot = pw.mgr.Drop({"potion"}, pw.h.Hero().loc - Vector2{0, 50}, "cellar_potion");
        ASSERT_EQ(pw.mgr.GetPickup(p), slot);
        pw.mgr.Take(slot, p);
        EXPECT_FALSE(pw.mgr.pickup[size_t(slot)].exists);
    }
    EXPECT_EQ(pw.Count(p, "potion"), 1);
    EXPECT_EQ(pw.Count(p, "orul1"), 1) << "the second time";
    EXPECT_TRUE(p.HasFlag("cellar_potion_pkp"));
}

TEST(PropsTest, ACoopPartnerGetsOrulOrAShardForADropThatIsNotHis) {
    PickupWorld pw;
    Player& coop = *PlayerMgr::Get(1);
    coop.active = true;
    coop.playerInv.Reset();
    GameStateManager::coopPlayerIdx = 1;
    // Each drop may turn into either orul or a shard, so only the sum is fixed: eight drops, eight
    // replacement items and no sword.
    for (int i = 0; i < 8; i++) {
        const int slot = pw.mgr.Drop({"sword"}, {100, 600}, "");
        pw.mgr.pickup[size_t(slot)].isSharedDrop = false;
        // AddToInv is called directly, without GetPickup, so the distance between player and drop
        // plays no part.
        pw.mgr.pickup[size_t(slot)].AddToInv(coop);
    }
    EXPECT_EQ(pw.Count(coop, "sword"), 0);
    EXPECT_EQ(pw.Count(coop, "orul1") + pw.Count(coop, "health_shard"), 8);
    // A drop kept for the main player stays where it lies for anyone else.
    const int mine = pw.mgr.Drop({"sword"}, {100, 600}, Pickup::MAIN_ONLY);
    pw.mgr.pickup[size_t(mine)].AddToInv(coop);
    EXPECT_TRUE(pw.mgr.pickup[size_t(mine)].exists);
}

// A pickup kept for one player refuses the other, and refusing hands nobody a
// copy: however often the wrong player presses use, one potion exists.
TEST(PropsTest, APickupKeptForOnePlayerIsNeverCopiedToTheOther) {
    PickupWorld pw;
    Player& main = pw.h.ThePlayer();
    Player& coop = *PlayerMgr::Get(1);
    coop.active = true;
    coop.playerInv.Reset();
    GameStateManager::coopPlayerIdx = 1;
    // The partner stands where the hero stands and is tied to player 1, so GetPickup and the use
    // key work for him as they do for the main player.
    const int partnerIdx = CharMgr::AddCharacter("hero", pw.h.Hero().loc, Character::FACE_RIGHT, 0,
                                                 Character::TEAM_GOOD_GUYS);
    Character& partner = CharMgr::character[size_t(partnerIdx)];
    partner.SetPlayerIdx(1);
    partner.state = Character::STATE_GROUND;
    // Counts potions in both inventories and in the pickups still lying about, where a count below
    // 1 is taken as one. A pickup that handed out a copy and stayed would show up as 2.
    auto potions = [&] {
        int n = pw.Count(main, "potion") + pw.Count(coop, "potion");
        for (const Pickup& pk : pw.mgr.pickup)
            if (pk.exists)
                for (const InvLoot& l : pk.loot)
                    n += l.name == "potion" ? std::max(1, l.count) : 0;
        return n;
    };
    // The main player presses use three times on a potion kept for the co-op player.
    const int chp = pw.mgr.Drop({"potion"}, pw.h.Hero().loc - Vector2{0, 50}, Pickup::COOP_ONLY);
    // The wrong player does find the pickup, so the refusal is tested at the moment of taking and
    // not by its being out of reach.
    ASSERT_EQ(pw.mgr.GetPickup(main), chp);
    // Each round runs 20 frames with the key held for only the first few, so it is released in
    // between and counts as three separate presses.
    for (int press = 0; press < 3; press++)
        pw.h.Run(20, {{pw.h.frame, pw.h.frame + 5, USE}});
    EXPECT_TRUE(pw.mgr.pickup[size_t(chp)].exists) << "it stays for its owner";
    EXPECT_EQ(potions(), 1);
    EXPECT_EQ(pw.Count(coop, "potion"), 0);
    pw.mgr.Clear();
    // The co-op player presses use once on a potion kept for the main player.
    const int mhp = pw.mgr.Drop({"potion"}, partner.loc - Vector2{0, 50}, Pickup::MAIN_ONLY);
    ASSERT_EQ(pw.mgr.GetPickup(coop), mhp);
    // No frames are run for the partner: the key is set by hand and the interaction check is
    // called once.
    partner.keys.keyUse = true;
    CharCols::CheckInteraction(partner);
    EXPECT_TRUE(pw.mgr.pickup[size_t(mhp)].exists);
    EXPECT_EQ(potions(), 1);
    EXPECT_EQ(pw.Count(main, "potion"), 0);
    // PickupWorld's destructor resets the player but not this character, so he is removed here.
    partner.exists = false;
}

TEST(PropsTest, DropsReadTheirCountsAndStepOutOfWalls) {
    PickupWorld pw;
    GameConsole::StartCapture();
    // Loot is written as name/count. A count that is no number or is negative falls back to 1, and
    // the whole entry is quoted on the console.
    const int slot = pw.mgr.Drop({"arrow/10", "bolt/x", "potion/-3"}, {200, 600}, "");
    const std::string log = GameConsole::StopCapture();
    const Pickup& p = pw.mgr.pickup[size_t(slot)];
    ASSERT_EQ(p.loot.size(), 3u);
    EXPECT_EQ(p.loot[0].count, 10);
    EXPECT_EQ(p.loot[1].count, 1);
    EXPECT_EQ(p.loot[2].count, 1);
    EXPECT_NE(log.find("\"bolt/x\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"potion/-3\""), std::string::npos) << log;

    // Inside the wall block (columns 10-11): 32 px steps toward the hero until free.
    const Vector2 inWall = SimWorld::Cell(11, 16) + Vector2{40, 10};
    const Vector2 hero = pw.h.Hero().loc;
    // The drop starts at about x 744, while the block's left edge is at x 640, so a single 32 px
    // step cannot free it.
    const Pickup& q = pw.mgr.pickup[size_t(pw.mgr.Drop({"potion"}, inWall, ""))];
    EXPECT_FALSE(CharCols::TestCol(q.loc, true, 0));
    const Vector2 moved = q.loc - inWall;
    // The distance moved, measured in steps, must be a whole number of at least one; the small
    // tolerance only absorbs float rounding.
    const float steps = std::sqrt(moved.X * moved.X + moved.Y * moved.Y) / 32;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
    EXPECT_GE(steps, 1);
    EXPECT_LT(moved.X, 0) << "toward the hero at " << hero.X;
}

TEST(PropsTest, TheTwoHundredFiftySeventhDropIsRefused) {
    PickupWorld pw;
    // Drops at one spot do not merge: each takes the next slot in order. With all slots full the
    // answer is -1, and no earlier pickup is replaced.
    for (int i = 0; i < PickupMgr::MAX_PICKUPS; i++)
        ASSERT_EQ(pw.mgr.Drop({"potion"}, {600, 600}, ""), i);
    EXPECT_EQ(pw.mgr.Drop({"potion"}, {600, 600}, ""), -1);
}

// Streaming: a world five chunks wide, a soldier in the middle of each chunk column.
struct StreamWorld {
    // The world is 250 columns of 64 px, or 16000 px, which makes five chunks of 3200 px; its 50
    // rows of 32 px are 1600 px high.
    SimHarness h{SimWorld::Feet(2, 40), 13};
    SimWorld w{Rows()};
    ReserveEntities& res = MapMgr::reserveEntities;
    int soldier[5] = {};

    static std::vector<std::string> Rows() {
        std::vector<std::string> rows(50, std::string(250, '.'));
        rows[40] = std::string(250, '#');
        return rows;
    }
    StreamWorld() {
        // The reserve is emptied first, then all five soldiers are placed live. The first MoveView
        // then sends the two outermost ones away.
        res.Clear();
        for (int k = 0; k < 5; k++)
            soldier[k] = h.Add("soldier", {3200.f * k + 1600, 40 * 32});
        MoveView(2);
    }
    ~StreamWorld() {
        res.Clear();
        GameStateManager::coopPlayerIdx = -1;
        PlayerMgr::Get(1)->active = false;
    }
    // Centres one player's view on the middle of a chunk and runs the streaming once. Both views
    // stay where they were last put, so moving one leaves the other in force.
    void MoveView(int chunk, int player = 0) {
        PlayerMgr::Get(player)->camMgr.scroll = {3200.f * chunk + 1600, 800};
        res.Update();
    }
    // Live soldiers by chunk column, as a string of 0 and 1.
    std::string Live() {
        std::string s(5, '0');
        // Characters with a player index are left out. The column is loc.X / 3200, so a soldier at
        // x 8000 sets digit 2, and two in one column would still show as a single 1.
        for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
            const Character& c = CharMgr::character[size_t(i)];
            if (c.exists && c.playerIdx < 0)
                s[size_t(int(c.loc.X / 3200))] = '1';
        }
        return s;
    }
};

// A view keeps its own chunk column and one on each side. From column 2 that leaves 0 and 4 in
// reserve; from column 3 it leaves 0 and 1.
TEST(PropsTest, MovingTheViewOneChunkStreamsAColumnInAndOneOut) {
    StreamWorld sw;
    EXPECT_EQ(sw.Live(), "01110");
    EXPECT_EQ(sw.res.CountChars(), 2);
    sw.MoveView(3);
    EXPECT_EQ(sw.Live(), "00111") << "two right of the old chunk back, one left of it away";
    EXPECT_EQ(sw.res.CountChars(), 2);
}

TEST(PropsTest, AStreamedMonsterReturnsWithANewCharactersHealth) {
    StreamWorld sw;
    Character& s = CharMgr::character[size_t(sw.soldier[3])];
    const float full = s.hp;
    s.hp = full / 4;
    // With the view on column 1, column 3 is two away, so the wounded soldier goes into the
    // reserve; moving back to 2 brings him in again.
    sw.MoveView(1);
    EXPECT_EQ(sw.Live(), "11100");
    sw.MoveView(2);
    int back = 0;
    // He is looked up by position because a returning character need not take his old slot; the
    // count also shows that he came back just once.
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        const Character& c = CharMgr::character[size_t(i)];
        if (c.exists && c.playerIdx < 0 && int(c.loc.X / 3200) == 3) {
            back++;
            EXPECT_FLOAT_EQ(c.hp, full);
        }
    }
    EXPECT_EQ(back, 1) << "the wounded soldier came back";
}

TEST(PropsTest, ABossFightingInItsActiveArenaNeverStreamsOut) {
    StreamWorld sw;
    Character& boss = CharMgr::character[size_t(sw.soldier[2])];
    boss.boss = true;
    Arena& a = sw.w.map->triggerMgr.arena[0];
    // The arena entry is reset before it is filled, so nothing from an earlier use remains. It
    // lists the boss by his ID and lies centred on him.
    a = Arena{};
    a.loc = boss.loc;
    a.srcScale = {800, 800};
    a.bossCount = 1;
    a.bossCharIdx[0] = boss.ID;
    a.active = true;
    sw.w.map->triggerMgr.totalArenas = 1;
    sw.h.Hero().loc = boss.loc - Vector2{200, 0};
    // Views on columns 4 and 0 are both two away from the boss in column 2, far enough to stream
    // out an ordinary soldier.
    sw.MoveView(4);
    EXPECT_TRUE(boss.exists);
    sw.MoveView(0);
    EXPECT_TRUE(boss.exists);
    // Only the active flag changes here, so it alone decides that the boss may now leave.
    a.active = false;
    sw.MoveView(4);
    EXPECT_FALSE(boss.exists);
    sw.w.map->triggerMgr.totalArenas = 0;
}

TEST(PropsTest, ACoopViewKeepsItsSurroundingsWithoutChurn) {
    StreamWorld sw;
    Player& coop = *PlayerMgr::Get(1);
    coop.active = true;
    GameStateManager::coopPlayerIdx = 1;
    // The main view keeps columns 0 and 1 and the co-op view 3 and 4, which leaves only column 2
    // uncovered.
    sw.MoveView(0);
    sw.MoveView(4, 1);
    EXPECT_EQ(sw.Live(), "11011") << "around each view";
    const int kept = sw.soldier[4];
    const int id = CharMgr::character[size_t(kept)].ID;
    // Column 4 is three away from the main view's new place, so only the co-op view holds that
    // soldier. Column 2 now comes into reach and completes the row.
    sw.MoveView(1);
    EXPECT_TRUE(CharMgr::character[size_t(kept)].exists) << "near the co-op view: not streamed out and back";
    EXPECT_EQ(CharMgr::character[size_t(kept)].ID, id);
    EXPECT_EQ(sw.Live(), "11111");
}

TEST(PropsTest, FarPropsWaitInTheReserve) {
    StreamWorld sw;
    SmashCatalog catalog;
    catalog.smash = {Def(40, 60)};
    SmashCatalog* before = SmashMgr::smashCatalog;
    SmashMgr::smashCatalog = &catalog;
    SmashMgr::Clear();
    // False means the reserve did not take the prop and the caller has to place it. The test does
    // not, so only the prop in column 4 can be counted as live later.
    EXPECT_FALSE(sw.res.AddMapSmashable({3200 * 2 + 100, 1200}, 0)) << "near: made live by the caller";
    EXPECT_TRUE(sw.res.AddMapSmashable({3200 * 4 + 100, 1200}, 0));
    sw.MoveView(3);
    EXPECT_EQ(sw.res.CountSmashables(), 0);
    int live = 0;
    for (const Smashable& s : SmashMgr::smashable)
        live += s.exists;
    EXPECT_EQ(live, 1);
    sw.MoveView(1);
    EXPECT_EQ(sw.res.CountSmashables(), 1) << "and back into the reserve when the view leaves";
    // The catalog is local to this test, so live props are cleared before the old one is put back.
    SmashMgr::Clear();
    SmashMgr::smashCatalog = before;
}

TEST(PropsTest, OnlyTheOwnersHitStrikesHisStatueAndGivesItsOrulBack) {
    SimHarness h(SimWorld::Feet(4, FLOOR), 14);
    SimWorld w(Field());
    Player& p = h.ThePlayer();
    OrulStatueMgr::Reset();
    // A loaded save carries a statue: it stands again at the next scene draw.
    p.needsOrulStatue = true;
    // Place and amount are kept with the player; the flag on him and the one on the manager
    // together make ProcessOrulStatues set the statue up, in slot 0 after the reset.
    p.orulStatueVec = {600, FLOOR * 32};
    p.statue.orul = 450;
    OrulStatueMgr::needsOrulStatue = true;
    OrulStatueMgr::ProcessOrulStatues(nullptr);
    OrulStatue& s = OrulStatueMgr::statue[0];
    ASSERT_TRUE(s.exists);
    EXPECT_EQ(s.loc.X, 600);
    EXPECT_EQ(s.orul, 450);

    const int other = h.Add("hero", {500, FLOOR * 32});
    // The other character becomes player 1's, so a hit with him as owner is not the statue
    // owner's.
    CharMgr::character[size_t(other)].playerIdx = 1;
    Particle hit;
    hit.type = ParticleCatalog::HIT;
    hit.owner = other;
    EXPECT_FALSE(OrulStatueMgr::DoHit(hit, {600, FLOOR * 32 - 50})) << "the co-op player's hit";
    hit.owner = h.Hero().ID;
    EXPECT_FALSE(OrulStatueMgr::DoHit(hit, {600, FLOOR * 32 - 150})) << "above it";
    // Orul given back is queued in orulAdd. Comparing the sums before and after ignores whatever
    // was queued already.
    int pending = 0;
    for (const auto& a : p.orulAdd) pending += a.count;
    ASSERT_TRUE(OrulStatueMgr::DoHit(hit, {600, FLOOR * 32 - 50}));
    int after = 0;
    for (const auto& a : p.orulAdd) after += a.count;
    EXPECT_EQ(after - pending, 450) << "all of it";
    // One long frame of 1.1 s carries a single Update past the second the struck statue takes to
    // crumble.
    GameClock::frameTime = 1.1f;
    OrulStatueMgr::Update();
    EXPECT_FALSE(s.exists) << "crumbled a second after the blow";
    OrulStatueMgr::Reset();
    p.statue = Player::Statue{};
}

TEST(PropsTest, CreedsAndTheNPCTable) {
    SimHarness::LoadContent();
    Creeds::Init();
    NPCMgr::Init();
    // The kind is joined with the creed's name if the loaded catalog has such an entry; otherwise,
    // or with no creed, the plain kind comes back.
    EXPECT_EQ(Creeds::ResidentKind("smith", Creeds::CREED_IRON), "smith_iron");
    EXPECT_EQ(Creeds::ResidentKind("guide", Creeds::CREED_IRON), "guide") << "no such variant in the catalog";
    EXPECT_EQ(Creeds::ResidentKind("smith", Creeds::CREED_NONE), "smith");
    for (int c : {Creeds::CREED_UNUSED_1, Creeds::CREED_UNUSED_2})
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(Creeds::Consumable(c, i), Creeds::Consumable(Creeds::CREED_THREE, i));
    // The text has the same name/count form that pickup drops read.
    EXPECT_EQ(Creeds::Consumable(Creeds::CREED_WOODS, CreedDef::CONSUMABLE_SLOT_2), "throw_w_dagger/25");
    EXPECT_EQ(Creeds::FromName("bones"), 9);
    EXPECT_EQ(NPCMgr::GetNPCIdx("memories"), NPCMgr::NPC_TAMSEL);
    EXPECT_EQ(NPCMgr::GetNPCIdx("princess_maid"), 21);
    EXPECT_EQ(NPCMgr::GetNPCIdx("soldier"), -1);
    NPCMgr::SetBrandFire("nomad", 1);
    EXPECT_EQ(NPCMgr::npc[NPCMgr::NPC_NOMAD].brandFire, 1);
    NPCMgr::Init();

    // An entity's "npcstyle" outside -1..10 is ignored with a console line.
    int style = 3;
    GameConsole::StartCapture();
    // The style starts at 3 so that a refused value can be told apart: 11 is one past the range
    // and "seven" is no number, and both leave it alone. The lowest value, -1, is accepted below.
    MapMgr::ApplyNpcStyle("11", style);
    MapMgr::ApplyNpcStyle("seven", style);
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(style, 3);
    EXPECT_NE(log.find("\"11\""), std::string::npos);
    MapMgr::ApplyNpcStyle("-1", style);
    EXPECT_EQ(style, NPC::STYLE_NONE);
}

}  // namespace
