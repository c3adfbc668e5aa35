#include "map/GlowMgr.h"

#include "shell/Game1.h"

void GlowMgr::Prepare(XTexture*, RenderTarget2D*) { Game1::LogPass("GlowMgr.Prepare"); }
void GlowMgr::Draw(RenderTarget2D*) { Game1::LogPass("GlowMgr.Draw"); }
