#include "map/MapEntityMgr.h"

#include "map/Map.h"

// Platform, rot-wood and blink-block scanning is built with those managers; the map read already calls it.
void MapEntityMgr::Init(Map&) {}
