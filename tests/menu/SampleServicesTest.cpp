// The residents, strangers and skiffs of the sample world, played through the
// whole game on the null backend with the keyboard: a skiff sailed to the far
// strand and back, a rune and a creed icon given in talk, and the residents'
// services used.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <set>
#include <filesystem>

#include "core/GameConsole.h"
#include "world/character/CharMgr.h"
#include "world/map/NPCMgr.h"
#include "content/DialogMgr.h"
#include "content/MonsterDef.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "menu/DialogMenuMgr.h"
#include "menu/FastTravel.h"
#include "menu/HireMenu.h"
#include "world/player/HUD.h"
#include "menu/IconMain.h"
#include "menu/IconOffer.h"
#include "menu/Storefront.h"
#include "menu/Upgrades.h"
#include "menu/WorkMenu.h"
#include "world/game/GameStateManager.h"
#include "world/player/SaveSlotFile.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "support/SampleWorldFixture.h"
#include "support/ScenarioFixture.h"
#include "shell/StorageJobMgr.h"
#include "content/Catalogs.h"

namespace {

class SampleServices : public fixture::SampleGameTest {
protected:
    void SetUp() override { StartNewGame(); }
    static Player& P() { return PlayerMgr::player[0]; }
    static void Tap(Keys k, int after = 20) {
        InputState::keyboard.SetKey(k, true);
        Frames(6);
        InputState::keyboard.SetKey(k, false);
        Frames(after);
    }
    // Puts the hero down at a point of the world (a trip the test skips) and lets it land.
    void Place(Vector2 at) {
        hero->loc = at;
        hero->traj = {};
        hero->platform = -1;
        P().camMgr.SnapTo(*hero, 16);
        Frames(60);
    }
    static Character* Kind(const std::string& kind) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == kind) return &c;
        return nullptr;
    }
    // Runs to x and turns to face the given way.
    void Approach(float x, bool faceRight) {
        RunTo(x);
        for (int i = 0; i < 4 && (hero->face == Character::FACE_RIGHT) != faceRight; i++)
            Tap(faceRight ? Keys::D : Keys::A, 2);
    }
    // Steps up beside an NPC (the walk there skipped), faces it and talks.
    void TalkTo(Character* npc) {
        ASSERT_NE(npc, nullptr);
        // From the side away from the Aldrene's statue, so that nothing else is faced.
        // (a resident not yet at its stall, from the side inside the Aldrene).
        const Aldrene* a = AldreneMgr::Get(npc->aldreneIdx);
        bool fromLeft = a ? npc->loc.X < a->loc.X : true;
        if (a && (npc->loc.X - 80 < 64.f * a->left || npc->loc.X + 80 >= 64.f * (a->right + 1))) fromLeft = !fromLeft;
        for (int i = 0; i < 3 && !P().dialog.active; i++) {
            const int deck = hero->platform;
            Place({npc->loc.X + (fromLeft ? -80.f : 80.f), npc->loc.Y});
            if (deck >= 0 && deck == npc->platform) hero->platform = deck;   // both aboard one skiff
            hero->face = fromLeft ? Character::FACE_RIGHT : Character::FACE_LEFT;
            Tap(Keys::C, 10);
        }
        ASSERT_TRUE(P().dialog.active) << npc->GetDef()->name << " at " << npc->loc.X << "; hero at " << hero->loc.X;
    }
    // Skips pages with the jump key until a question opens (or the talk ends).
    void UntilQuestion() {
        for (int i = 0; i < 12 && P().dialog.active && !(P().dialogMenu.active &&
                                                        P().dialogMenu.curLev == DialogMenuMgr::LEVEL_NPC_QUESTION);
             i++)
            Tap(Keys::Space, 30);
    }
    // Picks the answer at the index.
    void Answer(int idx) {
        UntilQuestion();
        ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION);
        Frames(30);   // the question fades in
        for (int i = 0; i < idx; i++) Tap(Keys::Down);
        Tap(Keys::Space, 40);
    }
    // Pages until the talk is over.
    void UntilClosed() {
        for (int i = 0; i < 12 && P().dialog.active && !P().dialogMenu.active; i++) Tap(Keys::Space, 30);
    }
    static int Held(const std::string& name) {
        int n = 0;
        for (const auto& s : P().playerInv.inventory)
            if (s && s->name == name) n += s->count;
        return n;
    }
    static void Give(const std::string& name) { ASSERT_GE(P().AddInvItem(name), 0) << name; }
    // The resident of a type in an Aldrene's stalls, once it has walked in
    // from the Aldrene's edge to its stall (nullptr when it never does).
    static Character* Resident(const Aldrene& a, int type) {
        for (int s = 0; s < Aldrene::BASE_CHARS; s++) {
            if (a.merchant[size_t(s)] != type) continue;
            for (int i = 0; i < 120; i++) {
                Character* r = CharMgr::Get(a.aldreneChar[size_t(s)].charIdx);
                if (r && r->exists && std::fabs(r->loc.X - a.GetPilgrimLoc(s).X) < 40 && r->state == Character::STATE_GROUND)
                    return r;
                Frames(10);
            }
            return CharMgr::Get(a.aldreneChar[size_t(s)].charIdx);
        }
        return nullptr;
    }
    // Kneels at the statue of the Aldrene the hero stands in: the statue menu.
    void Kneel(const Aldrene& a) {
        Place({a.loc.X - 40, 32.f * (a.bottom + 1)});
        hero->face = Character::FACE_RIGHT;
        for (int i = 0; i < 20 && hero->anim.animName != "idle"; i++) Frames(10);
        Tap(Keys::C, 60);
        ASSERT_TRUE(P().dialogMenu.active);
        ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_ICON_MAIN);
    }
    // Picks the statue menu's entry that does `action`.
    void Choose(int action) {
        auto* menu = P().dialogMenu.Get<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN);
        int at = -1;
        for (size_t i = 0; i < menu->item.size(); ++i)
            if (menu->Action(menu->item[i].idx) == action) at = int(i);
        ASSERT_GE(at, 0) << action;
        for (int i = 0; i < 6 && menu->selected != at; ++i) Tap(Keys::Down);
        ASSERT_EQ(menu->selected, at);
        Tap(Keys::Space, 40);
    }
    static MapPlatform* Skiff(int type) {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++)
            if (MapMgr::entityMgr.platform[size_t(i)].type == type) return &MapMgr::entityMgr.platform[size_t(i)];
        return nullptr;
    }
    // Frames until the hero has come ashore off the skiff, at most a minute and a half.
    void SailUntilAshore(const MapPlatform& boat) {
        for (int i = 0; i < 60 * 90 && boat.active; i++) Frames(1);
    }
};

