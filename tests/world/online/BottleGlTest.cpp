// The bottle screens and a bottle in the world on real OpenGL (SDL's offscreen
// driver): the composer with two words over a frame of play in the hall, and
// the viewer over a bottle lying beside the hero. Each draws inside its box.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <cstdlib>

#include "world/character/CharMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/ViewMessage.h"
#include "menu/WriteMessage.h"
#include "world/online/BottleMessageMgr.h"
#include "world/online/RuneMessage.h"
#include "platform/Graphics.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"

namespace {

using GSM = GameStateManager;

// The fixture renders whole frames of play to an off-screen target and judges them by how many
// pixels differ between two frames. The test therefore keeps an untouched frame as its baseline
// and changes one thing at a time.
class BottleGl : public GlTitleFixture {
protected:
    BottleGl() : GlTitleFixture("bottlegl", 1280, 720) {}
    // The bottle pool and the player drawing keep static state, so both are reset here before the
    // base fixture tears down. The started flag guards this for a setup that did not get that far.
    void TearDown() override {
        if (started) {
            BottleMessageMgr::Reset();
            PlayerDraw::Reset();
        }
        GlTitleFixture::TearDown();
    }
    // Draws one frame for the player into a target of the screen's size and reads it back as four
    // bytes per pixel. The size goes out through w and h, because Changed needs the width to find
    // a row.
    std::vector<uint8_t> Scene(Player* p, int& w, int& h) {
        w = int(ScrollManager::screenSize.X), h = int(ScrollManager::screenSize.Y);
        RenderTarget2D goal(w, h);
        game->DrawGame(p, &goal);
        return goal.GetData();
    }
    // Returns the share of pixels in r that differ visibly. The sum is compared as a whole, since
    // + binds tighter than >, so a pixel adds one at most: differences of 8, 8 and 8 make 24 and
    // do not count, 9, 8 and 8 make 25 and do. The rectangle is not clipped, so it must be
    // non-empty and lie inside both frames.
    static float Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, Rectangle r) {
        int n = 0;
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (int x = r.X; x < r.Right(); ++x) {
                const size_t i = (size_t(y) * w + x) * 4;
                n += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                         std::abs(int(a[i + 2]) - int(b[i + 2])) > 24;
            }
        return float(n) / float(r.Width * r.Height);
    }
    // Writes a picture for a person to look at when the environment variable names a directory.
    // The result of the write is ignored, so a failed write does not fail the test.
    static void Snapshot(const char* name, const std::vector<uint8_t>& px, int w, int h) {
        if (const char* d = std::getenv("ALDRENE_SNAPSHOT_DIR"); d && *d)
            stbi_write_png((std::string(d) + "/" + name).c_str(), w, h, 4, px.data(), w * 4);
    }
};

TEST_F(BottleGl, TheComposerAndTheViewerDrawOverPlay) {
    Player* p = &PlayerMgr::player[0];
    p->active = true;
    GSM::mainPlayerIdx = 0;
    const int idx = CharMgr::AddCharacter("hero", Vector2{4200, 4960}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
    ASSERT_GE(idx, 0);
    p->charIdx = idx;
    Character* c = CharMgr::Get(idx);
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    p->camMgr.scroll = c->loc;
    // The comparisons are made pixel by pixel at fixed positions, so the camera is run ahead of
    // the baseline; a view still scrolling would count as change.
    for (int i = 0; i < 30; ++i) p->camMgr.Update();
    DebugMgr::hudMode = true;   // the in-world menus draw with the HUD

    int w = 0, h = 0;
    const std::vector<uint8_t> plain = Scene(p, w, h);

    // The composer, open with "Beware abyss".
    DialogMenuMgr& menu = p->dialogMenu;
    auto* write = menu.Get<WriteMessage>(DialogMenuMgr::LEVEL_WRITE_MESSAGE);
    write->Init();
    ASSERT_FALSE(RuneMessage::words.empty());
    menu.Activate(DialogMenuMgr::LEVEL_WRITE_MESSAGE);
    p->dialog.active = true;
    int picked = 0;
    for (const char* eng : {"beware", "abyss"})
        for (size_t l = 0; l < RuneMessage::words.size(); ++l)
            for (size_t k = 0; k < RuneMessage::words[l].size(); ++k)
                if (RuneMessage::words[l][k].engText == eng) {
                    picked++;
                    write->selLetter = int(l);
                    write->UpdateWordMap();
                    write->AcceptLetter();
                    // The selection is a position in wordMap, not the index k within the page, so
                    // it has to be looked up after UpdateWordMap has filled the map for this
                    // letter.
                    write->selected = int(std::find(write->wordMap.begin(), write->wordMap.end(), int(k)) -
                                          write->wordMap.begin());
                    write->AcceptWord();
                }
    ASSERT_EQ(picked, 2) << "both words are in the rune dictionary";
    write->AcceptLetter();   // the word columns show
    // Ending the transition and setting full alpha by hand shows the finished box without running
    // its fades.
    menu.transMode = DialogMenuMgr::TRANS_NONE;
    write->alpha = 1;
    write->dictionaryAlpha = 1;
    write->messageFrame = 0;
    const std::vector<uint8_t> composing = Scene(p, w, h);
    Snapshot("bottle-writer.png", composing, w, h);
    // In a 1280 by 720 frame this box spans x 240 to 1040 and y 110 to 610.
    EXPECT_GT(Changed(plain, composing, w, {w / 2 - 400, h / 2 - 250, 800, 500}), 0.3f);
    EXPECT_LT(Changed(plain, composing, w, {0, 0, 60, 60}), 0.05f) << "nothing outside the box";
    menu.Reset();
    p->dialog.active = false;

    // A bottle beside the hero and the viewer reading it.
    ASSERT_GE(BottleMessageMgr::AddMessage("7", c->loc + Vector2{60, 0}, "Beware abyss !", "", 0, 29), 0);
    BottleMessageMgr::bottleMessage[0].frame = 10;   // fully faded in
    std::vector<uint8_t> withBottle;
    // The consumables sheet loads on first use.
    ASSERT_TRUE(DrawUntilSheetsLoaded([&] { withBottle = Scene(p, w, h); }));
    EXPECT_TRUE(BottleMessageMgr::bottleMessage[0].seen) << "drawing a bottle on screen marks it seen";
    // The picture is expected around a point 12 px above the bottle's location, so a 24 px square
    // is centred there after projection to the screen.
    const Vector2 at = ScrollManager::GetScreenLoc(c->loc + Vector2{60, -12}, ScrollManager::PLAY_DEPTH);
    EXPECT_GT(Changed(plain, withBottle, w, {int(at.X) - 12, int(at.Y) - 12, 24, 24}), 0.1f);

    auto* view = menu.Get<ViewMessage>(DialogMenuMgr::LEVEL_VIEW_MESSAGE);
    view->Init(BottleMessageMgr::bottleMessage[0]);
    menu.Activate(DialogMenuMgr::LEVEL_VIEW_MESSAGE);
    p->dialog.active = true;
    menu.transMode = DialogMenuMgr::TRANS_NONE;
    view->alpha = 1;
    const std::vector<uint8_t> reading = Scene(p, w, h);
    Snapshot("bottle-viewer.png", reading, w, h);
    // The baseline is now the frame with the bottle, so the bottle itself adds nothing to the
    // change.
    EXPECT_GT(Changed(withBottle, reading, w, {w / 2 - 300, h / 2 + 100, 600, 120}), 0.3f);
    menu.Reset();
    p->dialog.active = false;
}

}  // namespace
