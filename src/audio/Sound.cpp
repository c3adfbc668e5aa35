#include "audio/Sound.h"

#include "core/DrawTrace.h"

void Sound::Init(ContentManager*) {}
void Sound::Update() { DrawTrace::Step("Sound.Update"); }
void Sound::PlayCue(const std::string&) {}
void Sound::PlaySpre(int) {}