// The boatman at the harbour tunnel's end rides his skiff; asked to sail, it
// casts off with the hero aboard, and the hero comes ashore on the far strand
// behind the veil, the skiff back home and still. The strand's boatman brings
// the hero back to the grotto under the cave.
TEST_F(SampleServices, TheSkiffsCrossToTheFarStrandAndBack) {
    MapPlatform* east = Skiff(MapPlatform::TYPE_SKIFF_RIGHT);
    MapPlatform* west = Skiff(MapPlatform::TYPE_SKIFF_LEFT);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    // From the dock the hero walks off into the pool and lands on the skiff.
    const auto dock = SampleWorldFixture::FindPlace("harbour_dock");
    Place({dock.x * 64.f + 200, (dock.Bottom() + 1) * 32.f});
    Character* boatman = Kind("boatman");
    ASSERT_NE(boatman, nullptr);
    EXPECT_EQ(boatman->platform, east->ID) << "the boatman rides his skiff";
    EXPECT_FLOAT_EQ(boatman->loc.X, east->segLoc.X - 100);
    RunTo(east->segLoc.X - 250);
    ASSERT_EQ(hero->platform, east->ID);
    TalkTo(boatman);
    Answer(0);   // "Take me across."
    UntilClosed();
    ASSERT_TRUE(east->active) << "the skiff casts off";
    EXPECT_FALSE(P().dialog.active);
    SailUntilAshore(*east);
    EXPECT_FALSE(east->active);
    EXPECT_EQ(east->segLoc, east->origLoc) << "the skiff went home";
    EXPECT_EQ(hero->platform, -1);
    EXPECT_NEAR(hero->loc.X, MapPlatform::RIGHT_SHORE.X, 1);
    EXPECT_NEAR(hero->loc.Y, 28864, 1) << "on the strand's floor";
    EXPECT_GT(P().camMgr.boatInFrame, 0.5f) << "the veil lifts";
    Frames(120);
    EXPECT_NEAR(hero->loc.Y, 28864, 1) << "and stays there";
    EXPECT_FALSE(east->active);

    // Back: aboard the strand's skiff, its boatman casts off west.
    Character* back = Kind("rightboatman");
    ASSERT_NE(back, nullptr);
    RunTo(west->segLoc.X + 200);
    ASSERT_EQ(hero->platform, west->ID);
    TalkTo(back);
    Answer(0);
    UntilClosed();
    ASSERT_TRUE(west->active);
    GameConsole::StartCapture();
    SailUntilAshore(*west);
    const std::string log = GameConsole::StopCapture();
    EXPECT_EQ(log, "") << "the landing lies inside the world as it stands";
    EXPECT_EQ(west->segLoc, west->origLoc);
    Frames(60);
    const auto grotto = SampleWorldFixture::FindPlace("harbour_grotto");
    EXPECT_GE(hero->loc.X, grotto.x * 64.f) << "in the grotto under the cave";
    EXPECT_LT(hero->loc.X, (grotto.Right() + 1) * 64.f);
    EXPECT_NEAR(hero->loc.Y, (grotto.Bottom() + 1) * 32.f, 1) << "on its floor";
}

// The Iron's Aldrene on the terrace: its alchemist turns a sword into a
// longsword for a red shard, a white shard and orul; its sellsword hires a
// companion whom a second pad brings in, and the old man greets the pair each
// in turn.
TEST_F(SampleServices, TheAlchemistTransmutesAndTheSellswordHiresASecondPad) {
    const Aldrene& iron = AldreneMgr::aldrenes[3];
    ASSERT_EQ(iron.creed, 1);
    Place({iron.loc.X - 100, 12800});
    Character* chemist = Resident(iron, Aldrene::MERCHANT_ALCHEMIST);
    ASSERT_NE(chemist, nullptr);
    EXPECT_EQ(chemist->GetDef()->name, "chemist");
    for (const char* item : {"sword", "red_shard", "white_shard"}) Give(item);
    P().orul = 600;
    const int swords = Held("sword"), longswords = Held("longsword");

    TalkTo(chemist);
    Answer(0);   // "Transmute something."
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_UPGRADES);
    auto* u = P().dialogMenu.Get<Upgrades>(DialogMenuMgr::LEVEL_UPGRADES);
    int sword = -1;
    for (size_t i = 0; i < u->invLoot.size(); i++)
        if (u->invLoot[i].name == "sword") sword = int(i);
    ASSERT_GE(sword, 0);
    for (int i = 0; i < 8 && u->selItem != sword; i++) Tap(Keys::Right);
    Tap(Keys::Space, 30);   // its page
    Tap(Keys::Space, 40);   // transmute
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_ACCEPT_TRANSMUTATION);
    Tap(Keys::Space, 60);   // yes
    EXPECT_EQ(Held("sword"), swords - 1);
    EXPECT_EQ(Held("longsword"), longswords + 1);
    EXPECT_EQ(Held("red_shard"), 0);
    EXPECT_EQ(P().orul, 0);
    for (int i = 0; i < 10 && P().dialogMenu.curLev != DialogMenuMgr::LEVEL_NPC_QUESTION; i++) Tap(Keys::Escape, 40);
    Answer(1);   // "Farewell."
    UntilClosed();

    // The sellsword: the host asks, a second pad presses A and picks a saved
    // character (the host's own slot cannot be hired).
    WaitForStorage();   // the new game's first save is on disk
    const std::string own = SaveSlotFile::SlotPath(P().dataIdx);
    const int other = P().dataIdx == 9 ? 8 : 9;
    std::filesystem::copy_file(own, SaveSlotFile::SlotPath(other), std::filesystem::copy_options::overwrite_existing);
    Character* sellsword = Resident(iron, Aldrene::MERCHANT_SELLSWORD);
    ASSERT_NE(sellsword, nullptr);
    TalkTo(sellsword);
    Answer(0);   // "Find me a companion."
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_HIRE);
    InputState::pads[1].IsConnected = true;
    auto pad = [](int button, int after = 30) {
        InputState::PadButtonEvent(1, button, true);
        Frames(6);
        InputState::PadButtonEvent(1, button, false);
        Frames(after);
    };
    pad(InputState::PAD_A, 90);
    ASSERT_EQ(GameStateManager::coopPlayerIdx, 1);
    Player& partner = PlayerMgr::player[1];
    auto* hire = P().dialogMenu.Get<HireMenu>(DialogMenuMgr::LEVEL_HIRE);
    // The saves are read on the storage thread.
    for (int i = 0; i < 1000 && hire->charSaveList.readPending; i++) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(hire->charSaveList.readPending);
    ASSERT_TRUE(hire->charSaveList.charSaveChar[size_t(other)].exists);
    Frames(40);
    for (int i = 0; i < 10 && PlayerMgr::player[1].GetCharacter() == nullptr; i++) {
        // Down to the copied slot, then A.
        for (int k = 0; k < other; k++) pad(InputState::PAD_DPAD_DOWN, 4);
        pad(InputState::PAD_A, 60);
    }
    ASSERT_NE(partner.GetCharacter(), nullptr) << "the companion joins";
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_NPC_QUESTION) << "and the talk resumes";
    Answer(1);
    UntilClosed();
    EXPECT_FALSE(P().dialog.active);

    // The old man in the armoury greets the host as one of a pair.
    partner.GetCharacter()->loc = {2100, 4960};
    Place({2150, 4960});
    Character* oldman = Kind("oldman");
    TalkTo(oldman);
    const NPCDialog& tree = Catalogs::dialog->dialogList[size_t(P().dialog.dialogCatIdx)];
    EXPECT_EQ(tree.nodeList[size_t(P().dialog.dialogCatNodeIdx)].name, "cooptalk");
    UntilClosed();
    // The companion steps up to him with the second pad and presses B (use):
    // he greets the sword for hire.
    Character* mate = partner.GetCharacter();
    for (int i = 0; i < 3 && !partner.dialog.active; i++) {
        mate->loc = {oldman->loc.X - 80, oldman->loc.Y};
        mate->traj = {};
        mate->face = Character::FACE_RIGHT;
        Frames(30);
        pad(InputState::PAD_B, 10);
    }
    ASSERT_TRUE(partner.dialog.active) << "the companion talks to the old man";
    const NPCDialog& mateTree = Catalogs::dialog->dialogList[size_t(partner.dialog.dialogCatIdx)];
    EXPECT_EQ(mateTree.nodeList[size_t(partner.dialog.dialogCatNodeIdx)].name, "coop2talk");
    for (int i = 0; i < 12 && partner.dialog.active; i++) pad(InputState::PAD_A, 30);
    EXPECT_FALSE(partner.dialog.active);

    // The companion leaves again: the next game is played alone.
    partner.GetCharacter()->exists = false;
    hire->Leave();
    ASSERT_EQ(GameStateManager::coopPlayerIdx, -1);
}

