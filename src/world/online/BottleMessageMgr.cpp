/*
 * Keeps a fixed pool of message bottles that are placed, drawn, read and timed out. AddMessage
 * fills the lowest free slot, Draw marks a bottle as seen once it is on screen, and UpdateMessages
 * then runs its time down and frees the slot. The loops over bottles in use stop at
 * totalBottleMessages, which may still cover inactive slots, so each checks the active flag.
 */
#include "world/online/BottleMessageMgr.h"

#include <chrono>

#include "world/character/Character.h"
#include "content/Consumables.h"
#include "core/GameConsole.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"

void BottleMessageMgr::Init() { Reset(); }

void BottleMessageMgr::Reset() {
    // This waits for the lock without a time limit, unlike AddMessage and Draw, which give up
    // after LOCK_MS.
    std::lock_guard lock(poolLock);
    for (BottleMessage& b : bottleMessage) b = BottleMessage{};
    totalBottleMessages = 0;
}

int BottleMessageMgr::AddMessage(const std::string& owner, Vector2 loc, const std::string& message,
                                 const std::string& recipient, int votes, float frame) {
    std::unique_lock lock(poolLock, std::chrono::milliseconds(LOCK_MS));
    if (!lock.owns_lock()) return -1;
    for (int i = 0; i < totalBottleMessages; ++i) {
        const BottleMessage& b = bottleMessage[static_cast<size_t>(i)];
        if (b.active && b.loc.X == loc.X && b.loc.Y == loc.Y) return -1;
    }
    // The search covers the whole pool, since the free slot may lie beyond the ones in use. Every
    // field is then overwritten, as the slot may hold an expired bottle's data.
    for (int i = 0; i < TOTAL_BOTTLE_MESSAGES; ++i) {
        BottleMessage& b = bottleMessage[static_cast<size_t>(i)];
        if (b.active) continue;
        b.sender = owner;
        b.recipient = recipient;
        b.message = message.substr(0, MAX_CHARS);
        b.votes = votes;
        b.loc = loc;
        b.seen = false;
        b.active = true;
        b.frame = frame;
        b.demoBottle = owner == DEMO_OWNER;
        // With a total of 3, filling slot 3 raises it to 4, while refilling slot 1 leaves it
        // alone.
        if (i + 1 > totalBottleMessages) totalBottleMessages = i + 1;
        if (!b.demoBottle)
            GameConsole::WriteLine("Message inited: " + b.message + " " + std::to_string(loc.X) + ", " +
                                   std::to_string(loc.Y));
        return i;
    }
    return -1;
}

void BottleMessageMgr::UpdateMessages(float frameTime) {
    for (int i = 0; i < totalBottleMessages; ++i) {
        BottleMessage& b = bottleMessage[static_cast<size_t>(i)];
        if (!b.active) continue;
        // An ordinary bottle waits at full time until it is seen; a demo bottle runs down from the
        // moment it is placed.
        if (b.seen || b.demoBottle) {
            b.frame -= frameTime;
            if (b.frame <= 0) b.active = false;
        }
    }
    // The total drops by at most one per call, so if the last two of five bottles expire together
    // it takes two calls to reach 3.
    if (totalBottleMessages > 0 && !bottleMessage[static_cast<size_t>(totalBottleMessages - 1)].active)
        --totalBottleMessages;
}

void BottleMessageMgr::Draw() {
    std::unique_lock lock(poolLock, std::chrono::milliseconds(LOCK_MS));
    if (!lock.owns_lock()) return;
    XTexture* sheet = Textures::Get(Consumables::consumableTexIdx);
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const Vector2 screen = ScrollManager::screenSize;
    for (int i = 0; i < totalBottleMessages; ++i) {
        BottleMessage& b = bottleMessage[static_cast<size_t>(i)];
        if (!b.active) continue;
        const Vector2 at = ScrollManager::GetScreenLoc(b.loc + Vector2{0, -12}, ScrollManager::PLAY_DEPTH);
        // Skipped bottles are not marked as seen, so their time does not start off screen or
        // before the sheet is loaded.
        if (at.X <= 0 || at.Y <= 0 || at.X >= screen.X || at.Y >= screen.Y) continue;
        if (!sheet || !sheet->IsLoaded()) continue;
        // Fades in over the first second and out over the last: 28.4 left gives 0.6, and 0.3 left
        // gives 0.3. A bottle placed with OWN_FRAME starts fully opaque and goes straight into the
        // fade-out.
        const float a = b.frame > MAX_FRAME - 1 ? MAX_FRAME - b.frame : b.frame < 1 ? b.frame : 1;
        sheet->Draw(at, BOTTLE_IDX, Vector2{0.5f * size, 0.5f * size}, 0, 1, 1, 1, a);
        b.seen = true;
    }
}

// Without this, bottles that never came on screen would hold their slots, as their time would not
// run.
void BottleMessageMgr::SetSeen() {
    for (int i = 0; i < totalBottleMessages; ++i) {
        BottleMessage& b = bottleMessage[static_cast<size_t>(i)];
        if (b.active) b.seen = true;
    }
}

int BottleMessageMgr::GetBottle(const Character& c) {
    for (int i = 0; i < totalBottleMessages; ++i) {
        const BottleMessage& b = bottleMessage[static_cast<size_t>(i)];
        if (!b.active) continue;
        // For a bottle at y 500 the character must be strictly between 436 and 532, less than 100
        // px away sideways and facing it. At exactly the same x neither side matches. The lowest
        // matching slot wins, not the nearest bottle.
        if (c.loc.Y <= b.loc.Y - 64 || c.loc.Y >= b.loc.Y + 32) continue;
        const float dx = b.loc.X - c.loc.X;
        if ((dx > 0 && dx < 100 && c.face == Character::FACE_RIGHT) ||
            (dx < 0 && dx > -100 && c.face == Character::FACE_LEFT))
            return i;
    }
    return -1;
}

// A valid index yields its slot even when the bottle is inactive, so callers must check active
// themselves.
const BottleMessage* BottleMessageMgr::Get(int idx) {
    if (idx < 0 || idx >= TOTAL_BOTTLE_MESSAGES) return nullptr;
    return &bottleMessage[static_cast<size_t>(idx)];
}

void BottleMessageMgr::Hide(int idx) {
    if (idx < 0 || idx >= TOTAL_BOTTLE_MESSAGES) return;
    bottleMessage[static_cast<size_t>(idx)].active = false;
}
