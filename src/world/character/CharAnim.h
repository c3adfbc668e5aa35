#pragma once
#include <string>
#include <string_view>

class Animation;
class CharDef;
class Character;
class CharRope;
class KeyFrame;

// Which animation, keyframe and tick a character is at. Advances 30 ticks a
// second with the speed rules of the moment, runs each keyframe's script as
// it ends, chains or loops at the end, and maps generic action names to the
// animations of the character's stance (SetAnimation).
class CharAnim {
public:
    static constexpr float TICKS_PER_SECOND = 30;
    static constexpr int MOUTH_FLAT = 0, MOUTH_SAY = 1, MOUTH_SMILE = 2, MOUTH_OVAL = 3, MOUTH_YELL = 4;
    static constexpr int MOUTHMODE_FLAT = 0, MOUTHMODE_SAY = 1, MOUTHMODE_SMILE = 2, MOUTHMODE_OVAL = 3,
                         MOUTHMODE_YELL = 4, MOUTHMODE_TALK1 = 5, MOUTHMODE_TALK2 = 6, MOUTHMODE_TALK3 = 7,
                         MOUTHMODE_TALK4 = 8, MOUTHMODE_TALK5 = 9, MOUTHMODE_ATTACK = 10;
    static constexpr int MOUTHSHAPE_NORMAL = 0, MOUTHSHAPE_SMALL = 1, MOUTHSHAPE_TALL = 2, MOUTHSHAPE_WIDE = 3,
                         MOUTHSHAPE_MEDIUM = 4;
    // Start scripts that start animations whose start scripts start more stop here.
    static constexpr int MAX_START_DEPTH = 8;

    Character* c = nullptr;

    int anim = 0;
    std::string animName;
    int key = 0;
    float frame = 0;
    int nextKey = -1;
    bool slowAttack = false, fastAttack = false, fastDrawAttack = false;
    bool airCombo = false;
    bool canComboTurn = true, canRoll = false, friction = true;
    CharRope* rope = nullptr;

    int eyePos = 0;
    float eyeFrame = 0, blinkFrame = 0;
    int mouth = MOUTH_FLAT;
    int mouthMode = MOUTHMODE_FLAT;
    float mouthFrame = 0;
    int mouthShape = MOUTHSHAPE_NORMAL;
    float mouthAngle = 0;

    // Nesting of start scripts in progress (see MAX_START_DEPTH).
    int startDepth = 0;

    // Puts a reused slot back at animation 0, keyframe 0, tick 0, its face at rest.
    void Reset();

    void Update(float frameTime, bool sequenceChar);
    void Gotoframe(int i);

    void SetAnimation(std::string_view newAnim, bool overRide, bool doStartingScript, bool autoTurn);
    void SetAnimation(std::string_view newAnim) { SetAnimation(newAnim, false, true, false); }
    void SetAnimation(std::string_view newAnim, bool autoTurn) { SetAnimation(newAnim, false, true, autoTurn); }
    void SetAnimation(std::string_view newAnim, bool overRide, bool doStartingScript) {
        SetAnimation(newAnim, overRide, doStartingScript, false);
    }
    void SetNPCIdle();

    int CheckAnim(std::string_view name) const;
    bool GetAttackingAnim() const;
    float GetTimeTilAttack() const;
    float GetGore() const;
    void UpdateEyesAndMouth(float frameTime);

    // The character's definition, its current animation and the keyframe at
    // `key` (clamped), or null when the kind or animation is missing.
    CharDef* GetDef() const;
    Animation* GetAnimation() const;
    const KeyFrame* GetKeyFrame(int k) const;
};
