/*
 * Reads, writes and indexes the item catalog. ReadMaster opens the file and passes it to Read,
 * which parses into a local array, moves it into `category` only when the whole file was good, and
 * has BuildIndex refresh the name maps; ReadMaster then binds the texture sheets. Name lookups go
 * through those maps, so changing `category` from outside leaves them stale. Write emits the
 * fields in the order Read takes them, and the two have to change together.
 */
#include "content/LootCatalog.h"

#include <algorithm>

#include "content/CatalogReader.h"
#include "content/Consumables.h"
#include "content/Rings.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/Textures.h"
#include "core/Settings.h"

namespace {
// The fewest bytes an item can take: sixteen strings of one length byte, six
// int32, four float32, one value and one absent upgrade path (61).
constexpr size_t MIN_ITEM_BYTES = 16 + 6 * 4 + 4 * 4 + 4 + 1;
}

bool LootCatalog::ReadMaster() {
    if (!FileMgr::ReadWith(LOOT_PATH, loadError, [this](RecordReader& r) { return Read(r); }))
        return false;
    // Read leaves the sheet indices at 0, so this step has to follow it, with the texture catalog
    // already loaded.
    BindTextures();
    return true;
}

bool LootCatalog::Read(RecordReader& reader) {
    CatalogReader in(reader);
    // Filled aside, so a half-read catalog never shows in `category`.
    std::array<LootCategory, TOTAL_CATEGORIES> read;
    const int language = TranslationMgr::Clamp(Locale::language);
    for (int c = 0; c < TOTAL_CATEGORIES && in.Ok(); ++c) {
        in.Record("category", c);
        int32_t count = in.Count("item count", MIN_ITEM_BYTES);
        std::vector<LootDef>& list = read[c].loot;
        // Grown as items are read, so a count that lies costs no memory up front.
        list.reserve(static_cast<size_t>(std::min<int32_t>(count, 4096)));
        for (int32_t i = 0; i < count && in.Ok(); ++i) {
            LootDef& d = list.emplace_back();
            in.Record("item", i);
            d.name = in.Key("name");
            for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l) {
                d.title[l] = in.Text("title", l);
                d.desc[l] = in.Text("desc", l);
            }
            d.texture = in.Text("texture");
            d.category = in.Int("category");
            // The item's own category sizes its values and paths; it stays in
            // the section it was found in, and its uses bound the category.
            if (in.Ok() && d.category != c)
                reader.Note("item " + std::to_string(i) + " " + RecordReader::Quote(d.name) + " of category " +
                            std::to_string(d.category) + " is listed in the section of category " + std::to_string(c));
            d.type = in.Int("type");
            d.upgrade = in.Int("upgrade");
            d.upgradeFac = in.Float("upgradeFac");
            d.flags = in.Int("flags");
            d.weight = in.Float("weight");
            d.special = in.Int("special");
            d.img = in.Int("img");
            d.value = in.Float("value");
            d.durability = in.Float("durability");
            // Has to come after the category is read and before the loops below, whose lengths are
            // the sizes set here. An armour item goes on to read 12 values and 2 path flags, a key
            // 1 of each.
            d.SizeForCategory();
            for (size_t v = 0; v < d.values.size(); ++v)
                d.values[v] = in.Float("values", static_cast<int>(v));
            for (size_t p = 0; p < d.upgradePath.size(); ++p) {
                // An absent path takes only its flag byte and keeps its default fields.
                if (!in.Bool("upgradePath present", static_cast<int>(p)))
                    continue;
                UpgradePath& u = d.upgradePath[p];
                u.reqLoot = in.Text("reqLoot", static_cast<int>(p));
                u.reqCount = in.Int("reqCount", static_cast<int>(p));
                u.outLoot = in.Text("outLoot", static_cast<int>(p));
                u.cost = in.Int("cost", static_cast<int>(p));
            }
            d.titleStr = d.title[language];
        }
    }
    if (!in.Ok()) {
        loadError = in.Message();
        // A failed read drops the previous catalog too. The index is rebuilt over the empty lists
        // so that no name still leads to an item that is gone.
        category = {};
        BuildIndex();
        return false;
    }
    loadError.clear();
    reader.WriteNotes();
    category = std::move(read);
    BuildIndex();
    return true;
}

