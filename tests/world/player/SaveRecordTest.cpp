/*
 * Pins the byte layout of the player save record and how its reader treats bad input. Fixture
 * builds a record by hand; tests read it into a Player or a PlayerSave, write it back, or patch
 * bytes at computed offsets and look at the result, the named field or the console text. Other
 * tests go the opposite way, from a live player through ToSave and Write, to check the fresh size,
 * the current creed and the play time. The offsets are sums of field sizes, so a change to Fixture
 * or to the record layout has to be carried into them.
 */
#include "PlayerFixture.h"

#include "AllocTrack.h"
#include "support/ByteFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "world/player/PlayerSave.h"
#include "world/map/OrulStatueMgr.h"
#include "world/player/SaveSlotFile.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the callers' size check then
    // reports.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct SaveRecordTest : PlayerFixture {
    fs::path dir;
    void SetUp() override {
        PlayerFixture::SetUp();
        dir = fs::temp_directory_path() / ("aldrene-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        SaveSlotFile::folderOverride = dir.string();
        // This has to follow the base SetUp, which resets the clock. With time standing still, a
        // record that is read and written back gains no play time and can be compared byte for
        // byte.
        PlayClock::Freeze(5'000'000'000);
    }
    void TearDown() override {
        SaveSlotFile::Reset();
        fs::remove_all(dir);
        PlayerFixture::TearDown();
    }

    // The record field by field from the save table, with every field set.
    static std::vector<uint8_t> Fixture() {
        // The bytes are laid down without the game's own writer, so a mistake made alike in Read
        // and Write still shows up. The four-byte version at the head of a slot file is not part
        // of this record.
        Bytes b;
        auto i64 = [&](int64_t v) {
            // The low half goes first. The play time below, 37230000000 ticks, is 8 * 4294967296 +
            // 2870261632, so it is stored as 2870261632 and then 8. Going through uint64_t keeps
            // the split a matter of plain bits whatever the sign.
            b.I32(int32_t(uint64_t(v) & 0xffffffff));
            b.I32(int32_t(uint64_t(v) >> 32));
        };
        b.Str("\xC3\x86rin \xC3\x98yg\xC3\xA5rd");   // Ærin Øygård
        b.U8(1);                                         // hardcore
        b.I32(12).I32(3).I32(4).I32(2).I32(1);           // kills deaths rests corruption challengeType
        i64(3723LL * 10'000'000);                        // 1:02:03
        // The current creed must agree with the creed levels further down, where entries 2 and 5
        // are set: the writer works it out from them and picks 5, so another number here would not
        // come back unchanged.
        b.I32(2).I32(7).I32(5);                          // playthrough, last Aldrene, current creed
        b.F32(100.5f).F32(-20).F32(3000).F32(400.25f);
        b.I32(9);                                        // level
        for (int i = 0; i < 30; i++) b.I32(i == 0 ? 2 : 0);   // derived: the sword rank of node 3
        for (int i = 0; i < 500; i++) b.I32(i % 7 == 0 ? 1 : 0);
        b.I32(3).I32(40);
        for (int i = 0; i < 10; i++) b.I32(i * 10);      // standing
        for (int i = 0; i < 40; i++) b.I32(i % 2);       // creed unlocks
        for (int i = 0; i < 10; i++) b.I32(i == 2 || i == 5 ? 1 : 0);
        for (int i = 0; i < 32; i++) b.I32(i);
        b.I32(1).I32(1234).I32(56).I32(1).I32(0).I32(2).I32(3).I32(4).I32(5).I32(6);
        // Equipment: 26 slots, two-handed flags, selections, set 1.
        for (int s = 0; s < 26; s++) b.I32(s == 4 ? 1 : -1).I32(s == 4 ? 0 : -1).I32(s == 4 ? 0 : -1);
        b.U8(1).U8(0).I32(2).I32(3).I32(1).I32(1);
        // Inventory: a sword in slot 0, potions in slot 2, an item the catalog lacks in slot 1023.
        for (int i = 0; i < 1024; i++) {
            // A used slot is a 1 followed by the name, a float, the count, the category, the
            // upgrade and two more integers; an empty slot is a single 0. The sword takes 1 + 6 +
            // 4 + 20 = 31 bytes.
            if (i == 0) {
                b.U8(1).Str("sword").F32(50).I32(1).I32(0).I32(2).I32(1).I32(0);
            } else if (i == 2) {
                b.U8(1).Str("potion").F32(0).I32(120).I32(4).I32(0).I32(0).I32(3);
            } else if (i == 1023) {
                b.U8(1).Str("lost_relic").F32(1).I32(1).I32(7).I32(0).I32(0).I32(0);
            } else {
                b.U8(0);
            }
        }
        b.I32(3);
        for (const char* kind : {"skeleton", "ruinknight", "bat"}) {
            b.Str(kind).I32(5).I32(1);
            for (int d = 0; d < 6; d++) b.I32(d);
        }
        b.I32(3).Str("___empty___").Str("ch@n_0_0").Str("dread");
        // Each of the 40 entries is six integers, 24 bytes, and the last four are the
        // aldrenePilgrim row. That makes 960 bytes, a figure the flag offset in
        // DamagedRecordsNeverRead counts back over.
        for (int i = 0; i < 40; i++) b.I32(i % 3).I32(i).I32(1).I32(2).I32(3).I32(4);
        // The last two parts each start with a presence byte. When it is 0 nothing follows, so
        // together they shrink from 13 + 25 bytes to 2.
        b.U8(1).I32(777).F32(640).F32(320);
        b.U8(1).F32(50).F32(60).I32(1).I32(2).I32(1).I32(900);
        return b.b;
    }
};

TEST_F(SaveRecordTest, FreshRecordIsTheFixedSize) {
    p->Reset();
    p->name = "Hero";
    Eq().Reset();
    p->dataIdx = 4;
    PlayerSave s;
    p->ToSave(s, &Eq());
    ASSERT_TRUE(SaveSlotFile::WriteSave(4, s));
    std::vector<uint8_t> bytes = ReadFile(dir / "dat4.slv");
    // The sum is 4 for the version, 62 up to the level, 2132 for level and skills, 408 up to the
    // equipment, 330 for the equipment, 1024 empty slots, 4 for no beasts, 16 for one flag, 960
    // for the pilgrims and 2 absent parts. The first four add up to 2606, where the equipment
    // comparison below starts.
    ASSERT_EQ(bytes.size(), 4942u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x1D, 0, 0, 0}));
    Bytes equip;
    for (int i = 0; i < 26 * 3; i++) equip.I32(-1);
    equip.U8(0).U8(0).I32(0).I32(0).I32(0).I32(0);
    ASSERT_EQ(equip.b.size(), 330u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2606, bytes.begin() + 2936), equip.b);
    EXPECT_FALSE(fs::exists(dir / "dat4.slv.tmp"));
}

