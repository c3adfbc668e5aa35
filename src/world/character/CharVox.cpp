/*
 * Plays the voice sounds named in a character's monster definition at its position; one timer
 * serves them all, so a bark asked for while it runs is dropped, not queued.
 */
#include "world/character/CharVox.h"

#include <string>

#include "world/game/WorldSound.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "core/GameClock.h"

namespace {
// Plays one bark when the shared cool-down is over; an empty name neither
// plays nor starts the cool-down.
void Bark(CharVox& vox, std::string MonsterDef::*snd) {
    const MonsterDef* def = vox.c->GetDef();
    if (!def || vox.frame > 0) return;
    const std::string& name = def->*snd;
    if (name.empty()) return;
    WorldSound::Play3DVox(name, vox.c->loc, 0);
    vox.frame = CharVox::COOLDOWN;
}
}   // namespace

void CharVox::Update() {
    // Takes the clock's own frame time, not the hit-stop one, so a slowed character's cool-down
    // lasts no longer. It may end just below zero.
    if (frame > 0) frame -= GameClock::frameTime;
}
void CharVox::Jab() { Bark(*this, &MonsterDef::jabSnd); }
void CharVox::Fierce() { Bark(*this, &MonsterDef::fierceSnd); }
void CharVox::Hit() { Bark(*this, &MonsterDef::hitSnd); }
void CharVox::Growl() { Bark(*this, &MonsterDef::growlSnd); }
void CharVox::Die() { Bark(*this, &MonsterDef::dieSnd); }
void CharVox::Scream() { Bark(*this, &MonsterDef::screamSnd); }
void CharVox::Laugh() { Bark(*this, &MonsterDef::laughSnd); }
