// The census run: the sample world played region by region through the whole
// game loop on the null backend, one test a region sharing the loaded game.
// In each region the hero visits every placed character (monsters are left to
// act and then fought, chests and sacks opened, switches pulled, tripwires
// crossed, NPCs and shrine residents talked to), every breakable prop, every
// Aldrene (a rest), sweeps the region's scenery with his camera, and then uses
// what he took there: every weapon's moves, every spell and prayer, every
// consumable. All of it through his keys; he is only kept alive, and his foes
// are fought from full health until they fall or the fight's time runs out.
//
// What the game did is read from its own tallies, kept where the game
// chooses: the particles the pools took, the triggers that fired, the attacks
// the AIs chose, the kinds that acted, the spells cast, the dialogue nodes
// reached (and the tree open, for what it sells); each region writes its
// record into the folder beside the content folder, where "mkcontent census"
// reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Catalogs.h"
#include "content/CharDefMgr.h"
#include "content/ClassCatalog.h"
#include "content/SuppliesCatalog.h"
#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/MonsterDef.h"
#include "content/ScriptCommandParser.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTrigs.h"
#include "world/combat/CharAI.h"
#include "world/combat/CharEquipment.h"
#include "world/game/CamMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/MapFile.h"
#include "world/map/MapFlags.h"
#include "world/map/PortalGlowMgr.h"
#include "world/map/ReserveEntities.h"
#include "world/map/RotWood.h"
#include "world/map/SmashMgr.h"
#include "world/map/Smashable.h"
#include "core/FileMgr.h"
#include "core/RecordReader.h"
#include "gfx/ScrollManager.h"
#include "support/TitleNewGame.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/game/BossToast.h"
#include "world/online/BottleMessageMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/online/GlobalFlagsMgr.h"
#include "world/online/PropCharMgr.h"
#include "world/combat/HitManager.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerPrompts.h"
#include "menu/NPCDialogCatalog.h"
#include "platform/Input.h"
#include "support/ScenarioFixture.h"

// The census's record format and the content stamp (the tool's sources are
// not part of the game library).
#include "mkcontent/Census.cpp"

namespace {

using CL = LootCatalog;

// The regions of the run: each one or two rectangles of world pixels, about
// as much play as a test of a few seconds holds.
struct Rect {
    float x0, y0, x1, y1;
};
constexpr Rect NONE{0, 0, 0, 0};
struct Region {
    const char* name;
    Rect a, b;   // b is empty for a region of one rectangle
    // What a player in the region finds live beyond its edge: kept in its
    // world, though another region visits it.
    Rect keep = NONE;
    static bool In(const Rect& r, Vector2 p) { return p.X >= r.x0 && p.X < r.x1 && p.Y >= r.y0 && p.Y < r.y1; }
    bool Holds(Vector2 p) const { return In(a, p) || In(b, p); }
    bool Keeps(Vector2 p) const { return Holds(p) || In(keep, p); }
};
constexpr Region REGIONS[] = {
    // The hall, the armoury and its loft, the warden's arena.
    {"fortress", {1800, 3000, 7000, 5500}, NONE},
    // The boulder hall, the wheel, the inquisitor's arena; and the far strand under the beach.
    {"east_wing_and_strand", {7000, 3000, 12800, 5800}, {0, 27500, 7400, 30000}},
    // The terrace of shrines, the cliff, the beach and its yard; and the
    // harbour tunnel east of the cliff, to the boatman's dock at its end.
    {"beach", {0, 12700, 7800, 15500}, {7800, 13900, 12800, 15000}},
    {"gallery_torture", {7800, 8300, 12800, 9300}, NONE},
    {"gallery_witches", {7800, 9300, 12800, 10200}, NONE},
    // The ruin ghost goes for any ruin axe that lies live: the one placed by
    // the priests' east hall below lies within the view of a hero near the
    // ghost, so the hall's world keeps it.
    {"gallery_lich_and_works", {7800, 10200, 12800, 11100}, {7800, 12900, 12800, 13900}, {12160, 11860, 12290, 11950}},
    {"gallery_priests_west", {7800, 11100, 10450, 12000}, NONE},
    {"gallery_priests_east", {10450, 11100, 12800, 12000}, NONE},
    // The ooze's brood follows the hero to every fight after it, so the
    // ooze's end of the hall is a region of its own.
    {"gallery_ooze", {7800, 12000, 9150, 12900}, NONE},
    {"gallery_beasts_west", {9150, 12000, 10300, 12900}, NONE},
    {"gallery_beasts_east", {10300, 12000, 12800, 12900}, NONE},
    // The library, the area road, the works, the den.
    {"undercroft", {7400, 15000, 12800, 27500}, NONE},
};
constexpr int REGION_COUNT = int(std::size(REGIONS));

int RegionOf(Vector2 p) {
    for (int i = 0; i < REGION_COUNT; i++)
        if (REGIONS[i].Holds(p)) return i;
    return -1;
}

// The file of a region's record in the run's folder: "NN-name.txt".
std::string RecordName(int idx) {
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.txt", idx, REGIONS[idx].name);
    return name;
}

std::string At(Vector2 p) { return "(" + std::to_string(int(p.X)) + ", " + std::to_string(int(p.Y)) + ")"; }

class CensusRun : public fixture::SampleGameTest {
protected:
    // The longest the hero fights a foe after watching it act. Most foes of
    // the sample world fall to his blows within it; not all: one that sleeps
    // or flies out of his reach, holds him, keeps away or outlasts his blows
    // (a bat on its roost, a blob, a wraith, a crab, a knight, a bull) is
    // still up when it ends, and the run records what it did meanwhile.
    static constexpr int FIGHT_SECONDS = 40;
    // How many times at most a placed monster is met again for the moves of
    // chance its fights have not drawn.
    static constexpr int AGAIN = 4;
    static void SetUpTestSuite() {
        SampleGameTest::SetUpTestSuite();
        // Every sheet is read here, once for the run, so that a region's time
        // is its own play and not the first reading of the sheets it meets.
        for (const auto& sheet : Textures::tex)
            if (sheet) sheet->IsLoaded();
        worldEntities = MapMgr::map->layer[Layer::LAYER_ENTITIES].seg;
    }
    void TearDown() override {
        InputState::Reset();
        RestoreWorld();
    }

    // ---- the record ----------------------------------------------------------

    const Region* region = nullptr;
    int regionIdx = -1;
    std::string visit;                              // what the hero is doing now
    std::map<std::string, std::string> lines;       // the region's record: key -> first place
    int framesRun = 0;
    int fights = 0;                                 // the fights of the region so far

    void Note(const std::string& key, const std::string& where) { lines.emplace(key, where); }
    std::string Where() const { return std::string(region->name) + ": " + visit; }

    // The game's tallies since the last call go to the current visit: the
    // particles the pools took, the triggers that fired, the attacks the AIs
    // chose, the kinds that acted, the spells cast, the dialogue nodes reached.
    static void ClearTallies() {
        ParticleManager::ClearSpawnTally();
        CharTrigs::ClearFireTally();
        CharTrigs::ClearCastTally();
        CharAI::ClearTallies();
        NPCDialogCatalog::nodesReached.clear();
    }
    void Flush() {
        for (int t = 0; t < ParticleCatalog::TOTAL_PARTICLES; t++)
            if (ParticleManager::spawnTally[size_t(t)]) Note("particle " + std::to_string(t), Where());
        for (int t = 0; t < Triggers::TOTAL_TRIGGERS; t++)
            if (CharTrigs::fireTally[size_t(t)]) Note("trigger " + std::to_string(t), Where());
        for (int t = 0; t < CharAI::TOTAL_ATTACK_TYPES; t++)
            if (CharAI::chooseTally[size_t(t)]) Note("attack " + std::to_string(t), Where());
        for (size_t k = 0; k < CharAI::actTally.size(); k++) {
            const MonsterDef* d = CharAI::actTally[k] ? Catalogs::monsterCatalog->Get(int(k)) : nullptr;
            if (!d) continue;
            const std::string acted = Where() + " (" + d->name + ")";
            Note("ai " + std::to_string(d->ai), acted);
            Note("kindtype " + std::to_string(d->type), acted);
            Note("kindflag " + std::to_string(d->flags), acted);
            Note("creature " + std::to_string(d->creature), acted);
        }
        for (int type = 0; type < Magic::TYPE_MAX; type++)
            for (int kind = 0; kind < Magic::FLAGS_MAX; kind++)
                if (CharTrigs::castTally[size_t(type)][size_t(kind)]) {
                    Note("spell " + std::to_string(kind), Where());
                    Note("magictype " + std::to_string(type), Where());
                }
        const auto& trees = Catalogs::dialog->dialogList;
        for (auto [tree, node] : NPCDialogCatalog::nodesReached)
            if (tree >= 0 && tree < int(trees.size()) && node >= 0 && node < int(trees[size_t(tree)].nodeList.size()))
                Note("node " + trees[size_t(tree)].name + "/" + trees[size_t(tree)].nodeList[size_t(node)].name, Where());
        ClearTallies();
    }
    void Visit(const std::string& what) {
        Flush();
        visit = what;
    }

