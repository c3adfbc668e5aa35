#include "shell/BossToast.h"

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
void BossToast::Draw() { Game1::LogPass("BossToast.Draw"); }
