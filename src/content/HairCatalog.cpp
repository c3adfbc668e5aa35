/*
 * Turns two constant tables, one of hair styles and one of hair colours, into the public arrays
 * hairType and hairColor. Init resolves each row's string id into text and its sheet names into
 * texture indices, so the strings and the texture catalog have to be loaded before it runs. A
 * row's position in its table is the index of the style or colour. Reset puts the defaults back,
 * and Init may run again at any time because it overwrites every entry.
 */
#include "content/HairCatalog.h"

#include "content/LocStrings.h"
#include "gfx/Textures.h"

namespace {
// A null sheet name means the style has no sheet for that part; SheetIdx turns it into -1.
struct HairRow {
    int name;
    const char *hair, *base, *hat;
};
// Row order is the style index, so the bald row has to stay first to match HAIR_BALD. Too many
// rows fail to compile, but too few do not: the rest would be zeroed rows with string id 0 and no
// sheets.
const HairRow HAIR[HairCatalog::TOTAL_HAIR] = {
    {LocStrings::STR_HAIR_BALD, nullptr, nullptr, nullptr},
    {LocStrings::STR_HAIR_CREW, "hair_short", nullptr, nullptr},
    {LocStrings::STR_HAIR_MESSY, "hair_messy", "hair_short", "hair_hat_messy"},
    {LocStrings::STR_HAIR_DREADED, "hair_dreads", "hair_short", "hair_hat_dreads"},
    {LocStrings::STR_HAIR_BANGS, "hair_emo", nullptr, "hair_emo"},
    {LocStrings::STR_HAIR_BOB, "hair_bob", "hair_short", "hair_hat_bob"},
    {LocStrings::STR_HAIR_SHORT, "hair_crew", "hair_crew", nullptr},
    {LocStrings::STR_HAIR_TOPKNOT, "hair_topknot", "hair_short", nullptr},
    {LocStrings::STR_HAIR_UPDO, "hair_princess", "hair_short", "hair_hat_princess"},
    {LocStrings::STR_HAIR_SHAVED, "hair_buzz", nullptr, nullptr},
    {LocStrings::STR_HAIR_BANDIT, "hair_mohawk", "hair_buzz", nullptr},
    {LocStrings::STR_HAIR_BUNS, "hair_buns", "hair_short", "hair_hat_buns"},
    {LocStrings::STR_HAIR_SPIKY, "hair_spiky", "hair_short", "hair_hat_spiky"},
    {LocStrings::STR_HAIR_SHAG, "hair_shag", "hair_short", "hair_hat_shag"},
    {LocStrings::STR_HAIR_WAVY, "hair_wavy", "hair_short", "hair_hat_wavy"},
    {LocStrings::STR_HAIR_SAGECAP, "hair_balding", "hair_buzz", "hair_balding"},
    {LocStrings::STR_HAIR_RABBIT, "hair_dual", "hair_short", "hair_hat_dual"},
    {LocStrings::STR_HAIR_CROPPED, "hair_cropped", "hair_cropped", nullptr},
    {LocStrings::STR_HAIR_FIRESTARTER, "hair_firestarter", "hair_buzz", nullptr},
    {LocStrings::STR_HAIR_SHORT_FRO, "hair_shortfro", "hair_shortround", nullptr},
    {LocStrings::STR_HAIR_SHORT_ROUND, "hair_shortround", "hair_shortround", nullptr},
    {LocStrings::STR_HAIR_DAMBAUB, "hair_dumbbob", "hair_shortround", nullptr},
    {LocStrings::STR_HAIR_ANTIMIAN, "hair_hip", "hair_buzz", "hair_hat_hip"},
    {LocStrings::STR_HAIR_NATURAL, "hair_natural", "hair_cropped", "hair_hat_natural"},
    {LocStrings::STR_HAIR_SMOOTH_DREADS, "hair_smoothdreads", "hair_cropped", "hair_hat_smoothdreads"},
};
// Channels run from 0 to 1. There is no alpha here; Init gives each colour an alpha of 1.
struct ColorRow {
    int name;
    float r, g, b;
};
const ColorRow COLORS[HairCatalog::TOTAL_HAIR_COLOR] = {
    {LocStrings::STR_HAIRCOLOR_RAVEN, 0.1f, 0.1f, 0.1f},          {LocStrings::STR_HAIRCOLOR_BRUNETTE, 0.21f, 0.16f, 0.1f},
    {LocStrings::STR_HAIRCOLOR_HAZELNUT, 0.51f, 0.36f, 0.2f},      {LocStrings::STR_HAIRCOLOR_LIINX, 0.99f, 0.98f, 0.77f},
    {LocStrings::STR_HAIRCOLOR_BLONDE, 0.99f, 0.96f, 0.44f},       {LocStrings::STR_HAIRCOLOR_STRAWBERRY_BLOND, 0.9f, 0.62f, 0.34f},
    {LocStrings::STR_HAIRCOLOR_BRONZE, 0.97f, 0.4f, 0.2f},         {LocStrings::STR_HAIRCOLOR_AUBURN, 0.5f, 0.13f, 0.04f},
    {LocStrings::STR_HAIRCOLOR_DARKSTEEL, 0.3f, 0.3f, 0.3f},       {LocStrings::STR_HAIRCOLOR_SILVER, 0.9f, 0.9f, 0.9f},
    {LocStrings::STR_HAIRCOLOR_CLOUD, 1.0f, 1.0f, 1.0f},           {LocStrings::STR_HAIRCOLOR_BLUEBERRY, 0.2f, 0.3f, 0.9f},
    {LocStrings::STR_HAIRCOLOR_MAGENTA, 1.0f, 0.0f, 1.0f},         {LocStrings::STR_HAIRCOLOR_BRANNOC_GREEN, 0.1f, 0.9f, 0.1f},
    {LocStrings::STR_HAIRCOLOR_CHERRY, 1.0f, 0.1f, 0.1f},          {LocStrings::STR_HAIRCOLOR_ORCHID, 0.42f, 0.04f, 0.59f},
    {LocStrings::STR_HAIRCOLOR_AQUA, 0.0f, 1.0f, 0.75f},           {LocStrings::STR_HAIRCOLOR_STARDUST, 0.99f, 0.79f, 0.95f},
};
}  // namespace

int HairCatalog::SheetIdx(const char* name) {
    if (name == nullptr || *name == 0) return -1;
    // HasTexture is asked first, so the result for an unknown name does not depend on what
    // GetTextureIdx answers for it.
    return Textures::HasTexture(name) ? Textures::GetTextureIdx(name) : 0;
}

void HairCatalog::Init() {
    for (int i = 0; i < TOTAL_HAIR; i++) {
        const HairRow& r = HAIR[i];
        // The name is a copy of the text in the language loaded now, so a later change of language
        // needs another Init. Row 1, for example, has only a hair sheet, so its base and hat
        // indices become -1.
        hairType[i] = {LocStrings::GetLocString(r.name), SheetIdx(r.hair), SheetIdx(r.base), SheetIdx(r.hat)};
    }
    for (int i = 0; i < TOTAL_HAIR_COLOR; i++) {
        const ColorRow& r = COLORS[i];
        hairColor[i] = {LocStrings::GetLocString(r.name), Color{r.r, r.g, r.b, 1}};
    }
    // Kept at 0 or above, unlike the style sheets, where -1 is a valid answer.
    eyebrowTexIdx = std::max(0, SheetIdx("eyebrows"));
}

void HairCatalog::Reset() {
    // Empty entries have sheet indices of -1, not 0, from the defaults in HairType.
    hairType = {};
    hairColor = {};
    eyebrowTexIdx = 0;
}
