#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "platform/Types.h"

class Texture2D;

// One cell of a texture sheet: source rectangle, pivot (in texture pixels,
// not relative to the rectangle) and one kind flag (MAP_FLAGS_* on map
// sheets, CHAR_FLAGS_* on body-part sheets).
struct XSprite {
    std::string name;
    Rectangle srcRect;
    Vector2 origin;
    int flags = 0;
    int char_ref = 0;
};

// One texture sheet of numbered cells, loaded at start or on first use.
class XTexture {
public:
    static constexpr int TYPE_NORMAL = 0, TYPE_CLOTHES = 1, TYPE_MAP = 2, TYPE_CHARACTER = 3, TYPE_CHAR = 4,
                         TYPE_CHAR_VAR = 5;

    virtual ~XTexture() = default;

    // True when the picture is loaded; otherwise starts a load on a worker
    // thread when one may start, and answers false.
    bool IsLoaded();
    Texture2D* GetTexture() const { return isLoaded ? texture : nullptr; }
    Rectangle GetSpriteRect(int idx) const;
    Vector2 GetSpriteOrigin(int idx) const;
    int CellCount() const { return static_cast<int>(cell.size()); }
    bool HasCell(int idx) const { return idx >= 0 && idx < CellCount() && cell[idx].present; }

    // Draws cell idx at loc through the shared sprite batch; colour in 0..1.
    virtual void Draw(Vector2 loc, int idx, Vector2 scale, float rotation, float r, float g, float b, float a);
    // The same cell mirrored horizontally; culled when it cannot reach the screen.
    virtual void DrawFlipped(Vector2 loc, int idx, Vector2 scale, float rotation, float r, float g, float b,
                             float a);

    struct Cell : XSprite {
        bool present = false;
    };

    std::string name;
    int type = TYPE_NORMAL;
    std::vector<Cell> cell;
    Texture2D* texture = nullptr;
    std::atomic<bool> isLoaded{false};
    std::atomic<bool> isLoading{false};
    std::atomic<bool> failed{false};   // the picture could not be read: never retried, draws nothing
};
