#include "audio/Sound.h"

void Sound::Init(ContentManager*) {}
void Sound::Update() { updateCount++; }
void Sound::PlayCue(const std::string&) {}
void Sound::PlaySpre(int) {}
