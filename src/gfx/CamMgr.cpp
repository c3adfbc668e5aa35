#include "gfx/CamMgr.h"

#include <cmath>

#include "map/ScrollManager.h"
#include "shell/GameStateManager.h"
#include "shell/LogoRender.h"

void CamMgr::Update() {
    using GSM = GameStateManager;
    if (GSM::gameState != GSM::GAME_STATE_MENU && GSM::gameState != GSM::GAME_STATE_MENU_INTRO) return;
    // Behind the title and menus the camera drifts along a slow, flat ellipse
    // over the sea west of the beach, on the title clock.
    const float t = LogoRender::frame;
    scroll = Vector2{-691, 14857.99f - 100} + Vector2{700 * std::cos(0.1f * t), 10 * std::sin(0.1f * t)};
    zoom = -10;
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
    tL = ScrollManager::tL = ScrollManager::GetRealLoc(Vector2{0, 0}, 1);
    bR = ScrollManager::bR = ScrollManager::GetRealLoc(ScrollManager::screenSize, 1);
}
