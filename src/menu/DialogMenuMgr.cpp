#include "menu/DialogMenuMgr.h"

void DialogMenuMgr::PrepareSkillTree(GraphicsDevice*, Player*) {}
