#pragma once
#include <string>
#include <vector>

#include "world/character/Character.h"
#include "menu/MenuLevel.h"

class MonsterCatalog;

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
