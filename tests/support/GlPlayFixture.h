#pragma once
// The game on real OpenGL (see GlTitleFixture) with player 0's hero put in
// play on the sample world, drawn as the game draws a frame of play without
// its HUD, for tests that look at what the camera shows of a place.
// Set ALDRENE_SNAPSHOT_DIR to also write the frames a test saves there.
#include <gtest/gtest.h>

#include "support/GlTitleFixture.h"
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "shell/Game1.h"
#include "world/character/CharMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/PlayerMgr.h"

// A frame as drawn: w x h pixels of RGBA, row by row from the top.
struct GlPicture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

class GlPlayFixture : public GlTitleFixture {
protected:
    // `snapshot` starts the names of the frames saved; the hero first stands
    // at `start`, facing `face`.
    GlPlayFixture(std::string name, int width, int height, std::string snapshot, Vector2 start, int face)
        : GlTitleFixture(std::move(name), width, height), snapshot(std::move(snapshot)), start(start), face(face) {}

    void SetUp() override {
        GlTitleFixture::SetUp();
        if (!started || HasFatalFailure()) return;
        p = &PlayerMgr::player[0];
        p->active = true;
        GameStateManager::mainPlayerIdx = 0;
        const int idx = CharMgr::AddCharacter("hero", start, face, 0, Character::TEAM_GOOD_GUYS);
        ASSERT_GE(idx, 0);
        p->charIdx = idx;
        hero = CharMgr::Get(idx);
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        DebugMgr::hudMode = false;
    }
    void TearDown() override {
        if (started) {
            DebugMgr::hudMode = true;
            GameStateManager::gameState = GameStateManager::GAME_STATE_MENU_INTRO;
            if (hero != nullptr) hero->exists = false;
            if (p != nullptr) {
                p->charIdx = -1;
                p->active = false;
            }
        }
        GlTitleFixture::TearDown();
    }

    GlPicture Draw() {
        GlPicture f;
        f.w = int(ScrollManager::screenSize.X), f.h = int(ScrollManager::screenSize.Y);
        RenderTarget2D goal(f.w, f.h);
        game->DrawGame(p, &goal);
        f.px = goal.GetData();
        return f;
    }
    void Save(const std::string& name, const GlPicture& f) const {
        const char* dir = std::getenv("ALDRENE_SNAPSHOT_DIR");
        if (dir && *dir)
            stbi_write_png((std::string(dir) + "/" + snapshot + "-" + name + ".png").c_str(), f.w, f.h, 4, f.px.data(),
                           f.w * 4);
    }

    std::string snapshot;
    Vector2 start;
    int face;
    Player* p = nullptr;
    Character* hero = nullptr;
};
