/*
 * Keeps each player's HUD state and draws the health and stamina bars with the level emblem.
 * Update advances the timers, eases the scale and runs the upgrade wisps; Draw decides whether the
 * HUD is visible and passes the character to DrawStatusBars. The two meet in scale, which Update
 * changes and Draw multiplies into the layout. States live in one static array, and Get ties an
 * entry to its Player on first use.
 */
#include "player/PlayerDraw.h"

#include <algorithm>
#include <cmath>

#include "character/CharMgr.h"
#include "content/LocStrings.h"
#include "gfx/SpriteTools.h"
#include "map/ScrollManager.h"
#include "player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "shell/DebugMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

namespace {

using IR = InterfaceRender;

void Fill(Rectangle r, Color c) {
    // Zero or negative sizes are dropped here, so callers can pass computed widths without
    // checking them first.
    if (Game1::nullTex == nullptr || SpriteTools::sprite == nullptr || r.Width <= 0 || r.Height <= 0) return;
    SpriteTools::sprite->Draw(Game1::nullTex, r, c);
}

}  // namespace

std::array<PlayerDraw, PlayerDraw::MAX_PLAYERS>& PlayerDraw::All() {
    static std::array<PlayerDraw, MAX_PLAYERS> all{};
    return all;
}

void PlayerDraw::Reset() { All().fill(PlayerDraw{}); }

PlayerDraw& PlayerDraw::Get(int playerID) {
    PlayerDraw& d = All()[std::clamp(playerID, 0, MAX_PLAYERS - 1)];
    // The player is looked up only while p is null, and the pickup and overlay helpers get the
    // same pointer so that all three refer to one player.
    if (d.p == nullptr) {
        d.p = PlayerMgr::Get(playerID);
        d.playerDrawPickups.p = d.playerDrawOverlays.p = d.p;
    }
    return d;
}

// Compresses the length around 300: a tenth of the difference from it survives, so big health
// pools don't run across the screen. A maximum of 400 gives 450 and then 315; 100 gives 112 and
// then 281.
int PlayerDraw::GetHealthBarLength(float maxHealth) {
    const int natural = int(maxHealth * 1.5f * 0.75f);
    return int((natural - 300) * 0.1f + 300);
}

// The same compression around 250: a maximum of 100 gives 150 and then 240.
int PlayerDraw::GetStaminaBarLength(float maxStamina) {
    const int natural = int(maxStamina * 1.5f);
    return int((natural - 250) * 0.1f + 250);
}

// Smaller screens and co-op get a smaller HUD. The hudSize setting adds a tenth per step in single
// play only: width 1280 with hudSize 1 gives 0.85 * 1.1 = 0.935.
float PlayerDraw::GetTargetScale(float screenWidth, bool coop, bool ownMenuOpen, int hudSize) {
    float target;
    if (screenWidth < 1600)
        target = coop ? 0.75f : 0.85f;
    else if (screenWidth < 1920)
        target = coop ? 0.85f : 0.9f;
    else
        target = coop && ownMenuOpen ? 1.0f : 1.1f;
    if (!coop) target *= 1 + 0.1f * float(hudSize);
    return target;
}

void PlayerDraw::EaseScale(float target, float frameTime) {
    const float step = 15 * (target - scale) * frameTime;
    // Clamping to the target stops overshoot on long frames. From 1.0 towards 1.1 with a frame
    // time of 0.1, the step is 0.15, which would reach 1.15 but stops at 1.1.
    scale = target > scale ? std::min(target, scale + step) : std::max(target, scale + step);
}

