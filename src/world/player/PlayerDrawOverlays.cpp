/*
 * Draws the overlays tied to a player's timed events and steps the upgrade wisps. The level-up and
 * rune moments take a clock from the player record, subtract 2 and choose a phase from the result:
 * a shared burst above zero, a brief flash around zero and an icon below it. The zone banner fades
 * by its own clock, while the orul pointer keeps its position, fade and sparkles on the record and
 * changes them as it draws. The wisps live in this object, are launched together, and are then
 * stepped and drawn by separate calls.
 */
#include "world/player/PlayerDrawOverlays.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Rand.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/Rings.h"
#include "world/map/AreaCatalog.h"
#include "ui/Text.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/game/LogoRender.h"
#include "ui/InterfaceRender.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

// At t = 0.25 this gives 0.917 x 0.5 = 0.46, at 0.5 it gives 0.83 and at 3 it reaches 0. Beyond 3
// it turns negative.
float PlayerDrawOverlays::StreakAlpha(float t) {
    const float a = 1 - t / 3;
    return t < 0.5f ? a * (t / 0.5f) : a;
}

// The ramp above 2.5 is twice as steep as the one below 1: 2.75 and 0.5 both give 0.5. Outside 0
// to 3 the value is negative, so DrawZoneTransition clamps it.
float PlayerDrawOverlays::ZoneAlpha(float frame) {
    if (frame > 2.5f)
        return (3 - frame) * 2;
    if (frame > 1)
        return 1;
    return frame;
}

// Restarts the whole set from one point, including wisps still in flight. Each gets a random
// direction and a speed of up to 1000.
void PlayerDrawOverlays::LaunchWisps(Vector2 at) {
    constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
    for (UpgradeWisp& w : upgradeWisp) {
        const float a = Rand::GetRandomFloat(0, TWO_PI);
        w.loc = at;
        w.traj = Vector2{std::cos(a), std::sin(a)} * (Rand::GetRandomFloat(0, 1) * 1000);
        w.rotation = Rand::GetRandomFloat(0, TWO_PI);
        w.rDir = Rand::GetRandomFloat(-1, 1);
        w.idx = Rand::GetRandomInt(41, 50);
        // Starts above 0.9 so that each wisp passes both braking points in UpdateWisps, at
        // slightly different moments.
        w.frame = Rand::GetRandomFloat(1.02f, 1.1f);
    }
}

void PlayerDrawOverlays::UpdateWisps(float frameTime) {
    for (UpgradeWisp& w : upgradeWisp) {
        if (w.frame <= 0)
            continue;
        // Comparing the clock before and after the step applies each brake exactly once, whatever
        // the frame time. A wisp launched at 1000 drops to 100 at 0.9 and to 50 at 0.8; one long
        // step across both marks applies both.
        const float before = w.frame;
        w.frame -= frameTime;
        if (before > 0.9f && w.frame <= 0.9f)
            w.traj *= 0.1f;
        if (before > 0.8f && w.frame <= 0.8f)
            w.traj *= 0.5f;
        w.loc += w.traj * frameTime;
        w.rotation += w.rDir * frameTime;
    }
}

void PlayerDrawOverlays::DrawUpgradeGlows(float scale) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (sheet == nullptr)
        return;
    // Opacity holds at 0.42 until 0.7 of the wisp's clock is left, then falls evenly to 0. The
    // wisps go into whatever batch the caller has open.
    for (const UpgradeWisp& w : upgradeWisp)
        if (w.frame > 0)
            sheet->Draw(w.loc, w.idx, Vector2{1.2f * scale, 1.2f * scale}, w.rotation, 1, 1, 1,
                        0.6f * std::min(w.frame, 0.7f));
}

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int TOTAL_AREA_NAMES = 23;   // the localised area names follow one another from the Ashen Shore

// Draws one sheet cell, or nothing while the sheet is absent or not loaded, so callers need no
// check of their own.
void Cell(int sheetIdx, Vector2 at, int cell, float size, float rot, Color col) {
    XTexture* t = Textures::Get(sheetIdx);
    if (t != nullptr && t->IsLoaded()) t->Draw(at, cell, Vector2{size, size}, rot, col.R, col.G, col.B, col.A);
}

