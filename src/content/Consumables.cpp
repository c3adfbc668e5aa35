#include "content/Consumables.h"

#include "shell/Textures.h"

void Consumables::Init() { consumableTexIdx = Textures::GetTextureIdx("consumables"); }