TEST_F(SaveRecordTest, HandBuiltRecordReadsAndWritesBackByteForByte) {
    std::vector<uint8_t> fixture = Fixture();
    // Item-class ranks are derived from the unlocks: node 3 (a class unlock) gives sword rank 2.
    SkillTree::nodes.resize(41);
    SkillTree::nodes[3] = SkillNode{0, 2, 1};
    Player& q = PlayerMgr::player[1];
    CharEquipment equip;
    RecordReader r(fixture, "fixture");
    ASSERT_TRUE(q.Read(r, equip)) << r.Error();
    EXPECT_TRUE(r.AtEnd());

    EXPECT_EQ(q.name, "\xC3\x86rin \xC3\x98yg\xC3\xA5rd");
    EXPECT_TRUE(q.hardcore);
    EXPECT_EQ(q.kills, 12);
    EXPECT_EQ(q.GetElapsedTimeStr(), "1:02:03");
    EXPECT_EQ(q.lastAldreneIdx, 7);
    EXPECT_FLOAT_EQ(q.aldreneRespawnLoc.Y, 400.25f);
    EXPECT_EQ(q.stats.level, 9);
    EXPECT_EQ(q.stats.classUnlocks[1], 40);
    EXPECT_EQ(q.stats.itemClass[0], 2);
    EXPECT_EQ(q.stats.stat[PlayerStats::STAT_STR], 7);
    EXPECT_EQ(q.creedUnlocks[1][1], 1);
    EXPECT_EQ(q.orul, 1234);
    EXPECT_EQ(q.eyeColor, 6);
    EXPECT_EQ(equip.loadout[0][0].catalogIdx, 1);
    EXPECT_EQ(equip.loadoutIdx, 1);
    EXPECT_TRUE(equip.twoHanded[0]);
    ASSERT_TRUE(q.playerInv.inventory[0]);
    EXPECT_EQ(q.playerInv.inventory[0]->catalogIdx, Idx(0, "sword"));
    EXPECT_EQ(q.playerInv.inventory[0]->upgrade, 2);
    EXPECT_EQ(q.playerInv.inventory[2]->count, 120);
    ASSERT_TRUE(q.playerInv.inventory[1023]);
    EXPECT_EQ(q.playerInv.inventory[1023]->catalogIdx, -1);   // not in the catalog, kept by name
    ASSERT_EQ(q.playerBeasts.playerBeast.size(), 3u);
    EXPECT_EQ(q.playerBeasts.playerBeast[1].first, "ruinknight");
    EXPECT_EQ(q.playerBeasts.playerBeast[2].second.drops[5], 5);
    EXPECT_EQ(q.flags, (std::vector<std::string>{"___empty___", "ch@n_0_0", "dread"}));
    EXPECT_TRUE(q.IsHardcoreChallenge());
    EXPECT_EQ(q.aldrenePilgrim[39][3], 4);
    EXPECT_EQ(q.orulTiedUp, 777);
    EXPECT_FLOAT_EQ(q.orulOwnerVec.X, 640);
    EXPECT_TRUE(q.needsOrulStatue);
    EXPECT_EQ(q.statue.orul, 900);

    RecordWriter w;
    q.Write(w, equip);
    // The sizes must match before std::mismatch runs, because its three-iterator form reads as
    // many bytes from the second range as the first one has.
    ASSERT_EQ(w.Bytes().size(), fixture.size());
    auto diff = std::mismatch(fixture.begin(), fixture.end(), w.Bytes().begin());
    EXPECT_EQ(diff.first, fixture.end()) << "first difference at byte " << (diff.first - fixture.begin());
}

