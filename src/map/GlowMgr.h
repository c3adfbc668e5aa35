#pragma once

class RenderTarget2D;
class XTexture;

// Light glows drawn into the light target.
class GlowMgr {
public:
    inline static float alpha = 0;
    static void Prepare(XTexture* sprites, RenderTarget2D* lightTarg);
    static void Draw(RenderTarget2D* lightTarg);
};