    // The dialogue tree open this frame (its wares and gifts are what the hero could take).
    void Observe() {
        const Player& p = P();
        if (p.dialog.active && Catalogs::dialog && p.dialog.dialogCatIdx >= 0 &&
            p.dialog.dialogCatIdx < int(Catalogs::dialog->dialogList.size()))
            Note("tree " + Catalogs::dialog->dialogList[size_t(p.dialog.dialogCatIdx)].name, Where());
    }

    // ---- stepping --------------------------------------------------------------

    // Frames of the game; the hero is kept alive (and, while `stamina`, rested).
    void Step(int n, bool stamina = false) {
        for (int i = 0; i < n; i++) {
            if (hero->exists && hero->hp > 0) hero->hp = hero->stats.GetMaxHealth();
            // A hero falling out of the region (into the abyss, say) is put back.
            if (region->Holds(yard) && !region->Holds(hero->loc) && hero->loc.Y > yard.Y + 3000)
                StandHero(yard, hero->face);
            if (stamina) hero->stamina = hero->stats.GetMaxSP();
            KeepToRegion();
            Frames(1);
            framesRun++;
            Observe();
        }
    }
    void Key(Keys k, bool down) { InputState::keyboard.SetKey(k, down); }
    void Press(Keys k, int hold = 4, int after = 20) {
        Key(k, true);
        Step(hold);
        Key(k, false);
        Step(after);
    }
    void Attack(bool down) { InputState::mouse.LeftButton = down ? ButtonState::Pressed : ButtonState::Released; }
    void Strong(bool down) { InputState::mouse.RightButton = down ? ButtonState::Pressed : ButtonState::Released; }
    void Release() {
        InputState::keyboard.Clear();
        Attack(false);
        Strong(false);
    }
    Player& P() { return PlayerMgr::player[0]; }

    // The floor at x near height y (feet), or NAN when there is none within
    // reach or the hero would stand in a wall.
    static float FloorNear(float x, float y) {
        const float g = CharCols::GetGround({x, y - 120});
        if (g - y > 400 || g < y - 120) return NAN;
        if (CharCols::TestCol({x, g - 40}, false, 0) || CharCols::TestCol({x, g - 100}, false, 0)) return NAN;
        return g;
    }
    // Stands the hero on the floor beside `at` (west of it when there is floor
    // there, else east; east first with `eastFirst`), facing it; false when
    // neither side has floor.
    bool StandBeside(Vector2 at, float dist, bool eastFirst = false) {
        for (float side : {eastFirst ? 1.0f : -1.0f, eastFirst ? -1.0f : 1.0f}) {
            const float x = at.X + side * dist;
            const float g = FloorNear(x, at.Y);
            if (std::isnan(g)) continue;
            Release();
            StandHero({x, g}, side < 0 ? Character::FACE_RIGHT : Character::FACE_LEFT);
            Step(2);
            return true;
        }
        return false;
    }
    // The same, or else on its own level (a slope or a stair the floor test
    // does not take), left to the ground's own rules.
    bool StandNear(Vector2 at, float dist, bool eastFirst = false) {
        if (StandBeside(at, dist, eastFirst)) return true;
        const float side = eastFirst ? 1.0f : -1.0f;
        if (CharCols::TestCol({at.X + side * dist, at.Y - 40}, false, 0)) return false;
        Release();
        StandHero({at.X + side * dist, at.Y}, side < 0 ? Character::FACE_RIGHT : Character::FACE_LEFT);
        Step(2);
        return true;
    }
    // Turns the hero to face x by a tap of the run key that way.
    void Face(float x) {
        const int want = x > hero->loc.X ? Character::FACE_RIGHT : Character::FACE_LEFT;
        if (hero->face == want) return;
        Press(want == Character::FACE_RIGHT ? Keys::D : Keys::A, 2, 4);
    }

    // ---- visits ----------------------------------------------------------------

    static Character* Live(int entity) {
        if (entity < 0 || entity >= int(MapMgr::entityScript.size())) return nullptr;
        Character* c = CharMgr::Get(MapMgr::entityScript[size_t(entity)].charIdx);
        return c && c->exists && c->mapIdx == entity ? c : nullptr;
    }
    std::set<std::string> Inventory() {
        std::set<std::string> names;
        for (const auto& slot : P().playerInv.inventory)
            if (slot) names.insert(slot->name);
        return names;
    }
    // Takes what lies about with the use key while a pick-up prompt shows.
    void PickUp() {
        for (int i = 0; i < 8 && P().prompts.prompt[PlayerPrompts::PROMPT_PICK_UP].active; i++) Press(Keys::C, 4, 26);
    }
    void NoteItems(const std::set<std::string>& before) {
        for (const std::string& item : Inventory())
            if (!before.count(item)) Note("item " + item, Where());
    }

    // Opens a chest (or takes a sack) from beside it with the use key.
    void OpenChest(const Seg& seg) {
        const std::set<std::string> before = Inventory();
        for (float dist : {90.0f, 70.0f, 110.0f, -90.0f, -70.0f}) {
            if (!StandNear(seg.loc, std::fabs(dist), dist < 0)) continue;
            Step(20);
            if (P().prompts.GetCharacterInteraction().X < 0) continue;
            Press(Keys::C, 4, 90);
            break;
        }
        PickUp();
        Step(30);
        PickUp();
        NoteItems(before);
    }
    // Pulls a switch, or talks to an NPC until the talk ends.
    // Each answer of its first question is taken in a talk of its own.
    void Use(const Seg& seg) {
        for (int answer = 0, answers = 1; answer < answers; answer++) {
            if (!StartTalk(seg)) return;
            answers = std::min(Talk(answer), 6);
            EndTalk();
        }
    }
    // Stands beside it and presses the use key; false when no prompt offers it.
    bool StartTalk(const Seg& seg) {
        // Beside it on the floor, or else on its own level (a boatman stands
        // on his skiff, over the water).
        for (float dist : {90.0f, 60.0f, 120.0f, -90.0f, -60.0f, 0.0f, 1.0f}) {
            if (dist == 0.0f || dist == 1.0f) {
                Release();
                const float x = seg.loc.X + (dist == 0.0f ? -80.0f : 80.0f);
                StandHero({x, seg.loc.Y}, dist == 0.0f ? Character::FACE_RIGHT : Character::FACE_LEFT);
            } else if (!StandNear(seg.loc, std::fabs(dist), dist < 0)) {
                continue;
            }
            Step(20);
            // A resident of an Aldrene talks through its stall's prompt.
            if (P().prompts.GetCharacterInteraction().X < 0 &&
                !P().prompts.prompt[PlayerPrompts::PROMPT_ALDRENE_BUY].active)
                continue;
            Press(Keys::C, 4, 30);
            return true;
        }
        return false;
    }
    // A talk is heard out: its pages turned, the answer `answer` of its
    // question taken once (an answer leads to a brand, an icon, a service),
    // and its pages after. A tree that can end the game (the keeper of the
    // edge takes the hero's helm) is heard but never answered. Returns how
    // many answers the question had (1 for a talk without one).
    int Talk(int answer) {
        const Player& p = P();
        if (!p.dialog.active || !Catalogs::dialog) return 1;
        bool ending = false;
        const auto& trees = Catalogs::dialog->dialogList;
        const int tree = p.dialog.dialogCatIdx;
        if (tree >= 0 && tree < int(trees.size()))
            for (const DialogNode& n : trees[size_t(tree)].nodeList)
                for (const std::string& line : n.storeScript) ending = ending || line.rfind("takehelm", 0) == 0;
        int answers = 1;
        bool answered = false;
        for (int i = 0; i < 40 && p.dialog.active; i++) {
            if (p.dialogMenu.active) {
                if (answered || ending) break;
                const int node = p.dialog.dialogCatNodeIdx;
                if (tree >= 0 && tree < int(trees.size()) && node >= 0 && node < int(trees[size_t(tree)].nodeList.size()))
                    answers = std::max(1, int(trees[size_t(tree)].nodeList[size_t(node)].option.size()));
                for (int k = 0; k < answer; k++) Press(Keys::Down, 3, 8);
                Press(Keys::Enter, 3, 40);
                answered = true;
            } else {
                Press(Keys::Space, 3, 25);
            }
        }
        return answers;
    }
    // A talk or a statue's menu is left at once, by the game's own way out of
    // a conversation: an answer given by chance (a click of the next fight
    // takes one) could end the game at the keeper of the edge.
    void EndTalk() {
        Step(10);
        if (P().dialog.active || P().dialogMenu.active) NPCDialogCatalog::KillDialog(&P());
        Release();
        Step(30);
    }
    // Crosses a tripwire at a run.
    void Cross(const Seg& seg) {
        if (!StandBeside(seg.loc, 220)) return;
        const Keys toward = hero->loc.X < seg.loc.X ? Keys::D : Keys::A;
        Key(toward, true);
        Step(50);
        Key(toward, false);
        Step(120);
    }

    // A floor above a character, within 600 px across, when there is one.
    // (Inside the boss arena `arena` when it is one.)
    static Vector2 FloorAbove(const Character& c, Vector2 none, int arena = -1) {
        for (float dx = 0; dx <= 600; dx += 64)
            for (float sgn : {1.0f, -1.0f}) {
                const float x = c.loc.X + sgn * dx, g = FloorNear(x, c.loc.Y - 350);
                if (!std::isnan(g) && g < c.loc.Y - 120 &&
                    (arena < 0 || MapMgr::map->triggerMgr.GetArenaIdx(Vector2{x, g - 1}) == arena))
                    return {x, g};
            }
        return none;
    }

    // A placed monster: fought (below), then the monsters near it that the
    // world did not place (what it brought out or let go: a gas face, a
    // marauder, a horse's rider) the same way.
    void Fight(int entity, const Seg& seg) {
        Character* c = Live(entity);
        if (!StandBeside(c ? c->loc : seg.loc, 170) && !StandBeside(seg.loc, 260)) return;
        Step(10);
        c = Live(entity);
        if (!c) return;
        std::set<int> fought{c->ID};
        const std::string base = visit;
        std::set<int> undrawn = FightOne(*c);
        // At most three of them: some monsters bring out more as they go.
        for (bool more = true; more && fought.size() < 4;) {
            more = false;
            for (Character& o : CharMgr::character)
                if (o.exists && o.playerIdx < 0 && o.mapIdx < 0 && o.team != Character::TEAM_GOOD_GUYS && o.hp > 0 &&
                    o.dyingFrame <= 0 && o.GetDef() && o.GetDef()->type == MonsterDef::TYPE_MONSTER &&
                    !fought.count(o.ID) && std::fabs(o.loc.X - hero->loc.X) < 700 &&
                    std::fabs(o.loc.Y - hero->loc.Y) < 400) {
                    fought.insert(o.ID);
                    Visit(base + " and a " + o.GetDef()->name + " near it");
                    FightOne(o);
                    more = true;
                    break;
                }
        }
        // The moves of chance its fight did not draw: it is met again, as a
        // rest at an Aldrene brings the world's monsters back, until they
        // show (at most AGAIN times). Each meeting draws from dice seeded
        // from the region, the monster's kind and place and the meeting's
        // count, never from where it stands in the world's list, so that what
        // lies beyond the region cannot move them.
        for (int again = 1; again <= AGAIN && !undrawn.empty(); again++) {
            if (Character* body = Live(entity); body && (body->hp <= 0 || body->dyingFrame > 0)) body->exists = false;
            if (!Live(entity)) MapMgr::CreateMonster(entity, &P(), false, false);
            c = Live(entity);
            if (!c) break;
            Visit(base + ", met again (" + std::to_string(again) + ")");
            Rand::Seed(SeedOf(std::string(region->name) + "/" + seg.texture + " at " + At(seg.loc) + "/" +
                              std::to_string(again)));
            undrawn = FightOne(*c, &undrawn);
        }
    }

