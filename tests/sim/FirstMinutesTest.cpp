// The first minutes of a new game in the sample world, through the whole game
// loop on the null backend: a rest at the hall's statue, a death in the hall
// pit, the respawn at the statue, the prompts at the altar beside it, and the
// camera that keeps the hero in sight on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "core/Rand.h"
#include "world/character/CharGib.h"
#include "world/character/CharMgr.h"
#include "gfx/Textures.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "support/ScenarioFixture.h"

namespace {

class FirstMinutes : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    void TearDown() override { InputState::Reset(); }

    Player& P() { return PlayerMgr::player[0]; }

    // Drops the hero into the hall pit (columns 68-71 under the floor, row 155)
    // and runs until it has been carried back and stands again.
    void DieInThePitAndRespawn() {
        Player& p = P();
        hero->loc = Vector2{70 * 64.f, 154 * float(Map::CELL_H)};
        hero->traj = {};
        hero->state = Character::STATE_AIR;
        p.camMgr.SnapTo(*hero, 16);
        bool died = false;
        for (int i = 0; i < 60 * 5 && !died; i++) {
            Frames(1);
            died = hero->dyingFrame > 0 || hero->hp <= 0;
        }
        ASSERT_TRUE(died) << "the spikes at the bottom of the pit kill";
        ASSERT_TRUE(AwaitCarriedBack()) << "the hero is carried back";
        hero = p.GetCharacter();
        ASSERT_NE(hero, nullptr);
        ASSERT_GT(hero->hp, 0.f);
    }

    // Prompts drawn as a glyph over the world this frame.
    int GlyphsShown() {
        int n = 0;
        for (const Prompt& pr : P().prompts.prompt) n += pr.alpha > 0 && pr.IsGlyph();
        return n;
    }
};

// A hero burst to pieces by the killing blow gets up whole: no piece stays
// behind and every part of the body is drawn again.
TEST_F(FirstMinutes, ABurstHeroRespawnsWhole) {
    hero->draw.charGib = std::make_unique<CharGib>();
    hero->draw.charGib->Init(hero, CharGib::TYPE_DECAPPED, Vector2{1, 0}, hero->ID);
    ASSERT_TRUE(hero->draw.charGib->active);
    hero->hp = 0;
    DieInThePitAndRespawn();
    for (int part = 0; part < CharGib::MAX_PARTS; part++)
        EXPECT_FALSE(hero->draw.charGib && hero->draw.charGib->Covers(part)) << "part " << part << " is still missing";
}

// After a rest at an Aldrene's statue and a death, the hero gets up beside
// the statue; walking across the Aldrene both ways, past the altar and the
// stalls, one use glyph shows at a time (a glyph that gives way to another
// fades out over a tenth of a second while the new one fades in).
TEST_F(FirstMinutes, OnePromptAtTheAltarAfterARespawn) {
    struct Case {
        const char* name;
        Vector2 statueFloor;   // on the floor under the Aldrene's marker
        bool offers;           // a statue with a creed, or residents, offers a service
    };
    const Case cases[] = {
        {"the hall's statue", {3377, 4960}, true},
        {"the shore's statue", {1600, 14816}, true},
        {"the wayside shrine", {2240, 14816}, false},
    };
    for (const Case& c : cases) {
        StartNewGame();
        Player& p = P();
        hero->loc = c.statueFloor;
        Frames(2);
        const Aldrene* at = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*hero));
        ASSERT_NE(at, nullptr) << c.name;
        p.respawnLoc = hero->loc;   // where a rest at the statue leaves it
        DieInThePitAndRespawn();
        ASSERT_EQ(AldreneMgr::GetAldreneIn(*hero), at->ID) << c.name << ": the respawn is at the statue";

        int mostActive = 0, overlap = 0, longestOverlap = 0, framesWithGlyph = 0;
        auto look = [&] {
            Frames(1);
            int shown = 0, active = 0;
            for (const Prompt& pr : p.prompts.prompt) {
                if (!pr.IsGlyph()) continue;
                shown += pr.alpha > 0;
                active += pr.active;
            }
            mostActive = std::max(mostActive, active);
            overlap = shown > 1 ? overlap + 1 : 0;
            longestOverlap = std::max(longestOverlap, overlap);
            framesWithGlyph += shown > 0;
        };
        auto walk = [&](Keys k, int frames) {
            InputState::KeyEvent(k, true);
            for (int i = 0; i < frames; i++) look();
            InputState::KeyEvent(k, false);
            for (int i = 0; i < 30; i++) look();
        };
        for (int i = 0; i < 60; i++) look();   // standing where the hero got up
        for (int step = 0; step < 4; step++) walk(Keys::D, 12);
        for (int step = 0; step < 8; step++) walk(Keys::A, 12);
        for (int step = 0; step < 4; step++) walk(Keys::D, 12);
        if (c.offers) { EXPECT_GT(framesWithGlyph, 0) << c.name << ": the statue offers its services"; }
        EXPECT_LE(mostActive, 1) << c.name << ": two use glyphs shown at once";
        EXPECT_LE(longestOverlap, 7) << c.name << ": two use glyphs over each other for " << longestOverlap << " frames";
    }
}

