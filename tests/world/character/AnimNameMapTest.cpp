/*
 * Checks which animation a character ends up playing when a given name is asked for, and what the
 * request does to the rest of its state. The table tests fill an AnimNameMap::Gear by hand and
 * call MapName directly, so no equipment has to be put on a character. The later tests go through
 * SetAnimation on a spawned character and read back its anim, script, keys and face. There the
 * outcome depends on what was playing before, so the order of the SetAnimation calls is part of
 * each test.
 */
#include "CharFixture.h"
#include "world/character/AnimNameMap.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"

using namespace charfix;

namespace {

class AnimNameMapTest : public CharFixture {
protected:
    void SetUp() override {
        CharFixture::SetUp();
        hero = &Spawn("hero");
    }
    // Holds the address of the character that Spawn returned by reference; this class does not own
    // or free it.
    Character* hero = nullptr;
};

// Sets only the category and the type, and everything else keeps its LootDef default, so the
// expected names rest on the weapon type and the gear flags alone.
LootDef Weapon(int type) {
    LootDef w;
    w.category = LootCatalog::CATEGORY_WEAPON;
    w.type = type;
    return w;
}

TEST_F(AnimNameMapTest, GenericNamesByStanceGripAndWeight) {
    // The cases store the addresses of these definitions, so they have to outlive the table. The
    // address of the staff is also compared further down.
    const LootDef sword = Weapon(LootDef::WEAP_TYPE_SWORD), gunblade = Weapon(LootDef::WEAP_TYPE_GUNBLADE),
                  greathammer = Weapon(LootDef::WEAP_TYPE_GREATHAMMER), spear = Weapon(LootDef::WEAP_TYPE_SPEAR),
                  staff = Weapon(LootDef::WEAP_TYPE_STAFF), bow = Weapon(LootDef::WEAP_TYPE_BOW), wand = Weapon(LootDef::WEAP_TYPE_WAND),
                  dagger = Weapon(LootDef::WEAP_TYPE_DAGGER);
    struct Case {
        const char* in;
        const LootDef* weapon;
        bool twoHanded, offOccupied;
        int weightClass;
        const char* out;
        bool active = true;
    };
    // Weight matters to a roll only with a weapon in these rows: with the sword, class 0 gives
    // "lroll", 3 gives "froll" and 4 gives "idle", while the row without a weapon keeps "roll"
    // even at class 4.
    const Case cases[] = {
        {"roll", &sword, false, false, 4, "idle"},   // too heavy to roll
        {"roll", &sword, false, false, 0, "lroll"},
        {"roll", &sword, false, false, 3, "froll"},
        {"run", &sword, true, false, 1, "nrun"},
        {"run", &sword, true, false, 4, "orun"},     // the overloaded run is no longer generic
        {"attack", &sword, true, false, 1, "dattack"},
        {"execute", &sword, true, false, 1, "execute"},
        {"execute", &spear, true, false, 1, "pexecute"},
        {"stagger", &spear, true, false, 1, "hstagger"},
        {"attack", &gunblade, false, false, 1, "attack"},   // one-handed gunblade maps nothing
        {"attack", &gunblade, true, false, 1, "dlattack"},
        {"attack", &gunblade, true, true, 1, "dfattack"},
        {"fstrong", &gunblade, true, true, 1, "fdfstrong"},
        {"idle", &gunblade, true, false, 1, "fidle"},
        {"block", &sword, false, true, 1, "block"},    // a shield in the off hand: generic blocks
        {"block", &sword, false, false, 1, "dblock"},
        {"blockin", &greathammer, false, false, 1, "hblockin"},
        {"parry", &greathammer, false, false, 1, "hparry"},
        {"blockin", &greathammer, false, true, 1, "rblockin"},
        {"parry", &greathammer, false, true, 1, "parry"},
        {"idle", &greathammer, false, false, 1, "ridle"},
        {"attack", &greathammer, false, false, 1, "eattack"},
        {"fstrong", &dagger, false, false, 1, "fstrong"},
        {"attack", &bow, false, false, 1, "battack"},
        {"jump", &bow, false, false, 1, "jump"},
        {"parry", &bow, true, false, 1, "dparry"},
        {"fstrong", &staff, false, false, 1, "sfatk"},
        {"stagger", &staff, true, false, 1, "stagger"},
        {"attack", &wand, true, false, 1, "attack"},
        {"attack", nullptr, false, false, 1, "punch"},
        {"fstrong", nullptr, false, false, 1, "fpunch"},
        {"roll", nullptr, false, false, 4, "roll"},
        {"attack", &sword, true, false, 1, "attack", false},   // equipment not in use
    };
    const MonsterDef& heroKind = *hero->GetDef();
    for (const Case& t : cases) {
        AnimNameMap::Gear g;
        g.active = t.active;
        g.weapon = t.weapon;
        g.twoHanded = t.twoHanded;
        g.offOccupied = t.offOccupied;
        g.weightClass = t.weightClass;
        AnimNameMap::Result r = AnimNameMap::MapName(heroKind, g, t.in);
        EXPECT_EQ(r.name, t.out) << t.in << " with weapon type " << (t.weapon ? t.weapon->type : -1)
                                 << (t.twoHanded ? " two-handed" : " one-handed") << ", weight " << t.weightClass;
        // Only the staff's "sfatk" is expected to set talk. The std::string is needed because
        // comparing two const char pointers would compare addresses, not text.
        EXPECT_EQ(r.talk, t.weapon == &staff && std::string(t.out) == "sfatk");
    }
}

// A shrine resident at its spot stands ("uidle") or sits, and walks its own runs.
TEST_F(AnimNameMapTest, ShrineResidentsAtTheirSpot) {
    const LootDef sword = Weapon(LootDef::WEAP_TYPE_SWORD);
    // Sitting changes the idle name but does not stop the resident's own run, and "attack" is
    // expected to pass through unchanged.
    struct Case {
        const char* in;
        bool sits;
        const char* out;
    } cases[] = {{"idle", false, "uidle"}, {"idle", true, "sit"}, {"runstart", true, "urunstart"},
                 {"attack", true, "attack"}};
    for (const Case& t : cases) {
        AnimNameMap::Gear g;
        g.active = true;
        g.weapon = &sword;
        g.shrineResident = true;
        g.shrineSits = t.sits;
        EXPECT_EQ(AnimNameMap::MapName(*hero->GetDef(), g, t.in).name, t.out) << t.in << (t.sits ? " seated" : "");
    }
}

TEST_F(AnimNameMapTest, OtherKindsPlayTheirOwnNames) {
    const MonsterDef& beast = catalog.catalog[catalog.GetIdxFromString("beast")];
    struct Case {
        const char* in;
        const char* out;
    };
    // Three outcomes are covered: a name replaced by the beast's own, a name replaced by the empty
    // string, and names that stay as asked.
    for (Case t : {Case{"attack", "bite"}, Case{"idle", "crouch"}, Case{"run", "prowl"}, Case{"block", ""},
                   Case{"roll", "roll"}, Case{"wake", "wake"}})
        EXPECT_EQ(AnimNameMap::MapName(beast, {}, t.in).name, t.out) << t.in;
}

TEST_F(AnimNameMapTest, AnAbsentNameLeavesTheOldAnimationPlaying) {
    hero->anim.SetAnimation("walk");
    // Five steps of a sixtieth of a second are 2.5 ticks, so the walk stands part way into a
    // keyframe and a restart would show as a changed frame.
    Play(*hero, 5);
    int key = hero->anim.key;
    float frame = hero->anim.frame;
    hero->anim.SetAnimation("nosuchanim");
    EXPECT_EQ(hero->anim.animName, "walk");
    EXPECT_EQ(hero->anim.key, key);
    EXPECT_EQ(hero->anim.frame, frame);
    Character& beast = Spawn("beast");
    beast.anim.SetAnimation("bite");
    beast.anim.SetAnimation("block");   // an empty override starts nothing
    EXPECT_EQ(beast.anim.animName, "bite");
}

TEST_F(AnimNameMapTest, AskingForThePlayingAnimationClosesItsWindowsWithoutRestarting) {
    hero->anim.SetAnimation("attack");   // opens windows 1-6 at keyframe 3
    Play(*hero, 5);
    // Planted by hand so that the repeated request has a pending key and a charge to clear,
    // besides the windows the attack opened.
    hero->keys.pendingKey = CharKeys::PENDING_KEY_ROLL;
    hero->script.chargeMode = CharScript::CHARGE_ATK;
    float frame = hero->anim.frame;
    hero->anim.SetAnimation("attack");
    EXPECT_EQ(hero->anim.frame, frame);
    EXPECT_FALSE(hero->script.AnyGotoOpen());
    EXPECT_EQ(hero->keys.pendingKey, CharKeys::PENDING_KEY_NONE);
    EXPECT_EQ(hero->script.chargeMode, CharScript::CHARGE_NONE);
    hero->anim.SetAnimation("attack", true, true);   // with override it restarts
    EXPECT_EQ(hero->anim.frame, 0);
    // The 3 is the value stored in the window, not the moment it opens: it is read straight after
    // the restart, at frame 0.
    EXPECT_EQ(hero->script.gotos[CharScript::GOTOKEY_ATTACK], 3);
}

TEST_F(AnimNameMapTest, ARollEndingInTheAirFlies) {
    hero->anim.SetAnimation("roll");
    hero->state = Character::STATE_AIR;
    hero->anim.SetAnimation("idle");
    EXPECT_EQ(hero->anim.animName, "fly");
    hero->state = Character::STATE_GROUND;
    // The first half left the hero in "fly", so the roll is started again; both halves then leave
    // a roll and differ only in the state.
    hero->anim.SetAnimation("roll");
    hero->anim.SetAnimation("idle");
    EXPECT_EQ(hero->anim.animName, "idle");
}

TEST_F(AnimNameMapTest, AutoTurnFacesTheHeldSideLeftWinning) {
    hero->face = Character::FACE_LEFT;
    hero->keys.keyRightRun = true;
    hero->anim.SetAnimation("walk", true);
    EXPECT_EQ(hero->face, Character::FACE_RIGHT);
    // The right key stays held, so both sides are down when "idle" is asked for and the left one
    // has to win.
    hero->keys.keyLeftWalk = true;
    hero->anim.SetAnimation("idle", true);
    EXPECT_EQ(hero->face, Character::FACE_LEFT);
}

}  // namespace
