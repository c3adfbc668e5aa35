#include <gtest/gtest.h>

#include "gfx/Textures.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "platform/Content.h"
#include "support/SimHarness.h"
#include "content/Catalogs.h"

using namespace sim;

// The sample world, read as the game reads it, is inhabited once its
// entities are processed: the watch of the yard, a gated pair at the gate, a
// chest with its gifts, and three Aldrenes: the hall's, where a new game
// starts, held by the Three and showing their idol; the shore's; and a
// wayside shrine.
TEST(SampleLivingWorld, EntitiesAndAldrenes) {
    SimHarness::LoadContent();
    ContentManager content;
    ASSERT_TRUE(Textures::Init(&content));
    ASSERT_TRUE(MapMgr::LoadWorld());
    SimHarness h({3377, 4951}, 1);
    MapMgr::entityScript.clear();
    MapMgr::entityScriptsBuilt = false;
    h.ThePlayer().flags.clear();
    // The view is the hall's: what lies far from it waits in the reserve.
    MapMgr::reserveEntities.Clear();
    MapMgr::reserveEntities.pSX[0] = int(3377 / ReserveEntities::CHUNK_W);
    MapMgr::reserveEntities.pSY[0] = int(4951 / ReserveEntities::CHUNK_H);
    MapMgr::ProcessEntities();

    // The hall's, the two on the beach, and the Iron and Cleric shrines of the terrace.
    ASSERT_EQ(AldreneMgr::count, 5);
    const int hall = AldreneMgr::GetAldreneIn(h.Hero());
    ASSERT_GE(hall, 0) << "a new game starts in an Aldrene";
    EXPECT_EQ(AldreneMgr::aldrenes[hall].creed, 3);
    EXPECT_EQ(AldreneMgr::aldrenes[hall].imgIdx, 72) << "the statue is the Three's idol";
    EXPECT_TRUE(AldreneMgr::aldrenes[2].shrine);

    auto count = [](const std::string& kind) {
        int n = 0;
        for (int i = 0; i < CharMgr::maxChars; i++) {
            const Character& c = CharMgr::character[i];
            n += c.exists && c.mapIdx >= 0 && c.GetDef()->name == kind;
        }
        for (const ReserveChar& r : MapMgr::reserveEntities.reserveChar)
            n += r.exists && Catalogs::monsterCatalog->Get(r.monsterIdx)->name == kind;
        return n;
    };
    EXPECT_GE(count("soldier"), 3);
    EXPECT_GE(count("dog"), 2);
    EXPECT_EQ(count("knight"), 1);
    EXPECT_GE(count("bat"), 2);
    // Two more stand in the east wing: the wheel ledge's rune and the spell
    // chest; and in the gallery under it one in the works hall, with a co-op
    // bell, one of potions in each of the witches' and the beasts' halls, and
    // one by the ladder into the lich's hall; one of grenados and water pots
    // in the undercroft's den, and three in the undercroft's library, its
    // shelves of spells and prayers.
    ASSERT_EQ(count("chest"), 18);
    // The yard chest and the charm chest on the shore wait in the reserve with
    // their drops; in the fortress stand the hall chest of spare torches, a
    // dark offering, two spells, blood pots, a flintlock with its shot and
    // message bottles, the spell chest east of it with the chants, the
    // armoury's chest of a potion and arrows, and the chest of orul and gray
    // pearls for levelling among the armoury's guests; on the armoury's loft
    // the weapon rack.
    for (int i = 0; i < CharMgr::maxChars; i++) {
        const Character& c = CharMgr::character[i];
        // The east wing's and the gallery's below.
        if (!c.exists || c.GetDef()->name != "chest" || c.loc.X > 9000 || c.loc.Y > 9000) continue;
        EXPECT_LT(c.loc.Y, 10000);
        if (c.loc.Y < 4600)   // the weapon rack on the armoury's loft
            EXPECT_EQ(c.drops, (std::vector<std::string>{"dagger", "axe", "club", "spear_pitchfork", "lash",
                                                          "greatsword", "greataxe", "greathammer"}));
        else if (c.loc.X > 4250)   // the craftsmen's chest, the easternmost of the hall's
            EXPECT_EQ(c.drops, (std::vector<std::string>{"white_shard/5", "red_shard/3", "sword", "longsword",
                                                          "return_bell", "guide_horn", "statue_guide", "orul2/4"}));
        else if (c.loc.X > 3950)   // the spell chest, past the slope pair
            EXPECT_EQ(c.drops, (std::vector<std::string>{"spell_orbiters", "spell_satellite", "spell_turret",
                                                          "prayer_orbiters", "prayer_blade", "prayer_cone",
                                                          "spell_dragonfire"}));
        else if (c.loc.X > 3700)
            EXPECT_EQ(c.drops, (std::vector<std::string>{"torch_item/5", "buff_aldrdark", "spell_bolt", "spell_blood",
                                                          "blood_pot/3", "flintlock", "flint_shot/20", "halberd",
                                                          "msg_bottle/5"}));
        else if (c.loc.X > 2400)
            EXPECT_EQ(c.drops, (std::vector<std::string>{"orul2/6", "gray_pearl/2"}));
        else
            EXPECT_EQ(c.drops, (std::vector<std::string>{"potion", "arrow/5"}));
    }
    for (const ReserveChar& r : MapMgr::reserveEntities.reserveChar)
        if (r.exists && Catalogs::monsterCatalog->Get(r.monsterIdx)->name == "chest" && r.loc.X < 9000 &&
            r.loc.Y < 8000) {   // the gallery's lie below
            EXPECT_EQ(r.drops, (r.loc.X < 2000 ? std::vector<std::string>{"charm_edge"}
                                               : std::vector<std::string>{"potion", "orul2", "arrow/10"}));
        }

    // Opening the gate swaps its guard for a loose hound.
    const int soldiers = count("soldier"), dogs = count("dog");
    h.ThePlayer().SetFlag("gate_one");
    EXPECT_EQ(count("dog"), dogs + 1);
    int flagged = 0;
    for (int i = 0; i < CharMgr::maxChars; i++) flagged += CharMgr::character[i].flagForNPCRemoval;
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(count("soldier"), soldiers) << "the guard goes only once off screen";

    h.ThePlayer().flags.clear();
    MapMgr::reserveEntities.Clear();
    MapMgr::Reset();
    Textures::Reset();
}
