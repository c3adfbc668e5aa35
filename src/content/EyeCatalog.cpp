/*
 * Builds the list of eye colours from a constant table, pairing each row's colour with the text of
 * its string id. The names are copied when Init runs and stay as they were until it runs again.
 */
#include "content/EyeCatalog.h"

#include "content/LocStrings.h"

namespace {
struct EyeRow {
    int name;
    float r, g, b, a;
};
// Row order is the eye index, since Init copies row i to entry i.
const EyeRow EYES[EyeCatalog::TOTAL_EYES] = {
    {LocStrings::STR_EYECOLOR_BROWN, 0.4f, 0.3f, 0.2f, 1},  {LocStrings::STR_EYECOLOR_GRAY, 0.5f, 0.5f, 0.5f, 1},
    {LocStrings::STR_EYECOLOR_BLUE, 0.5f, 0.6f, 1, 1},      {LocStrings::STR_EYECOLOR_GREEN, 0.5f, 1, 0.6f, 1},
    {LocStrings::STR_EYECOLOR_SILVER, 1, 1, 1, 1},          {LocStrings::STR_EYECOLOR_BLACK, 0.1f, 0.1f, 0.1f, 1},
    {LocStrings::STR_EYECOLOR_RED, 1, 0.2f, 0.2f, 1},       {LocStrings::STR_EYECOLOR_CLEAR, 1, 1, 1, 0.1f},
    {LocStrings::STR_EYECOLOR_SKY, 0.7f, 0.8f, 1, 1},       {LocStrings::STR_EYECOLOR_YELLOW, 1, 1, 0.2f, 1},
};
}  // namespace

void EyeCatalog::Init() {
    for (int i = 0; i < TOTAL_EYES; i++)
        eyeColor[i] = {LocStrings::GetLocString(EYES[i].name), Color{EYES[i].r, EYES[i].g, EYES[i].b, EYES[i].a}};
}
