#pragma once
#include <string>
#include <vector>

#include "platform/Types.h"

// One placed sprite of a map layer, or one entity on the entity layer.
class Seg {
public:
    Vector2 loc;
    int idx = 0;              // cell index in its sheet
    std::string texture;      // sheet name; on the entity layer the character kind or "deadprop"
    int textureIdx = 0;       // index of the sheet in the catalog (not set on the entity layer)
    float rotation = 0;
    Vector2 scaling{1, 1};
    int intFlag = 0;
    std::string strFlag;      // marker data; empty means none
    float depth = 1;          // copy of its layer's depth
    bool hasVisRect = false;
    Vector2 visTL, visBR;     // bounds of the rotated, scaled sprite relative to loc

    // Computes the bounds of the rotated, scaled source rectangle about the
    // origin (each widened to include (0, 0)).
    void UpdateVisRect(const Rectangle& src, Vector2 origin);
};

// One map layer: its segments in file order and its depth behind the play plane.
class Layer {
public:
    static constexpr int O_BACK_5 = 0, O_BACK_4 = 1, O_BACK_3 = 2, O_BACK_2 = 3, O_BACK_1 = 4, O_MID = 5,
                         O_FORE_1 = 6, O_FORE_2 = 7, O_FORE_3 = 8, O_FORE_4 = 9, O_FORE_5 = 10, I_BACK_4 = 11,
                         I_BACK_3 = 12, I_BACK_2 = 13, I_BACK_1 = 14, I_MID = 15, I_FORE_1 = 16, I_FORE_2 = 17,
                         I_FORE_3 = 18, LAYER_ENTITIES = 19;
    static constexpr int TOTAL_LAYERS = 20;
    static constexpr float DEPTHS[TOTAL_LAYERS] = {20, 12, 8, 4, 2, 1, 1, 0, -1, -2, -4, 12, 8, 4, 2, 1, 1, 0, -1, 1};

    std::vector<Seg> seg;
    float depth = 1;
};

// One cell of the grid: collision code and area kind.
struct Col {
    int col = 0;
    int layer = 0;
    bool operator==(const Col&) const = default;
};
