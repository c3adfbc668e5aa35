// Loading a saved character on the sample world: a clean record, positions
// brought back into the world, and accepted damaged saves that play on.
#include "FrontEndFixture.h"
#include "menu/CharSaveList.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>

#include "world/character/Character.h"
#include "content/ClassCatalog.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "world/map/MapMgr.h"
#include "world/player/PlayerSave.h"
#include "shell/NewGameManager.h"

namespace {

using NGM = NewGameManager;

struct LoadSafety : FrontEnd {
    Player& P() { return PlayerMgr::player[0]; }

    // A knight started and saved; returns its slot.
    int StartAndSave() {
        NGM::Choices ch;
        ch.startingClass = ClassCatalog::CLASS_KNIGHT;
        ch.name = "Wren";
        NGM::NewGame(&P(), ch);
        WaitForStorage();
        return P().dataIdx;
    }
    // Reads the roster again and loads the slot.
    bool Load(int slot) {
        CharSaveList::instance->Init(&P());
        WaitForStorage();
        return NGM::LoadGame(&P(), slot);
    }
    // Puts a read record into the roster's slot as a slot read would.
    void Offer(int slot, std::unique_ptr<PlayerSave> save) {
        CharSaveChar& c = CharSaveList::instance->charSaveChar[slot];
        c.exists = true;
        c.damaged = false;
        c.deadForever = false;
        c.p = std::move(save);
    }
    bool HeroIsSane() {
        Character* c = P().GetCharacter();
        return c && std::isfinite(c->loc.X) && std::isfinite(c->loc.Y);
    }
};

// Continue with B after A died holding orul: B has neither A's holder nor its
// statue, in memory or in its file.
TEST_F(LoadSafety, ACharacterNeverInheritsTheHolderOrStatueOfTheOneBefore) {
    const int slotB = StartAndSave();
    Player& p = P();
    p.orulTiedUp = 5000;
    p.orulOwnerVec = {4000, 4000};
    p.needsOrulStatue = true;
    p.statue.exists = true;
    p.orulStatueVec = {640, 320};
    p.createOrulStatueFrame = 1.2f;
    ASSERT_TRUE(Load(slotB));
    EXPECT_EQ(p.orulTiedUp, 0);
    EXPECT_EQ(p.orulOwnerVec, Vector2{});
    EXPECT_FALSE(p.needsOrulStatue);
    EXPECT_FALSE(p.statue.exists);
    EXPECT_EQ(p.createOrulStatueFrame, -1);
    p.WriteCharSave(p.GetCharacter());
    WaitForStorage();
    SaveSlotFile::SlotRead back = SaveSlotFile::ReadSlot(SaveSlotFile::SlotPath(slotB));
    ASSERT_EQ(back.state, SaveSlotFile::SLOT_EXISTING);
    EXPECT_FALSE(back.save->holder);
    EXPECT_FALSE(back.save->statue);
}

// A respawn point far outside the world (or not a number) becomes the
// new-game respawn point with one console line, and play goes on.
TEST_F(LoadSafety, FarRespawnPointsAreBroughtBackAndPlayGoesOn) {
    const int slot = StartAndSave();
    const Vector2 home = NGM::GroundBelow(NGM::NEW_GAME_RESPAWN);
    const float heights[] = {1e11f, -3.4e38f, 3.4e38f, std::numeric_limits<float>::quiet_NaN()};
    for (float y : heights) {
        P().respawnLoc = {900, y};
        P().orulOwnerVec = {-1e30f, 5};
        P().orulTiedUp = 10;
        P().WriteCharSave(P().GetCharacter());
        WaitForStorage();
        GameConsole::StartCapture();
        ASSERT_TRUE(Load(slot)) << y;
        const std::string log = GameConsole::StopCapture();
        EXPECT_NE(log.find("Saved positions outside the world moved to the new-game respawn point: respawnLoc, "
                           "orulOwnerVec"),
                  std::string::npos)
            << log;
        EXPECT_EQ(P().respawnLoc, home) << y;
        EXPECT_EQ(P().orulOwnerVec, home) << y;
        EXPECT_EQ(P().GetCharacter()->loc, home) << y;
        Frames(600);
        EXPECT_TRUE(HeroIsSane()) << y;
        EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
    }
    // A position inside the world plus its margin is kept.
    P().respawnLoc = {-100, 200};
    P().WriteCharSave(P().GetCharacter());
    WaitForStorage();
    ASSERT_TRUE(Load(slot));
    EXPECT_EQ(P().respawnLoc, (Vector2{-100, 200}));
}

// Saves damaged at random in their numbers: every one that reads loads and
// plays 30 frames (under the sanitizers in CI).
TEST_F(LoadSafety, AcceptedDamagedSavesLoadAndPlay) {
    const int slot = StartAndSave();
    std::ifstream in(SaveSlotFile::SlotPath(slot), std::ios::binary);
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(good.size(), 4000u);
    const size_t nameEnd = 4 + 1 + good[4];
    std::mt19937 gen(24);
    const uint32_t odd[] = {0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0x7FC00000, 0x7F800000, 0xFF800000,
                            0x51BA43B7 /* 1e11 */, 0xFF7FFFFF, 1000, 1024, 128, 255, 549};
    int accepted = 0;
    for (int round = 0; round < 80; round++) {
        std::vector<uint8_t> bytes = good;
        const int words = 1 + int(gen() % 6);
        for (int k = 0; k < words; k++) {
            // Mostly the fixed-size head (counters, stats, creeds, looks, equipment: the first 3000
            // bytes after the name), sometimes anywhere.
            const size_t span = gen() % 4 ? std::min<size_t>(bytes.size(), nameEnd + 3000) : bytes.size();
            const size_t at = nameEnd + (gen() % (span - nameEnd - 4)) / 4 * 4;
            const uint32_t v = gen() % 3 ? odd[gen() % std::size(odd)] : uint32_t(gen());
            std::memcpy(&bytes[at], &v, 4);
        }
        RecordReader r(bytes, "fuzzed");
        r.ReadInt32();
        auto save = std::make_unique<PlayerSave>();
        if (!save->Read(r)) continue;
        accepted++;
        Offer(slot, std::move(save));
        ASSERT_TRUE(NGM::LoadGame(&P(), slot)) << round;
        Frames(30);
        EXPECT_TRUE(HeroIsSane()) << round;
    }
    EXPECT_GT(accepted, 20);
}

}  // namespace
