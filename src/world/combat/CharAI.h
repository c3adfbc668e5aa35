#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

class Character;
class MonsterDef;

// A non-player character's mind: alert mode, job, attack type and timers,
// target and steering point. Its only output is the character's key flags,
// cleared and pressed anew every frame; other code writes its fields to
// alert it, seat it at a shrine or hand it an attack.
class CharAI {
public:
    static constexpr int JOB_IDLE = 0, JOB_PACE = 1, JOB_HUNT = 2, JOB_ATTACK = 3, JOB_ALDRENE_SPOT = 4;
    static constexpr int ALERT_MODE_INACTIVE = 0, ALERT_MODE_SUSPICIOUS = 1, ALERT_MODE_ACTIVE = 2;
    static constexpr int ATTACK_IDLE = 0, ATTACK_DEFEND = 1, ATTACK_BIG_DEFEND = 2, ATTACK_SLASH = 3,
                         ATTACK_BALANCED = 4, ATTACK_STRONG = 5, ATTACK_SPECIAL = 6, ATTACK_RUN_AWAY = 7,
                         ATTACK_BACKUP = 8, ATTACK_HOVER_LEFT_SLASH = 9, ATTACK_HOVER_RIGHT_SLASH = 10,
                         ATTACK_HOVER_LEFT_STRONG = 11, ATTACK_HOVER_RIGHT_STRONG = 12,
                         ATTACK_HOVER_LEFT_SPECIAL = 13, ATTACK_HOVER_RIGHT_SPECIAL = 14, ATTACK_DODGE_DEFEND = 15,
                         ATTACK_SORCEROR_WARP = 16, ATTACK_SORCEROR_ATTACK = 17, ATTACK_SORCEROR_STRONG = 18,
                         ATTACK_HOVER_LEFT_BAT_BITE = 19, ATTACK_HOVER_RIGHT_BAT_BITE = 20, ATTACK_HOVER_ESCAPE = 21,
                         ATTACK_HOVER_LEFT_FLAME = 22, ATTACK_HOVER_RIGHT_FLAME = 23, ATTACK_HOVER_LAND = 24,
                         ATTACK_LEAP = 25, ATTACK_HOVER_LEFT_SPEAR = 26, ATTACK_HOVER_RIGHT_SPEAR = 27,
                         ATTACK_TORTURE_TREE_KICK = 28, ATTACK_TORTURE_TREE_IDLE = 29, ATTACK_TORTURED_IDLE = 30,
                         ATTACK_TORTURED_ATTACK = 31, ATTACK_TORTURE_TREE_SPECIAL = 32,
                         ATTACK_HOVER_FIXED_ATTACK = 33, ATTACK_HOVER_FIXED_STRONG = 34,
                         ATTACK_HOVER_FIXED_SPECIAL = 35, ATTACK_LICH_FIRE = 36, ATTACK_HANGING_ATK = 37,
                         ATTACK_HOVER_SHIELD = 38, ATTACK_BE_A_HORSE = 39, ATTACK_BE_A_CROW = 40,
                         ATTACK_PICKUP_AXE = 41, ATTACK_ALDREN_FIND_ALTAR = 42, ATTACK_ALDREN_LEAVE = 43,
                         ATTACK_ALDREN_SPOT = 44, ATTACK_ALDREN_MERCHANT_TALK = 45,
                         ATTACK_HOVER_RETURN_TO_ORIG = 46, ATTACK_TORTURE_TREE_PUNCH = 47;
    static constexpr int TOTAL_ATTACK_TYPES = 48;
    static constexpr int SOLDIER_ATTACKS = 6, KNIGHT_ATTACKS = 7;
    // The most tries of a pick that asks to pick again at once.
    static constexpr int MAX_REPICKS = 8;

    // How many times each attack was chosen (a new attack, or the same one
    // drawn again) by every AI, and how many steps each kind (by its index in
    // the monster catalog) acted awake or fired a trigger, since the tallies
    // were last cleared: plain counts the content census reads after a play run.
    inline static std::array<uint32_t, TOTAL_ATTACK_TYPES> chooseTally{};
    inline static std::vector<uint32_t> actTally;
    static void ClearTallies() {
        chooseTally.fill(0);
        actTally.clear();
    }
    static void NoteActs(int kindIdx) {
        if (kindIdx < 0) return;
        if (size_t(kindIdx) >= actTally.size()) actTally.resize(size_t(kindIdx) + 1);
        actTally[size_t(kindIdx)]++;
    }

    Character* c = nullptr;

    int job = JOB_IDLE;
    float jobFrame = -1;
    int alertMode = ALERT_MODE_INACTIVE;
    float alertFrame = 0;
    float auxFrame = 0;
    Vector2 spottedLoc;
    int targetIdx = -1;
    Vector2 hoverTarg;
    Vector2 leapVec;
    Vector2 leapGoal;
    float timeSinceAttack = 0;
    int attackType = ATTACK_IDLE;
    float attackFrame = -1;
    float blockFrame = 0;
    bool blockMode = false;
    float aggroCheckFrame = 0;
    float findFrame = 0;

    void Init();
    // Clears and presses the key flags for this frame.
    void Update(float frameTime);
    // Looks for the character to go after; called every 0.5-1 s and when aggroed.
    void FindNewTarg(const MonsterDef& kind);
    void FindNewTarg();
    // No wall between the two points, both on one area kind.
    static bool CheckLineOfSight(Vector2 from, Vector2 to);
    // The half-size of the box a family searches for targets in.
    static Vector2 GetMonsterRange(const MonsterDef& kind);
    // Picks the next attack type and its timer by the kind's family.
    void PickNewAttack(const MonsterDef& kind, Character* target, Vector2 targ);

private:
    float dt = 0;
    void UpdateAlertMode();
    void UpdateJob(const MonsterDef& kind);
    void UpdateAttack(const MonsterDef& kind);
    void AggroCheck(const MonsterDef& kind);
    void GroundApproach(const MonsterDef& kind, Character& target, Vector2 targ);
    void PickOnce(const MonsterDef& kind, Character* target, Vector2 targ, bool& again);
    void BatEscape();
    void TryLeap();
    void SetAttack(int type, float minTime, float maxTime);
    void Face(float x);
    void Steer();
    bool Reached(float sq) const;
    void Aim(Vector2 targ);
    void TakeAldreneSpot();
    void UpdateAldreneSpot(const MonsterDef& kind);
};
