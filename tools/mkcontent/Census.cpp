#include "mkcontent/Census.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "content/CharDef.h"
#include "content/Consumables.h"
#include "content/DialogMgr.h"
#include "content/Frame.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapFile.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "world/map/Seg.h"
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
static_assert(std::size(PARTICLE_NAMES) == ParticleCatalog::TOTAL_PARTICLES);

const char* const AI_NAMES[] = {
    "NONE", "SOLDIER", "ARCHER", "BULL", "SHROUD", "RAGS", "DOG", "KNIGHT", "WRAITH", "BLOB", "RAIDER", "SORCEROR",
    "BAT", "DRAGON", "FIEND", "HAWK", "IMP", "TORTURED", "TORTURE_TREE", "SKULL", "WITCH", "GAS_BAG", "BANDAGES",
    "LAKE_WITCH", "LEAP_MELEE", "LICH", "INQUISITOR", "HANGMAN", "EYEBALL", "HORSEMAN", "ORUL_BAT", "CROW",
    "RUIN_GHOST", "RUIN_KNIGHT", "RUIN_AXE", "CULT", "SQUIDMIMIC", "SKELETON_ARCHER", "SKELETON_RAGS",
    "SKELETON_SOLDIER"};

const char* const TYPE_NAMES[] = {"NPC",  "MONSTER", "CHEST", "SWITCH", "TRIPWIRE",
                                  "TRAP", "DESTRUCTIBLE_TRAP", "CRITTER", "MIMIC"};
const char* const KIND_FLAG_NAMES[] = {"NONE", "FOLLOWER", "FRIENDLY", "OBELISK", "SACK",
                                       "SHIP_BATTLE", "BLIND", "RUNE_PRIEST", "HORSEHEAD"};
const char* const CREATURE_NAMES[] = {"HUMAN", "ZOMBIE", "DEMON", "INSECT", "BLOB",
                                      "METAL", "STONE", "SKELETON", "GHOST"};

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
const char* const SPELL_NAMES[] = {
    "BOLT", "GREAT_BOLT", "MISSILE", "GREAT_MISSILE", "HEAL", "GREAT_HEAL", "REGENERATE", "FIREBALL",
    "GREAT_FIREBALL", "STORM", "GREAT_STORM", "BUFF_WEAPON", "GREAT_BUFF_WEAPON", "BUFF_SHIELD",
    "GREAT_BUFF_SHIELD", "PROTECTION", "GREAT_PROTECTION", "CURE", "GREAT_CURE", "BALL", "GREAT_BALL", "LIGHT",
    "ORBITERS", "SATELLITE", "GHOST_WING", "TURRET", "POISON_BUFF", "VISION_BUFF", "RAPID", "GREAT_RAPID",
    "DRAGONFIRE", "FLASHFIRE", "HOLY_ORBITERS", "BANDAGE", "WILL_BUFF", "PHYS_PROTECT", "MAG_PROTECT", "CLEANSE",
    "FIRESTAR", "POISON_GAS", "WITCH_SWARM", "WITCH_LASER", "REVIVE", "STARS", "STARFALL", "HOVER_BLADE"};
static_assert(std::size(SPELL_NAMES) == Magic::FLAGS_MAX);

// The store-script keywords a dialogue node may open a service or act with.
const char* const KEYWORDS[] = {"transmute", "upgrade",  "sell",           "fasttravel", "cleanse",
                                "forgivesin", "hire",    "workmenu",       "fightmode",  "captainstabbed",
                                "takehelm",  "saileast", "sailwest"};

const char* const BOSS_PAIR_NAMES[] = {
    "SODDEN_KNIGHT", "QUEEN_OF_SMILES", "KRAEKAN_CYCLOPS", "MAD_ALCHEMIST", "FALSE_JESTER", "KRAEKAN_WYRM",
    "TREE_OF_MEN", "DISEMBOWELED_HUSK", "THAT_STENCH_MOST_FOUL", "UNTOUCHED_INQUISITOR", "THIRD_LAMB",
    "DRIED_KING", "BLOODLESS_PRINCE", "THE_COVETED", "SLIMJAW_THE_CRUEL", "WITCH_OF_THE_LAKE", "ARCHITECT",
    "KRAEKAN_DRAGON", "THE_NAMELESS_GOD", "FORGOTTEN_GODS", "MURDIELLA_MAL", "UNSPEAKABLE_DEEP", "RONIN_CRAN"};

