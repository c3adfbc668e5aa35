/*
 * Draws a player's currency totals, the lines for recent gains and the stack of recent pickups.
 * Amounts, clocks and entries come from the player record, and positions are laid out for the left
 * side, then mirrored for the co-op player. Drawing the currency also eases the gold line's
 * sideways offset on the record, by half the remaining gap per call, so calling it more often
 * speeds up that slide. Items are resolved through the inventory first and the loot catalog
 * second.
 */
#include "world/player/PlayerDrawPickups.h"

#include <cmath>
#include <numbers>

#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

// The item in an inventory slot, none for an empty or impossible slot.
const InvLoot* InvAt(const Player* p, int idx) {
    if (idx < 0 || idx >= PlayerInv::TOTAL_SLOTS || !p->playerInv.inventory[size_t(idx)]) return nullptr;
    // Points into the inventory itself, so the result must not be kept beyond a change to that
    // slot.
    return &*p->playerInv.inventory[size_t(idx)];
}

using IR = InterfaceRender;
constexpr float PI = std::numbers::pi_v<float>;

// Folds absent and not yet loaded into one null result, so callers test a single pointer.
XTexture* Particles() {
    XTexture* t = Textures::Get(ParticleManager::spritesTexIdx);
    return t != nullptr && t->IsLoaded() ? t : nullptr;
}

// A currency gain line: the icon, a plus sign and the amount.
void GainLine(bool orul, Vector2 at, int amount, float alpha, float s) {
    if (orul)
        IR::DrawOrulIcon(at, 0.5f * s, alpha);
    else
        IR::DrawGoldIcon(at, 0.5f * s, alpha);
    // The sign and number stay to the right of the icon on both sides of the screen, since callers
    // mirror only the anchor point.
    std::string plus = "+";
    Text::DrawText(plus, at + Vector2{20 * s, 0}, Color{1, 1, 1, alpha}, 0.5f * s, Text::ALIGN_LEFT);
    Text::DrawScore(amount, at + Vector2{36 * s, 0}, Color{1, 1, 1, alpha}, 0.5f * s, Text::ALIGN_LEFT);
}

}  // namespace

void PlayerDrawPickups::DrawGoldAndOrul(float s, Rectangle rect) {
    if (p == nullptr) return;
    // The side is worked out from the co-op index here, whereas DrawPickups takes it from its
    // caller.
    const bool flip = p->ID == GameStateManager::coopPlayerIdx;
    const float H = ScrollManager::screenSize.Y;
    IR::DrawRect(IR::GetFlipAdjustedRect(rect, flip), 1, IR::RECT_PLAIN);
    const float midY = rect.Y + rect.Height / 2.f;
    IR::DrawOrulIcon(IR::GetFlipAdjustedVec(Vector2{rect.X + 16 * s, midY}, flip), 0.45f * s, 1);
    const Vector2 orulAt = IR::GetFlipAdjustedVec(Vector2{float(rect.Right()) - 8 * s, midY}, flip);
    // The number is anchored to the box's inner edge. Mirroring turns that right edge into a left
    // one, so the alignment swaps to keep the digits growing inward over the box.
    Text::DrawScore(p->drawOrul, orulAt, Color{1, 1, 1, 1}, 0.55f * s, flip ? Text::ALIGN_LEFT : Text::ALIGN_RIGHT);
    // Gold stands 28 higher, over no box of its own.
    IR::DrawGoldIcon(IR::GetFlipAdjustedVec(Vector2{rect.X + 16 * s, midY - 28 * s}, flip), 0.45f * s, 1);
    const Vector2 goldAt = IR::GetFlipAdjustedVec(Vector2{float(rect.Right()) - 8 * s, midY - 28 * s}, flip);
    Text::DrawScore(p->drawGold, goldAt, Color{1, 0.9f, 0.6f, 1}, 0.55f * s, flip ? Text::ALIGN_LEFT : Text::ALIGN_RIGHT);

    const Vector2 gainAt{80 * s, H - 240 * s};
    const bool orulGain = p->drawOrulAddFrame > 0;
    // The line is opaque until its clock falls below 0.5, then fades: 0.25 left gives 0.5.
    if (orulGain)
        GainLine(true, IR::GetFlipAdjustedVec(gainAt, flip), p->drawOrulAdd, std::min(1.f, 2 * p->drawOrulAddFrame), s);
    // The gold line steps aside while an orul line shows, further for a larger orul gain.
    p->drawGoldOffset += ((orulGain ? 1.f : 0.f) - p->drawGoldOffset) * 0.5f;
    if (p->drawGoldAddFrame > 0) {
        // Widens the gap by 10 for each threshold the orul gain exceeds, making room for longer
        // numbers: 2500 passes two and gives 120, while exactly 100 passes none.
        float push = 100;
        for (int threshold : {100, 1000, 10000, 100000})
            if (p->drawOrulAdd > threshold) push += 10;
        // The push is added before mirroring, so the gold line moves away from the screen edge on
        // either side. With the offset back at 0 it takes the orul line's place.
        GainLine(false, IR::GetFlipAdjustedVec(gainAt + Vector2{push * p->drawGoldOffset * s, 0}, flip),
                 p->drawGoldAdd, std::min(1.f, 2 * p->drawGoldAddFrame), s);
    }
}

