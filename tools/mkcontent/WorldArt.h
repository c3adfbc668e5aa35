#pragma once
#include <string>

#include "mkcontent/Tool.h"

// Procedural painters of the world's scenery cells and background pictures,
// in a dark hand-painted style: shaded shapes over layered noise.
struct CellArea {
    int x, y, w, h;
};

// Paints the named kind of picture into `area` of `img`; false for an unknown painter.
bool PaintWorldCell(Image& img, const CellArea& area, const std::string& painter, int seed);
// A full-screen background picture: 0 night sky over the sea, 1 pale dawn, 2 starry void.
Image PaintMapBack(int which, int w, int h);
