/*
 * Measures parsing a character definition held in memory. A synthetic definition is filled in and
 * serialized once with RecordWriter, and each iteration reads those bytes back into a new CharDef,
 * so the writer and the reader have to agree on the format. The script command parser is set up
 * before the definition is built and reset after the loop.
 */
#include <benchmark/benchmark.h>

#include "content/CharDef.h"
#include "content/ScriptCommandParser.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {

// A body about the size of the full human rig: 100 animations of 4 keyframes
// (a third with script lines) over 400 poses of 24 parts in a hierarchy.
std::vector<uint8_t> RealisticDefinition() {
    const char* scripts[] = {"setanim idle", "gotoframe 2", "play swing ", "setatkgoto 3", "ethereal", "quake 2"};
    CharDef def;
    def.path = "skin";
    def.texName = "charparts";
    const int animations = 100, keysEach = 4, poses = 400, partsEach = 24;
    for (int a = 0; a < animations; ++a) {
        auto anim = std::make_unique<Animation>();
        anim->name = "anim" + std::to_string(a);
        anim->keyFrames = keysEach;
        for (int k = 0; k < keysEach; ++k) {
            KeyFrame& kf = anim->keyFrame[k];
            // With these counts the modulo changes nothing: animation 99, key 3 refers to pose
            // 399, and each pose is used exactly once.
            kf.frameRef = (a * keysEach + k) % poses;
            kf.duration = 3 + k;
            kf.lerp = true;
            // Both script slots are filled from neighbouring entries: a = 1, k = 2 gives the sum 3
            // and so entries 3 and 4.
            if ((a + k) % 3 == 0) {
                kf.SetScript(0, scripts[(a + k) % 6]);
                kf.SetScript(1, scripts[(a + k + 1) % 6]);
            }
        }
        def.animation[a] = std::move(anim);
    }
    def.frame.resize(poses);
    for (int f = 0; f < poses; ++f) {
        auto pose = std::make_unique<Frame>();
        pose->parts = partsEach;
        for (int i = 0; i < partsEach; ++i) {
            Part& p = pose->part[i];
            p.idx = i;
            // The remainder keeps the sign of -f, so y runs from 0 down to -99: pose 250 gets -50.
            p.location = Vector2(float(i), float(-f % 100));
            p.rotation = 0.01f * float(i + f);
            // Builds a binary tree in which a parent comes before its children: parts 1 and 2 hang
            // on part 0, part 23 on part 11.
            p.parent = i == 0 ? -1 : (i - 1) / 2;
            p.parentLocOffset = Vector2(2, 3);
        }
        def.frame[f] = std::move(pose);
    }
    RecordWriter w;
    def.Write(w);
    return w.Take();
}

void BM_CharDefReadFromMemory(benchmark::State& state) {
    ScriptCommandParser::Init();
    const std::vector<uint8_t> bytes = RealisticDefinition();
    for (auto _ : state) {
        // Reader and definition are new in each pass, so the time covers copying the bytes and
        // freeing the definition too.
        RecordReader r(bytes, "skin.zsx");
        CharDef def;
        bool ok = def.Read(r);
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError(r.Error().c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    ScriptCommandParser::Reset();
}
BENCHMARK(BM_CharDefReadFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace
