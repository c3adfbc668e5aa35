#include "menu/MenuMgr.h"

void MenuMgr::Update() {}
void MenuMgr::Draw(float, Rectangle) {}
void MenuMgr::DrawVersionInfo() {}
void MenuMgr::SetLevel(int screen, int mode, float frame) {
    level = screen;
    transitionMode = mode;
    transitionFrame = frame;
}
void MenuMgr::PrepareCreateCharacter(Player*, GraphicsDevice*) {}