// The Cleric's Aldrene on the terrace: its oath, the leader's work turned in
// (so the merchant's rank-gated flask is sold), a guide seated by the
// statuette, who leads to the Iron's Aldrene once it was rested at, and the
// horn that calls back to an Aldrene with a guide.
TEST_F(SampleServices, TheLeadersWorkRaisesTheRankAndTheGuideAndHornTravel) {
    const Aldrene& cleric = AldreneMgr::aldrenes[4];   // the Cleric's
    const Aldrene& iron = AldreneMgr::aldrenes[3];
    ASSERT_EQ(cleric.creed, 2);
    for (const char* item : {"white_shard", "white_shard", "red_shard", "statue_guide", "guide_horn"}) Give(item);

    Place({cleric.loc.X - 100, 12800});
    Kneel(cleric);
    Choose(IconMain::ACTION_OATH);
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_JOIN_CREED_YOU_SURE);
    Tap(Keys::Space, 40);
    ASSERT_EQ(P().creedLevel[2], 1);
    Choose(IconMain::ACTION_OFFERING);
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_ICON_OFFER);
    auto* offer = P().dialogMenu.Get<IconOffer>(DialogMenuMgr::LEVEL_ICON_OFFER);
    ASSERT_EQ(offer->invLoot.size(), 1u);
    Tap(Keys::Space, 40);
    EXPECT_EQ(Held("statue_guide"), 0);
    EXPECT_EQ(P().aldrenePilgrim[4][0] + P().aldrenePilgrim[4][1] + P().aldrenePilgrim[4][2] +
                  P().aldrenePilgrim[4][3],
              Aldrene::MERCHANT_PRIEST + Aldrene::MERCHANT_MERCHANT + Aldrene::MERCHANT_LEADER + Aldrene::MERCHANT_GUIDE);
    Tap(Keys::Escape, 30);
    Tap(Keys::Escape, 60);
    ASSERT_FALSE(P().dialog.active);

    // The leader's two works: two white shards, then a red one.
    Character* leader = Resident(cleric, Aldrene::MERCHANT_LEADER);
    ASSERT_NE(leader, nullptr);
    TalkTo(leader);
    Answer(0);   // "What work is there?"
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_WORK);
    auto* work = P().dialogMenu.Get<WorkMenu>(DialogMenuMgr::LEVEL_WORK);
    ASSERT_EQ(work->workItem.size(), 2u);
    for (int w = 0; w < 2; w++) {
        Tap(Keys::Space, 30);   // the work: choose what the creed gives back
        ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_WORK_UPGRADE);
        Tap(Keys::Space, 30);
        ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_ACCEPT_WORK);
        Tap(Keys::Space, 40);   // turn in
        ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_WORK);
    }
    EXPECT_EQ(P().creedLevel[2], 4) << "devotion 1 and 2 on top of the oath's 1";
    EXPECT_EQ(Held("white_shard") + Held("red_shard"), 0);
    EXPECT_TRUE(work->workItem.empty()) << "done work is not offered again";
    Tap(Keys::Escape, 40);
    Answer(1);
    UntilClosed();

    // The Cleric's merchant now sells the fire flask of rank 3.
    Character* merchant = Resident(cleric, Aldrene::MERCHANT_MERCHANT);
    TalkTo(merchant);
    Answer(0);   // "Show me your wares."
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_STORE);
    auto* store = P().dialogMenu.Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
    EXPECT_NE(std::find(store->loot.begin(), store->loot.end(), "fire_flask"), store->loot.end());
    Tap(Keys::Escape, 40);
    Answer(1);   // "Farewell."
    UntilClosed();

    // A rest at the Iron's Aldrene makes it a destination; the Cleric's guide leads there.
    Place({iron.loc.X - 100, 12800});
    Kneel(iron);
    Tap(Keys::Escape, 60);
    Place({cleric.loc.X - 100, 12800});
    Character* guide = Resident(cleric, Aldrene::MERCHANT_GUIDE);
    for (int i = 0; i < 60 && !guide; i++) {
        Frames(10);
        guide = Resident(cleric, Aldrene::MERCHANT_GUIDE);
    }
    ASSERT_NE(guide, nullptr);
    TalkTo(guide);
    Answer(0);   // "Take me to another Aldrene."
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_FAST_TRAVEL);
    auto* travel = P().dialogMenu.Get<FastTravel>(DialogMenuMgr::LEVEL_FAST_TRAVEL);
    int to = -1;
    for (size_t i = 0; i < travel->dest.size(); i++)
        if (travel->dest[i].aldrenIdx == iron.ID) to = int(i);
    ASSERT_GE(to, 0);
    for (int i = 0; i < 4 && travel->selItem != to; i++) Tap(Keys::Down);
    Tap(Keys::Space, 60 * 7);
    EXPECT_LT(std::fabs(hero->loc.X - iron.loc.X), 200);
    EXPECT_LT(std::fabs(hero->loc.Y - 12800), 40);

    // The horn, blown at the Iron's Aldrene, lists the Cleric's (its guide) and leads back.
    CharEquipment& e = hero->equipment;
    int horn = -1;
    for (size_t i = 0; i < P().playerInv.inventory.size(); i++)
        if (P().playerInv.inventory[i] && P().playerInv.inventory[i]->name == "guide_horn") horn = int(i);
    ASSERT_GE(horn, 0);
    e.consumable[0].SetFromInventory(horn, hero);
    e.selConsumable = 0;
    e.selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
    Tap(Keys::F, 60);
    ASSERT_TRUE(P().dialogMenu.active);
    ASSERT_EQ(P().dialogMenu.curLev, DialogMenuMgr::LEVEL_FAST_TRAVEL);
    ASSERT_EQ(travel->dest.size(), 1u);
    EXPECT_EQ(travel->dest[0].aldrenIdx, cleric.ID);
    Tap(Keys::Space, 60 * 7);
    EXPECT_EQ(Held("guide_horn"), 0);
    EXPECT_LT(std::fabs(hero->loc.X - cleric.loc.X), 200);
}

