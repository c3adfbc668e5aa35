#include "map/MapEntityMgr.h"

#include "map/Map.h"

// Platform, rot-wood and blink-block scanning is built with those managers; the map read already calls it.
void MapEntityMgr::Init(Map&) {}

// AWAITS(platforms): asks every platform in slot order whether the step lands on it.
int MapEntityMgr::CheckPlatform(Character&, Vector2, Vector2) { return -1; }

// AWAITS(platforms): reads the phase of the rot-wood pool entry.
int MapEntityMgr::GetRotWoodPhase(int) const { return ROT_WOOD_INTACT; }

// AWAITS(platforms): sets the piece's standing time to 0.925 s when it has run out.
bool MapEntityMgr::StandOnRotWood(int) { return false; }