// ---- where particles come from ---------------------------------------------
//
// A particle id is reached when one of its sources is: a trigger id some
// present definition plays, a spell flag of a reachable magic item, a map
// sprite flag or collision code of the world, a creature kind of a present
// character, an AI type of a present kind, the flags of a reachable
// consumable (what it leaves when thrown), or one of the game's own paths
// that every play of the world runs (hits, steps, pickups, shrines, gold).
enum SourceKind {
    SRC_TRIGGER, SRC_COMMAND, SRC_SPELL, SRC_MAGIC_TYPE, SRC_MAPFLAG, SRC_CELL, SRC_CREATURE, SRC_AI, SRC_CONSUMABLE,
    SRC_GAME
};
struct Source {
    int particle;
    SourceKind kind;
    int id;               // the trigger, script command, spell flag, magic type, map flag, cell code,
                          // creature or AI type, consumable flags; unused for SRC_GAME
    const char* what;     // SRC_GAME: the path
};

#include "mkcontent/CensusSources.inc"

// ---- reading the folder -----------------------------------------------------

struct Folder {
    std::string dir;
    std::vector<std::string>* damaged;
    std::string Path(const std::string& rel) const { return dir + "/" + rel; }
    template <class Fn>
    bool Read(const std::string& rel, Fn fn) {
        RecordReader r = RecordReader::FromFile(Path(rel), rel);
        if (r.Ok() && fn(r) && r.Ok()) return true;
        damaged->push_back("damaged " + rel + (r.Error().empty() ? "" : ": " + r.Error()));
        return false;
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

class Taker {
public:
    Taker(const std::string& dir, Result& out) : folder{dir, &out.damaged}, out(out) {}

    void Run() {
        ScriptCommandParser::Init();
        ReadCatalogs();
        ReadWorld();
        ReadDialogue();
        AddKindsByScript();
        Families();
    }

private:
    Folder folder;
    Result& out;
    LootCatalog loot;
    MonsterCatalog kinds;
    DialogMgr dialog;
    MapFile map;
    std::vector<Textures::SheetRecord> sheets;
    bool lootOk = false, kindsOk = false, dialogOk = false, mapOk = false;

    // Kinds present in the world (placed, or the hero) and where they stand.
    std::map<int, std::set<std::string>> presentKinds;
    // Items a player can come by: key -> where.
    std::map<std::string, std::set<std::string>> items;
    std::set<std::string> bossKinds;   // kinds placed as bosses
    std::map<std::string, std::set<std::string>> keywordUses;

    void ReadCatalogs() {
        lootOk = folder.Read(LootCatalog::LOOT_PATH, [&](RecordReader& r) { return loot.Read(r); });
        kindsOk = folder.Read(MonsterCatalog::MONSTERS_PATH, [&](RecordReader& r) { return kinds.Read(r); });
        folder.Read(Textures::CATALOG_PATH, [&](RecordReader& r) { return Textures::ReadCatalog(r, sheets); });
    }

    void ReadWorld() {
        const std::string rel = std::string("map/data/") + MapMgr::WORLD_NAME + ".zax";
        RecordSheetLookup lookup(sheets);
        mapOk = folder.Read(rel, [&](RecordReader& r) { return MapFile::Read(r, lookup, map); });
        if (!mapOk) return;
        if (int hero = kinds.GetIdxFromString("hero"); hero >= 0) presentKinds[hero].insert("the hero");
        for (const Seg& s : map.layers[Layer::LAYER_ENTITIES]) {
            int k = kindsOk ? kinds.GetIdxFromString(s.texture) : -1;
            if (k < 0) continue;
            const std::string at = s.texture + " at (" + std::to_string(int(s.loc.X)) + ", " +
                                   std::to_string(int(s.loc.Y)) + ")";
            presentKinds[k].insert(at);
            for (const std::string& raw : Lines(s.strFlag)) {
                std::string line = Trim(raw);
                auto word = [&](const char* w) {
                    size_t n = std::strlen(w);
                    return line.size() > n && line.compare(0, n, w) == 0 && line[n] == ' ';
                };
                if (word("chest")) items[Trim(line.substr(6))].insert("chest " + at);
                else if (word("drop")) items[Trim(line.substr(5))].insert("drop of " + at);
                else if (word("boss")) bossKinds.insert(s.texture);
            }
        }
    }

    void ReadDialogue() {
        dialogOk = folder.Read(DialogMgr::DIALOG_PATH, [&](RecordReader& r) { return dialog.ReadDialog(r); });
        if (!dialogOk) return;
        for (const NPCDialog& tree : dialog.dialogList)
            for (const DialogNode& node : tree.nodeList) {
                const std::string where = "dialogue " + tree.name + "/" + node.name;
                for (const std::string& g : node.giveScript) items[Trim(g)].insert("given in " + where);
                if (node.storeScript.empty()) continue;
                const std::string first = Trim(node.storeScript[0]);
                bool keyword = false;
                for (const char* k : KEYWORDS)
                    if (first == k || (std::string(k) == "captainstabbed" && first.rfind(k, 0) == 0)) {
                        keywordUses[k].insert(where);
                        keyword = true;
                    }
                if (keyword) continue;
                for (const std::string& e : node.storeScript) {
                    std::string entry = Trim(e);
                    if (entry.empty() || entry.find(' ') != std::string::npos) continue;
                    size_t cut = entry.find_last_of(":|");
                    items[cut == std::string::npos ? entry : entry.substr(cut + 1)].insert("sold in " + where);
                }
            }
    }

    // Monster drops of present kinds.
    void AddKindsByScript() {
        if (!kindsOk) return;
        for (const auto& [k, where] : presentKinds) {
            const MonsterDef& d = kinds.catalog[size_t(k)];
            for (const auto& drop : d.monsterDrop)
                if (!drop.dropLoot.empty() && drop.dropRate > 0) items[drop.dropLoot].insert("dropped by " + d.name);
        }
    }

    Member& Add(const std::string& family, int id, const std::string& name) {
        out.members.push_back(Member{family, id, name, {}});
        return out.members.back();
    }

    void Families() {
        // Triggers of the definitions present kinds play.
        std::map<int, std::set<std::string>> triggerUses, commandUses;
        std::map<std::string, std::unique_ptr<CharDef>> defs;
        for (const auto& [k, where] : presentKinds) {
            const std::string& defName = kinds.catalog[size_t(k)].def;
            if (defs.count(defName)) continue;
            auto def = std::make_unique<CharDef>();
            const std::string rel = "character/data/" + defName + ".zsx";
            if (!folder.Read(rel, [&](RecordReader& r) { return def->Read(r); })) {
                defs[defName] = nullptr;
                continue;
            }
            for (const auto& anim : def->animation) {
                if (!anim) continue;
                for (int kf = 0; kf < anim->keyFrames && kf < Animation::MAX_KEYFRAMES; kf++) {
                    for (const ScriptCommand& sc : anim->keyFrame[size_t(kf)].GetScriptCommandArray())
                        if (!sc.IsEmpty()) commandUses[sc.command].insert(defName + "/" + anim->name);
                    int f = anim->keyFrame[size_t(kf)].frameRef;
                    if (!def->HasFrame(f)) continue;
                    const Frame& fr = def->GetFrame(f);
                    for (int p = 0; p < fr.parts && p < Frame::MAX_PARTS; p++) {
                        int idx = fr.GetPart(p).idx;
                        if (idx >= CharDef::TRIGGER_IDX && idx < CharDef::TRIGGER_IDX + Triggers::TOTAL_TRIGGERS)
                            triggerUses[idx - CharDef::TRIGGER_IDX].insert(defName + "/" + anim->name);
                    }
                }
            }
            defs[defName] = std::move(def);
        }

        // Kind numbers of present kinds.
        std::map<int, std::set<std::string>> aiUses, typeUses, flagUses, creatureUses;
        for (const auto& [k, where] : presentKinds) {
            const MonsterDef& d = kinds.catalog[size_t(k)];
            aiUses[d.ai].insert(d.name);
            typeUses[d.type].insert(d.name);
            flagUses[d.flags].insert(d.name);
            creatureUses[d.creature].insert(d.name);
        }

        // Collision codes and sprite flags of the world, sequences' patches included.
        std::map<int, int> cellCount;
        for (const Col& c : map.col) cellCount[CellMember(c.col)]++;
        for (const Sequence& s : map.sequences)
            for (const SequenceState& st : s.states)
                for (int v : st.col) cellCount[CellMember(v)]++;
        std::map<int, int> flagCount;
        for (int l = 0; l < Layer::LAYER_ENTITIES; l++)
            for (const Seg& s : map.layers[size_t(l)]) {
                RecordSheetLookup lookup(sheets);
                int f = lookup.CellFlag(s.textureIdx, s.idx);
                if (f > 0) flagCount[f]++;
            }

        // Sprites that give their cell a code as the world is read: blink blocks,
        // red blocks (solid, melting to empty), blue ether (empty, hardening) and rot wood.
        for (const auto& [f, n] : std::map<int, int>(flagCount)) {
            if (f >= MapFlags::MAP_FLAGS_BLINK_MAIN_1 && f <= MapFlags::MAP_FLAGS_BLINK_QUICK_6)
                cellCount[Map::COL_BLINK_MAIN_1 + f - MapFlags::MAP_FLAGS_BLINK_MAIN_1] += n;
            if (f == MapFlags::MAP_FLAGS_RED_BLOCKER) cellCount[Map::COL_RED_BLOCK] += n, cellCount[Map::COL_RED_EMPTY] += n;
            if (f == MapFlags::MAP_FLAGS_BLUE_ETHEREAL) cellCount[Map::COL_BLUE_EMPTY] += n, cellCount[Map::COL_BLUE_ETHER] += n;
            if (f == MapFlags::MAP_FLAGS_ROT_WOOD) cellCount[Map::COL_ROT_WOOD_START_IDX] += n;
        }

        // Magic of the items a player can come by.
        // Magic and consumables of the items a player can come by.
        std::map<int, std::set<std::string>> magicTypeUses, spellUses, consumableUses;
        for (const auto& [key, where] : items) {
            int cat = -1, idx = -1;
            if (!lootOk || !loot.FindLoot(key, cat, idx)) continue;
            const LootDef* d = loot.GetLoot(cat, idx);
            if (!d) continue;
            const std::string use = d->name + " (" + *where.begin() + ")";
            if (cat == LootCatalog::CATEGORY_CONSUMABLE) consumableUses[d->flags].insert(use);
            if (cat != LootCatalog::CATEGORY_MAGIC) continue;
            magicTypeUses[d->type].insert(use);
            spellUses[d->flags].insert(use);
        }

        // Bosses whose outcome the boss record counts.
        std::map<int, std::set<std::string>> pairUses;
        for (const std::string& b : bossKinds)
            if (int pair = GlobalFlagsMgr::PairOf(b); pair >= 0) pairUses[pair / 2].insert(b);

        // Particles, through their sources.
        std::map<int, std::set<std::string>> particleUses;
        for (const Source& s : SOURCES) {
            auto& uses = particleUses[s.particle];
            switch (s.kind) {
            case SRC_TRIGGER:
                if (triggerUses.count(s.id)) uses.insert("trigger " + std::string(Triggers::GetName(s.id)));
                break;
            case SRC_COMMAND:
                if (commandUses.count(s.id)) uses.insert("script command " + std::to_string(s.id));
                break;
            case SRC_MAGIC_TYPE:
                if (magicTypeUses.count(s.id)) uses.insert("magic " + std::string(MAGIC_TYPE_NAMES[s.id]));
                break;
            case SRC_SPELL:
                if (spellUses.count(s.id)) uses.insert("spell " + std::string(SPELL_NAMES[s.id]));
                break;
            case SRC_MAPFLAG:
                if (flagCount.count(s.id)) uses.insert("map flag " + std::string(MAP_FLAG_NAMES[s.id]));
                break;
            case SRC_CELL:
                if (cellCount.count(s.id)) uses.insert("cell " + std::to_string(s.id));
                break;
            case SRC_CREATURE:
                if (creatureUses.count(s.id)) uses.insert("creature " + std::string(CREATURE_NAMES[s.id]));
                break;
            case SRC_AI:
                if (aiUses.count(s.id)) uses.insert("ai " + std::string(AI_NAMES[s.id]));
                break;
            case SRC_CONSUMABLE:
                for (const std::string& u : consumableUses[s.id]) uses.insert("thrown " + u);
                break;
            case SRC_GAME: uses.insert(s.what); break;
            }
        }

        auto fill = [&](const char* family, int count, auto name, std::map<int, std::set<std::string>>& uses) {
            for (int i = 0; i < count; i++) Add(family, i, name(i)).uses = uses[i];
        };
        fill("particle", ParticleCatalog::TOTAL_PARTICLES, [](int i) { return PARTICLE_NAMES[i]; }, particleUses);
        fill("trigger", Triggers::TOTAL_TRIGGERS, [](int i) { return std::string(Triggers::GetName(i)); },
             triggerUses);
        fill("ai", int(std::size(AI_NAMES)), [](int i) { return AI_NAMES[i]; }, aiUses);
        fill("kindtype", int(std::size(TYPE_NAMES)), [](int i) { return TYPE_NAMES[i]; }, typeUses);
        fill("kindflag", int(std::size(KIND_FLAG_NAMES)), [](int i) { return KIND_FLAG_NAMES[i]; }, flagUses);
        fill("creature", int(std::size(CREATURE_NAMES)), [](int i) { return CREATURE_NAMES[i]; }, creatureUses);
        for (const auto& [code, name] : CELL_CODES) {
            Member& m = Add("cell", code, name);
            if (cellCount.count(code)) m.uses.insert(std::to_string(cellCount[code]) + " cells of the world");
        }
        for (int f = 1; f < MapFlags::MAP_FLAGS_TOTAL; f++) {
            Member& m = Add("mapflag", f, MAP_FLAG_NAMES[f]);
            if (flagCount.count(f)) m.uses.insert(std::to_string(flagCount[f]) + " sprites of the world");
        }
        fill("magictype", Magic::TYPE_MAX, [](int i) { return MAGIC_TYPE_NAMES[i]; }, magicTypeUses);
        fill("spell", Magic::FLAGS_MAX, [](int i) { return SPELL_NAMES[i]; }, spellUses);
        for (int i = 0; i < int(std::size(KEYWORDS)); i++) Add("keyword", i, KEYWORDS[i]).uses = keywordUses[KEYWORDS[i]];
        fill("bosspair", int(std::size(BOSS_PAIR_NAMES)), [](int i) { return BOSS_PAIR_NAMES[i]; }, pairUses);
    }

    static int CellMember(int code) {
        return code >= Map::COL_ROT_WOOD_START_IDX && code <= Map::COL_ROT_WOOD_END_IDX ? Map::COL_ROT_WOOD_START_IDX
                                                                                         : code;
    }
};

}  // namespace

Result Take(const std::string& contentDir) {
    Result r;
    Taker(contentDir, r).Run();
    return r;
}

std::string Print(const Result& result) {
    std::ostringstream o;
    std::string family;
    int reached = 0, total = 0;
    for (const Member& m : result.members) {
        if (m.family != family) {
            family = m.family;
            o << "\n== " << family << "\n";
        }
        total++;
        reached += !m.uses.empty();
        o << m.Key() << " " << m.name << ": ";
        if (m.uses.empty()) o << "UNREACHED";
        bool first = true;
        int shown = 0;
        for (const std::string& u : m.uses) {
            if (shown++ == 6) {
                o << "; and " << m.uses.size() - 6 << " more";
                break;
            }
            o << (first ? "" : "; ") << u;
            first = false;
        }
        o << "\n";
    }
    o << "\n== unreached\n";
    for (const Member& m : result.members)
        if (m.uses.empty()) o << m.Key() << " " << m.name << "\n";
    o << "\n" << reached << " of " << total << " members reached\n";
    for (const std::string& d : result.damaged) o << d << "\n";
    return o.str();
}

std::map<std::string, std::string> ReadUnreachedList(const std::string& path, std::vector<std::string>& errors) {
    std::map<std::string, std::string> list;
    std::ifstream in(path);
    if (!in) {
        errors.push_back("cannot read " + path);
        return list;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        n++;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t colon = line.find(':');
        std::string key = colon == std::string::npos ? line : Trim(line.substr(0, colon));
        std::string reason = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
        std::istringstream words(key);
        std::string family, id, extra;
        if (!(words >> family >> id) || (words >> extra) || reason.empty() ||
            id.find_first_not_of("0123456789") != std::string::npos) {
            errors.push_back(path + ":" + std::to_string(n) + ": expected \"FAMILY ID: reason\"");
            continue;
        }
        list[family + " " + id] = reason;
    }
    return list;
}

Comparison Compare(const Result& result, const std::map<std::string, std::string>& list) {
    Comparison c;
    std::set<std::string> known;
    for (const Member& m : result.members) {
        known.insert(m.Key());
        const bool listed = list.count(m.Key()) > 0;
        if (m.uses.empty() && !listed) c.unlisted.push_back(m.Key() + " " + m.name);
        if (!m.uses.empty() && listed) c.reachedButListed.push_back(m.Key() + " " + m.name);
    }
    for (const auto& [key, reason] : list)
        if (!known.count(key)) c.reachedButListed.push_back(key + " (no such member)");
    return c;
}

}  // namespace census
