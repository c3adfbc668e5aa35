/*
 * Builds the table of beard styles from fixed rows, turning each row's text id into a name and its
 * two sheet names into texture indexes. Both arrays share one index, so a row's position is the
 * beard's number.
 */
#include "content/BeardCatalog.h"

#include "content/HairCatalog.h"
#include "content/LocStrings.h"

namespace {
struct BeardRow {
    int name;
    const char *beard, *base;
};
// Row 0 has to stay the clean-shaven one, because BEARD_NONE is 0; moving a row renumbers the
// styles.
const BeardRow BEARDS[BeardCatalog::TOTAL_BEARDS] = {
    {LocStrings::STR_BEARD_CLEAN, nullptr, nullptr},
    {LocStrings::STR_BEARD_BEARD, "beard_beard", "beard_beard"},
    {LocStrings::STR_BEARD_VAN_DIJK, "beard_goatee", "beard_goatee"},
    {LocStrings::STR_BEARD_MOUSTACHE, "beard_moustache", "beard_moustache"},
    {LocStrings::STR_BEARD_MOUNTAINSMITH, "beard_epic", "beard_epic_trim"},
    {LocStrings::STR_BEARD_PANS_BEARD, "beard_truegoat", "beard_truegoat"},
    {LocStrings::STR_BEARD_FULL, "beard_epic_trim", "beard_epic_trim"},
    {LocStrings::STR_BEARD_MOUCHE, "beard_soul", "beard_soul"},
    {LocStrings::STR_BEARD_SHAG, "beard_chops", "beard_beard"},
    {LocStrings::STR_BEARD_NOBLETRIM, "beard_fancy", "beard_fancy_trim"},
    {LocStrings::STR_BEARD_SAGE, "beard_hipster", "beard_fancy_trim"},
};
}  // namespace

// The names are copied as GetLocString gives them at this moment, so a later language change needs
// another Init.
void BeardCatalog::Init() {
    for (int i = 0; i < TOTAL_BEARDS; i++)
        beardType[i] = {LocStrings::GetLocString(BEARDS[i].name), HairCatalog::SheetIdx(BEARDS[i].beard),
                        HairCatalog::SheetIdx(BEARDS[i].base)};
}
