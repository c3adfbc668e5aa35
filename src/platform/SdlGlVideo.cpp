#include "platform/VideoBackend.h"

// The SDL2 + OpenGL 3.3 backend.
VideoBackend* CreateSdlGlVideo() { return nullptr; }
