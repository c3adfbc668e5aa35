/*
 * Hands a shake of strength v at a world point to the main player's camera, and drops it when
 * there is no main player.
 */
#include "world/game/QuakeManager.h"

#include "world/character/CharMgr.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {

bool IsPlayerChar(int idx) {
    const Character* c = CharMgr::Get(idx);
    return c != nullptr && c->exists && c->playerIdx > -1;
}

}  // namespace

void QuakeManager::SetQuake(float v, Vector2 loc) { SetQuake(v, -1, -1, loc); }

void QuakeManager::SetQuake(float v, int cIdx, int otherIdx, Vector2 loc) {
    Player* main = PlayerMgr::Get(GameStateManager::mainPlayerIdx);
    if (main == nullptr)
        return;
    // With no co-op player the strength passes whole; with one, 0.8 may arrive as 0.08.
    if (GameStateManager::coopPlayerIdx > -1 && !(IsPlayerChar(cIdx) && IsPlayerChar(otherIdx)))
        v *= 0.1f;
    main->camMgr.SetQuake(v, loc);
}
