/*
 * Counts which members of the game's content families, such as particles, spells and collision
 * codes, are reached, and checks the result against a list of explained exceptions. RecordText
 * forms the record of one region of a test run, and ReadRecord merges the records that match the
 * content's stamp. Take then reads the built content together with that Record and fills a Result
 * of members with their uses. Reached and Print sum it up, and Compare sets it against the
 * exceptions from ReadList. Members, records and list entries meet through the text key "family
 * id", so its form must stay the same everywhere.
 */
#include "mkcontent/Census.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "content/CharDef.h"
#include "content/DialogMgr.h"
#include "content/Frame.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "menu/NPCStore.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapFile.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "world/map/Seg.h"
#include "world/combat/CharAI.h"
#include "world/online/GlobalFlagsMgr.h"
#include "world/particles/ParticleCatalog.h"

namespace census {

namespace {

namespace fs = std::filesystem;

// ---- names of the members ---------------------------------------------------

const char* const PARTICLE_NAMES[] = {
    "SMOKE", "FIRE", "DUST", "BLOOD_ARC", "SPURT_SUB", "HIT", "GLOB_SUB", "BONE_DUST", "SPARK", "SLASH", "WOOSH",
    "ARROW", "ARROW_TRAIL", "SPLASH_NORM", "WISP", "ASH", "PICKUP_GLOW", "PICKUP_SMOKE", "SMASH_BIT", "SMASH_SMOKE",
    "SMASH_DUST", "MAGIC_BUILD", "SPELL_FIRE", "SPELL_SMOKE", "MAGIC_SPELL", "BLOOD_SPELL", "DOOR_GLOW",
    "BLOOD_BUILD", "ZAP", "ZAP_ARC", "DUST_FARM", "ALDRENE_GLOW", "ALDRENE_BEAM", "BACK_SLIDE_CRASH",
    "BACK_BACK_SLIDE_CRASH", "MAGIC_AURA", "HEAL_AURA", "HEAL_GLOW", "STATUE_WISP", "TENDENCY_BIT", "ELEMENTAL_BIT",
    "ELEMENTAL_DECAY", "NOVA_SOURCE", "NOVA_BLAST", "NOVA_BOLT", "POISON", "BODYFIRE", "FACEBREATH",
    "SWORD_RUNE_CIRCLE", "SWORD_RUNE", "SWORD_RUNE_GLOW", "POISON_BARF", "AXE_LOB", "FIREPOT", "FLAME_TRAIL",
    "GRENADO", "GRENADO_TRAIL", "SPARK_FARM", "SPARK_GLOW", "GLOW_SPARK", "GRENADO_HIT", "DAGGER", "WATERPOT",
    "REFRACT_SMOKE", "REFRACT_ALDREN_WATER", "ALDREN_WATER", "REFRACT_HOLY_WATER", "HOLY_WATER", "WATER_HIT",
    "LIT_BALL_ZAP", "SORCEROR_BOLT", "SORCEROR_TRAIL", "SORCERORY", "SORCERY_RUNE", "SORCERY_RUNE_BOLT",
    "MEGA_SMASH_FARM", "MEGA_SMASH_BIT", "MEGA_SMASH_FARM_SHORT", "DRAGON_FIRE", "TAIL_SMASH_FARM",
    "DRAGON_FIRE_BIT", "HOLY_CONE_FARM", "HOLY_CONE_FARM_BIT", "HOLY_CONE_BIT", "DEMON_SPURT", "DEMON_SPLASH",
    "METAL_SPURT", "DEMON_GLOB", "GOO_SPURT", "GOO_SPLASH", "GOO_GLOB", "GOLEM_FIRE", "SCYTHE", "SCYTHE_TRAIL",
    "POTS_FIRE", "POTS_POISON", "POTS_FIRE_CHASERS", "POTS_AUX", "POTS_AUX_GAS", "HOOK", "FLAME_JET", "BUILD_GLOW",
    "BUILD_GLOW_BIT", "BUILD_GLOW_BLAST", "AURA_FARM", "AURA_FARM_BIT", "WILD_FIRE", "ROT_WOOD_BIT", "BLUNDER_SHOT",
    "BLUNDER_BIT", "MUZZLE_FLASH", "BLUNDER_RAIN_FARM", "GOLD", "OBELISK_GLOW", "GOLD_GLOW", "POISON_FIRE",
    "LAVA_BARF", "BOLT", "SPELL_BLADE", "FLAME_BLADE_TRAP", "GOLEM_SPARK", "TORCH_SPARK", "BRAIN_BIT", "EGG",
    "RUNE_GLOW", "JUMP_GLOW", "FLINT_SHOT", "HIT_NUMBER", "MAGIC_SPRAY", "BLOOD_TRAIL", "DEMON_BLOOD_TRAIL",
    "DESECRATION_GLOW", "DESECRATION_BIT", "HANG_IDEA", "EYE_GLOW", "REFRACT_CAVE_TRICKLE", "CANDLE", "AIR_WOOSH",
    "ROTAT_AIR_WOOSH", "PRIEST_TRAP", "PRIEST_TRAP_FARM", "BLOCK_GLOW", "BOULDER", "MEGA_SMASH_FARM_FAST",
    "GAS_BLAST_FARM", "GAS_BLAST_BIT", "BLOOD_SPRAY", "DEMON_BLOOD_SPRAY", "REFRACT_SPRAY", "BLUEZAP_BUILD",
    "BLUEZAP_ZAP", "BLUENOVA", "BLUENOVA_TRAIL", "BLUENOVA_EXPLODE", "NIGHTMARESCREAM_FARM", "NIGHTMARESCREAM_BIT",
    "NAMEBLADE", "NAME_VOID_FARM", "NAME_VOID_BIT", "NAME_VOID_ZAP", "CLOAK_BLADE_FARM", "CLOAK_BLADE",
    "BLOOD_MAGIC_TRAIL", "WATER_SPLASH", "WATER_SPLASH_BIT", "SPELL_WORD", "SPELL_WORD_FARM", "REFRACT_ARC_SPRAY",
    "END_WATER_SPLASH", "END_WATER_SPLASH_BIT", "GUIDE_DOOR", "GUIDE_DOOR_BIT", "MEGA_SMASH_FARM_TALL",
    "FAST_MEGA_SMASH_BIT", "BLOOD_POT", "BLOOD_HIT", "TORTURE_SMASH", "TORTURE_SMASH_BIT", "STARFALL_FARM",
    "UPGRADE_AURA", "SMASH_SPARK"};
// The assert compares only the number of names. Their order must follow the ids too, since
// ranFamily passes the id as the index into this table and the similar ones below.
static_assert(std::size(PARTICLE_NAMES) == ParticleCatalog::TOTAL_PARTICLES);

const char* const AI_NAMES[] = {
    "NONE", "SOLDIER", "ARCHER", "BULL", "SHROUD", "RAGS", "DOG", "KNIGHT", "WRAITH", "BLOB", "RAIDER", "SORCEROR",
    "BAT", "DRAGON", "FIEND", "HAWK", "IMP", "TORTURED", "TORTURE_TREE", "SKULL", "WITCH", "GAS_BAG", "BANDAGES",
    "LAKE_WITCH", "LEAP_MELEE", "LICH", "INQUISITOR", "HANGMAN", "EYEBALL", "HORSEMAN", "ORUL_BAT", "CROW",
    "RUIN_GHOST", "RUIN_KNIGHT", "RUIN_AXE", "CULT", "SQUIDMIMIC", "SKELETON_ARCHER", "SKELETON_RAGS",
    "SKELETON_SOLDIER"};

const char* const ATTACK_NAMES[] = {
    "IDLE", "DEFEND", "BIG_DEFEND", "SLASH", "BALANCED", "STRONG", "SPECIAL", "RUN_AWAY", "BACKUP",
    "HOVER_LEFT_SLASH", "HOVER_RIGHT_SLASH", "HOVER_LEFT_STRONG", "HOVER_RIGHT_STRONG", "HOVER_LEFT_SPECIAL",
    "HOVER_RIGHT_SPECIAL", "DODGE_DEFEND", "SORCEROR_WARP", "SORCEROR_ATTACK", "SORCEROR_STRONG",
    "HOVER_LEFT_BAT_BITE", "HOVER_RIGHT_BAT_BITE", "HOVER_ESCAPE", "HOVER_LEFT_FLAME", "HOVER_RIGHT_FLAME",
    "HOVER_LAND", "LEAP", "HOVER_LEFT_SPEAR", "HOVER_RIGHT_SPEAR", "TORTURE_TREE_KICK", "TORTURE_TREE_IDLE",
    "TORTURED_IDLE", "TORTURED_ATTACK", "TORTURE_TREE_SPECIAL", "HOVER_FIXED_ATTACK", "HOVER_FIXED_STRONG",
    "HOVER_FIXED_SPECIAL", "LICH_FIRE", "HANGING_ATK", "HOVER_SHIELD", "BE_A_HORSE", "BE_A_CROW", "PICKUP_AXE",
    "ALDREN_FIND_ALTAR", "ALDREN_LEAVE", "ALDREN_SPOT", "ALDREN_MERCHANT_TALK", "HOVER_RETURN_TO_ORIG",
    "TORTURE_TREE_PUNCH"};
static_assert(std::size(ATTACK_NAMES) == CharAI::TOTAL_ATTACK_TYPES);

static_assert(std::size(AI_NAMES) == MonsterDef::TOTAL_AI);

const char* const TYPE_NAMES[] = {"NPC",  "MONSTER", "CHEST", "SWITCH", "TRIPWIRE",
                                  "TRAP", "DESTRUCTIBLE_TRAP", "CRITTER", "MIMIC"};
static_assert(std::size(TYPE_NAMES) == MonsterDef::TOTAL_TYPES);
const char* const KIND_FLAG_NAMES[] = {"NONE", "FOLLOWER", "FRIENDLY", "OBELISK", "SACK",
                                       "SHIP_BATTLE", "BLIND", "RUNE_PRIEST", "HORSEHEAD"};
static_assert(std::size(KIND_FLAG_NAMES) == MonsterDef::TOTAL_FLAGS);
const char* const CREATURE_NAMES[] = {"HUMAN", "ZOMBIE", "DEMON", "INSECT", "BLOB",
                                      "METAL", "STONE", "SKELETON", "GHOST"};
static_assert(std::size(CREATURE_NAMES) == MonsterDef::TOTAL_CREATURES);

const char* const MAP_FLAG_NAMES[] = {
    "NONE", "LAYERBUMP", "4XLAYERBUMP", "8XLAYERBUMP", "TORCH", "SWAY", "CANDLE", "CAMP_FIRE", "FOG",
    "V_ELEVATOR_X3", "H_ELEVATOR_X3", "ALDRENE", "WATER", "TRIGGER", "DOOR", "LADDER_KICK", "BOSS_ARENA",
    "FIREPLACE", "BRAZIER", "LANTERN", "WAVE", "RAIN", "BOSS_CANDLES", "SPIN_BASE", "SPIN_PLAT",
    "GLOW_MUSHROOM_BIG", "GLOW_MUSHROOM_SMALL", "SWAMP_WATER", "ROT_WOOD", "SECRET_DOOR", "SECRET_SLASH",
    "OBELISK_LIMIT", "WATERWHEEL_BASE", "WATERWHEEL_PLAT", "GRASS", "SLOW_SWAY", "AREA_BEACH",
    "AREA_TOWER_O_STORMS", "AREA_SUNKEN_KEEP", "AREA_PARTY_FORT", "AREA_VILLAGE", "AREA_CAVEY_CAVE",
    "AREA_BANDITS_PASS", "AREA_FOREST", "AREA_RED_DUNGEON", "AREA_DOMEY_DOME", "AREA_ZIGGURAT", "AREA_RUINS",
    "AREA_DARK_WOODS", "AREA_SIAM_LAKE", "AREA_FAR_BEACH", "AREA_SWAMPY_SWAMP", "AREA_COASTAL_FORT",
    "BLINK_MAIN_1", "BLINK_MAIN_2", "BLINK_QUICK_1", "BLINK_QUICK_2", "BLINK_QUICK_3", "BLINK_QUICK_4",
    "BLINK_QUICK_5", "BLINK_QUICK_6", "LEAF_SWAY", "BRANCH_SWAY", "TRICKLE", "BIG_TRICKLE", "CANDLE_ROW", "TUBE_1",
    "TUBE_2", "TUBE_3", "TUBE_D1", "TUBE_D2", "VESSEL_1", "VESSEL_2", "VESSEL_3", "SPRITECANDLE", "WOOSH",
    "WOOSH_CW", "WOOSH_CCW", "RED_BLOCKER", "BLUE_ETHEREAL", "AREA_LAB", "AREA_TOMB", "AREA_OLD_PALACE",
    "RIGHT_SKIFF", "LEFT_SKIFF", "AREA_DUNGEON_CAVE", "CANDLE_TREE", "TREE_CANDLE", "V_TRICKLE", "FLICKER_CANDLE",
    "AREA_DARK_CREED", "BLUE_WAVES", "BRAND_FIRE", "AREA_FLOATING_CASTLE"};
static_assert(std::size(MAP_FLAG_NAMES) == MapFlags::MAP_FLAGS_TOTAL);

// Collision codes the game gives a meaning to; the rot-wood codes (100-1100)
// count as one member, 100.
const std::pair<int, const char*> CELL_CODES[] = {
    {Map::COL_NONE, "NONE"}, {Map::COL_FULL, "FULL"}, {Map::COL_RISE, "RISE"}, {Map::COL_FALL, "FALL"},
    {Map::COL_SPIKES, "SPIKES"}, {Map::COL_LEDGE, "LEDGE"}, {Map::COL_LEDGE_RISE, "LEDGE_RISE"},
    {Map::COL_LEDGE_FALL, "LEDGE_FALL"}, {Map::COL_TRAPDOOR_RISE, "TRAPDOOR_RISE"},
    {Map::COL_TRAPDOOR_FALL, "TRAPDOOR_FALL"}, {Map::COL_LADDER_RIGHT, "LADDER_RIGHT"},
    {Map::COL_LADDER_LEFT, "LADDER_LEFT"}, {Map::COL_PLAT_TOP_LIMIT, "PLAT_TOP_LIMIT"},
    {Map::COL_PLAT_BOTTOM_LIMIT, "PLAT_BOTTOM_LIMIT"}, {Map::COL_OBELISK_LIMIT, "OBELISK_LIMIT"},
    {Map::COL_POISON, "POISON"}, {Map::COL_PIPE_UP, "PIPE_UP"}, {Map::COL_PIPE_DOWN, "PIPE_DOWN"},
    {Map::COL_PIPE_RIGHT, "PIPE_RIGHT"}, {Map::COL_PIPE_LEFT, "PIPE_LEFT"},
    {Map::COL_BLINK_MAIN_1, "BLINK_MAIN_1"}, {Map::COL_BLINK_MAIN_2, "BLINK_MAIN_2"},
    {Map::COL_BLINK_QUICK_1, "BLINK_QUICK_1"}, {Map::COL_BLINK_QUICK_2, "BLINK_QUICK_2"},
    {Map::COL_BLINK_QUICK_3, "BLINK_QUICK_3"}, {Map::COL_BLINK_QUICK_4, "BLINK_QUICK_4"},
    {Map::COL_BLINK_QUICK_5, "BLINK_QUICK_5"}, {Map::COL_BLINK_QUICK_6, "BLINK_QUICK_6"},
    {Map::COL_RED_BLOCK, "RED_BLOCK"}, {Map::COL_BLUE_ETHER, "BLUE_ETHER"},
    {Map::COL_ROT_WOOD_START_IDX, "ROT_WOOD"}, {Map::COL_RED_EMPTY, "RED_EMPTY"},
    {Map::COL_BLUE_EMPTY, "BLUE_EMPTY"}};

const char* const MAGIC_TYPE_NAMES[] = {"ELEMENTAL_SPELL", "ELEMENTAL_INCANTATION", "BLOOD_SPELL",
                                        "BLOOD_INCANTATION", "HOLY_SPELL", "HOLY_INCANTATION"};
static_assert(std::size(MAGIC_TYPE_NAMES) == Magic::TYPE_MAX);
const char* const SPELL_NAMES[] = {
    "BOLT", "GREAT_BOLT", "MISSILE", "GREAT_MISSILE", "HEAL", "GREAT_HEAL", "REGENERATE", "FIREBALL",
    "GREAT_FIREBALL", "STORM", "GREAT_STORM", "BUFF_WEAPON", "GREAT_BUFF_WEAPON", "BUFF_SHIELD",
    "GREAT_BUFF_SHIELD", "PROTECTION", "GREAT_PROTECTION", "CURE", "GREAT_CURE", "BALL", "GREAT_BALL", "LIGHT",
    "ORBITERS", "SATELLITE", "GHOST_WING", "TURRET", "POISON_BUFF", "VISION_BUFF", "RAPID", "GREAT_RAPID",
    "DRAGONFIRE", "FLASHFIRE", "HOLY_ORBITERS", "BANDAGE", "WILL_BUFF", "PHYS_PROTECT", "MAG_PROTECT", "CLEANSE",
    "FIRESTAR", "POISON_GAS", "WITCH_SWARM", "WITCH_LASER", "REVIVE", "STARS", "STARFALL", "HOVER_BLADE"};
static_assert(std::size(SPELL_NAMES) == Magic::FLAGS_MAX);

// The store-script keywords a dialogue node may open a service or act with: the game's own.
const auto& KEYWORDS = NPCStore::KEYWORDS;
static_assert(std::size(KEYWORDS) == NPCStore::TOTAL_KEYWORDS);

const char* const BOSS_PAIR_NAMES[] = {
    "SODDEN_KNIGHT", "QUEEN_OF_SMILES", "KRAEKAN_CYCLOPS", "MAD_ALCHEMIST", "FALSE_JESTER", "KRAEKAN_WYRM",
    "TREE_OF_MEN", "DISEMBOWELED_HUSK", "THAT_STENCH_MOST_FOUL", "UNTOUCHED_INQUISITOR", "THIRD_LAMB",
    "DRIED_KING", "BLOODLESS_PRINCE", "THE_COVETED", "SLIMJAW_THE_CRUEL", "WITCH_OF_THE_LAKE", "ARCHITECT",
    "KRAEKAN_DRAGON", "THE_NAMELESS_GOD", "FORGOTTEN_GODS", "MURDIELLA_MAL", "UNSPEAKABLE_DEEP", "RONIN_CRAN"};
// Two flags belong to each name, so Held halves the number it gets: 5 / 2 = 2 is KRAEKAN_CYCLOPS.
static_assert(std::size(BOSS_PAIR_NAMES) * 2 == GlobalFlagsMgr::TOTAL_BOSS_FLAGS);


// ---- reading the folder -----------------------------------------------------

struct Folder {
    std::string dir;
    // Borrowed from the Result being filled, so each damaged file is reported there.
    std::vector<std::string>* damaged;
    std::string Path(const std::string& rel) const { return dir + "/" + rel; }
    // Opens one content file and passes it to fn. The reader is checked before fn, so that fn does
    // not run on an unreadable file, and again after it, so that a record that broke off while
    // being read counts as damaged even if fn returned true.
    template <class Fn>
    bool Read(const std::string& rel, Fn fn) {
        RecordReader r = RecordReader::FromFile(Path(rel), rel);
        if (r.Ok() && fn(r) && r.Ok()) return true;
        damaged->push_back("damaged " + rel + (r.Error().empty() ? "" : ": " + r.Error()));
        return false;
    }
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Digits only, so a sign or a blank makes it fail and an id can never be negative.
bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Gathers everything for one Result in a single Run. It keeps references to the run's record and
// the Result, so both must outlive it. A file that fails is noted as damaged and its part left
// out, while the other parts go on.
class Taker {
public:
    Taker(const std::string& dir, const Record& run, Result& out) : folder{dir, &out.damaged}, run(run), out(out) {}

    // The order matters: the world needs the sheets and monster kinds from the catalogs, and
    // Families needs the kinds, items and keywords that the two steps before it collect.
    void Run() {
        ScriptCommandParser::Init();
        ReadCatalogs();
        ReadWorld();
        ReadDialogue();
        Families();
    }

private:
    Folder folder;
    const Record& run;
    Result& out;
    LootCatalog loot;
    MonsterCatalog kinds;
    DialogMgr dialog;
    MapFile map;
    std::vector<Textures::SheetRecord> sheets;
    bool lootOk = false, kindsOk = false, dialogOk = false, mapOk = false;

    // Kinds placed in the world (or the hero) and where they stand.
    std::map<int, std::set<std::string>> presentKinds;
    // Items a player can come by: key -> where.
    std::map<std::string, std::set<std::string>> items;
    // Keyed by the keyword's text, not its number.
    std::map<std::string, std::set<std::string>> keywordUses;

    void ReadCatalogs() {
        lootOk = folder.Read(LootCatalog::LOOT_PATH, [&](RecordReader& r) { return loot.Read(r); });
        kindsOk = folder.Read(MonsterCatalog::MONSTERS_PATH, [&](RecordReader& r) { return kinds.Read(r); });
        folder.Read(Textures::CATALOG_PATH, [&](RecordReader& r) { return Textures::ReadCatalog(r, sheets); });
    }

