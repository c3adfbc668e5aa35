// The hero's sample definition holds every animation the stance tables can
// ask for with the weapons the hero can carry, in every grip and load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "world/character/AnimNameMap.h"
#include "content/CharDef.h"
#include "content/LootCatalog.h"
#include "content/MonsterDef.h"
#include "content/ScriptCommandParser.h"
#include "core/RecordReader.h"

namespace {

// Crosses the weapons named in the contract, plus bare hands, with both grips, both off-hand
// states and weight classes 0 to 4, maps twenty generic names through AnimNameMap and expects the
// skin definition to hold each result. The script commands are set up before the loot and the skin
// are read. A failed load ends the test at once, while a missing animation is just recorded, so
// one run lists them all.
TEST(SampleHero, EveryMappedNameOfItsWeaponsIsInItsDefinition) {
    ScriptCommandParser::Init();
    RecordReader loot = RecordReader::FromFile("Content/loot/data/loot.zlx", "loot/data/loot.zlx");
    LootCatalog items;
    ASSERT_TRUE(items.Read(loot)) << items.loadError;
    RecordReader skinFile = RecordReader::FromFile("Content/character/data/skin.zsx", "character/data/skin.zsx");
    CharDef skin;
    ASSERT_TRUE(skin.Read(skinFile)) << skinFile.Error();

    // The weapons the hero's contract names.
    std::vector<const LootDef*> weapons = {nullptr};   // bare hands
    std::ifstream contract(std::string(ALDRENE_SOURCE_DIR) + "/content-src/contract/hero.txt");
    ASSERT_TRUE(contract.good());
    std::string line;
    while (std::getline(contract, line)) {
        std::istringstream in(line);
        std::string kind, category, name;
        // A line with fewer than three words, or with other first words than item and weapon, is
        // passed over; words after the name are ignored.
        if (!(in >> kind >> category >> name) || kind != "item" || category != "weapon") continue;
        int idx = items.GetLootIdx(LootCatalog::CATEGORY_WEAPON, name);
        ASSERT_GE(idx, 0) << name;
        weapons.push_back(items.GetLoot(LootCatalog::CATEGORY_WEAPON, idx));
    }
    // The list begins with the null entry, so a size of 1 would mean the contract gave no weapon
    // and the loops tried bare hands alone.
    ASSERT_GT(weapons.size(), 1u);

    MonsterDef hero;
    hero.type = MonsterDef::TYPE_NPC;
    const char* generic[] = {"idle",     "run",      "runstart", "runend",  "blockin", "blockout", "block",
                             "blockadv", "blockret", "blockabs", "jump",    "fly",     "stagger",  "parry",
                             "attack",   "strong",   "fatk",     "fstrong", "execute", "roll"};
    for (const LootDef* w : weapons)
        for (bool twoHanded : {false, true})
            for (bool offOccupied : {false, true})
                for (int weight = 0; weight <= 4; weight++) {
                    // Each weapon gets 2 x 2 x 5 = 20 gear states, and so 20 x 20 = 400 lookups.
                    AnimNameMap::Gear g;
                    g.active = true;
                    g.weapon = w;
                    g.twoHanded = twoHanded;
                    g.offOccupied = offOccupied;
                    g.weightClass = weight;
                    for (const char* n : generic) {
                        std::string mapped = AnimNameMap::MapName(hero, g, n).name;
                        // Bare hands are a null pointer, so the message must not read a name from
                        // it.
                        EXPECT_TRUE(skin.GetHasAnimation(mapped))
                            << n << " -> " << mapped << " (weapon " << (w ? w->name : "none") << ")";
                    }
                }
    ScriptCommandParser::Reset();
}

}  // namespace
