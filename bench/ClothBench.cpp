// Cloth and burst bodies in a crowded frame, on the sample content and the
// null backend: 128 characters in cape and surcoat (two cloth pieces each,
// anchored, simulated and handed to the mesh) and 32 soldiers burst into
// pieces that fly, spin and bleed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "support/GameToTitle.h"
#include "core/Settings.h"
#include "world/character/CharCloth.h"
#include "world/character/CharGib.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "shell/Loader.h"
#include "content/Catalogs.h"

namespace {

namespace fs = std::filesystem;

// Runs the game up to the title screen for its hero, catalogs and view, then drives the cloth and
// gib objects directly. The loop has no CharMgr update or draw, so the characters' own work stays
// out of the time.
void BM_ClothAndGibsNull(benchmark::State& state) {
    Game1::Reset();
    ConfigMgr::Reset();
    if (!Platform::Init(BackendKind::Null)) {
        state.SkipWithError("no backend");
        return;
    }
    fs::path dir = fs::temp_directory_path() / "aldrene-bench-cloth";
    // Set before the game is constructed, so that it works with a temporary settings folder.
    Settings::configDir = dir.string();
    auto game = std::make_unique<Game1>();
    GameToTitle::Run(*game);
    Character* hero = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.playerIdx == 0) hero = &c;
    // Without a catalog the result stays null, and the check below then skips the benchmark.
    const LootDef* stag = Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(
                                                   LootCatalog::CATEGORY_ARMOR,
                                                   Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_ARMOR, "stag_armor"))
                                             : nullptr;
    if (!Loader::loaded || !hero || !stag) {
        state.SkipWithError("the sample content or the title hero did not load");
    } else {
        std::vector<std::unique_ptr<CharCloth>> cloth;
        // Pieces 2i and 2i + 1 belong to the same simulated character, which is why the loop below
        // divides the index by 2. All of them are created for the one hero.
        for (int i = 0; i < 128; ++i)
            for (int k = 0; k < 2; ++k) cloth.push_back(std::make_unique<CharCloth>(hero, k));
        std::vector<Character*> burst;
        for (int i = 0; i < CharMgr::MAX_CHARS && burst.size() < 32; ++i) {
            Character& c = CharMgr::character[i];
            // Slots in use are passed over, so the title's own characters, the hero among them,
            // are not overwritten.
            if (c.exists)
                continue;
            // The bodies stand 40 px apart around the hero, from -640 for the first to +600 for
            // the 32nd.
            c.Init("soldier", hero->loc + Vector2(float(burst.size() * 40) - 640, 0), i % 2, -1, 1);
            c.state = Character::STATE_GROUND;
            c.draw.charGib = std::make_unique<CharGib>();
            burst.push_back(&c);
        }
        CharMgr::maxChars = CharMgr::MAX_CHARS;
        ScrollManager::scroll = hero->loc;
        ScrollManager::UpdateCannedValues();
        int frame = 0;
        for (auto _ : state) {
            // Every 2 s the bodies burst again, so the pieces keep flying.
            if (frame++ % 120 == 0) {
                // Clearing the particles of the last burst keeps their number from growing with
                // the iteration count.
                ParticleManager::Reset();
                // Odd bodies burst with +1 in x and even ones with -1.
                for (size_t i = 0; i < burst.size(); ++i)
                    burst[i]->draw.charGib->Init(burst[i], CharGib::TYPE_GROUND_GIBBED, {i % 2 ? 1.0f : -1.0f, 0},
                                                 burst[i]->ID);
            }
            for (size_t i = 0; i < cloth.size(); ++i) {
                CharCloth& cl = *cloth[i];
                // Sixteen characters, or 32 pieces, make a row: piece 70 is character 35, in
                // column 3 of row 2, at -300 and -80 before the shift. The shift grows by 3 px a
                // frame up to 117 and then jumps back to 0, so the anchors keep moving and the
                // cloth never comes to rest on a fixed point.
                Vector2 at = hero->loc + Vector2(float((i / 2) % 16) * 60 - 480 + 3 * float(frame % 40),
                                                 -float(i / 32) * 40);
                cl.Update(1 / 60.0f);
                // The second point lies 90 px above the first, and the flag is the same for both
                // pieces of a character.
                cl.Set(at, at + Vector2(0, -90), 0.1f, (i / 2) % 2 == 0, 12, stag);
                cl.DrawUpdate();
                cl.PrepareForDraw(at, frame % 6 == 0);
                cl.SetNodes(1, -1);
            }
            // The gibs draw into the batch opened here, so their Draw calls must stay before End.
            SpriteTools::BeginAlpha();
            for (Character* c : burst) {
                c->draw.charGib->Update();
                c->draw.charGib->Draw();
            }
            SpriteTools::End();
        }
        state.counters["cloth pieces"] = double(cloth.size());
        state.counters["gibs"] = double(burst.size());
    }
    // Also reached when loading failed, as the game exists by then and has to be shut down.
    GameToTitle::Stop(game, dir);
}

}  // namespace

BENCHMARK(BM_ClothAndGibsNull)->Unit(benchmark::kMicrosecond);