    // It acts until the triggers of its moves (MoveTriggers) have all fired,
    // or none of them has fired anew for thirty seconds (at least four
    // seconds, at most a minute); a kind whose moves hold none acts until
    // nothing new has come for six seconds. The hero steps to
    // another distance every five seconds (close, at its strong and special
    // reaches, at its attack's, and on a floor above it when there is one), so
    // each of its moves has its range, and from the fifth second to the eighth
    // of every twelve he holds his guard up. Then he fights it: up to it and a
    // slash every 0.4 s (and a jump at a foe above him); once it is below half
    // its health he stands above it a while (some moves are for a foe above
    // and a wounded body), until it falls or FIGHT_SECONDS have passed. One
    // that lies down for a stomp is brought down and stomped where it lies;
    // one whose death on its feet shows more takes its last blows on its feet.
    // Returns the triggers of its moves that did not fire (of `only`'s, with `only`).
    std::set<int> FightOne(Character& c, const std::set<int>* only = nullptr) {
        const int id = c.ID, mapIdx = c.mapIdx;
        // The other placed monsters near it step out of the world while it
        // fights, so it is this one that acts and falls (the hall's others
        // would come for the hero and fall to his blows before their turn);
        // they come back after, where they stood. A warding eye keeps them:
        // it wards them.
        // (One whose slot a newcomer took meanwhile is made again from its
        // place in the world.)
        std::vector<std::pair<int, int>> parked;   // slot, entity
        const bool guards = c.GetDef()->ai == MonsterDef::AI_EYEBALL;   // it wards the others: they stay
        // What earlier foes let out or called up (a pot's blob, a brood, a
        // summons, a marauder) near it steps out too, for the same while,
        // though the world did not place it; this foe's own brood stays.
        struct Aside {
            int slot, kind;
            Vector2 at;
        };
        std::vector<Aside> asides;
        for (Character& o : CharMgr::character)
            if (!guards && o.exists && o.ID != id && o.playerIdx < 0 && o.mapIdx < 0 &&
                o.team != Character::TEAM_GOOD_GUYS && o.bossParentIdx != id && o.GetDef() &&
                o.GetDef()->type == MonsterDef::TYPE_MONSTER && std::fabs(o.loc.X - c.loc.X) < 1500 &&
                std::fabs(o.loc.Y - c.loc.Y) < 800) {
                o.exists = false;
                asides.push_back({o.ID, o.monsterIdx, o.loc});
            }
        struct Unaside {
            std::vector<Aside>& list;
            ~Unaside() {
                // Back where it stood, unless a newcomer took its slot meanwhile.
                for (const Aside& a : list)
                    if (Character* o = CharMgr::Get(a.slot);
                        o && !o->exists && o->mapIdx < 0 && o->monsterIdx == a.kind && o->loc == a.at)
                        o->exists = true;
            }
        } unaside{asides};
        for (Character& o : CharMgr::character)
            if (!guards && o.exists && o.ID != id && o.playerIdx < 0 && o.mapIdx >= 0 && o.GetDef() &&
                o.GetDef()->type != MonsterDef::TYPE_NPC && o.GetDef()->type != MonsterDef::TYPE_CHEST &&
                o.GetDef()->type != MonsterDef::TYPE_SWITCH && o.bossParentIdx != id &&
                std::fabs(o.loc.X - c.loc.X) < 1500 && std::fabs(o.loc.Y - c.loc.Y) < 800) {
                o.exists = false;
                parked.push_back({o.ID, o.mapIdx});
            }
        struct Unpark {
            std::vector<std::pair<int, int>>& ids;
            Player& p;
            ~Unpark() {
                for (auto [slot, entity] : ids) {
                    Character* o = CharMgr::Get(slot);
                    if (o && !o->exists && o->mapIdx == entity) o->exists = true;
                    else if (!Live(entity)) MapMgr::CreateMonster(entity, &p, false, false);
                }
            }
        } unpark{parked, P()};
        auto acting0 = [&] { return c.exists && c.ID == id && c.mapIdx == mapIdx; };
        // Every other fight is taken from the foe's east: its killing blow
        // lands from either side. A foe in a boss arena is met inside it, as
        // a player enters it: nobody crosses an arena's edge while its fight
        // is on.
        bool east = fights++ % 2 == 1;
        const int arena = MapMgr::map->triggerMgr.GetArenaIdx(c.loc);
        for (int side = 0; side < 2; side++, east = !east) {
            if (!StandBeside(c.loc, 170, east) && !StandBeside(c.loc, 260, east)) StandHero(hero->loc, hero->face);
            if (arena < 0 || MapMgr::map->triggerMgr.GetArenaIdx(hero->loc) == arena) break;
        }
        const Vector2 spot = hero->loc;
        const MonsterDef& kind = *c.GetDef();
        // A jelly asleep under a ledge wakes only for a foe passing beneath
        // it: the hero walks under it (it drops on him) and back.
        if (kind.ai == MonsterDef::AI_BLOB && !c.aggrod) {
            const float g = FloorNear(c.loc.X, c.loc.Y + 200);
            if (!std::isnan(g)) {
                Release();
                StandHero({c.loc.X, g}, hero->face);
                for (int i = 0; i < 120 && acting0() && !c.aggrod; i++) Step(1);
                Release();
                StandHero(spot, hero->face);
            }
        }
        std::set<int> wanted = only ? *only : MoveTriggers(kind, c.boss);
        size_t known = lines.size();
        int quiet = 0;
        const float reaches[] = {170, -1, MonsterDef::GetRange(kind.strongReach),
                                 MonsterDef::GetRange(kind.specialReach), MonsterDef::GetRange(kind.attackReach)};
        Vector2 at = spot;
        auto acting = [&] { return c.exists && c.ID == id && c.mapIdx == mapIdx; };
        size_t wantedLeft = wanted.size();
        int actFrames = 0, airborne = 0;   // how long it acted, and how much of it in the air
        int stalled = 0;   // frames since the last of its moves' triggers first fired
        for (int i = 0; i < 60 * 60 && acting() && (i < 240 || (wanted.empty() ? quiet < 360 : stalled < 1800)); i++) {
            if (i % 300 == 0 && i > 0) {
                const float r = reaches[(i / 300) % 5];
                const float side = c.loc.X < spot.X ? 1.0f : -1.0f;
                at = spot;
                if (r > 0) {
                    const float x = c.loc.X + side * std::clamp(r, 120.0f, 600.0f), g = FloorNear(x, spot.Y);
                    if (!std::isnan(g)) at = {x, g};
                } else {
                    at = FloorAbove(c, spot);
                }
                Release();
                StandHero(at, hero->face);
            }
            Face(c.loc.X);
            // Behind his guard (when he bears a shield: the off hand may hold
            // a crossbow) he tries a parry now and then.
            const bool guard = i % 720 >= 300 && i % 720 < 480 && hero->equipment.GetShield() != nullptr;
            Key(Keys::LeftControl, guard);
            Attack(guard && hero->anim.animName == "block" && i % 20 < 2);
            Step(1);
            airborne += c.exists && c.state == Character::STATE_AIR;
            for (int t = 0; t < Triggers::TOTAL_TRIGGERS; t++)
                if (CharTrigs::fireTally[size_t(t)]) wanted.erase(t);
            actFrames++;
            stalled = wanted.size() == wantedLeft ? stalled + 1 : 0;
            wantedLeft = wanted.size();
            Flush();
            quiet = lines.size() == known ? quiet + 1 : 0;
            known = lines.size();
            // A hero knocked away or carried off is put back.
            if (std::fabs(hero->loc.X - at.X) > 500 || std::fabs(hero->loc.Y - at.Y) > 300) {
                Release();
                StandHero(at, hero->face);
            }
        }
        Release();
        // Some of those spots lie beyond the edge of its arena, where it cannot
        // follow and answers from afar; its fight is fought inside.
        if (arena >= 0 && MapMgr::map->triggerMgr.GetArenaIdx(hero->loc) != arena) StandHero(spot, hero->face);
        // A foe whose death on its feet shows more is finished on its feet,
        // as a player waits for one thrown up by his blows to land (a
        // horseman killed in the air falls with his rider still on), unless
        // it flies; others fall where his blows find them. One rooted where
        // it stands (the torture tree) is never thrown up: it dies on its
        // feet under any blade. A boss (the warden) outlasts his fists: he
        // fights it with his blade, or it would not fall within the fight.
        // A kind that lies down for a stomp once a blow takes it below half
        // its health (the undercroft's linen dead and horse-headed dead) is
        // fought with his blade, not his fists, which would leave it above
        // half when the fight's time runs out; its end is the stomp.
        const bool liesDown = LiesDownForAStomp(kind);
        const bool onItsFeet = !liesDown && DiesMoreOnItsFeet(kind) && kind.runSpeed > 0 && !c.boss &&
                               !(actFrames > 0 && airborne > actFrames * 4 / 5);
        // Such a foe he fights with his fists, as a player who wants to see
        // its fall wears it down: one blow of a heavy blade bursts a horse
        // before it has lost the quarter of its health that brings it down.
        CharEquipment& gear = hero->equipment;
        const auto wielded = gear.loadout[size_t(gear.loadoutIdx)];
        if (onItsFeet) {
            gear.loadout[size_t(gear.loadoutIdx)][CharEquipment::LOADOUT_WEAPON].Remove(hero);
            gear.SetTwoHandeds();
            P().playerInv.RefreshEquipped();
        }
        bool aboveDone = false;
        for (int i = 0; i < 60 * FIGHT_SECONDS; i++) {
            // A foe that falls is left to its fall: a living body in its "die"
            // is a horse going down under its rider, who comes off at its end.
            Character* foe = CharMgr::Get(id);
            if (!foe || !foe->exists || foe->hp <= 0 || foe->dyingFrame > 0 || foe->anim.animName == "die") break;
            // (One that lies down for a stomp is stomped where it lies first.)
            if (!aboveDone && foe->hp < foe->stats.GetMaxHealth() / 2 &&
                !(liesDown && (foe->update.downedCount < 1 || foe->anim.animName == "downed"))) {
                aboveDone = true;
                const Vector2 above = FloorAbove(*foe, spot, arena);
                if (!(above == spot)) {
                    Release();
                    StandHero(above, hero->face);
                    for (int k = 0; k < 60 * 4 && foe->exists && foe->hp > 0; k++) {
                        Face(foe->loc.X);
                        Step(1);
                    }
                    Release();
                    StandHero(spot, hero->face);
                }
            }
            // A foe down for a stomp or open to an execution gets it; one
            // that lies down for a stomp is not executed before it has lain
            // down (a broken guard at full health would end it there).
            const int offer = P().prompts.GetCharacterInteraction().X;
            const bool falling = liesDown && foe->update.downedCount > 0 &&
                                 (foe->anim.animName == "hit" || foe->anim.animName == "stagger" ||
                                  foe->anim.animName == "downed");
            if (offer == PlayerPrompts::PROMPT_TYPE_STOMP ||
                (offer == PlayerPrompts::PROMPT_TYPE_EXE && !(liesDown && foe->update.downedCount < 1))) {
                Release();
                Press(Keys::C, 4, 60);
                continue;
            }
            const float dx = foe->loc.X - hero->loc.X;
            Key(Keys::D, dx > 130);
            Key(Keys::A, dx < -130);
            if (std::fabs(dx) <= 130) Face(foe->loc.X);
            const bool finishing = foe->hp < foe->stats.GetMaxHealth() / 4;
            // From the east he finishes it with his strong move, which throws a body back.
            // A chest that flinches at his blow is watched until it shows what it is.
            const bool flinching = foe->anim.animName == "chesthit";
            // Nor does he strike one going down or lying for its stomp.
            const bool swing = i % 24 < 3 && !flinching && !falling &&
                               !(finishing && onItsFeet && foe->state == Character::STATE_AIR);
            Attack(swing && !(east && finishing));
            Strong(swing && east && finishing);
            // A foe in the air over him is met with a jump; one on a floor
            // below him is dropped to through the ledge he stands on.
            const bool below = hero->state == Character::STATE_GROUND && foe->loc.Y > hero->loc.Y + 100 &&
                               std::fabs(dx) < 400;
            Key(Keys::S, below);
            Key(Keys::Space, (foe->loc.Y < hero->loc.Y - 150 && i % 48 < 6) || (below && i % 12 < 6));
            Step(1);
            if (std::fabs(hero->loc.X - spot.X) > 700 || std::fabs(hero->loc.Y - spot.Y) > 400) {
                Release();
                StandHero(spot, hero->face);
            }
        }
        if (onItsFeet) {
            gear.loadout[size_t(gear.loadoutIdx)] = wielded;
            gear.SetTwoHandeds();
            P().playerInv.RefreshEquipped();
        }
        // Once it falls he turns from it, as a player would, so that the swing
        // still under way does not land on the body in its death (a blow on
        // a dying body bursts it, cutting its death short).
        Release();
        if (Character* foe = CharMgr::Get(id); foe && foe->exists && (foe->hp <= 0 || foe->anim.animName == "die")) {
            const Keys away = foe->loc.X > hero->loc.X ? Keys::A : Keys::D;
            Key(away, true);
            Step(20);
            Key(away, false);
        }
        Step(90);
        PickUp();
        return wanted;
    }

