#pragma once
#include <string>
#include <vector>

#include "world/character/CharAnim.h"
#include "world/character/CharDraw.h"
#include "world/character/CharKeys.h"
#include "world/character/CharScript.h"
#include "world/character/CharTrigs.h"
#include "world/character/CharUpdate.h"
#include "world/character/CharVox.h"
#include "world/combat/CharAI.h"
#include "world/combat/CharBuffs.h"
#include "world/combat/CharEquipment.h"
#include "world/combat/CharRects.h"
#include "world/combat/CharStats.h"
#include "platform/Types.h"

class MonsterDef;
class Player;

// One actor of the world: the hero, monsters and bosses, NPCs, chests,
// switches, traps and critters alike. What it is comes from its kind (a
// monster catalog entry naming its animation definition); the rest is public
// fields and one aspect object per concern, each holding a back reference.
// Characters live in CharMgr's fixed pool and are reused, never destroyed;
// screens that show a character outside the world own one of their own.
class Character {
public:
    static constexpr int FACE_LEFT = 0, FACE_RIGHT = 1;
    static constexpr int STATE_GROUND = 0, STATE_AIR = 1, STATE_HOVER = 2;
    static constexpr int TEAM_GOOD_GUYS = 0, TEAM_BAD_GUYS = 1, TEAM_PILGRIM = 2;
    static constexpr float GRAVITY = 2500;
    // Falls measured from the last grounded height.
    static constexpr float FALL_TOO_FAR = 300, FALL_PAIN = 720, FALL_MAJOR_PAIN = 1080, FALL_DEATH = 1440;

    Character() : Character(0) {}
    explicit Character(int id);
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Identity and kind
    bool exists = false;
    int ID = 0;
    int monsterIdx = 0;
    int playerIdx = -1;
    int team = TEAM_GOOD_GUYS;
    int npcIdx = -1;
    int npcStyle = -1;
    bool npcFightMode = false;
    int aldreneIdx = -1;
    int mapIdx = -1;
    std::string flag;                 // empty: none
    std::vector<std::string> drops;   // empty: none
    bool removeIfReserve = false;
    Vector2 origVec;   // the map position it was placed at, (0, 0) when not placed
    bool flagForNPCRemoval = false;
    bool boss = false;
    int bossParentIdx = -1, bossChildIdx = -1;
    int bossChildCount = 0;
    bool spawnedChild = false;

    // Motion
    Vector2 loc;    // at the feet, world pixels, y down
    Vector2 traj;   // px/s
    int state = STATE_AIR;
    int face = FACE_LEFT;
    int platform = -1;
    bool floating = false;
    float hoverSpeed = 0;
    bool hoverSlide = false;
    float hoverAngle = 0;
    bool aiming = false;

    // Vitals
    float hp = 0, mp = 0, stamina = 0;
    float staminaHold = 0;
    float poise = 0;
    float hpCapDmg = 0, spCapDmg = 0;
    float dyingFrame = 0;
    float spawnin = 0;
    float parryFrame = 0;
    bool ethereal = false;
    float etherealFrame = 0;
    bool aggrod = false;
    int lastHitBy = -1;
    int arrowHitCount = 0, boltHitCount = 0;

    // Grabs and executions (slots, -1 none)
    // Grab links, one convention everywhere (hit resolution, drawing, the
    // trigger guard, the rescue): `grabbing` names the character this one
    // holds, `grabbedBy` the one holding it. The held character's frames carry
    // the holder's pose (parts 2000 and up): it draws its holder there, and
    // the holder neither advances its animation nor draws itself.
    int grabbing = -1, grabbedBy = -1;
    int grabbingExe = -1, grabbedByExe = -1;

    // Aspects, built in this order.
    CharAnim anim;
    CharScript script;
    CharTrigs trigs;
    CharDraw draw;
    CharKeys keys;
    CharUpdate update;
    CharAI charAI;
    CharRects rects;
    CharStats stats;
    CharEquipment equipment;
    CharBuffs buffs;
    CharVox vox;

    // Makes this a fresh character of the named kind; a name not in the
    // catalog leaves the slot free.
    void Init(const std::string& monster, Vector2 loc, int face, int playerIdx, int team);
    void Update(float frameTime);
    void Draw(bool dyingBossMode);

    // The kind, or null when the catalog or the entry is missing.
    const MonsterDef* GetDef() const;
    Player* GetPlayer() const;
    void SetPlayerIdx(int p);
    void SetJump(float p);
    void RunJump();
    void Aggro(bool aggrodByFriend);
    // Becomes another kind of the catalog in place (its animations follow);
    // false, with nothing changed, for a name not in the catalog.
    bool ChangeKind(const std::string& monster);
    void UseItem();
    void AddHP(float v);
    void AddMP(float v);
    void AddOrul(int n);
    void Parry();
    bool IsAttacking() const;
    // Links `holder` and `held` both ways.
    static void LinkGrab(Character& holder, Character& held);
    // The existing holder whose `grabbing` points back at this one, or null.
    Character* GetHolder() const;
    // The existing held character whose `grabbedBy` points back at this one, or null.
    Character* GetHeld() const;
    // +1 facing right, -1 facing left.
    float FaceSign() const { return face == FACE_RIGHT ? 1.0f : -1.0f; }
    bool UpsideDown() const;

    bool FallingTooFar() const;
    bool FallingPain() const;
    bool FallingMajorPain() const;
    bool FallingDeath() const;
    bool FallingMonsterDeath() const;

    // Sets non-finite position or speed to 0, once reported per character.
    void ClampNonFinite();
    bool reportedNonFinite = false;

private:
    float FallDistance() const;
};
