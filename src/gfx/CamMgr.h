#pragma once
#include "map/DotsMgr.h"
#include "platform/Types.h"

class Player;

// One player's camera: eases toward the character and hands its scroll and
// zoom to the projection.
class CamMgr {
public:
    Player* player = nullptr;
    Vector2 scroll;
    float zoom = -10;
    Vector2 gScroll;
    int curLayer = 0, prevLayer = 0;
    float layerTransitionFrame = 1;
    float indoors = 0;
    bool ocean = false;
    Vector2 tL, bR;
    DotsMgr dotsMgr;

    void Update();
};