    void ReadWorld() {
        const std::string rel = std::string("map/data/") + MapMgr::WORLD_NAME + ".zax";
        // The map is read with the help of the sheet records, which is why the texture catalog has
        // to be read first.
        RecordSheetLookup lookup(sheets);
        mapOk = folder.Read(rel, [&](RecordReader& r) { return MapFile::Read(r, lookup, map); });
        if (!mapOk) return;
        if (int hero = kinds.GetIdxFromString("hero"); hero >= 0) presentKinds[hero].insert("the hero");
        // In the entity layer the texture field names a monster kind. Names the catalog does not
        // know are passed over, as are all of them when the catalog is damaged.
        for (const Seg& s : map.layers[Layer::LAYER_ENTITIES]) {
            int k = kindsOk ? kinds.GetIdxFromString(s.texture) : -1;
            if (k < 0) continue;
            // Positions are cut to whole numbers, and the set merges equal texts, so two of a kind
            // on one spot show as one place.
            presentKinds[k].insert(s.texture + " at (" + std::to_string(int(s.loc.X)) + ", " +
                                   std::to_string(int(s.loc.Y)) + ")");
        }
        // Items: what the run took (from chests, drops and gifts), then the monster
        // drops of placed kinds.
        for (const auto& [key, where] : run.items) items[key].insert(where.begin(), where.end());
        // What the run itself took is already in items by now, so a damaged monster catalog costs
        // only the drops.
        if (!kindsOk) return;
        for (const auto& [k, where] : presentKinds) {
            const MonsterDef& d = kinds.catalog[size_t(k)];
            for (const auto& drop : d.monsterDrop)
                if (!drop.dropLoot.empty() && drop.dropRate > 0) items[drop.dropLoot].insert("dropped by " + d.name);
        }
    }

