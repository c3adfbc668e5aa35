#pragma once

class ContentManager;
class RenderTarget2D;

// Character tints, gore and the dying-boss blast.
class CharEffects {
public:
    inline static bool dyingBossMode = false;
    inline static float dyingBossVal = 0;

    static void Init(ContentManager* content);
    static void Reset();
    static void DrawBlastTarg(float val, RenderTarget2D* scene, RenderTarget2D* aux);
};
