/*
 * Draws the glowing extras that sit on a character's body cells: eyes, hearts, wisps, protective
 * rings, a rune and candles, and hands its lights to GlowMgr. A glow that needs another blend mode
 * ends the batch its caller has open, begins an additive or subtractive one, draws, and then calls
 * RestartEffect to bring the character's own batch back. That order must hold, and a case with
 * nothing to draw leaves before SpriteTools::End so that the caller's batch goes on unbroken.
 * Map::delta serves as the shared clock for turning and pulsing, and random draws on each call add
 * the flicker.
 */
#include "world/character/CharDrawEffects.h"

#include <algorithm>
#include <cmath>

#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/GlowMgr.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/player/Player.h"
#include "world/particles/ParticleManager.h"

namespace {

// Body-cell flags that carry glows.
constexpr int CHAR_FLAGS_DREAD_HELM_1 = 10, CHAR_FLAGS_DREAD_HELM_2 = 11, CHAR_FLAGS_GOLEM_HELM = 16,
              CHAR_FLAGS_PHANTASM_HEART = 18, CHAR_FLAGS_BULL_EYE = 19, CHAR_FLAGS_OBELISK_EYE = 21,
              CHAR_FLAGS_FIRE = 22, CHAR_FLAGS_WRAITH_EYE = 25, CHAR_FLAGS_WRAITH_EYE_2 = 26,
              CHAR_FLAGS_STONE_HEART = 39, CHAR_FLAGS_CRUSHED_HEAD = 40, CHAR_FLAGS_TORTURE_HEAD = 43,
              CHAR_FLAGS_TORTURE_SOUL = 44;

// The sheet is looked up anew on each call and can come back null, so callers test it before
// drawing.
XTexture* Sprites() { return Textures::Get(ParticleManager::spritesTexIdx); }

// A point `along` the part's direction and `across` it, in unscaled pixels.
Vector2 Along(Vector2 at, float rotation, float along, float across, float scale, bool flip) {
    // Mirroring negates only the share along the part. With rotation 0, scale 2, along 6 and
    // across -10 the point lies at (+12, -20) from the pivot, and at (-12, -20) when flipped.
    if (flip)
        along = -along;
    float cr = std::cos(rotation), sr = std::sin(rotation);
    return at + Vector2(cr * along - sr * across, sr * along + cr * across) * scale;
}

// phaseThresh is a percentage of maximum health and the test is strict: with 2000 health and a
// threshold of 50 it holds at 999 but not at 1000. Without a definition or a character the answer
// is false.
bool BelowPhase(const Character* c, const MonsterDef* m) {
    return m && c && c->hp < c->stats.GetMaxHealth() * m->phaseThresh / 100;
}

}  // namespace

// The first state that applies wins: dying hides gore, and gore hides the hit flash. Both clocks
// are off at -1 and already count at 0. Gore without a definition falls back to creature 0.
void CharDrawEffects::RestartEffectNoEnd(float dying, float gore, const MonsterDef* mDef) {
    if (dying > -1)
        CharEffects::StartTint(dying);
    else if (gore > -1)
        CharEffects::StartGore(gore, mDef ? mDef->creature : 0);
    else if (c && c->update.hitP > 0)
        CharEffects::StartHitTint(c->update.hitR, c->update.hitG, c->update.hitB, c->update.hitP);
}

// The test repeats the three conditions of RestartEffectNoEnd, so one branch or the other sets a
// batch. Keep them in step: a condition added only here would reach a call that starts nothing,
// and the glow's blend mode would stay on for the next body cells.
void CharDrawEffects::RestartEffect(float dying, float gore, const MonsterDef* mDef) {
    if (dying > -1 || gore > -1 || (c && c->update.hitP > 0))
        RestartEffectNoEnd(dying, gore, mDef);
    else
        CharEffects::RestartAlpha();
}

void CharDrawEffects::Glow(Vector2 at, float scale, float r, float g, float b, float a) {
    if (XTexture* s = Sprites())
        s->Draw(at, 0, Vector2(scale, scale), 0, r, g, b, a);
}