void LootCatalog::Write(RecordWriter& w) const {
    for (int c = 0; c < TOTAL_CATEGORIES; ++c) {
        const std::vector<LootDef>& list = category[c].loot;
        w.WriteInt32(static_cast<int32_t>(list.size()));
        for (const LootDef& d : list) {
            w.WriteString(d.name);
            for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l) {
                w.WriteString(d.title[l]);
                w.WriteString(d.desc[l]);
            }
            w.WriteString(d.texture);
            w.WriteInt32(d.category);
            w.WriteInt32(d.type);
            w.WriteInt32(d.upgrade);
            w.WriteSingle(d.upgradeFac);
            w.WriteInt32(d.flags);
            w.WriteSingle(d.weight);
            w.WriteInt32(d.special);
            w.WriteInt32(d.img);
            w.WriteSingle(d.value);
            w.WriteSingle(d.durability);
            // Exactly the counts the reader expects for the category, whatever the vectors hold.
            for (int v = 0; v < LootDef::ValueCount(d.category); ++v)
                w.WriteSingle(d.Value(v));
            for (int p = 0; p < LootDef::PathCount(d.category); ++p) {
                // A path vector shorter than the category's count writes absent flags for the
                // rest, which keeps the file layout intact.
                const UpgradePath* u = p < static_cast<int>(d.upgradePath.size()) ? &d.upgradePath[p] : nullptr;
                // A path with neither key counts as absent, so its count and cost are not written.
                bool present = u && u->Present();
                w.WriteBoolean(present);
                if (!present)
                    continue;
                w.WriteString(u->reqLoot);
                w.WriteInt32(u->reqCount);
                w.WriteString(u->outLoot);
                w.WriteInt32(u->cost);
            }
        }
    }
}

// Has to run after every replacement of `category`, since the maps and the two smallclothes
// indices hold positions in its lists.
void LootCatalog::BuildIndex() {
    smallclothesBootsIdx = -1;
    smallclothesArmorIdx = -1;
    for (int c = 0; c < TOTAL_CATEGORIES; ++c) {
        byName[c].clear();
        const std::vector<LootDef>& list = category[c].loot;
        byName[c].reserve(list.size());
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            byName[c].emplace(list[i].name, i);   // keeps the first of a repeated name
    }
    // A later item of the same name overrides an earlier one.
    const std::vector<LootDef>& armor = category[CATEGORY_ARMOR].loot;
    for (int i = 0; i < static_cast<int>(armor.size()); ++i) {
        if (armor[i].name == "smallclothes_boots")
            smallclothesBootsIdx = i;
        else if (armor[i].name == "smallclothes_armor")
            smallclothesArmorIdx = i;
    }
}

void LootCatalog::BindTextures() {
    for (LootCategory& cat : category) {
        for (LootDef& d : cat.loot) {
            d.texIdx = Textures::GetTextureIdx(d.texture);
            // Cleared first, so binding again leaves no old second sheet on an item that no longer
            // asks for one.
            d.texIdx2 = 0;
            // The category test is needed because flag numbers are reused between categories: 3 is
            // ARMOR_FLAGS_FEM2 on armour but WEAP_FLAG_POISON on a weapon. An armour texture "x"
            // takes its second sheet from "x2".
            if (d.category == CATEGORY_ARMOR && LootDef::IsFem2Flag(d.flags))
                d.texIdx2 = Textures::GetTextureIdx(d.texture + "2");
        }
    }
}

// The pointer aims into the category's vector, so it is valid only until the catalog is read again
// or that list changes.
const LootDef* LootCatalog::GetLoot(int c, int idx) const {
    if (c < 0 || c >= TOTAL_CATEGORIES || idx < 0 || idx >= static_cast<int>(category[c].loot.size()))
        return nullptr;
    return &category[c].loot[idx];
}

