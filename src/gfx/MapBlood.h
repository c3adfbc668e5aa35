#pragma once

class ContentManager;
class Effect;
class Player;

// Blood painted on the map's background layers.
class MapBlood {
public:

    static void Init(ContentManager* content);
    static void CreateTarg();
    static void Reset();
    static void Update(Player* p);
    static void ResetGrids();
    static void Prepare(Player* p, Effect* fx);
    // back 1 draws the back layer, 0 the mid layer.
    static void Draw(int curLayer, int prevLayer, float layerTransitionFrame, int back);
};
