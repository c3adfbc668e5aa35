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
    // The refraction particles into the refraction target, then the back
    // target into aux, bent by it.
    static void Draw(RenderTarget2D* aux, RenderTarget2D* back);
};
