/*
 * Keeps a character's place in its animation and finds the data behind it, going from monster
 * definition to CharDef to animation to keyframe, with null passed on when a link is missing.
 */
#include "character/CharAnim.h"

#include "character/Character.h"
#include "content/CharDefMgr.h"
#include "content/MonsterDef.h"

void CharAnim::Reset() {
    anim = 0;
    animName.clear();
    key = 0;
    frame = 0;
    nextKey = -1;
}

CharDef* CharAnim::GetDef() const {
    const MonsterDef* def = c ? c->GetDef() : nullptr;
    // defIdx indexes charDefList directly, so it must lie between 0 and TOTAL_DEFS - 1.
    if (!def || def->defIdx < 0 || def->defIdx >= CharDefMgr::TOTAL_DEFS) return nullptr;
    return &CharDefMgr::charDefList[def->defIdx];
}

Animation* CharAnim::GetAnimation() const {
    CharDef* def = GetDef();
    return def ? def->GetAnimation(anim) : nullptr;
}

const KeyFrame* CharAnim::GetKeyFrame(int k) const {
    Animation* a = GetAnimation();
    return a ? &a->GetKeyFrame(k) : nullptr;
}

void CharAnim::Update(float, bool) {}
// The frame restarts so that nothing counted in the old key carries over; i is stored unchecked.
void CharAnim::Gotoframe(int i) {
    key = i;
    frame = 0;
}
void CharAnim::SetAnimation(std::string_view, bool, bool, bool) {}
void CharAnim::SetNPCIdle() {}
int CharAnim::CheckAnim(std::string_view name) const {
    CharDef* def = GetDef();
    return def ? def->FindAnimation(std::string(name)) : -1;
}
bool CharAnim::GetAttackingAnim() const { return false; }
float CharAnim::GetTimeTilAttack() const { return -1; }
float CharAnim::GetGore() const { return -1; }
void CharAnim::UpdateEyesAndMouth(float) {}
