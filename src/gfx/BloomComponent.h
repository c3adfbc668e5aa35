#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class ContentManager;
class Effect;
class RenderTarget2D;

// The last pass of the scene: the bright parts are extracted into a half-size
// target, blurred across and down, and combined with the scene and the light
// target into the goal. The grading sets the parameters every frame.
class BloomComponent {
public:
    inline static Effect* bloomExtractEffect = nullptr;
    inline static Effect* gaussianBlurEffect = nullptr;
    inline static Effect* bloomCombineEffect = nullptr;
    inline static Effect* redBloomCombineEffect = nullptr;   // loaded, never drawn with
    inline static std::unique_ptr<RenderTarget2D> renderTarget1, renderTarget2;

    inline static float bloomThreshhold = 0.25f, bloomIntensity = 1, bloomBase = 1, bloomSat = 1, baseSat = 1,
                        bloomVignette = 0.5f, floorValue = 0, lightFac = 0, lightBlue = 0, lightRed = 0,
                        lightThresh = 0, lightDesat = 0, darkBlur = 0;

    // Loads the four effects. False at the first one missing, with
    // `initError` naming it for the loader to stop start-up with.
    static bool Init(ContentManager* content);
    inline static std::string initError;
    // The two targets at half the view size.
    static void CreateTargs();
    static void ReleaseTargs();
    static void Reset();
    // goal nullptr is the screen.
    static void Draw(RenderTarget2D* goal, RenderTarget2D* scene, RenderTarget2D* light);

    // The blur's weights and offsets for a tap count, along d (one texel
    // across or down). Exactly `count` of each.
    static void ComputeGaussian(int count, Vector2 d, std::vector<float>& weights, std::vector<Vector2>& offsets);
    static float Gaussian(float x);
};
