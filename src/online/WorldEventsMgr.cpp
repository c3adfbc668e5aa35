/*
 * Draw has an empty body, so a call puts nothing on screen.
 */
#include "online/WorldEventsMgr.h"

void WorldEventsMgr::Draw() {}
