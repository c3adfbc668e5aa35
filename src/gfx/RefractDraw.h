#pragma once

class ContentManager;
class RenderTarget2D;

// Background refraction: refraction particles bend the scene behind them.
class RefractDraw {
public:
    static void Init(ContentManager* content);
    static void CreateTarg();
    static void Draw(RenderTarget2D* aux, RenderTarget2D* back);
};
