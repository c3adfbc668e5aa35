/*
 * Runs an in-game debug menu of up to four players, drawn as columns of entries over the hero's
 * head. Update eases the view, moves the selection with the hero's debug keys and hands a click to
 * the selected column's Fire, which acts on the world or flips a DebugMgr switch. Columns are
 * built on the first Update that finds a character, so the loot lists hold what the catalogue has
 * at that moment. Labels that show a state are text rebuilt by Relabel after each Fire, not read
 * live while drawing. The DebugMgr switches, the music volume and the orul log are shared by all
 * the menus, while the selection and the fade belong to each one.
 */
#include "menu/PlayerDebug.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

#include "audio/Music.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "world/online/Achievements.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/LevelMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

using GSM = GameStateManager;
using PM = ParticleManager;
using PC = ParticleCatalog;

namespace {

// One stream for all four menus. The orul logging entry opens and closes it, and Reset closes it
// too if it is still open.
std::ofstream orulLog;

std::string OnOff(const std::string& name, bool on) { return name + (on ? ": on" : ": off"); }

// Keeps a point inside the world grid, with one console line when it had to move.
Vector2 IntoGrid(Vector2 at) {
    // With no map there is no grid to measure against, so the point passes through unchanged.
    if (MapMgr::map == nullptr) return at;
    // One unit short of the full size, because a point at exactly xUnits * FCELL would already
    // count as the cell after the last one.
    const float w = float(MapMgr::map->xUnits) * Map::FCELL - 1, h = float(MapMgr::map->yUnits) * Map::CELL_H - 1;
    // The inner max keeps the upper bound from going below 0 on an empty map; std::clamp is
    // undefined when its low bound exceeds its high one.
    const Vector2 in{std::clamp(at.X, 0.f, std::max(0.f, w)), std::clamp(at.Y, 0.f, std::max(0.f, h))};
    if (in.X != at.X || in.Y != at.Y)
        GameConsole::WriteLine("Debug warp outside the world; placed at its edge");
    return in;
}

// Spawns a bad guy on the hero's own spot, turned the opposite way. Returns the character index,
// or a negative number after a console line when the spawn is refused, so callers must test it
// before using CharMgr::Get.
int AddAtHero(const std::string& kind, const Character& c) {
    const int face = c.face == Character::FACE_LEFT ? Character::FACE_RIGHT : Character::FACE_LEFT;
    const int idx = CharMgr::AddCharacter(kind, c.loc, face, -1, Character::TEAM_BAD_GUYS);
    if (idx < 0) GameConsole::WriteLine("Debug spawn of \"" + kind + "\" refused");
    return idx;
}

}  // namespace

// ---- columns ----

void DebugCategory::Update(float realTime) { selY += (selItem - selY) * std::min(1.f, 10 * realTime); }

// Fills the column with the names of one catalogue category. A missing catalogue or an index out
// of range leaves the list empty, which Fire and the key handling both accept. The names are
// copied, so a catalogue loaded afterwards shows up only once the menu is built anew.
void DebugLootDrop::CreateList(int cat) {
    item.clear();
    const LootCatalog* loot = Catalogs::lootCatalog;
    if (loot == nullptr || cat < 0 || cat >= int(loot->category.size())) return;
    for (const LootDef& d : loot->category[cat].loot) item.push_back(d.name);
}

// Drops the selected item by name, 100 units less in Y than the hero's position. The range check
// also covers an empty column, where selItem rests at 0 with nothing behind it.
void DebugLootDrop::Fire(Character* c, Player*) {
    if (c == nullptr || selItem < 0 || selItem >= int(item.size())) return;
    MapMgr::pickupMgr.Drop({item[selItem]}, c->loc - Vector2{0, 100}, std::string());
}

// The argument is the category's position in the loot catalogue, which follows neither the order
// of these classes nor that of the menu columns. Reordering the catalogue would put the wrong
// goods under a title without any error.
DebugLootArmor::DebugLootArmor() { title = "armor"; CreateList(2); }
DebugLootWeapons::DebugLootWeapons() { title = "weapons"; CreateList(0); }
DebugLootShields::DebugLootShields() { title = "shields"; CreateList(1); }
DebugLootMagic::DebugLootMagic() { title = "magic"; CreateList(5); }
DebugLootConsumables::DebugLootConsumables() { title = "consumables"; CreateList(4); }
DebugLootRings::DebugLootRings() { title = "rings"; CreateList(3); }
DebugLootMaterials::DebugLootMaterials() { title = "materials"; CreateList(7); }

// ---- player options ----

PlayerStuff::PlayerStuff() {
    // The position of each label must match its constant, since Fire switches on selItem and
    // Relabel writes by the same constants. A new entry needs its text, its constant and its case
    // at the same position. The on and off endings here are overwritten at once by Relabel.
    title = "player";
    item = {"godmode: off", "give orul", "add smashable", "everything chest", "orul logging: off", "slowmo: off",
            "monster info: off", "noclip: off", "autodrops: off", "boulder test", "col: off", "hud: on",
            "bodiespit1", "bodiespit2", "bodiesreset", "vid mode: off", "unlimited ammo: off", "give gold",
            "Check Achievements", "Reset Achievements", "Test Guide Door", "Fix Demo Char", "Test Dying Boss",
            "coop follow: off", "Layer Work Mode: off", "Test upgrade", "show coords: off", "chardraw: on",
            "one punch: off", "analyze npcs", "corruptify", "Nameless Escape", "Autoscarecrow", "End Warp",
            "quick credits: off", "autounavailable: off", "stress char: off"};
    Relabel();
}

void PlayerStuff::Relabel() {
    item[GODMODE] = OnOff("godmode", DebugMgr::godMode);
    item[ORUL_LOGGING] = OnOff("orul logging", DebugMgr::orulLogging);
    item[SLOWMO] = OnOff("slowmo", DebugMgr::slowmo);
    item[MONSTER_INFO] = OnOff("monster info", DebugMgr::monsterInfoMode);
    item[NOCLIP] = OnOff("noclip", DebugMgr::noClip);
    item[AUTODROPS] = OnOff("autodrops", DebugMgr::autoDrops);
    item[COL] = OnOff("col", DebugMgr::showCol);
    item[HUD] = OnOff("hud", DebugMgr::hudMode);
    static const char* const VID[] = {"vid mode: off", "vid mode: zoom", "vid mode: slow", "vid mode: shellzoom"};
    // The clamp keeps the lookup inside the table for a mode set out of range; the table needs one
    // text for each of the TOTAL_VID_MODES modes.
    item[VID_MODE] = VID[std::clamp(DebugMgr::vidMode, 0, DebugMgr::TOTAL_VID_MODES - 1)];
    item[UNLIMITED_AMMO] = OnOff("unlimited ammo", DebugMgr::unlimitedAmmo);
    item[COOP_FOLLOW] = OnOff("coop follow", DebugMgr::coopFollow);
    item[LAYER_WORK] = OnOff("Layer Work Mode", DebugMgr::layerWorkMode);
    item[SHOW_COORDS] = OnOff("show coords", DebugMgr::showCoords);
    item[CHARDRAW] = OnOff("chardraw", DebugMgr::drawChars);
    item[ONE_PUNCH] = DebugMgr::onePunch ? "one punch: man" : "one punch: off";
    item[QUICK_CREDITS] = OnOff("quick credits", DebugMgr::quickCreditsMode);
    item[AUTO_UNAVAILABLE] = OnOff("autounavailable", DebugMgr::autoUnavailable);
    item[STRESS_CHAR] = OnOff("stress char", DebugMgr::stressCharMode);
}

// The orul that separates this level from the next, so a hero at level 10 gets the difference
// between 10 and 11. From level 549 on a flat 100000 is given and the level table is not asked.
int PlayerStuff::OrulGift(int level) {
    if (level >= 549) return 100000;
    return LevelMgr::GetLevelOrulDifference(level, level + 1);
}

// Swaps the file name of the configuration path for the log's: "data/game.cfg" gives
// "data/orullog.txt". Without a slash the result is the bare name, which resolves against the
// working directory.
std::string PlayerStuff::OrulLogPath() {
    const std::string config = Settings::ConfigPath();
    const size_t slash = config.find_last_of('/');
    return (slash == std::string::npos ? std::string() : config.substr(0, slash + 1)) + "orullog.txt";
}

