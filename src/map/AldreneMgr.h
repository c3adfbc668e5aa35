#pragma once

// The Aldrenes (shrines) of the world and their drawing.
class AldreneMgr {
public:
    static void DrawMapBack(float indoors);
    static void Draw(float indoors);
    static void DrawFore(float indoors);
};