int LootCatalog::GetLootIdx(int c, std::string_view name) const {
    if (c < 0 || c >= TOTAL_CATEGORIES)
        return -1;
    // KeyHash and std::equal_to<> are transparent, so the view is looked up without building a
    // std::string.
    auto it = byName[c].find(name);
    return it == byName[c].end() ? -1 : it->second;
}

bool LootCatalog::FindLoot(std::string_view key, int& c, int& idx) const {
    // The count is parsed only to cut it off the name; callers that need it use ParseKey
    // themselves.
    int count = 1;
    std::string_view name = ParseKey(key, count);
    for (int k = 0; k < TOTAL_CATEGORIES; ++k) {
        int i = GetLootIdx(k, name);
        if (i >= 0) {
            c = k;
            idx = i;
            return true;
        }
    }
    c = -1;
    idx = -1;
    return false;
}

// Cuts at the first slash and returns a view into `key`, which has to outlive it. "arrow/25" gives
// "arrow" and 25, while "arrow/2x", "arrow/" and "arrow/0" give "arrow" and 1.
std::string_view LootCatalog::ParseKey(std::string_view key, int& count) {
    count = 1;
    size_t slash = key.find('/');
    if (slash == std::string_view::npos)
        return key;
    std::string_view digits = key.substr(slash + 1);
    int64_t n = 0;
    bool any = false;
    for (char ch : digits) {
        if (ch < '0' || ch > '9') {
            any = false;
            break;
        }
        any = true;
        n = n * 10 + (ch - '0');
        // Capped at each digit rather than at the end, so n never passes 999999 before the cap and
        // a long run of digits cannot overflow.
        if (n > MAX_KEY_COUNT)
            n = MAX_KEY_COUNT;
    }
    if (any && n >= 1)
        count = static_cast<int>(n);
    return key.substr(0, slash);
}

bool LootCatalog::CanSell(const LootDef& def) {
    switch (def.category) {
    case CATEGORY_WEAPON: return def.type != LootDef::WEAP_TYPE_TORCH;
    case CATEGORY_SHIELD: return def.type != LootDef::SHIELD_TYPE_1H_HACK;
    case CATEGORY_RING: return def.type != Rings::TYPE_RUNE;
    case CATEGORY_CONSUMABLE:
        // The icon flags are excluded as a range, so a flag numbered between these two is excluded
        // as well.
        return !(def.flags >= Consumables::FLAGS_ICON_IRON && def.flags <= Consumables::FLAGS_ICON_BONES) &&
               def.flags != Consumables::FLAGS_TORCH_CONSUMABLE;
    default: return true;
    }
}

// A linear scan is enough, as the callers pass only valid categories and the list never exceeds
// eight entries.
static void AddOnce(std::vector<int>& list, int c) {
    for (int x : list)
        if (x == c)
            return;
    list.push_back(c);
}

std::vector<int> LootCatalog::GetCategories(std::span<const LootRef> slots) const {
    std::vector<int> out;
    for (const LootRef& s : slots) {
        const LootDef* d = GetLoot(s.category, s.idx);
        // Empty slots drop out here, because GetLoot answers null for category -1.
        if (!d || !CanSell(*d) || s.category == CATEGORY_MAGIC || s.category == CATEGORY_KEYS)
            continue;
        AddOnce(out, s.category);
    }
    return out;
}

std::vector<int> LootCatalog::GetCategories(const std::vector<std::string>& keys) const {
    std::vector<int> out;
    for (const std::string& key : keys) {
        // Differs from FindLoot when a name is in several categories: one found in 4 and 7 gives 7
        // here and 4 there. CanSell is not applied either.
        int found = -1;
        for (int c = 0; c < TOTAL_CATEGORIES; ++c)
            if (GetLootIdx(c, key) >= 0)
                found = c;   // the last match wins
        if (found >= 0)
            AddOnce(out, found);
    }
    return out;
}

int LootCatalog::TotalItems() const {
    int n = 0;
    for (const LootCategory& c : category)
        n += static_cast<int>(c.loot.size());
    return n;
}
