/*
 * Draws the finished scene into its goal with a glow. Draw shrinks the scene into renderTarget1
 * through the extract effect, Blur carries it to renderTarget2 and back, and the combine effect
 * joins it with the scene and light textures. The effects come from Init and the targets from
 * CreateTargs; until both have run, Draw falls back to a plain copy. The grading values are shared
 * static state, sent to the shaders anew on each full pass.
 */
#include "gfx/BloomComponent.h"

#include <algorithm>
#include <cmath>

#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace {

EffectParameterRef pThreshold("BloomThreshold"), pWeights("SampleWeights"), pOffsets("SampleOffsets"),
    pIntensity("BloomIntensity"), pBaseIntensity("BaseIntensity"), pBloomSat("BloomSaturation"),
    pBaseSat("BaseSaturation"), pVignette("BloomVignette"), pFloor("floorVal"), pLightFac("lightFac"),
    pLightBlue("lightBlue"), pLightRed("lightRed"), pLightThresh("lightThresh"), pLightDesat("lightDesat"),
    pDarkBlur("darkBlur");

// Scratch space that Blur refills on each pass, so the storage is reused from frame to frame.
std::vector<float> weights;
std::vector<Vector2> offsets;

Effect* Require(ContentManager* content, const char* name) {
    Effect* e = content->LoadEffect(name);
    // Only the first missing name is kept; Init clears it before a new attempt.
    if (e == nullptr && BloomComponent::initError.empty())
        BloomComponent::initError = std::string("missing asset \"") + name + "\"";
    return e;
}

void DrawFull(Texture2D* source, int w, int h) {
    SpriteTools::sprite->Draw(source, Rectangle{0, 0, w, h}, Color::White());
}

// One blur pass from source into target along d.
void Blur(Texture2D* source, RenderTarget2D* target, Vector2 d) {
    Effect* e = BloomComponent::gaussianBlurEffect;
    if (e != nullptr) {
        // The tap count follows the array size the shader declares, so the uploaded arrays fit it;
        // a size of 0 still yields one tap.
        const EffectParameter& declared = pWeights.In(*e);
        BloomComponent::ComputeGaussian(std::max(1, declared.Elements), d, weights, offsets);
        pWeights.In(*e).SetValue(weights.data(), int(weights.size()));
        pOffsets.In(*e).SetValue(offsets.data(), int(offsets.size()));
    }
    Platform::Device().SetRenderTarget(target);
    SpriteTools::BeginOpaque(e);
    DrawFull(source, target->Width, target->Height);
    SpriteTools::End();
}

}  // namespace

bool BloomComponent::Init(ContentManager* content) {
    // A null content manager fails with initError left empty. The chain below stops at the first
    // missing effect, so the later pointers keep their earlier values.
    initError.clear();
    if (content == nullptr) return false;
    return (bloomExtractEffect = Require(content, "fx/bloom/BloomExtract")) != nullptr &&
           (gaussianBlurEffect = Require(content, "fx/bloom/GaussianBlur")) != nullptr &&
           (bloomCombineEffect = Require(content, "fx/bloom/BloomCombine")) != nullptr &&
           (redBloomCombineEffect = Require(content, "fx/bloom/RedBloomCombine")) != nullptr;
}

void BloomComponent::CreateTargs() {
    // At least 1 px a side, so a tiny or unset screen size still gives a usable size; 1920 x 1080
    // gives 960 x 540.
    const int w = std::max(1, int(ScrollManager::screenSize.X) / 2), h = std::max(1, int(ScrollManager::screenSize.Y) / 2);
    renderTarget1 = std::make_unique<RenderTarget2D>(w, h);
    renderTarget2 = std::make_unique<RenderTarget2D>(w, h);
}

void BloomComponent::ReleaseTargs() {
    renderTarget1.reset();
    renderTarget2.reset();
}

void BloomComponent::Reset() {
    // The pointers are dropped, not deleted, and the targets are left to ReleaseTargs.
    bloomExtractEffect = gaussianBlurEffect = bloomCombineEffect = redBloomCombineEffect = nullptr;
    bloomThreshhold = 0.25f;
    bloomIntensity = bloomBase = bloomSat = baseSat = 1;
    bloomVignette = 0.5f;
    floorValue = lightFac = lightBlue = lightRed = lightThresh = lightDesat = darkBlur = 0;
}

