/*
 * Runs a repeating rhythm that turns blink blocks on and off, and shows or hides rune cells by how
 * near a player character is. Update moves the rhythm on, sets each block's phase and notes the
 * runes held; the draw methods read that state. Control also flows back: DrawBlink records newly
 * lit blocks in view, and the next Update turns the record into one sound. Rune cells take their
 * collision code while being drawn, so a cell that is not drawn keeps its old code.
 */
#include "world/map/BlinkPlatMgr.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "gfx/Textures.h"
#include "world/map/GlowMgr.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {
// The players whose runes and nearness count: the main and the co-op player.
Player* RunePlayer(int k) {
    return k == 0 ? GameStateManager::GetMainPlayer()
                  : (GameStateManager::coopPlayerIdx >= 0 ? PlayerMgr::GetCoopPlayer() : nullptr);
}

XTexture* ParticleSheet() { return MapMgr::map ? Textures::Get(MapMgr::map->particleSheetIdx) : nullptr; }

// A block that is already on keeps its phase, so BLINK_NEWLY_ON is entered once per window and
// lasts until Update settles it.
void SetPhase(int& phase, bool on) {
    if (!on)
        phase = BlinkPlatMgr::BLINK_OFF;
    else if (phase == BlinkPlatMgr::BLINK_OFF)
        phase = BlinkPlatMgr::BLINK_NEWLY_ON;
}

// The share of its 3-unit window a block still has to come, and the time into the window.
void Window(float start, float& f, float& into) {
    // The loops bring w into the cycle, so a negative start works: start -2 at blinkPhase 4.5
    // gives 6.5, then 0.5, and f is about 0.83.
    float w = BlinkPlatMgr::blinkPhase - start;
    while (w < 0) w += BlinkPlatMgr::BLINK_MAX;
    while (w >= BlinkPlatMgr::BLINK_MAX) w -= BlinkPlatMgr::BLINK_MAX;
    into = w;
    f = std::clamp(1 - w / 3, 0.f, 1.f);
}
}   // namespace

void BlinkPlatMgr::InitSeg(Map& map, Vector2 loc, int flag) {
    const int x = Map::CellX(loc.X), y = Map::CellY(loc.Y);
    if (!map.InBounds(x, y))
        return;
    // The arithmetic needs the main and quick flags to be consecutive and the collision codes to
    // run in the same order.
    if (flag >= MapFlags::MAP_FLAGS_BLINK_MAIN_1 && flag <= MapFlags::MAP_FLAGS_BLINK_QUICK_6)
        map.At(x, y).col = Map::COL_BLINK_MAIN_1 + flag - MapFlags::MAP_FLAGS_BLINK_MAIN_1;
    else if (flag == MapFlags::MAP_FLAGS_RED_BLOCKER)
        map.At(x, y).col = Map::COL_RED_BLOCK;
    else if (flag == MapFlags::MAP_FLAGS_BLUE_ETHEREAL)
        map.At(x, y).col = Map::COL_BLUE_EMPTY;
}

bool BlinkPlatMgr::MainOn(int k, float phase) { return phase > 3.f * k && phase < 3.f * k + 3; }

bool BlinkPlatMgr::QuickOn(int k, float phase) {
    // Block k comes on at phase 4 - k for 3 units, wrapping at 6. Block 1 at phase 3.2 gives u =
    // 4, on; at 0.5 it gives u = 1, off.
    const int u = int(phase + float(k)) % 6;
    return u == 0 || u == 5 || u == 4;
}