// Lays three copies of cell 0 over each other, their brightness waves 2 radians apart, so that one
// is bright while another is dim. At p = 0 the factors are 1, 0.29 and 0.17. The random share of p
// makes the eye flicker, and stretch widens it sideways only.
void CharDrawEffects::PulsingEye(Vector2 at, float scale, float r, float g, float b, float alpha, float stretch) {
    float p = 4 * Map::delta + Rand::GetRandomFloat(0, 1);
    XTexture* s = Sprites();
    if (!s)
        return;
    for (int k = 0; k < 3; ++k) {
        float v = (std::cos(p + 2.0f * k) + 1) / 2;
        s->Draw(at, 0, Vector2(0.1f * stretch, 0.1f) * scale, 0, r, g, b, v * alpha);
    }
}

void CharDrawEffects::DrawGlowEffects(float alpha, Vector2 location, float scale, float rotation, int flags,
                                      float gore, const MonsterDef* mDef, bool flip, bool) {
    // A running gore clock eats into the opacity: alpha 1 with gore 0.3 leaves 0.7. Once gore
    // passes alpha the result is negative, which the stone heart and crushed head cases test for.
    float a = gore > -1 ? alpha - gore : alpha;
    XTexture* s = Sprites();
    if (!s)
        return;
    switch (flags) {
    case CHAR_FLAGS_TORTURE_HEAD:
    case CHAR_FLAGS_TORTURE_SOUL: {
        bool head = flags == CHAR_FLAGS_TORTURE_HEAD;
        // The head glows only below the boss's phase threshold, the soul only while its character
        // has a boss parent.
        if (head ? !BelowPhase(c, mDef) : !(c && c->bossParentIdx > -1))
            break;
        // A quarter turn back makes "along" point up from the part: at rotation 0 the head's glow
        // sits 60 pixels above the pivot. Flip stays false, since negating that distance would put
        // the glow below.
        Vector2 at = Along(location, rotation - 1.5707964f, head ? 60.0f : 15.0f, 0, scale, false);
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        Glow(at, (head ? 0.2f : 0.1f) * scale, 1, 0.5f, 0.5f, a);
        Glow(at, (head ? 1.0f : 0.5f) * scale, 1, 0.35f, 0.35f, a);
        for (int i = 0; i < (head ? 10 : 5); ++i) {
            // Place and cell are drawn in statements of their own, which fixes the order of the
            // random calls; C++ leaves the order of evaluating function arguments open.
            const Vector2 loc = at + Rand::GetRandomVec2(-8, 8, -8, 8) * scale;
            const int idx = Rand::GetRandomInt(56, 61);
            s->Draw(loc, idx,
                    Vector2(0.1f, 0.1f) * scale, Rand::GetRandomFloat(0, 6.28f), 0.1f, 0.01f, 0.01f, a);
        }
        RestartEffect(-1, gore, mDef);
        break;
    }
    case CHAR_FLAGS_PHANTASM_HEART:
        SpriteTools::End();
        // The subtractive pass goes first and darkens the ground for the additive core. It takes
        // half as much from red as from green and blue, and its ten copies, 0.628 radians apart,
        // close a full turn.
        SpriteTools::BeginSubtractive();
        for (int i = 0; i < 10; ++i)
            s->Draw(location, 0, Vector2(0.3f, 0.3f) * scale, 0.628f * i, 0.5f, 1, 1, a);
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        Glow(location, 0.1f * scale, 1, 0.1f, 0.1f, a);
        Glow(location, 1.0f * scale, 0.1f, 0, 0, a);
        RestartEffect(-1, gore, mDef);
        break;
    case CHAR_FLAGS_STONE_HEART:
        if (a <= 0)
            break;
        // A purple shadow, green rays, a green core and the light it sheds.
        SpriteTools::End();
        SpriteTools::BeginSubtractive();
        for (int i = 0; i < 10; ++i)
            s->Draw(location, 0, Vector2(0.3f, 0.3f) * scale, 0.628f * i, 1, 0.3f, 1, 0.3f * a);
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        for (int i = 0; i < 12; ++i) {
            const bool inner = i < 4;
            // Four long inner rays stand a quarter turn apart, and eight shorter ones an eighth
            // apart turn the other way at half the speed.
            const float turn = inner ? 1.571f * i + Map::delta : 0.785f * (i - 4) - Map::delta * 0.5f;
            s->Draw(location, 0, Vector2(0.04f, inner ? 0.5f : 0.35f) * scale, turn, 0.75f, 1, 0.75f,
                    (inner ? 0.3f : 0.25f) * a);
        }
        Glow(location, 0.12f * scale, 0.5f, 1, 0.5f, a);
        // The size of each light is multiplied by the opacity, so the light draws in as the heart
        // fades.
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, location, 0, 0.45f, 0, 1.5f * a * scale);
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, location, 0, 0.25f, 0, 3 * a * scale);
        GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, location, 1, 1, 1, 5 * a * scale);
        RestartEffect(-1, gore, mDef);
        break;
    case CHAR_FLAGS_CRUSHED_HEAD:
        if (a <= 0)
            break;
        SpriteTools::End();
        SpriteTools::BeginSubtractive();
        if (c && Rand::CoinToss(0.2f)) {
            // A wisp rises from below the crushed head and keeps pace with its body.
            Vector2 world = ScrollManager::GetRealLoc(location, ScrollManager::PLAY_DEPTH) + Vector2(0, 16);
            // Particles live in world space while location is a screen point, hence the conversion
            // at play depth above. The roll is made per call, so the number of wisps follows how
            // often the cell is drawn.
            ParticleManager::AddBackSubtractiveParticle(ParticleCatalog::WISP, world, c->traj,
                                                        Rand::GetRandomFloat(0.5f, 1), 0, 0, c->ID);
        }
        s->Draw(location, 0, Vector2(0.05f, 0.05f) * scale, 0, 1, 1, 1, a);
        for (int i = 0; i < 4; ++i)
            s->Draw(location, 0, Vector2(0.25f, 0.25f) * scale, 1.57f * i, 1, 1, 1, 0.3f * a);
        RestartEffect(-1, gore, mDef);
        break;
    case CHAR_FLAGS_GOLEM_HELM:
    case CHAR_FLAGS_BULL_EYE:
    case CHAR_FLAGS_WRAITH_EYE:
    case CHAR_FLAGS_WRAITH_EYE_2:
    case CHAR_FLAGS_OBELISK_EYE: {
        // Offsets are in unscaled pixels from the cell's pivot, for an unmirrored part. Along
        // turns them with the part and flips X only, so the bull's (45, 5) becomes (-45, 5) on a
        // flipped, unrotated cell.
        Vector2 off = flags == CHAR_FLAGS_GOLEM_HELM  ? Vector2(6, -10)
                      : flags == CHAR_FLAGS_BULL_EYE  ? Vector2(45, 5)
                      : flags == CHAR_FLAGS_WRAITH_EYE ? Vector2(9.5f, -13)
                      : flags == CHAR_FLAGS_WRAITH_EYE_2 ? Vector2(9.5f, -23)
                                                         : Vector2(0, 0);
        bool blue = flags == CHAR_FLAGS_WRAITH_EYE || flags == CHAR_FLAGS_WRAITH_EYE_2;
        Vector2 at = Along(location, rotation, off.X, off.Y, scale, flip);
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        if (flags == CHAR_FLAGS_OBELISK_EYE)
            PulsingEye(at, scale, 1, 0.1f, 0.1f, a * (0.9f + Rand::GetRandomFloat(-0.1f, 0.1f)), 10);
        else
            PulsingEye(at, scale, blue ? 0.2f : 1, blue ? 0.4f : 0.1f, blue ? 1 : 0.1f, a, 1);
        RestartEffect(-1, gore, mDef);
        break;
    }
    case CHAR_FLAGS_FIRE:
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        // Odd cells turn one way and even cells the other, so the four layers shear against each
        // other.
        for (int k = 5; k <= 8; ++k)
            s->Draw(location, k, Vector2(0.4f, 0.4f) * scale, (k % 2 ? 4 : -4) * Map::delta, 1, 0, 1, a);
        RestartEffect(-1, gore, mDef);
        break;
    case CHAR_FLAGS_DREAD_HELM_1:
    case CHAR_FLAGS_DREAD_HELM_2: {
        if (!BelowPhase(c, mDef))
            break;
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        for (int eye = 0; eye < (flags == CHAR_FLAGS_DREAD_HELM_2 ? 2 : 1); ++eye) {
            // The first eye lies 12 pixels along the part and the second at 12 - 17.5 = -5.5, both
            // 18.5 above the pivot before rotation.
            Vector2 at = Along(location, rotation, 12 - 17.5f * eye, -18.5f, scale, flip);
            for (int k = 0; k < 3; ++k) {
                const int idx = Rand::GetRandomInt(56, 61);
                s->Draw(at, idx, Vector2(0.05f + 0.01f * k, 0.05f + 0.01f * k) * scale,
                        Map::delta * (k + 1), 0.5f, 0.7f, 1, 0.2f * alpha + Rand::GetRandomFloat(0, 0.1f));
            }
            Glow(at, 0.3f * scale, 0, 0, 1, 0.3f * alpha);
        }
        RestartEffect(-1, gore, mDef);
        break;
    }
    default: break;
    }
}

