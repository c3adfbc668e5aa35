#include "gfx/BloomComponent.h"
#include "core/DrawTrace.h"

#include "shell/Game1.h"
#include "gfx/SpriteTools.h"
#include "platform/Platform.h"

void BloomComponent::Init(ContentManager*) {}
void BloomComponent::CreateTargs() {}

// Until the bloom shaders arrive the scene is copied to the goal as it stands.
void BloomComponent::Draw(RenderTarget2D* goal, RenderTarget2D* scene, RenderTarget2D*) {
    DrawTrace::Step("BloomComponent.Draw");
    GraphicsDevice& device = Platform::Device();
    device.SetRenderTarget(goal);
    if (scene == nullptr) return;
    SpriteTools::BeginOpaque();
    SpriteTools::sprite->Draw(scene, Vector2{0, 0}, Color::White());
    SpriteTools::End();
}
