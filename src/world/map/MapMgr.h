#pragma once
#include <string>
#include <vector>

#include "world/map/MapEntityMgr.h"
#include "world/map/PickupMgr.h"
#include "world/map/ReserveEntities.h"

class Character;
class ContentManager;
class Effect;
class GlowMgr;
class Map;
class Player;
class Seg;
class Texture2D;

// One layer-19 entity's script and the character made from it.
struct EntityScript {
    // Lines of words (a line cut at single spaces, so two spaces make an empty word).
    std::vector<std::vector<std::string>> script;
    int charIdx = -1;
    int reserveCharIdx = -1;
};

// What an entity's script makes of the character it names: the keywords read
// in line order, once for a live character and once for a reserve record.
struct EntitySetup {
    int face = 1;                  // from the entity's facing flag (0 right, 1 left): 1 - flag
    bool gatedOut = false;         // a "disabledflag" or "enabledflag" line keeps it from being made
    bool npcStyleLine = false;     // an "npcstyle" line was read
    int npcStyle = -1;             // its style when valid (-1 to 10)
    bool npcStyleValid = false;
    int brandFire = -1;            // the kind's brand-fire side from "brandfire", -1 none
    std::string anim;              // the last animation a line asks for ("trap", "boss", "deadin"), "" none
    bool npcIdleLast = false;      // "npcstyle" came after every line that asks for an animation
    bool deadin = false;           // "deadin": rises after 3 s
    std::string flag;              // "boss" or "flag"
    bool boss = false;
    std::vector<std::string> drops;   // "chest", "drop" and "switch" arguments in line order
};

// Owner of the world map and the world managers. The draw passes each draw
// one range of map layers.
class MapMgr {
public:
    // Creates the one map (content thread).
    static void Init(ContentManager* content);
    // Loads the three background pictures "gfx/mapback0".."2"; false when one is missing.
    static bool LoadContent(ContentManager* content);
    // Creates the map when needed and reads the world "fortress". False (with
    // one console line naming the file and the fault) when it cannot be read;
    // a failed re-read leaves the world as it was.
    static bool LoadWorld();
    // Called by every map read: the entity manager scans the map.
    static void GameInit(Map& map);
    static void Reset();

    static void Update();

    // After every map read: breakable props, then the entities' characters, then the Aldrenes.
    static void ProcessEntities();
    // Makes the entities of layer 19 (with refresh only the kinds that come back after a rest).
    static void CreateMonsters(bool refresh, bool orulBatsOnly);
    // Makes entity i's character, its script applied with that player's flags.
    static void CreateMonster(int i, Player* player, bool refresh, bool withProps);
    // Re-evaluates the flag-gated entities after the player gained a flag.
    static void ProcessFlagSet(Player* player, bool verbose = false);
    // After a respawn, a load or a co-op join: a character standing in an
    // Aldrene whose creed its player stands against is moved out of it.
    static void CheckSafeAldrene(Character& c, Player* player);
    // The world refresh on rest and respawn: the map's monsters come back.
    static void AldreneRefresh();
    // Starts the ambient loops of an area kind for this frame.
    static void PlayAmbience(int area);
    // Cuts a script into lines at "\n" (a trailing "\r" dropped) and lines into words at single spaces.
    static std::vector<std::vector<std::string>> CutScript(const std::string& text);
    // Whether the player's flags allow the entity's script (its disabledflag and enabledflag lines).
    static bool EntityAllowed(const EntityScript& es, const Player* player, bool verbose, const std::string& what);
    // The breakable props of layers 5 and 15 (segments of the "smashables"
    // sheet), placed live or into the reserve.
    static void ProcessSmashables();
    // The entity-script keywords of an entity (its script, when it has one),
    // the flag gates tested against `gate`. A facing flag or a "brandfire"
    // side other than 0 or 1 gives one console line and the side 0.
    static EntitySetup ReadEntityScript(const Seg& seg, const EntityScript* es, const Player* gate);
    // "npcstyle": a style from -1 to 10 (true); anything else is ignored with a console line.
    static bool ApplyNpcStyle(const std::string& arg, int& style);
    // A ship-battle kind is held by a "marauder" added at its place.
    static void AddMarauder(Character& c);
    // Sequences and platforms by name. FireSequence activates each sequence
    // of a name that is off; SetSequenceToOn jumps each that is off to its
    // final pose; SetSequenceToOff returns each that is on to its first pose.
    static void FireSequence(const std::vector<std::string>& names);
    static void SetSequenceToOn(const std::vector<std::string>& names);
    static void SetSequenceToOff(const std::vector<std::string>& names);
    // After a load: every sequence named in the player's flags stands in its
    // final pose and the triggers that fired them stay shut.
    static void ApplyPlayerProgress(const Player& player);

    static void DrawBack(Effect* effect, float alpha, Player* player);
    static void DrawFore(Effect* effect, float alpha, Player* player);
    static void DrawIndoorBack(Effect* effect, float alpha, Player* player);
    static void DrawIndoorFore(Effect* effect, float alpha, Player* player);
    static void DrawBloodBack(int layer, float alpha, Effect* effect, Player* player);
    static void DrawBackAdditives(float indoors);
    static void DrawForeAdditives(float indoors);
    static void DrawPortals(Player* player);

    static constexpr const char* WORLD_NAME = "fortress";

    inline static Map* map = nullptr;
    inline static MapEntityMgr entityMgr;
    inline static PickupMgr pickupMgr;
    inline static ReserveEntities reserveEntities;
    inline static GlowMgr* glowMgr = nullptr;
    inline static Texture2D* mapBack[3] = {};
    inline static float lightningFrame = 0;
    // True on the frame the lightning timer restarted.
    inline static bool thunderFrame = false;
    // One per layer-19 entity; built on the first spawn and kept across world resets.
    inline static std::vector<EntityScript> entityScript;
    inline static bool entityScriptsBuilt = false;

    // What the background pass needs of the drawing player's camera: the
    // area kinds of this and the previous frame's area and the transition
    // between them (0-1); -1 when unknown. Set by the camera before drawing.
    inline static int backCurArea = -1, backPrevArea = -1;
    inline static float backTransition = 1;
    // The camera's scare shake; segments jitter by twice this many pixels.
    inline static float scarecrowShake = 0;

    // The sky's extra brightness in the stormy areas, from the time w to the next lightning.
    static float LightningFlash(float w);

private:
    static void DrawRange(int start, int end, Effect* effect, float alpha, Player* player);
};
