/*
 * Draws the ending over play and prepares its data, all held in static members. SetText picks the
 * poem and the kind of ending and scatters the wisps, and Draw then shows what it stored. Draw
 * keeps no clock of its own: each fade is worked out from the ending music's timer, and nothing
 * appears until that passes 35. InitEscapeVec separately lays out the points of the flight, and
 * Reset returns everything to its starting values.
 */
#include "world/player/EndGameMgr.h"

#include <algorithm>
#include <cmath>

#include "content/LocStrings.h"
#include "core/Rand.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "ui/Text.h"
#include "core/GameClock.h"

using GSM = GameStateManager;

namespace {

constexpr float PI = 3.14159265f;

// The anchors of the nameless ending's flight: the first, three passed on
// the way and the last, with the number of legs between each pair.
struct Anchor {
    Vector2 at;
    int legs;   // legs from this anchor to the next
};
// The legs add up to 30 + 40 + 35 + 28 = 133, and the last anchor makes one point more, which must
// match ESCAPE_POINTS (134). Change them together.
constexpr Anchor ANCHORS[] = {
    {{67702.84f, 46970}, 30},
    {{55841.33f, 41532.68f}, 40},
    {{27473.06f, 32309.7f}, 35},
    {{7771.83f, 16545.63f}, 28},
    {{804.3954f, 14802.67f}, 0},
};

XTexture* Sheet(int idx) { return idx >= 0 ? Textures::Get(idx) : nullptr; }

}  // namespace

void EndGameWisp::Init() {
    const Vector2 view = ScrollManager::screenSize;
    idx = Rand::GetRandomInt(92, 96);
    rDir = Rand::GetRandomFloat(-10, 10);
    rotation = Rand::GetRandomFloat(0, 2 * PI);
    traj = {};
    // The lower limit of 1 keeps the random range valid while the screen size is still 0.
    loc = {Rand::GetRandomFloat(0, std::max(1.f, view.X)), Rand::GetRandomFloat(0, std::max(1.f, view.Y))};
    frame = 1;
    size = Rand::GetRandomFloat(1, 2);
}

// Life drains at 0.25 per second, so a wisp started at 1 lasts 4 s and is then placed anew by
// Init, which keeps the array full. The downward pull stops adding speed at 180. Wisps wrap at the
// left, right and bottom edges; one above the top is left to the pull.
void EndGameWisp::Update(float ft) {
    frame -= 0.25f * ft;
    loc += traj * ft;
    traj += Vector2{Rand::GetRandomFloat(-1, 1), Rand::GetRandomFloat(-1, 1)} * 10;
    if (traj.Y < 180) traj.Y += 100 * ft;
    rotation += rDir * ft;
    if (frame <= 0) Init();
    const Vector2 view = ScrollManager::screenSize;
    if (loc.X < 0) loc.X += view.X;
    else if (loc.X > view.X) loc.X -= view.X;
    if (loc.Y > view.Y) loc.Y -= view.Y;
}

int EndGameMgr::GetCreed(const Player& p) {
    for (int i = Player::TOTAL_CREEDS - 1; i >= 0; i--)
        if (p.creedLevel[i] > 0) return i;
    return 3;
}

int EndGameMgr::PoemId(int creed, bool good) {
    switch (creed) {
        case 1: return good ? 1044 : 1045;
        case 2: return good ? 1042 : 1043;
        case 3: return good ? LocStrings::STR_THREE_POEM_GOOD : LocStrings::STR_THREE_POEM_BAD;
        case 4: return good ? 1046 : 1047;
        case 5: return good ? 1050 : 1051;
        case 6: return good ? 1052 : 1053;
        case 8: return good ? 1048 : 1049;
        default: return LocStrings::STR_THREE_POEM_GOOD;   // 0, 7 and 9
    }
}

