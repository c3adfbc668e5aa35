#pragma once

class ContentManager;
class Effect;
class Player;

// Colour grading by area kind.
class LayerTintCatalog {
public:
    // Light-map value of an area kind, read by the glows.
    static float GetLightMap(int layer);

    static void Init(ContentManager* content);
    static void PrepareMenuEffect(Effect* effect);
    // The grade of one map layer's batch on the layer shader. Until the areas'
    // tints are read it is neutral: the pictures' own colours, no tint.
    static void SetBloomTint(Effect* effect, int layer, float detailFactor, Player* p);
    static void PrepareMainEffect(Effect* effect, int curLayer, int prevLayer, float layerTransitionFrame, Player* p);
    static void Finalize(int curLayer, int prevLayer, float layerTransitionFrame, Player* p);
    static void DrawParchmentOnly();
    static void DrawWorkingLayerTint();
};
