// The grading table, one record per area kind in the order of the area
// constants. "Outside" and "Dungeon" are written out in full; every other
// area takes its bloom, light, blood and layer grades from one of them (the
// outdoor or the indoor look) and is set apart by the columns of its row.
#include "world/map/LayerTintCatalog.h"

namespace {


LayerTintData Outside() {
    return LayerTintData(
        "Outside",
        1, 1, 1,                   // tint
        1, 1, 1,                   // bias
        0.1f, 1,                   // gamma, brightness
        0.2f, 1, 1.2f, 0.1f, 0,    // bloom threshold, base, intensity, saturation; floor
        0.5f, 3, 0.5f, 1, 0.5f,    // light threshold, blue, red, desaturation; dark blur
        0.8f, 0.8f, 0.8f,          // background
        0, 0, 0,                   // burn
        false, 0.4f,               // indoors, saturation
        0, 0, 0, 0,                // parchment overlay
        0, 1,                      // light map, light factor
        0, 1, 0, 0,                // dots, snow, rain, leaves
        0.5f, 0.5f,                // blood alpha, blood saturation
        {LayerTintLayer{0.8f, 0.8f, 0.8f, 0, 0.8f}, LayerTintLayer{0.8f, 0.8f, 0.8f, 0.1f, 0.7f}, LayerTintLayer{0.8f, 0.8f, 0.8f, 0.2f, 0.5f},
         LayerTintLayer{0.8f, 0.8f, 0.8f, 0.4f, 0.4f}, LayerTintLayer{0.8f, 0.8f, 0.8f, 0.7f, 0.2f},
         LayerTintLayer{0, 0, 0, 1, 0}, LayerTintLayer{0, 0, 0, 1, 0.1f}, LayerTintLayer{0, 0, 0, 1, 0.2f}, LayerTintLayer{0, 0, 0, 1, 0.3f}, LayerTintLayer{0, 0, 0, 1, 0.4f},
         LayerTintLayer{0, 0, 0, 1, 0.5f},
         LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}});
}

LayerTintData Dungeon() {
    return LayerTintData(
        "Dungeon",
        1, 1, 1,
        1, 1, 1,
        -0.1f, 1.306667f,
        0.5133333f, 1, 0.92f, 0.7066666f, 0.1f,
        0.5266666f, 1.173333f, 0.44f, 1, 0.24f,
        0, 0, 0,
        -1, -1, -1,
        true, 0.5f,
        0, 0, 0, 0,
        0.05f, 1,
        1, 0, 0, 0,
        0.8f, 0.7866667f,
        {LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{}, LayerTintLayer{},
         LayerTintLayer{0, 0, 0, 0.006666667f, 0.8466667f}, LayerTintLayer{0.006666667f, 0, 0, 0.006666667f, 0.7266667f},
         LayerTintLayer{0, 0, 0, 0.02f, 0.62f}, LayerTintLayer{0, 0, 0, 0.02f, 0.5266666f}, LayerTintLayer{0, 0, 0, 0.9733334f, 0},
         LayerTintLayer{0, 0, 0, 1, 0.5f}, LayerTintLayer{0, 0, 0, 1, 0.8f}, LayerTintLayer{0, 0, 0, 1, 1}});
}

// One area of the table: the columns that set it apart from the outdoor or
// indoor look it starts from.
struct Row {
    const char* name;
    bool indoors;
    float lightMap, lightFac;
    float dots, snow, rain, leaves;
    float bgR, bgG, bgB;
    float tR, tG, tB;       // shadows pulled toward this tint
    float gamma, brite, burn, sat;
};

