#pragma once
#include <array>
#include <string>

#include "world/map/LayerTintData.h"

class ContentManager;
class Effect;
class Player;
class Texture2D;

// The grading table as built at start-up, one record per area kind.
std::array<LayerTintData, 27> BuildLayerTintTable();

// Colour grading by area kind: every area kind has a record, and the look of
// a camera is its previous area's record blended toward the current one's by
// its transition, with the passing looks of respawning, fast travel, level
// ups, lightning, the end of a boss fight, a new game and Aldrenes on top.
class LayerTintCatalog {
public:
    static constexpr int TOTAL_KINDS = 27;

    inline static std::array<LayerTintData, TOTAL_KINDS> layerTintData = BuildLayerTintTable();
    inline static LayerTintData workingLayerTintData;
    inline static Texture2D* parchmentTex = nullptr;
    inline static Effect* parchmentEffect = nullptr;
    inline static Effect* gameParchEffect = nullptr;
    // The slider editor is open.
    inline static bool dev = false;
    // Where the editor writes the table (beside the configuration when empty).
    inline static std::string tablePath;

    // The record of an area kind; a kind outside the table grades as kind 0
    // (one console line names it).
    static const LayerTintData& Get(int kind);
    // The indoor weight and the light-map value of an area kind.
    static float GetIndoorf(int kind);
    static float GetLightMap(int layer);
    // prev.v + (cur.v - prev.v) x t for one field of the records.
    template <class F>
    static float Blend(int cur, int prev, float t, F field) {
        const float a = field(Get(prev)), b = field(Get(cur));
        return a + (b - a) * t;
    }

    static void Init(ContentManager* content);
    // Back to the built table, no editor, no assets.
    static void Reset();
    static void PrepareMenuEffect(Effect* effect);
    // The grade of one map layer's batch on the layer shader, from the
    // player's camera (neutral colours without a player).
    static void SetBloomTint(Effect* effect, int layer, float detailFactor, Player* p);
    static void PrepareMainEffect(Effect* effect, int curLayer, int prevLayer, float layerTransitionFrame, Player* p);
    static void Finalize(int curLayer, int prevLayer, float layerTransitionFrame, Player* p);
    static void DrawParchmentOnly();

    // The slider editor of the debug menu: Begin copies the area's record,
    // Draw shows the sliders and takes clicks, End writes the table out.
    static void BeginWorkingLayerTint(int kind);
    static void DrawWorkingLayerTint();
    static bool EndWorkingLayerTint();
    // The table as readable text, one record a block.
    static std::string TableText();
    // The file End writes.
    static std::string TablePath();

private:
    static void DrawBorder();
};
