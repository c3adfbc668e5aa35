/*
 * Builds a set of named counters from one map layer when a game starts and passes the frame time
 * to the world events while the game is being played.
 */
#include "world/online/GameServicesMgr.h"

#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/WorldEventsMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"

void GameServicesMgr::Init() {
    Reset();
    WorldEventsMgr::Init();
}

void GameServicesMgr::Reset() {
    worldValues.clear();
    started = false;
}

void GameServicesMgr::Start() {
    Player* p = PlayerMgr::GetMainPlayer();
    if (!p || !p->GetCharacter() || !MapMgr::map) return;
    worldValues.clear();
    const auto& segs = MapMgr::map->layer[WORLD_VALUE_LAYER].seg;
    // Segments that share a flag give one counter, because emplace leaves an existing key alone.
    for (const auto& s : segs)
        if (!s.strFlag.empty()) worldValues.emplace(s.strFlag, 0);
    started = true;
}

void GameServicesMgr::Update() {
    if (GameStateManager::gameState != GameStateManager::GAME_STATE_PLAYING) return;
    WorldEventsMgr::Update(GameClock::frameTime);
}