// "a/b" gives "a", "b" and two empty lines. With more than three slashes, the text after the
// fourth is dropped. A slash at the very end leaves start at the text's length, which substr
// accepts and returns as empty.
std::array<std::string, 4> EndGameMgr::SplitPoem(const std::string& text) {
    std::array<std::string, 4> lines{};
    size_t start = 0;
    for (int i = 0; i < 4; i++) {
        const size_t slash = text.find('/', start);
        lines[i] = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return lines;
}

void EndGameMgr::SetText(const Player& p, bool good) {
    for (EndGameWisp& w : endGameWisp) {
        w.Init();
        // A life above 1 is not drawn yet, so this staggers the wisps' first appearance: one at
        // 1.6 stays hidden for 0.6 / 0.25 = 2.4 s.
        w.frame = Rand::GetRandomFloat(1, 2);
    }
    goodEndGame = good;
    poem = SplitPoem(LocStrings::GetLocString(PoemId(GetCreed(p), good)));
}

void EndGameMgr::InitEscapeVec() {
    int n = 0;
    for (size_t a = 0; a + 1 < std::size(ANCHORS); a++)
        for (int k = 0; k < ANCHORS[a].legs && n < ESCAPE_POINTS; k++) {
            // k stops short of the leg count, so t never reaches 1 and the next anchor is written
            // once, as the following stretch's k = 0. The final anchor has no stretch after it and
            // is set separately.
            const float t = float(k) / ANCHORS[a].legs;
            escapeVec[n++] = ANCHORS[a].at + (ANCHORS[a + 1].at - ANCHORS[a].at) * t;
        }
    escapeVec[ESCAPE_POINTS - 1] = ANCHORS[std::size(ANCHORS) - 1].at;
    inited = true;
}

void EndGameMgr::UpdateWisps() {
    for (EndGameWisp& w : endGameWisp) w.Update(GameClock::frameTime);
}

void EndGameMgr::DrawWisps(float alpha) {
    XTexture* sheet = Sheet(ParticleManager::spritesTexIdx);
    if (sheet == nullptr || alpha <= 0) return;
    for (const EndGameWisp& w : endGameWisp) {
        // Opacity rises and falls over a life: 0.25 at frame 0.75, its peak of 0.5 at 0.5, and
        // 0.25 again at 0.25.
        const float a = (w.frame > 0.5f ? 1 - w.frame : w.frame) * alpha;
        if (a <= 0) continue;
        sheet->Draw(w.loc, w.idx, Vector2{w.size, w.size}, w.rotation, 1, 1, 1, std::min(1.f, a));
    }
}

void EndGameMgr::Draw(const Player& p) {
    const float timer = GSM::endGameMusicFrame;
    const float t = timer - 35;
    if (t <= 0 || SpriteTools::sprite == nullptr) return;
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    // The emblem starts at t = 3, stops at 0.1 and fades from timer 52, gone near 58.7. The trees
    // start at t = 6 and are still rising when their fade begins: at timer 55, t is 20 and a2 is
    // 14 * 0.035 = 0.49, its highest value. They are gone near timer 58.
    float a1 = std::min((t - 3) * 0.035f, 0.1f);
    if (timer > 52) a1 -= 0.015f * (timer - 52);
    float a2 = std::min((t - 6) * 0.035f, 1.f);
    if (timer > 55) a2 -= 0.2f * (timer - 55);
    // The emblem, the creed's trees and the poem show in both endings.
    if (XTexture* logo = Sheet(LogoRender::logoTexIdx); logo != nullptr && a1 > 0) {
        const float grow = 1 + 0.01f * t;
        if (goodEndGame) {
            const Vector2 at = c + Vector2{0, 180};
            logo->Draw(at, LogoRender::IMG_ROOTS, Vector2{grow, grow}, PI, 0, 0, 0, a1);
            logo->Draw(at, LogoRender::IMG_LAND, Vector2{grow, grow}, 0, 0, 0, 0, a1);
        } else {
            const Vector2 at = c - Vector2{0, 220};
            logo->Draw(at, LogoRender::IMG_ROOTS, Vector2{grow, grow}, 0, 0, 0, 0, a1);
            logo->Draw(at, LogoRender::IMG_LAND, Vector2{grow, grow} * 0.8f, 0, 0, 0, 0, a1);
        }
    }
    // The creed's trees, loaded on first use.
    if (a2 > 0 && Textures::HasTexture("endingtrees")) {
        if (XTexture* trees = Sheet(Textures::GetTextureIdx("endingtrees"))) {
            const int creed = GetCreed(p);
            const float grow = 1 + 0.016f * t;
            // Each creed has two neighbouring images, the good ending's first: creed 3 uses 6 or
            // 7. The bad ending's image is also turned upside down.
            trees->Draw(c, 2 * creed + (goodEndGame ? 0 : 1), Vector2{grow, grow}, goodEndGame ? 0 : PI, 1, 1, 1,
                        a2);
        }
    }
    XTexture* sprites = Sheet(ParticleManager::spritesTexIdx);
    for (int i = 0; i < 4; i++) {
        // Lines start 4 s apart, at timer 35, 39, 43 and 47, and each takes 2 s to appear. From 52
        // they fade together.
        const float li = t - 4.f * i;
        if (li <= 0) continue;
        float a = std::min(0.5f * li, 1.f);
        if (timer > 52) a -= 0.15f * (timer - 52);
        if (a <= 0) continue;
        // The lines step down to the right around the centre, from (-150, -96) to (150, 96).
        const Vector2 at = c + Vector2{-75.f + 50 * i, -48.f + 32 * i} * 2;
        if (sprites != nullptr) {
            sprites->Draw(at, 41 + i, Vector2{1.5f, 1.5f}, (i % 2 == 0 ? -1 : 1) * t * 0.1f, 1, 1, 1,
                          std::clamp(li, 0.f, 1.f));
            sprites->Draw(at, 0, Vector2{5, 1}, 0, 1, 1, 1, a);
        }
        if (Text::loaded) {
            std::string line = poem[i];
            Text::DrawText(line, at, Color{0, 0, 0, a}, 0.55f, Text::ALIGN_CENTER);
        }
    }
    // A wisp's own opacity peaks at 0.5, so the factor 4 lets it reach full strength even though
    // a2 stays below 1.
    DrawWisps(4 * a2);
}

void EndGameMgr::Reset() {
    goodEndGame = true;
    poem = {};
    endGameWisp = {};
    escapeVec = {};
    inited = false;
}
