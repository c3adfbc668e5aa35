#include "audio/Sound.h"

#include "core/DrawTrace.h"

void Sound::Init(ContentManager*) {}
void Sound::Update() { DrawTrace::Step("Sound.Update"); }
void Sound::PlayCue(const std::string& name) {
    if (DrawTrace::Active()) DrawTrace::Step(("Sound.PlayCue " + name).c_str());
    // AWAITS(sound): plays the cue by name; a missing name plays nothing
}
void Sound::PlaySpre(int) {}
void Sound::Play3DVox(const std::string&, Vector2, float) {
    // AWAITS(sound): plays the voice cue panned and faded by its distance to the camera
}
void Sound::Play3D(const std::string&, Vector2) {
    // AWAITS(sound): plays the cue panned and faded by its distance to the camera
}
