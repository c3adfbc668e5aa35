/*
 * Owns the shared sprite batch and opens it with a chosen blend and sampler. Init must come before
 * the Begin methods and End, which use the pointer unchecked. Each pass defers its sprites,
 * keeping them in draw order.
 */
#include "shell/SpriteTools.h"

void SpriteTools::Init() {
    delete sprite;
    sprite = new SpriteBatch();
    // Takes source times its alpha away from what is already there: 0.8 under a source of 0.5 at
    // alpha 0.4 becomes 0.6.
    blendSubtract = BlendState{Blend::SourceAlpha, Blend::One, BlendFunction::ReverseSubtract,
                               Blend::SourceAlpha, Blend::One, BlendFunction::ReverseSubtract};
}

void SpriteTools::Reset() {
    delete sprite;
    sprite = nullptr;
}

void SpriteTools::BeginOpaque(Effect* e) { sprite->Begin(SpriteSortMode::Deferred, BlendState::Opaque, SamplerState::LinearClamp, e); }
void SpriteTools::BeginAlpha(Effect* e) { sprite->Begin(SpriteSortMode::Deferred, BlendState::NonPremultiplied, SamplerState::LinearClamp, e); }
void SpriteTools::BeginPMAlpha(Effect* e) { sprite->Begin(SpriteSortMode::Deferred, BlendState::AlphaBlend, SamplerState::LinearClamp, e); }
void SpriteTools::BeginAdditive() { sprite->Begin(SpriteSortMode::Deferred, BlendState::Additive, SamplerState::LinearClamp); }
void SpriteTools::BeginSubtractive(Effect* e) { sprite->Begin(SpriteSortMode::Deferred, blendSubtract, SamplerState::LinearClamp, e); }
// Wrapping repeats the texture for coordinates outside it, where clamping would stretch its edge.
void SpriteTools::BeginWrappedSubtractive(Effect* e) { sprite->Begin(SpriteSortMode::Deferred, blendSubtract, SamplerState::AnisotropicWrap, e); }
void SpriteTools::End() { sprite->End(); }
