#include "content/Consumables.h"

#include "gfx/Textures.h"

void Consumables::Init() { consumableTexIdx = Textures::GetTextureIdx("consumables"); }
