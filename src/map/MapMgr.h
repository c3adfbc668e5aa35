#pragma once
#include <string>
#include <vector>

#include "map/MapEntityMgr.h"

class ContentManager;
class Effect;
class GlowMgr;
class Map;
class Player;
class Texture2D;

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
    inline static GlowMgr* glowMgr = nullptr;
    inline static Texture2D* mapBack[3] = {};
    inline static float lightningFrame = 0;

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