void CharDrawEffects::DrawLight(int partIdx, Vector2 location, float scale, const MonsterDef* mDef) {
    if (!c)
        return;
    // Tied to part 0, so that a draw of the whole body adds the crown's light once and not once
    // per part.
    if (partIdx == 0 && mDef && mDef->type == MonsterDef::TYPE_SWITCH && mDef->flags == MonsterDef::FLAGS_OBELISK) {
        // An obelisk's crown glows over its stone.
        Vector2 crown = ScrollManager::GetScreenLoc(c->loc - Vector2(0, 173), ScrollManager::PLAY_DEPTH);
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, crown, 0.2f, 0.05f, 0.2f, 2 * scale);
        GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, crown, 1, 0.1f, 1, 5 * scale);
    }
    if (c->playerIdx < 0 || (partIdx != 37 && partIdx != 38))
        return;
    const Player* player = c->GetPlayer();
    if (!player)
        return;
    // The camera's layer factor: lights reach further in the dark caves, with a halo there.
    const CamMgr& cam = player->camMgr;
    // Fades from the previous layer's value to the current one's. Halfway into the dark caves m is
    // 1 + 0.75 * 0.5 = 1.375 and halo is 0.375; the clamp keeps a frame outside 0 to 1 from
    // overshooting either end.
    auto blend = [&](float inCave, float elsewhere) {
        float cur = cam.curLayer == Map::LAYER_DARK_CAVE ? inCave : elsewhere;
        float prev = cam.prevLayer == Map::LAYER_DARK_CAVE ? inCave : elsewhere;
        return prev + (cur - prev) * std::clamp(cam.layerTransitionFrame, 0.f, 1.f);
    };
    const float m = blend(1.75f, 1), halo = blend(0.75f, 0);
    const float torch = c->buffs.GetTorch();
    // The stronger of the two buffs counts, not their sum, and the green lantern dims it. Light
    // 0.5, torch 0.8 and lantern 0.25 give 0.8 * 0.75 = 0.6, hence a size of 11.8 before m.
    const float l = std::max(c->buffs.GetLight(), torch) * (1 - GlowMgr::greenLanternAlpha);
    GlowMgr::Add(GlowMgr::GLOW_NORMAL, location, 1.1f * l, 0.9f * l, 0.8f * l, (7 + 8 * l) * m);
    if (halo > 0)
        GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, location, 1, 1, 1, (7 + 8 * l) * m * halo);
    // The torch's size is rolled again on each call, which makes its light waver.
    if (torch > 0)
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, location, 0.3f * torch, 0.15f * torch, 0.01f * torch,
                     Rand::GetRandomFloat(9.5f, 10) * m);
    if (c->buffs.GetLight() > 0) {
        const Vector2 above = location - Vector2(0, 90 * scale);
        // Three lights of sizes 1, 2 and 3 share one centre, so they add up brightest in the
        // middle and fall off in steps.
        for (int k = 0; k < 3; ++k)
            GlowMgr::Add(GlowMgr::GLOW_NORMAL, above, 0.3f, 0.28f, 0.25f, (1 + k) * scale, Glow::TYPE_WARM);
    }
}

