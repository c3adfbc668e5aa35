#pragma once

#include "platform/Types.h"

class Character;
class Map;
class Player;

// What the collision grid says about a world point: the cell code and area,
// whether the point is solid for a falling or a walking body, where the
// ground or a slope surface lies, and where one-way floors catch a fall.
// Every query reads MapMgr::map; with no map every point is empty.
class CharCols {
public:
    static constexpr float CELL_W = 64.f, CELL_H = 32.f;

    // The cell code; 0 outside the grid.
    static int GetCol(Vector2 point);
    static int GetCol(int tX, int tY);
    // The cell's area kind; 0 outside the grid.
    static int GetLayer(Vector2 point);
    // Is the point solid. The column is clamped into the grid; a row outside
    // it is never solid. Slopes, one-way floors, trapdoors, blink blocks and
    // rot wood are solid only for a falling body whose drop timer is not
    // positive.
    static bool TestCol(Vector2 point, bool falling, float dropFrame);
    // The slope code under the feet (2, 3, 6, 7, 8, 9), else 0.
    static int GetGroundCol(Vector2 feet);
    static int GetGroundCol(const Character& c);
    // The y of the first ground at or below the point (64 x yUnits when none).
    static float GetGround(Vector2 point);
    // The surface y inside the point's cell.
    static float GetMinY(Vector2 point);
    // Does a body falling from pLoc to v land on a moving platform or a
    // one-way floor; on a floor its feet are put on the floor's top.
    static bool TestLedge(Vector2 pLoc, Vector2 v, Character& c);
    // The walking surface y at v for a body walking from p across slopes.
    static float GetLedgeY(Vector2 p, Vector2 v);
    // Patrol turn: a wall ahead, or no floor ahead.
    static bool TestEnd(const Character& c);
    // No floor 40 px ahead.
    static bool TestFalloff(const Character& c);
    // The player's use key: shrine services, talkers, doors, pickups,
    // character interactions and bottle messages, first match wins.
    static bool CheckInteraction(Character& c);
    // The chest, switch, execution or stomp the player's prompts name.
    static bool Interact(Character& c, Player& p);
    // Inside an Aldrene at peace: a service faced (true), or the candle lit
    // below the statue, after which the other checks still run (false).
    static bool CheckAldreneInteraction(Character& c);

    // A one-way step across a ladder's column with the ladder going on above
    // and below it: where a floor crosses the ladder. A climber passes it and
    // stops on it.
    static bool IsLadderStep(Vector2 point);
    // A ladder cell, or such a step: a climber's way up goes on through it.
    static bool IsClimbable(Vector2 point);
    // Where a climber's feet come to as he climbs off a ladder's top from
    // the rung at `feet`: three rows up, or on the floor beside the top when
    // that lies within a row of there (rungs counted from a foot or a step of
    // the other parity, or from feet on a slope, end off the floor's row).
    static float FeetOffTop(Vector2 feet);
    // Whether a climber on the rung at `feet`, facing `faceSign`, has room to
    // stand where climbing off the top sets him: a ladder that ends under
    // rock (a shut gate over it) keeps him on its top rung instead.
    static bool RoomOffTop(Vector2 feet, float faceSign);

    // Code families.
    static bool IsRise(int code) { return code == 2 || code == 6 || code == 8; }
    static bool IsFall(int code) { return code == 3 || code == 7 || code == 9; }
    static bool IsSlopeOrTrapdoor(int code) { return IsRise(code) || IsFall(code); }
    static bool IsRotWood(int code) { return code >= 100 && code < 1100; }
    static bool IsBlink(int code) { return code >= 90 && code <= 97; }
    // A ladder's cell, climbed facing right or left.
    static bool IsLadder(int code);

    // The map as it stands, for the rules of CellRules.h: the blinking
    // blocks, rot wood and the runes' cells hold as they do now.
    struct LiveCells {
        const Map* m = nullptr;
        int W() const;
        int H() const;
        int Code(int x, int y) const;
        bool Bears(int code) const;
    };
    // The map installed now (check it is there before using it).
    static LiveCells Live() { return {TheMap()}; }

private:
    static const Map* TheMap();
};
