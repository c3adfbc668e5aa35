/*
 * Draws, scales and idles a character in a menu by handing the work to its own draw and anim
 * aspects.
 */
#include "world/character/MenuCharDraw.h"

#include <algorithm>

#include "world/character/Character.h"
#include "content/MonsterDef.h"

void MenuCharDraw::Draw(Character& c, Vector2 loc, float scale) {
    if (!c.exists) return;
    c.draw.Draw(loc, scale, false);
}

float MenuCharDraw::FitScale(const Character& c, float px) {
    const MonsterDef* m = c.GetDef();
    const float size = m ? std::max(m->boxWidth, m->boxHeight) : 0;
    // A 400 px box in 100 px gives 0.25; with no kind the size is 0 and the scale 1.
    return size > px ? px / size : 1.f;
}

void MenuCharDraw::Idle(Character& c, float frameTime) {
    if (!c.exists) return;
    c.anim.SetAnimation("idle");
    c.anim.Update(frameTime, false);
    c.draw.updateCape = c.draw.updateCharm = true;
}
