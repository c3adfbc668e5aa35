// An orul statue on real OpenGL (SDL's offscreen driver): a character saved
// with a statue is loaded, the game raises the statue in its next scene draw,
// and the statue drawn alone over a clear target shows opaque gold where it
// stands, gilded by the shared noise texture.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "world/character/Character.h"
#include "gfx/CharEffects.h"
#include "world/map/OrulStatueMgr.h"
#include "menu/CharSaveList.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "world/player/PlayerMgr.h"
#include "shell/NewGameManager.h"
#include "world/player/SaveSlotFile.h"

namespace {

class StatueGl : public GlTitleFixture {
protected:
    StatueGl() : GlTitleFixture("statuegl", 320, 240) {}
    static void WaitForStorage() {
        for (int i = 0; i < 2000 && (StorageJobMgr::busy || !StorageJobMgr::storageJob.empty()); i++) {
            StorageJobMgr::Update(1.f / 60);
            Platform::DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(StatueGl, AStatueLoadedFromASaveStandsInGold) {
    ASSERT_NE(CharEffects::noiseTex, nullptr) << "the shared noise texture is loaded";
    SaveSlotFile::folderOverride = (dir / "savedata").string();
    Player& p = PlayerMgr::player[0];
    p.active = true;
    GameStateManager::mainPlayerIdx = 0;
    NewGameManager::Choices choices;
    choices.name = "Wren";
    NewGameManager::NewGame(&p, choices);
    WaitForStorage();
    Character* hero = p.GetCharacter();
    ASSERT_NE(hero, nullptr);

    // The record carries a statue beside the hero, in the hero's standing pose.
    p.statue.exists = true;
    p.statue.orul = 300;
    p.orulStatueVec = hero->loc + Vector2{150, 0};
    p.orulStatueAnim = hero->anim.anim;
    p.orulStatueKey = 0;
    p.orulStatueFace = hero->face;
    p.WriteCharSave(hero);
    WaitForStorage();
    const int slot = p.dataIdx;
    CharSaveList::instance->Init(&p);   // the roster reads the saves again
    WaitForStorage();
    ASSERT_TRUE(NewGameManager::LoadGame(&p, slot));
    const Vector2 at = p.orulStatueVec;
    // The scene draws raise it; a second and more of its clock lets the whole figure show.
    ASSERT_TRUE(DrawUntilSheetsLoaded([&] { game->RunFrames(1); }));
    game->RunFrames(100);
    const OrulStatue& s = OrulStatueMgr::statue[0];
    ASSERT_TRUE(s.exists);
    ASSERT_GT(s.frame, 1);

    // The statue alone, the view centred on it.
    const int w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
    ScrollManager::scroll = at - Vector2{0, 90};
    RenderTarget2D target(w, h);
    Platform::Device().SetRenderTarget(&target);
    Platform::Device().Clear(Color::Transparent());
    OrulStatueMgr::Draw();
    Platform::Device().SetRenderTarget(nullptr);
    const std::vector<uint8_t> px = target.GetData();
    if (const char* d = std::getenv("ALDRENE_SNAPSHOT_DIR"); d && *d)
        stbi_write_png((std::string(d) + "/statue.png").c_str(), w, h, 4, px.data(), w * 4);

    const Vector2 feet = ScrollManager::GetScreenLoc(at, ScrollManager::PLAY_DEPTH);
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    int gold = 0, outside = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t* c = &px[(size_t(y) * w + x) * 4];
            const bool inArea = x > feet.X - 100 * size && x < feet.X + 100 * size && y > feet.Y - 180 * size &&
                                y < feet.Y + 20 * size;
            if (!inArea) {
                outside += c[3] > 0;
                continue;
            }
            // Opaque, and gold: red over green over blue, blue well below.
            gold += c[3] > 200 && c[0] > 90 && c[0] >= c[1] && c[1] > c[2] && c[2] < 0.75f * c[0];
        }
    EXPECT_GT(gold, 40) << "opaque gold pixels where the statue stands";
    EXPECT_EQ(outside, 0) << "nothing drawn elsewhere";
    SaveSlotFile::folderOverride.clear();
}

}  // namespace