void PlayerDraw::DrawStatusBars(const Character& c, float s, bool flip, int level, const float (&stats)[3],
                                float alpha) {
    const float w = CORNER;
    // At least 1, because health and its cap damage are divided by it.
    const float maxHp = std::max(1.f, c.stats.GetMaxHealth());
    // AWAITS(combat): the maximum stamina, the casting minimum and the ghost values of recent losses
    const float maxSp = 100, castMin = maxSp / 2;
    const float hpLen = float(GetHealthBarLength(maxHp)) * s, spLen = float(GetStaminaBarLength(maxSp)) * s;
    const float hpFrac = std::clamp(c.hp / maxHp, 0.f, 1.f), spFrac = std::clamp(c.stamina / maxSp, 0.f, 1.f);
    const float x = (w + 42) * s;

    IR::DrawStatusBar(x, w * s, hpLen, 12 * s, hpFrac, hpFrac, 0.9f, 0.2f, 0.2f, 1, alpha, true,
                      c.hpCapDmg / maxHp * hpLen, flip);
    // The casting band under the stamina bar: from the stamina a cast needs to the bar's end.
    const bool canCast = maxSp - c.spCapDmg > castMin;
    // With a maximum of 100 the stamina bar is 240 * s long, so the band starts 120 * s along it
    // and is 120 * s wide.
    const float bandX = x + castMin / maxSp * spLen, bandW = spLen - castMin / maxSp * spLen;
    const float bandY = (w + 31) * s;
    Fill(IR::GetFlipAdjustedRect(Rectangle{int(bandX), int(bandY), int(bandW), int(6 * s)}, flip),
         canCast ? Color{0.5f, 0, 0, 0.5f * alpha} : Color{1, 0, 0, alpha});
    // A white strip over the band marks the part of it that cap damage has left. A loss of 20 ends
    // it at 192 * s, 72 * s into the band; a loss of 50 or more gives width 0.
    const float whiteEnd = std::clamp((maxSp - c.spCapDmg) / maxSp, 0.f, 1.f) * spLen;
    Fill(IR::GetFlipAdjustedRect(Rectangle{int(bandX), int(bandY), int(std::max(0.f, x + whiteEnd - bandX)),
                                           int(2 * s)},
                                 flip),
         Color{1, 1, 1, 0.6f * alpha});
    IR::DrawStatusBar(x, (w + 17) * s, spLen, 12 * s, spFrac, spFrac, 0.2f, 0.9f, 0.8f, 1, alpha, true,
                      c.spCapDmg / maxSp * spLen, flip);

    // The emblem: a dark disc, three bars for the balance of the stat pairs, the level.
    const Vector2 centre = IR::GetFlipAdjustedVec(Vector2{(w + 14) * s, (w + 14) * s}, flip);
    if (IR::interfaceTex != nullptr && SpriteTools::sprite != nullptr) {
        const Rectangle disc = IR::EMBLEM_DISC;
        SpriteTools::sprite->Draw(IR::interfaceTex, centre, &disc, Color{1, 1, 1, alpha}, 0, Vector2{32, 32},
                                  Vector2{1.1f * s, 1.1f * s});
    }
    const bool dying = c.dyingFrame > 0;
    if (!dying) {
        // The tallest bar sets the scale, so the heights show proportions, not amounts. The floor
        // of 1 prevents a division by zero when all the stats are 0.
        const float most = std::max({stats[0], stats[1], stats[2], 1.f});
        static constexpr Color COLS[3] = {{1, 0.7f, 0.5f, 1}, {0.6f, 1, 0.8f, 1}, {0.8f, 0.6f, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            const float h = 24 * s * stats[i] / most;
            // Bars are 4 * s wide, 14 * s apart and share a baseline 12 * s below the centre, so
            // they grow upward.
            Fill(Rectangle{int(centre.X + (i - 1) * 14 * s - 2 * s), int(centre.Y + 12 * s - h), int(4 * s), int(h)},
                 Color{COLS[i].R, COLS[i].G, COLS[i].B, 0.7f * alpha});
        }
    }
    // Drawn after the bars so that the frame overlaps them.
    if (IR::interfaceTex != nullptr && SpriteTools::sprite != nullptr) {
        const Rectangle ring = IR::EMBLEM_FRAME;
        SpriteTools::sprite->Draw(IR::interfaceTex, centre, &ring, Color{1, 0.9f, 0.7f, alpha}, 0, Vector2{32, 32},
                                  Vector2{1.15f * s, 1.15f * s});
    }
    if (dying) {
        IR::DrawIcon(IR::ICON_BESTIARY, centre, 0.8f * s, alpha);
        // While dying, the icon takes the place of the level number and its label.
        return;
    }
    // Longer numbers start further left: the shift from the centre is 0, -9 or -24 times s for
    // one, two or three digits. From 100 on, the label is left out.
    const float off = level < 10 ? 16 : level < 100 ? 7 : -8;
    Text::DrawScore(level, centre + Vector2{(off - 16) * s, 0}, Color{1, 1, 1, alpha}, 0.6f * s, Text::ALIGN_LEFT);
    if (level < 100) {
        std::string label = LocStrings::GetLocString(LocStrings::STR_LEVEL);
        Text::DrawText(label, centre + Vector2{-20 * s, 0}, Color{1, 1, 1, 0.7f * alpha}, 0.3f * s, Text::ALIGN_RIGHT);
    }
}

void PlayerDraw::Update() {
    const float ft = Game1::frameTime;
    for (float& f : quantityArrowFrame) f = std::max(0.f, f - 3 * ft);
    if (upgradeFrame > 0) {
        const float before = upgradeFrame;
        upgradeFrame -= ft;
        // Testing for the crossing of 3 launches the wisps once, however long the frame is. Their
        // lives are at most 1.1 seconds, so they end before upgradeFrame runs out and stops
        // updating them.
        if (before > 3 && upgradeFrame <= 3) playerDrawOverlays.LaunchWisps(ScrollManager::screenSize * 0.5f);
        playerDrawOverlays.UpdateWisps(ft);
    }
    const bool coop = GameStateManager::coopPlayerIdx > -1;
    EaseScale(GetTargetScale(ScrollManager::totalScreenSize.X, coop, false, ConfigMgr::hudSize), ft);
    if (consumableAlpha > 0) consumableAlpha -= ft;
    // The share is capped at 1 so that a frame longer than 1/20 second lands on 0 instead of
    // swinging past it.
    consumableScroll += (0 - consumableScroll) * std::min(1.f, 20 * ft);
    // A full fade takes a tenth of a second either way.
    darkAlpha = showDark ? std::min(1.f, darkAlpha + 10 * ft) : std::max(0.f, darkAlpha - 10 * ft);
}

void PlayerDraw::Draw() {
    // The HUD is withheld during the new-game sequence, without an existing character, during the
    // takehead animation, when hudMode is off or while uberDeadFrame runs.
    if (p == nullptr || GameStateManager::newGameFrame > 0) return;
    Character* c = CharMgr::Get(p->charIdx);
    if (c == nullptr || !c->exists) return;
    if (c->anim.animName == "takehead") return;
    if (!DebugMgr::hudMode || GameStateManager::uberDeadFrame > 0) return;
    // The co-op player's HUD uses the flipped layout, apart from the first player's.
    const bool flip = p->ID == GameStateManager::coopPlayerIdx;
    if (ConfigMgr::hudVis < ConfigMgr::HUD_VIS_NONE) {
        const float stats[3] = {1, 1, 1};
        DrawStatusBars(*c, scale, flip, 1, stats, 1);
    }
}
