/*
 * Fills the skin origins for character creation from a constant table, turning string ids into
 * text and sheet names into texture indices. Init looks both up once and stores the results, so
 * the strings and textures must be loaded before it runs, and it must run again for the names to
 * follow a change of language.
 */
#include "content/SkinCatalog.h"

#include "content/LocStrings.h"
#include "gfx/Textures.h"

namespace {
// Holds sheet names, not indices, because indices can be looked up only at run time.
struct SkinRow {
    int name;
    const char *male, *female, *maleEyes, *femaleEyes;
    float x, y;
    bool eyebrows;
};
// Row order must follow the SKIN_* constants, which index the result. Rows may share sheets: 0, 8
// and 10 all use "skin" and "skin2".
const SkinRow SKINS[SkinCatalog::SKIN_TOTAL_SKINS] = {
    {LocStrings::STR_ORIGIN_KADANIA, "skin", "skin2", "eyes", "eyes2", 55, 200, true},
    {LocStrings::STR_ORIGIN_MARKDOR, "skinf", "skin2f", "eyesf", "eyes2f", 136, 43, true},
    {LocStrings::STR_ORIGIN_TRISTIN, "skinv", "skin2v", "eyesv", "eyes2v", 65, 159, true},
    {LocStrings::STR_ORIGIN_KARHI, "skinl", "skin2l", "eyesl", "eyes2l", 111, 239, true},
    {LocStrings::STR_ORIGIN_TAENIBIR, "skind", "skin2d", "eyesd", "eyes2d", 167, 73, true},
    {LocStrings::STR_ORIGIN_ASKARIA, "skinl", "skin2l", "eyesl", "eyes2l", 233, 178, true},
    {LocStrings::STR_ORIGIN_LIVEN, "skind", "skin2d", "eyesd", "eyes2d", 235, 128, true},
    {LocStrings::STR_ORIGIN_KULKAAS, "skino", "skin2o", "eyeso", "eyes2o", 167, 246, true},
    {LocStrings::STR_ORIGIN_COASTROCK, "skin", "skin2", "eyes", "eyes2", 170, 222, true},
    {LocStrings::STR_ORIGIN_DOR_ISLE, "skinl", "skin2l", "eyesl", "eyes2l", 189, 74, true},
    {LocStrings::STR_ORIGIN_CITADEL, "skin", "skin2", "eyes", "eyes2", 260, 143, true},
    {LocStrings::STR_ORIGIN_JONAS_LANDING, "skino", "skin2o", "eyeso", "eyes2o", 263, 221, true},
    {LocStrings::STR_ORIGIN_GULCHMIRE, "skins", "skin2s", "eyess", "eyes2s", 41, 187, false},
    {LocStrings::STR_ORIGIN_JINDEREN, "sking", "skin2g", "eyesg", "eyes2g", 231, 277, false},
};
}  // namespace

// The null test must stay first, as it keeps a null name from reaching Textures.
int SkinCatalog::SheetIdx(const char* name) {
    return name != nullptr && Textures::HasTexture(name) ? Textures::GetTextureIdx(name) : 0;
}

void SkinCatalog::Init() {
    skinClasses[SKIN_CLASS_MALE] = LocStrings::GetLocString(LocStrings::STR_SKIN_MALE);
    skinClasses[SKIN_CLASS_FEMALE] = LocStrings::GetLocString(LocStrings::STR_SKIN_FEMALE);
    for (int i = 0; i < SKIN_TOTAL_SKINS; i++) {
        const SkinRow& r = SKINS[i];
        Skin& s = skin[i];
        s.skinName = LocStrings::GetLocString(r.name);
        // Male first, then female, so that SKIN_CLASS_MALE and SKIN_CLASS_FEMALE index both pairs.
        s.skinTextureIdx = {SheetIdx(r.male), SheetIdx(r.female)};
        s.eyeTextureIdx = {SheetIdx(r.maleEyes), SheetIdx(r.femaleEyes)};
        s.eyebrows = r.eyebrows;
        s.mapVec = {r.x, r.y};
    }
}

// Gives back default entries: empty names, sheet index 0 and eyebrows on.
void SkinCatalog::Reset() {
    skinClasses = {};
    skin = {};
}