void BlinkPlatMgr::Update(float frameTime) {
    // Handled before the rhythm moves, so blocks that turn on below stay newly on until a draw has
    // seen them. One block drawn in view settles all newly on phases, including those of blocks
    // out of view.
    if (glowBrite) {
        Vector2 mid = (glowTL + glowBR) * 0.5f;
        const Vector2 tl = ScrollManager::tL + Vector2{100, 100}, br = ScrollManager::bR - Vector2{100, 100};
        // std::clamp needs its low bound not above its high one, so a view too small for the inset
        // skips it.
        if (br.X > tl.X && br.Y > tl.Y)
            mid = {std::clamp(mid.X, tl.X, br.X), std::clamp(mid.Y, tl.Y, br.Y)};
        WorldSound::Play3DSound("dart", mid, WorldSound::RANGE_CLOSE);
        glowBrite = false;
        glowTL = glowBR = {};
        for (int& p : mainBlinkPhase)
            if (p == BLINK_NEWLY_ON) p = BLINK_ON;
        for (int& p : quickBlinkPhase)
            if (p == BLINK_NEWLY_ON) p = BLINK_ON;
    }
    // At 1.5 units per second the 6-unit cycle takes 4 seconds; the loop copes with a frame longer
    // than that.
    blinkPhase += BLINK_RATE * frameTime;
    while (blinkPhase >= BLINK_MAX)
        blinkPhase -= BLINK_MAX;
    for (int k = 0; k < TOTAL_MAIN_BLINKS; k++)
        SetPhase(mainBlinkPhase[k], MainOn(k, blinkPhase));
    for (int k = 0; k < TOTAL_QUICK_BLINKS; k++)
        SetPhase(quickBlinkPhase[k], QuickOn(k, blinkPhase));
    redBlockRune = blueEtherRune = false;
    for (int k = 0; k < 2; k++)
        if (Player* p = RunePlayer(k)) {
            redBlockRune = redBlockRune || p->runes[RED_RUNE];
            blueEtherRune = blueEtherRune || p->runes[BLUE_RUNE];
        }
}

// Compares squared distances, taking the nearest character: below 30000 (about 173 units) gives 1,
// from 100000 (about 316 units) gives 0, and 65000 gives 0.5. A best of -1 means no character was
// found.
float BlinkPlatMgr::GetRuneAlpha(Vector2 loc) {
    float best = -1;
    for (int k = 0; k < 2; k++) {
        Character* c = CharMgr::GetPlayerCharacter(RunePlayer(k));
        if (!c || !c->exists)
            continue;
        const Vector2 d = loc - (c->loc - Vector2{0, 50});
        float dd = d.X * d.X + d.Y * d.Y;
        const float torch = c->buffs.GetTorch();
        // A weak torch counts as extra distance; at 0 it adds the full 100000, so that character
        // gives 0 even on the spot.
        if (torch < 1)
            dd += 100000 * (1 - torch);
        if (best < 0 || dd < best)
            best = dd;
    }
    if (best < 0)
        return 0;   // no player character: nothing is near
    if (best < 30000)
        return 1;
    if (best < 100000)
        return (100000 - best) / 70000;
    return 0;
}

void BlinkPlatMgr::DrawBlink(int x, int y, int type, int idx) {
    const bool main = type == TYPE_MAIN;
    if (main ? (idx < 0 || idx >= TOTAL_MAIN_BLINKS) : (idx < 0 || idx >= TOTAL_QUICK_BLINKS))
        return;
    const int phase = main ? mainBlinkPhase[idx] : quickBlinkPhase[idx];
    if (phase == BLINK_OFF)
        return;
    // The window's start: quick blocks count from blinkPhase - ((6 - index) mod 6) + 2 into it.
    const float start = main ? 3.f * idx : float((6 - idx) % 6) - 2;
    float f = 0, into = 0;
    Window(start, f, into);
    float fade = f < 0.1f ? f / 0.1f : 1;
    const float r = f * fade, g = (0.6f + 0.4f * f) * fade, b = fade;
    // Adds up to 1 during the first unit of the window, so a block flashes at 1.5 and settles at
    // 0.5.
    float a = 0.5f + (into < 1 ? 1 - into : 0);
    const Vector2 world{Map::FCELL * x, float(Map::CELL_H * y)};
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const Vector2 p = ScrollManager::GetScreenLoc(world, ScrollManager::PLAY_DEPTH);
    if (XTexture* t = ParticleSheet(); t && t->IsLoaded()) {
        t->Draw(p, 125, Vector2{size, size}, 0, r * a, g * a, b * a, a);
        t->Draw(p, 126, Vector2{size, size}, 0, r * a, g * a, b * a, a);
        t->Draw(p, 0, Vector2{size, 0.1f * size}, 0, 0.3f * a, 0.3f * a, 0.3f * a, 0.3f * a);
    }
    GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, ScrollManager::GetScreenLoc(world + Vector2{32, 16}, ScrollManager::PLAY_DEPTH), r * a,
                 g * a, b * a, 5 * size);
    const Vector2 view = ScrollManager::screenSize;
    if (phase == BLINK_NEWLY_ON && p.X > -64 * size && p.Y > -32 * size && p.X < view.X && p.Y < view.Y) {
        // The first block sets the box, since a union with the zeroed corners would stretch it to
        // the world origin.
        if (!glowBrite) {
            glowTL = world;
            glowBR = world + Vector2{64, 32};
        } else {
            glowTL = {std::min(glowTL.X, world.X), std::min(glowTL.Y, world.Y)};
            glowBR = {std::max(glowBR.X, world.X + 64), std::max(glowBR.Y, world.Y + 32)};
        }
        glowBrite = true;
    }
}

