#include "map/TriggerMgr.h"

#include "map/Map.h"

// Trigger scanning is built with the triggers themselves; the map read already calls it.
void TriggerMgr::Init(Map&) {}
