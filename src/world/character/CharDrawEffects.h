#pragma once
#include "platform/Types.h"

class Character;
class MonsterDef;
struct Part;

// Glows that belong to special body sprites (monster eyes, hearts, souls),
// the character's light, the rune of rune priests, candles and protective
// bubbles; and the character shader restarts between sprite batches.
class CharDrawEffects {
public:
    Character* c = nullptr;

    // The character shader for a dying boss (dying clock above -1), gore
    // (gore above -1), the hit flash, or else a plain alpha batch.
    void RestartEffect(float bossDyingFrame, float gore, const MonsterDef* mDef);
    // The same without the last step: nothing changes when none applies.
    void RestartEffectNoEnd(float bossDyingFrame, float gore, const MonsterDef* mDef);

    // The glows of the body cell being drawn, chosen by its cell flags.
    void DrawGlowEffects(float alpha, Vector2 location, float scale, float rotation, int flags, float gore,
                         const MonsterDef* mDef, bool flip, bool dyingBossMode);
    void DrawLight(int partIdx, Vector2 location, float scale, const MonsterDef* mDef);
    void DrawPriestRune(Vector2 loc, float scale);
    static void DrawCandle(Vector2 location, float scale);
    // Protective rings about body part i while invincible or under a defence buff.
    void DrawBubbleGlows(Vector2 location, float scale, int i, float gore = -1);
    static constexpr int BUBBLE_RINGS = 7, BUBBLE_RING_CELL = 50;

private:
    void Glow(Vector2 at, float scale, float r, float g, float b, float a);
    void PulsingEye(Vector2 at, float scale, float r, float g, float b, float alpha, float stretch);
};