    // The trigger points of a kind's attack, strong and special moves, and
    // of the moves its AI draws beside them: a leaper's landing, a boss's
    // conjuring from afar (its off-hand move, pressed after a while without
    // a blow).
    static std::set<int> MoveTriggers(const MonsterDef& d, bool boss) {
        std::set<int> out;
        std::vector<std::string> anims{d.attackAnim, d.strongAnim, d.specialAnim};
        if (d.ai == MonsterDef::AI_HAWK || d.ai == MonsterDef::AI_BANDAGES || d.ai == MonsterDef::AI_LEAP_MELEE)
            anims.push_back("land");
        if (boss) anims.push_back("rangeatk");
        for (const std::string& name : anims)
            for (int t : AnimTriggers(d, name)) out.insert(t);
        return out;
    }
    // The trigger points of one of a kind's animations.
    static std::set<int> AnimTriggers(const MonsterDef& d, const std::string& name) {
        std::set<int> out;
        if (d.defIdx < 0 || d.defIdx >= CharDefMgr::TOTAL_DEFS || name.empty()) return out;
        CharDef& def = CharDefMgr::charDefList[size_t(d.defIdx)];
        const Animation* a = def.GetAnimation(def.FindAnimation(name));
        if (!a) return out;
        for (int k = 0; k < a->keyFrames && k < Animation::MAX_KEYFRAMES; k++) {
            const int f = a->keyFrame[size_t(k)].frameRef;
            if (!def.HasFrame(f)) continue;
            const Frame& fr = def.GetFrame(f);
            for (int p = 0; p < fr.parts && p < Frame::MAX_PARTS; p++) {
                const int idx = fr.GetPart(p).idx;
                if (idx >= CharDef::TRIGGER_IDX && idx < CharDef::TRIGGER_IDX + Triggers::TOTAL_TRIGGERS)
                    out.insert(idx - CharDef::TRIGGER_IDX);
            }
        }
        return out;
    }
    // Whether a kind lies down for a stomp (an animation of its body lets a
    // foe stomp it: it falls flat once a blow takes it below half its health).
    static bool LiesDownForAStomp(const MonsterDef& d) {
        if (d.defIdx < 0 || d.defIdx >= CharDefMgr::TOTAL_DEFS) return false;
        for (const auto& a : CharDefMgr::charDefList[size_t(d.defIdx)].animation)
            for (int k = 0; a && k < a->keyFrames && k < Animation::MAX_KEYFRAMES; k++)
                for (const ScriptCommand& cmd : a->keyFrame[size_t(k)].GetScriptCommandArray())
                    if (cmd.command == ScriptCommandParser::COMMAND_CAN_STOMP) return true;
        return false;
    }
    // Whether dying on its feet shows more of a kind than dying from the air
    // does (its "die" fires a trigger its "hitlanddie" lacks: a horse falls
    // under its rider).
    static bool DiesMoreOnItsFeet(const MonsterDef& d) {
        const std::set<int> air = AnimTriggers(d, "hitlanddie");
        for (int t : AnimTriggers(d, "die"))
            if (!air.count(t)) return true;
        return false;
    }

    void VisitEntity(int i, const Seg& seg) {
        const MonsterDef* d = nullptr;
        if (int k = Catalogs::monsterCatalog->GetIdxFromString(seg.texture); k >= 0)
            d = &Catalogs::monsterCatalog->catalog[size_t(k)];
        Visit(seg.texture + " at " + At(seg.loc));
        if (!d || seg.texture == "deadprop") {   // a fallen body: struck where it lies
            if (StandBeside(seg.loc, 90)) {
                for (int k = 0; k < 3; k++) {
                    Attack(true);
                    Step(3);
                    Attack(false);
                    Step(30);
                }
            }
            return;
        }
        switch (d->type) {
        case MonsterDef::TYPE_CHEST: OpenChest(seg); break;
        case MonsterDef::TYPE_SWITCH:
        case MonsterDef::TYPE_NPC: Use(seg); break;
        case MonsterDef::TYPE_TRIPWIRE: Cross(seg); break;
        case MonsterDef::TYPE_TRAP:
            if (StandBeside(seg.loc, 300)) Step(180);
            break;
        default: Fight(i, seg); break;
        }
    }

    // A breakable prop: struck until it breaks.
    void VisitProp(const Smashable& s) {
        Visit("a prop at " + At(s.loc));
        if (!StandBeside(s.loc, 80)) return;
        for (int k = 0; k < 4 && s.exists; k++) {
            Attack(true);
            Step(3);
            Attack(false);
            Step(30);
        }
    }

    // An Aldrene: a rest at its statue, then a word with each of its residents.
    void VisitAldrene(const Aldrene& a) {
        Visit("the Aldrene at " + At(a.loc));
        if (StandBeside(a.loc, 1)) {
            Step(30);
            Press(Keys::C, 4, 120);
            EndTalk();
        }
        for (const AldreneChar& r : a.aldreneChar) {
            Character* c = CharMgr::Get(r.charIdx);
            if (!c || !c->exists) continue;
            Seg s;
            s.loc = c->loc;
            Visit("a resident of the Aldrene at " + At(a.loc) + " (" + c->GetDef()->name + ")");
            Use(s);
        }
    }

    // The hero wades each stretch of water in the region, and stands on each
    // piece of rot wood until it gives.
    void WaterAndWood() {
        Visit("its water");
        std::vector<float> waded;
        for (const Layer& l : MapMgr::map->layer)
            for (const Seg& s : l.seg) {
                const XTexture* t = Textures::Get(s.textureIdx);
                if (!t || t->type != XTexture::TYPE_MAP || !t->HasCell(s.idx) || !region->Holds(s.loc)) continue;
                const int flag = t->cell[s.idx].flags;
                if (flag != MapFlags::MAP_FLAGS_WATER && flag != MapFlags::MAP_FLAGS_SWAMP_WATER) continue;
                if (std::any_of(waded.begin(), waded.end(), [&](float x) { return std::fabs(x - s.loc.X) < 800; }))
                    continue;
                waded.push_back(s.loc.X);
                const float g = CharCols::GetGround(s.loc);
                if (g - s.loc.Y > 600) continue;
                Release();
                StandHero({s.loc.X, g}, Character::FACE_RIGHT);
                Key(Keys::D, true);
                Step(45);
                Key(Keys::D, false);
                Key(Keys::A, true);
                Step(45);
                Release();
                Step(10);
            }
        Visit("its rot wood");
        for (int i = 0; i < MapMgr::entityMgr.rotWoodCount; i++) {
            const RotWood& w = MapMgr::entityMgr.rotWood[size_t(i)];
            if (!region->Holds(w.loc)) continue;
            Release();
            StandHero(w.loc + Vector2{32, 0});
            Step(120);
        }
    }

    // The region's scenery passes before the hero's camera.
    void Sweep() {
        Visit("its scenery");
        for (const Rect& r : {region->a, region->b})
            for (float y = r.y0 + 300; y < r.y1; y += 600)
                for (float x = r.x0 + 400; x < r.x1; x += 1200) {
                    StandHero({x, y});
                    Step(3);
                }
        Release();
    }

    // ---- the hero's own moves with what he took ----------------------------------

    std::vector<int> InvOf(int category) {
        std::vector<int> out;
        const auto& inv = P().playerInv.inventory;
        for (size_t i = 0; i < inv.size(); i++)
            if (inv[i] && inv[i]->category == category) out.push_back(int(i));
        return out;
    }
    // A spot of open floor in the region for the hero's exercises: beside the
    // first placed thing that has 700 px of level floor on either side.
    Vector2 yard;
    Vector2 FindYard(const std::vector<int>& order) {
        const auto& segs = MapMgr::map->layer[Layer::LAYER_ENTITIES].seg;
        for (float reach : {700.0f, 500.0f})
            for (int i : order)
                for (float dx : {-300.0f, 300.0f, -600.0f, 600.0f}) {
                    const Vector2 at = segs[size_t(i)].loc + Vector2{dx, 0};
                    const float g = FloorNear(at.X, at.Y);
                    bool level = !std::isnan(g) && region->Holds({at.X - reach, g}) && region->Holds({at.X + reach, g});
                    for (float x = at.X - reach; level && x <= at.X + reach; x += 32)
                        level = std::fabs(FloorNear(x, g) - g) < 1;
                    if (level) return {at.X, g};
                }
        return {-1, -1};
    }

