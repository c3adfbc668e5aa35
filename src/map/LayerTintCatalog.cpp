#include "map/LayerTintCatalog.h"

#include "platform/Graphics.h"
#include "shell/Game1.h"

float LayerTintCatalog::GetLightMap(int) { return 0; }
void LayerTintCatalog::Init(ContentManager*) {}
// The fixed look of the title and menus on the scene shader: no tint, plain
// brightness, a touch of gamma and a slight lens curve.
void LayerTintCatalog::PrepareMenuEffect(Effect* effect) {
    if (effect == nullptr) return;
    for (const char* name : {"tR", "tG", "tB", "bR", "bG", "bB", "brite"}) effect->Parameters(name).SetValue(1.0f);
    for (const char* name : {"burnR", "burnG", "burnB", "k"}) effect->Parameters(name).SetValue(0.0f);
    effect->Parameters("gamma").SetValue(0.1f);
    effect->Parameters("kcube").SetValue(0.05f);
}
void LayerTintCatalog::SetBloomTint(Effect* effect, int, float, Player*) {
    if (effect == nullptr) return;
    for (const char* name : {"r", "g", "b", "sat"}) effect->Parameters(name).SetValue(1.0f);
    for (const char* name : {"tint", "detailAlpha"}) effect->Parameters(name).SetValue(0.0f);
}
void LayerTintCatalog::PrepareMainEffect(Effect*, int, int, float, Player*) {}
void LayerTintCatalog::Finalize(int, int, float, Player*) { Game1::LogPass("LayerTintCatalog.Finalize"); }
void LayerTintCatalog::DrawParchmentOnly() {}
void LayerTintCatalog::DrawWorkingLayerTint() {}
