#pragma once
#include <array>
#include <string>

// A starting class: its name, the items it starts in (keys of the item
// catalog, "" for an empty slot, "name/count" for a stack), its two starting
// skills (-1 none) and its starting level.
struct PortableClass {
    std::string name;
    std::string helm, armor, gloves, boots;
    std::array<std::array<std::string, 3>, 2> loadout{};
    std::array<std::string, 6> consumable{};
    std::array<std::string, 6> incantation{};
    std::array<std::string, 4> ring{};
    std::array<int, 2> startingSkill{-1, -1};
    int startingLevel = 1;
};

// The classes offered at character creation.
class ClassCatalog {
public:
    static constexpr int CLASS_KNIGHT = 0, CLASS_MAGE = 1, CLASS_PALADIN = 2, CLASS_THIEF = 3, CLASS_CHEF = 4,
                         CLASS_CLERIC = 5, CLASS_PAUPER = 6, CLASS_HUNTER = 7, TOTAL_STARTING_CLASSES = 8;
    inline static std::array<PortableClass, TOTAL_STARTING_CLASSES> startingClass{};
    static void Init();
    static void Reset() { startingClass = {}; }
};
