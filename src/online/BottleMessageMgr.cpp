/*
 * Draw has an empty body, so calling it shows nothing.
 */
#include "online/BottleMessageMgr.h"

void BottleMessageMgr::Draw() {}