// A priest speaks for the creed of the Aldrene it keeps: the hall's for the
// Three, the terrace's (whose creeds have no words of their own) in words
// that name no creed, and every one of them cleanses and forgives.
TEST_F(SampleServices, EachPriestSpeaksForTheCreedOfItsAldrene) {
    struct Case {
        int aldrene;
        const char* tree;
    };
    for (const Case c : {Case{0, "priest_three"}, Case{3, "priest"}, Case{4, "priest"}}) {
        SCOPED_TRACE(c.aldrene);
        const Aldrene& a = AldreneMgr::aldrenes[size_t(c.aldrene)];
        Place({a.loc.X - 100, 32.f * (a.bottom + 1)});
        Character* priest = Resident(a, Aldrene::MERCHANT_PRIEST);
        ASSERT_NE(priest, nullptr);
        const int idx = NPCMgr::GetNPCDialogIdx(*Catalogs::dialog, *priest);
        ASSERT_GE(idx, 0);
        const NPCDialog& tree = Catalogs::dialog->dialogList[size_t(idx)];
        EXPECT_EQ(tree.name, c.tree);
        bool cleanses = false, forgives = false, namesTheThree = false;
        for (const DialogNode& node : tree.nodeList) {
            if (!node.storeScript.empty()) {
                cleanses |= node.storeScript.front() == "cleanse";
                forgives |= node.storeScript.front() == "forgivesin";
            }
            for (const std::string& line : node.text[0].text) namesTheThree |= line.find("Three") != std::string::npos;
        }
        EXPECT_TRUE(cleanses && forgives);
        EXPECT_EQ(namesTheThree, a.creed == AldreneMgr::aldrenes[0].creed) << "creed " << a.creed;
    }
}

