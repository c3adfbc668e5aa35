#include "map/LayerTintCatalog.h"

#include "shell/Game1.h"

float LayerTintCatalog::GetLightMap(int) { return 0; }
void LayerTintCatalog::Init(ContentManager*) {}
void LayerTintCatalog::PrepareMenuEffect(Effect*) {}
void LayerTintCatalog::PrepareMainEffect(Effect*, int, int, float, Player*) {}
void LayerTintCatalog::Finalize(int, int, float, Player*) { Game1::LogPass("LayerTintCatalog.Finalize"); }
void LayerTintCatalog::DrawParchmentOnly() {}
void LayerTintCatalog::DrawWorkingLayerTint() {}
