/*
 * Keeps one HUD drawer per player and paints that player's bars, icons, loadout boxes, messages
 * and full-view veils. Get hands out a drawer and binds it to its player on first use. Update runs
 * the timers and eases `scale`; Draw then paints back to front, so later calls cover earlier ones,
 * and hands `scale` to its helpers as `s`. Most positions are worked out for the left side and
 * mirrored by the GetFlipAdjusted calls for the co-op player. Draw also leaves state behind:
 * showDark for the next Update, centerDraw for its own next call.
 */
#include "world/player/PlayerDraw.h"
#include "world/player/EndGameMgr.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharMgr.h"
#include "world/combat/CharBuffs.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "audio/Sound.h"
#include "core/Rand.h"
#include "world/particles/ParticleManager.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/player/LevelMgr.h"
#include "ui/Utf8.h"
#include "content/LocStrings.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

// The item in an inventory slot, none for an empty or impossible slot.
const InvLoot* InvAt(const Player* p, int idx) {
    // The range test has to come before the lookup, because loadout slots hand their invIdx
    // straight to this function and it may not name a slot.
    if (idx < 0 || idx >= PlayerInv::TOTAL_SLOTS || !p->playerInv.inventory[size_t(idx)]) return nullptr;
    return &*p->playerInv.inventory[size_t(idx)];
}

using IR = InterfaceRender;

void Fill(Rectangle r, Color c) {
    // Empty and negative sizes are dropped here, so callers may pass a computed width without
    // testing it first, as the casting band does when a cast needs more stamina than the maximum.
    if (SpriteTools::nullTex == nullptr || SpriteTools::sprite == nullptr || r.Width <= 0 || r.Height <= 0) return;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, r, c);
}

}  // namespace

std::array<PlayerDraw, PlayerDraw::MAX_PLAYERS>& PlayerDraw::All() {
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    static std::array<PlayerDraw, MAX_PLAYERS> all{};
    return all;
}

// Overwrites the drawers in place, so references from Get stay valid but lose their timers and
// eased values.
void PlayerDraw::Reset() { All().fill(PlayerDraw{}); }

PlayerDraw& PlayerDraw::Get(int playerID) {
    // The index is clamped, so an id outside the range lands on the first or last drawer instead
    // of outside the array.
    PlayerDraw& d = All()[std::clamp(playerID, 0, MAX_PLAYERS - 1)];
    // The owner is looked up while p is still null, so a failed lookup is tried again on the next
    // call. The pickup and overlay helpers hold their own copy of the pointer and must be bound
    // together with it.
    if (d.p == nullptr) {
        d.p = PlayerMgr::Get(playerID);
        d.playerDrawPickups.p = d.playerDrawOverlays.p = d.p;
    }
    return d;
}

bool PlayerDraw::Busy(const CharKeys& k) {
    return k.keyLeftRun || k.keyRightRun || k.keyAttack || k.keyStrong || k.keyBlock || k.keyJump;
}

float PlayerDraw::QuickUseAlpha(float alpha, float frameTime, bool busy) {
    // Falls by one per second and may end a little below zero, for example 0.01 - 0.016 = -0.006,
    // after which it stays there.
    if (alpha > 0) alpha -= frameTime;
    // Running, fighting or the inventory dim the quick-use row to half at most.
    if (alpha > 0.5f && busy) alpha = 0.5f;
    return alpha;
}

// Valid for t strictly between 0 and 6; otherwise it returns false and leaves both outputs
// untouched.
bool PlayerDraw::GetDesecrationCount(float t, int& count, float& fade) {
    if (!(t > 0 && 6 - t > 0)) return false;
    // At t = 1.5 this is int(5.5) = 5, and at t = 5.5 it is int(1.5) = 1, so the number drops as t
    // rises.
    count = int(6 - t + 1);
    // Fades in from t = 1 to 2 and out from 5 to 6. Below 1 the term t - 1 is negative and clamps
    // to zero, so the count of 6 is not seen and the visible numbers run from 5 to 1.
    fade = std::clamp(t > 5 ? 6 - t : t < 2 ? t - 1 : 1, 0.f, 1.f);
    return true;
}

// Compresses the natural length toward 300, keeping a tenth of the difference, so that large
// maxima do not run across the screen. A maximum of 400 gives 450 and then 300 + 15 = 315; a
// maximum of 100 gives 112 and then 281.
int PlayerDraw::GetHealthBarLength(float maxHealth) {
    const int natural = int(maxHealth * 1.5f * 0.75f);
    return int((natural - 300) * 0.1f + 300);
}

// The same compression around 250: a maximum of 100 gives a natural length of 150 and a bar of 250
// - 10 = 240.
int PlayerDraw::GetStaminaBarLength(float maxStamina) {
    const int natural = int(maxStamina * 1.5f);
    return int((natural - 250) * 0.1f + 250);
}

// Narrower screens and co-op get a smaller HUD. On wide screens in co-op, the player's own open
// menu brings it down from 1.1 to 1.0.
float PlayerDraw::GetTargetScale(float screenWidth, bool coop, bool ownMenuOpen, int hudSize) {
    float target;
    if (screenWidth < 1600)
        target = coop ? 0.75f : 0.85f;
    else if (screenWidth < 1920)
        target = coop ? 0.85f : 0.9f;
    else
        target = coop && ownMenuOpen ? 1.0f : 1.1f;
    // The size setting counts in steps of ten percent and has no effect in co-op: at 1920 wide,
    // step 1 gives 1.1 * 1.1 = 1.21.
    if (!coop) target *= 1 + 0.1f * float(hudSize);
    return target;
}

// Closes a share of the gap that grows with the frame time, a quarter of it at 60 frames a second.
// Beyond 1/15 s the step would be larger than the gap, and the min and max stop it at the target.
void PlayerDraw::EaseScale(float target, float frameTime) {
    const float step = 15 * (target - scale) * frameTime;
    scale = target > scale ? std::min(target, scale + step) : std::max(target, scale + step);
}