    void Click(void (CensusRun::*button)(bool), int after = 0) {
        (this->*button)(true);
        Step(2, true);
        (this->*button)(false);
        Step(after, true);
    }
    void Moves() {
        auto restart = [&] {
            Release();
            StandHero(yard, Character::FACE_RIGHT);
            Step(20, true);
        };
        restart();
        Click(&CensusRun::Attack, 22);
        Click(&CensusRun::Attack, 60);
        restart();
        Click(&CensusRun::Strong, 16);
        Click(&CensusRun::Strong, 60);
        restart();
        Key(Keys::S, true);
        Click(&CensusRun::Attack, 60);
        restart();
        Key(Keys::S, true);
        Click(&CensusRun::Strong, 60);
        restart();
        Key(Keys::W, true);
        Click(&CensusRun::Attack, 60);
        restart();
        Attack(true);
        Step(60, true);
        restart();
        Key(Keys::Space, true);
        Step(12, true);
        Key(Keys::Space, false);
        Step(8, true);
        Key(Keys::S, true);
        Click(&CensusRun::Attack, 90);
        restart();
        Key(Keys::LeftControl, true);   // the block, or the off hand's own move
        Step(40, true);
        restart();
        Press(Keys::LeftControl, 3, 60);   // a tap: a shot from the off hand
        restart();
        Key(Keys::LeftControl, true);      // an attack from the guard: a parry
        Step(20, true);
        Click(&CensusRun::Attack, 60);
        restart();
    }
    void UseWhatWasTaken() {
        CharEquipment& e = hero->equipment;
        for (int& rank : P().stats.itemClass) rank = std::max(rank, 5);
        // A torch taken out, first: the torch held as a weapon burns the torches.
        Visit("the hero's torch");
        Release();
        StandHero(yard, Character::FACE_RIGHT);
        Step(30);
        for (int i = 0; i < 3 && !hero->update.HoldsTorch(); i++) Press(Keys::R, 4, 40);
        Key(Keys::D, true);
        Step(60);
        Key(Keys::D, false);
        Step(60);
        // Every weapon: held in both hands; the off-hand shooters (crossbow,
        // flintlock, wand) in the off hand beside a sword, with their
        // ammunition in the slot after them.
        for (int inv : InvOf(CL::CATEGORY_WEAPON)) {
            const InvLoot& item = *P().playerInv.inventory[size_t(inv)];
            const LootDef* def = item.GetDef();
            if (!def) continue;
            Visit("the hero's moves with " + item.name);
            e.loadoutIdx = 0;
            auto& slots = e.loadout[0];
            const bool offhand = def->type == LootDef::WEAP_TYPE_CROSSBOW || def->type == LootDef::WEAP_TYPE_FLINTLOCK ||
                                 def->type == LootDef::WEAP_TYPE_WAND;
            if (offhand) {
                slots[CharEquipment::LOADOUT_WEAPON].SetAndAddToInventory(CL::CATEGORY_WEAPON, "sword", hero, false);
                slots[CharEquipment::LOADOUT_SHIELD].SetFromInventory(inv, hero);
                slots[CharEquipment::LOADOUT_SHIELD].catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
            } else {
                slots[CharEquipment::LOADOUT_WEAPON].SetFromInventory(inv, hero);
                slots[CharEquipment::LOADOUT_SHIELD].Remove(hero);
            }
            slots[CharEquipment::LOADOUT_CHARM].Remove(hero);
            for (int ammo : InvOf(CL::CATEGORY_CONSUMABLE))
                if (const LootDef* a = P().playerInv.inventory[size_t(ammo)]->GetDef();
                    a && e.CanEquipLootInLoadoutSlot(0, CharEquipment::LOADOUT_BOLTS, *a) &&
                    a->type != 0) {   // ammunition, not a quick-use item
                    slots[CharEquipment::LOADOUT_BOLTS].SetFromInventory(ammo, hero);
                    break;
                }
            e.SetTwoHandeds();
            P().playerInv.RefreshEquipped();
            Moves();
        }
        // Bare hands.
        Visit("the hero's moves with his fists");
        e.loadout[0][CharEquipment::LOADOUT_WEAPON].Remove(hero);
        e.loadout[0][CharEquipment::LOADOUT_SHIELD].Remove(hero);
        e.SetTwoHandeds();
        P().playerInv.RefreshEquipped();
        Moves();
        // A slow walk, the stick half pushed.
        Visit("the hero walking");
        Release();
        StandHero(yard, Character::FACE_RIGHT);
        GamePadState pad;
        pad.IsConnected = true;
        pad.ThumbSticks.Left.X = 0.55f;
        InputState::pads[0] = pad;
        Step(90);
        InputState::pads[0] = GamePadState{};
        Step(20);
        // Every shield, with a sword.
        for (int inv : InvOf(CL::CATEGORY_SHIELD)) {
            Visit("the hero's moves with " + P().playerInv.inventory[size_t(inv)]->name);
            e.loadout[0][CharEquipment::LOADOUT_WEAPON].SetAndAddToInventory(CL::CATEGORY_WEAPON, "sword", hero, false);
            e.loadout[0][CharEquipment::LOADOUT_SHIELD].SetFromInventory(inv, hero);
            e.SetTwoHandeds();
            P().playerInv.RefreshEquipped();
            Moves();
        }
        // Every spell: thrown ones from a wand in the off hand, the others chanted from the quick row.
        for (int inv : InvOf(CL::CATEGORY_MAGIC)) {
            const InvLoot& item = *P().playerInv.inventory[size_t(inv)];
            const LootDef* def = item.GetDef();
            if (!def) continue;
            Visit("the hero casting " + item.name);
            Release();
            StandHero(yard, Character::FACE_RIGHT);
            Step(10);
            const bool thrown = def->type == 0 || def->type == 2;
            if (thrown) {
                e.loadoutIdx = 0;
                e.loadout[0][CharEquipment::LOADOUT_WEAPON].Remove(hero);
                e.loadout[0][CharEquipment::LOADOUT_SHIELD].SetAndAddToInventory(CL::CATEGORY_WEAPON, "library_wand",
                                                                                 hero, false);
                e.loadout[0][CharEquipment::LOADOUT_SHIELD].catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
                e.loadout[0][CharEquipment::LOADOUT_SPELL_2].SetFromInventory(inv, hero);
                e.SetTwoHandeds();
                e.active = true;
            } else {
                e.loadout[0][CharEquipment::LOADOUT_WEAPON].SetAndAddToInventory(CL::CATEGORY_WEAPON, "sword", hero,
                                                                                 false);
                e.loadout[0][CharEquipment::LOADOUT_SHIELD].Remove(hero);
                e.SetTwoHandeds();
                for (auto& s : e.incantation) s.Clear();
                e.incantation[0].SetFromInventory(inv, hero);
                e.selectedUseRow = CharEquipment::SELECTED_USE_INCANTATION;
                e.selIncantation = 0;
            }
            P().playerInv.RefreshEquipped();
            hero->spCapDmg = hero->hpCapDmg = 0;
            hero->stamina = hero->stats.GetMaxSP();
            Step(10);
            for (int i = 0; i < 150; i++) {
                if (thrown) Key(Keys::LeftControl, i % 50 < 20);
                else Key(Keys::F, i % 75 < 6);
                Step(1);
                if (i % 50 == 49) hero->stamina = hero->stats.GetMaxSP();
            }
            Release();
            Step(60);
        }
        // Every consumable, used or thrown from the quick row, a sword in hand
        // (an imbue coats its blade).
        for (int inv : InvOf(CL::CATEGORY_CONSUMABLE)) {
            Visit("the hero using " + P().playerInv.inventory[size_t(inv)]->name);
            Release();
            StandHero(yard, Character::FACE_RIGHT);
            e.loadoutIdx = 0;
            e.loadout[0][CharEquipment::LOADOUT_WEAPON].SetAndAddToInventory(CL::CATEGORY_WEAPON, "sword", hero, false);
            e.loadout[0][CharEquipment::LOADOUT_SHIELD].Remove(hero);
            e.SetTwoHandeds();
            Step(10);
            for (auto& s : e.consumable) s.Clear();
            e.consumable[0].SetFromInventory(inv, hero);
            e.selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
            e.selConsumable = 0;
            P().playerInv.RefreshEquipped();
            Step(5);
            // A message bottle is written only outside an Aldrene.
            for (float dx = 600; AldreneMgr::GetAldreneIn(*hero) >= 0 && dx <= 3000; dx += 600)
                for (float side : {1.0f, -1.0f}) {
                    const float g = FloorNear(yard.X + side * dx, yard.Y);
                    if (std::isnan(g) || AldreneMgr::GetAldreneIn(*hero) < 0) continue;
                    StandHero({yard.X + side * dx, g}, Character::FACE_RIGHT);
                    Step(5);
                }
            Press(Keys::F, 4, 120);
            // A message bottle opens the writer: a letter and a word taken,
            // the message finished and its writing confirmed.
            if (P().CheckingInv()) {
                Press(Keys::Enter, 3, 40);
                Press(Keys::Enter, 3, 40);
                Press(Keys::Tab, 3, 60);
                Press(Keys::Enter, 3, 150);
                EndTalk();
            }
        }
        Release();
    }