    // The dialogue trees the run opened: their service keywords, their wares and gifts.
    void ReadDialogue() {
        dialogOk = folder.Read(DialogMgr::DIALOG_PATH, [&](RecordReader& r) { return dialog.ReadDialog(r); });
        if (!dialogOk) return;
        for (const NPCDialog& tree : dialog.dialogList) {
            // Trees the run did not open are skipped whole. Within an opened tree, gifts and wares
            // count for every node, but a keyword only where the run reached its node.
            if (!run.trees.count(tree.name)) continue;
            for (const DialogNode& node : tree.nodeList) {
                const std::string where = "dialogue " + tree.name + "/" + node.name;
                for (const std::string& g : node.giveScript) items[Trim(g)].insert("given in " + where);
                if (node.storeScript.empty()) continue;
                // The first entry decides what the script is: a service keyword, or else a list of
                // wares.
                const std::string first = Trim(node.storeScript[0]);
                bool keyword = false;
                // A keyword counts where play reached its node.
                const auto reached = run.nodes.find(tree.name + "/" + node.name);
                // One keyword is matched by its beginning only, so text may follow it; the others
                // must match the whole entry.
                for (int k = 0; k < NPCStore::TOTAL_KEYWORDS; k++)
                    if (k == NPCStore::KEYWORD_CAPTAIN_STABBED ? first.rfind(KEYWORDS[k], 0) == 0 : first == KEYWORDS[k]) {
                        if (reached != run.nodes.end())
                            for (const std::string& w : reached->second) keywordUses[KEYWORDS[k]].insert(where + " (" + w + ")");
                        // Set even when the node was not reached, so that a keyword is never taken
                        // for an item on sale.
                        keyword = true;
                    }
                if (keyword) continue;
                for (const std::string& e : node.storeScript) {
                    std::string entry = Trim(e);
                    if (entry.empty() || entry.find(' ') != std::string::npos) continue;
                    // The item's key is what follows the last ':' or '|'. "2:key" is cut at
                    // position 1 and leaves "key"; without either sign the whole entry is the key.
                    size_t cut = entry.find_last_of(":|");
                    items[cut == std::string::npos ? entry : entry.substr(cut + 1)].insert("sold in " + where);
                }
            }
        }
    }

