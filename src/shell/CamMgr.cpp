/*
 * Supplies CamMgr::Update, whose body is empty, so calling it changes nothing.
 */
#include "shell/CamMgr.h"

void CamMgr::Update() {}
