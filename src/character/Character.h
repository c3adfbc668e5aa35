#pragma once
#include <string>

#include "platform/Types.h"

// One actor of the world. Its aspects and behaviour arrive with the character
// subsystem; the fields here are those the shell reads.
class Character {
public:
    static constexpr int FACE_LEFT = 0, FACE_RIGHT = 1;
    static constexpr int STATE_GROUND = 0, STATE_AIR = 1, STATE_HOVER = 2;
    static constexpr int TEAM_GOOD_GUYS = 0, TEAM_BAD_GUYS = 1, TEAM_PILGRIM = 2;

    bool exists = false;
    int ID = 0;
    int monsterIdx = 0;
    int playerIdx = -1;
    int team = TEAM_GOOD_GUYS;
    Vector2 loc;
    Vector2 origVec;   // the map position it was placed at, (0, 0) when not placed
    Vector2 traj;
    int state = STATE_GROUND;
    int face = FACE_LEFT;
    float health = 0;
    float dyingFrame = 0;
    int lastHitBy = -1;
    bool boss = false;
};
