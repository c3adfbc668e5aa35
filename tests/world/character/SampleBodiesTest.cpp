// The sample content's bodies on the null backend: the game runs to the title,
// then the title hero, a soldier and a bat are drawn with the draws recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <thread>

#include "support/GameToTitle.h"
#include "core/Settings.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/HairCatalog.h"
#include "content/SkinCatalog.h"
#include "world/player/Player.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"

namespace {

namespace fs = std::filesystem;

// Brings the game to the title screen for a test. A test then calls Load for the sheets it expects
// and SheetsDrawn for a character, in that order, because a sheet without a texture cannot be
// matched to a draw.
class SampleBodies : public ::testing::Test {
protected:
    void SetUp() override {
        Game1::Reset();
        ConfigMgr::Reset();
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        // The process id keeps test processes that run side by side out of each other's
        // directories. The config path is set before Game1 is constructed.
        dir = fs::temp_directory_path() / ("aldrene-bodies-" + std::to_string(::getpid()));
        Settings::configDir = (dir / "config").string();
        game = std::make_unique<Game1>();
        ASSERT_TRUE(GameToTitle::Run(*game)) << Loader::failMessage;
    }
    void TearDown() override { GameToTitle::Stop(game, dir); }

    // Sheets load on first use, on the loader thread: ask for them and wait.
    static void Load(const std::vector<std::string>& names) {
        for (int i = 0; i < 1000; i++) {   // 10 s: only a hang runs out
            bool all = true;
            // The loop does not stop at the first sheet that is missing, so the first pass already
            // asks for all of them.
            for (const std::string& n : names) {
                XTexture* t = Textures::Get(Textures::GetTextureIdx(n));
                all = t && t->IsLoaded() && all;
            }
            if (all) return;
            // The test holds the main thread while it waits, so work queued for that thread would
            // stand still without this call.
            Platform::DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The sheets whose pictures one draw of the character used, by name.
    static std::set<std::string> SheetsDrawn(Character& c) {
        NullVideo* video = GetNullVideo();
        // Clears what earlier draws left in the record, so that the result belongs to this
        // character alone. Recording lasts until after End, which also catches quads that are sent
        // only when the batch closes.
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        c.Draw(false);
        SpriteTools::End();
        video->recording = false;
        // A sheet on a shared page is known by the part of the page the quad reads.
        std::set<std::string> names;
        for (const auto& r : video->record)
            for (size_t q = 0; q + 3 < r.vertices.size(); q += 4) {
                float u = 0, v = 0;
                // Four vertices make a quad, and a quarter of each adds up to its centre. Corners
                // at u 0.2, 0.4, 0.4 and 0.2 give 0.3. The centre is clearly inside one sheet
                // where a corner may lie on the border of two.
                for (size_t k = q; k < q + 4; k++) u += r.vertices[k].u / 4, v += r.vertices[k].v / 4;
                for (const auto& t : Textures::tex) {
                    const Texture2D* tx = t->texture;
                    if (!tx || r.texture != tx->Handle()) continue;
                    if (const Texture2D* page = tx->Page()) {
                        // Turns the centre into pixels counted from the sheet's own corner. On a
                        // page 1024 px wide, u 0.5 is pixel 512, and for a sheet placed at 400
                        // that is 112, which is a match only if the sheet is at least that wide.
                        float x = u * float(page->Width) - float(tx->PageX());
                        float y = v * float(page->Height) - float(tx->PageY());
                        if (x < 0 || y < 0 || x > float(tx->Width) || y > float(tx->Height)) continue;
                    }
                    names.insert(t->name);
                }
            }
        return names;
    }

    fs::path dir;
    std::unique_ptr<Game1> game;
};

}  // namespace

TEST_F(SampleBodies, HeroSoldierAndBatDrawFromTheirOwnSheets) {
    Character* hero = nullptr;
    for (Character& c : CharMgr::character)
        if (c.exists && c.playerIdx == 0) hero = &c;
    ASSERT_NE(hero, nullptr);
    // The view is moved to the hero before any draw, and the values derived from scroll are
    // refreshed after it changes.
    ScrollManager::scroll = hero->loc + Vector2(0, -100);
    ScrollManager::UpdateCannedValues();

    // The hero's body, eyes, brows and hair come from the sheets of its looks.
    const Player* pl = hero->GetPlayer();
    ASSERT_NE(pl, nullptr);
    // An index without a texture becomes "?", which then fails as a sheet that was not drawn
    // instead of dereferencing null.
    auto sheetName = [](int idx) { return Textures::Get(idx) ? Textures::Get(idx)->name : std::string("?"); };
    const Skin& origin = SkinCatalog::skin.at(pl->skinIdx);
    std::vector<std::string> kitSheets = {sheetName(origin.skinTextureIdx.at(pl->skinClass)),
                                          sheetName(origin.eyeTextureIdx.at(pl->skinClass)),
                                          sheetName(HairCatalog::hairType.at(pl->hair).textureIdx),
                                          "eyebrows", "knight_armor", "cleric_boots", "shroud_gloves", "sword",
                                          "shield_tower"};
    // The monsters' sheets are loaded along with the hero's, before either monster is added.
    std::vector<std::string> all = kitSheets;
    all.insert(all.end(), {"soldier", "bat"});
    Load(all);
    std::set<std::string> kit = SheetsDrawn(*hero);
    for (const std::string& s : kitSheets)
        EXPECT_TRUE(kit.count(s)) << "the title hero draws nothing from \"" << s << "\"";

    for (const char* kind : {"soldier", "bat"}) {
        int slot = CharMgr::AddCharacter(kind, hero->loc + Vector2(-150, 0), Character::FACE_LEFT, -1,
                                         Character::TEAM_BAD_GUYS);
        Character* c = CharMgr::Get(slot);
        ASSERT_TRUE(c && c->exists) << kind;
        std::set<std::string> sheets = SheetsDrawn(*c);
        EXPECT_TRUE(sheets.count(kind)) << kind << " draws from its own sheet";
        // kitSheets[0] is the hero's body sheet, so this catches a monster drawn with the hero's
        // looks.
        EXPECT_FALSE(sheets.count("skin") || sheets.count(kitSheets[0])) << kind;
        c->exists = false;
    }
}