    // The reference lasts only until the next Add, which may move the members to larger storage.
    Member& Add(const std::string& family, int id, const std::string& name) {
        out.members.push_back(Member{family, id, name, {}, {}});
        return out.members.back();
    }

    // Where the content holds the members of the run families: the triggers
    // of the definitions placed kinds use, the numbers of placed kinds, the
    // magic of items a player can come by. The census counts none of these
    // by itself; they name where to look when the run does not show a member.
    void Held(std::map<std::string, std::set<std::string>>& held) {
        // Kinds can share a definition; each is read once, which also keeps a damaged one from
        // being reported again for every kind.
        std::set<std::string> defsRead;
        for (const auto& [k, where] : presentKinds) {
            const MonsterDef& d = kinds.catalog[size_t(k)];
            // There is always a first place, since a kind enters presentKinds only together with
            // one. The first in text order stands for the rest.
            const std::string kindAt = *where.begin();
            held["ai " + std::to_string(d.ai)].insert(kindAt);
            held["kindtype " + std::to_string(d.type)].insert(kindAt);
            held["kindflag " + std::to_string(d.flags)].insert(kindAt);
            held["creature " + std::to_string(d.creature)].insert(kindAt);
            if (int pair = GlobalFlagsMgr::PairOf(d.name); pair >= 0)
                held["bosspair " + std::to_string(pair / 2)].insert(kindAt);
            // Checked only after the kind's own numbers are noted, because those may differ
            // between kinds that share a definition.
            if (!defsRead.insert(d.def).second) continue;
            auto defPtr = std::make_unique<CharDef>();
            CharDef& def = *defPtr;
            if (!folder.Read("character/data/" + d.def + ".zsx", [&](RecordReader& r) { return def.Read(r); }))
                continue;
            for (const auto& anim : def.animation) {
                if (!anim) continue;
                // The counts come from the file, so the fixed limits keep the index within bounds
                // whatever the file says.
                for (int kf = 0; kf < anim->keyFrames && kf < Animation::MAX_KEYFRAMES; kf++) {
                    int f = anim->keyFrame[size_t(kf)].frameRef;
                    if (!def.HasFrame(f)) continue;
                    const Frame& fr = def.GetFrame(f);
                    for (int p = 0; p < fr.parts && p < Frame::MAX_PARTS; p++) {
                        int idx = fr.GetPart(p).idx;
                        // Part numbers from TRIGGER_IDX on stand for triggers: a part with
                        // TRIGGER_IDX + 3 is trigger 3.
                        if (idx >= CharDef::TRIGGER_IDX && idx < CharDef::TRIGGER_IDX + Triggers::TOTAL_TRIGGERS)
                            held["trigger " + std::to_string(idx - CharDef::TRIGGER_IDX)].insert(d.def + "/" +
                                                                                                 anim->name);
                    }
                }
            }
        }
        for (const auto& [key, where] : items) {
            int cat = -1, idx = -1;
            // Only magic items give a type and a spell here; with the loot catalog damaged, every
            // item is skipped before the lookup.
            if (!lootOk || !loot.FindLoot(key, cat, idx) || cat != LootCatalog::CATEGORY_MAGIC) continue;
            const LootDef* d = loot.GetLoot(cat, idx);
            if (!d) continue;
            const std::string use = d->name + " (" + *where.begin() + ")";
            held["magictype " + std::to_string(d->type)].insert(use);
            held["spell " + std::to_string(d->flags)].insert(use);
        }
    }