    // ---- a region ----------------------------------------------------------------

    // A new game as the fixture starts one, with a starting class and gift of
    // the creation screen: each region's hero takes another, so the run also
    // uses what every class and gift brings.
    void StartAs(int startingClass, int supplies) {
        InputState::Reset();
        Rand::Reset();
        Map::delta = Map::pDelta = 0;
        BlinkPlatMgr::blinkPhase = 0;
        Music::ambientFrame = 0;
        GameStateManager::flashingEndFrame = GameStateManager::uberDeadFrame = GameStateManager::vanquishedFrame = 0;
        // What the world's online layer keeps from the game before (the bottle
        // its hero wrote, fallen bodies, sequences), the boss banner, the
        // blows' rumble and the tutorial's clock go too.
        BottleMessageMgr::Reset();
        CharSequenceMgr::Reset();
        PropCharMgr::ResetBodies();
        BossToast::Reset();
        HitManager::Reset();
        GameStateManager::tutorialFrameTime = 0;
        Player& p = PlayerMgr::player[0];
        p.dataIdx = 0;
        p.charIdx = -1;   // the slot the last hero took is not held for the new one
        NewGameManager::Choices choices;
        choices.name = "Wren";
        choices.startingClass = startingClass;
        choices.startingSupplies = supplies;
        TitleNewGame(choices);
        ASSERT_EQ(GameStateManager::gameState, GameStateManager::GAME_STATE_PLAYING);
        GameStateManager::wordsFrame = 0;
        hero = p.GetCharacter();
        ASSERT_NE(hero, nullptr);
        if (region) MakeRegionWorld();
        h->game->RunFrames(5);
        hero = p.GetCharacter();
        ASSERT_NE(hero, nullptr);
    }

    // The entities of the world as it was read, and a change to them made
    // before a region's world is made from them (as if the content had it).
    inline static std::vector<Seg> worldEntities;
    std::function<void(std::vector<Seg>&)> editWorld;

    // The region's world, made from the one the new game read: the entities
    // placed outside the region (but what it keeps) leave the world's list,
    // and the world's characters are made again from the rest as the new
    // game made them. So the region's entities stand in the list, take their
    // character and reserve slots and draw their dice in their own order,
    // whatever the other regions hold; and nothing the new game made or bound
    // (a flag-gated guard, a brood, a prop, a resident) stays in it. The
    // clocks a game keeps from the one before start afresh, and the dice
    // from the region's own seed, before the new game's first frames.
    void MakeRegionWorld() {
        auto& segs = MapMgr::map->layer[Layer::LAYER_ENTITIES].seg;
        if (editWorld) editWorld(segs);
        for (Character& c : CharMgr::character)
            if (c.exists && c.playerIdx < 0) c.exists = false;
        for (ReserveChar& r : MapMgr::reserveEntities.reserveChar)
            r = ReserveChar{};
        // The Aldrenes beyond the region seat nobody; the region's seat
        // their residents afresh.
        for (int a = 0; a < AldreneMgr::count; a++) {
            Aldrene& al = AldreneMgr::aldrenes[size_t(a)];
            if (!region->Keeps(al.loc)) al.creed = 0;
            for (AldreneChar& r : al.aldreneChar) r.charIdx = -1;
        }
        AldreneMgr::InitToPlayer(&P());
        for (Smashable& s : SmashMgr::smashable)
            if (s.exists && !region->Keeps(s.loc)) s.exists = false;
        for (ReserveSmashable& r : MapMgr::reserveEntities.reserveSmashable)
            if (r.exists && !region->Keeps(r.loc)) r = ReserveSmashable{};
        segs.erase(std::remove_if(segs.begin(), segs.end(), [&](const Seg& s) { return !region->Keeps(s.loc); }),
                   segs.end());
        MapMgr::entityScriptsBuilt = false;
        FreshClocks();
        Rand::Seed(SeedOf(region->name));
        MapMgr::CreateMonsters(false, false);
    }
    // What a new game keeps from the game before and from its first frames
    // (the camera and its weather, the view, the lightning's and the
    // doorways' clocks, the particles) starts as a fresh program has it.
    void FreshClocks() {
        Player& p = P();
        p.camMgr = CamMgr{};
        p.camMgr.player = &p;
        p.camMgr.scroll = hero->loc;
        ScrollManager::scroll = hero->loc;
        ScrollManager::zoom = CamMgr::DEFAULT_ZOOM;
        ScrollManager::UpdateCannedValues();
        MapMgr::lightningFrame = 0;
        MapMgr::thunderFrame = false;
        MapMgr::scarecrowShake = 0;
        PortalGlowMgr::Reset();
        ParticleManager::Reset();
    }
    // The world back as a new game reads it: its entities as they were read,
    // and its characters made again from them.
    void RestoreWorld() {
        if (!MapMgr::map) return;
        for (Character& c : CharMgr::character)
            if (c.exists && c.playerIdx < 0) c.exists = false;
        for (ReserveChar& r : MapMgr::reserveEntities.reserveChar) r = ReserveChar{};
        MapMgr::map->layer[Layer::LAYER_ENTITIES].seg = worldEntities;
        MapMgr::entityScriptsBuilt = false;
        MapMgr::CreateMonsters(false, false);
        AldreneMgr::InitFromMap();
        AldreneMgr::InitToPlayer(&P());
    }

