#include "platform/AudioBackend.h"

// The OpenAL Soft backend.
AudioBackend* CreateOpenAlAudio() { return nullptr; }
