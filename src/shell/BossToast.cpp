#include "shell/BossToast.h"
#include "core/DrawTrace.h"

#include "shell/Game1.h"

void BossToast::Reset() {
    active = false;
    frame = 0;
    confirmedOkay = false;
    needsTarg = false;
    destVec = {};
    destZoom = 0;
    title.clear();
    locTitle.clear();
    bossIdx = -1;
}

void BossToast::Update() {}
void BossToast::Draw() { DrawTrace::Step("BossToast.Draw"); }
