/*
 * Switches the shared sprite batch between shader effects while characters are drawn. Init fills
 * the effect and texture pointers, and the Start methods load their parameters and then restart
 * the batch, so sprites drawn afterwards by the caller go through that effect until the next
 * restart. The Start methods expect a batch to be open already, whereas DrawBlastTarg opens and
 * closes its own. Several effects read a second texture from device slot 1, which stays bound
 * after the Start method returns.
 */
#include "gfx/CharEffects.h"

#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace {

// The batch is shared and can't begin twice, so the open one is ended first. That also draws its
// queued sprites before the new effect takes over.
void Restart(Effect* e) {
    SpriteTools::End();
    SpriteTools::BeginAlpha(e);
}

// Parameter names repeat because each reference is used with one effect: o with orulchar, h with
// hittint, gVal with gorify, mVal with metalgorify, d with glowingdeath, t with tint, w with
// weapongore and b with blast.
EffectParameterRef oR("r"), oG("g"), oB("b"), oV("v");
EffectParameterRef hR("r"), hG("g"), hB("b"), hP("p");
EffectParameterRef gVal("val"), mVal("val");
EffectParameterRef dIdx("varIdx"), dTL("texTL"), dBR("texBR"), dVal("val");
EffectParameterRef tR("r"), tG("g"), tB("b");
EffectParameterRef wVal("val"), wSize("texSize"), wOrigin("origin"), wStart("gradstart"), wEnd("gradend"),
    wEnable("elemEnable"), wColor("elemColor"), wHaze("elemHaze"), wFac("elemFac");
EffectParameterRef bCenter("center"), bOut("outFac"), bAlpha("alpha");

}  // namespace

void CharEffects::Init(ContentManager* content) {
    if (!content)
        return;
    // Every one may be missing: drawing then falls back to plain alpha passes.
    orulCharEffect = content->LoadEffect("fx/orulchar");
    gorifyEffect = content->LoadEffect("fx/gorify");
    metalGorifyEffect = content->LoadEffect("fx/metalgorify");
    hitTintEffect = content->LoadEffect("fx/hittint");
    weaponGoreEffect = content->LoadEffect("fx/weapongore");
    glowingDeathEffect = content->LoadEffect("fx/glowingdeath");
    blastEffect = content->LoadEffect("fx/blast");
    tintEffect = content->LoadEffect("fx/tint");
    noiseTex = content->LoadTexture("gfx/noise");
    glowingDeathTex = content->LoadTexture("gfx/glowingdeath");
}

// Forgets the pointers without deleting what they point to. Until Init runs again, the Start
// methods open plain alpha batches.
void CharEffects::Reset() {
    dyingBossMode = false;
    dyingBossVal = 0;
    dyingBossCenter = {};
    orulCharEffect = gorifyEffect = metalGorifyEffect = hitTintEffect = nullptr;
    weaponGoreEffect = glowingDeathEffect = blastEffect = tintEffect = nullptr;
    noiseTex = glowingDeathTex = nullptr;
}

// The fourth argument is ignored; r, g, b and v alone reach the effect.
void CharEffects::StartOrulTint(float r, float g, float b, float, float v) {
    if (Effect* e = orulCharEffect) {
        oR.In(*e).SetValue(r);
        oG.In(*e).SetValue(g);
        oB.In(*e).SetValue(b);
        oV.In(*e).SetValue(v);
    }
    Restart(orulCharEffect);
}

void CharEffects::StartHitTint(float r, float g, float b, float p) {
    if (Effect* e = hitTintEffect) {
        hR.In(*e).SetValue(r);
        hG.In(*e).SetValue(g);
        hB.In(*e).SetValue(b);
        hP.In(*e).SetValue(p);
    }
    Restart(hitTintEffect);
}

void CharEffects::StartGore(float p, int creature) {
    // Creatures 4 and 5 take the metal effect, which has its own parameter reference.
    const bool metal = creature == 4 || creature == 5;
    Effect* e = metal ? metalGorifyEffect : gorifyEffect;
    if (e) (metal ? mVal : gVal).In(*e).SetValue(p);
    Platform::Device().Textures[1] = noiseTex;
    Restart(e);
}

void CharEffects::EndGore() {
    // Ends the batch before clearing slot 1: deferred sprites are drawn at End and still need the
    // noise texture then.
    SpriteTools::End();
    Platform::Device().Textures[1] = nullptr;
    SpriteTools::BeginAlpha();
}

