// The thud of a burst body's piece: "chunk" sounds only when a piece of a
// fleshy creature strikes the floor fast.
#include <gtest/gtest.h>

#include <memory>

#include "CharFixture.h"
#include "audio/Sound.h"
#include "audio/SoundBank.h"
#include "world/character/CharGib.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Audio.h"
#include "platform/NullAudio.h"
#include "platform/Platform.h"
#include "support/SimWorld.h"
#include "core/Settings.h"

using namespace charfix;

namespace {

// Builds a two-piece beast and a one-cue sound bank in memory on the null backend, so that a thud
// can be detected by counting voices. Each test spawns its own beast on this rig, and SetUpBank
// may be called again to start with a new bank.
class GibChunkSound : public CharFixture {
protected:
    // Owns the sounds, which the bank refers to by raw pointer. They must outlive it, so repeated
    // SetUpBank calls append here and nothing is freed before TearDown.
    std::vector<std::unique_ptr<SoundEffect>> effects;

    void SetUp() override {
        CharFixture::SetUp();
        // Playing() casts the audio device to NullAudio, which needs this backend.
        Platform::Init(BackendKind::Null);
        Sound::Reset();
        // The view is put on the spot where the beast is spawned.
        ScrollManager::scroll = {320, 96};
        ScrollManager::tL = {0, 0};
        ScrollManager::bR = {1280, 720};
        Settings::sfx = 10;

        // One pose: a torso and its head, the head's cell named so a beheading could find it.
        CharDef& d = CharDefMgr::charDefList[1];
        AddPoses(d, 1);
        Frame& f = *d.frame[0];
        f.part[0].idx = 0;
        f.part[0].parent = -1;
        f.part[0].location = {0, -60};
        f.part[1].idx = 1;
        f.part[1].parent = 0;
        f.part[1].location = {0, -100};
        // The head's place relative to its parent: -100 - (-60) = -40.
        f.part[1].parentLocOffset = {0, -40};
        f.parts = 2;
        // A body without a "gibbedrag" animation does not burst, so the rig has one even though it
        // holds a single pose.
        AddAnim(d, "gibbedrag", {{0, 6}});
        AddAnim(d, "gibbed", {{0, 30}});
        AddAnim(d, "gibcap", {{0, 30}});
        auto sheet = std::make_unique<XTexture>();
        sheet->cell.resize(2);
        const char* names[] = {"torso", "headtop"};
        for (int i = 0; i < 2; ++i) {
            sheet->cell[i].present = true;
            sheet->cell[i].name = names[i];
            sheet->cell[i].srcRect = {i * 20, 0, 20, 40};
            // The origin is in sheet coordinates, not relative to the cell: cell 1 starts at x =
            // 20 and has its origin at 30, its middle.
            sheet->cell[i].origin = {i * 20.0f + 10, 5};
        }
        Textures::tex.push_back(std::move(sheet));
        // The index is taken after the push, when the new sheet is the last element.
        Textures::textures["beast"] = int(Textures::tex.size()) - 1;
        ParticleCatalog::Init();
        ParticleManager::Init();
        SetUpBank();
    }
    // A bank holding only the "chunk" cue over a short wave held in memory.
    void SetUpBank() {
        auto mgr = std::make_unique<SoundManager>();
        MgrWaveBank& waves = mgr->waveBank.emplace_back();
        waves.title = "effects";
        auto w = std::make_unique<BankWaveSoundEffect>();
        w->name = "thud";
        // 2205 mono samples at 22050 per second last a tenth of a second.
        effects.push_back(std::make_unique<SoundEffect>(std::vector<int16_t>(2205, 1000), 1, 22050));
        w->effect = effects.back().get();
        waves.bankWave.push_back(std::move(w));
        MgrSoundBank& sfx = mgr->soundBank.emplace_back();
        sfx.title = "sfx";
        BankSound& s = sfx.bankSound.emplace_back();
        s.name = "chunk";
        // The links go by name: cue "chunk" leads to sound "chunk", and that to wave "thud" in the
        // bank titled "effects". A name changed at one end has to change at the other.
        s.wav.emplace_back("thud", "effects");
        s.category = -1;
        BankCue& cue = sfx.bankCue.emplace_back();
        cue.name = "chunk";
        cue.bankSnd = {"chunk"};
        Sound::sndMgr = std::move(mgr);
        Sound::sound = Sound::sndMgr->GetSoundBank("sfx");
    }
    void TearDown() override {
        // The bank goes before the effects, because its waves still point into them.
        Sound::Reset();
        effects.clear();
        Textures::textures.erase("beast");
        CharFixture::TearDown();
    }

    static size_t Playing() {
        size_t n = 0;
        // The cast is to a reference, so with another backend it throws instead of counting
        // nothing.
        for (const auto& [id, voice] : dynamic_cast<NullAudio&>(Platform::Audio()).Voices())
            if (voice.state == SoundState::Playing) ++n;
        return n;
    }
};

TEST_F(GibChunkSound, SoundsOnlyForFastFleshyPieces) {
    struct Case {
        int creature;
        float fall;   // px/s straight down as the piece meets the floor
        bool chunk;
    };
    // The last three rows break one condition each: the insect and the skeleton fall fast but have
    // no flesh, and the last human is fleshy but falls at 250 instead of 800.
    const Case cases[] = {
        {MonsterDef::CREATURE_HUMAN, 800, true},    {MonsterDef::CREATURE_ZOMBIE, 800, true},
        {MonsterDef::CREATURE_DEMON, 800, true},    {MonsterDef::CREATURE_INSECT, 800, false},
        {MonsterDef::CREATURE_SKELETON, 800, false}, {MonsterDef::CREATURE_HUMAN, 250, false},
    };
    sim::SimWorld world({"          ", "          ", "          ", "##########"});
    for (const Case& k : cases) {
        for (MonsterDef& m : catalog.catalog)
            if (m.def == "beast") m.creature = k.creature;
        // Playing() counts every voice of the device, so a thud left over from the case before
        // would make a silent creature seem to sound.
        Sound::Reset();
        SetUpBank();
        Character& c = Spawn("beast", {320, 96});
        ASSERT_NE(c.GetDef(), nullptr);
        ASSERT_EQ(c.GetDef()->creature, k.creature);
        if (!c.draw.charGib) c.draw.charGib = std::make_unique<CharGib>();
        CharGib& g = *c.draw.charGib;
        g.Init(&c, CharGib::TYPE_GIBBED, {1, 0}, c.ID);
        ASSERT_TRUE(g.active);
        int root = -1;
        // The root is the piece without a parent; the others are then removed, so that a voice can
        // come from this piece alone.
        for (int i = 0; i < CharGib::MAX_PARTS; ++i)
            if (g.part[i].exists && g.part[i].parentIdx < 0) root = i;
        ASSERT_GE(root, 0);
        for (int i = 0; i < CharGib::MAX_PARTS; ++i)
            if (i != root) g.part[i].exists = false;   // the root alone
        CharGibPart& r = g.part[root];
        // One pixel above the floor, whose top is at 3 rows x 32 = 96, so that a single Update
        // makes it strike.
        r.loc = {320, 95};
        r.traj = {0, k.fall};
        r.rDir = 0;
        g.Update();
        EXPECT_EQ(Playing() > 0, k.chunk) << "creature " << k.creature << " at " << k.fall;
        // Takes this beast out before the next case spawns another on the same spot.
        c.exists = false;
    }
}

}  // namespace
