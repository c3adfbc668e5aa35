#pragma once
#include <string>
#include <vector>

#include "mkcontent/Paint.h"

// The painters of the interface, effect and start-up art, by name, as the
// art sources in content-src/art name them.
namespace shellart {

using Args = std::vector<std::string>;
// Paints into the rectangle (x, y, w, h) of the canvas; false for an unknown painter.
bool PaintCell(paint::Canvas& c, const std::string& painter, int x, int y, int w, int h, float seed,
               const Args& args);
// The missile, mark and spell pictures of the particle sheet; args[0] names the shape.
void PaintMissile(paint::Canvas& c, int x, int y, int w, int h, float seed, const Args& args);
// The conjured weapons of the particle sheet; args[0] names the shape.
void PaintConjured(paint::Canvas& c, int x, int y, int w, int h, float seed, const Args& args);
// Coins, the boulder, ash flakes, the big splash and the guide door's panel; args[0] names the shape.
void PaintDebris(paint::Canvas& c, int x, int y, int w, int h, float seed, const Args& args);
// The gore, crackle and spark pictures of the particle sheet; args[0] names the shape.
void PaintFireGore(paint::Canvas& c, int x, int y, int w, int h, float seed, const Args& args);

}  // namespace shellart