void CharDrawEffects::DrawPriestRune(Vector2 loc, float scale) {
    XTexture* s = Sprites();
    if (!s || !c)
        return;
    // Fully visible up to dying frame 1, then fading in a straight line: 0.5 at frame 3 and 0 at
    // frame 5.
    float r = c->dyingFrame > 1 ? (5 - c->dyingFrame) / 4 : 1;
    Vector2 at = loc + Vector2(0, -80 * scale);
    s->Draw(at, 0, Vector2(2, 2) * scale, Map::delta, 1, 1, 1, 0.5f * r);
    XTexture* logo = Textures::Get(Textures::GetTextureIdx("logosegs"));
    if (logo)
        for (int k = 0; k < 2; ++k) {
            // The second pass is a tenth larger and lies over the first. Cells 10 and 11 turn
            // against each other while cell 18 stands still.
            float f = 1 + k / 10.0f;
            logo->Draw(at, 10, Vector2(0.175f, 0.175f) * f * scale, Map::delta, 1, 1, 1, r);
            logo->Draw(at, 11, Vector2(0.175f, 0.175f) * f * scale, -Map::delta, 1, 1, 1, r);
            logo->Draw(at, 18, Vector2(0.6f, 0.6f) * f * scale, 0, 1, 1, 1, r);
        }
}

