#pragma once
#include "platform/Types.h"

class ContentManager;
class Effect;
class RenderTarget2D;

// The shader effects wrapped around character drawing. Each Start ends the
// current sprite batch and begins an alpha batch with its effect, or a plain
// alpha batch when the effect is missing from the content.
class CharEffects {
public:
    inline static bool dyingBossMode = false;
    inline static float dyingBossVal = 0;
    inline static Vector2 dyingBossCenter;

    inline static Effect* orulCharEffect = nullptr;
    inline static Effect* gorifyEffect = nullptr;
    inline static Effect* metalGorifyEffect = nullptr;
    inline static Effect* hitTintEffect = nullptr;
    inline static Effect* weaponGoreEffect = nullptr;
    inline static Effect* glowingDeathEffect = nullptr;
    inline static Effect* tintEffect = nullptr;

    static void Init(ContentManager* content);
    static void Reset();

    static void StartOrulTint(float r, float g, float b, float a, float v);
    static void StartHitTint(float r, float g, float b, float p);
    static void StartGore(float p, int creature);
    static void EndGore();
    static void StartTint(float f);
    static void StartWeaponGore(float val, float elemGore, int elemType, Vector2 origin, int weapType, int weapIdx);
    // A plain alpha batch, ending the one in progress.
    static void RestartAlpha();

    static void DrawBlastTarg(float val, RenderTarget2D* scene, RenderTarget2D* aux);
};
