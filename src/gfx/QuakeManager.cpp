/*
 * Requests have no effect: the short form passes -1 for both indices to an empty body.
 */
#include "gfx/QuakeManager.h"

void QuakeManager::SetQuake(float v, Vector2 loc) { SetQuake(v, -1, -1, loc); }
void QuakeManager::SetQuake(float, int, int, Vector2) {}
