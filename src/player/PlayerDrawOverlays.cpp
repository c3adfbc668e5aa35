/*
 * Computes the zone overlay's opacity and runs the burst of wisps shown on an upgrade. LaunchWisps
 * fills the whole array, UpdateWisps moves and ages it, and DrawUpgradeGlows draws the wisps still
 * alive; each wisp's frame is both its remaining life and its stage of motion.
 */
#include "player/PlayerDrawOverlays.h"

#include <cmath>
#include <numbers>

#include "core/Rand.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "particles/ParticleManager.h"

// Over frame 3 to 0, opacity rises in the first half second (2.75 gives 0.5), holds at 1, then
// falls linearly below 1.
float PlayerDrawOverlays::ZoneAlpha(float frame) {
    if (frame > 2.5f)
        return (3 - frame) * 2;
    if (frame > 1)
        return 1;
    return frame;
}

void PlayerDrawOverlays::LaunchWisps(Vector2 at) {
    constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
    for (UpgradeWisp& w : upgradeWisp) {
        const float a = Rand::GetRandomFloat(0, TWO_PI);
        w.loc = at;
        w.traj = Vector2{std::cos(a), std::sin(a)} * (Rand::GetRandomFloat(0, 1) * 1000);
        w.rotation = Rand::GetRandomFloat(0, TWO_PI);
        w.rDir = Rand::GetRandomFloat(-1, 1);
        w.idx = Rand::GetRandomInt(41, 50);
        w.frame = Rand::GetRandomFloat(1.02f, 1.1f);
    }
}

void PlayerDrawOverlays::UpdateWisps(float frameTime) {
    for (UpgradeWisp& w : upgradeWisp) {
        if (w.frame <= 0)
            continue;
        const float before = w.frame;
        w.frame -= frameTime;
        // Each slowdown fires once, on crossing its threshold: full speed first, then a tenth,
        // then a twentieth.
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
    for (const UpgradeWisp& w : upgradeWisp)
        if (w.frame > 0)
            sheet->Draw(w.loc, w.idx, Vector2{1.2f * scale, 1.2f * scale}, w.rotation, 1, 1, 1,
                        0.6f * std::min(w.frame, 0.7f));
}