    void Families() {
        std::map<std::string, std::set<std::string>> held;
        // Without both the kinds and the map nothing is held, but all members are still listed
        // below, so the total stays the same.
        if (kindsOk && mapOk) Held(held);

        // Collision codes and sprite flags of the world, sequences' patches included.
        std::map<int, int> cellCount;
        for (const Col& c : map.col) cellCount[CellMember(c.col)]++;
        for (const Sequence& s : map.sequences)
            for (const SequenceState& st : s.states)
                for (int v : st.col) cellCount[CellMember(v)]++;
        std::map<int, int> flagCount;
        // The loop ends before the entity layer, whose segments were read as monster kinds in
        // ReadWorld.
        for (int l = 0; l < Layer::LAYER_ENTITIES; l++)
            for (const Seg& s : map.layers[size_t(l)]) {
                RecordSheetLookup lookup(sheets);
                int f = lookup.CellFlag(s.textureIdx, s.idx);
                // Flag 0 means none and is not counted, which is why the mapflag members below
                // start at 1.
                if (f > 0) flagCount[f]++;
            }
        // Sprites that give their cell a code as the world is read: blink blocks,
        // red blocks (solid, melting to empty), blue ether (empty, hardening) and rot wood.
        for (const auto& [f, n] : std::map<int, int>(flagCount)) {
            // The sum relies on blink flags and blink codes running in the same order:
            // BLINK_QUICK_1 comes 2 after BLINK_MAIN_1 among the flags, so it must do so among the
            // codes. Reordering one list alone would count the wrong cells.
            if (f >= MapFlags::MAP_FLAGS_BLINK_MAIN_1 && f <= MapFlags::MAP_FLAGS_BLINK_QUICK_6)
                cellCount[Map::COL_BLINK_MAIN_1 + f - MapFlags::MAP_FLAGS_BLINK_MAIN_1] += n;
            if (f == MapFlags::MAP_FLAGS_RED_BLOCKER) cellCount[Map::COL_RED_BLOCK] += n, cellCount[Map::COL_RED_EMPTY] += n;
            if (f == MapFlags::MAP_FLAGS_BLUE_ETHEREAL) cellCount[Map::COL_BLUE_EMPTY] += n, cellCount[Map::COL_BLUE_ETHER] += n;
            if (f == MapFlags::MAP_FLAGS_ROT_WOOD) cellCount[Map::COL_ROT_WOOD_START_IDX] += n;
        }

        // A run family's member: where the run showed it, and where the content holds it.
        auto ranFamily = [&](const char* family, int count, auto name) {
            for (int i = 0; i < count; i++) {
                Member& m = Add(family, i, name(i));
                if (auto it = run.seen.find(m.Key()); it != run.seen.end()) m.uses = it->second;
                // Only uses make a member reached; held merely tells Compare where to point when
                // uses is empty.
                if (auto it = held.find(m.Key()); it != held.end()) m.held = it->second;
            }
        };
        ranFamily("particle", ParticleCatalog::TOTAL_PARTICLES, [](int i) { return PARTICLE_NAMES[i]; });
        ranFamily("trigger", Triggers::TOTAL_TRIGGERS, [](int i) { return std::string(Triggers::GetName(i)); });
        ranFamily("attack", CharAI::TOTAL_ATTACK_TYPES, [](int i) { return ATTACK_NAMES[i]; });
        ranFamily("ai", int(std::size(AI_NAMES)), [](int i) { return AI_NAMES[i]; });
        ranFamily("kindtype", int(std::size(TYPE_NAMES)), [](int i) { return TYPE_NAMES[i]; });
        ranFamily("kindflag", int(std::size(KIND_FLAG_NAMES)), [](int i) { return KIND_FLAG_NAMES[i]; });
        ranFamily("creature", int(std::size(CREATURE_NAMES)), [](int i) { return CREATURE_NAMES[i]; });
        for (const auto& [code, name] : CELL_CODES) {
            // The collision code itself is the id, not its place in the table. An entry in
            // cellCount exists only with a count above zero, so testing its presence is enough.
            Member& m = Add("cell", code, name);
            if (cellCount.count(code)) m.uses.insert(std::to_string(cellCount[code]) + " cells of the world");
        }
        for (int f = 1; f < MapFlags::MAP_FLAGS_TOTAL; f++) {
            Member& m = Add("mapflag", f, MAP_FLAG_NAMES[f]);
            if (flagCount.count(f)) m.uses.insert(std::to_string(flagCount[f]) + " sprites of the world");
        }
        ranFamily("magictype", Magic::TYPE_MAX, [](int i) { return MAGIC_TYPE_NAMES[i]; });
        ranFamily("spell", Magic::FLAGS_MAX, [](int i) { return SPELL_NAMES[i]; });
        // The uses come from the dialogue nodes and not from run.seen; a keyword without any gets
        // an empty set.
        for (int i = 0; i < int(std::size(KEYWORDS)); i++) Add("keyword", i, KEYWORDS[i]).uses = keywordUses[KEYWORDS[i]];
        ranFamily("bosspair", int(std::size(BOSS_PAIR_NAMES)), [](int i) { return BOSS_PAIR_NAMES[i]; });
    }