// Walking east from the start through the hall, over the pit and on to the
// gate, and falling into the pit, the hero stays well inside the picture.
TEST_F(FirstMinutes, TheCameraKeepsTheHeroInSight) {
    const Vector2 view = ScrollManager::screenSize;
    float worstX = 1, worstY = 1;
    auto look = [&](int frames) {
        for (int i = 0; i < frames; i++) {
            Frames(1);
            if (P().respawnFrame > 0 || hero->dyingFrame > 0) continue;
            const Vector2 at = ScrollManager::GetScreenLoc(hero->loc + Vector2{0, -60}, ScrollManager::PLAY_DEPTH);
            worstX = std::min({worstX, at.X / view.X, 1 - at.X / view.X});
            worstY = std::min({worstY, at.Y / view.Y, 1 - at.Y / view.Y});
        }
    };
    InputState::KeyEvent(Keys::D, true);
    look(60 * 3);
    InputState::KeyEvent(Keys::D, false);
    look(60);
    InputState::KeyEvent(Keys::A, true);
    look(60 * 2);
    InputState::KeyEvent(Keys::A, false);
    look(60);
    EXPECT_GT(worstX, 0.1f) << "the hero came within a tenth of the picture's side";
    EXPECT_GT(worstY, 0.1f) << "the hero came within a tenth of the picture's top or bottom";
}

// Every solid cell a hero can bump into in the hall and the warden's arena
// (columns 31-109, rows 121-159) is drawn on the indoor play layer: nine
// tenths of its pixels lie under an opaque pixel of the fortress sheet, so no
// step stands unseen (the spike cells, solid to the side, are a curb).
TEST_F(FirstMinutes, EverySolidCellOfTheHallAndTheArenaIsDrawn) {
    const Map& m = *MapMgr::map;
    const XTexture* sheet = Textures::Get(Textures::GetTextureIdx("mapfortress"));
    ASSERT_NE(sheet, nullptr);
    int w = 0, h = 0, n = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> rgba(stbi_load("Content/gfx/mapfortress.png", &w, &h, &n, 4),
                                                          stbi_image_free);
    ASSERT_NE(rgba, nullptr);
    const int x0 = 31, x1 = 109, y0 = 121, y1 = 159;
    std::vector<const Seg*> near;
    for (const Seg& sg : m.layer[Layer::I_MID].seg)
        if (sg.texture == "mapfortress" && sg.rotation == 0 && sg.loc.X > 64 * (x0 - 8) && sg.loc.X < 64 * (x1 + 8) &&
            sg.loc.Y > 32 * (y0 - 40) && sg.loc.Y < 32 * (y1 + 40))
            near.push_back(&sg);
    auto opaqueAt = [&](Vector2 p) {
        for (const Seg* sg : near) {
            const Rectangle src = sheet->GetSpriteRect(sg->idx);
            // The origin is the pivot's place on the sheet.
            const Vector2 o = sheet->GetSpriteOrigin(sg->idx) - Vector2{float(src.X), float(src.Y)};
            if (sg->scaling.X == 0 || sg->scaling.Y == 0) continue;
            const float lx = (p.X - sg->loc.X) / sg->scaling.X + o.X, ly = (p.Y - sg->loc.Y) / sg->scaling.Y + o.Y;
            if (lx < 0 || ly < 0 || lx >= src.Width || ly >= src.Height) continue;
            const int px = src.X + int(lx), py = src.Y + int(ly);
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            if (rgba.get()[(size_t(py) * w + px) * 4 + 3] >= 128) return true;
        }
        return false;
    };
    auto solid = [&](int x, int y) { return m.GetCol(x, y) == Map::COL_FULL || m.GetCol(x, y) == Map::COL_SPIKES; };
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++) {
            if (!solid(x, y)) continue;
            const bool exposed = m.GetCol(x - 1, y) == Map::COL_NONE || m.GetCol(x + 1, y) == Map::COL_NONE ||
                                 m.GetCol(x, y - 1) == Map::COL_NONE;
            if (!exposed) continue;
            int covered = 0;
            for (int py = 0; py < 32; py += 2)
                for (int px = 0; px < 64; px += 2) covered += opaqueAt({64.f * x + px + 0.5f, 32.f * y + py + 0.5f});
            EXPECT_GE(covered, 0.9f * 16 * 32) << "the solid cell at column " << x << ", row " << y
                                                << " is drawn over " << covered * 100 / (16 * 32) << "% of it";
        }
}

// What a frame happens to draw leaves the world's rolls alone: drawing the
// hall any number of times between two updates rolls nothing from the world's
// stream, so a frame dropped or drawn twice plays the world out the same.
TEST_F(FirstMinutes, DrawingTheWorldLeavesItsRollsAlone) {
    Frames(60);
    Rand::Reset();
    const double fresh = Rand::NextDouble();
    Rand::Reset();
    for (int i = 0; i < 30; i++) h->game->Draw(GameTime{});
    EXPECT_EQ(Rand::NextDouble(), fresh);
}

}  // namespace
