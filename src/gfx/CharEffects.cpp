#include "gfx/CharEffects.h"

#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "platform/Content.h"
#include "platform/Graphics.h"

namespace {

void Restart(Effect* e) {
    SpriteTools::End();
    SpriteTools::BeginAlpha(e);
}

}  // namespace

void CharEffects::Init(ContentManager* content) {
    if (!content)
        return;
    // Only the effects the content ships are asked for; the others fall back
    // to plain alpha passes.
    orulCharEffect = content->LoadEffect("fx/orulchar");
    hitTintEffect = content->LoadEffect("fx/hittint");
    tintEffect = content->LoadEffect("fx/tint");
}

void CharEffects::Reset() {
    dyingBossMode = false;
    dyingBossVal = 0;
    dyingBossCenter = {};
    orulCharEffect = gorifyEffect = metalGorifyEffect = hitTintEffect = nullptr;
    weaponGoreEffect = glowingDeathEffect = tintEffect = nullptr;
}

void CharEffects::StartOrulTint(float r, float g, float b, float, float v) {
    if (Effect* e = orulCharEffect) {
        e->Parameters("r").SetValue(r);
        e->Parameters("g").SetValue(g);
        e->Parameters("b").SetValue(b);
        e->Parameters("v").SetValue(v);
    }
    Restart(orulCharEffect);
}

void CharEffects::StartHitTint(float r, float g, float b, float p) {
    if (Effect* e = hitTintEffect) {
        e->Parameters("r").SetValue(r);
        e->Parameters("g").SetValue(g);
        e->Parameters("b").SetValue(b);
        e->Parameters("p").SetValue(p);
    }
    Restart(hitTintEffect);
}

void CharEffects::StartGore(float p, int creature) {
    Effect* e = creature == 4 || creature == 5 ? metalGorifyEffect : gorifyEffect;
    if (e)
        e->Parameters("val").SetValue(p);
    Restart(e);
}

void CharEffects::EndGore() { Restart(nullptr); }

void CharEffects::StartTint(float f) {
    if (Effect* e = tintEffect) {
        float v = (f < 1.05f ? (1.05f - f) / 0.05f : 0.0f) - (f - 1) / 10;
        e->Parameters("r").SetValue(v);
        e->Parameters("g").SetValue(v);
        e->Parameters("b").SetValue(v);
    }
    Restart(tintEffect);
}

void CharEffects::StartWeaponGore(float val, float elemGore, int, Vector2 origin, int, int) {
    if (Effect* e = weaponGoreEffect) {
        e->Parameters("val").SetValue(val);
        e->Parameters("origin").SetValue(origin);
        e->Parameters("elemFac").SetValue(elemGore);
    }
    Restart(weaponGoreEffect);
}

void CharEffects::RestartAlpha() { Restart(nullptr); }

void CharEffects::DrawBlastTarg(float, RenderTarget2D*, RenderTarget2D*) { DrawTrace::Step("CharEffects.DrawBlastTarg"); }