TEST_F(SaveRecordTest, DamagedRecordsNeverRead) {
    std::vector<uint8_t> fixture = Fixture();
    // Nothing a damaged file says makes the reader ask for more than the
    // record's fixed part (the 1024 inventory slots, about 150 KB) needs.
    const size_t ceiling = 1 << 20;
    alloc_track::Start();
    // n stops one short of the full size, so each prefix lacks at least the last byte. A refusal
    // must also leave the name of a field behind.
    for (size_t n = 0; n < fixture.size(); n++) {
        PlayerSave s;
        RecordReader r(std::vector<uint8_t>(fixture.begin(), fixture.begin() + n), "prefix");
        ASSERT_FALSE(s.Read(r)) << "a prefix of " << n << " bytes read as a record";
        ASSERT_FALSE(s.field.empty());
    }
    // Random damage: whatever it reads as, nothing crashes and a record that
    // reads holds only values the game can use.
    std::mt19937 rng(13);
    // The seed is fixed, so a failing round comes back on the next run. Each round overwrites one
    // to four bytes, and every fifth also cuts the record to a random shorter length.
    for (int round = 0; round < 3000; round++) {
        std::vector<uint8_t> bytes = fixture;
        int hits = 1 + int(rng() % 4);
        for (int h = 0; h < hits; h++) bytes[rng() % bytes.size()] = uint8_t(rng());
        if (round % 5 == 0) bytes.resize(rng() % bytes.size());
        PlayerSave s;
        RecordReader r(bytes, "mutated");
        if (s.Read(r)) {
            EXPECT_TRUE(s.equipment.loadoutIdx == 0 || s.equipment.loadoutIdx == 1);
            EXPECT_TRUE(s.level >= 0 && s.level < LevelMgr::MAX_LEVEL);
            EXPECT_TRUE(std::isfinite(s.respawnLoc.X) && std::isfinite(s.orulOwnerVec.Y));
            for (const auto& item : s.inventory)
                if (item) { EXPECT_TRUE(item->category >= 0 && item->category < 8); }
        }
    }
    // A flag count the file cannot hold is refused before anything is made for it.
    std::vector<uint8_t> huge = fixture;
    // Counted back from the end: 960 for the pilgrims, 13 for the holder, 25 for the statue, the
    // three flag strings with a length byte each (12 + 9 + 6), and the count itself. In this
    // 5215-byte record that gives 4186, and the assertion below confirms that a 3 stands there.
    const size_t flagCount = fixture.size() - 960 - 13 - 25 - (12 + 9 + 6) - 4;
    ASSERT_EQ(huge[flagCount], 3);
    // The count becomes 0x7fffffff, or 2147483647, while 1025 bytes follow it.
    huge[flagCount] = huge[flagCount + 1] = huge[flagCount + 2] = 0xff;
    huge[flagCount + 3] = 0x7f;
    PlayerSave s;
    RecordReader r(huge, "huge");
    EXPECT_FALSE(s.Read(r));
    EXPECT_EQ(s.field, "flags");
    size_t largest = alloc_track::Stop();
    // The record is 5215 bytes long, so copies of it stay under this floor and a larger block has
    // to come from the reading itself.
    EXPECT_GT(largest, 10000u);   // the tracker saw the inventory slots
    EXPECT_LT(largest, ceiling);
}