// Runs the selected entry once. Cases leave with break rather than return, so that the Relabel at
// the end still runs and a flipped switch shows its new state.
void PlayerStuff::Fire(Character* c, Player* p) {
    if (c == nullptr || p == nullptr) return;
    switch (selItem) {
        case GODMODE: DebugMgr::godMode = !DebugMgr::godMode; break;
        case GIVE_ORUL: p->AddOrul(OrulGift(p->stats.level), 0); break;
        case ADD_SMASHABLE: SmashMgr::AddSmashable(c->loc, Rand::GetRandomInt(0, 4)); break;
        case EVERYTHING_CHEST: {
            const int idx = CharMgr::AddCharacter("chest", c->loc, c->face == 0 ? 1 : 0, -1, Character::TEAM_BAD_GUYS);
            // The drops are written after the spawn and replace whatever list the chest was
            // created with.
            if (Character* chest = CharMgr::Get(idx); chest != nullptr && idx >= 0)
                chest->drops = {"dice_rags/3", "dice_wraith/3", "dice_torturer/3", "dice_skeleton_tribe/3",
                                "dice_greenspider/3", "dice_lich/3"};
            else
                GameConsole::WriteLine("Debug spawn of \"chest\" refused");
            break;
        }
        case ORUL_LOGGING:
            DebugMgr::orulLogging = !DebugMgr::orulLogging;
            // The switch has already been flipped here, so true means logging was just turned on.
            // Append mode keeps earlier sessions, and each turn-on adds one time line that
            // separates them.
            if (DebugMgr::orulLogging) {
                // Beside the configuration, inside the game's folder.
                orulLog.open(OrulLogPath(), std::ios::app);
                if (!orulLog) {
                    GameConsole::WriteLine("Orul log: cannot open " + OrulLogPath());
                } else {
                    const std::time_t now = std::time(nullptr);
                    char buf[64];
                    // gmtime gives universal time, which the literal UTC in the format relies on;
                    // a local time call would make the stamp wrong.
                    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
                    orulLog << buf << "\n";
                    // Puts the time line in the file at once instead of leaving it in the buffer
                    // until the stream closes.
                    orulLog.flush();
                }
            } else if (orulLog.is_open()) {
                orulLog.close();
            }
            break;
        case SLOWMO: DebugMgr::slowmo = !DebugMgr::slowmo; break;
        case MONSTER_INFO: DebugMgr::monsterInfoMode = !DebugMgr::monsterInfoMode; break;
        case NOCLIP: DebugMgr::noClip = !DebugMgr::noClip; break;
        case AUTODROPS: DebugMgr::autoDrops = !DebugMgr::autoDrops; break;
        case BOULDER: {
            // Sends the boulder the way the hero faces: 300 in X when facing right, -300 for any
            // other value.
            const float dir = c->face == Character::FACE_RIGHT ? 1.f : -1.f;
            PM::AddParticle(PM::FORE_NORMAL, PC::BOULDER, c->loc - Vector2{0, 140}, Vector2{300 * dir, -10}, 1, 0,
                            c->face, c->ID);
            break;
        }
        case COL: DebugMgr::showCol = !DebugMgr::showCol; break;
        case HUD: DebugMgr::hudMode = !DebugMgr::hudMode; break;
        case BODIESPIT1: MapMgr::FireSequence({"bodiespit1"}); break;
        case BODIESPIT2: MapMgr::FireSequence({"bodiespit2"}); break;
        case BODIESRESET: MapMgr::SetSequenceToOff({"bodiespit2", "bodiespit1"}); break;
        // Steps through the modes and wraps from the last one back to 0, which is off.
        case VID_MODE: DebugMgr::vidMode = (DebugMgr::vidMode + 1) % DebugMgr::TOTAL_VID_MODES; break;
        case UNLIMITED_AMMO: DebugMgr::unlimitedAmmo = !DebugMgr::unlimitedAmmo; break;
        case GIVE_GOLD: p->gold += 10000; break;
        case CHECK_ACHIEVEMENTS:
            Achievements::CheckAchievements();
            break;
        case RESET_ACHIEVEMENTS:
            Achievements::ResetAchievements();
            break;
        case GUIDE_DOOR: PM::AddBackNormalParticle(PC::GUIDE_DOOR, c->loc, Vector2{}, 1, 0, 0, -1); break;
        case FIX_DEMO_CHAR: p->gold = p->orul = 0; break;
        case DYING_BOSS: {
            static const char* const BOSSES[] = {"dread", "cutqueen", "bull", "dragon", "mummy"};
            const int idx = AddAtHero(BOSSES[Rand::GetRandomInt(0, 5)], *c);
            if (Character* b = idx >= 0 ? CharMgr::Get(idx) : nullptr) {
                // The boss is placed straight into its death without any hit: no health, the die
                // animation and the first dying frame are all set by hand, and then the flashing
                // end is started. A refused spawn skips all of it.
                b->boss = true;
                b->hp = 0;
                b->anim.SetAnimation("die");
                b->dyingFrame = 1;
                GSM::FlashingEnd();
            }
            break;
        }
        case COOP_FOLLOW: DebugMgr::coopFollow = !DebugMgr::coopFollow; break;
        case LAYER_WORK:
            DebugMgr::layerWorkMode = !DebugMgr::layerWorkMode;
            // Work begins on the layer of the cell the hero stands in, found by dividing the
            // position by the cell size and cutting off the fraction. Without a map it is layer 0.
            // The layer is picked once, at turn-on, and does not follow the hero from here.
            if (DebugMgr::layerWorkMode) LayerTintCatalog::BeginWorkingLayerTint(
                    MapMgr::map != nullptr
                        ? MapMgr::map->GetLayer(int(c->loc.X / Map::FCELL), int(c->loc.Y / Map::CELL_H))
                        : 0);
            else LayerTintCatalog::EndWorkingLayerTint();
            break;
        case TEST_UPGRADE:
            if (const LootCatalog* loot = Catalogs::lootCatalog) {
                int c0 = 0, i0 = -1, c1 = 0, i1 = -1;
                // The glow needs both swords from the catalogue; if either name is not found,
                // nothing is started.
                if (loot->FindLoot("sword", c0, i0) && loot->FindLoot("sword_dread", c1, i1))
                    PlayerDraw::Get(p->ID).InitUpgradeGlow(-1, loot->GetLoot(c0, i0), loot->GetLoot(c1, i1),
                                                           PlayerDraw::UPGRADE_ALCHEMY);
            }
            break;
        case SHOW_COORDS: DebugMgr::showCoords = !DebugMgr::showCoords; break;
        case CHARDRAW: DebugMgr::drawChars = !DebugMgr::drawChars; break;
        case ONE_PUNCH: DebugMgr::onePunch = !DebugMgr::onePunch; break;
        case ANALYZE_NPCS: MapMgr::ProcessFlagSet(p, true); break;
        case CORRUPTIFY: p->corruption = 101; break;
        case NAMELESS_ESCAPE:
            // The ending's clock runs the flight to the credits; started here when nothing started it.
            if (GSM::endGameMusicFrame <= 0) p->InitEndGame(false);
            p->InitNamelessEndGame();
            break;
        case AUTOSCARECROW: {
            if (MapMgr::map == nullptr) break;
            // Gathers the flags that enable the map's scarecrows and gives them all to the player.
            // Each scarecrow carries its settings as lines of text, and a line such as
            // "enabledflag camp_a" yields the flag "camp_a".
            for (const Seg& s : MapMgr::map->layer[Layer::LAYER_ENTITIES].seg) {
                if (s.texture != "scarecrow") continue;
                std::istringstream lines(s.strFlag);
                std::string line;
                while (std::getline(lines, line)) {
                    // getline cuts at the line feed only, so text with Windows line ends would
                    // leave a carriage return on the flag and it would match nothing.
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    static const std::string KEY = "enabledflag ";
                    // rfind with position 0 is a prefix test: the key must open the line, and its
                    // trailing space keeps longer words from matching.
                    if (line.rfind(KEY, 0) != 0) continue;
                    const std::string flag = line.substr(KEY.size());
                    // Flags already held are passed over, so scarecrows that share one, or a
                    // second click, add no duplicates.
                    if (!flag.empty() && !p->HasFlag(flag)) p->flags.push_back(flag);
                }
            }
            // Runs once after the loop, when all the flags are in place, so that the map is
            // processed against the full set.
            MapMgr::ProcessFlagSet(p);
            break;
        }
        // The target is a fixed spot in the world; on a smaller map IntoGrid brings it back to the
        // edge.
        case END_WARP: c->loc = IntoGrid(Vector2{66308.89f, 47168}); break;
        case QUICK_CREDITS: DebugMgr::quickCreditsMode = !DebugMgr::quickCreditsMode; break;
        case AUTO_UNAVAILABLE: DebugMgr::autoUnavailable = !DebugMgr::autoUnavailable; break;
        case STRESS_CHAR: DebugMgr::stressCharMode = !DebugMgr::stressCharMode; break;
        default: break;
    }
    Relabel();
}

