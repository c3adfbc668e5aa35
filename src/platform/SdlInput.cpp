#include "platform/SdlInput.h"

void SdlInput::Init() {}
void SdlInput::Shutdown() {}
void SdlInput::HandleEvent(const SDL_Event&) {}
