/*
 * Writes neutral colour settings into the menu and layer shaders. File-level parameter references
 * hold the shader names; each setter binds them to the effect it is given and writes constants, so
 * layer, detail factor and player don't change the result. GetLightMap answers 0 for whatever kind
 * is asked.
 */
#include "map/LayerTintCatalog.h"
#include "core/DrawTrace.h"

#include "platform/Graphics.h"
#include "shell/Game1.h"

float LayerTintCatalog::GetLightMap(int) { return 0; }
void LayerTintCatalog::Init(ContentManager*) {}
// The fixed look of the title and menus on the scene shader: no tint, plain
// brightness, a touch of gamma and a slight lens curve.
namespace {
// Set every frame: each name is looked up once per effect.
EffectParameterRef menuOnes[] = {EffectParameterRef("tR"), EffectParameterRef("tG"), EffectParameterRef("tB"),
                                 EffectParameterRef("bR"), EffectParameterRef("bG"), EffectParameterRef("bB"),
                                 EffectParameterRef("brite")};
EffectParameterRef menuZeros[] = {EffectParameterRef("burnR"), EffectParameterRef("burnG"),
                                  EffectParameterRef("burnB"), EffectParameterRef("k")};
EffectParameterRef menuGamma("gamma"), menuKcube("kcube");
// Ones here and zeros below are split by the value a parameter gets, so a new name belongs in the
// array whose constant leaves the picture unchanged.
EffectParameterRef bloomOnes[] = {EffectParameterRef("r"), EffectParameterRef("g"), EffectParameterRef("b"),
                                  EffectParameterRef("sat")};
EffectParameterRef bloomZeros[] = {EffectParameterRef("tint"), EffectParameterRef("detailAlpha")};
}  // namespace

void LayerTintCatalog::PrepareMenuEffect(Effect* effect) {
    // In takes a reference, so a null effect has to leave before the first lookup.
    if (effect == nullptr) return;
    for (EffectParameterRef& p : menuOnes) p.In(*effect).SetValue(1.0f);
    for (EffectParameterRef& p : menuZeros) p.In(*effect).SetValue(0.0f);
    menuGamma.In(*effect).SetValue(0.1f);
    menuKcube.In(*effect).SetValue(0.05f);
}
void LayerTintCatalog::SetBloomTint(Effect* effect, int, float, Player*) {
    if (effect == nullptr) return;
    for (EffectParameterRef& p : bloomOnes) p.In(*effect).SetValue(1.0f);
    for (EffectParameterRef& p : bloomZeros) p.In(*effect).SetValue(0.0f);
}
void LayerTintCatalog::PrepareMainEffect(Effect*, int, int, float, Player*) {}
void LayerTintCatalog::Finalize(int, int, float, Player*) { DrawTrace::Step("LayerTintCatalog.Finalize"); }
void LayerTintCatalog::DrawParchmentOnly() {}
void LayerTintCatalog::DrawWorkingLayerTint() {}
