#include "content/SuppliesCatalog.h"

#include "content/LocStrings.h"

void SuppliesCatalog::Init() {
    using L = LocStrings;
    supplies = {
        Supplies{L::GetLocString(L::STR_SUPPLIES_NONE), {}},
        Supplies{L::GetLocString(L::STR_SUPPLIES_RED_SHARDS), {"health_shard/10"}},
        Supplies{L::GetLocString(L::STR_SUPPLIES_STONE_SELLSWORD), {"statue_sellsword"}},
        Supplies{L::GetLocString(L::STR_SUPPLIES_AMBER_IDOL), {"amber_flame"}},
        Supplies{L::GetLocString(L::STR_SUPPLIES_GRASPING_RING), {"ring_orul"}},
        Supplies{L::GetLocString(L::STR_SUPPLIES_CRYSTAL_SPHERE), {"crystal_sphere"}},
    };
}