void Glow(Vector2 at, float size, Color col) { Cell(ParticleManager::spritesTexIdx, at, 0, size, 0, col); }

// The level-up and rune moments share one construction: three glows circling
// out from the point, five rings of six streaks closing in, a central glow.
void Burst(Vector2 at, float t, float zs, Color tint) {
    static constexpr Color GLOWS[3] = {{1, 0.9f, 0.8f, 1}, {0.8f, 1, 0.8f, 1}, {0.8f, 0.9f, 1, 1}};
    // Doubling the angle keeps the three glows evenly spaced (0, 240 and 480 degrees) and turns
    // them at 2 radians a second. Their distance is 200 x t, so they meet at the centre when t =
    // 0.
    for (int i = 0; i < 3; ++i) {
        const float a = ((i / 3.f) * 2 * PI + t) * 2;
        const Vector2 pos = at + Vector2{std::cos(a), std::sin(a)} * (200 * t * zs);
        Glow(pos, 3 * zs, Color{GLOWS[i].R * tint.R, GLOWS[i].G * tint.G, GLOWS[i].B * tint.B, (1 - t / 5) * 0.1f});
    }
    const float a = PlayerDrawOverlays::StreakAlpha(t);
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 6; ++j) {
            // The last factor is 4 at t = 0 and 1 at t = 3, and the middle one grows from 2.5 to
            // 4.5 across the rings, so each ring turns at its own changing rate.
            const float ang = ((j / 6.f) * 2 * PI + t) * (2 + 0.5f * (k + 1)) * (1 + (3 - t)) + k;
            // For the first ring the radius is 100 at t = 0 and 730 at t = 3, before the zoom.
            const float r = (t * (210 + 20 * k) + 100 + 20 * k) * zs;
            const Vector2 pos = at + Vector2{std::cos(ang), std::sin(ang)} * r;
            XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
            if (sheet != nullptr && sheet->IsLoaded())
                sheet->Draw(pos, 0, Vector2{0.6f * zs, 0.05f * zs}, ang + PI / 2, tint.R, tint.G, tint.B, a * 0.2f);
        }
    // The size reaches 0 at t = 3, the same point where StreakAlpha does, so callers should keep t
    // between 0 and 3.
    Glow(at, (3 - t) * zs, Color{tint.R, tint.G, tint.B, 0.3f});
}

}  // namespace

// Expects an open sprite batch: it ends that one, draws the glows additively and returns with an
// alpha batch open.
void PlayerDrawOverlays::DrawLevelup(const Character& c) {
    if (p == nullptr) return;
    const float t = p->levelupFrame - 2;
    const float zs = ScrollManager::GetSize(1);
    const Vector2 at = ScrollManager::GetScreenLoc(c.loc + Vector2{0, -40}, 1);
    SpriteTools::End();
    SpriteTools::BeginAdditive();
    if (t > 0) Burst(at, t, zs, Color{1, 1, 1, 1});
    if (t < 0.1f && t > -0.1f) {
        // A triangular flash: full at t = 0, half at 0.05 to either side, gone at 0.1.
        const float f = 1 - std::fabs(t) / 0.1f;
        Cell(LogoRender::logoTexIdx, at, 14, zs, 0, Color{1, 1, 1, f});
        Cell(LogoRender::logoTexIdx, at, 13, zs, 0, Color{1, 1, 1, f});
    }
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    // At t = -0.5 the icon stands 30 units above the point at 0.75 opacity; at t = -2 it is 120
    // above and fully faded.
    if (t < 0 && t > -2) {
        // The skill point earned rises from the character.
        InterfaceRender::DrawItem(at + Vector2{0, 60 * t * zs}, 294, 1, std::clamp(1 + t / 2, 0.f, 1.f), 0.6f * zs);
    }
}