void PlayerDrawPickups::DrawPickups(float s, bool flip) {
    if (p == nullptr || !p->hasPickup) return;
    // One fade covers the whole list; each entry's inFrame drives only its own arrival.
    const float listAlpha = ListAlpha(p->pickupFrame);
    const float H = ScrollManager::screenSize.Y;
    XTexture* particles = Particles();
    const size_t shown = std::min(p->pickup.size(), size_t(SHOWN));
    for (size_t i = 0; i < shown; ++i) {
        const Player::PlayerPickup& e = p->pickup[i];
        // Each entry climbs from the shared base to its own row, slowing as it arrives. The first
        // is at 0 when inFrame is 1, about 28 at 0.5 and 40 at 0; the third comes to rest at 120.
        const float rise = 40 * float(i + 1) * std::sin(PI / 2 * (1 - e.inFrame));
        const Vector2 at = IR::GetFlipAdjustedVec(Vector2{80 * s, H - 250 * s - rise * s}, flip);
        // A wide black smear behind the row, shifted toward the title, keeps white text readable
        // over the world.
        if (particles != nullptr)
            particles->Draw(at + Vector2{flip ? -60 * s : 60 * s, 0}, 0, Vector2{3 * s, 0.8f * s}, 0, 0, 0, 0,
                            0.3f * listAlpha);
        // The item as it lies in the inventory when the slot still holds it.
        const LootDef* def = nullptr;
        // The slot may have been emptied or reused since the pickup, so its item counts only if
        // category and catalog index both match the entry.
        if (const InvLoot* inv = InvAt(p, e.invIdx);
            inv != nullptr && inv->category == e.category && inv->catalogIdx == e.catalogIdx)
            def = inv->GetDef();
        if (def == nullptr && Catalogs::lootCatalog != nullptr) def = Catalogs::lootCatalog->GetLoot(e.category, e.catalogIdx);
        // An entry that resolves to no item keeps its row, so the others do not shift.
        if (def == nullptr) continue;
        IR::DrawItem(at, def, listAlpha, 0.45f * s, PlayerMgr::CanEquip(p, def), false, e.count);
        std::string title = def->Title(Locale::language);
        const Vector2 titleAt = at + Vector2{flip ? -28 * s : 20 * s, 0};
        Text::DrawText(title, titleAt, Color{1, 1, 1, listAlpha}, 0.5f * s, flip ? Text::ALIGN_RIGHT : Text::ALIGN_LEFT);
        if (e.inFrame > 0) {
            // The new entry flashes in: a white band and sparkles across its title.
            const float flash = std::sin(PI * e.inFrame);
            const float w = Text::GetStringSpace(title, 0.4f * s, 0, 0);
            // A mirrored title is right-aligned and ends at titleAt, so its band must start one
            // width to the left. The flash is 0 at both ends of inFrame and peaks at 0.5.
            if (SpriteTools::nullTex != nullptr)
                SpriteTools::sprite->Draw(SpriteTools::nullTex,
                                          Rectangle{int(flip ? titleAt.X - w : titleAt.X), int(titleAt.Y - 12 * s),
                                                    int(w), int(24 * s)},
                                          Color{1, 1, 1, 0.4f * flash * listAlpha});
            // Places four sparkles at the middles of the width's quarters: a width of 80 gives 10,
            // 30, 50 and 70. Adding the entry's index to the cell choice makes neighbouring rows
            // differ, and the remainder keeps cells within 41 to 49.
            if (particles != nullptr)
                for (int k = 0; k < 4; ++k)
                    particles->Draw(titleAt + Vector2{(flip ? -1.f : 1.f) * w * (k + 0.5f) / 4, 0},
                                    41 + int((i + size_t(k)) % 9), Vector2{0.4f * s, 0.4f * s}, e.inFrame * 3, 1, 1, 1,
                                    flash * listAlpha);
        }
    }
}
