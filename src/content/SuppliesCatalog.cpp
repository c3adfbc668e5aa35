/*
 * Fills the shared table of starting gifts, pairing each shown name with its item keys.
 */
#include "content/SuppliesCatalog.h"

#include "content/LocStrings.h"

void SuppliesCatalog::Init() {
    // Rows follow the order of the SUPPLY_ constants that index them: the fifth row is
    // SUPPLY_ORUL_RING, 4.
    supplies = {
        Supplies{LocStrings::GetLocString(LocStrings::STR_SUPPLIES_NONE), {}},
        Supplies{LocStrings::GetLocString(LocStrings::STR_SUPPLIES_RED_SHARDS), {"health_shard/10"}},
        Supplies{LocStrings::GetLocString(LocStrings::STR_SUPPLIES_STONE_SELLSWORD), {"statue_sellsword"}},
        Supplies{LocStrings::GetLocString(LocStrings::STR_SUPPLIES_AMBER_IDOL), {"amber_flame"}},
        Supplies{LocStrings::GetLocString(LocStrings::STR_SUPPLIES_GRASPING_RING), {"ring_orul"}},
        Supplies{LocStrings::GetLocString(LocStrings::STR_SUPPLIES_CRYSTAL_SPHERE), {"crystal_sphere"}},
    };
}
