#pragma once
#include <string>

#include "platform/Types.h"

class ContentManager;

// Sound effects by cue name; a missing name plays nothing.
class Sound {
public:
    static void Init(ContentManager* content);
    static void Update();
    static void PlayCue(const std::string& name);
    // Keeps an ambient loop going (0: the title's).
    static void PlaySpre(int idx);
    // A voice cue placed in the world at loc.
    static void Play3DVox(const std::string& name, Vector2 loc, float pan);
    // A cue placed in the world at loc.
    static void Play3D(const std::string& name, Vector2 loc);
    static void Reset() {}
};