// ---- performance ----

DebugPerformance::DebugPerformance() {
    title = "performance";
    // The slots must exist before Relabel, which assigns by index and does not grow the list.
    item.resize(TOTAL);
    Relabel();
}

// Positions 0 to 8 must stay in step with the SWITCHES table in Fire, and 9 and 10 with the
// branches after it.
void DebugPerformance::Relabel() {
    item[0] = OnOff("show FPS", DebugMgr::showFPS);
    item[1] = OnOff("particle stats", DebugMgr::particleStats);
    item[2] = OnOff("simple draw", DebugMgr::simpleDraw);
    item[3] = OnOff("perf", DebugMgr::perfMode);
    item[4] = OnOff("disable char updates", DebugMgr::disableCharUpdates);
    item[5] = OnOff("disable map updates", DebugMgr::disableMapUpdates);
    item[6] = OnOff("disable particle updates", DebugMgr::disableParticleUpdates);
    item[7] = OnOff("disable char draw", DebugMgr::disableCharDraw);
    item[8] = OnOff("disable map draw", DebugMgr::disableMapDraw);
    item[9] = "start music";
    item[10] = "music vol: " + std::to_string(musicVol) + "%";
}

void DebugPerformance::Fire(Character*, Player*) {
    // Pointers to the switches in the order of the labels, so that one line can flip whichever is
    // selected.
    bool* const SWITCHES[] = {&DebugMgr::showFPS, &DebugMgr::particleStats, &DebugMgr::simpleDraw, &DebugMgr::perfMode,
                              &DebugMgr::disableCharUpdates, &DebugMgr::disableMapUpdates, &DebugMgr::disableParticleUpdates,
                              &DebugMgr::disableCharDraw, &DebugMgr::disableMapDraw};
    if (selItem >= 0 && selItem < 9) *SWITCHES[selItem] = !*SWITCHES[selItem];
    else if (selItem == 9) Music::ambientFrame = 61;
    else if (selItem == 10) {
        // Each click adds ten percent and wraps past the top: 90 goes to 100, then 110 is over the
        // limit and becomes 0. The label shows percent, while Music gets a fraction from 0 to 1.
        musicVol += 10;
        if (musicVol > 100) musicVol = 0;
        Music::SetMusicVolume(musicVol / 100.f);
    }
    Relabel();
}

