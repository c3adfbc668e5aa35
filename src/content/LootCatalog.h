#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/LootDef.h"

class RecordReader;
class RecordWriter;

// The items of one category, in file order.
struct LootCategory {
    std::vector<LootDef> loot;
};

// The item catalog, read once at start-up from "loot/data/loot.zlx".
//
// File: eight categories in the order 0 to 7, each an int32 item count and
// that many items. Each item: name; title and description of language 0,
// then of language 1 ... 6 (interleaved pairs); texture; category, type,
// upgrade (int32); upgradeFac (float32); flags (int32); weight (float32);
// special, img (int32); value, durability (float32); the values (float32,
// count by the item's own category); the upgrade paths (count by category),
// each a one-byte flag and, when set, reqLoot, reqCount, outLoot, cost.
class LootCatalog {
public:
    static constexpr int TOTAL_CATEGORIES = 8;
    static constexpr int CATEGORY_WEAPON = 0;
    static constexpr int CATEGORY_SHIELD = 1;
    static constexpr int CATEGORY_ARMOR = 2;
    static constexpr int CATEGORY_RING = 3;
    static constexpr int CATEGORY_CONSUMABLE = 4;
    static constexpr int CATEGORY_MAGIC = 5;
    static constexpr int CATEGORY_KEYS = 6;
    static constexpr int CATEGORY_MATERIALS = 7;

    static constexpr const char* LOOT_PATH = "loot/data/loot.zlx";
    // The count part of an "name/count" item key is capped here.
    static constexpr int MAX_KEY_COUNT = 99999;

    // One inventory slot as the store sees it: a category and an index in it
    // (category -1 for an empty slot).
    struct LootRef {
        int category = -1;
        int idx = -1;
    };

    LootCatalog() = default;

    // Reads the file through the shared file reader, replacing the catalog,
    // then binds texture sheets. False (with one console line naming the
    // file, item and field) when the file is missing or damaged.
    bool ReadMaster();
    // Reads the catalog from a reader; on failure `loadError` holds the
    // message and the catalog is left empty.
    bool Read(RecordReader& reader);
    void Write(RecordWriter& writer) const;
    // Sets each item's sheet indices from the texture catalog.
    void BindTextures();

    // Lookups. Each answers nullptr, -1 or false for anything unknown.
    const LootDef* GetLoot(int category, int idx) const;
    // The first index in the category of the item with exactly this name.
    int GetLootIdx(int category, std::string_view name) const;
    // The first category (in order 0 to 7) holding the key's item, after
    // cutting a "/count" suffix, and the item's first index in it.
    bool FindLoot(std::string_view key, int& category, int& idx) const;
    // Splits "name/count" into the name and the count (1 when there is no
    // "/"; a count that is not a positive number reads as 1; capped at MAX_KEY_COUNT).
    static std::string_view ParseKey(std::string_view key, int& count);

    // Whether a store may buy the item back.
    static bool CanSell(const LootDef& def);
    // The sellable categories among inventory slots, in order of first
    // appearance; magic and keys are never listed.
    std::vector<int> GetCategories(std::span<const LootRef> slots) const;
    // The categories of the items named by exact keys, in order of first
    // appearance (a key matching nothing, such as one with a "/count", adds nothing).
    std::vector<int> GetCategories(const std::vector<std::string>& keys) const;

    int TotalItems() const;

    std::array<LootCategory, TOTAL_CATEGORIES> category;
    int smallclothesBootsIdx = -1;
    int smallclothesArmorIdx = -1;
    std::string loadError;

private:
    void BuildIndex();
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Per category: name -> first index.
    std::array<std::unordered_map<std::string, int, KeyHash, std::equal_to<>>, TOTAL_CATEGORIES> byName;
};
