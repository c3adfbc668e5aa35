/*
 * Gives tests a known world: a loot catalog built from a fixed item list, and a main player tied
 * to the hero in character slot 0. SetUp resets global managers, links player and character,
 * queues item definitions with Add and turns them into the global catalog with BuildCatalog;
 * TearDown takes the catalog away and resets the managers again. That state is static and outlives
 * a test, so a derived fixture that overrides SetUp or TearDown has to call the base version too,
 * the base SetUp first.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "world/character/CharMgr.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "content/Materials.h"
#include "content/Rings.h"
#include "content/SkillTree.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "world/player/LevelMgr.h"
#include "world/player/PlayClock.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "shell/StorageJobMgr.h"
#include "content/Catalogs.h"

// A small item catalog and the four player records in their start state;
// player 0 is the main player and owns the hero in character slot 0.
struct PlayerFixture : ::testing::Test {
    std::unique_ptr<LootCatalog> catalog;
    Player* p = nullptr;

    // The category is set before SizeForCategory, which takes no argument and so can go only by
    // the record's own fields. Callers write into values[] on the returned definition, so it has
    // to leave here already sized.
    static LootDef Item(int category, const std::string& name, int type = 0, int flags = 0) {
        LootDef d;
        d.name = name;
        d.category = category;
        d.type = type;
        d.flags = flags;
        d.upgradeFac = 1;
        d.SizeForCategory();
        for (auto& t : d.title) t = name;
        return d;
    }

    void Add(LootDef d) { defs.push_back(std::move(d)); }

    // Builds the catalog from the items added (through its own writer and reader).
    void BuildCatalog() {
        // Each definition goes to the end of its category's list, so the order of the Add calls
        // sets the positions: sword_fire enters category 0 at 0, sword at 1, greatsword at 2. The
        // hand-built record in SaveRecordTest.cpp equips catalog index 1, so new items belong
        // after the existing ones of their category.
        LootCatalog c;
        for (auto& d : defs) c.category[d.category].loot.push_back(d);
        RecordWriter w;
        c.Write(w);
        RecordReader r(w.Take(), "loot");
        catalog = std::make_unique<LootCatalog>();
        // A failed read leaves this method before the global pointer is set. GoogleTest then skips
        // the test body, because the fatal failure happened during SetUp.
        ASSERT_TRUE(catalog->Read(r)) << catalog->loadError;
        Catalogs::lootCatalog = catalog.get();
    }

    int Idx(int category, const std::string& name) { return catalog->GetLootIdx(category, name); }
    // The hero's equipment.
    static CharEquipment& Eq() { return CharMgr::character[0].equipment; }
    // The arguments stand in the order a save record stores a slot: catalog index, category,
    // inventory index. An empty slot holds -1 in all three.
    static CharEquipment::EquippedLoot Slot(int catalogIdx, int category, int invIdx) {
        CharEquipment::EquippedLoot s;
        s.catalogIdx = catalogIdx;
        s.category = category;
        s.invIdx = invIdx;
        return s;
    }

    void SetUp() override {
        GameStateManager::Reset();
        GameStateManager::mainPlayerIdx = 0;
        GameStateManager::coopPlayerIdx = -1;
        PlayClock::Reset();
        SkillTree::Reset();
        LevelMgr::Init();
        CharMgr::Reset();
        PlayerMgr::Reset();
        PlayerMgr::Init();
        p = &PlayerMgr::player[0];
        p->active = true;
        // The link has two ends, the character's playerIdx and the player's charIdx; both must be
        // 0 for player and hero to agree.
        CharMgr::character[0].exists = true;
        CharMgr::character[0].playerIdx = 0;
        p->charIdx = 0;
        Eq().Reset();

        LootDef fireSword = Item(0, "sword_fire", LootDef::WEAP_TYPE_SWORD, LootDef::WEAP_FLAG_FIRE);
        fireSword.values[LootDef::WEAP_ATTACK] = 40;
        Add(fireSword);
        LootDef sword = Item(0, "sword", LootDef::WEAP_TYPE_SWORD);
        sword.values[LootDef::WEAP_ATTACK] = 100;
        sword.values[LootDef::WEAP_SCALING_STR] = 1;
        Add(sword);
        LootDef great = Item(0, "greatsword", LootDef::WEAP_TYPE_GREATSWORD);
        great.values[LootDef::WEAP_REQ_PRIM] = 2;
        Add(great);
        LootDef kite = Item(1, "shield_kite", LootDef::SHIELD_TYPE_KITE);
        kite.values[LootDef::SHIELD_PHYS] = 90;
        kite.upgradeFac = 1.1f;
        Add(kite);
        Add(Item(1, "shield_1h", LootDef::SHIELD_TYPE_1H_HACK));
        LootDef mail = Item(2, "armor_mail", LootDef::ARMOR_TYPE_ARMOR);
        mail.values[LootDef::ARMOR_FIRE_DEFENSE] = 10;
        mail.values[LootDef::ARMOR_PHYS_DEFENSE] = 10;
        Add(mail);
        Add(Item(3, "ring_str", Rings::TYPE_RING, Rings::RING_STR));
        Add(Item(3, "ring_hp_mp", Rings::TYPE_RING, Rings::RING_HP_TO_MP));
        Add(Item(3, "ring_orul", Rings::TYPE_RING, Rings::RING_ORUL_FIND));
        Add(Item(3, "rune_dash", Rings::TYPE_RUNE, 1));
        Add(Item(4, "potion", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_POTION));
        Add(Item(4, "herbs", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_HEALING_HERBS));
        Add(Item(4, "icon_iron", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_ICON_IRON));
        Add(Item(4, "arrow", Consumables::TYPE_ARROW, Consumables::FLAGS_ARROW));
        Add(Item(4, "orul_pouch", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_ORUL_POUCH));
        // Thrown consumables.
        Add(Item(4, "firepot", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_FIREPOT));
        Add(Item(4, "grenado", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_GRENADA));
        Add(Item(4, "throw_p_dagger", Consumables::TYPE_QUICK_USE, Consumables::FLAG_POISON_DAGGER));
        Add(Item(4, "throw_potato", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_POTATO));
        Add(Item(4, "waterpot", Consumables::TYPE_QUICK_USE, Consumables::FLAG_WATERPOT));
        Add(Item(4, "blood_pot", Consumables::TYPE_QUICK_USE, Consumables::FLAGS_BLOOD_POT));
        Add(Item(5, "spell_fire", 0));
        Add(Item(6, "key_green"));
        Add(Item(7, "black_pearl", 0, Materials::FLAGS_BLACK_PEARL));
        Add(Item(7, "stone", 0, 0));
        BuildCatalog();
    }

    void TearDown() override {
        // Saves queued by the code under test are dropped unwritten.
        if (!StorageState::busy)
            StorageJobMgr::storageJob.clear();
        // The catalog belongs to this fixture object, which is destroyed after TearDown, so the
        // global pointer is cleared before it can dangle.
        Catalogs::lootCatalog = nullptr;
        PlayerMgr::Reset();
        CharMgr::Reset();
        SkillTree::Reset();
        PlayClock::Reset();
        GameStateManager::Reset();
    }

    // An item made from its key.
    static InvLoot Make(const std::string& key) {
        InvLoot l;
        l.InitFromName(key);
        return l;
    }

private:
    std::vector<LootDef> defs;
};
