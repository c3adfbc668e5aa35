/*
 * Starts, saves and loads characters through NewGameManager on the sample content, and drives the
 * creation screens with key presses. Choices and the player's active challenges go into NewGame,
 * which equips the character and queues a save; loading goes the other way, from the roster's
 * slots back to the player. Storage runs on a worker thread, so a test waits for it before it
 * relies on a written or read slot. The closing tests need no running program and call the skin
 * map, name entry and roster text functions directly.
 */
#include "FrontEndFixture.h"
#include "menu/CharSaveList.h"

#include "world/character/Character.h"
#include "content/ClassCatalog.h"
#include "content/LootCatalog.h"
#include "content/SuppliesCatalog.h"
#include "menu/CharListLevel.h"
#include "menu/CreateCharacter.h"
#include "world/player/PlayerChallenges.h"
#include "menu/TitleScreens.h"
#include "content/SkinCatalog.h"
#include "world/player/PlayerSave.h"
#include "shell/NewGameManager.h"
#include "content/Catalogs.h"

namespace {

using NGM = NewGameManager;
using LC = LootCatalog;

struct NewGame : FrontEnd {
    // Looks items up by name, so the expectations do not depend on the order of the catalog.
    int Idx(int cat, const char* name) { return Catalogs::lootCatalog->GetLootIdx(cat, name); }
    // Starts a game for player 0 and returns its character. The challenge is not part of Choices:
    // it is set on the player beforehand, after a reset that keeps one Start's challenge from
    // reaching the next. A category of -1 means no challenge. Check the returned character before
    // calling Start again, which begins another game for the same player.
    Character& Start(int cls, int supplies, int challengeCat = -1, int challenge = -1) {
        Player& p = PlayerMgr::player[0];
        p.challenge.Reset();
        if (challengeCat >= 0) p.challenge.category[challengeCat]->activeChallenge = challenge;
        NGM::Choices ch;
        ch.startingClass = cls;
        ch.startingSupplies = supplies;
        ch.name = "Wren";
        NGM::NewGame(&p, ch);
        EXPECT_EQ(GSM::gameState, GSM::GAME_STATE_PLAYING);
        return *p.GetCharacter();
    }
};

TEST_F(NewGame, ClassKitOffHandWeaponsAndTheSave) {
    Character& c = Start(ClassCatalog::CLASS_HUNTER, SuppliesCatalog::SUPPLY_NONE);
    const CharEquipment& e = c.equipment;
    EXPECT_EQ(e.armor.catalogIdx, Idx(LC::CATEGORY_ARMOR, "hunter_armor"));
    EXPECT_EQ(e.loadout[0][0].catalogIdx, Idx(LC::CATEGORY_WEAPON, "whip"));
    // The crossbow is a weapon in the off hand: raised by 128.
    EXPECT_EQ(e.loadout[0][1].catalogIdx, Idx(LC::CATEGORY_WEAPON, "crossbow") + 128);
    EXPECT_EQ(PlayerMgr::player[0].stats.level, 3);
    EXPECT_EQ(PlayerMgr::player[0].name, "Wren");
    EXPECT_EQ(NGM::NEW_GAME_LOC.X, c.loc.X);
    // The save is queued at once.
    ASSERT_FALSE(StorageJobMgr::storageJob.empty());
    EXPECT_EQ(StorageJobMgr::storageJob.back()->job, StorageJob::JOB_WRITE_CHAR_SAVE);
}

// The naked challenge empties the four armour slots but leaves the paladin's mace; the pot
// challenge replaces both weapon sets but leaves the knight's armour.
TEST_F(NewGame, ChallengesOverrideTheKit) {
    const CharEquipment& naked =
        Start(ClassCatalog::CLASS_PALADIN, 0, PlayerChallenges::CATEGORY_ARMOR, ChallengeCatArmor::NAKED).equipment;
    // An index of -1 marks an empty slot.
    for (const auto* s : {&naked.helm, &naked.armor, &naked.gloves, &naked.boots}) EXPECT_EQ(s->catalogIdx, -1);
    EXPECT_EQ(naked.loadout[0][0].catalogIdx, Idx(LC::CATEGORY_WEAPON, "mace"));
    // The challenge also leaves a flag on the player, next to its effect on the kit.
    EXPECT_TRUE(PlayerMgr::player[0].HasFlag(PlayerChallenges::FlagFor(PlayerChallenges::CATEGORY_ARMOR, 0)));

    const CharEquipment& pot = Start(ClassCatalog::CLASS_KNIGHT, 0, PlayerChallenges::CATEGORY_LOADOUT,
                                     ChallengeCatLoadout::IRON_POT_ONLY).equipment;
    for (int set = 0; set < 2; set++) {
        EXPECT_EQ(pot.loadout[set][0].catalogIdx, Idx(LC::CATEGORY_WEAPON, "mace_pot"));
        EXPECT_EQ(pot.loadout[set][1].catalogIdx, -1);
        EXPECT_EQ(pot.loadout[set][2].catalogIdx, -1);
    }
    EXPECT_EQ(pot.armor.catalogIdx, Idx(LC::CATEGORY_ARMOR, "stag_armor"));
}

TEST_F(NewGame, SuppliesFillConsumablesAndARingGoesToTheFirstFreeRingSlot) {
    // The thief carries two consumables: shards go into the third slot.
    const CharEquipment& shards = Start(ClassCatalog::CLASS_THIEF, SuppliesCatalog::SUPPLY_HEALING_SHARDS).equipment;
    EXPECT_EQ(shards.consumable[2].catalogIdx, Idx(LC::CATEGORY_CONSUMABLE, "health_shard"));
    // The mage wears one ring: the supply ring takes the second, and no consumable gap is left.
    const CharEquipment& ring = Start(ClassCatalog::CLASS_MAGE, SuppliesCatalog::SUPPLY_ORUL_RING).equipment;
    // The kit's own ring is checked too, so a supply that overwrote it would fail here.
    EXPECT_EQ(ring.ring[0].catalogIdx, Idx(LC::CATEGORY_RING, "ring_mag_balance"));
    EXPECT_EQ(ring.ring[1].catalogIdx, Idx(LC::CATEGORY_RING, "ring_orul"));
    EXPECT_EQ(ring.consumable[0].catalogIdx, -1);
}

TEST_F(NewGame, CreationPickersRestoreOnCancelAndThePreviewWearsTheKit) {
    // An ASSERT inside ToCreation only leaves that helper. This wrapper ends the test as well, so
    // the keys below are not sent to the wrong screen.
    ASSERT_NO_FATAL_FAILURE(ToCreation("Kit"));
    auto* cc = Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    Frames(2);
    EXPECT_EQ(cc->preview.armor.catalogIdx, Idx(LC::CATEGORY_ARMOR, "stag_armor"));
    // Hair line: open, move twice, cancel: the hair and everything else are back.
    const int hair = cc->startingHair;
    // Two lines down from where the screen opens is the hair line.
    Key(Keys::Down);
    Key(Keys::Down);
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_SELECT_HAIR);
    Key(Keys::Right);
    Key(Keys::Right);
    // The picker writes its choice to the creation screen as it moves, so cancel has to put the
    // old value back, not merely close.
    EXPECT_EQ(cc->startingHair, hair + 2);
    Key(Keys::C);
    Settle();
    EXPECT_EQ(Menu().curLev, MenuMgr::LEVEL_CREATE_CHARACTER);
    EXPECT_EQ(cc->startingHair, hair);
    // The class picker previews as it moves.
    for (int i = 0; i < 6; i++) Key(Keys::Down);
    // The cursor was still on the hair line after the cancel; six more lines down is the class
    // line.
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_SELECT_CLASS);
    Key(Keys::Down);
    Key(Keys::Down);
    Frames(2);
    EXPECT_EQ(cc->preview.helm.catalogIdx, Idx(LC::CATEGORY_ARMOR, "paladin_helm"));
    Key(Keys::C);
    Settle();
    // The preview is rebuilt while frames run, not by the key press, so it gets two frames before
    // it is read.
    Frames(2);
    EXPECT_EQ(cc->startingClass, 0);
    // The knight's kit has no helm, so an empty slot shows that the paladin's helm has been taken
    // off again.
    EXPECT_EQ(cc->preview.helm.catalogIdx, -1);
}

