/*
 * Defines the clock step and two drawing calls, with empty bodies.
 */
#include "map/Map.h"

void Map::UpdateDelta() {}
void Map::DrawCol() {}
void Map::DrawLayers() {}
