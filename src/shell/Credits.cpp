#include "shell/Credits.h"
#include "core/DrawTrace.h"

#include "platform/Graphics.h"
#include "shell/Game1.h"

void Credits::Init() {}
void Credits::Reset() { frame = outFrame = 0; }
void Credits::Update() {}
void Credits::Draw(GraphicsDevice* device) {
    DrawTrace::Step("Credits.Draw");
    device->SetRenderTarget(nullptr);
    device->Clear(Color::Black());
}