TEST_F(NewGame, TheCreationScreenShowsEachClassKitInItsCells) {
    ASSERT_NO_FATAL_FAILURE(ToCreation("Cells"));
    auto* cc = Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    // A null item becomes a dash, so the table below writes an empty cell and a hidden item the
    // same way.
    auto name = [&](int cell) {
        const LootDef* d = cc->KitItem(cell);
        return d ? d->name : std::string("-");
    };
    struct Case {
        int cls;
        std::array<const char*, 8> cells;   // helm, armour, gloves, boots, main 0, off 0, main 1, off 1
    } cases[] = {
        // The knight's second sword is the first one: hidden.
        {0, {"-", "stag_armor", "stag_gloves", "stag_boots", "sword", "shield_banner", "-", "-"}},
        // A thief's hacking shield is not shown.
        {3, {"thief_helm", "thief_armor", "thief_gloves", "thief_boots", "dagger", "shield_wood", "-", "-"}},
        // An off-hand crossbow shows as the weapon it is.
        {7, {"hunter_helm", "hunter_armor", "hunter_gloves", "hunter_boots", "whip", "crossbow", "shortsword", "-"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.cls);
        cc->startingClass = t.cls;
        // Writing the class directly bypasses the picker, so the flag asks for the new kit and the
        // two frames let the screen build it.
        cc->needsEquipmentUpdate = true;
        Frames(2);
        for (int i = 0; i < 8; i++) EXPECT_EQ(name(i), t.cells[size_t(i)]) << "cell " << i;
    }
    // The cell count itself is one past the last cell and must give null.
    EXPECT_EQ(cc->KitItem(CreateCharacter::KIT_CELLS), nullptr);
}

TEST_F(NewGame, OneChallengePerCategory) {
    ASSERT_NO_FATAL_FAILURE(ToCreation("Ch"));
    auto* cc = Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    cc->selected = CreateCharacter::CHALLENGES;
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_CHALLENGE_OPTIONS);
    auto* ch = Menu().Get<SelectChallenge>(MenuMgr::LEVEL_CHALLENGE_OPTIONS);
    // The loadout category's first two entries in turn: only the last stays.
    int first = -1;
    // Finds the first row of the loadout category; itemCat holds the category of each row.
    for (size_t i = 0; i < ch->itemCat.size(); i++)
        if (ch->itemCat[i] == PlayerChallenges::CATEGORY_LOADOUT && first < 0) first = int(i);
    // Without such a row, first would stay -1 and be used as the selection.
    ASSERT_GE(first, 0);
    ch->selected = first;
    Key(Keys::Enter);
    ch->selected = first + 1;
    Key(Keys::Enter);
    // Active gives the position of the challenge within its category, or -1 for none: the second
    // row is 1, and it has replaced 0.
    EXPECT_EQ(Main().challenge.Active(PlayerChallenges::CATEGORY_LOADOUT), 1);
    Key(Keys::Enter);   // toggles it off again
    EXPECT_EQ(Main().challenge.Active(PlayerChallenges::CATEGORY_LOADOUT), -1);
}

