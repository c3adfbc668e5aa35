#include "map/SmashMgr.h"

void SmashMgr::Init() {}
void SmashMgr::Draw() {}
