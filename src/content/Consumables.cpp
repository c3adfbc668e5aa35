/*
 * Fetches the index of the consumables' texture sheet and searches a catalog's consumable category
 * by flag.
 */
#include "content/Consumables.h"

#include "content/LootCatalog.h"
#include "gfx/Textures.h"

void Consumables::Init() { consumableTexIdx = Textures::GetTextureIdx("consumables"); }

int Consumables::GetFirstValueByFlag(const LootCatalog* catalog, int flag) {
    if (!catalog)
        return -1;
    int found = -1;
    // Runs to the end without a break, so a later duplicate replaces an earlier match.
    for (const LootDef& d : catalog->category[LootCatalog::CATEGORY_CONSUMABLE].loot)
        if (d.flags == flag)
            found = int(d.Value(0));
    return found;
}
