#include "gfx/MapBlood.h"

#include "shell/Game1.h"

void MapBlood::Init(ContentManager*) {}
void MapBlood::CreateTarg() {}
void MapBlood::Reset() { updateCount = 0; }
void MapBlood::Update(Player*) { updateCount++; }
void MapBlood::ResetGrids() {}
void MapBlood::Prepare(Player*, Effect*) { Game1::LogPass("MapBlood.Prepare"); }
void MapBlood::Draw(int, int, float, int back) { Game1::LogPass(back ? "MapBlood.DrawBack" : "MapBlood.DrawMid"); }