// The armoury's strangers: the nomad brands a rune on the hero (the hero
// kneels under the brand, the nomad raises his hand), the wise woman's icon
// counts the hero among the Iron; on the far strand the captain's last words
// call up the marauder who stabs him; and the mocked jester fights.
TEST_F(SampleServices, StrangersGiveARuneAndAnIconAndTheCaptainIsStabbed) {
    Place({2150, 4960});
    Character* nomad = Kind("nomad");
    TalkTo(nomad);
    Answer(0);   // "Mark me."
    for (int i = 0; i < 8 && hero->anim.animName != "branded"; i++) Tap(Keys::Space, 20);
    EXPECT_EQ(hero->anim.animName, "branded");
    EXPECT_EQ(nomad->anim.animName, "noblesbrand");
    EXPECT_EQ(hero->face, 1) << "toward the nomad's brand fire";
    EXPECT_GT(P().runeGetFrame, 0);
    EXPECT_EQ(Held("rune_dash"), 1);
    Frames(60 * 8);
    UntilClosed();

    Character* wise = Kind("wisewoman");
    TalkTo(wise);
    Answer(0);   // "Let the Iron count me."
    UntilClosed();
    EXPECT_EQ(Held("icon_iron"), 1);
    EXPECT_EQ(P().creedLevel[1], 1);

    Place({MapPlatform::RIGHT_SHORE.X, 28864});
    Character* captain = Kind("shipcaptain");
    ASSERT_NE(captain, nullptr);
    RunTo(captain->loc.X - 150);
    for (int i = 0; i < 10 && !P().dialog.active; i++) Tap(Keys::D, 10);   // he speaks when faced
    ASSERT_TRUE(P().dialog.active) << captain->loc.X << ", " << captain->loc.Y << " / " << hero->loc.X << ", "
                                   << hero->loc.Y;
    // The strand's other marauder (the one fighting the sailor, further east)
    // is not his killer: the killer is a marauder that was not there before.
    std::set<int> before;
    for (Character& c : CharMgr::character)
        if (c.exists && c.GetDef() && c.GetDef()->name == "marauder") before.insert(c.ID);
    auto newMarauder = [&]() -> Character* {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == "marauder" && !before.count(c.ID)) return &c;
        return nullptr;
    };
    EXPECT_EQ(newMarauder(), nullptr);
    // Page by page: on his last page his killer comes up behind him.
    Character* killer = nullptr;
    for (int i = 0; i < 40 && P().dialog.active && !killer; i++) {
        Tap(Keys::Space, 2);
        killer = newMarauder();
    }
    ASSERT_NE(killer, nullptr) << "his last words call up his killer";
    EXPECT_LT(std::fabs(killer->loc.X - captain->loc.X), 100);
    EXPECT_TRUE(captain->aggrod);
    UntilClosed();
    EXPECT_FALSE(P().dialog.active);

    // Last, the jester: mocked, he fights.
    Place({2150, 4960});
    Character* jester = Kind("jester");
    TalkTo(jester);
    Answer(1);   // the mockery
    UntilClosed();
    EXPECT_TRUE(jester->npcFightMode);
    EXPECT_FALSE(P().dialog.active);

}

}  // namespace
