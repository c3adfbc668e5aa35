#include "map/OrulStatueMgr.h"

void OrulStatueMgr::Init(ContentManager*) {}
void OrulStatueMgr::Reset() {
    needsOrulStatue = false;
    updateCount = 0;
}
void OrulStatueMgr::Update() { updateCount++; }
void OrulStatueMgr::ProcessOrulStatues(GraphicsDevice*) {}
void OrulStatueMgr::Draw() {}
