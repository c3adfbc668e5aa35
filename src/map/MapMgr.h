#pragma once

class Effect;
class Map;
class Player;

// Owner of the world map and the world managers. The draw passes each draw
// one range of map layers.
class MapMgr {
public:
    static void Update();

    static void DrawBack(Effect* effect, float alpha, Player* player);
    static void DrawFore(Effect* effect, float alpha, Player* player);
    static void DrawIndoorBack(Effect* effect, float alpha, Player* player);
    static void DrawIndoorFore(Effect* effect, float alpha, Player* player);
    static void DrawBackAdditives(float indoors);
    static void DrawForeAdditives(float indoors);
    static void DrawPortals(Player* player);

    inline static Map* map = nullptr;
};
