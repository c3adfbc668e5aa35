/*
 * Keeps one flag that Reset clears, and records a trace step on each Update.
 */
#include "map/OrulStatueMgr.h"

#include "core/DrawTrace.h"

void OrulStatueMgr::Init(ContentManager*) {}
void OrulStatueMgr::Reset() {
    needsOrulStatue = false;
}
void OrulStatueMgr::Update() { DrawTrace::Step("OrulStatueMgr.Update"); }
void OrulStatueMgr::ProcessOrulStatues(GraphicsDevice*) {}
void OrulStatueMgr::Draw() {}
