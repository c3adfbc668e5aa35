/*
 * Keeps a fixed table of breakable props: loads their kinds, hands out free slots, turns hits into
 * breakage and draws what stands. Init comes first, because it empties the slots and loads the
 * catalog and sheet indices that Smashable reads while placing, breaking and drawing. A hit
 * particle is reduced to a point and a push, the point is tested against the slots in order, and
 * the struck prop's Destroy frees its slot.
 */
#include "world/map/SmashMgr.h"

#include <cmath>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/SmashCatalog.h"
#include "gfx/Textures.h"
#include "world/online/CharSequenceMgr.h"
#include "world/particles/Particle.h"
#include "world/particles/ParticleCatalog.h"

bool SmashMgr::Init() {
    delete smashCatalog;
    smashCatalog = new SmashCatalog();
    auto find = [](const char* name) {
        // A missing sheet gives -1 instead of adding an entry to the map.
        auto it = Textures::textures.find(name);
        return it == Textures::textures.end() ? -1 : it->second;
    };
    smashIdx = find("smashables");
    smashBitIdx = find("smashbits");
    Clear();
    return smashCatalog->Read(SmashCatalog::SMASH_PATH);
}

void SmashMgr::Clear() {
    for (Smashable& s : smashable) {
        // A marker gives its replay back.
        if (s.exists && s.seqIdx >= 0) CharSequenceMgr::DropMarker(s.seqIdx, s.ID);
        // Rebuilding from its own ID keeps ID equal to the array index, which AddSmashable returns
        // as the slot.
        s = Smashable(s.ID);
    }
}

void SmashMgr::Reset() {
    Clear();
    delete smashCatalog;
    smashCatalog = nullptr;
    smashIdx = smashBitIdx = -1;
}

int SmashMgr::AddSmashable(Vector2 at, int def) {
    for (Smashable& s : smashable)
        if (!s.exists) {
            s.Init(at, def);
            return s.ID;
        }
    return -1;
}

int SmashMgr::DefForImage(int image) {
    if (!smashCatalog)
        return 0;
    for (size_t i = 0; i < smashCatalog->smash.size(); i++)
        if (smashCatalog->smash[i].image == image)
            return int(i);
    return 0;
}

void SmashMgr::DoHit(const Particle& p) {
    Vector2 push = p.traj * 0.1f;
    if (p.type == ParticleCatalog::HIT) {
        const Character* owner = CharMgr::Get(p.owner);
        push = {owner && owner->face == Character::FACE_RIGHT ? 100.f : -100.f, 0};
    }
    DoHit(p.loc, push);
}

bool SmashMgr::DoHit(Vector2 point, Vector2 push) {
    // Converting NaN or infinity to int is undefined, so such points are turned away before the
    // casts.
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        return false;
    const int x = int(point.X), y = int(point.Y);
    for (Smashable& s : smashable) {
        if (!s.exists || s.drawAlpha < 1)
            continue;
        const Rectangle& r = s.rect;
        // Right and bottom edges are outside: X 100 with Width 64 takes 100 to 163.
        if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height) {
            s.Destroy(push);
            return true;
        }
    }
    return false;
}

void SmashMgr::Draw() {
    for (Smashable& s : smashable)
        if (s.exists)
            s.Draw();
}