TEST_F(NewGame, LoadingRestoresTheSavedCharacterWhereItRested) {
    Start(ClassCatalog::CLASS_KNIGHT, 0);
    Player& p = PlayerMgr::player[0];
    p.SetFlag("gate_one");
    p.respawnLoc = Vector2{900, 14800};
    // The save queued by NewGame was made before the flag and the respawn point were set, so the
    // character is written again.
    p.WriteCharSave(p.GetCharacter());
    WaitForStorage();
    // The wait before this puts the write ahead of the roster's new read; the wait after it lets
    // the read finish, so that the slot can be checked and loaded.
    CharSaveList::instance->Init(&p);
    WaitForStorage();
    ASSERT_TRUE(CharSaveList::instance->charSaveChar[p.dataIdx].exists);
    ASSERT_TRUE(NGM::LoadGame(&p, p.dataIdx));   // the world is read again first
    EXPECT_TRUE(p.HasFlag("gate_one"));
    // The character stands at the saved respawn point, 900 across, not where it stood when the
    // save was written.
    EXPECT_EQ(p.GetCharacter()->loc.X, 900);
    EXPECT_FALSE(NGM::LoadGame(&p, 9));   // an empty slot loads nothing
}

TEST_F(NewGame, ACoopJoinerGetsOneBell) {
    Start(ClassCatalog::CLASS_KNIGHT, 0);
    Player& main = PlayerMgr::player[0];
    Player& coop = PlayerMgr::player[1];
    // Inventory entries can be null, so each is tested before its name; a match adds one.
    auto bells = [&] {
        int n = 0;
        for (const auto& l : coop.playerInv.inventory) n += l && l->name == "coop_bell";
        return n;
    };
    auto save = std::make_shared<PlayerSave>();
    // The main player's own character, which has not joined anyone yet, serves as the joiner's
    // save.
    main.ToSave(*save, &main.GetCharacter()->equipment);
    CharSaveChar slot;
    slot.exists = true;
    slot.p = save;
    ASSERT_TRUE(NGM::AddCoopCharacter(&coop, slot));
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(coop.GetCharacter()->loc.X, main.GetCharacter()->loc.X);
    // The slot shares this record, so writing into it changes what the next join reads. Adding a
    // bell without looking for one would now give two.
    coop.ToSave(*save, &coop.GetCharacter()->equipment);   // now the saved one owns a bell
    ASSERT_TRUE(NGM::AddCoopCharacter(&coop, slot));
    EXPECT_EQ(bells(), 1);
}

