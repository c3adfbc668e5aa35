#pragma once

#include <cmath>

#include "platform/Types.h"

class Character;

// Moves a character through the collision grid: stepped horizontal and
// vertical motion with walls, slopes, ledge grabs, ladders and landings.
class CharMovement {
public:
    static constexpr float GRAVITY = 2500;
    static constexpr float HALF_WIDTH = 20;
    static constexpr float HEAD = 80;
    static constexpr float SUB_STEP = 16;
    static constexpr float LEDGE_REACH = 110, LEDGE_FREE = 126;
    static constexpr float ACCEL = 1500;
    // The most sub-steps one move is cut into; a longer move takes longer steps.
    static constexpr int MAX_SUB_STEPS = 256;
    // Steps of at most SUB_STEP px for a move of d px (1 for up to 16 px),
    // never more than MAX_SUB_STEPS; 0 for a distance that is not finite.
    static int SubSteps(float d) {
        if (!std::isfinite(d)) return 0;
        const float n = std::fabs(d) / SUB_STEP;
        return n >= float(MAX_SUB_STEPS - 1) ? MAX_SUB_STEPS : 1 + int(n);
    }
    // A character this far below the bottom of the grid lands as on spikes.
    static constexpr float BELOW_GRID_MARGIN = 256;

    // Moves from loc by move (pixels this frame); pLoc is where the update began.
    void Move(Vector2 pLoc, Vector2 move);
    // Grabs the ladder the character is in (10 right, 11 left).
    bool JumpOnLadder(int gCol);
    // Touches down; with setLoc the feet first snap to the surface.
    void Land(bool setLoc);

    Character* c = nullptr;

private:
    // True when the step just taken crosses an arena edge it may not cross.
    bool ArenaHoldsBack(float step) const;
    // A player stepping into another area marker: the banner, the first-visit
    // flag and the Aldrene bonuses of the zone.
    void EnterArea();
    // A shrine resident that is not leaving stays in the shrine's interior:
    // true when this step took it out (its job returns to the spot for 4 s).
    bool ResidentStepsOut(float step) const;
    bool MoveHorizontal(Vector2 pLoc, Vector2 move, bool& cling);
    void MoveVertical(Vector2 pLoc, Vector2 move);
    bool TryLedgeGrab(Vector2 pLoc);
    void Die(bool playerDeath);
};