    // Every code of the rot-wood range is counted as its first one, so 350 counts as 100 with the
    // range given at CELL_CODES.
    static int CellMember(int code) {
        return code >= Map::COL_ROT_WOOD_START_IDX && code <= Map::COL_ROT_WOOD_END_IDX ? Map::COL_ROT_WOOD_START_IDX
                                                                                         : code;
    }
};

// "KEY: rest" split at the first colon; false without one.
bool SplitKey(const std::string& line, std::string& key, std::string& rest) {
    // Only the first colon splits, so the rest may hold more of them. ReadList relies on this to
    // split a second time.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = Trim(line.substr(0, colon));
    rest = Trim(line.substr(colon + 1));
    return true;
}

}  // namespace

// cell and mapflag are the two families left out: the content alone decides them, so a game path
// cannot excuse them.
bool RunFamily(const std::string& family) {
    // The dialogue keywords count at the nodes the run reached.
    static const std::set<std::string> RUN = {"particle", "trigger",   "attack", "ai",    "kindtype", "kindflag",
                                              "creature", "magictype", "spell",  "keyword", "bosspair"};
    return RUN.count(family) > 0;
}

// The record folder lies beside the content folder. "build/content/" first loses its trailing
// slash, since its filename part is empty, and then gives "build/census-run".
std::string RunDir(const std::string& contentDir) {
    fs::path p = fs::path(contentDir).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return (p.parent_path() / "census-run").string();
}

// The write time of .stamp stands for the state of the content, or "none" when it cannot be read.
// ReadRecord only compares it for equality, and it must be one word to fit the header.
std::string ContentStamp(const std::string& contentDir) {
    std::error_code ec;
    auto t = fs::last_write_time(fs::path(contentDir) / ".stamp", ec);
    return ec ? std::string("none") : std::to_string(t.time_since_epoch().count());
}

// ReadRecord reads the header back word by word, so region and stamp must hold no blanks, and any
// change to this layout has to be made there too.
std::string RecordText(const std::string& region, int index, int count, const std::string& stamp,
                       const std::map<std::string, std::string>& lines) {
    std::ostringstream o;
    o << "# The census run's record of one region, written by test_census and read by \"mkcontent census\".\n"
      << "run " << region << " " << index << " " << count << " " << stamp << "\n";
    for (const auto& [key, where] : lines) o << key << ": " << where << "\n";
    return o.str();
}

// Merges the files of one run into one Record. A file whose header does not fit is left out whole,
// a bad line alone; either way the reason goes into errors and reading goes on, so a single call
// reports everything.
Record ReadRecord(const std::string& dir, const std::string& stamp) {
    Record rec;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // A missing folder sets ec and leaves the list empty instead of throwing.
    if (ec || files.empty()) {
        rec.errors.push_back("no record of the census run in " + dir + ": run test_census first");
        return rec;
    }
    // The first accepted file sets the number of regions for the rest, so a fixed order makes the
    // same files give the same messages.
    std::sort(files.begin(), files.end());
    int count = -1;
    std::map<int, std::string> regions;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        std::string line, header;
        // Skips to the first line that is neither blank nor a comment; a file without one fails
        // the header check below.
        while (std::getline(in, line) && (Trim(line).empty() || Trim(line)[0] == '#')) {}
        std::istringstream h(line);
        std::string word, region, fileStamp;
        int index = -1, n = -1;
        // The index counts from 0, so a run of 4 regions has the indexes 0 to 3.
        if (!(h >> word >> region >> index >> n >> fileStamp) || word != "run" || index < 0 || n <= 0 || index >= n) {
            rec.errors.push_back(f.filename().string() + ": not a record of the census run");
            continue;
        }
        // A record made for other content could name places that no longer exist, so it is not
        // merged.
        if (fileStamp != stamp) {
            rec.errors.push_back(f.filename().string() + ": recorded for other content (the region " + region +
                                 " is stale): run test_census again");
            continue;
        }
        if (count >= 0 && n != count) {
            rec.errors.push_back(f.filename().string() + ": a run of " + std::to_string(n) + " regions, not " +
                                 std::to_string(count));
            continue;
        }
        count = n;
        // The second file for a region is reported, yet its lines are still merged.
        if (!regions.emplace(index, region).second) rec.errors.push_back("two records of region " + std::to_string(index));
        int lineNo = 1;
        while (std::getline(in, line)) {
            lineNo++;
            line = Trim(line);
            if (line.empty() || line[0] == '#') continue;
            std::string key, where, family, id;
            std::istringstream k;
            // Without a colon k stays empty, so the next test fails and both errors share one
            // message.
            if (SplitKey(line, key, where)) k.str(key);
            if (!(k >> family >> id) || where.empty()) {
                rec.errors.push_back(f.filename().string() + ":" + std::to_string(lineNo) + ": expected \"KEY: where\"");
                continue;
            }
            // Trees, nodes and items are kept by name for Taker; any other family needs a number
            // and is stored under "family id", the key that ranFamily looks up.
            if (family == "tree") rec.trees[id].insert(where);
            else if (family == "node") rec.nodes[id].insert(where);
            else if (family == "item") rec.items[id].insert(where);
            else if (IsNumber(id)) rec.seen[family + " " + id].insert(where);
            else rec.errors.push_back(f.filename().string() + ":" + std::to_string(lineNo) + ": expected \"KEY: where\"");
        }
    }
    // count is still -1 when no file was accepted, and then nothing is added here, as each file
    // already has its own error.
    for (int i = 0; i < count; i++)
        if (!regions.count(i)) rec.errors.push_back("no record of region " + std::to_string(i) + " of the census run");
    return rec;
}

Result Take(const std::string& contentDir, const Record& run) {
    Result r;
    Taker(contentDir, run, r).Run();
    return r;
}

// A member counts when it has a use, or when the list gives it a game path and its family is one
// the run decides.
std::pair<int, int> Reached(const Result& result, const std::map<std::string, Listed>& list) {
    int reached = 0;
    for (const Member& m : result.members) {
        auto it = list.find(m.Key());
        reached += !m.uses.empty() || (it != list.end() && it->second.cls == GAME_PATH && RunFamily(m.family));
    }
    return {reached, int(result.members.size())};
}

std::string Print(const Result& result, const std::map<std::string, Listed>& list) {
    std::ostringstream o;
    std::string family;
    auto listed = [&](const Member& m) -> const Listed* {
        auto it = list.find(m.Key());
        return it == list.end() ? nullptr : &it->second;
    };
    for (const Member& m : result.members) {
        // The heading is written when the family changes, so Families has to add the members of a
        // family one after another.
        if (m.family != family) {
            family = m.family;
            o << "\n== " << family << (RunFamily(family) ? " (as the run shows it)" : "") << "\n";
        }
        o << m.Key() << " " << m.name << ": ";
        const Listed* l = listed(m);
        if (m.uses.empty()) {
            if (l && l->cls == GAME_PATH) o << "game path: " << l->reason;
            else o << "UNREACHED";
        }
        int shown = 0;
        for (const std::string& u : m.uses) {
            // After six places the rest is summed up: with 9 uses the line ends in "and 3 more".
            if (shown == 6) {
                o << "; and " << m.uses.size() - 6 << " more";
                break;
            }
            o << (shown++ ? "; " : "") << u;
        }
        o << "\n";
    }
    o << "\n== unreached\n";
    for (const Member& m : result.members) {
        const Listed* l = listed(m);
        // Members the list explains by another class still stand here, with that class in
        // brackets; only a game path takes them out.
        if (m.uses.empty() && !(l && l->cls == GAME_PATH))
            o << m.Key() << " " << m.name << (l ? " (" + l->cls + ")" : "") << "\n";
    }
    auto [reached, total] = Reached(result, list);
    o << "\n" << reached << " of " << total << " members reached";
    // A listed game path that the run did show is left out, being counted by its use.
    int paths = 0;
    for (const Member& m : result.members)
        if (const Listed* l = listed(m); l && l->cls == GAME_PATH && m.uses.empty()) paths++;
    if (paths) o << " (" << paths << " by game paths the run does not take)";
    o << "\n";
    for (const std::string& d : result.damaged) o << d << "\n";
    return o.str();
}

// Bad lines are reported and passed over, so one reading shows all the errors of the list. One
// line can cover many ids, and each gets its own entry with the same class and reason.
std::map<std::string, Listed> ReadList(const std::string& path, std::vector<std::string>& errors) {
    std::map<std::string, Listed> list;
    std::ifstream in(path);
    if (!in) {
        errors.push_back("cannot read " + path);
        return list;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        n++;
        // A '#' cuts the line anywhere, so a reason cannot contain one.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const std::string at = path + ":" + std::to_string(n) + ": ";
        std::string key, rest, cls, reason;
        // The line is split twice: "bosspair 1-8: CLASS: reason" gives the key "bosspair 1-8",
        // then the class and the reason, which may hold further colons.
        if (!SplitKey(line, key, rest) || !SplitKey(rest, cls, reason) || reason.empty()) {
            errors.push_back(at + "expected \"FAMILY IDS: CLASS: reason\"");
            continue;
        }
        if (cls != BY_DESIGN && cls != NOT_IN_CONTENT && cls != GAME_PATH) {
            errors.push_back(at + "the class \"" + cls + "\" is none of \"" + BY_DESIGN + "\", \"" + NOT_IN_CONTENT +
                             "\", \"" + GAME_PATH + "\"");
            continue;
        }
        std::istringstream words(key);
        std::string family, ids;
        words >> family;
        std::vector<int> members;
        bool bad = family.empty();
        while (words >> ids) {
            size_t dash = ids.find('-');
            // A single id is treated as a range of one: "39" gives 39 for both ends, and "10-22"
            // gives 10 and 22.
            const std::string a = ids.substr(0, dash), b = dash == std::string::npos ? a : ids.substr(dash + 1);
            // The order of the tests matters: stoi runs only on plain digits, at most six of them,
            // so it can neither throw nor overflow. "5-" fails because its second half is empty.
            if (!IsNumber(a) || !IsNumber(b) || a.size() > 6 || b.size() > 6 || std::stoi(b) < std::stoi(a)) {
                bad = true;
                break;
            }
            for (int i = std::stoi(a); i <= std::stoi(b); i++) members.push_back(i);
        }
        if (bad || members.empty()) {
            errors.push_back(at + "expected a family and ids (\"particle 39\", \"bosspair 1-8 10-22\")");
            continue;
        }
        // emplace keeps the first entry, so a repeated id is reported and its later class has no
        // effect.
        for (int i : members)
            if (!list.emplace(family + " " + std::to_string(i), Listed{cls, reason}).second)
                errors.push_back(at + family + " " + std::to_string(i) + " is listed twice");
    }
    return list;
}

// Looks for disagreement both ways: members without a use that the list does not explain, and list
// entries that are wrong because the member is reached, the class does not fit or no such member
// exists. When both results are empty, the list matches the census.
Comparison Compare(const Result& result, const std::map<std::string, Listed>& list) {
    Comparison c;
    std::set<std::string> known;
    for (const Member& m : result.members) {
        known.insert(m.Key());
        const std::string named = m.Key() + " " + m.name;
        auto it = list.find(m.Key());
        if (it == list.end()) {
            if (m.uses.empty()) {
                std::string held;
                // The first place opens the bracket and later ones follow a semicolon; the bracket
                // is closed only when something was held.
                for (const std::string& h : m.held) held += (held.empty() ? " (the content holds it: " : "; ") + h;
                c.unlisted.push_back(named + (held.empty() ? "" : held + ")"));
            }
            continue;
        }
        // This comes before the test for uses, so a game path on a family the content decides is
        // reported whether or not the member is reached.
        if (it->second.cls == GAME_PATH && !RunFamily(m.family))
            c.reachedButListed.push_back(named + " (a game path is for what the run shows; the content decides this one)");
        else if (!m.uses.empty())
            // Whatever its class: the run's dice are its region's own, so a
            // member the run shows is reached, and the list must not hold it.
            c.reachedButListed.push_back(named + (it->second.cls == GAME_PATH ? " (the run shows it)" : ""));
    }
    // Catches ids beyond the end of a family and misspelt family names, which the loop over the
    // members cannot see.
    for (const auto& [key, l] : list)
        if (!known.count(key)) c.reachedButListed.push_back(key + " (no such member)");
    return c;
}

}  // namespace census
