/*
 * Keeps a rolling history of frame timings and draws it as two rows of bars, with a separate
 * frame-rate text. Update fills the array that Draw reads, so the graph shows whatever was
 * recorded last.
 */
#include "shell/PerfMgr.h"

#include <algorithm>

#include "platform/Graphics.h"
#include "gfx/SpriteTools.h"
#include "core/DebugMgr.h"
#include "gfx/ScrollManager.h"
#include "ui/Text.h"

void PerfMgr::Init() { perfBlip.fill(PerfBlip{}); }

void PerfMgr::Update(float updateTime, float drawTime) {
    // Copying from the back reads each record before it is overwritten; a forward copy would smear
    // record 0 over the whole array.
    std::copy_backward(perfBlip.begin(), perfBlip.end() - 1, perfBlip.end());
    perfBlip[0] = PerfBlip{updateTime, drawTime};
}

void PerfMgr::Draw(Texture2D* bar) {
    SpriteBatch* sprite = SpriteTools::sprite;
    if (!bar || !sprite || !sprite->IsBegun())
        return;
    const Color green(0, 1, 0, 1), red(1, 0, 0, 1);
    for (int i = 0; i < TOTAL_PERF_BLIPS; ++i) {
        float x = 100.f + 2.f * static_cast<float>(i);
        // A time of 0.004 s gives 2 + 16 = 18 px; a zero record still shows 2 px.
        sprite->Draw(bar, Vector2(x, 100), nullptr, green, 0, Vector2(), Vector2(2, 2 + perfBlip[i].updateTime * 4000));
        sprite->Draw(bar, Vector2(x, 200), nullptr, red, 0, Vector2(), Vector2(2, 2 + perfBlip[i].drawTime * 4000));
    }
}

void PerfMgr::Draw() { Draw(barTex); }

void PerfMgr::DrawFPS() {
    if (!Text::loaded) return;
    const float x = ScrollManager::screenSize.X / 2;
    std::string label = DebugMgr::fpsStr;
    std::string value = std::to_string(DebugMgr::fps);
    Text::DrawText(label, Vector2{x, 100}, Color{1, 1, 1, 1}, 1, Text::ALIGN_LEFT);
    Text::DrawText(value, Vector2{x + 100, 100}, Color{1, 1, 1, 1}, 1, Text::ALIGN_LEFT);
}
