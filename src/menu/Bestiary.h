#pragma once
#include <string>
#include <vector>

#include "menu/MenuLevel.h"

class MonsterCatalog;
class MonsterDef;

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

// Shared by the two bestiary screens: the paging direction this frame (the
// category keys; left and right too for the main player on mouse and
// keyboard), and whether the player has met a kind.
int BestiaryPageDir(Player* p);
bool BestiaryHasBeast(Player* p, const MonsterDef& d);
