#include "ui/Text.h"

#include "content/GlyphData.h"

#include "platform/Content.h"

bool Text::Init(ContentManager* content) {
    delete glyphData;
    glyphData = new GlyphData(GlyphData::GLYPH_PATH);
    if (!glyphData->loaded)
        return false;   // the reader has named the file and field
    texture = content->LoadTexture("gfx/text");
    loaded = true;
    return true;
}

void Text::Reset() {
    delete glyphData;
    glyphData = nullptr;
    texture = nullptr;
    arrowHighlight = 0;
    loaded = false;
}

void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align) {
    DrawText(s, loc, color, size, align, -1.f, nullptr, 0);
}
void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align, float maxLen) {
    DrawText(s, loc, color, size, align, maxLen, nullptr, 0);
}
void Text::DrawText(std::string& s, Vector2 loc, Color color, float size, int align, Player* player,
                    int replaceIcons) {
    DrawText(s, loc, color, size, align, -1.f, player, replaceIcons);
}
void Text::DrawText(std::string&, Vector2, Color, float, int, float, Player*, int) {}
void Text::DrawBigText(std::string&, Vector2, Color, float, int) {}
float Text::GetStringSpace(const std::string& s, float size, Player*, int) {
    return 17.f * size * static_cast<float>(s.size());
}
