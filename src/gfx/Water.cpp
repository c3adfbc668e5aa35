#include "gfx/Water.h"

#include <algorithm>
#include <cmath>

#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "core/GameClock.h"

namespace {

EffectParameterRef pHorizon("horizon"), pDelta("delta"), pTheta("theta");

}  // namespace

void Water::Init(ContentManager* content) {
    if (content == nullptr) return;
    waterEffect = content->LoadEffect("fx/water");
    waterTex = content->LoadTexture("gfx/water");
}

void Water::CreateTarg() {
    const int w = std::max(1, int(ScrollManager::screenSize.X) / 2), h = std::max(1, int(ScrollManager::screenSize.Y) / 2);
    waterTarg = std::make_unique<RenderTarget2D>(w, h);
}

void Water::ReleaseTarg() { waterTarg.reset(); }

void Water::Reset() {
    waterEffect = nullptr;
    waterTex = nullptr;
    waterLev = 3500;
    waterX = 0;
    waterDelta = waterTheta = 0;
}

void Water::Update() {
    DrawTrace::Step("Water.Update");
    const float ft = GameClock::frameTime;
    waterDelta += ft * 0.095f;
    waterTheta += ft * 0.075f;
    if (waterDelta > 1) waterDelta -= 1;
    if (waterTheta > 1) waterTheta -= 1;
}

float Water::ScreenY() {
    if (waterLev < 0) return -1;
    return ScrollManager::GetScreenLocCanned(Vector2{0, waterLev}, ScrollManager::DEPTH_ONE).Y;
}

void Water::Prepare(RenderTarget2D* scene) {
    DrawTrace::Step("Water.Prepare");
    RenderTarget2D* t = waterTarg.get();
    if (waterLev < 0 || scene == nullptr || t == nullptr || SpriteTools::sprite == nullptr) return;
    GraphicsDevice& device = Platform::Device();
    device.SamplerStates[1] = SamplerState::LinearWrap;
    device.SetRenderTarget(t);
    device.Clear(Color::Transparent());
    const Vector2 view = ScrollManager::screenSize;
    device.Textures[1] = waterTex;
    if (Effect* e = waterEffect) {
        pHorizon.In(*e).SetValue(ScreenY() / std::max(1.f, view.Y));
        pDelta.In(*e).SetValue(6.28f - waterDelta);
        pTheta.In(*e).SetValue(6.28f - waterTheta);
        SpriteTools::BeginOpaque(e);
    } else {
        SpriteTools::BeginAlpha();
    }
    const Rectangle src{0, 0, int(view.X), int(view.Y)};
    SpriteTools::sprite->Draw(scene, Rectangle{0, 0, t->Width, t->Height}, &src, Color::White());
    SpriteTools::End();
    device.Textures[1] = nullptr;
    device.SamplerStates[1] = SamplerState::LinearClamp;
}

void Water::Draw() {
    DrawTrace::Step("Water.Draw");
    RenderTarget2D* t = waterTarg.get();
    if (waterLev < 0 || t == nullptr || SpriteTools::sprite == nullptr) return;
    const Vector2 view = ScrollManager::screenSize;
    const float y = ScreenY();
    if (y >= view.Y) return;
    SpriteTools::BeginAlpha();
    SpriteTools::sprite->Draw(t, Rectangle{0, int(y), int(view.X), int(view.Y)}, Color::White());
    SpriteTools::End();
}
