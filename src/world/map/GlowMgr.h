#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

class ContentManager;
class Effect;
class RenderTarget2D;
class Seg;
class Texture2D;
class XTexture;

// One soft light sprite at a screen position.
struct Glow {
    static constexpr int TYPE_NORMAL = 0, TYPE_WARM = 1;
    Vector2 loc;
    float r = 0, g = 0, b = 0, size = 0;
    int type = TYPE_NORMAL;
};

// The glows of one list, collected during a frame's drawing.
struct GlowList {
    static constexpr int MAX_GLOWS = 128;
    std::array<Glow, MAX_GLOWS> glow{};
    int totalGlows = 0;
    int idx = 0;
};

// Light glows of the current view. "Normal" glows are drawn additively over
// the scene after the depth-0 map layers; light-map glows are subtracted from
// a white light target that then darkens the scene, with drifting clouds.
// Scenery, characters and particles add to the lists while they draw.
class GlowMgr {
public:
    static constexpr int GLOW_LIGHTMAP = 0, GLOW_NORMAL = 1, TOTAL_LISTS = 2;
    static constexpr int TOTAL_ADDS = 3;
    // Particle-sheet cells of the normal and the warm glow.
    static constexpr int CELL_NORMAL = 144, CELL_WARM = 166;
    // Beyond this many pixels past a screen edge a glow starts to shrink.
    static constexpr float EDGE_MARGIN = 200;

    // Adds a glow at a screen position to list 0 or 1. A glow lying more than
    // its radius (64 x size) beyond an edge, or a full list, drops it; past
    // the 200 px margin it shrinks by the share of its radius it lies beyond.
    static void Add(int list, Vector2 loc, float r, float g, float b, float size, int type = Glow::TYPE_NORMAL);
    // Each world update: the green lantern's fade and the cloud drifts; the
    // light-map list is emptied when no light pass took it last frame.
    static void Update(float frameTime);
    // Draws the normal list additively (the caller has no batch open) and empties it.
    static void Draw(XTexture* sheet);
    static void Clear();
    // Clears the light target to white, subtracts the light-map list into it and empties the list.
    static void Prepare(XTexture* sheet, RenderTarget2D* lightTarg);
    // Composites the light target over the scene, darkening it by alpha.
    static void Draw(RenderTarget2D* lightTarg);
    // Loads the light-map shader and the cloud texture.
    static void Init(ContentManager* content);
    // Back to the start state.
    static void Reset();
    // The nine candles of a boss-candle segment at screen point p: they burn
    // with the progress of the boss its marker names.
    static void AddBossCandles(const Seg& s, Vector2 p);
    // How far the boss of a boss-candle marker is beaten (0-1).
    static float GetBossProgress(const std::string& boss);

    static GlowList& List(int list) { return glowList[list == GLOW_LIGHTMAP ? 0 : 1]; }

    inline static std::array<GlowList, TOTAL_LISTS> glowList{};
    inline static float alpha = 0;
    inline static float lightFac = 1;
    inline static Vector2 addVec[TOTAL_ADDS] = {};
    inline static float greenLanternFrame = 0, greenLanternAlpha = 0;
    // The light-map shader, when the content has one.
    inline static Effect* lightEffect = nullptr;
    inline static Texture2D* cloudsTex = nullptr;

private:
    static void DrawList(XTexture* sheet, GlowList& list, bool lightMap);
};
