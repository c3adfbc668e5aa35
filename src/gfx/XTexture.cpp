/*
 * Draws single cells of a sheet and loads the sheet's picture on first use. Both draw methods go
 * through IsLoaded, which queues the sheet with the Textures loader and returns false until the
 * picture is there, so a cell is simply not drawn in the meantime.
 */
#include "gfx/XTexture.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"
#include "gfx/SpriteTools.h"
#include "core/StorageState.h"
#include "gfx/Textures.h"
#include "core/TimedLock.h"

bool XTexture::IsLoaded() {
    if (isLoaded)
        return true;
    // A failed sheet is never queued again.
    if (isLoading || failed)
        return false;
    // Sheet loads and file jobs exclude each other.
    if (StorageState::busy || StorageState::timeOut > 0)
        return false;
    if (!Textures::StreamingContent)
        return false;
    // Set before queueing: the loader clears it when done, and setting it afterwards could
    // overwrite that and leave the sheet loading forever. It also keeps a second call from
    // queueing the sheet twice.
    isLoading = true;
    Textures::StartLoader(this);
    if (Textures::loadOnRequest && Platform::IsMainThread()) {
        // The loader may be waiting for an upload on this very thread, so the queue must be
        // drained here or both would wait forever.
        while (isLoading) {
            Platform::DrainMainThreadQueue();
            TimedLock::SleepMs(1);
        }
        return isLoaded;
    }
    return false;
}

Rectangle XTexture::GetSpriteRect(int idx) const { return HasCell(idx) ? cell[idx].srcRect : Rectangle{}; }
Vector2 XTexture::GetSpriteOrigin(int idx) const { return HasCell(idx) ? cell[idx].origin : Vector2{}; }

void XTexture::Draw(Vector2 loc, int idx, Vector2 scale, float rotation, float r, float g, float b, float a) {
    if (!HasCell(idx) || !IsLoaded() || !SpriteTools::sprite)
        return;
    const Cell& c = cell[idx];
    if (std::isnan(rotation))
        rotation = 0;
    // The origin is in sheet coordinates while the pivot is relative to the cell: origin 130 in a
    // cell starting at 100 gives 30.
    Vector2 pivot{c.origin.X - c.srcRect.X, c.origin.Y - c.srcRect.Y};
    SpriteTools::sprite->Draw(texture, loc, &c.srcRect, Color(r, g, b, a), rotation, pivot, scale,
                              SpriteEffects::None, 0);
}

void XTexture::DrawFlipped(Vector2 loc, int idx, Vector2 scale, float rotation, float r, float g, float b,
                           float a) {
    if (!HasCell(idx) || !SpriteTools::sprite)
        return;
    const Cell& c = cell[idx];
    const Rectangle& src = c.srcRect;

    // Cull a cell that cannot reach the screen, with room for rotation.
    float s = std::max(scale.X, scale.Y) * 1.4f;
    // Taking the longer side covers the mirrored cell too. For x 100, width 80, origin 130 and
    // scale 1 it is max(30, 50) * 1.4 = 70, so a cell at loc.X -71 is culled.
    float reachX = std::max((c.origin.X - src.X) * s, (src.X + src.Width - c.origin.X) * s);
    float reachY = std::max((c.origin.Y - src.Y) * s, (src.Y + src.Height - c.origin.Y) * s);
    if (Platform::IsInitialised()) {
        float screenW = static_cast<float>(Platform::Device().BackBufferWidth());
        float screenH = static_cast<float>(Platform::Device().BackBufferHeight());
        if (loc.X + reachX < 0 || loc.Y + reachY < 0 || loc.X - reachX > screenW || loc.Y - reachY > screenH)
            return;
    }

    // Asked only after the cull, so a cell off the screen doesn't start a load.
    if (!IsLoaded())
        return;
    if (std::isnan(rotation))
        rotation = 0;
    // Mirroring moves the pivot to the other side: 30 from the left of an 80 wide cell becomes 50.
    Vector2 pivot{src.Width - (c.origin.X - src.X), c.origin.Y - src.Y};
    SpriteTools::sprite->Draw(texture, loc, &src, Color(r, g, b, a), rotation, pivot, scale,
                              SpriteEffects::FlipHorizontally, 1);
}
