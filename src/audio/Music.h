#pragma once

class ContentManager;

// The music engine and its cues.
class Music {
public:
    static void Init(ContentManager* content);
};
