#pragma once
#include "platform/Types.h"

class Character;
class Frame;

// The small effects of a pose's sprites besides the trigger table: helm
// breath, eye and helm glows, wraith smoke, fire and ghost wisps, weapon
// magic sparks, and footsteps. Each sprite effect emits at most once per
// 1/60 s of the trigger clock.
class CharTrigEffects {
public:
    // Cell flags of body sheets that carry an effect.
    static constexpr int CHAR_FLAGS_DREAD_HELM_1 = 10, CHAR_FLAGS_DREAD_HELM_2 = 11, CHAR_FLAGS_WRAITH_SMOKE = 14,
                         CHAR_FLAGS_GOLEM_HELM = 16, CHAR_FLAGS_PHANTASM_HEART = 18, CHAR_FLAGS_FIRE = 22,
                         CHAR_FLAGS_GHOSTWAIST = 23, CHAR_FLAGS_WRAITH_EYE = 25, CHAR_FLAGS_WRAITH_EYE_2 = 26,
                         CHAR_FLAGS_ROPE_1 = 28, CHAR_FLAGS_ROPE_8 = 35;

    Character* c = nullptr;

    // The trigger clock before and after this frame's advance.
    void SetClock(float before, float now);
    // The sprite effects of one part of the pose being fired.
    void UpdatePart(const Frame& frame, int slot, const Frame* next, float prog);

    // Breath of the dread helm at P along the part's rotation r.
    void UpdateDreadHelm(int flag, Vector2 P, float r);
    // A still glow at the eye or helm point of the part.
    void UpdateGlow(int flag, Vector2 P, float r, bool f);
    void UpdateWraithSmoke(Vector2 P, float r);
    // Sparks of a weapon's magic buff mb along the blade.
    void UpdateMagicBuff(int mb, Vector2 P, float r, Vector2 origin, Vector2 centre);
    // One particle at the part's position, rotation 0, flags 0, owned by the character.
    void AddTrigParticle(int list, int type, Vector2 P, Vector2 traj, float size);
    // A footstep at `location`: splash in deep water, dust, the kind's step sound.
    void MakeStep(Character& ch, Vector2 location);

private:
    // Sparks along the blade while the weapon carries a magic buff.
    void UpdateWeaponPart(const Frame& frame, int slot, const Frame* next, float prog);

    bool emits = false;   // the clock crossed a 1/60 s step this frame
};
