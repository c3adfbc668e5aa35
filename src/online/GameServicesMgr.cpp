/*
 * Init and Update do nothing here and may be called freely.
 */
#include "online/GameServicesMgr.h"

void GameServicesMgr::Init() {}
void GameServicesMgr::Update() {}