TEST_F(SaveRecordTest, ImpossibleValuesAreRefusedWithTheField) {
    std::vector<uint8_t> fixture = Fixture();
    struct Case { const char* name; size_t offset; std::vector<uint8_t> bytes; const char* field; };
    const size_t level = 1 + 14 + 1 + 20 + 8 + 12 + 16;
    const size_t equip = level + 2132 + 40 + 160 + 40 + 128 + 40;
    // The bytes 26 02 00 00 are level 550. The second offset passes the equipment, the slot's
    // presence byte, the string "sword", a float and the count, and so lands on the category,
    // where 8 is one past the last.
    const Case cases[] = {
        {"level past the table", level, {0x26, 0x02, 0, 0}, "level"},
        {"item category 8", equip + 330 + 1 + 6 + 4 + 4, {8, 0, 0, 0}, "inventory slot 0"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = fixture;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
        PlayerSave s;
        RecordReader r(bytes, "dat0.slv");
        EXPECT_FALSE(s.Read(r)) << c.name;
        EXPECT_EQ(s.field, c.field) << c.name;
    }
}

// Values the record's own layout allows are read, with one console line, and
// made safe: selections into range, impossible inventory indices emptied,
// positions that are not finite kept for the load to replace.
TEST_F(SaveRecordTest, OddValuesReadWithOneConsoleLine) {
    std::vector<uint8_t> fixture = Fixture();
    const size_t level = 1 + 14 + 1 + 20 + 8 + 12 + 16;
    const size_t equip = level + 2132 + 40 + 160 + 40 + 128 + 40;
    struct Case { const char* name; size_t offset; std::vector<uint8_t> bytes; const char* log; };
    // Within the equipment the 26 slots take 312 bytes and the two-handed flags 2, so
    // selConsumable sits at 314 and loadoutIdx at 326. The first slot is the helm, whose third
    // integer, at 8, becomes 1024, one past the last inventory slot. The last two patches are the
    // float patterns for NaN and positive infinity.
    const Case cases[] = {
        {"loadout set 2", equip + 326, {2, 0, 0, 0}, "loadoutIdx 2 is outside 0-1"},
        {"selected consumable -1", equip + 314, {0xFF, 0xFF, 0xFF, 0xFF}, "selConsumable -1"},
        {"helm inventory index 1024", equip + 8, {0, 4, 0, 0}, "1 slot(s) with an inventory index"},
        {"respawn not a number", level - 16, {0, 0, 0xC0, 0x7F}, "respawnLoc is not a finite position"},
        {"shrine respawn infinite", level - 4, {0, 0, 0x80, 0x7F}, "aldreneRespawnLoc is not a finite position"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = fixture;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.offset);
        PlayerSave s;
        RecordReader r(bytes, "dat0.slv");
        GameConsole::StartCapture();
        const bool read = s.Read(r);
        const std::string log = GameConsole::StopCapture();
        EXPECT_TRUE(read) << c.name << ": " << r.Error();
        EXPECT_NE(log.find(c.log), std::string::npos) << c.name << ": " << log;
        // One newline in total means that the rest of the fixture, including the item the catalog
        // lacks, has to read without a message of its own.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
        EXPECT_TRUE(s.equipment.loadoutIdx == 0 || s.equipment.loadoutIdx == 1);
        EXPECT_TRUE(s.equipment.selConsumable >= 0 && s.equipment.selConsumable < 6);
        EXPECT_EQ(s.equipment.helm.invIdx, -1) << c.name;
    }
}

TEST_F(SaveRecordTest, CurrentCreedAndPlayTime) {
    p->Reset();
    p->name = "Hero";
    PlayerSave s;
    p->ToSave(s, &Eq());
    RecordWriter w1;
    s.Write(w1, PlayClock::Now());
    EXPECT_EQ(s.currentCreedIdx, -1);
    p->creedLevel[2] = p->creedLevel[5] = 1;
    p->ToSave(s, &Eq());
    RecordWriter w2;
    s.Write(w2, PlayClock::Now());
    EXPECT_EQ(s.currentCreedIdx, 5);

    // Each save writes the time held at load plus the time since; the live record keeps its fields.
    int64_t start = p->sessionStartTicks;
    PlayClock::Freeze(start + 20 * PlayClock::TICKS_PER_SECOND);
    PlayerSave a;
    p->ToSave(a, &Eq());
    RecordWriter wa;
    a.Write(wa, PlayClock::Now());
    PlayClock::Freeze(start + 50 * PlayClock::TICKS_PER_SECOND);
    PlayerSave b;
    p->ToSave(b, &Eq());
    RecordWriter wb;
    b.Write(wb, PlayClock::Now());
    EXPECT_EQ(a.elapsedTimeTicks, 20 * PlayClock::TICKS_PER_SECOND);
    EXPECT_EQ(b.elapsedTimeTicks, 50 * PlayClock::TICKS_PER_SECOND);
    EXPECT_EQ(p->elapsedTimeTicks, 0);
    EXPECT_EQ(p->sessionStartTicks, start);

    // A record read back from its bytes has no session: written again, it
    // keeps the play time it holds instead of gaining the clock's whole age.
    RecordReader r(wb.Bytes(), "written");
    PlayerSave back;
    ASSERT_TRUE(back.Read(r));
    // Zero marks a record without a session, so Write must not take the clock minus zero as time
    // played.
    EXPECT_EQ(back.sessionStartTicks, 0);
    RecordWriter wc;
    back.Write(wc, PlayClock::Now());
    EXPECT_EQ(back.elapsedTimeTicks, 50 * PlayClock::TICKS_PER_SECOND);
}

TEST_F(SaveRecordTest, ElapsedTimeText) {
    struct Case { int64_t seconds; const char* text; };
    // Hours are not wrapped into days: 108059 seconds is 30 hours and 59 seconds. Minutes and
    // seconds are padded to two digits, as in 309 = 5 * 60 + 9.
    const Case cases[] = {{0, "0:00:00"}, {309, "0:05:09"}, {3723, "1:02:03"}, {36000 * 3 + 59, "30:00:59"}};
    for (const Case& c : cases) {
        p->elapsedTimeTicks = c.seconds * PlayClock::TICKS_PER_SECOND;
        EXPECT_EQ(p->GetElapsedTimeStr(), c.text);
    }
}

TEST_F(SaveRecordTest, ResetClearsTimedFieldsAndCopyLeavesTheStatueRequest) {
    p->levelupFrame = 3;
    p->levelupCount = 2;
    p->fastTravelFrame = 2.5f;
    p->expungedCount = 4;
    p->Reset();
    EXPECT_EQ(p->levelupFrame, 0);
    EXPECT_EQ(p->levelupCount, 0);
    EXPECT_EQ(p->fastTravelFrame, 0);
    EXPECT_EQ(p->expungedCount, 0);
    EXPECT_EQ(p->flags, (std::vector<std::string>{"___empty___"}));

    Player& q = PlayerMgr::player[2];
    p->needsOrulStatue = true;
    // The player and the statue manager each have a flag of this name. The copy must carry the
    // player's and leave the manager's false, and the target keeps its own ID, 2.
    OrulStatueMgr::needsOrulStatue = false;
    q.CopyFrom(*p, false);
    EXPECT_TRUE(q.needsOrulStatue);
    EXPECT_FALSE(OrulStatueMgr::needsOrulStatue);
    EXPECT_EQ(q.ID, 2);
}

}  // namespace