TEST(SkinMap, DirectionsPickTheNearestOriginThatWay) {
    // There is no fixture here, so the catalog is filled by hand and reset at the end for the
    // tests that follow.
    SkinCatalog::Init();
    // From Askaria (233, 178): up on the map goes to a smaller y, never back to itself.
    const int up = SelectSkin::Step(SkinCatalog::SKIN_ASKARIAN, 0, 1);
    // The step's y is positive for up while map y grows downwards, so the result must have a
    // smaller y. The strict comparison also rules out staying on the same origin.
    EXPECT_LT(SkinCatalog::skin[up].mapVec.Y, SkinCatalog::skin[SkinCatalog::SKIN_ASKARIAN].mapVec.Y);
    const int left = SelectSkin::Step(SkinCatalog::SKIN_ASKARIAN, -1, 0);
    EXPECT_LT(SkinCatalog::skin[left].mapVec.X, SkinCatalog::skin[SkinCatalog::SKIN_ASKARIAN].mapVec.X);
    // With no direction the choice stays as it was.
    EXPECT_EQ(SelectSkin::Step(SkinCatalog::SKIN_ASKARIAN, 0, 0), SkinCatalog::SKIN_ASKARIAN);
    SkinCatalog::Reset();
}

TEST(NameEntry, SixteenCodePointsOnlyNameCharactersAndSafeBackspace) {
    // One update's worth: a key pressed since the last one, and the text typed.
    auto type = [](std::string name, Keys key, const std::string& typed) {
        // The previous state has no keys down, so the given key counts as newly pressed. The name
        // comes back as edited, with a marker added if enter was reported.
        KeyboardState prev, now;
        now.SetKey(key, true);
        bool enter = false;
        NameCharacter::UpdateName(name, typed, now, prev, enter);
        return name + (enter ? "<enter>" : "");
    };
    EXPECT_EQ(type("", Keys::Back, ""), "");
    EXPECT_EQ(type("ab", Keys::Back, ""), "a");
    EXPECT_EQ(type("", Keys::None, "a'- Z"), "a'- Z");
    // What shift makes of the quote and the minus, digits and other signs are not name letters.
    EXPECT_EQ(type("", Keys::None, "\"_9!"), "");
    // Text that arrives together with Enter is dropped: the c is not added.
    EXPECT_EQ(type("ab", Keys::Enter, "c"), "ab<enter>");
    // Sixteen letters are already full, so the q is refused.
    EXPECT_EQ(type("abcdefghijklmnop", Keys::Q, "q"), "abcdefghijklmnop");
    // A persona name in UTF-8: 16 code points is full, and backspace removes a whole one.
    const std::string wide = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                             "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";   // 15 x e-acute
    // Fifteen characters take 30 bytes here, yet one z still fits and the second does not: the
    // limit counts code points, not bytes.
    EXPECT_EQ(type(wide, Keys::Z, "zz"), wide + "z");
    EXPECT_EQ(type(wide, Keys::Back, ""), wide.substr(0, wide.size() - 2));
    // Bracketed tags in front of the name are removed, together with the space between them;
    // brackets at the end stay. Outside the fixture Main is the title screen's class, while inside
    // a FrontEnd test the same word finds the accessor for the main player.
    EXPECT_EQ(Main::DefaultName("[TAG] [x]Rook"), "Rook");
    EXPECT_EQ(Main::DefaultName("Rook[1]"), "Rook[1]");
}

// Ten letters are shown whole; with eleven, the first nine are kept and three dots follow. The
// first playthrough has no label, the next has no number, and a later one shows its count, as 3
// gives NG+3.
TEST(Roster, SlotTexts) {
    EXPECT_EQ(CharListLevel::ShortName("Abcdefghij"), "Abcdefghij");
    EXPECT_EQ(CharListLevel::ShortName("Abcdefghijk"), "Abcdefghi...");
    EXPECT_EQ(CharListLevel::PlaythroughLabel(0), "");
    EXPECT_EQ(CharListLevel::PlaythroughLabel(1), "NG+");
    EXPECT_EQ(CharListLevel::PlaythroughLabel(3), "NG+3");
}

}  // namespace
