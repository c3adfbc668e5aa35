#include "gfx/SpriteTools.h"

void SpriteTools::Init() {
    delete sprite;
    sprite = new SpriteBatch();
    // Reverse subtraction: destination x 1 - source x source alpha, for colour and alpha alike.
    blendSubtract = BlendState{Blend::SourceAlpha, Blend::One, BlendFunction::ReverseSubtract,
                               Blend::SourceAlpha, Blend::One, BlendFunction::ReverseSubtract};
}

void SpriteTools::Reset() {
    delete sprite;
    sprite = nullptr;
    blendSubtract = BlendState{};
}

namespace {
// Every pass begins the one batch in deferred mode with the default sampler
// (linear, clamped) unless the mode says otherwise.
void BeginPass(const BlendState& blend, const SamplerState& sampler, Effect* effect) {
    if (!SpriteTools::sprite)
        SpriteTools::Init();
    SpriteTools::sprite->Begin(SpriteSortMode::Deferred, blend, sampler, effect);
}
}

void SpriteTools::BeginOpaque(Effect* e) { BeginPass(BlendState::Opaque, SamplerState::LinearClamp, e); }
void SpriteTools::BeginAlpha(Effect* e) { BeginPass(BlendState::NonPremultiplied, SamplerState::LinearClamp, e); }
void SpriteTools::BeginPMAlpha(Effect* e) { BeginPass(BlendState::AlphaBlend, SamplerState::LinearClamp, e); }
void SpriteTools::BeginAdditive() { BeginPass(BlendState::Additive, SamplerState::LinearClamp, nullptr); }
void SpriteTools::BeginSubtractive(Effect* e) { BeginPass(blendSubtract, SamplerState::LinearClamp, e); }
void SpriteTools::BeginWrappedSubtractive(Effect* e) { BeginPass(blendSubtract, SamplerState::AnisotropicWrap, e); }

void SpriteTools::End() {
    if (sprite)
        sprite->End();
}
