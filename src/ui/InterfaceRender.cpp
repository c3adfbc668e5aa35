#include "ui/InterfaceRender.h"

#include "platform/Content.h"

bool InterfaceRender::Init(ContentManager* content) {
    interfaceTex = content->LoadTexture("gfx/interface");
    loaded = true;
    return true;
}

void InterfaceRender::Reset() {
    interfaceTex = nullptr;
    loaded = false;
}
