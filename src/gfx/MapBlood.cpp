#include "gfx/MapBlood.h"
#include "core/DrawTrace.h"

#include "shell/Game1.h"

void MapBlood::Init(ContentManager*) {}
void MapBlood::CreateTarg() {}
void MapBlood::Reset() {}
void MapBlood::Update(Player*) { DrawTrace::Step("MapBlood.Update"); }
void MapBlood::ResetGrids() {}
void MapBlood::Prepare(Player*, Effect*) { DrawTrace::Step("MapBlood.Prepare"); }
void MapBlood::Draw(int, int, float, int back) { DrawTrace::Step(back ? "MapBlood.DrawBack" : "MapBlood.DrawMid"); }
