#pragma once
#include <string>

class ContentManager;

// Sound effects by cue name; a missing name plays nothing.
class Sound {
public:
    static void Init(ContentManager* content);
    static void Update();
    static void PlayCue(const std::string& name);
    // Keeps an ambient loop going (0: the title's).
    static void PlaySpre(int idx);
    static void Reset() {}
};
