#pragma once
#include <string>

#include "platform/Types.h"
#include "world/map/Map.h"

class Character;
class Map;

// One moving segment that characters ride: a vertical elevator between two
// limit cells, a car of a spinning hub or of a waterwheel, or a skiff. Named
// apart from the platform layer.
class MapPlatform {
public:
    static constexpr int TYPE_VERTICAL = 0, TYPE_HORIZONTAL = 1, TYPE_SPIN = 2, TYPE_WHEEL = 3,
                         TYPE_SKIFF_LEFT = 4, TYPE_SKIFF_RIGHT = 5;
    static constexpr int MODE_UP = 0, MODE_WAIT_TOP = 1, MODE_DOWN = 2, MODE_WAIT_BOTTOM = 3, MODE_SAIL_WAIT = 5;
    static constexpr float SPEED = 800, SLOW_REACH = 300, WAIT = 2;
    static constexpr float WHEEL_R = 240, WHEEL_H = 1000, WHEEL_SURFACE = 192, WHEEL_LAND = 12;
    static constexpr float SPIN_R = 350;
    // How far from its middle a deck bears a rider: a lift's and a hub's deck
    // is 192 px wide, a skiff 576.
    static constexpr float DECK_REACH = 96, SKIFF_REACH = 288;
    // Where a rider of the left and the right skiff comes ashore: the grotto
    // under the cliff cave's dock, and the far strand deep under the beach.
    static constexpr Vector2 LEFT_SHORE{7296, 14693}, RIGHT_SHORE{1933, 28845};

    int ID = 0;
    int segIdx = -1, layerIdx = 5;
    int type = TYPE_VERTICAL;
    int mode = MODE_WAIT_TOP;
    float frame = 0;
    int minY = 0, maxY = 0;
    bool active = false;
    std::string platName;
    Vector2 origLoc;
    Vector2 segLoc, pSegLoc;
    float rotation = 0, pRotation = 0;
    float prog = 0;
    int spinBaseSegIdx = -1, spinBaseLayerIdx = 5, spinCountIdx = 0;
    bool updated = false;

    explicit MapPlatform(int id = 0) : ID(id) {}

    // From the map scan: false (slot stays free) for a horizontal elevator or
    // an elevator without both limit cells.
    bool Init(Map& map, int seg, int layer, int flagType);
    bool InitChildPlat(Map& map, int seg, int layer, int baseIdx, int baseLayer, int number, int kind);

    void Update(Map& map, float frameTime);
    bool CheckLand(Character& c, Vector2 pLoc, Vector2 loc) const;
    // Keeps a rider on; false when it leaves the platform.
    bool UpdateCharacter(Character& c, Vector2 pLoc, Map& map, bool drawOnly);
    void Draw(Map& map, float alpha);

    // Speed of an elevator at height y between top and bottom.
    static float ElevatorSpeed(float y, float top, float bottom);
    // The wheel car's position and angle for phase p about the base.
    static void WheelPos(float p, Vector2 base, Vector2& at, float& angle);
    // A car whose angle makes it too steep to stand on.
    static bool Steep(float angle);
    bool IsSkiff() const { return type == TYPE_SKIFF_LEFT || type == TYPE_SKIFF_RIGHT; }
    // A wheel car rising straight up its side in this step: it moved up, not
    // across, and did not turn.
    bool Climbing() const {
        return type == TYPE_WHEEL && segLoc.Y < pSegLoc.Y && segLoc.X == pSegLoc.X && rotation == pRotation;
    }
    float Reach() const { return IsSkiff() ? SKIFF_REACH : DECK_REACH; }
    float Top() const { return StopY(minY, true); }
    float Bottom() const { return StopY(maxY, false); }

    // An elevator whose segment stands in limit cell (c, r) of a grid
    // `rows` high (`code(x, y)` a cell's code): the rows of its top and
    // bottom limit cells, and whether it waits at the top first (it stands
    // in the top limit). False without both limits.
    template <class Code>
    static bool FindLimits(const Code& code, int rows, int c, int r, int& top, int& bottom, bool& waitsTop) {
        const int here = code(c, r);
        waitsTop = here == Map::COL_PLAT_TOP_LIMIT;
        if (waitsTop) {
            top = r;
            for (bottom = r + 1; bottom < rows; bottom++)
                if (code(c, bottom) == Map::COL_PLAT_BOTTOM_LIMIT) return true;
        } else if (here == Map::COL_PLAT_BOTTOM_LIMIT) {
            bottom = r;
            for (top = r - 1; top > 0; top--)
                if (code(c, top) == Map::COL_PLAT_TOP_LIMIT) return true;
        }
        return false;
    }
    // Where its deck stops: level with its top limit's top, and on the
    // bottom limit's floor.
    static float StopY(int limitRow, bool top) { return 32.f * float(top ? limitRow : limitRow + 1); }
    // The name of a lever that starts it, from its segment's text ("plat
    // NAME"); empty for one that runs from the start.
    static std::string LeverName(const std::string& text) {
        return text.size() > 5 && text.compare(0, 5, "plat ") == 0 ? text.substr(5) : std::string();
    }

private:
    // The surface height of a wheel car at x from the car's start point.
    static bool WheelSurface(Vector2 start, float angle, float x, float& y);
};
