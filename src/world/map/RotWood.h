#pragma once
#include "platform/Types.h"

class Map;

// A floor cell of rotten planks: it shakes while stood on, gives way after a
// second, and grows back ten seconds later. Its cell holds 100 + its slot.
class RotWood {
public:
    static constexpr int PHASE_INTACT = 0, PHASE_SHAKY = 1, PHASE_DESTROYED = 2;
    static constexpr float STAND_TIME = 0.925f, COLLAPSE_TIME = 1, REGROW_TIME = 10;
    static constexpr int PLANK_CELL = 108;

    int ID = 0;
    Vector2 loc;
    int x = 0, y = 0;
    int layerIdx = 5;
    float progFrame = 0, standingFrame = 0;
    int phase = PHASE_INTACT;

    explicit RotWood(int id = 0) : ID(id) {}
    void Init(int cellX, int cellY, int layer);
    // Stood on: the standing time is renewed when it has run out; false when it was still running.
    bool Stand();
    void Update(float frameTime);
    void Draw(float alpha);
    // Where plank k (0-4) of the wood lies: stacked 6 px apart from 8 px above
    // the cell's top, at its horizontal centre. The collapse throws them from there.
    Vector2 PlankLoc(int k) const { return loc + Vector2{32, -8.f + 6 * k}; }
    // An intact or shaky neighbour is hurried toward collapse.
    void Hurry();

private:
    void Collapse();
};
