#pragma once
#include <string>
#include <vector>

#include "character/Character.h"
#include "menu/MenuLevel.h"

class MonsterCatalog;

// Screen 24: the pages of bestiary monsters, eight to a page. Met monsters
// show their title and open their own page; the others are locked "???".
class Bestiary : public MenuLevel {
public:
    static constexpr int MONSTERS_PER_PAGE = 8;

    std::vector<int> monstersIdx;   // catalog indices of the bestiary monsters, in catalog order
    int totalPages = 0;
    int page = 0;

    Bestiary();
    void Init(Player* p);
    // The same over a given catalog (the game's own when null).
    void Init(Player* p, const MonsterCatalog* cat);
    void Populate(Player* p);
    // Moves by dir pages, wrapping; select sound, populate, first entry.
    void ChangePage(Player* p, int dir);
    void SelectedUpdate(Player* p) override;
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;

    const MonsterCatalog* catalog = nullptr;
};

// One drop row of a monster page: the item's title ("???" until seen) and
// its image; a null name is a slot without an item.
struct BestiaryDrop {
    std::string name;
    bool shown = false;
    bool seen = false;
    int img = 0;
};

// Screen 25: one met monster's kills, deaths, drops and description.
class BestiaryBeast : public MenuLevel {
public:
    int monsterDefIdx = -1;
    float descScroll = 0;
    int kills = 0, killedBy = 0;
    BestiaryDrop drops[6];
    std::vector<std::string> desc;
    std::string title;
    Character character;   // the portrait, made once and re-initialised per monster

    BestiaryBeast();
    void Init(Player* p, int monsterDefIdx);
    // The next (dir 1) or previous met bestiary monster, wrapping over the
    // whole catalog; -1 when none is met.
    int NextMet(Player* p, int dir) const;
    void SelectedUpdate(Player* p) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;

    const MonsterCatalog* catalog = nullptr;
};