// Has the same phases and batch handling as DrawLevelup, but its point lies on the side the
// character faces.
void PlayerDrawOverlays::DrawRuneGet(const Character& c) {
    if (p == nullptr) return;
    const float t = p->runeGetFrame - 2;
    const float zs = ScrollManager::GetSize(1);
    const Vector2 at = ScrollManager::GetScreenLoc(c.loc + Vector2{33 * c.FaceSign(), -68}, 1);
    static constexpr int IMG[4] = {3, 1, 0, 2};
    // The table turns the record's index into a column of the items sheet: index 0 gives column 3,
    // so the cell starts at X = 384 + 3 x 128 = 768. The clamp keeps a bad index inside the table.
    const int r = IMG[std::clamp(p->runeImgIdx, 0, 3)];
    const Rectangle rune{384 + 128 * r, 2432, 128, 128};
    SpriteTools::End();
    SpriteTools::BeginAdditive();
    if (t > 0) {
        Burst(at, t, zs, Color{1, 0.5f, 1, 1});
        if (InterfaceRender::itemsTex != nullptr)
            for (int i = 0; i < 6; ++i) {
                // Six half-size copies, 60 degrees apart, circle at a radius of 150 x t and meet
                // at the point where the full-size rune then appears.
                const float ang = (i / 6.f) * 2 * PI + t * 2;
                const Vector2 pos = at + Vector2{std::cos(ang), std::sin(ang)} * (150 * t * zs);
                SpriteTools::sprite->Draw(InterfaceRender::itemsTex, pos, &rune, Color{1, 0.6f, 1, 0.5f}, 0,
                                          Vector2{64, 64}, 0.5f * zs);
            }
    }
    if (t < 0.1f && t > -0.1f) {
        const float f = 1 - std::fabs(t) / 0.1f;
        for (int cell : {10, 11, 18}) Cell(LogoRender::logoTexIdx, at, cell, zs, 0, Color{1, 0.8f, 1, f});
    }
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    if (t < 0 && t > -2 && InterfaceRender::itemsTex != nullptr)
        SpriteTools::sprite->Draw(InterfaceRender::itemsTex, at, &rune, Color{1, 1, 1, std::clamp(1 + t / 2, 0.f, 1.f)},
                                  0, Vector2{64, 64}, 2 * 0.5f * zs);
}

void PlayerDrawOverlays::DrawZoneTransition(Vector2 bR) {
    if (p == nullptr) return;
    const float a = std::clamp(ZoneAlpha(p->zoneEnterFrame), 0.f, 1.f);
    const float cx = bR.X / 2;
    // A first visit puts the banner at a fixed height near the top with a dark band and an extra
    // emblem layer; later visits place it 200 above the bottom edge.
    const float y = p->zoneEnterFirstTime ? 300.f : bR.Y - 200;
    // Grows from 0 at clock 3 to 3 at clock 0, which scales the two emblem layers up to 1.18 and
    // 1.15 at different rates.
    const float grow = std::max(0.f, 3 - p->zoneEnterFrame);
    if (p->zoneEnterFirstTime) {
        if (SpriteTools::nullTex != nullptr)
            SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{0, int(y - 50), int(bR.X), 100}, Color{0, 0, 0, 0.5f * a});
        Cell(LogoRender::logoTexIdx, Vector2{cx, y}, 14, 1 + 0.06f * grow, 0, Color{1, 1, 1, 0.5f * a});
    }
    Cell(LogoRender::logoTexIdx, Vector2{cx, y}, 13, 1 + 0.05f * grow, 0, Color{1, 1, 1, 0.5f * a});
    // The area's English name in double-size text; in another language its
    // own name in parentheses on a band below.
    const int area = std::clamp(AreaCatalog::GetAreaIndexFromSpriteFlags(p->zoneEnter), 0, TOTAL_AREA_NAMES - 1);
    // Without the dialog catalog only the emblem and band are shown. The clamp above keeps the
    // name's offset inside the run of area strings.
    if (Catalogs::dialog == nullptr) return;
    std::string eng = Catalogs::dialog->GetEnglishLocStr(LocStrings::STR_AREA_ASHEN_SHORE + area);
    Text::DrawBigText(eng, Vector2{cx, y}, Color{1, 1, 1, a}, 1, Text::ALIGN_CENTER);
    if (Locale::language != 0) {
        std::string local = "(" + Catalogs::dialog->GetLocStr(LocStrings::STR_AREA_ASHEN_SHORE + area) + ")";
        // The band's middle is y + 42 + 14 = y + 56, the height at which the text is placed.
        if (SpriteTools::nullTex != nullptr)
            SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{int(cx - 260), int(y + 42), 520, 28},
                                      Color{0, 0, 0, 0.5f * a});
        Text::DrawText(local, Vector2{cx, y + 56}, Color{1, 1, 1, a}, 0.7f, Text::ALIGN_CENTER);
    }
}

