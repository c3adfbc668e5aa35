#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"

class Character;
class Seg;
struct EntitySetup;

// A streamed-out character.
struct ReserveChar {
    bool exists = false;
    Vector2 loc;
    int monsterIdx = 0;
    int face = 0;
    int state = 0;
    std::string anim;   // its current animation, empty for none
    float hp = 0;       // recorded, not applied when it returns
    int mapIdx = -1;
    std::string flag;
    bool boss = false;
    std::vector<std::string> drops;
    float deadin = 0;
    int npcIdx = -1, npcStyle = -1;
    bool npcFightMode = false;
    int aldreneIdx = -1, aldreneCharIdx = -1;
    Vector2 origVec;
};

// A streamed-out breakable prop.
struct ReserveSmashable {
    bool exists = false;
    Vector2 loc;
    int defIdx = 0;
};

// Everything that is not near a player's view, kept as small records and
// made live again as a view approaches. Near is within one culling chunk
// (3200 x 1600 px) of a view's chunk in both directions.
class ReserveEntities {
public:
    static constexpr int RESERVE_CHAR_MAX = 1536, RESERVE_SMASHABLE_MAX = 1024;
    static constexpr int ALDRENE_RESERVE_IDX = 9999;
    static constexpr float CHUNK_W = 3200, CHUNK_H = 1600;

    std::vector<ReserveChar> reserveChar = std::vector<ReserveChar>(RESERVE_CHAR_MAX);
    std::vector<ReserveSmashable> reserveSmashable = std::vector<ReserveSmashable>(RESERVE_SMASHABLE_MAX);
    int pSX[4] = {}, pSY[4] = {};

    void Update();
    void Clear();
    // True when the entity went into the reserve (or was gated out there)
    // instead of being made live by the caller.
    bool AddMapCharacter(const Seg& seg, int entityIdx, const EntitySetup& setup);
    bool AddMapSmashable(Vector2 at, int def);
    // Whether a position is near view v.
    bool Near(Vector2 loc, int v) const;
    // Near the main view, or the co-op view while a co-op player exists.
    bool NearAnyView(Vector2 loc) const;
    // Moves far live entities out, then near records in.
    void StreamOut();
    void StreamIn();
    // Drops the records of the kinds a world refresh makes again.
    void DropRefreshable();
    int CountChars() const;
    int CountSmashables() const;

private:
    bool MakeRecord(Character& c);
    static bool CoopView();
};