// ---- spawning ----

const std::array<const char*, Spawnemy::TOTAL> Spawnemy::NAMES = {
    "squidmimic", "birdy", "knight_white", "zomblack", "maraudzom", "deadjudge", "deadknight", "deadking",
    "deadlord", "butterfly", "cloak", "headhorse", "horsehead", "blue_blob", "nightmare", "nameless", "doll",
    "squiddragon", "cryptkeeper", "stonesoul", "cult", "greenspider", "ruinaxe", "ruinghost", "orulbat", "crow",
    "arms", "bouldertrap", "shipcaptain", "angler", "monsterwitch", "monster", "squidface", "eyescorpion",
    "horseknight", "horseman", "eyeball", "hangman", "guardmage", "gold_archer", "guardian", "split", "inquisitor",
    "betus", "bluewraith", "bluetroll", "troll", "mummy", "fauxjester", "clay", "lich", "littlecorn", "unicorn",
    "piranha", "knight_axe", "ghost", "hippogriff", "sailor", "marauder", "spider", "lakewitch", "bandages",
    "gasbag", "witch", "skull", "broken", "zombie", "pirate", "hookman", "crab", "skeleton_tribe", "skeleton",
    "alchemist", "torturetree", "imp", "bat", "phantasm", "gaoler", "hawk", "fiend", "dragon", "leviathan", "golem",
    "sorceror", "soldier", "ogre", "cutqueen", "blob", "archer", "dog", "wraith", "knight", "switch", "drowned",
    "rags", "bull", "dread", "priest", "priestf"};

