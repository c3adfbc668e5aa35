#include "content/BeardCatalog.h"

#include "content/HairCatalog.h"
#include "content/LocStrings.h"

namespace {
using L = LocStrings;
struct BeardRow {
    int name;
    const char *beard, *base;
};
const BeardRow BEARDS[BeardCatalog::TOTAL_BEARDS] = {
    {L::STR_BEARD_CLEAN, nullptr, nullptr},
    {L::STR_BEARD_BEARD, "beard_beard", "beard_beard"},
    {L::STR_BEARD_VAN_DIJK, "beard_goatee", "beard_goatee"},
    {L::STR_BEARD_MOUSTACHE, "beard_moustache", "beard_moustache"},
    {L::STR_BEARD_MOUNTAINSMITH, "beard_epic", "beard_epic_trim"},
    {L::STR_BEARD_PANS_BEARD, "beard_truegoat", "beard_truegoat"},
    {L::STR_BEARD_FULL, "beard_epic_trim", "beard_epic_trim"},
    {L::STR_BEARD_MOUCHE, "beard_soul", "beard_soul"},
    {L::STR_BEARD_SHAG, "beard_chops", "beard_beard"},
    {L::STR_BEARD_NOBLETRIM, "beard_fancy", "beard_fancy_trim"},
    {L::STR_BEARD_SAGE, "beard_hipster", "beard_fancy_trim"},
};
}  // namespace

void BeardCatalog::Init() {
    for (int i = 0; i < TOTAL_BEARDS; i++)
        beardType[i] = {L::GetLocString(BEARDS[i].name), HairCatalog::SheetIdx(BEARDS[i].beard),
                        HairCatalog::SheetIdx(BEARDS[i].base)};
}
