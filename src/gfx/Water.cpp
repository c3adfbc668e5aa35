#include "gfx/Water.h"
#include "core/DrawTrace.h"

#include "shell/Game1.h"
#include "shell/GameStateManager.h"
#include "shell/LogoRender.h"
#include "audio/Sound.h"

void Water::Init(ContentManager*) {}
void Water::CreateTarg() {}
void Water::Reset() {}
void Water::Update() { DrawTrace::Step("Water.Update"); }
void Water::Update(int, int, Map*, Player*) {
    // Behind the title this pass also keeps the title clock: it advances the
    // logo's animation and rings the loop sound every 4 s while the logo shows.
    int state = GameStateManager::gameState;
    if (state == GameStateManager::GAME_STATE_MENU || state == GameStateManager::GAME_STATE_MENU_INTRO) {
        float prev = LogoRender::frame;
        LogoRender::frame += Game1::frameTime;
        if (state == GameStateManager::GAME_STATE_MENU_INTRO && LogoRender::drawFrame > 1 &&
            static_cast<int>(prev / 4) != static_cast<int>(LogoRender::frame / 4))
            Sound::PlaySnd("omiloop");
    }
}
void Water::Prepare(RenderTarget2D*) { DrawTrace::Step("Water.Prepare"); }
void Water::Draw() { DrawTrace::Step("Water.Draw"); }