float BloomComponent::Gaussian(float x) {
    // Four taps out the weight falls to exp(-0.5), about 0.61 of the centre. The constant divisor
    // cancels when ComputeGaussian normalises.
    constexpr float theta = 4;
    return float(std::exp(-(x * x) / (2 * theta * theta)) / std::sqrt(2 * 3.14159265358979 * theta));
}

void BloomComponent::ComputeGaussian(int count, Vector2 d, std::vector<float>& w, std::vector<Vector2>& o) {
    count = std::max(1, count);
    w.assign(size_t(count), 0.f);
    o.assign(size_t(count), Vector2{});
    w[0] = Gaussian(0);
    float total = w[0];
    // Pairs of taps either side of the centre; an even count leaves its last
    // slot at weight 0 rather than writing past the shader's array.
    for (int i = 0; 2 * i + 2 < count; i++) {
        const float g = Gaussian(float(i + 1));
        w[size_t(2 * i + 1)] = w[size_t(2 * i + 2)] = g;
        total += 2 * g;
        // Steps of two texels starting at 1.5 put the taps midway between texel centres, where
        // linear filtering averages two texels: 5 taps lie at 0, +-1.5 and +-3.5.
        const Vector2 delta = d * (2 * i + 1.5f);
        o[size_t(2 * i + 1)] = delta;
        o[size_t(2 * i + 2)] = -delta;
    }
    // The weights now sum to 1, so the blur neither brightens nor darkens the image.
    for (float& v : w) v /= total;
}

void BloomComponent::Draw(RenderTarget2D* goal, RenderTarget2D* scene, RenderTarget2D* light) {
    DrawTrace::Step("BloomComponent.Draw");
    GraphicsDevice& device = Platform::Device();
    // The goal is bound even when nothing can be drawn, so later drawing still lands there.
    if (scene == nullptr || SpriteTools::sprite == nullptr) {
        device.SetRenderTarget(goal);
        return;
    }
    RenderTarget2D* t1 = renderTarget1.get();
    RenderTarget2D* t2 = renderTarget2.get();
    const int viewW = goal ? goal->Width : int(ScrollManager::screenSize.X);
    const int viewH = goal ? goal->Height : int(ScrollManager::screenSize.Y);
    // Without the chain (no targets yet, or a test without content) the scene is copied as it stands.
    if (t1 == nullptr || t2 == nullptr || bloomCombineEffect == nullptr) {
        device.SetRenderTarget(goal);
        SpriteTools::BeginOpaque();
        DrawFull(scene, viewW, viewH);
        SpriteTools::End();
        return;
    }
    device.SamplerStates[1] = SamplerState::LinearClamp;

    // Extract the bright parts.
    if (bloomExtractEffect) pThreshold.In(*bloomExtractEffect).SetValue(bloomThreshhold);
    device.SetRenderTarget(t1);
    SpriteTools::BeginOpaque(bloomExtractEffect);
    DrawFull(scene, t1->Width, t1->Height);
    SpriteTools::End();

    // Blur across, then down.
    Blur(t1, t2, Vector2{1.f / float(t2->Width), 0});
    // The second pass ends in t1, the texture the combine step draws.
    Blur(t2, t1, Vector2{0, 1.f / float(t1->Height)});

    // Combine with the scene and the light target.
    device.SetRenderTarget(goal);
    if (Effect* e = bloomCombineEffect) {
        pIntensity.In(*e).SetValue(bloomIntensity);
        pBaseIntensity.In(*e).SetValue(bloomBase);
        pBloomSat.In(*e).SetValue(bloomSat);
        pBaseSat.In(*e).SetValue(baseSat);
        pVignette.In(*e).SetValue(bloomVignette);
        pFloor.In(*e).SetValue(floorValue);
        pLightFac.In(*e).SetValue(lightFac);
        pLightBlue.In(*e).SetValue(lightBlue);
        pLightRed.In(*e).SetValue(lightRed);
        pLightThresh.In(*e).SetValue(lightThresh);
        pLightDesat.In(*e).SetValue(lightDesat);
        pDarkBlur.In(*e).SetValue(darkBlur);
    }
    device.Textures[1] = scene;
    device.Textures[2] = light;
    SpriteTools::BeginOpaque(bloomCombineEffect);
    DrawFull(t1, viewW, viewH);
    SpriteTools::End();
    // Unbound so that the scene and light targets can be rendered to again; a texture still bound
    // for reading conflicts with that.
    device.Textures[1] = nullptr;
    device.Textures[2] = nullptr;
}
