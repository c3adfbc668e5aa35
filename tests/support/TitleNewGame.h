#pragma once
// A new game for player 0 begun as the title's New game begins it: player 0
// alone and the main player, no co-op partner, no duel.
#include "shell/NewGameManager.h"
#include "world/game/GameStateManager.h"
#include "world/player/PlayerMgr.h"

inline void TitleNewGame(const NewGameManager::Choices& choices) {
    Player& p = PlayerMgr::player[0];
    for (Player& other : PlayerMgr::player) other.Deactivate();
    GameStateManager::mainPlayerIdx = 0;
    GameStateManager::coopPlayerIdx = -1;
    GameStateManager::pvpMode = false;
    p.active = true;
    NewGameManager::NewGame(&p, choices);
}