// name            in     lightMap     lightFac    dots snow rain leaves background         tint              gamma  brite burn  sat
constexpr Row ROWS[] = {
    {"Aldrene",      true,  0,           1,          1,   0,   0,   0,   0, 0, 0,           1, 0.95f, 0.85f,  0,     1.2f, -0.6f, 0.6f},
    {"Fortress",     true,  0.02f,       1,          1,   0,   0,   0,   0, 0, 0,           1, 0.95f, 0.9f,   0,     1.35f, -0.4f, 0.5f},
    {"Forest",       false, 0.01f,       1,          0,   0,   0,   1,   0.3f, 0.4f, 0.35f, 0.9f, 1, 0.85f, 0.05f, 1,    -0.2f, 0.55f},
    {"Village",      false, 0.006666667f,1,          0,   0,   0.6f,0,   0.4f, 0.4f, 0.31f, 0.95f, 0.95f, 1, 0.05f, 0.95f, -0.2f, 0.35f},
    {"ShipIn",       true,  0.04666667f, 0.75f,      1,   0,   0,   0,   0.4f, 0.4f, 0.4f,  1, 0.9f, 0.8f,   0,     1.2f, -0.6f, 0.5f},
    {"ShipOut",      false, 0,           1,          0,   0,   0,   0,   0.1f, 0.1f, 0.1f,  0.85f, 0.9f, 1, 0,     0.9f, -0.3f, 0.3f},
    {"Dark Cave",    true,  0.5f,        0.35f,      1,   0,   0,   0,   0, 0, 0,           0.85f, 0.9f, 1, -0.15f, 1.3f, -1.2f, 0.4f},
    {"Red Dungeon",  true,  0.05f,       0.5066667f, 1,   0,   0,   0,   0, 0, 0,           1, 0.75f, 0.7f,   -0.1f, 1.3f, -1,    0.6f},
    {"Blue Cave",    true,  0.04666667f, 1,          1,   0,   0.7f,0,   0, 0, 0,           0.75f, 0.9f, 1, -0.1f, 1.3f, -1,    0.5f},
    {"Swamp",        false, 0.05f,       1,          0,   0,   0.3f,1,   0.1f, 0.1f, 0.05f, 0.85f, 1, 0.75f, 0,     1,    -0.4f, 0.45f},
    {"Stormy",       false, 0.1f,        1,          0,   0,   1,   0,   0, 0, 0.2f,        0.85f, 0.9f, 1, 0.1f,  1.2f, 0,    0.35f},
    {"Dome",         true,  0.1f,        1,          1,   0,   0,   0,   0, 0, 0,           1, 1, 0.95f,      -0.05f, 1.25f, -0.8f, 0.5f},
    {"Ruins",        true,  0.1f,        1,          1,   0,   0,   0,   0.2f, 0.2f, 0.1f,  1, 0.95f, 0.8f,   -0.05f, 1.2f, -0.8f, 0.45f},
    {"Lake",         false, 0,           1,          0,   0.5f,0,   0,   0.2f, 0.3f, 0.3f,  0.85f, 0.95f, 1, 0.1f,  1,    -0.1f, 0.4f},
    {"Darkwoods",    false, 0.05f,       1,          2,   0,   0,   1,   0, 0, 0,           0.8f, 0.9f, 0.85f, -0.1f, 1.1f, -0.8f, 0.4f},
    {"Pyramid",      true,  0.1f,        2,          1,   0,   0,   0,   0.2f, 0.2f, 0.1f,  1, 0.9f, 0.7f,   -0.05f, 1.3f, -0.8f, 0.6f},
    {"Mine",         true,  0.2f,        1,          1,   0,   0,   0,   0, 0.2f, 0,        0.9f, 1, 0.85f,  -0.1f, 1.3f, -1,    0.5f},
    {"Lab",          true,  0.05f,       0.4f,       1,   1,   0,   0,   0, 0.1f, 0.2f,     0.85f, 1, 1,    -0.05f, 1.25f, -0.8f, 0.5f},
    {"Tomb",         false, 0.05f,       1,          0,   0,   1,   0,   0.1f, 0.3f, 0.2f,  0.8f, 1, 0.9f,   0,     1,    -0.5f, 0.35f},
    {"Palace",       true,  0,           0,          1,   1,   0,   0,   0, 0, 0,           1, 0.95f, 1,    0,     1.2f, -0.5f, 0.55f},
    {"Inner Palace", false, 0.35f,       0.8f,       0,   0.5f,0,   0,   0, 0, 0,           0.95f, 0.9f, 1, -0.1f, 1.2f, -0.9f, 0.45f},
    {"Well",         true,  0.1f,        2,          1,   1,   0,   0,   0, 0, 0,           0.85f, 0.95f, 1, -0.1f, 1.3f, -1,    0.45f},
    {"Inner Dungeon",false, 0.06666667f, 1,          1,   0,   0,   0,   0, 0, 0,           1, 0.95f, 0.9f,   -0.1f, 1.3f, -1,    0.5f},
    {"Rescued",      false, 0,           1,          0,   0,   0,   0,   1, 1, 1,           1, 1, 1,        0.15f, 1.05f, 0,    0.6f},
    {"Starry",       false, 0.01f,       1,          0,   0,   0,   0,   1, 1, 1,           0.8f, 0.85f, 1, 0.05f, 1,    -0.3f, 0.4f},
};

// The indoor layers of the other roofed areas: the far walls sink into the
// dark less than the dungeon's, the near pillars still fall to silhouettes.
void GentlerIndoorLayers(LayerTintData& d) {
    d.layerTintLayer[11] = LayerTintLayer{0.02f, 0.015f, 0.01f, 0.3f, 0.55f};
    d.layerTintLayer[12] = LayerTintLayer{0.02f, 0.015f, 0.01f, 0.4f, 0.4f};
    d.layerTintLayer[13] = LayerTintLayer{0.02f, 0.015f, 0.01f, 0.5f, 0.3f};
    d.layerTintLayer[14] = LayerTintLayer{0.02f, 0.015f, 0.01f, 0.7f, 0.15f};
    d.layerTintLayer[15] = LayerTintLayer{0, 0, 0, 1, 0};
    d.layerTintLayer[16] = LayerTintLayer{0, 0, 0, 1, 0.3f};
    d.layerTintLayer[17] = LayerTintLayer{0, 0, 0, 1, 0.6f};
    d.layerTintLayer[18] = LayerTintLayer{0, 0, 0, 1, 0.8f};
}

LayerTintData FromRow(const Row& r) {
    LayerTintData d = r.indoors ? Dungeon() : Outside();
    if (r.indoors) GentlerIndoorLayers(d);
    d.name = r.name;
    d.indoors = r.indoors;
    d.indoorf = r.indoors ? 1.f : 0.f;
    d.lightMap = r.lightMap;
    d.lightFac = r.lightFac;
    d.dotsAlpha = r.dots;
    d.snowAlpha = r.snow;
    d.rainAlpha = r.rain;
    d.leavesAlpha = r.leaves;
    d.bgR = r.bgR;
    d.bgG = r.bgG;
    d.bgB = r.bgB;
    d.tR = r.tR;
    d.tG = r.tG;
    d.tB = r.tB;
    d.gamma = r.gamma;
    d.brite = r.brite;
    d.burnR = d.burnG = d.burnB = r.burn;
    d.sat = r.sat;
    return d;
}

}  // namespace

std::array<LayerTintData, 27> BuildLayerTintTable() {
    constexpr int TOTAL_KINDS = LayerTintCatalog::TOTAL_KINDS;
    std::array<LayerTintData, TOTAL_KINDS> t{};
    t[0] = Outside();
    t[1] = Dungeon();
    int k = 2;
    for (const Row& r : ROWS)
        if (k < TOTAL_KINDS) t[size_t(k++)] = FromRow(r);
    return t;
}
