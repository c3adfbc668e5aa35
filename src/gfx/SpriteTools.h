#pragma once
#include "platform/Graphics.h"

// The one shared sprite batch through which all 2D drawing goes, and its
// begin modes. Every pass begins the batch in one mode and ends it with End().
class SpriteTools {
public:
    // Makes the batch and the subtractive blend state (reverse subtract:
    // destination x 1 - source x source alpha). Runs before anything draws.
    static void Init();
    static void Reset();     // deletes the batch; a later Begin makes it again

    static void BeginOpaque(Effect* effect = nullptr);
    static void BeginAlpha(Effect* effect = nullptr);       // non-premultiplied alpha
    static void BeginPMAlpha(Effect* effect = nullptr);     // premultiplied alpha
    static void BeginAdditive();
    static void BeginSubtractive(Effect* effect = nullptr);
    static void BeginWrappedSubtractive(Effect* effect);    // anisotropic wrapping sampler
    static void End();

    inline static SpriteBatch* sprite = nullptr;
    inline static BlendState blendSubtract;
    // The 1 x 1 white texture for filled rectangles and fades; null until the
    // content thread has loaded it.
    inline static Texture2D* nullTex = nullptr;
    // The detailed render path (layer tints, bloom tint) is in use.
    inline static bool detailRenderMode = false;
};
