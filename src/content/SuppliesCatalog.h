#pragma once
#include <array>
#include <string>
#include <vector>

struct Supplies {
    std::string name;
    std::vector<std::string> loot;   // item keys, possibly none
};

// The starting gifts offered at character creation.
class SuppliesCatalog {
public:
    static constexpr int SUPPLY_NONE = 0, SUPPLY_HEALING_SHARDS = 1, SUPPLY_STATUE_SELLSWORD = 2,
                         SUPPLY_AMBER_IDOL = 3, SUPPLY_ORUL_RING = 4, SUPPLY_CRYSTAL_SPHERE = 5, TOTAL_SUPPLIES = 6;
    inline static std::array<Supplies, TOTAL_SUPPLIES> supplies{};
    static void Init();
    static void Reset() { supplies = {}; }
};
