/*
 * Looks up a character kind's title, giving an empty string while the catalog is null or has no
 * such kind.
 */
#include "content/Catalogs.h"

#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "core/Settings.h"

std::string Catalogs::GetKindTitle(int monsterIdx) {
    const MonsterDef* kind = monsterCatalog ? monsterCatalog->Get(monsterIdx) : nullptr;
    return kind ? kind->Title(Locale::language) : std::string();
}
