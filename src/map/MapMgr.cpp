#include "map/MapMgr.h"

void MapMgr::Update() {}
void MapMgr::DrawBack(Effect*, float, Player*) {}
void MapMgr::DrawFore(Effect*, float, Player*) {}
void MapMgr::DrawIndoorBack(Effect*, float, Player*) {}
void MapMgr::DrawIndoorFore(Effect*, float, Player*) {}
void MapMgr::DrawBackAdditives(float) {}
void MapMgr::DrawForeAdditives(float) {}
void MapMgr::DrawPortals(Player*) {}
