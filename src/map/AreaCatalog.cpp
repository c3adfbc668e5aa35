#include "map/AreaCatalog.h"

void AreaCatalog::Init() {}
int AreaCatalog::GetAreaIndexFromSpriteFlags(int) { return 0; }
