#pragma once
#include <string>

class LootCatalog;
class MonsterCatalog;
class DialogMgr;

// The catalogs the content thread loads, read by everything that needs them;
// null until loaded.
class Catalogs {
public:
    inline static LootCatalog* lootCatalog = nullptr;
    inline static MonsterCatalog* monsterCatalog = nullptr;
    inline static DialogMgr* dialog = nullptr;

    // The title of a character kind in the language of this run.
    static std::string GetKindTitle(int monsterIdx);
};
