#pragma once
#include <atomic>
#include <string>

#include "platform/Types.h"

class ContentManager;
class GlyphData;
class Texture2D;
class Player;

// Bitmap text from the font sheet through the shared sprite batch.
class Text {
public:
    static constexpr int ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2;

    inline static Texture2D* texture = nullptr;
    // Glyph widths of the font, read from "hud/glyph.zgx".
    inline static GlyphData* glyphData = nullptr;
    inline static float arrowHighlight = 0;
    // Set by the content thread when the font is ready.
    inline static std::atomic<bool> loaded{false};

    static bool Init(ContentManager* content);
    static void Reset();

    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align);
    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen);
    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align, Player* player,
                         int replaceIcons);
    static void DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen,
                         Player* player, int replaceIcons);
    static void DrawBigText(std::string& s, Vector2 loc, Color color, float size, int align);
    static float GetStringSpace(const std::string& s, float size, Player* player, int replaceIcons);
};
