#pragma once
#include <memory>

#include "world/character/Simulation.h"
#include "platform/Types.h"

// One simulated rope of a character: the hanged body's rope, the charm that
// dangles from a weapon, or a torture-tree hook.
class CharRope {
public:
    static constexpr int TYPE_HANGMAN = 0, TYPE_CHARM = 1, TYPE_TREE_MAN = 2;
    static constexpr int HANGMAN_SEGS = 9, CHARM_SEGS = 5, TREE_MAN_SEGS = 3;

    std::unique_ptr<RopeSimulation> rope;
    float scalar = RopeSimulation::SCALAR;
    float updateTime = 0;

    CharRope(Vector2 loc, int ropeType);

    // Anchors the rope at loc (world pixels) and simulates frameTime. A rope
    // whose first mass is more than 500 px from the anchor snaps whole to it;
    // an anchor that is not finite leaves the rope where it was.
    void Update(Vector2 loc, float frameTime);
    // Mass i in simulation units; (0, 0) outside the rope.
    Vector2 GetSegLocation(int i) const;
    // The angle of segment i (from mass i to mass i + 1); 0 without mass i + 1.
    float GetSegRotation(int i) const;
    // Squares at the masses and lines between them, in white.
    void Draw() const;

    // White debug marks through the shared sprite batch: a square centred at
    // a screen point, and a line between two screen points.
    static void DrawSquare(Vector2 at, float size);
    static void DrawLine(Vector2 a, Vector2 b, float thickness);
};
