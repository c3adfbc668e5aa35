/*
 * Gives combat tests a small world of their own: an item catalog, a few character kinds, and
 * emptied pools of characters, particles and players. TestLoot swaps its catalog into the global
 * pointer and puts the former one back when it is destroyed; CombatWorld holds a TestLoot and does
 * the same for the kinds. Both catalogs pass through their own writer and reader before they are
 * installed. Tests then put characters into pool slots with Place and adjust them. All this is
 * global state, so two worlds at once would reset each other's pools.
 */
#pragma once
#include <memory>
#include <string>

#include "content/Catalogs.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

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
    static constexpr int RING_PHYS = 0, CHARM_ATK = 1, RING_REFLECT = 2;
    // Consumables (ammunition).
    static constexpr int ARROWS = 0, BOLTS = 1, SHOT = 2, POTION = 3;
    // Magic.
    static constexpr int BOLT_SPELL = 0, HEAL_PRAYER = 1;

    std::unique_ptr<LootCatalog> catalog = std::make_unique<LootCatalog>();
    // Taken before the constructor body installs the test catalog, so the destructor puts back the
    // right one.
    LootCatalog* previous = Catalogs::lootCatalog;

    static LootDef Item(int category, const std::string& name, int type, int flags = 0) {
        LootDef d;
        d.name = name;
        d.category = category;
        d.type = type;
        d.flags = flags;
        // Comes after the category is set, since the sizing goes by it; the constructor writes
        // into values only once Item has returned.
        d.SizeForCategory();
        return d;
    }

    TestLoot() {
        // The order of the push_back calls must match the index constants above; an item put in
        // the middle shifts those after it.
        auto& w = catalog->category[LootCatalog::CATEGORY_WEAPON].loot;
        w.push_back(Item(0, "sword", LootDef::WEAP_TYPE_SWORD));
        w.back().values[LootDef::WEAP_ATTACK] = 40;
        w.back().values[LootDef::WEAP_SCALING_STR] = 1.0f;
        w.back().values[LootDef::WEAP_SCALING_DEX] = 0.5f;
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
        r.push_back(Item(3, "ring_reflect", 0, 37));
        auto& c = catalog->category[LootCatalog::CATEGORY_CONSUMABLE].loot;
        c.push_back(Item(4, "arrows", 1));
        c.push_back(Item(4, "bolts", 2));
        c.push_back(Item(4, "shot", 3));
        c.push_back(Item(4, "potion", 0));
        auto& m = catalog->category[LootCatalog::CATEGORY_MAGIC].loot;
        m.push_back(Item(5, "bolt_spell", 0, 0));
        m.push_back(Item(5, "heal_prayer", 1, 4));
        // Runs after the last item is added, since later ones would be missing from the name
        // index. The list references above are not used again, as reading may rebuild the lists.
        Reindex();
        Catalogs::lootCatalog = catalog.get();
    }
    ~TestLoot() { Catalogs::lootCatalog = previous; }

    // Runs the catalog through its own writer and reader so the name index is built.
    void Reindex() {
        RecordWriter out;
        catalog->Write(out);
        RecordReader in(out.Take(), "test-loot");
        catalog->Read(in);
    }

    // idx is the plain position in the list and is not bounds-checked, so an off-hand value such
    // as 128 + CROSSBOW must not be passed.
    LootDef& Def(int category, int idx) { return catalog->category[category].loot[idx]; }
};

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterCatalog.h"
#include "core/Rand.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"

// Character kinds made in the test, the item catalog above, an empty pool of
// characters and particles. Characters are placed straight into pool slots.
struct CombatWorld {
    static constexpr int HERO = 0, SOLDIER = 1, TROLL = 2, BOSS = 3;

    // Declared first, so the item catalog is in place while the constructor below runs and stays
    // until after the destructor body has reset the pools.
    TestLoot loot;
    std::unique_ptr<MonsterCatalog> kinds = std::make_unique<MonsterCatalog>();
    MonsterCatalog* previousKinds = Catalogs::monsterCatalog;

    CombatWorld() {
        Rand::Reset();
        DebugMgr::Reset();
        GameStateManager::Reset();
        CharMgr::Reset();
        PlayerMgr::Reset();
        PlayerMgr::Init();
        ParticleManager::ClearAll();
        ParticleCatalog::Init();
        MonsterDef hero;
        hero.name = "hero";
        hero.type = MonsterDef::TYPE_NPC;
        hero.hp = 100;
        hero.boxWidth = 60;
        hero.boxHeight = 160;
        MonsterDef soldier;
        soldier.name = "soldier";
        soldier.type = MonsterDef::TYPE_MONSTER;
        soldier.hp = 100;
        soldier.attack = 150;
        soldier.poiseAttack = 100;
        soldier.poise = 30;
        soldier.stamina = 50;
        soldier.boxWidth = 60;
        soldier.boxHeight = 160;
        soldier.blockDmgReduce = 60;
        soldier.blockMagReduce = 20;
        soldier.blockReduce = 25;
        // Troll and boss start as copies of the soldier, so block, poise and box values are
        // shared; the boss keeps attack 150 and the troll has 100.
        MonsterDef troll = soldier;
        troll.name = "troll";
        troll.attack = 100;
        troll.hp = 300;
        MonsterDef boss = soldier;
        boss.name = "boss";
        boss.hp = 1000;
        MonsterCatalog written;
        // HERO, SOLDIER, TROLL and BOSS are positions in this list, so its order must match them.
        written.catalog = {hero, soldier, troll, boss};
        RecordWriter w;
        written.Write(w);
        RecordReader r(w.Take(), "kinds");
        kinds->Read(r);
        Catalogs::monsterCatalog = kinds.get();
    }
    ~CombatWorld() {
        Catalogs::monsterCatalog = previousKinds;
        ParticleManager::ClearAll();
        CharMgr::Reset();
        GameStateManager::Reset();
        PlayerMgr::Reset();
    }

    // Gives the live definition, so a change touches every character of that kind and not just
    // one.
    MonsterDef& Kind(int k) { return kinds->catalog[k]; }

    // A live character of a kind in a pool slot, standing at loc.
    Character& Place(int slot, int kind, Vector2 loc, int team = Character::TEAM_BAD_GUYS) {
        Character& c = CharMgr::character[slot];
        // Init runs first and the lines after it overwrite its results, so a reused slot starts on
        // the ground, without gear or buffs. Flags a test needs, such as boss, go on after Place.
        c.Init(Kind(kind).name, loc, Character::FACE_LEFT, -1, team);
        c.exists = true;
        c.state = Character::STATE_GROUND;
        c.traj = Vector2();
        c.boss = false;
        c.equipment.Reset();
        c.equipment.active = false;
        c.buffs.Reset();
        c.etherealFrame = 0;
        c.update.hitSwipeCount = 0;
        c.keys.keyBlock = false;
        c.parryFrame = 0;
        // Health is the kind's plain value, not GetMaxHP, so co-op or new game plus does not raise
        // it here.
        c.hp = Kind(kind).hp;
        c.poise = Kind(kind).poise;
        c.stamina = Kind(kind).stamina;
        c.hpCapDmg = c.spCapDmg = 0;
        // Takes the slot into the range in use and never lowers it: slot 2 alone gives at least 3,
        // which also covers slots 0 and 1 where nothing was placed.
        CharMgr::maxChars = std::max(CharMgr::maxChars, slot + 1);
        return c;
    }

    static int Count(int list, int type) {
        int n = 0;
        for (const Particle& p : ParticleManager::particleList[list].particle)
            if (p.exists && p.type == type)
                ++n;
        return n;
    }
};
