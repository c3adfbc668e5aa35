/*
 * Builds a small loot catalog in memory and puts it in place of the game's global one for as long
 * as the object lives. The constructor appends items to each category's list, sends the catalog
 * through its writer and reader, then points Game1::lootCatalog at it; the destructor puts the
 * earlier pointer back. The index constants are positions in those lists, so the order of the
 * pushes has to match them.
 */
#pragma once
#include <memory>
#include <string>

#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "shell/Game1.h"

// A small item catalog made in the test and installed as the game's catalog
// for the test's lifetime. Items are addressed by the indices below.
struct TestLoot {
    // Weapons.
    static constexpr int SWORD = 0, BOW = 1, STAFF = 2, CROSSBOW = 3, WAND = 4, GUNBLADE = 5, MACE_POT = 6, TORCH = 7,
                         FLINTLOCK = 8;
    // Shields.
    static constexpr int KITE = 0, HACK = 1;
    // Armour.
    static constexpr int HELM = 0, MAIL = 1, GLOVES = 2, BOOTS = 3;
    // Rings and charms.
    static constexpr int RING_PHYS = 0, CHARM_ATK = 1;
    // Consumables (ammunition).
    static constexpr int ARROWS = 0, BOLTS = 1, SHOT = 2, POTION = 3;
    // Magic.
    static constexpr int BOLT_SPELL = 0, HEAL_PRAYER = 1;

    std::unique_ptr<LootCatalog> catalog = std::make_unique<LootCatalog>();
    // Saved during member initialisation, before the constructor body replaces the global. Two of
    // these alive at once must end in reverse order, or the global is left on a destroyed catalog.
    LootCatalog* previous = Game1::lootCatalog;

    // SizeForCategory takes no argument, so the fields it can go by have to be set before it runs.
    static LootDef Item(int category, const std::string& name, int type, int flags = 0) {
        LootDef d;
        d.name = name;
        d.category = category;
        d.type = type;
        d.flags = flags;
        d.SizeForCategory();
        return d;
    }

    TestLoot() {
        // A new item goes at the end: inserting one before "bow" would shift BOW from 1 to 2.
        auto& w = catalog->category[LootCatalog::CATEGORY_WEAPON].loot;
        w.push_back(Item(0, "sword", LootDef::WEAP_TYPE_SWORD));
        w.push_back(Item(0, "bow", LootDef::WEAP_TYPE_BOW));
        w.push_back(Item(0, "staff", LootDef::WEAP_TYPE_STAFF));
        w.push_back(Item(0, "crossbow", LootDef::WEAP_TYPE_CROSSBOW));
        w.push_back(Item(0, "wand", LootDef::WEAP_TYPE_WAND));
        w.push_back(Item(0, "gunblade", LootDef::WEAP_TYPE_GUNBLADE));
        w.push_back(Item(0, "mace_pot", LootDef::WEAP_TYPE_HAMMER));
        w.push_back(Item(0, "torch", LootDef::WEAP_TYPE_TORCH));
        w.push_back(Item(0, "flintlock", LootDef::WEAP_TYPE_FLINTLOCK));
        auto& s = catalog->category[LootCatalog::CATEGORY_SHIELD].loot;
        s.push_back(Item(1, "kite", LootDef::SHIELD_TYPE_KITE));
        s.push_back(Item(1, "hackshield", LootDef::SHIELD_TYPE_1H_HACK));
        auto& a = catalog->category[LootCatalog::CATEGORY_ARMOR].loot;
        a.push_back(Item(2, "helm", LootDef::ARMOR_TYPE_HELM));
        a.push_back(Item(2, "mail", LootDef::ARMOR_TYPE_ARMOR));
        a.push_back(Item(2, "gloves", LootDef::ARMOR_TYPE_GLOVES));
        a.push_back(Item(2, "boots", LootDef::ARMOR_TYPE_BOOTS));
        auto& r = catalog->category[LootCatalog::CATEGORY_RING].loot;
        r.push_back(Item(3, "ring_phys", 0, 0));
        r.push_back(Item(3, "charm_atk", 1, 0));
        auto& c = catalog->category[LootCatalog::CATEGORY_CONSUMABLE].loot;
        // For ammunition the type is not the index: arrows sit at index ARROWS = 0 but have type
        // 1.
        c.push_back(Item(4, "arrows", 1));
        c.push_back(Item(4, "bolts", 2));
        c.push_back(Item(4, "shot", 3));
        c.push_back(Item(4, "potion", 0));
        auto& m = catalog->category[LootCatalog::CATEGORY_MAGIC].loot;
        m.push_back(Item(5, "bolt_spell", 0, 0));
        m.push_back(Item(5, "heal_prayer", 1, 4));
        Reindex();
        Game1::lootCatalog = catalog.get();
    }
    ~TestLoot() { Game1::lootCatalog = previous; }

    // Runs the catalog through its own writer and reader so the name index is built.
    void Reindex() {
        // Reads back into the same catalog object, so its address holds, but references to items
        // taken earlier must not be used afterwards.
        RecordWriter out;
        catalog->Write(out);
        RecordReader in(out.Take(), "test-loot");
        catalog->Read(in);
    }

    // Returns the live item without a range check; a change made through it shows in the installed
    // catalog.
    LootDef& Def(int category, int idx) { return catalog->category[category].loot[idx]; }
};