void PlayerDrawOverlays::DrawOrulOwner(const Character& c) {
    if (p == nullptr) return;
    const Vector2 view = ScrollManager::screenSize, centre = view * 0.5f;
    bool show = false;
    // A location of (0, 0) means no holder was reported. The value is used once and cleared below,
    // so it must be set again for each frame in which the pointer should show.
    if (p->lastOrulLoc.X != 0 || p->lastOrulLoc.Y != 0) {
        const Vector2 at = ScrollManager::GetScreenLoc(p->lastOrulLoc + Vector2{0, -40}, 1);
        if (at.X < 0 || at.Y < 0 || at.X > view.X || at.Y > view.Y) {
            Vector2 d = centre - at;
            const float len = d.Length();
            if (len > 0) d = d / len;
            // Puts the pointer on an ellipse 100 pixels inside the view's edges. In a 1920 x 1080
            // view, a holder straight to the right gives X = 960 + 860 = 1820 and Y = 540.
            p->orulBitDrawLoc = centre - Vector2{d.X * (view.X / 2 - 100), d.Y * (view.Y / 2 - 100)};
            show = true;
        }
        p->lastOrulLoc = Vector2{};
    }
    const float ft = GameClock::frameTime;
    if (show && c.exists && p->stats.WearsRing(Rings::RING_ORUL_SEEK)) {
        p->orulBitDrawAlpha = std::min(1.f, p->orulBitDrawAlpha + ft);
        // Splits the one-second cycle into 20 steps and launches a sparkle when the step changes,
        // at most one per call. The wrap from step 19 to 0 counts as a change; with no free slot,
        // nothing is launched.
        const int before = int(p->orulBitDrawFrame * 20);
        p->orulBitDrawFrame += ft;
        if (p->orulBitDrawFrame >= 1) p->orulBitDrawFrame -= 1;
        if (int(p->orulBitDrawFrame * 20) != before)
            for (auto& b : p->orulBit)
                if (b.frame <= 0) {
                    b.Init(p->orulBitDrawLoc, centre);
                    break;
                }
    } else {
        // The position is left alone, so the pointer fades out where it last stood.
        p->orulBitDrawAlpha = std::max(0.f, p->orulBitDrawAlpha - ft);
    }
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (sheet == nullptr || !sheet->IsLoaded()) return;
    for (const auto& b : p->orulBit) {
        if (b.frame <= 0) continue;
        float a = b.frame;
        // Fades a new sparkle in over the first tenth of its clock: at 0.95, a is 0.95 x 0.5 =
        // 0.475. Below 0.9 the final opacity is half the clock squared, so 0.5 gives 0.125.
        if (b.frame > 0.9f) a *= (1 - b.frame) / 0.1f;
        const float grow = b.frame > 0.7f ? 1 + ((b.frame - 0.7f) / 0.3f) * 0.5f : 1;
        sheet->Draw(b.loc, b.idx, Vector2{b.scale * grow, b.scale * grow}, 0, b.brite, b.brite, b.brite,
                    b.frame * a * 0.5f);
    }
    if (p->orulBitDrawAlpha > 0) {
        const float al = p->orulBitDrawAlpha;
        sheet->Draw(p->orulBitDrawLoc, 0, Vector2{1, 1}, 0, 0.45f, 0.45f, 0.45f, al * 0.65f);
        sheet->Draw(p->orulBitDrawLoc, 0, Vector2{0.2f, 0.2f}, 0, 1, 1, 1, al * 0.6f);
    }
}
