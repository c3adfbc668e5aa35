#pragma once
#include <SDL.h>

#include "platform/Input.h"

// Turns SDL events into the platform's input states (keyboard with Windows
// virtual-key codes, mouse, hot-plugged game controllers and their rumble).
// Used only inside the sdl_gl backend. Main thread only.
namespace SdlInput {
void Init();
void Shutdown();
void HandleEvent(const SDL_Event& event);

// The game's key for an SDL scancode; Keys::None for a key the game has no code for.
Keys KeyFromScancode(SDL_Scancode code);

// When the window's pixels differ from the back buffer's (a scaled or
// letterboxed window), the video backend tells how to map them:
// back-buffer x = (window x - offsetX) * scaleX, the same for y.
void SetMouseTransform(float scaleX, float scaleY, float offsetX, float offsetY);

// Gives a joystick instance the lowest free pad slot, as a hot-plug event
// does; the controller may be null (input fed by hand). Returns the slot, the
// one it already has, or -1 when all four are taken.
int AttachPad(SDL_JoystickID id, SDL_GameController* controller);
// Frees the slot of a joystick instance (the pad reads disconnected).
void DetachPad(SDL_JoystickID id);
// The slot of a joystick instance, -1 when it has none.
int PadSlot(SDL_JoystickID id);
}