namespace {
void DrawRuneCell(int x, int y, float presence, float r, float g, float b, int code, int emptyCode) {
    Map* m = MapMgr::map;
    if (!m || !m->InBounds(x, y))
        return;
    const Vector2 world{Map::FCELL * x, float(Map::CELL_H * y)};
    const bool present = presence > 0.5f;
    Col& cell = m->At(x, y);
    const int want = present ? code : emptyCode;
    // Collision follows the drawn state here, and comparing with the old code makes the sound play
    // once per change, not on each draw.
    if (cell.col != want) {
        cell.col = want;
        WorldSound::Play3DSound(present ? "blockin" : "blockout", world + Vector2{32, 16}, WorldSound::RANGE_CLOSE);
    }
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const Vector2 p = ScrollManager::GetScreenLoc(world, ScrollManager::PLAY_DEPTH);
    if (XTexture* t = ParticleSheet(); t && t->IsLoaded() && presence > 0) {
        const float a = 0.4f * presence;
        t->Draw(p, 0, Vector2{64 * size, 32 * size}, 0, r * a, g * a, b * a, a);
        for (int k = 0; k < 2; k++) {
            const int cell41 = 41 + (int(Map::delta * 4) + 5 * k) % 10;
            t->Draw(p + Vector2{(16.f + 32 * k) * size, 16 * size}, cell41, Vector2{0.5f * size, 0.5f * size},
                    Map::delta * (k ? -1.f : 1.f), r * presence, g * presence, b * presence, presence);
        }
    }
    GlowMgr::Add(GlowMgr::GLOW_NORMAL, ScrollManager::GetScreenLoc(world + Vector2{32, 16}, ScrollManager::PLAY_DEPTH),
                 0.2f * r * presence, 0.2f * g * presence, 0.2f * b * presence, 2 * size);
}
}   // namespace

void BlinkPlatMgr::DrawRedBlock(int x, int y) {
    const float r = redBlockRune ? GetRuneAlpha(Vector2{Map::FCELL * x, float(Map::CELL_H * y)}) : 0;
    DrawRuneCell(x, y, 1 - r, 1, 0.35f, 0.2f, Map::COL_RED_BLOCK, Map::COL_RED_EMPTY);
}

void BlinkPlatMgr::DrawBlueEther(int x, int y) {
    // At exactly 0.5 the raised value passes the strict test in DrawRuneCell, so blue appears at
    // the same distance at which red vanishes.
    const float r = blueEtherRune ? GetRuneAlpha(Vector2{Map::FCELL * x, float(Map::CELL_H * y)}) : 0;
    // Present from a half on, as the mirror of the red block.
    DrawRuneCell(x, y, r >= 0.5f ? std::max(r, 0.5001f) : r, 0.3f, 0.5f, 1, Map::COL_BLUE_ETHER, Map::COL_BLUE_EMPTY);
}
