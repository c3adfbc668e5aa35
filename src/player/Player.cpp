/*
 * Updating a player advances only its camera; drawing does nothing.
 */
#include "player/Player.h"

void Player::Update() { camMgr.Update(); }
void Player::Draw() {}