void PlayerDraw::DrawStatusBars(const Character& c, float s, bool flip, int level, const float (&stats)[3],
                                float alpha) {
    const float w = CORNER;
    // The bars span the maxima before wound and fatigue damage; the part those
    // take shows as the cap mark at the bar's end.
    const float maxHp = std::max(1.f, c.stats.GetAldreneMaxHP());
    // Both maxima are kept at 1 or more because they divide the fill, ghost and cap lengths below.
    const float maxSp = std::max(1.f, c.stats.GetAldreneMaxSP()), castMin = c.stats.GetCastMin();
    const float hpLen = float(GetHealthBarLength(maxHp)) * s, spLen = float(GetStaminaBarLength(maxSp)) * s;
    const float hpFrac = std::clamp(c.hp / maxHp, 0.f, 1.f), spFrac = std::clamp(c.stamina / maxSp, 0.f, 1.f);
    // The ghost fills trail behind what was just lost.
    auto ghost = [](float v, float max) { return std::isfinite(v) ? std::clamp(v / max, 0.f, 1.f) : 0.f; };
    // A value that is not finite counts as an empty ghost, since std::clamp would pass a NaN on
    // into the bar's length.
    const float hpGhost = ghost(c.update.gHP, maxHp), spGhost = ghost(c.update.gSP, maxSp);
    const float x = (w + 42) * s;

    IR::DrawStatusBar(x, w * s, hpLen, 12 * s, hpFrac * hpLen, hpGhost * hpLen, 0.9f, 0.2f, 0.2f, 1, alpha, true,
                      c.hpCapDmg / maxHp * hpLen, flip);
    // The casting band under the stamina bar: from the stamina a cast needs to the bar's end.
    const bool canCast = c.stats.GetCanCast();
    // With castMin 30, maxSp 120 and a bar 200 long, the band starts 50 along the bar and is 150
    // wide.
    const float bandX = x + castMin / maxSp * spLen, bandW = spLen - castMin / maxSp * spLen;
    const float bandY = (w + 31) * s;
    // Half-transparent dark red while a cast is possible, solid bright red while it is not.
    Fill(IR::GetFlipAdjustedRect(Rectangle{int(bandX), int(bandY), int(bandW), int(6 * s)}, flip),
         canCast ? Color{0.5f, 0, 0, 0.5f * alpha} : Color{1, 0, 0, alpha});
    // The white line along the band's top stops where fatigue has cut the stamina maximum: 30 of
    // 120 lost ends it at three quarters of the bar. If the cut reaches back past the band's
    // start, the width becomes zero and no line is drawn.
    const float whiteEnd = std::clamp((maxSp - c.spCapDmg) / maxSp, 0.f, 1.f) * spLen;
    Fill(IR::GetFlipAdjustedRect(Rectangle{int(bandX), int(bandY), int(std::max(0.f, x + whiteEnd - bandX)),
                                           int(2 * s)},
                                 flip),
         Color{1, 1, 1, 0.6f * alpha});
    IR::DrawStatusBar(x, (w + 17) * s, spLen, 12 * s, spFrac * spLen, spGhost * spLen, 0.2f, 0.9f, 0.8f, 1, alpha, true,
                      c.spCapDmg / maxSp * spLen, flip);

    // The emblem: a dark disc, three bars for the balance of the stat pairs, the level.
    const Vector2 centre = IR::GetFlipAdjustedVec(Vector2{(w + 14) * s, (w + 14) * s}, flip);
    if (IR::interfaceTex != nullptr && SpriteTools::sprite != nullptr) {
        const Rectangle disc = IR::EMBLEM_DISC;
        SpriteTools::sprite->Draw(IR::interfaceTex, centre, &disc, Color{1, 1, 1, alpha}, 0, Vector2{32, 32},
                                  Vector2{1.1f * s, 1.1f * s});
    }
    // A dying character gets neither the balance bars nor the level; an icon takes the emblem's
    // centre instead.
    const bool dying = c.dyingFrame > 0;
    if (!dying) {
        // The balance bars stand in the disc's lower part, under the level
        // text, so that they never cross it.
        const float most = std::max({stats[0], stats[1], stats[2], 1.f});
        static constexpr Color COLS[3] = {{1, 0.7f, 0.5f, 1}, {0.6f, 1, 0.8f, 1}, {0.8f, 0.6f, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            // Heights are relative to the largest of the three sums, so 20, 10 and 5 give a full,
            // a half and a quarter bar. The floor of 1 in `most` prevents a division by zero when
            // the sums are all zero.
            const float h = EMBLEM_BAR_HEIGHT * s * stats[i] / most;
            // The height is subtracted from a fixed bottom, so the bars grow upward. The centre is
            // already mirrored, so the offsets around it must not be flipped again.
            Fill(Rectangle{int(centre.X + (i - 1) * 14 * s - 2 * s), int(centre.Y + EMBLEM_BAR_BOTTOM * s - h), int(4 * s),
                           int(h)},
                 Color{COLS[i].R, COLS[i].G, COLS[i].B, 0.7f * alpha});
        }
    }
    // Drawn after the disc and the bars, so the frame lies over their edges.
    if (IR::interfaceTex != nullptr && SpriteTools::sprite != nullptr) {
        const Rectangle ring = IR::EMBLEM_FRAME;
        SpriteTools::sprite->Draw(IR::interfaceTex, centre, &ring, Color{1, 0.9f, 0.7f, alpha}, 0, Vector2{32, 32},
                                  Vector2{1.15f * s, 1.15f * s});
    }
    if (dying) {
        IR::DrawIcon(IR::ICON_BESTIARY, centre, 0.8f * s, alpha);
        return;
    }
    // Moves the left-aligned number further left as it gains digits: it starts at the centre for
    // one digit, 9 units left of it for two and 24 units left for three.
    const float off = level < 10 ? 16 : level < 100 ? 7 : -8;
    const Vector2 text = centre + Vector2{0, EMBLEM_TEXT_Y * s};
    Text::DrawScore(level, text + Vector2{(off - 16) * s, 0}, Color{1, 1, 1, alpha}, 0.6f * s, Text::ALIGN_LEFT);
    // The label ends 2 units left of the number. From level 100 on it is left out, as the number
    // itself already starts 24 units left of the centre.
    if (level < 100) {
        std::string label = LocStrings::GetLocString(LocStrings::STR_LEVEL);
        Text::DrawText(label, text + Vector2{(off - 18) * s, 2 * s}, Color{1, 1, 1, 0.7f * alpha}, 0.22f * s,
                       Text::ALIGN_RIGHT);
    }
}

// Starts the six-second upgrade scene that Update counts down and DrawUpgrade paints. Just the two
// pointers are kept, so both items must stay alive until it ends. An npcIdx of -1 plays it without
// the particle on an NPC.
void PlayerDraw::InitUpgradeGlow(int npcIdx, const LootDef* prev, const LootDef* next, int type) {
    if (npcIdx > -1) {
        if (const Character* npc = CharMgr::Get(npcIdx); npc != nullptr && npc->exists)
            ParticleManager::AddParticle(ParticleManager::BACK_ADD, 179, npc->loc, Vector2{}, 1, 0, 0, npcIdx);
    }
    prevLoot = prev;
    nextLoot = next;
    upgradeFrame = 6;
    upgradeType = type;
    if (type == UPGRADE_ALCHEMY) Sound::PlaySnd("alchemy");
}

void PlayerDraw::Update() {
    const float ft = GameClock::frameTime;
    // An arrow timer set to 1 runs out in a third of a second.
    for (float& f : quantityArrowFrame) f = std::max(0.f, f - 3 * ft);
    if (upgradeFrame > 0) {
        const float before = upgradeFrame;
        upgradeFrame -= ft;
        // Compares the timer before and after the step, so the wisps and the sound start once per
        // upgrade even if a long frame jumps past 3. DrawUpgrade changes from the old item to the
        // new one at the same value.
        if (before > 3 && upgradeFrame <= 3) {
            // The same point as the item's centre in DrawUpgrade; if one moves, the other has to
            // follow.
            playerDrawOverlays.LaunchWisps(ScrollManager::screenSize * 0.5f + Vector2{0, -100 * scale});
            Sound::PlaySnd("upgrade");
        }
        playerDrawOverlays.UpdateWisps(ft);
    }
    const bool coop = GameStateManager::coopPlayerIdx > -1;
    // An open inventory or dialogue counts as the player's own menu, both for the HUD size and for
    // dimming the quick-use row.
    const bool ownMenu = p != nullptr && (p->playerInv.active || p->dialog.active);
    // The size follows the width of the total screen, whereas Draw lays its elements out in
    // screenSize.
    EaseScale(GetTargetScale(ScrollManager::totalScreenSize.X, coop, ownMenu, Settings::hudSize), ft);
    const Character* c = p != nullptr ? p->GetCharacter() : nullptr;
    consumableAlpha = QuickUseAlpha(consumableAlpha, ft, (c != nullptr && Busy(c->keys)) || ownMenu);
    // Moves by 10 per second, so a full change takes a tenth of a second. showDark is what the
    // last co-op Draw found.
    darkAlpha = showDark ? std::min(1.f, darkAlpha + 10 * ft) : std::max(0.f, darkAlpha - 10 * ft);
}

namespace {

const LootDef* Loot(int category, int idx) {
    // A negative index stands for an empty slot. Null is a normal result here, and the callers
    // test for it before reading the item's fields.
    if (Catalogs::lootCatalog == nullptr || idx < 0) return nullptr;
    return Catalogs::lootCatalog->GetLoot(category, idx);
}

// A loadout slot's item: slot 1 may name an off-hand weapon (catalog index + 128).
const LootDef* SlotLoot(const CharEquipment::EquippedLoot& slot) {
    // An index at or above the offset is looked up among the weapons whatever the slot's own
    // category says, so this test must come before the plain lookup.
    if (slot.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
        return Loot(LootCatalog::CATEGORY_WEAPON, slot.catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX);
    return Loot(slot.category, slot.catalogIdx);
}

int SlotCount(Player* p, const CharEquipment::EquippedLoot& slot) {
    // A slot without an inventory entry counts as one, so weapons and empty slots need no case of
    // their own at the callers.
    const InvLoot* inv = InvAt(p, slot.invIdx);
    return inv ? inv->count : 1;
}

void Box(float x, float y, float w, float h, float alpha, bool flip, float brite = 1) {
    // Takes unmirrored coordinates and flips them itself; a caller that flips them first would put
    // the box back on the left.
    IR::DrawRect(IR::GetFlipAdjustedRect(Rectangle{int(x), int(y), int(w), int(h)}, flip), alpha, IR::RECT_PLAIN,
                 brite);
}

// A button's glyph, or the bound key's name, centred under its box and never
// wider than the box, so that long key names beside each other do not run together.
void Glyph(int glyph, Vector2 at, float size, float alpha, Player* p, float maxLen) {
    std::string g = Utf8::Encode(glyph);
    Text::DrawText(g, at, Color{1, 1, 1, alpha}, size, Text::ALIGN_CENTER, maxLen, PlayerMgr::ProfileOf(p),
                   Text::REPLACE_ICONS_GAME);
}

XTexture* Sheet(int idx) {
    // Null until the texture has loaded, so that callers skip the drawing instead of using an
    // unloaded sheet.
    XTexture* t = Textures::Get(idx);
    return t != nullptr && t->IsLoaded() ? t : nullptr;
}

// A full-view veil over this player's view.
void Veil(Color c) {
    const Vector2 size = ScrollManager::screenSize;
    Fill(Rectangle{0, 0, int(size.X), int(size.Y)}, c);
}

// One entry of MODS. `flag` is what WearsRing is asked for, and `charm` adds the low-health
// condition tested in DrawMods. A `sprite` of -1 means the plain status icon, in which case `tint`
// and `size` are not read.
struct Mod {
    int flag;
    bool charm;
    int icon;
    int sprite;
    Color tint;
    float size;
};
// The passive effects shown for worn rings and charms, in their order.
constexpr Mod MODS[] = {
    {13, true, 5, 24, {1, 0, 0, 1}, 1},  {19, false, 5, -1, {}, 0},          {0, false, 6, -1, {}, 0},
    {2, false, 6, 8, {1, 1, 1, 1}, 0.8f}, {1, false, 6, 56, {1, 1, 1, 1}, 0.9f}, {3, false, 6, 2, {0, 1, 0, 1}, 1},
    {4, false, 6, -1, {}, 0},           {5, false, 6, 0, {1, 0.9f, 0.8f, 1}, 1}, {6, false, 6, 1, {0.7f, 0, 0.7f, 1}, 0.9f},
    {10, false, 4, 0, {1, 0, 0, 1}, 1}, {11, false, 4, -1, {}, 0},         {7, false, 3, -1, {}, 0},
    {9, false, 7, -1, {}, 0},           {8, false, 8, -1, {}, 0},          {12, false, 0, -1, {}, 0},
    {21, false, 11, -1, {}, 0},         {26, false, 11, 0, {1, 1, 1, 1}, 1}, {27, false, 10, 0, {1, 1, 1, 1}, 1},
};

// BONUSES is indexed directly by merchant kind, so its entry 0 is a filler that the loop from 1 to
// 8 skips.
struct Bonus {
    int icon;
    Color tint;
};
// The shrine merchants' status icons, by merchant kind 1 to 8.
constexpr Bonus BONUSES[9] = {{0, {}},
                              {10, {1, 1, 0.85f, 1}},
                              {7, {1, 1, 0.1f, 1}},
                              {5, {1, 1, 1, 1}},
                              {11, {1, 0.5f, 0.5f, 1}},
                              {9, {0.5f, 1, 0.5f, 1}},
                              {3, {1, 1, 1, 1}},
                              {8, {1, 1, 1, 1}},
                              {6, {1, 1, 1, 1}}};

// The last seconds in which a desecration can still be called off by
// walking out: the count over the Aldrene, in a ring of turning smoke.
void DrawDesecrationCountdown(const Character& c, float s) {
    const Aldrene* a = AldreneMgr::Get(AldreneMgr::GetAldreneIn(c));
    // Null when the character stands in no Aldrene, which leaves nothing to count down.
    if (a == nullptr) return;
    const float t = a->desecrationFrame;
    int count = 0;
    float fade = 0;
    if (!PlayerDraw::GetDesecrationCount(t, count, fade)) return;
    // Anchored in the world 100 above the Aldrene, so the count moves with the camera instead of
    // staying at a HUD position.
    const Vector2 at = ScrollManager::GetScreenLoc(a->loc + Vector2{0, -100}, 1);
    if (XTexture* sheet = Sheet(ParticleManager::spritesTexIdx)) {
        const float size = ScrollManager::GetSize(1);
        // The angle is t squared times (cell - 40) / 30, so the nine cells turn at different
        // speeds and speed up with t: at t = 3 cell 41 has turned 0.3 and cell 49 has turned 2.7.
        for (int cell = 41; cell <= 49; cell++)
            sheet->Draw(at, cell, Vector2{size, size}, t * (cell - 40) / 30 * t, 1, 1, 1, 0.5f * fade);
    }
    Text::DrawScore(count, at, Color{1, 1, 1, fade}, 1.2f * s, Text::ALIGN_CENTER);
}

}  // namespace

void PlayerDraw::DrawMods(const Character& c, float s, bool flip) {
    const float H = ScrollManager::screenSize.Y;
    const Vector2 row{156 * s, H - 244 * s};
    int slot = 0;
    // The icon call returns the next slot, so effects that are not shown leave no gap in the row.
    for (const Mod& m : MODS) {
        bool shown = p->stats.WearsRing(m.flag);
        // A charm's icon also needs health at or below a quarter of the maximum: with 400 it
        // appears from 100 down.
        if (m.charm) shown = shown && c.hp <= c.stats.GetMaxHP() / 4;
        if (!shown) continue;
        if (m.sprite < 0)
            slot = IR::DrawStatusIcon(row, slot, m.icon, 1, 1, 1, s, flip);
        else
            slot = IR::DrawStatusIcon(row, slot, m.icon, 1, 1, 1, s, flip, m.sprite, m.tint, m.size);
    }
    // The shrine bonuses below are drawn for the main player alone; the co-op player's row ends
    // here.
    if (p->ID != GameStateManager::mainPlayerIdx) return;
    const Vector2 bonusRow = row + Vector2{0, 40 * s};
    slot = 0;
    for (int kind = 1; kind <= 8; ++kind) {
        if (!p->aldreneBonus[kind]) continue;
        // The statue and its status icon share one slot. Taking the new slot from the second call
        // alone keeps the pair together.
        IR::DrawStatueIcon(bonusRow, slot, IR::GetMerchantImgIdx(kind), s, flip);
        const Bonus& b = BONUSES[kind];
        slot = IR::DrawStatueStatusIcon(bonusRow + Vector2{8 * s, 8 * s}, slot, b.icon, b.tint.R, b.tint.G, b.tint.B,
                                        s, flip);
    }
}

void PlayerDraw::DrawBuffRows(const Character& c, float s, bool flip) {
    const Vector2 view = ScrollManager::totalScreenSize;
    const bool coop = GameStateManager::coopPlayerIdx > -1;
    // The bars are 200 units wide, so starting 100 left of the middle centres them.
    float x = view.X / 2 - 100 * s, y = 60 * s;
    // In co-op the rows move to the player's own side, by a quarter of the width on narrow screens
    // and an eighth on wide ones: at 1280 the main player's rows move 320 to the left. Narrow
    // screens also place them lower.
    if (coop) {
        const bool narrow = view.X < 1920;
        if (narrow) y = 164 * s;
        const float shift = narrow ? view.X / 4 : view.X / 8;
        x += flip ? shift : -shift;
    }
    const float t = Map::delta;
    const CharBuffs& b = c.buffs;
    // Map::delta serves as the clock here. The state changes whenever clock * rate passes a whole
    // number, so rate 5 switches every 0.2 and rate 10 every 0.1.
    auto blink = [](float clock, float rate) { return int(clock * rate) % 2 == 0; };
    // Poison and drunkenness: the build-up toward the resistance, then the time left.
    auto buildRow = [&](int slot, float resist, int iconBack, int iconFore) {
        const CharBuffs::CharBuff& cb = b.charbuffs[size_t(slot)];
        if (cb.totalVal <= 0 && cb.buildup <= 0) return;
        // A raw share above 1 means the build-up has passed the resistance, which turns the row
        // from its build-up look to its active look. With no resistance the share is taken as 0.
        const float raw = resist > 0 ? cb.buildup / resist : 0;
        const bool over = raw > 1;
        const float f = std::min(1.f, raw);
        // Total value over value per second gives the time left, and dividing by the period makes
        // it a share: 30 / 2 / 30 = 0.5. Before the threshold it is also scaled by the build-up,
        // so at 0.6 the bar shows 0.3.
        float left = cb.dps > 0 && cb.buffPeriod > 0 ? cb.totalVal / cb.dps / cb.buffPeriod : 0;
        if (!over) left *= f;
        left = std::clamp(left, 0.f, 1.f);
        // The dark build-up fill goes first and the time left is drawn over it in the same place.
        // Past the threshold the build-up fill is dropped and the other bar turns red.
        if (!over) IR::DrawStatusBar(x, y, 200 * s, 10 * s, f * 200 * s, f * 200 * s, 0, 0.5f, 0, 1, 1, false, -1, false);
        IR::DrawStatusBar(x, y, 200 * s, 10 * s, left * 200 * s, left * 200 * s, over ? 1.f : 0.f, over ? 0.f : 1.f, 0, 1, 1, false, -1,
                          false);
        const Vector2 at{x - 24 * s, y - 16 * s};
        Color back{1, 1, 1, 1};
        // The warning grows with the build-up: pink blinking above half, a faster red above three
        // quarters, then red and dark red in turn once over. The higher threshold must be tested
        // first, or the pink case would hide it.
        if (over)
            back = blink(t, 5) ? Color{1, 0, 0, 1} : Color{0.5f, 0, 0, 1};
        else if (f > 0.75f && blink(t, 10))
            back = Color{1, 0, 0, 1};
        else if (f > 0.5f && blink(t, 5))
            back = Color{1, 0.5f, 0.5f, 1};
        IR::DrawStatusIcon(at, 0, iconBack, back.R, back.G, back.B, 1.5f * s, false);
        // Runs from green through yellow to red: 0 gives (0, 1), 0.5 gives (1, 1) and 1 gives (1,
        // 0) for red and green. Past the threshold the icon is black.
        const Color fore = over ? Color{0, 0, 0, 1} : Color{std::min(1.f, 2 * f), std::min(1.f, 2 * (1 - f)), 0, 1};
        IR::DrawStatusIcon(at, 0, iconFore, fore.R, fore.G, fore.B, 1.5f * s, false);
        // Advanced only when a row was drawn, so the following row and the magic balance move up
        // into the place of a missing one.
        y += 50 * s;
    };
    buildRow(CharBuffs::CHAR_DEBUFF_POISON, c.stats.GetPoisonBuildupDefense(), IR::STAT_POISON_BG, IR::STAT_POISON_FORE);
    buildRow(CharBuffs::CHAR_DEBUFF_DRUNK, CharBuffs::DRUNK_MAX, IR::STAT_DRUNK_BG, IR::STAT_DRUNK_FORE);

    // The magic balance: a part from the bar's centre toward the side it leans.
    const float bal = b.magBalance;
    // A lean of 1 or less to either side counts as balanced and shows nothing.
    if (std::fabs(bal) <= 1) return;
    const float cx = x + 100 * s;
    // The full lean fills half the bar, 100 units, because the part starts at the centre.
    const float len = std::fabs(bal) / CharBuffs::MAG_BALANCE_MAX * 100 * s;
    // The flicker comes from the balance itself, not from the clock: 8.0 gives 540, which is even,
    // and 8.05 gives 541, which is odd. Adding 10 keeps the product from going negative down to
    // -10; a negative odd number would leave -1 and miss the comparison.
    const bool flash = std::fabs(bal) > 7 && int((bal + 10) * 30) % 2 == 1;
    Color col = bal < 0 ? Color{0.5f, 0.9f, 1, 1} : Color{1, 0.9f, 0.5f, 1};
    if (flash) col = Color{1, 0, 0, 1};
    IR::DrawBar(Rectangle{int(bal < 0 ? cx - len : cx), int(y), int(len), int(10 * s)}, col);
    IR::DrawStatusBar(x, y, 200 * s, 10 * s, 0, 0, 1, 1, 1, 0, 1, false, -1, false);
    if (IR::interfaceTex != nullptr && SpriteTools::sprite != nullptr) {
        const Rectangle mark{960, 64, 64, 64};
        SpriteTools::sprite->Draw(IR::interfaceTex, Vector2{cx, y + 6 * s}, &mark, Color{0, 0, 0, 1}, 0,
                                  Vector2{32, 32}, 0.5f * s);
    }
    const float frac = std::fabs(bal) / CharBuffs::MAG_BALANCE_MAX;
    // The icon dims at a slower rate up to half the maximum and a faster one above it. Beyond 0.7
    // the value-driven flicker joins in, so the pulse becomes irregular.
    const bool off = !blink(t, frac > 0.5f ? 7.f : 4.f) || (frac > 0.7f && int((bal + 10) * 30) % 2 == 1);
    const float dim = off ? 0.5f : 1;
    Color back = bal > 0 ? Color{0.5f, 0, 0, 1} : Color{0, 0, 0.5f, 1};
    // Red is raised before the dimming halves it, so a strong lean to either side shows a
    // background red of 0.5 in the dimmed phase.
    if (off && frac > 0.7f) back.R = 1;
    const Color fore = bal > 0 ? Color{1, 0.9f, 0.5f, 1} : Color{0.5f, 0.9f, 1, 1};
    const Vector2 at{cx, y - 20 * s};
    IR::DrawStatusIcon(at, 0, IR::STAT_MAG_BG, back.R * dim, back.G * dim, back.B * dim, s, false);
    IR::DrawStatusIcon(at, 0, IR::STAT_MAG_FORE, fore.R * dim, fore.G * dim, fore.B * dim, s, false);
}

// Shows the first torch found in slot order, with its count and remaining durability, and draws
// nothing when the player carries none.
void PlayerDraw::DrawTorches(const Character& c, float s, bool flip, float alpha) {
    const float H = ScrollManager::screenSize.Y;
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; ++i) {
        const InvLoot* inv = InvAt(p, i);
        if (inv == nullptr || inv->category != LootCatalog::CATEGORY_CONSUMABLE) continue;
        const LootDef* def = inv->GetDef();
        if (def == nullptr || def->flags != Consumables::FLAGS_TORCH_CONSUMABLE) continue;
        const bool burning = c.buffs.GetTorch() > 0;
        const float x = CORNER * s, y = H - (CORNER + 144) * s;
        Box(x, y, 50 * s, 50 * s, alpha, flip, burning ? 1.3f : 1);
        const Vector2 centre = IR::GetFlipAdjustedVec(Vector2{x + 25 * s, y + 25 * s}, flip);
        IR::DrawItem(centre, def, alpha, 0.4f * s, PlayerMgr::CanEquip(p, def), false, inv->count);
        const float full = std::max(1.f, def->durability);
        // Half the durability gives a bar 21 of its 42 units long. The floor of 1 on the full
        // value guards the division for items without durability.
        const float left = std::clamp(inv->durability / full, 0.f, 1.f);
        const Rectangle bar = IR::GetFlipAdjustedRect(
            Rectangle{int(x + 4 * s), int(y + 42 * s), int(42 * s * left), int(6 * s)}, flip);
        IR::DrawBar(bar, burning ? Color{1, 0.5f, 0, alpha} : Color{1, 1, 1, 0.4f * alpha});
        Glyph(Text::CHAR_DPAD_DOWN, IR::GetFlipAdjustedVec(Vector2{x + 70 * s, y + 25 * s}, flip), 0.5f * s, alpha, p, -1);
        // Leaves after the first match, so several stacks of torches still give one box.
        return;
    }
}

// Says how many large boxes a loadout needs: two for a bow or staff, for an off-hand weapon other
// than a torch, or for a two-handed gunblade, otherwise one. DrawSpellsAndUsables repeats the
// weapon tests to choose the contents, so a change here needs a matching change there.
int PlayerDraw::LoadoutBoxCount(int l) const {
    const CharEquipment* e = p ? p->GetEquipment() : nullptr;
    if (e == nullptr) return 1;
    const auto& set = e->loadout[std::clamp(l, 0, 1)];
    const LootDef* main = SlotLoot(set[0]);
    if (main != nullptr && set[0].category == LootCatalog::CATEGORY_WEAPON &&
        (main->type == LootDef::WEAP_TYPE_BOW || main->type == LootDef::WEAP_TYPE_STAFF))
        return 2;
    const LootDef* off = SlotLoot(set[1]);
    if (set[1].catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX && off != nullptr &&
        off->type != LootDef::WEAP_TYPE_TORCH)
        return 2;
    if (main != nullptr && main->type == LootDef::WEAP_TYPE_GUNBLADE && e->twoHanded[std::clamp(l, 0, 1)]) return 2;
    return 1;
}

void PlayerDraw::DrawSpellsAndUsables(const Character&, float s, bool flip, float alpha) {
    CharEquipment* e = p->GetEquipment();
    if (e == nullptr) return;
    const int active = (e->loadoutIdx == 1 ? 1 : 0);
    // Cross-fades the two loadouts: at 1 the other loadout's boxes are fully visible, at 0 those
    // of the active one. The active set also slides in over 50 units as the value falls.
    const float sw = std::clamp(p->switchFrame, 0.f, 1.f);
    const float top = 120 * s;
    // Minimal visibility drops the weapon boxes, while the quick-use box further down is still
    // drawn.
    if (Settings::hudVis < Settings::HUD_VIS_MINIMAL) {
        for (int k = 0; k < 2; ++k) {
            const int l = k == 0 ? active : 1 - active;
            const float a = (k == 0 ? 1 - sw : sw) * alpha;   // the boxes' alpha
            const float slide = k == 0 ? 50 * sw * s : 0;
            const auto& set = e->loadout[l];
            const int boxes = LoadoutBoxCount(l);
            const float shift = boxes == 2 ? 70 * s : 0;
            auto box = [&](int i, const LootDef* item, int count, int glyph, const LootDef* beside) {
                // Before the slide, two boxes stand at 104 and 168, and a single one, drawn with i
                // = 1, stands at 98.
                const float x = (34 + 64 * i) * s + shift + slide;
                Box(x, top, 60 * s, 60 * s, a, flip);
                const Vector2 c = IR::GetFlipAdjustedVec(Vector2{x + 30 * s, top + 30 * s}, flip);
                IR::DrawItem(c, item, a, 0.45f * s, PlayerMgr::CanEquip(p, item), false, count);
                if (beside != nullptr)
                    IR::DrawItem(c + Vector2{14 * s, 8 * s}, beside, a, 0.3f * s, PlayerMgr::CanEquip(p, beside), false,
                                 1);
                Glyph(glyph, IR::GetFlipAdjustedVec(Vector2{x + 30 * s, top + 72 * s}, flip), 0.45f * s, a, p, 60 * s);
            };
            if (a > 0) {
                const LootDef* main = SlotLoot(set[0]);
                if (boxes == 2 && main && (main->type == LootDef::WEAP_TYPE_BOW || main->type == LootDef::WEAP_TYPE_STAFF)) {
                    // A bow or staff gives both boxes to loadout slots 1 and 2; the weapon itself
                    // is not drawn in them.
                    box(0, SlotLoot(set[1]), SlotCount(p, set[1]), Text::CHAR_X, nullptr);
                    box(1, SlotLoot(set[2]), SlotCount(p, set[2]), Text::CHAR_Y, nullptr);
                } else if (boxes == 2 && set[1].catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) {
                    // The off-hand weapon shares the main weapon's box as the smaller picture
                    // beside it, which frees the other box for slot 2.
                    box(0, SlotLoot(set[2]), SlotCount(p, set[2]), Text::CHAR_LT, nullptr);
                    box(1, main, 1, Text::CHAR_X, SlotLoot(set[1]));
                } else if (boxes == 2) {
                    box(0, SlotLoot(set[1]), SlotCount(p, set[1]), Text::CHAR_Y, nullptr);
                    box(1, main, 1, Text::CHAR_X, nullptr);
                } else {
                    // One box: the main weapon, with a one-handed off-hand beside it
                    // (the empty hand's shield is not drawn).
                    const LootDef* off = e->twoHanded[l] ? nullptr : SlotLoot(set[1]);
                    // Tested by name because the empty hand is a real catalog item and would
                    // otherwise be drawn.
                    if (off != nullptr && off->name == "empty_hand") off = nullptr;
                    box(1, main, 1, Text::CHAR_X, off);
                }
            }
            // The small box of this loadout's main weapon, at 1 minus its boxes' alpha.
            const float smallA = (1 - (k == 0 ? 1 - sw : sw)) * alpha;
            // At rest this is zero for the active loadout, so one small box remains: the main
            // weapon the player would switch to.
            if (smallA > 0) {
                const float g = LoadoutBoxCount(active) == 1 ? 1.f : 0.f;
                // At full alpha this gives 229 beside two large boxes, which end at 228, and 159
                // beside one, which ends at 158. During a switch the box slides over from 139.
                const float x = (139 + 90 * smallA - 70 * g) * s;
                Box(x, top, 46 * s, 50 * s, smallA, flip);
                const Vector2 c = IR::GetFlipAdjustedVec(Vector2{x + 23 * s, top + 25 * s}, flip);
                IR::DrawItem(c, SlotLoot(set[0]), smallA, 0.3f * s, PlayerMgr::CanEquip(p, SlotLoot(set[0])), false, 1);
                Glyph(Text::CHAR_LB, IR::GetFlipAdjustedVec(Vector2{x + 23 * s, top + 72 * s}, flip), 0.4f * s, smallA, p,
                      46 * s);
            }
        }
    }

    // The quick-use box: the selected one of the twelve quick positions.
    const float g = LoadoutBoxCount(active) == 1 ? 1.f : 0.f;
    // The quick-use box stands right of the weapon boxes, 70 units closer when there is one large
    // box, and near the edge when minimal visibility hides them.
    const float goal = Settings::hudVis == Settings::HUD_VIS_MINIMAL ? 3.9f : 334 - 70 * g;
    // Each call covers half the remaining distance: going from 334 to 264 it passes 299 and then
    // 281.5.
    gStart += (goal - gStart) * 0.5f;
    const float x = gStart * s;
    Box(x, top, 60 * s, 60 * s, alpha, flip);
    auto slotAt = [&](int pos) -> const CharEquipment::EquippedLoot& {
        // Treats consumables 0 to 5 and incantations 6 to 11 as one ring. The second modulo brings
        // negative positions back into range, so -1 becomes 11, the last incantation.
        pos = ((pos % 12) + 12) % 12;
        return pos < 6 ? e->consumable[pos] : e->incantation[pos - 6];
    };
    auto defAt = [&](int pos) {
        const CharEquipment::EquippedLoot& sl = slotAt(pos);
        return Loot(pos % 12 < 6 ? LootCatalog::CATEGORY_CONSUMABLE : LootCatalog::CATEGORY_MAGIC, sl.catalogIdx);
    };
    const int sel = e->selectedUseRow == CharEquipment::SELECTED_USE_INCANTATION ? 6 + std::clamp(e->selIncantation, 0, 5)
                                                                                : std::clamp(e->selConsumable, 0, 5);
    // While the selection scrolls, the item fades and shifts together: at a scroll of 0.5 it has
    // half its alpha and stands 5 units off centre.
    const float scrollA = alpha * std::max(0.f, 1 - std::fabs(p->consumableScroll));
    const Vector2 c = IR::GetFlipAdjustedVec(Vector2{x + 30 * s + 10 * p->consumableScroll * s, top + 30 * s}, flip);
    if (const LootDef* item = defAt(sel)) {
        IR::DrawItem(c, item, scrollA, 0.45f * s, PlayerMgr::CanEquip(p, item), false, SlotCount(p, slotAt(sel)));
        if (Settings::hudVis < Settings::HUD_VIS_MINIMAL) {
            std::string title = item->Title(Locale::language);
            const Vector2 at = IR::GetFlipAdjustedVec(Vector2{x + 70 * s, top + 30 * s}, flip);
            Text::DrawText(title, at, Color{1, 1, 1, scrollA}, 0.5f * s, flip ? Text::ALIGN_RIGHT : Text::ALIGN_LEFT);
        }
    }
    Glyph(Text::CHAR_RB, IR::GetFlipAdjustedVec(Vector2{x + 30 * s, top + 72 * s}, flip), 0.45f * s, alpha, p, 60 * s);
    // The next items of the ring, small, and the previous one on the other side.
    const int dir = p->ID == GameStateManager::coopPlayerIdx ? -1 : 1;
    int shown = 0, filled = 0;
    for (int k = 0; k < 12; ++k) filled += defAt(k) != nullptr;
    // Empty positions are skipped and at most three items are shown. Starting at 1 and stopping
    // before 12 keeps the selected position itself out of the list.
    for (int k = 1; k < 12 && shown < 3; ++k) {
        const LootDef* item = defAt(sel + dir * k);
        if (item == nullptr) continue;
        ++shown;
        const Vector2 at = IR::GetFlipAdjustedVec(Vector2{x + 30 * s, top + (30 + 38 * shown) * s + 40 * s}, flip);
        IR::DrawItem(at, item, 0.6f * alpha, 0.35f * s, PlayerMgr::CanEquip(p, item), false,
                     SlotCount(p, slotAt(sel + dir * k)));
    }
    // When the selected position and one other are filled, next and previous would be the same
    // item, so the previous one waits for a third.
    if (filled >= 3) {
        for (int k = 1; k < 12; ++k) {
            const LootDef* item = defAt(sel - dir * k);
            if (item == nullptr) continue;
            const Vector2 at = IR::GetFlipAdjustedVec(Vector2{x - 20 * s, top + 30 * s}, flip);
            IR::DrawItem(at, item, 0.4f * alpha, 0.35f * s, PlayerMgr::CanEquip(p, item), false, 1);
            break;
        }
    }
}

// Paints the scene while upgradeFrame falls from 6 to 0: the old item until 3, the new one after
// it.
void PlayerDraw::DrawUpgrade(float s) {
    const float t = upgradeFrame;
    const float fade = std::clamp(std::min(6 - t, t) * 2, 0.f, 1.f);   // in over the first half second, out over the last
    Vector2 centre = ScrollManager::screenSize * 0.5f + Vector2{0, -100 * s};
    // Shakes the item and its name just after the change, by up to 45 units at t = 3 and fading to
    // nothing at 2.5.
    if (t < 3 && t > 2.5f) centre += Vector2{Rand::GetRandomFloat(-1, 1), Rand::GetRandomFloat(-1, 1)} * (90 * (t - 2.5f));
    const LootDef* item = t > 3 ? prevLoot : nextLoot;
    if (item != nullptr) {
        IR::DrawItem(centre, item, fade, 1.2f * s, PlayerMgr::CanEquip(p, item), false, 1);
        std::string name = item->Title(Locale::language);
        Text::DrawText(name, centre + Vector2{0, 110 * s}, Color{1, 0.9f, 0.8f, fade}, 0.7f * s, Text::ALIGN_CENTER);
    }
    float flash = 0;
    // The flash climbs over the second before the change, peaks at 3 and is gone by 2.5; at t =
    // 2.75 it is 0.5. The brightest moment falls on the swap of the two items.
    if (t < 4 && t > 3) flash = 4 - t;
    if (t < 3.5f && t > 2.5f) flash = std::max(flash, 1 - std::fabs(t - 3) * 2);
    if (flash > 0) Veil(Color{1, 1, 1, 0.6f * flash * fade});
    if (t < 3) playerDrawOverlays.DrawUpgradeGlows(s);
}

// Draws the player and its dialogue partner as a pair beside the dialogue. The partner is left out
// if it no longer exists or is the player itself, and the player then stands alone.
void PlayerDraw::DrawCoopPortraits(Character& c, float s, bool flip) {
    if (!p->dialog.active || !SpriteTools::sprite) return;
    // These two menu levels are shown without the portraits.
    const int lev = p->dialogMenu.curLev;
    if (p->dialogMenu.active && (lev == DialogMenuMgr::LEVEL_VIEW_MESSAGE || lev == DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS))
        return;
    Character* npc = CharMgr::Get(p->dialog.npcIdx);
    if (npc && (!npc->exists || npc == &c)) npc = nullptr;
    // Seen from further away (zoom -8), on this player's side of the screen,
    // 60 apart and 100 above the middle.
    const Vector2 view = ScrollManager::screenSize;
    const float side = flip ? 1.f : -1.f;
    // The main player's pair is centred 280 units left of the middle, with the player at 310 and
    // the partner at 250. The co-op pair is centred 380 to the right.
    const Vector2 pair{view.X / 2 + (side * 330 + 50) * s, view.Y / 2 - 100 * s};
    // The zoom is global and the values GetSize works with are refreshed by UpdateCannedValues, so
    // both must be set here and restored below. An early return in between would leave the rest of
    // the frame at the wrong zoom.
    const float zoomWas = ScrollManager::zoom;
    ScrollManager::zoom = -8;
    ScrollManager::UpdateCannedValues();
    const float depth = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    // The player stands on the outer side, facing the one it talks to.
    auto portrait = [&](Character& who, float x, int face) {
        // The facing is changed on the live character, so it has to be put back straight after
        // drawing or it would turn around in the world.
        const int faceWas = who.face;
        who.face = face;
        who.draw.Draw(Vector2{x, pair.Y}, depth, false);
        who.face = faceWas;
    };
    portrait(c, pair.X + side * 30 * s, flip ? Character::FACE_LEFT : Character::FACE_RIGHT);
    if (npc) portrait(*npc, pair.X - side * 30 * s, flip ? Character::FACE_RIGHT : Character::FACE_LEFT);
    ScrollManager::zoom = zoomWas;
    ScrollManager::UpdateCannedValues();
}

void PlayerDraw::Draw() {
    // Nothing is drawn without an owner or while the new-game timer runs.
    if (p == nullptr || GameStateManager::newGameFrame > 0) return;
    Character* c = p->GetCharacter();
    if (c == nullptr) return;
    const float s = scale;
    const bool coop = GameStateManager::coopPlayerIdx > -1;
    const bool flip = p->ID == GameStateManager::coopPlayerIdx;
    const Vector2 view = ScrollManager::screenSize;

    // The ending's white veils.
    if (p->namelessEndFrame > 10) Veil(Color{1, 1, 1, std::min(1.f, (p->namelessEndFrame - 10) / 20)});
    else if (GameStateManager::endGameMusicFrame > 30)
        Veil(Color{1, 1, 1, std::min(1.f, (GameStateManager::endGameMusicFrame - 30) / 10)});
    // Drawn after the white veil so that the ending's own picture stays visible over it.
    if (GameStateManager::endGameMusicFrame > 0) EndGameMgr::Draw(*p);
    // This animation leaves the screen without a HUD, and centerDraw also keeps its old value
    // until it is over.
    if (c->anim.animName == "takehead") return;

    // The co-op marker over this character.
    Player* partnerP = coop ? PlayerMgr::Get(flip ? GameStateManager::mainPlayerIdx : GameStateManager::coopPlayerIdx)
                            : nullptr;
    Character* partner = partnerP ? partnerP->GetCharacter() : nullptr;
    // The marker is hidden while either player has the inventory open or this character is dying.
    if (coop && c->dyingFrame <= 0 && !p->playerInv.active && !(partnerP && partnerP->playerInv.active)) {
        // centerDraw still holds the position from the previous Draw here, because it is updated
        // further down.
        const bool nearEdge = centerDraw.X < 140 * s || centerDraw.X > view.X - 140 * s || centerDraw.Y < 140 * s ||
                              centerDraw.Y > view.Y - 140 * s;
        if (partner != nullptr && partner->dyingFrame <= 0 && IR::interfaceTex != nullptr && SpriteTools::sprite) {
            const Rectangle bubble = IR::IconRect(flip ? 5 : 4);
            // Normally the bubble floats above the character; near an edge it drops to the
            // character's own position, so the lift cannot carry it off the screen.
            const Vector2 at = centerDraw - Vector2{0, nearEdge ? 0 : 90 * ScrollManager::GetSize(1)};
            SpriteTools::sprite->Draw(IR::interfaceTex, at, &bubble, Color{1, 1, 1, 0.5f}, 0, Vector2{32, 32}, 1.f);
        }
        if (nearEdge && IR::interfaceTex != nullptr && SpriteTools::sprite) {
            const Rectangle frame = IR::COOP_FRAME;
            // Held 70 units inside the view, so the frame stays on screen even when the character
            // has left it.
            const Vector2 at{std::clamp(centerDraw.X, 70 * s, view.X - 70 * s), std::clamp(centerDraw.Y, 70 * s, view.Y - 70 * s)};
            SpriteTools::sprite->Draw(IR::interfaceTex, at, &frame, Color{1, 1, 1, 1}, 0, Vector2{64, 64}, 1.f);
            // The character again inside the frame, seen from further away (zoom -16).
            const float zoomWas = ScrollManager::zoom;
            ScrollManager::zoom = -16;
            ScrollManager::UpdateCannedValues();
            const float depth = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
            c->draw.Draw(at + Vector2{0, 50 * depth}, depth, false);
            ScrollManager::zoom = zoomWas;
            ScrollManager::UpdateCannedValues();
        }
    }
    const Vector2 drawCentre = ScrollManager::GetScreenLoc(c->loc + Vector2{0, -100}, 1);
    // Averaging with the previous value halves the distance each time, which smooths the marker's
    // movement.
    centerDraw = (centerDraw + drawCentre) * 0.5f;
    // The average feeds on itself, so a single NaN would stay in it for good; starting again from
    // zero lets it recover.
    if (!std::isfinite(centerDraw.X) || !std::isfinite(centerDraw.Y)) centerDraw = Vector2{};

    if (p->IsEndGameCharacter(*c)) return;
    // These two effects come before the HUD tests below, so they appear even with the HUD switched
    // off.
    if (p->levelupFrame > 0) playerDrawOverlays.DrawLevelup(*c);
    if (p->runeGetFrame > 0) playerDrawOverlays.DrawRuneGet(*c);
    if (!DebugMgr::hudMode || GameStateManager::uberDeadFrame > 0) return;

    if (coop) {
        // Stored for Update, which fades darkAlpha toward it; the shade drawn here therefore
        // follows a frame behind the menu.
        showDark = p->IsDarkMenuActive();
        if (darkAlpha > 0) {
            const Rectangle half{flip ? int(view.X / 2) : 0, 0, int(view.X / 2), int(view.Y)};
            Fill(half, Color{0, 0, 0, 0.6f * darkAlpha});
        }
    }

    // The main player's background trim in the four corners.
    if (Settings::hudVis == Settings::HUD_VIS_ALL && !flip && IR::interfaceTex != nullptr && SpriteTools::sprite) {
        // Corruption darkens the trim: 40 gives a brightness of 0.6, and 100 or more gives black.
        const float b = std::max(0.f, 1 - float(p->corruption) / 100);
        const Rectangle src = IR::TRIM_CORNER;
        const Color col{b, b, b, 0.25f};
        // One corner picture serves all four corners. The origin is set to the matching corner of
        // the picture and the flips turn it inward, so each copy sits flush with the screen edge.
        SpriteTools::sprite->Draw(IR::interfaceTex, Vector2{0, 0}, &src, col, 0, Vector2{}, 1.f);
        SpriteTools::sprite->Draw(IR::interfaceTex, Vector2{view.X, 0}, &src, col, 0, Vector2{float(src.Width), 0}, 1.f,
                                  SpriteEffects::FlipHorizontally);
        SpriteTools::sprite->Draw(IR::interfaceTex, Vector2{0, view.Y}, &src, col, 0, Vector2{0, float(src.Height)}, 1.f,
                                  SpriteEffects::FlipVertically);
        SpriteTools::sprite->Draw(IR::interfaceTex, view, &src, col, 0, Vector2{float(src.Width), float(src.Height)}, 1.f,
                                  SpriteEffects(int(SpriteEffects::FlipHorizontally) | int(SpriteEffects::FlipVertically)));
    }

    // The loadout and torch boxes fade out as the stats screen fades in, while the status bars
    // keep full alpha.
    const float boxAlpha = std::clamp(1 - p->stats.alpha, 0.f, 1.f);
    if (Settings::hudVis < Settings::HUD_VIS_NONE) {
        // The order of these sums fixes which of the three emblem colours each pair gets.
        const float bal[3] = {float(p->stats.stat[PlayerStats::STAT_STR] + p->stats.stat[PlayerStats::STAT_END]),
                              float(p->stats.stat[PlayerStats::STAT_DEX] + p->stats.stat[PlayerStats::STAT_WILL]),
                              float(p->stats.stat[PlayerStats::STAT_MAG] + p->stats.stat[PlayerStats::STAT_WIS])};
        DrawStatusBars(*c, s, flip, p->stats.level, bal, 1);
        DrawMods(*c, s, flip);
        DrawBuffRows(*c, s, flip);
        const int area = CamMgr::GetAreaAt(c->loc + Vector2{0, -10});
        // Aboard the ship, inside or out, the gold and orul box, the torch and the level bar are
        // left out.
        if (area != Map::LAYER_SHIP_IN && area != Map::LAYER_SHIP_OUT) {
            const Rectangle box{int(CORNER * s), int(view.Y - (CORNER + 48) * s), int(180 * s), int(32 * s)};
            playerDrawPickups.DrawGoldAndOrul(s, box);
            DrawTorches(*c, s, flip, boxAlpha);
            // How far the shown orul goes toward the next level.
            const int cost = LevelMgr::GetLevelOrulDifference(p->stats.level, p->stats.level + 1);
            // With 200 orul toward a cost of 800 the bar fills a quarter of the box, 45 of 180
            // units. Once the cost is met it turns from grey to white; a cost of zero or less
            // leaves it empty.
            const float frac = cost > 0 ? std::min(1.f, float(p->drawOrul) / float(cost)) : 0;
            const Rectangle bar = IR::GetFlipAdjustedRect(
                Rectangle{box.X, box.Bottom() + int(6 * s), int(box.Width * frac), int(8 * s)}, flip);
            const float g = frac >= 1 ? 1.f : 0.5f;
            IR::DrawBar(bar, Color{g, g, g, 1});
        }
    }
    if (p->hasPickup) playerDrawPickups.DrawPickups(s, flip);
    p->prompts.Draw();
    // Separate from the block above so that the loadout boxes are painted after the pickups and
    // prompts and lie over them.
    if (Settings::hudVis < Settings::HUD_VIS_NONE) DrawSpellsAndUsables(*c, s, flip, boxAlpha);
    DrawDesecrationCountdown(*c, s);
    if (!flip && p->zoneEnterFrame > 0) playerDrawOverlays.DrawZoneTransition(view);
    playerDrawOverlays.DrawOrulOwner(*c);
    // From here on the order decides what covers what: the inventory, then the co-op portraits,
    // the dialogue over them, and the upgrade scene on top.
    p->playerInv.Draw(s);
    if (coop) DrawCoopPortraits(*c, s, flip);
    p->dialog.Draw(s);
    if (upgradeFrame > 0) DrawUpgrade(s);
    // Darkens during the last unit of the quit timer, from clear at 1 to nearly black just above
    // 0.
    if (GameStateManager::quitGameFrame > 0) Veil(Color{0, 0, 0, std::clamp(1 - GameStateManager::quitGameFrame, 0.f, 1.f)});
    // Riding an active skiff turns the view white as its progress goes from 3 to 13.
    if (const MapPlatform* pl = MapMgr::entityMgr.GetPlatform(c->platform); pl && pl->IsSkiff() && pl->active && pl->prog > 3)
        Veil(Color{1, 1, 1, std::min(1.f, (pl->prog - 3) / 10)});
    // The arrival veil clears as boatInFrame falls from 1 to 0. Coming last, it covers the whole
    // HUD.
    if (p->camMgr.boatInFrame > 0) Veil(Color{1, 1, 1, std::min(1.f, p->camMgr.boatInFrame)});
}
