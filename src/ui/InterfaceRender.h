#pragma once
#include <atomic>

class ContentManager;
class Texture2D;

// The interface art and its drawing primitives.
class InterfaceRender {
public:
    static constexpr int ICON_CREED = 51;
    inline static Texture2D* interfaceTex = nullptr;
    // Set by the content thread when the art is ready.
    inline static std::atomic<bool> loaded{false};

    static bool Init(ContentManager* content);
    static void Reset();
};
