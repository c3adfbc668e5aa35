/*
 * Answers sprite-cell lookups by index, while the draw calls leave the screen untouched.
 */
#include "shell/XTexture.h"

bool XTexture::IsLoaded() { return isLoaded; }
// An index HasCell rejects yields an empty rectangle instead of indexing cell.
Rectangle XTexture::GetSpriteRect(int idx) const { return HasCell(idx) ? cell[idx].srcRect : Rectangle{}; }
Vector2 XTexture::GetSpriteOrigin(int idx) const { return HasCell(idx) ? cell[idx].origin : Vector2{}; }
void XTexture::Draw(Vector2, int, Vector2, float, float, float, float, float) {}
void XTexture::DrawFlipped(Vector2, int, Vector2, float, float, float, float, float) {}
