#pragma once

class GraphicsDevice;
class ContentManager;

// The statues that hold a fallen player's orul.
class OrulStatueMgr {
public:
    inline static bool needsOrulStatue = false;
    static void Init(ContentManager* content);
    static void Reset();
    static void Update();
    static void ProcessOrulStatues(GraphicsDevice* device);
    static void Draw();
};
