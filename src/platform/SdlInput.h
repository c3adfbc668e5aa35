#pragma once
#include <SDL.h>

// Turns SDL events into the platform's input states (keyboard with Windows
// virtual-key codes, mouse, hot-plugged game controllers and their rumble).
// Used only inside the sdl_gl backend.
namespace SdlInput {
void Init();
void Shutdown();
void HandleEvent(const SDL_Event& event);
}
