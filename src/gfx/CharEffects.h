#pragma once
#include "platform/Types.h"

class ContentManager;
class Effect;
class RenderTarget2D;
class Texture2D;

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
    inline static Effect* blastEffect = nullptr;
    inline static Effect* tintEffect = nullptr;
    inline static Texture2D* noiseTex = nullptr;
    inline static Texture2D* glowingDeathTex = nullptr;

    static void Init(ContentManager* content);
    static void Reset();

    static void StartOrulTint(float r, float g, float b, float a, float v);
    static void StartHitTint(float r, float g, float b, float p);
    static void StartGore(float p, int creature);
    static void EndGore();
    // One body part of a dying boss: idx picks its pattern, texTL and texBR
    // are its cell's corners in texture coordinates, v the dying clock.
    static void StartGlowingDeath(int idx, Vector2 texTL, Vector2 texBR, float v);
    static void StartTint(float f);
    static void StartWeaponGore(float val, float elemGore, int elemType, Vector2 origin, int weapType, int weapIdx,
                                Texture2D* texture = nullptr);
    // A plain alpha batch, ending the one in progress.
    static void RestartAlpha();

    // The dying bosses' target (blast) laid over the scene (base) into the
    // current target, bursting out from the boss.
    static void DrawBlastTarg(float v, RenderTarget2D* base, RenderTarget2D* blast);
};
