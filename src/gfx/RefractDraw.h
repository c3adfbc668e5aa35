#pragma once
#include <memory>

class ContentManager;
class Effect;
class RenderTarget2D;

// Background refraction: refraction particles bend the scene behind them.
class RefractDraw {
public:
    inline static Effect* refractEffect = nullptr;
    inline static std::unique_ptr<RenderTarget2D> refractTarg;

    static void Init(ContentManager* content);
    static void CreateTarg();
    static void ReleaseTarg();
    static void Reset();
    // The refraction pass, in two halves around the refraction particles'
    // draw (which the caller makes every frame: their draws may change them):
    // Begin clears the refraction target (aux without one) and opens an
    // additive batch for them; Compose ends it and draws the back target into
    // aux, bent by the refraction target.
    static void Begin(RenderTarget2D* aux);
    static void Compose(RenderTarget2D* aux, RenderTarget2D* back);
};
