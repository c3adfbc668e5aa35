/*
 * Counts the parameterless updates and logs the prepare and draw passes by name, without rendering
 * anything.
 */
#include "shell/Water.h"

#include "shell/Game1.h"

void Water::Init(ContentManager*) {}
void Water::CreateTarg() {}
void Water::Reset() { updateCount = 0; }
void Water::Update() { updateCount++; }
void Water::Update(int, int, Map*, Player*) {}
void Water::Prepare(RenderTarget2D*) { Game1::LogPass("Water.Prepare"); }
void Water::Draw() { Game1::LogPass("Water.Draw"); }