void CharDrawEffects::DrawCandle(Vector2 location, float scale) {
    XTexture* s = Sprites();
    if (!s)
        return;
    // A new height and a slight tilt on each call make the flame flicker. The candle draws in
    // whatever batch is open and restarts nothing.
    float stretch = Rand::GetRandomFloat(0.7f, 1.1f);
    s->Draw(location, 137, Vector2(1, stretch) * scale, Rand::GetRandomFloat(-0.05f, 0.05f), 1, 1, 1, 1);
    for (int k = 0; k < 2; ++k)
        s->Draw(location - Vector2(0, Rand::GetRandomFloat(5, 15)) * scale, 0, Vector2(0.2f, 0.2f) * scale, 0, 1,
                0.8f, 0.5f, 0.3f);
}

void CharDrawEffects::DrawBubbleGlows(Vector2 location, float scale, int i, float gore) {
    if (!c)
        return;
    const CharBuffs& b = c->buffs;
    const float inv = b.charbuffs[CharBuffs::CHAR_BUFF_INVINCIBLE].totalVal;
    // Defence totals are percentages brought to 0 to 1: a total of 40 gives 0.4, and 150 is capped
    // at 1.
    const float mag = std::min(1.0f, b.charbuffs[CharBuffs::CHAR_BUFF_MAG_DEF].totalVal / 100);
    const float phys = std::min(1.0f, b.charbuffs[CharBuffs::CHAR_BUFF_PHYS_DEF].totalVal / 100);
    XTexture* s = Sprites();
    // Leaving here, before End, spares an unprotected character a batch change for each of its
    // parts.
    if (!s || !(inv > 0 || mag > 0 || phys > 0))
        return;
    // Seven rings of the sprite sheet's ring cells turn about the part, one way
    // on even parts and the other on odd ones.
    const float dir = i % 2 == 0 ? 1.0f : -1.0f;
    auto rings = [&](float v, float r, float g, float bl) {
        // Written as a negated test so that a NaN strength also draws nothing.
        if (!(v > 0))
            return;
        // From the innermost ring to the outermost the scale grows from 0.25 to 0.43 and the speed
        // from 1 to 1.9 times; adding k sets each ring off at its own angle.
        for (int k = 0; k < BUBBLE_RINGS; ++k)
            s->Draw(location, BUBBLE_RING_CELL + k, Vector2(0.25f + 0.03f * k, 0.25f + 0.03f * k) * scale,
                    dir * Map::delta * (1 + 0.15f * k) + k, r, g, bl, 0.1f * v);
    };
    SpriteTools::End();
    SpriteTools::BeginAdditive();
    rings(inv, 1, 1, 1);
    rings(mag, 0.75f, 0.75f, 1);
    rings(phys, 1, 0.85f, 0.6f);
    RestartEffect(-1, gore, c->GetDef());
}