Spawnemy::Spawnemy() {
    title = "spawn";
    // The labels are the spawn names themselves, so the selected row is also the index into NAMES
    // that Fire uses.
    item.assign(NAMES.begin(), NAMES.end());
}

void Spawnemy::Fire(Character* c, Player*) {
    if (c == nullptr || selItem < 0 || selItem >= TOTAL) return;
    const std::string name = NAMES[selItem];
    const int idx = AddAtHero(name, *c);
    if (idx < 0) return;
    if (name == "sailor") {
        // A marauder holds the sailor; without room for it the sailor stands alone.
        Character* sailor = CharMgr::Get(idx);
        const int m = CharMgr::AddCharacter("marauder", sailor->loc, sailor->face, -1, Character::TEAM_BAD_GUYS);
        if (Character* holder = m >= 0 ? CharMgr::Get(m) : nullptr) {
            // The hold is recorded on both characters by ID, so the two fields must be set
            // together.
            holder->grabbing = sailor->ID;
            sailor->grabbedBy = holder->ID;
            sailor->anim.SetAnimation("banim");
            sailor->aggrod = true;
        } else {
            GameConsole::WriteLine("Debug spawn of \"marauder\" refused");
        }
    } else if (name == "dread") {
        // Only a spawn from this column changes the music; the dying boss entry can also create a
        // dread and leaves the track alone.
        Music::SetMusic(Music::TRACK_DREAD);
    }
}

// ---- the menu ----

namespace {
// Owns one menu per player slot, empty until Get first asks for it.
std::array<std::unique_ptr<PlayerDebug>, 4> menus;
}

// Creates the menu on first use and ties it to its player then; the player is not looked up again
// until Reset. Indexes outside 0 to 3 are pulled to the nearest end, so 7 returns the last menu.
// The reference dies with Reset and must not be kept across it.
PlayerDebug& PlayerDebug::Get(int i) {
    i = std::clamp(i, 0, 3);
    if (!menus[i]) {
        menus[i] = std::make_unique<PlayerDebug>();
        menus[i]->p = PlayerMgr::Get(i);
    }
    return *menus[i];
}

// Destroys the menus together with their columns and player pointers, so the next Get starts with
// a fresh player and the next Update with fresh loot lists.
void PlayerDebug::Reset() {
    for (auto& m : menus) m.reset();
    DebugPerformance::musicVol = 100;
    if (orulLog.is_open()) orulLog.close();
}

// Every slot below TOTAL_CATEGORIES has to be filled, because Update and Draw dereference the
// columns unchecked. Both take a filled slot 0 as the sign that all are built.
void PlayerDebug::Build() {
    category[CATEGORY_PLAYEROPTIONS] = std::make_unique<PlayerStuff>();
    category[CATEGORY_SPAWNEMY] = std::make_unique<Spawnemy>();
    category[CATEGORY_PERFORMANCE] = std::make_unique<DebugPerformance>();
    category[CATEGORY_LOOT_ARMOR] = std::make_unique<DebugLootArmor>();
    category[CATEGORY_LOOT_WEAPONS] = std::make_unique<DebugLootWeapons>();
    category[CATEGORY_LOOT_SHIELDS] = std::make_unique<DebugLootShields>();
    category[CATEGORY_LOOT_MAGIC] = std::make_unique<DebugLootMagic>();
    category[CATEGORY_LOOT_CONSUMABLES] = std::make_unique<DebugLootConsumables>();
    category[CATEGORY_LOOT_RINGS] = std::make_unique<DebugLootRings>();
    category[CATEGORY_LOOT_MATERIALS] = std::make_unique<DebugLootMaterials>();
}

