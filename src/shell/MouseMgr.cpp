/*
 * Update and Draw have empty bodies, so calling either changes nothing.
 */
#include "shell/MouseMgr.h"

void MouseMgr::Update() {}
void MouseMgr::Draw() {}
