/*
 * Builds a small file of breakable kinds byte by byte and checks that SmashCatalog reads it field
 * for field, raises spawn counts below 1 to 1, and writes it back. The damage tests patch or cut
 * those same bytes, so their offsets depend on the layout in TwoKinds. A refused file must be
 * named in loadError and leave no kinds loaded. The last test reads the sample content by path.
 */
#include <gtest/gtest.h>

#include "support/ByteFixture.h"

#include <cstring>

#include "content/SmashCatalog.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {

// One spawn record: loc, locRange, traj, trajRange, then type, idx, count and rotation.
void Spawn(Bytes& b, float base, int type, int idx, int count) {
    // Eight consecutive values, so two swapped fields cannot go unnoticed: base 10 gives loc 10,
    // 11 up to trajRange 16, 17, and rotation 110. A record takes 48 bytes, twelve fields of four.
    for (int i = 0; i < 8; ++i)
        b.F32(base + static_cast<float>(i));
    b.I32(type).I32(idx).I32(count).F32(base + 100.0f);
}

// A crate with two spawns (counts 0 and -3), then a pot with one.
Bytes TwoKinds() {
    // After the kind count, each kind is a name, an image, two size floats, a spawn total and
    // exactly that many records; unused table slots are not stored.
    Bytes f;
    f.I32(2);
    f.Str("crate");
    f.I32(4);
    f.F32(80.0f);
    f.F32(60.0f);
    f.I32(2);
    Spawn(f, 10.0f, SmashDef::TYPE_SMASHBIT, 3, 0);
    Spawn(f, 20.0f, SmashDef::TYPE_WOOD_SND, 0, -3);
    f.Str("pot");
    f.I32(5);
    f.F32(40.0f);
    f.F32(50.0f);
    f.I32(1);
    Spawn(f, 30.0f, SmashDef::TYPE_DUST, 1, 7);
    return f;
}

}  // namespace

TEST(Smash, ByteFixtureReadsExactlyTheUsedSpawns) {
    Bytes f = TwoKinds();
    RecordReader r(f.b, "smash/data/master.zsx");
    SmashCatalog c;
    ASSERT_TRUE(c.Read(r)) << c.loadError;
    ASSERT_EQ(c.smash.size(), 2u);
    const SmashDef& crate = c.smash[0];
    EXPECT_EQ(crate.name, "crate");
    EXPECT_EQ(crate.image, 4);
    EXPECT_EQ(crate.size.X, 80.0f);
    EXPECT_EQ(crate.size.Y, 60.0f);
    EXPECT_EQ(crate.totalSpawns, 2);
    const SmashSpawn& s = crate.spawn[0];
    EXPECT_EQ(s.loc.X, 10.0f);
    EXPECT_EQ(s.loc.Y, 11.0f);
    EXPECT_EQ(s.locRange.X, 12.0f);
    EXPECT_EQ(s.locRange.Y, 13.0f);
    EXPECT_EQ(s.traj.X, 14.0f);
    EXPECT_EQ(s.traj.Y, 15.0f);
    EXPECT_EQ(s.trajRange.X, 16.0f);
    EXPECT_EQ(s.trajRange.Y, 17.0f);
    EXPECT_EQ(s.idx, 3);
    EXPECT_EQ(s.rotation, 110.0f);
    EXPECT_EQ(crate.spawn[0].count, 1);   // stored 0
    EXPECT_EQ(crate.spawn[1].count, 1);   // stored -3
    EXPECT_EQ(crate.spawn[1].type, SmashDef::TYPE_WOOD_SND);
    EXPECT_EQ(crate.spawn[2].count, 1);   // unused slots keep count 1
    // The next kind follows directly after the two spawns.
    EXPECT_EQ(c.smash[1].name, "pot");
    EXPECT_EQ(c.smash[1].spawn[0].count, 7);
    EXPECT_EQ(c.GetIdx("pot"), 1);
    EXPECT_EQ(c.GetIdx("vase"), -1);
    EXPECT_EQ(c.Get(2), nullptr);

    // Written back, only the counts that were mended differ.
    SmashCatalog mended = c;
    // Reading raised these counts to 1, so the stored values are put back before the bytes are
    // compared.
    mended.smash[0].spawn[0].count = 0;
    mended.smash[0].spawn[1].count = -3;
    RecordWriter w;
    mended.Write(w);
    EXPECT_EQ(w.Bytes(), f.b);
}

TEST(Smash, DamagedFilesAreRefused) {
    const std::vector<uint8_t> full = TwoKinds().b;
    // Overwrites four bytes in a fresh copy, leaving the full file intact for the next case.
    auto with = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = full;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The name takes six bytes, one for its length and five letters, which puts the spawn total at
    // offset 22.
    const size_t crateSpawns = 4 + 6 + 4 + 8;   // count, "crate", image, size
    // 33 spawns, with bytes enough for them, is still more than a prop holds.
    std::vector<uint8_t> tooMany = with(crateSpawns, 33);
    // With room for 33 more records the size check cannot be what refuses the file; the table
    // limit must be.
    tooMany.resize(tooMany.size() + 33 * 48);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    // Thirty spawns fit the table but need 1440 bytes, far more than remain. The cut at 128 falls
    // two bytes into the pot's image, which starts at 126.
    std::vector<Case> cases = {
        {"more spawns than the table holds", tooMany, "kind 0 \"crate\", field totalSpawns"},
        {"negative spawn count", with(crateSpawns, -2), "negative totalSpawns"},
        {"spawns the bytes cannot hold", with(crateSpawns, 30), "totalSpawns 30 is more than"},
        {"truncated mid spawn", std::vector<uint8_t>(full.begin(), full.end() - 6), "kind 1 \"pot\", field totalSpawns"},
        {"truncated mid kind", std::vector<uint8_t>(full.begin(), full.begin() + 128), "kind 1 \"pot\", field image"},
        {"absurd kind count", with(0, 1 << 30), "kind count"},
    };
    for (const Case& c : cases) {
        RecordReader r(c.bytes, "smash/data/master.zsx");
        SmashCatalog cat;
        EXPECT_FALSE(cat.Read(r)) << c.what;
        EXPECT_NE(cat.loadError.find("smash/data/master.zsx"), std::string::npos) << c.what;
        EXPECT_NE(cat.loadError.find(c.expect), std::string::npos) << c.what << ": " << cat.loadError;
        EXPECT_TRUE(cat.smash.empty()) << c.what;
    }
    // Tries every shorter length, from the empty file to one byte missing: no field at the end is
    // optional.
    for (size_t n = 0; n < full.size(); ++n) {
        SmashCatalog cat;
        RecordReader r(std::vector<uint8_t>(full.begin(), full.begin() + n), "smash/data/master.zsx");
        ASSERT_FALSE(cat.Read(r)) << n;
    }
}

TEST(Smash, SampleContentLoads) {
    SmashCatalog c;
    ASSERT_TRUE(c.Read(SmashCatalog::SMASH_PATH)) << c.loadError;
    EXPECT_GE(c.GetIdx("crate"), 0);
    SmashCatalog missing;
    EXPECT_FALSE(missing.Read("smash/data/none.zsx"));
    EXPECT_NE(missing.loadError.find("smash/data/none.zsx"), std::string::npos);
}
