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
    static void PrepareMainEffect(Effect* effect, int curLayer, int prevLayer, float layerTransitionFrame, Player* p);
    static void Finalize(int curLayer, int prevLayer, float layerTransitionFrame, Player* p);
    static void DrawParchmentOnly();
    static void DrawWorkingLayerTint();
};
