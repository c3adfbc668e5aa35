#include "input/MouseMgr.h"

void MouseMgr::Update() {}
void MouseMgr::Draw() {}