    // The hero steps into the region, a world of its own since the new game
    // (MakeRegionWorld): the characters the world made that stand outside it
    // step out of the world (each draws from the one stream of dice as it
    // acts, wherever it is); what a new game keeps from the game before and
    // from the frames at the start (the camera and its weather, the view, the
    // lightning's clock, the particles) starts as a fresh program has it; and
    // the dice start from the region's own seed.
    void Enter(Vector2 at) {
        Release();
        hero->loc = at;
        KeepToRegion();
        for (Character& c : CharMgr::character)
            if (c.exists && c.playerIdx < 0 && c.mapIdx < 0 && !region->Keeps(c.loc)) c.exists = false;
        FreshClocks();
        Rand::Seed(SeedOf(region->name));
        StandHero(at, Character::FACE_RIGHT);
        Step(2);
    }
    // What the world makes beyond the region (the resident of an Aldrene
    // outside it, say) stays out of it, even when kept in the world's reserve,
    // which makes it live as a view comes near.
    void KeepToRegion() {
        for (ReserveChar& r : MapMgr::reserveEntities.reserveChar)
            if (r.exists && r.mapIdx < 0 && !region->Keeps(r.loc)) r.exists = false;
    }
    // A seed from a name (FNV-1a). A region's play draws from one stream
    // seeded from its name alone, so its draws depend on its own play and not
    // on where it stands in the run; a monster met again seeds the stream
    // afresh from the region, its kind and place and the meeting (Fight).
    static uint64_t SeedOf(const std::string& name) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char ch : name) h = (h ^ ch) * 1099511628211ull;
        return h;
    }

    void RunRegion(int idx, bool write = true) {
        const auto t0 = std::chrono::steady_clock::now();
        regionIdx = idx;
        region = &REGIONS[idx];
        StartAs(idx % ClassCatalog::TOTAL_STARTING_CLASSES, idx % SuppliesCatalog::TOTAL_SUPPLIES);
        EXPECT_LT(std::fabs(P().camMgr.scroll.X - hero->loc.X), 400) << "the camera follows the new hero";
        lines.clear();
        framesRun = 0;
        fights = 0;

        const auto& segs = MapMgr::map->layer[Layer::LAYER_ENTITIES].seg;
        std::vector<int> order;
        for (int i = 0; i < int(segs.size()); i++)
            if (region->Holds(segs[size_t(i)].loc)) order.push_back(i);
        // Switches and tripwires before what they set going; then west to east.
        auto rank = [&](int i) {
            const int k = Catalogs::monsterCatalog->GetIdxFromString(segs[size_t(i)].texture);
            const int type = k >= 0 ? Catalogs::monsterCatalog->catalog[size_t(k)].type : -1;
            return type == MonsterDef::TYPE_TRIPWIRE ? 0 : 1;
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (rank(a) != rank(b)) return rank(a) < rank(b);
            return segs[size_t(a)].loc.X < segs[size_t(b)].loc.X;
        });
        yard = FindYard(order);
        ASSERT_TRUE(region->Holds(yard)) << "a stretch of open floor in " << region->name;
        ClearTallies();
        visit = "the hero arriving";
        Enter(yard);
        for (int i : order) VisitEntity(i, segs[size_t(i)]);
        for (const Smashable& s : SmashMgr::smashable)
            if (s.exists && region->Holds(s.loc)) VisitProp(s);
        for (int a = 0; a < AldreneMgr::count; a++)
            if (region->Holds(AldreneMgr::aldrenes[size_t(a)].loc)) VisitAldrene(AldreneMgr::aldrenes[size_t(a)]);
        UseWhatWasTaken();
        WaterAndWood();
        Sweep();
        Visit("");

        // The boss record the kills wrote.
        std::array<int32_t, GlobalFlagsMgr::TOTAL_BOSS_FLAGS> flags{};
        GlobalFlagsMgr::FillBossFlags(P(), flags);
        for (const auto& [kind, beast] : P().playerBeasts.playerBeast) {
            const int pair = GlobalFlagsMgr::PairOf(kind);
            if (pair >= 0 && beast.kills > 0 && flags[size_t(pair)] > 0)
                Note("bosspair " + std::to_string(pair / 2), std::string(region->name) + ": the hero killed " + kind);
        }
        Release();

        if (!write) return;
        const std::filesystem::path dir = census::RunDir("Content");
        std::filesystem::create_directories(dir);
        // A record left by a run whose regions were laid out otherwise goes.
        std::set<std::string> current;
        for (int r = 0; r < REGION_COUNT; r++) current.insert(RecordName(r));
        for (const auto& old : std::filesystem::directory_iterator(dir)) {
            std::error_code ec;
            if (old.path().extension() == ".txt" && !current.count(old.path().filename().string()))
                std::filesystem::remove(old.path(), ec);
        }
        std::ofstream(dir / RecordName(idx)) << census::RecordText(region->name, idx, REGION_COUNT, census::ContentStamp("Content"),
                                                        lines);
        EXPECT_LE(GameStateManager::endGameMusicFrame, 0) << "the run never ends the game";
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("census run: %s: %zu members in %d frames, %.1f s\n", region->name, lines.size(), framesRun, s);
    }
};

// Every placed character and prop lies in one region of the run, so the run
// visits them all.
TEST_F(CensusRun, EveryPlacedThingLiesInARegion) {
    for (const Seg& s : MapMgr::map->layer[Layer::LAYER_ENTITIES].seg)
        EXPECT_GE(RegionOf(s.loc), 0) << s.texture << " at " << At(s.loc);
    for (const Smashable& s : SmashMgr::smashable)
        if (s.exists) {
            EXPECT_GE(RegionOf(s.loc), 0) << "a prop at " << At(s.loc);
        }
}

// One region a test, all in one program sharing the loaded game (ctest runs
// the suite as one process, the regions in this order). Each region is a new
// game with dice of its own, alone in the world, so its record is the same
// whichever regions ran before it.
#define REGION_TEST(idx, Name)                                                                                     \
    TEST_F(CensusRun, Name) {                                                                                      \
        RunRegion(idx);                                                                                            \
        EXPECT_FALSE(lines.empty());                                                                               \
    }
REGION_TEST(0, Fortress)
REGION_TEST(1, EastWingAndStrand)
REGION_TEST(2, Beach)
REGION_TEST(3, GalleryTorture)
REGION_TEST(4, GalleryWitches)
REGION_TEST(5, GalleryLichAndWorks)
REGION_TEST(6, GalleryPriestsWest)
REGION_TEST(7, GalleryPriestsEast)
REGION_TEST(8, GalleryOoze)
REGION_TEST(9, GalleryBeastsWest)
REGION_TEST(10, GalleryBeastsEast)
REGION_TEST(11, Undercroft)

// A region's record is its own: played first, and played again after other
// regions in a world whose other regions hold other content (an entity more at
// the head of the world's list, which moves every entity after it down the
// list, and the other region's monsters made again as other kinds), it is the
// same, frame for frame. The fortress plays first and then last (its gate
// guard and hound wait on flags a region before it may have touched, its
// warden is a boss whose fight another region's leftovers could join); the
// priests' west hall after it and then before it: its ash priest and its
// impaled are met again for their moves of chance, with dice seeded from the
// region, their kind and their place, so a seed that hung on anything beyond
// the region (their place in the world's whole list, say, which the entity
// more moves) would change its record; and its impaled rises off its stake as
// a bone soldier the world did not place. What the test changes in the world
// is undone after it.
//
// Under AddressSanitizer the regions play once each and this test is left
// out: it replays regions the run has just played, which at the sanitizer's
// pace would cost minutes more. The main build holds the claim.
#if defined(__SANITIZE_ADDRESS__)
#define CENSUS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CENSUS_UNDER_ASAN 1
#endif
#endif
TEST_F(CensusRun, ARegionsRecordIsItsOwn) {
#ifdef CENSUS_UNDER_ASAN
    GTEST_SKIP() << "played in the main build";
#endif
    const int other = 4;
    std::map<int, std::map<std::string, std::string>> first;
    std::map<int, int> firstFrames;
    const int priests = 6;
    ASSERT_STREQ(REGIONS[priests].name, "gallery_priests_west");
    for (int idx : {0, priests}) {
        RunRegion(idx, false);
        first[idx] = lines;
        firstFrames[idx] = framesRun;
        ASSERT_FALSE(lines.empty()) << REGIONS[idx].name;
    }
    RunRegion(other, false);
    editWorld = [&](std::vector<Seg>& segs) {
        std::string prev = "soldier";
        for (Seg& s : segs) {
            const int kind = Catalogs::monsterCatalog->GetIdxFromString(s.texture);
            if (REGIONS[other].Holds(s.loc) && kind >= 0 &&
                Catalogs::monsterCatalog->catalog[size_t(kind)].type == MonsterDef::TYPE_MONSTER)
                std::swap(s.texture, prev);
        }
        const Rect& r = REGIONS[other].a;
        Seg more = segs.front();
        more.texture = "soldier";
        more.strFlag.clear();
        more.loc = {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        segs.insert(segs.begin(), more);
    };
    for (int idx : {priests, 0}) {
        RunRegion(idx, false);
        const std::string how = std::string(REGIONS[idx].name) + " after " + REGIONS[other].name +
                                ", with other content there";
        EXPECT_EQ(framesRun, firstFrames[idx]) << how;
        for (const auto& [key, where] : first[idx])
            if (!lines.count(key)) ADD_FAILURE() << how << ": " << key << " (" << where << ") is gone";
        for (const auto& [key, where] : lines) {
            if (!first[idx].count(key)) ADD_FAILURE() << how << ": " << key << " (" << where << ") is new";
            else EXPECT_EQ(where, first[idx].at(key)) << how << ": " << key;
        }
    }
    editWorld = nullptr;
    RestoreWorld();
    // The world's entities are those of the world's file again.
    const std::string relative = std::string("map/data/") + MapMgr::WORLD_NAME + ".zax";
    RecordReader reader = RecordReader::FromFile(FileMgr::ResolvePath(relative), relative);
    MapFile file;
    ASSERT_TRUE(MapFile::Read(reader, LoadedSheetLookup{}, file));
    const auto& read = file.layers[Layer::LAYER_ENTITIES];
    const auto& segs = MapMgr::map->layer[Layer::LAYER_ENTITIES].seg;
    ASSERT_EQ(segs.size(), read.size());
    for (size_t i = 0; i < segs.size(); i++) {
        EXPECT_EQ(segs[i].texture, read[i].texture) << "entity " << i;
        EXPECT_TRUE(segs[i].loc == read[i].loc) << "entity " << i;
    }
}

}  // namespace
