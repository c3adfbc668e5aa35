/*
 * Records one named DrawTrace step per glow pass, Prepare and Draw.
 */
#include "map/GlowMgr.h"
#include "core/DrawTrace.h"

#include "shell/Game1.h"

void GlowMgr::Prepare(XTexture*, RenderTarget2D*) { DrawTrace::Step("GlowMgr.Prepare"); }
void GlowMgr::Draw(RenderTarget2D*) { DrawTrace::Step("GlowMgr.Draw"); }
