/*
 * Measures parsing an item catalog from memory and finding items in it by key. Both benchmarks
 * take their input from one function, which builds a catalog, serializes it with RecordWriter and
 * keeps the bytes for the rest of the process. The parse is repeated in every iteration of the
 * first benchmark, while the second parses once before its loop and then only searches.
 */
#include <benchmark/benchmark.h>

#include "content/LootCatalog.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {

// An item catalog of realistic size: 3200 items over the eight categories,
// each with seven titles and descriptions of typical length.
const std::vector<uint8_t>& CatalogBytes() {
    // The lambda runs on the first call only; later calls return the same bytes.
    static const std::vector<uint8_t> bytes = [] {
        LootCatalog c;
        const int perCategory[LootCatalog::TOTAL_CATEGORIES] = {700, 300, 900, 400, 400, 200, 100, 200};
        for (int k = 0; k < LootCatalog::TOTAL_CATEGORIES; ++k) {
            for (int i = 0; i < perCategory[k]; ++i) {
                LootDef d;
                d.name = "item_" + std::to_string(k) + "_" + std::to_string(i);
                d.category = k;
                d.type = i % 5;
                d.flags = i % 7;
                d.texture = "sheet" + std::to_string(i % 12);
                // Needs the category set above and comes before the loop below, which fills as
                // many values as the item then has.
                d.SizeForCategory();
                // Values stay between 0 and 96: v = 3 and i = 50 give 150 % 97 = 53.
                for (size_t v = 0; v < d.values.size(); ++v)
                    d.values[v] = static_cast<float>(v * i % 97);
                if (i % 3 == 0)
                    d.upgradePath[0] = {"white_shard", 2, d.name + "_plus", 500};
                for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l) {
                    d.title[l] = "Title of item " + std::to_string(i) + " in language " + std::to_string(l);
                    // The repeated letter tells the languages apart, 'c' for language 2, and the
                    // tail adds bytes outside ASCII.
                    d.desc[l] = std::string(140, static_cast<char>('a' + l)) + " \xC3\xA9\xE6\x97\xA5";
                }
                c.category[k].loot.push_back(std::move(d));
            }
        }
        RecordWriter w;
        c.Write(w);
        return w.Take();
    }();
    return bytes;
}

void BM_ReadItemCatalog(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = CatalogBytes();
    LootCatalog catalog;
    for (auto _ : state) {
        RecordReader reader(bytes, "loot/data/loot.zlx");   // includes copying the file's bytes
        bool ok = catalog.Read(reader);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["items"] = catalog.TotalItems();
}
BENCHMARK(BM_ReadItemCatalog)->Unit(benchmark::kMillisecond);

void BM_FindItemByKey(benchmark::State& state) {
    LootCatalog catalog;
    RecordReader reader(CatalogBytes(), "loot/data/loot.zlx");
    catalog.Read(reader);
    int i = 0;
    for (auto _ : state) {
        int cat = 0, idx = 0;
        // Category 4 holds 400 items, so the modulo keeps each name an existing one: i = 401 asks
        // for "item_4_1/3". Building the key is part of the measured time.
        std::string key = "item_4_" + std::to_string(i++ % 400) + "/3";
        benchmark::DoNotOptimize(catalog.FindLoot(key, cat, idx));
    }
}
BENCHMARK(BM_FindItemByKey);

}  // namespace
