/*
 * Counts drawn frames against real time to give a frame rate, and puts the debug switches back to
 * their defaults. Draw raises the count, which Update publishes and clears.
 */
#include "core/DebugMgr.h"

void DebugMgr::Update(float realTime) {
    timeCount += realTime;
    if (timeCount >= 1.f) {
        // Keeps the overshoot instead of zeroing it: 1.02 leaves 0.02, so the measured seconds do
        // not drift.
        timeCount -= 1.f;
        fps = frameCount;
        frameCount = 0;
    }
}

void DebugMgr::Draw() { ++frameCount; }

void DebugMgr::Reset() {
    particleStats = false;
    slowmo = false;
    onePunch = false;
    godMode = false;
    hudMode = true;
    drawChars = true;
    orulLogging = false;
    monsterInfoMode = false;
    noClip = false;
    autoDrops = false;
    perfMode = false;
    showCol = false;
    coopFollow = false;
    quickCreditsMode = false;
    autoUnavailable = false;
    vidMode = VID_MODE_OFF;
    unlimitedAmmo = false;
    disableCharUpdates = false;
    disableMapUpdates = false;
    disableParticleUpdates = false;
    disableCharDraw = false;
    disableMapDraw = false;
    showFPS = false;
    simpleDraw = false;
    layerWorkMode = false;
    showCoords = false;
    stressCharMode = false;
    timeCount = 0;
    frameCount = 0;
    fps = 0;
}
