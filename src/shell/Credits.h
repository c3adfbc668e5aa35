#pragma once

class GraphicsDevice;

// The end-credits state.
class Credits {
public:
    inline static float frame = 0, outFrame = 0;
    static void Init();
    static void Reset();
    static void Update();
    static void Draw(GraphicsDevice* device);
};