void CharEffects::StartGlowingDeath(int idx, Vector2 texTL, Vector2 texBR, float v) {
    if (Effect* e = glowingDeathEffect) {
        dIdx.In(*e).SetValue(float(idx));
        dTL.In(*e).SetValue(texTL);
        dBR.In(*e).SetValue(texBR);
        // Rises five times faster below 1.1 than above it, and both branches meet at 0.5: v = 1.05
        // gives 0.25, 1.1 gives 0.5 and 1.3 gives 0.7.
        dVal.In(*e).SetValue(v < 1.1f ? (v - 1) * 5 : 0.5f + (v - 1.1f));
    }
    Platform::Device().Textures[1] = glowingDeathTex;
    Restart(glowingDeathEffect);
}

void CharEffects::StartTint(float f) {
    if (Effect* e = tintEffect) {
        // Falls from 1 at f = 1 to about 0 at 1.05, then drifts slowly below zero: f = 1.025 gives
        // 0.4975 and f = 2 gives -0.1.
        float v = (f < 1.05f ? (1.05f - f) / 0.05f : 0.0f) - (f - 1) / 10;
        tR.In(*e).SetValue(v);
        tG.In(*e).SetValue(v);
        tB.In(*e).SetValue(v);
    }
    Restart(tintEffect);
}

void CharEffects::StartWeaponGore(float val, float elemGore, int elemType, Vector2 origin, int weapType, int weapIdx,
                                  Texture2D* texture) {
    if (Effect* e = weaponGoreEffect) {
        Vector2 grad{50, 100};
        if (weapType == 2) grad = {50, 150};
        else if (weapType == 4 || weapType == 5 || weapType == 7 || weapType == 12) grad = {150, 200};
        // The index scales the range already chosen by type: type 4 with index 3 turns 150 to 200
        // into 75 to 100.
        if (weapIdx == 2 || weapIdx == 4 || weapIdx == 5 || weapIdx == 7) grad *= 0.67f;
        else if (weapIdx == 3 || weapIdx == 6) grad *= 0.5f;
        // Element types without a case below keep these values.
        Vector3 color{2, 2, 2}, haze{1, -1, -1};
        switch (elemType) {
        case 8: color = {1.2f, 1, 0.5f}; haze = {1, -0.5f, -0.5f}; break;
        case 9: color = {0.25f, 0.25f, 0.25f}; haze = {0, 0, 1}; break;
        case 11: color = {-0.5f, -0.5f, -0.5f}; haze = {-0.5f, 0.25f, -0.5f}; break;
        case 12: color = {0.7f, 0.7f, 0.7f}; haze = {2, 1, 0}; break;
        case 13: color = {-0.5f, -0.5f, -0.5f}; haze = {0.25f, -0.5f, 0.25f}; break;
        default: break;
        }
        wVal.In(*e).SetValue(val);
        wSize.In(*e).SetValue(texture ? Vector2{float(texture->Width), float(texture->Height)} : Vector2{1024, 1024});
        wOrigin.In(*e).SetValue(origin);
        wStart.In(*e).SetValue(grad.X);
        wEnd.In(*e).SetValue(grad.Y);
        // Zero or negative elemGore switches the element part off, though its colour and haze are
        // still set.
        wEnable.In(*e).SetValue(elemGore > 0);
        wColor.In(*e).SetValue(color);
        wHaze.In(*e).SetValue(haze);
        wFac.In(*e).SetValue(elemGore);
    }
    Platform::Device().Textures[1] = noiseTex;
    Restart(weaponGoreEffect);
}

void CharEffects::RestartAlpha() {
    Platform::Device().Textures[1] = nullptr;
    Restart(nullptr);
}

void CharEffects::DrawBlastTarg(float v, RenderTarget2D* base, RenderTarget2D* blast) {
    DrawTrace::Step("CharEffects.DrawBlastTarg");
    // Returns before any state changes, so the caller's slot 1 and batch are left as they were.
    if (blast == nullptr || SpriteTools::sprite == nullptr) return;
    GraphicsDevice& device = Platform::Device();
    if (Effect* e = blastEffect) {
        bCenter.In(*e).SetValue(dyingBossCenter);
        bOut.In(*e).SetValue(v);
        bAlpha.In(*e).SetValue(1.0f);
    }
    // Stays bound until after End, because the deferred draw samples it only then.
    device.Textures[1] = base;
    SpriteTools::BeginAlpha(blastEffect);
    SpriteTools::sprite->Draw(blast, Vector2{0, 0}, Color::White());
    SpriteTools::End();
    device.Textures[1] = nullptr;
}