void PlayerDebug::Update() {
    // Nothing of the menu runs without "debug=1" in the configuration.
    if (Settings::debug != Settings::DEBUG_ON || p == nullptr) {
        active = false;
        alpha = 0;
        return;
    }
    // Without a character there are no keys to read, so the menu keeps its state and waits.
    Character* c = p->GetCharacter();
    if (c == nullptr) return;
    if (!category[0]) Build();
    const float rt = GameClock::realTime;
    CharKeys& k = c->keys;
    if (!active) {
        // Fades at 10 per second, so a full menu is gone in a tenth of a second.
        alpha = std::max(0.f, alpha - 10 * rt);
        // The press that opens the menu does nothing else; the return below keeps it from also
        // moving the selection.
        if (k.keyDebugUp || k.keyDebugDown || k.keyDebugLeft || k.keyDebugRight) active = true;
        return;
    }
    alpha = std::min(1.f, alpha + 10 * rt);
    // Closes a share of the remaining gap each frame, a sixth of it at 60 frames per second. The
    // cap at 1 stops a long frame from overshooting the column.
    selX += (selCategory - selX) * std::min(1.f, 10 * rt);
    // Bound before the left and right keys are read, so a click in the same frame as a column
    // change still fires the column that was selected before.
    DebugCategory& cat = *category[selCategory];
    cat.Update(rt);
    const int n = int(cat.item.size());
    if (k.keyDebugUp) cat.selItem = std::max(0, cat.selItem - 1);
    // The inner max holds the selection at 0 for an empty column, where n - 1 would be -1.
    if (k.keyDebugDown) cat.selItem = std::min(std::max(0, n - 1), cat.selItem + 1);
    if (k.keyDebugLeft) selCategory = std::max(0, selCategory - 1);
    if (k.keyDebugRight) selCategory = std::min(TOTAL_CATEGORIES - 1, selCategory + 1);
    // Firing closes the menu as well, so a second use of an entry means opening it again;
    // selCategory and selItem are kept for that.
    if (k.keyDebugClick) {
        cat.Fire(c, p);
        active = false;
    }
    // Running left or right dismisses the menu without firing anything.
    if (k.keyLeftRun || k.keyRightRun) active = false;
}

void PlayerDebug::Draw() {
    // Draw can come before the first full Update, when no column exists yet, hence the test of
    // slot 0.
    if (alpha <= 0 || p == nullptr || !category[0] || !Text::loaded) return;
    const Character* c = p->GetCharacter();
    if (c == nullptr) return;
    const Vector2 at = ScrollManager::GetScreenLoc(c->loc - Vector2{0, 150}, ScrollManager::PLAY_DEPTH);
    for (int col = 0; col < TOTAL_CATEGORIES; col++) {
        const float dx = col - selX;
        // At most two columns show, and only while sliding. With selX at 2.25, column 2 is 0.25
        // away and drawn at 0.75 of the menu's alpha, column 3 at 0.25, and the rest are skipped.
        if (std::fabs(dx) >= 1) continue;
        const DebugCategory& cat = *category[col];
        const float ca = (1 - std::fabs(dx)) * alpha;
        for (int row = 0; row < int(cat.item.size()); row++) {
            const float dy = row - cat.selY;
            if (std::fabs(dy) > 12) continue;
            // Falls from 1 on the selected row to 0 six rows away; rows from there to twelve keep
            // the dimmest look. At three rows it is 0.5, which gives brightness 0.75, scale 0.55
            // and 0.65 of the column's alpha.
            const float near = std::max(0.f, 1 - std::fabs(dy) / 6);
            const float b = 0.5f + 0.5f * near;
            std::string s = cat.item[row];
            // Columns stand 100 apart and rows 30, measured from the eased position, so the list
            // slides while the selected entry settles on the anchor above the hero.
            Text::DrawText(s, at + Vector2{dx * 100, dy * 30}, Color{b, b, b, ca * (0.3f + 0.7f * near)},
                           0.5f + 0.1f * near, Text::ALIGN_CENTER);
        }
    }
}
