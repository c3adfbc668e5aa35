/*
 * Times the three legs of a player save: encoding it in memory, writing it to disk and decoding it
 * again. Each benchmark builds the same large save before its loop, so that cost stays out of the
 * figures. The disk run points the static SaveSlotFile settings at a scratch folder, then resets
 * them and deletes the folder.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "world/player/PlayClock.h"
#include "world/player/PlayerSave.h"
#include "world/player/SaveSlotFile.h"

namespace {

// A full save: every inventory slot taken, 200 flags, 100 bestiary kinds.
PlayerSave FullSave() {
    PlayerSave s;
    s.name = "Benchmark Hero";
    for (int i = 0; i < PlayerSave::TOTAL_SLOTS; i++) {
        InvLoot item;
        // The remainders vary the entries predictably: slot 45 holds item_45, category 5, count 6.
        item.name = "item_" + std::to_string(i % 300);
        item.category = i % 8;
        item.count = 1 + i % 40;
        item.durability = 50;
        s.inventory[i] = item;
    }
    for (int i = 0; i < 200; i++) s.flags.push_back("world_flag_" + std::to_string(i * 37));
    for (int i = 0; i < 100; i++) s.bestiary.emplace_back("monster_kind_" + std::to_string(i), PlayerBeast{i, 1, {1, 2, 3, 4, 5, 6}});
    return s;
}

void BM_SaveSerialise(benchmark::State& state) {
    PlayerSave s = FullSave();
    for (auto _ : state) {
        // A new writer each pass keeps output from piling up, so buffer growth is part of the
        // time.
        RecordWriter w;
        w.WriteInt32(SaveSlotFile::VERSION);
        s.Write(w, PlayClock::Now());
        benchmark::DoNotOptimize(w.Bytes().data());
    }
}
BENCHMARK(BM_SaveSerialise)->Unit(benchmark::kMicrosecond);

// Serialising and writing one full save through the temporary file and the
// rename; the argument says whether the file and folder are synced.
void BM_SaveWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("aldrene-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SaveSlotFile::folderOverride = dir.string();
    SaveSlotFile::syncWrites = state.range(0) != 0;
    PlayerSave s = FullSave();
    for (auto _ : state)
        if (!SaveSlotFile::WriteSave(0, s)) state.SkipWithError("save failed");
    SaveSlotFile::Reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveRead(benchmark::State& state) {
    PlayerSave s = FullSave();
    RecordWriter w;
    s.WriteRaw(w);
    // This is a reference into w, so the writer must outlive the loop.
    const std::vector<uint8_t>& bytes = w.Bytes();
    for (auto _ : state) {
        PlayerSave back;
        RecordReader r(bytes, "bench");
        benchmark::DoNotOptimize(back.Read(r));
    }
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

}  // namespace
