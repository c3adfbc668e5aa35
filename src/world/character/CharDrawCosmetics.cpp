/*
 * Draws what a character wears or carries over its body cells: eyes, mouth and brows, armour
 * cloth, shields, the weapon on the back, a consumable in hand and the charm hanging from the
 * weapon. Sheet cells mostly go through DrawCell, which handles pivot, mirroring and the ground
 * cut, while the cloth is handed to a mesh drawer. For the charm, CheckWeaponCharm finds the
 * hanging point and passes its world position on, DrawCharm builds the rope when needed and draws
 * along it, and UpdateRope moves it with time. The owner's updateCharm flag decides when the charm
 * takes a new pose and sheds particles.
 */
#include "world/character/CharDrawCosmetics.h"
#include "world/particles/ParticleManager.h"
#include "world/particles/ParticleCatalog.h"
#include "gfx/ScrollManager.h"
#include "core/Rand.h"
#include "content/Rings.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/Character.h"
#include "core/Trig.h"
#include "world/character/HeldArt.h"
#include "content/EyeCatalog.h"
#include "content/HairCatalog.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/SkinCatalog.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "world/map/GlowMgr.h"
#include "world/player/Player.h"
#include "content/Catalogs.h"

namespace {

constexpr float PI = 3.1415927f;

// Turns NaN and infinity into 0 so that one bad pose value does not reach the sprite call.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Null when the catalogue is not set up; callers take null as nothing to draw.
const LootDef* Item(int category, int idx) {
    return Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(category, idx) : nullptr;
}

// A set's slot-1 shield when the set can hold one: not ammunition, not an off-hand weapon.
const LootDef* SetShield(const CharEquipment& e, int set) {
    // The range test comes first because set indexes the loadout array below.
    if (set < 0 || set >= CharEquipment::LOADOUT_TOTAL || !e.HasSwordShieldLoadout(set))
        return nullptr;
    const CharEquipment::EquippedLoot& s = e.loadout[set][CharEquipment::LOADOUT_SHIELD];
    if (s.category != LootCatalog::CATEGORY_SHIELD || s.catalogIdx < 0 ||
        s.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
        return nullptr;
    return Item(LootCatalog::CATEGORY_SHIELD, s.catalogIdx);
}

}  // namespace

// Puts the cell's pivot at loc and scales, turns and mirrors around it. A missing sheet or cell,
// or a sheet not yet loaded, draws nothing. A finite cutY is a screen height below which the cell
// is trimmed.
void CharDrawCosmetics::DrawCell(XTexture* sheet, int idx, Vector2 loc, Vector2 scale, float rotation, Color color,
                                 bool mirror, Vector2 originShift, float cutY) {
    if (!sheet || !sheet->HasCell(idx) || !SpriteTools::sprite || !sheet->IsLoaded())
        return;
    const XTexture::Cell& cell = sheet->cell[idx];
    Rectangle src = cell.srcRect;
    // Origins are stored in sheet coordinates, so the cell's corner is taken off: a cell at X 100
    // with origin X 140 has its pivot at 40. A positive originShift moves the pivot right and
    // down, and so the picture left and up.
    Vector2 pivot{cell.origin.X - src.X + originShift.X, cell.origin.Y - src.Y + originShift.Y};
    // The flip turns the picture inside its rectangle but leaves the pivot alone, so the pivot is
    // mirrored by hand: 40 in a 64 wide cell becomes 24.
    if (mirror)
        pivot.X = src.Width - pivot.X;
    Vector2 at{Finite(loc.X), Finite(loc.Y)};
    // A bad scale falls back to 1, not 0, which would make the cell vanish.
    Vector2 s{std::isfinite(scale.X) ? scale.X : 1.0f, std::isfinite(scale.Y) ? scale.Y : 1.0f};
    // Cut at a screen line: the cell's rows below the line, measured along the
    // cell's own down direction through the pivot, are not drawn.
    const float down = std::cos(Finite(rotation)) * s.Y;
    // down is how many screen pixels one cell row descends. Cells lying nearly on their side or
    // upside down are left whole: the division would explode, or the wrong end would be trimmed. A
    // zero scale fails this test too, so nothing divides by zero.
    if (std::isfinite(cutY) && down > 0.1f * std::fabs(s.Y)) {
        // With pivot.Y 60, at.Y 500, cutY 520 and down 0.5, keep is 60 + 20 / 0.5 = 100 rows.
        const float keep = pivot.Y + (cutY - at.Y) / down;
        if (keep <= 0)
            return;
        // Only the height shrinks, so the pivot, measured from the top of the cell, stays valid.
        if (keep < src.Height)
            src.Height = int(keep);
    }
    SpriteTools::sprite->Draw(sheet->GetTexture(), at, &src, color, Finite(rotation), pivot, s,
                              mirror ? SpriteEffects::FlipHorizontally : SpriteEffects::None, 0);
}

// Picks the shield to show, in order: the active set's, the one a torch has replaced, then the
// other set's. Null means no shield is drawn.
const LootDef* CharDrawCosmetics::ShownShield() const {
    if (!c)
        return nullptr;
    const CharEquipment& e = c->equipment;
    const LootDef* s = SetShield(e, e.loadoutIdx);
    // While a torch is out, the shield it replaced (remembered by inventory slot) still shows.
    if (!s && c->update.offhandTorchCatalogIdx >= 0)
        if (const Player* pl = c->GetPlayer())
            if (const LootDef* d = pl->playerInv.GetLootFromIdx(c->update.offhandTorchCatalogIdx);
                d && d->category == LootCatalog::CATEGORY_SHIELD)
                s = d;
    if (!s)
        s = SetShield(e, e.loadoutIdx == 1 ? 0 : 1);
    // Tested after the search, so a shield of this type found first hides the shield altogether;
    // the search does not go on to the other set.
    if (s && s->type == LootDef::SHIELD_TYPE_1H_HACK)
        return nullptr;
    return s;
}

// Pivot offsets in cell pixels for the mouth on head cells 0 to 2. They are added to the pivot, so
// -10 in X moves an unmirrored mouth 10 cell pixels to the right.
Vector2 CharDrawCosmetics::MouthShift(int partIdx) {
    switch (partIdx) {
    case 0: return {-2, 2};
    case 1: return {-10, 0};
    case 2: return {-22, 2};
    default: return {};
    }
}

// Draws the face for head cells 0 to 4 in the order mouth, iris, eyelid, brows, so that the lid
// covers the iris. Only cells 0 to 2 have a mouth.
void CharDrawCosmetics::DrawEyesAndMouth(int partIdx, Vector2 location, bool flip, Color color, float rotation,
                                         Vector2 scaling) {
    if (!c || partIdx < 0 || partIdx > 4)
        return;
    const CharEquipment& e = c->equipment;
    // Both values index fixed tables below, so a skin or class out of range draws no face.
    if (e.skinIdx < 0 || e.skinIdx >= SkinCatalog::SKIN_TOTAL_SKINS || e.skinClass < 0 ||
        e.skinClass >= SkinCatalog::SKIN_TOTAL_CLASSES)
        return;
    const Skin& skin = SkinCatalog::skin[e.skinIdx];
    const CharAnim& a = c->anim;
    const Vector2 cellScale = scaling * 0.5f;   // body sheets are painted at twice their size
    // Multiplying keeps the light and fade carried by color on the coloured iris and brows.
    auto tinted = [&](Color t) { return Color(t.R * color.R, t.G * color.G, t.B * color.B, t.A * color.A); };
    int eyeTex = skin.eyeTextureIdx[e.skinClass];
    // Without an eye sheet the mouth, iris and lid are skipped, but the brows can still draw.
    XTexture* eyes = eyeTex > 0 ? Textures::Get(eyeTex) : nullptr;

    if (eyes && partIdx <= 2) {
        // Mouth cells start at 32, three per mouth, one for each head cell: mouth 2 on head cell 1
        // is 32 + 6 + 1 = 39.
        int cell = 32 + 3 * a.mouth + partIdx;
        Vector2 k{1, 1};
        switch (a.mouthShape) {
        case CharAnim::MOUTHSHAPE_SMALL: k = {0.5f, 0.5f}; break;
        case CharAnim::MOUTHSHAPE_TALL: k = {0.5f, 1}; break;
        case CharAnim::MOUTHSHAPE_WIDE: k = {1, 0.5f}; break;
        case CharAnim::MOUTHSHAPE_MEDIUM: k = {0.75f, 0.75f}; break;
        default: break;
        }
        Vector2 shift = MouthShift(partIdx);
        if (a.mouth >= 0 && eyes->HasCell(cell)) {
            // A mouth shape shrinks the mouth about its own middle, not about
            // the head's pivot, so it stays on the lips.
            const XTexture::Cell& mc = eyes->cell[cell];
            Vector2 pivot{mc.origin.X - mc.srcRect.X + shift.X, mc.origin.Y - mc.srcRect.Y + shift.Y};
            // d runs from the pivot to the middle of the cell. It is added to the pivot and,
            // scaled without k, mirrored and rotated, to the screen position. The two cancel when
            // k is 1, so only the shrinking changes. For a 40 wide cell with pivot X 30, d.X is
            // -10: the pivot moves to 20 and the drawing point 10 scaled pixels left.
            Vector2 d = Vector2(mc.srcRect.Width * 0.5f, mc.srcRect.Height * 0.5f) - pivot;
            Vector2 m{(flip ? -d.X : d.X) * cellScale.X, d.Y * cellScale.Y};
            float cr = std::cos(Finite(rotation)), sr = std::sin(Finite(rotation));
            Vector2 at = location + Vector2(cr * m.X - sr * m.Y, sr * m.X + cr * m.Y);
            DrawCell(eyes, cell, at, cellScale * k, rotation, color, flip, shift + d);
        }
    }
    if (eyes) {
        Color eyeColor = color;   // a colour outside the table draws the plain iris
        if (e.eyeColor >= 0 && e.eyeColor < EyeCatalog::TOTAL_EYES)
            eyeColor = tinted(EyeCatalog::eyeColor[e.eyeColor].color);
        // Three gaze cells per head cell: eyePos 1 on head cell 2 is cell 7.
        if (a.eyePos >= 0 && a.eyePos < 3)
            DrawCell(eyes, a.eyePos + 3 * partIdx, location, cellScale, rotation, eyeColor, flip);
        // The blink lasts 0.15 in three equal steps, with a pair of lid cells per head cell from
        // 24 on. On head cell 1, blinkFrame 0.02 gives lid 26 and 0.07 gives the shut lid 27.
        if (a.blinkFrame < 0.15f) {
            // Half shut, shut, half shut again.
            int lid = 24 + 2 * partIdx + (a.blinkFrame >= 0.05f && a.blinkFrame < 0.1f ? 1 : 0);
            DrawCell(eyes, lid, location, cellScale, rotation, color, flip);
        }
    }
    if (skin.eyebrows && HairCatalog::eyebrowTexIdx > 0) {
        XTexture* brows = Textures::Get(HairCatalog::eyebrowTexIdx);
        if (!brows)
            return;
        Color browColor = color;
        if (e.hairColor >= 0 && e.hairColor < HairCatalog::TOTAL_HAIR_COLOR)
            browColor = tinted(HairCatalog::hairColor[e.hairColor].color);
        // A brow cell's flags hold the head cell it belongs to. Every match is drawn, so one head
        // cell may have several brow cells.
        for (int i = 0; i < brows->CellCount(); ++i)
            if (brows->cell[i].present && brows->cell[i].flags == partIdx)
                DrawCell(brows, i, location, cellScale, rotation, browColor, flip);
    }
}

// Finds the cloth cells in the worn armour's sheet and passes them to the cloth mesh. The front
// and back faces are required; the three details may stay -1.
void CharDrawCosmetics::DrawCape(float, float gore, bool tint, bool fore, bool foreOnly, bool surcoat) {
    if (!c)
        return;
    const CharEquipment::EquippedLoot& slot = c->equipment.armor;
    const LootDef* d = slot.category == LootCatalog::CATEGORY_ARMOR ? Item(LootCatalog::CATEGORY_ARMOR, slot.catalogIdx)
                                                                   : nullptr;
    if (!d)
        return;
    // Armour with this flag has a second sheet for skin class 1.
    int tex = LootDef::IsFem2Flag(d->flags) && c->equipment.skinClass == 1 ? d->texIdx2 : d->texIdx;
    XTexture* sheet = Textures::Get(tex);
    if (!sheet)
        return;
    // The cloth's cells by their flags: front face, back face, three details
    // and the surcoat's back face.
    int front = -1, back = -1, bits[3] = {-1, -1, -1}, surBack = -1;
    for (int i = 0; i < sheet->CellCount(); ++i) {
        if (!sheet->cell[i].present)
            continue;
        int f = sheet->cell[i].flags;
        // The first cell with a given flag wins and later duplicates are ignored. Flags 60 to 62
        // fill bits 0 to 2, so 61 goes to bits[1].
        if (f == 63 && front < 0) front = i;
        else if (f == 59 && back < 0) back = i;
        else if (f >= 60 && f <= 62 && bits[f - 60] < 0) bits[f - 60] = i;
        else if (f == 64 && surBack < 0) surBack = i;
    }
    // The surcoat shares the front face, takes its own back face and has no details. A sheet
    // without a cell flagged 64 leaves back at -1, and no surcoat is drawn.
    if (surcoat) {
        back = surBack;
        bits[0] = bits[1] = bits[2] = -1;
    }
    if (front < 0 || back < 0)
        return;
    CharCapeVertexBufferDraw::DrawCloth(c, sheet, front, back, bits[0], bits[1], bits[2], gore, tint, fore, foreOnly);
}

void CharDrawCosmetics::DrawFrontShield(int partIdx, Vector2 location, bool flip, float rotation, float scaling,
                                        Color color) {
    const LootDef* s = ShownShield();
    if (!s)
        return;
    // On part 17 the shield leans 0.3 radians, about 17 degrees, and sits 20 unscaled pixels
    // higher. The lean changes sign when mirrored, so both facings match.
    float tilt = partIdx == 17 ? (flip ? -0.3f : 0.3f) : 0.0f;
    Vector2 at = location;
    if (partIdx == 17)
        at.Y -= 20 * scaling;
    DrawCell(Textures::Get(s->texIdx), HeldArt::SHIELD_CELL_FRONT, at, Vector2(scaling, scaling) * 0.5f,
             rotation + tilt, color, flip, HeldArt::FrontShieldShift());
}

void CharDrawCosmetics::DrawBackShield(int partIdx, Vector2 location, bool flip, float rotation, float scaling,
                                       Color color) {
    const LootDef* s = ShownShield();
    if (!s)
        return;
    // Parts 13 and 15 both lean and raise the shield; DrawBackWeap leans on both but raises only
    // on 13.
    bool tilted = partIdx == 13 || partIdx == 15;
    Vector2 at = location;
    if (tilted)
        at.Y -= 20 * scaling;
    DrawCell(Textures::Get(s->texIdx), HeldArt::SHIELD_CELL_BACK, at, Vector2(scaling, scaling) * 0.5f,
             rotation + (tilted ? (flip ? -0.3f : 0.3f) : 0.0f), color, flip, HeldArt::BackShieldShift(s->type));
}

// Draws the main weapon on the back, if its type is carried there, then the charm for players. The
// weapon shader is started just before the cell and the character's effect restored right after;
// keep the three steps together.
void CharDrawCosmetics::DrawBackWeap(int partIdx, Vector2 location, bool flip, float rotation, float scaling,
                                     Color color, float feetY, float gore) {
    if (!c)
        return;
    const LootDef* w = c->equipment.GetMainWeapon();
    if (!w || !HeldArt::IsBackWeapType(w->type))
        return;
    bool tilted = partIdx == 13 || partIdx == 15;
    Vector2 at = location;
    if (partIdx == 13)
        at.Y -= 20 * scaling;
    // Standing, nothing of it shows below the ground (ledges and ladder tops lift the body over it).
    static const char* const UNCUT[] = {"mledge", "mledgeup", "ladderupon", "ledgeup", "ledge", "lledge"};
    bool cut = c->state == Character::STATE_GROUND && std::isfinite(feetY);
    for (const char* a : UNCUT)
        cut = cut && c->anim.animName != a;
    // Blood and imbue go through the weapon shader, as in the hand.
    const CharDraw& d = c->draw;
    // This is a range test on the type values, so it covers whatever lies between WEAP_TYPE_BOW
    // and WEAP_TYPE_WHIP; a type added between them would lose its gore here.
    const bool keepsGore = !(w->type >= LootDef::WEAP_TYPE_BOW && w->type <= LootDef::WEAP_TYPE_WHIP) &&
                           w->type != LootDef::WEAP_TYPE_WAND;
    const bool shader = keepsGore && (d.weaponGore > 0 || d.weaponElem > 0);
    XTexture* sheet = Textures::Get(w->texIdx);
    if (shader)
        CharEffects::StartWeaponGore(d.weaponGore / 10, d.weaponElem, d.weaponElemType, at, w->type,
                                     HeldArt::WEAP_CELL_BACK, sheet ? sheet->GetTexture() : nullptr);
    DrawCell(sheet, HeldArt::WEAP_CELL_BACK, at, Vector2(scaling, scaling) * 0.5f,
             rotation + (tilted ? (flip ? -0.3f : 0.3f) : 0.0f), color, flip, HeldArt::BackWeapShift(w->type),
             cut ? feetY : NO_CUT);
    // Without this, whatever is drawn next would still go through the weapon shader.
    if (shader)
        c->draw.charDraweffects.RestartEffect(-1, gore, c->GetDef());
    if (c->playerIdx >= 0)
        CheckWeaponCharm(w->type, HeldArt::WEAP_CELL_BACK, w->special, w->flags, scaling, rotation, location, flip,
                         color.A, scaling, true);
}

// Shows the selected consumable on hand parts 12 to 17, for players only, and only while
// consumableIdx is negative, meaning no other consumable image is held.
void CharDrawCosmetics::DrawConsumable(int partIdx, int consumableIdx, bool flip, Vector2 location, float scaling,
                                       float rotation, float b, float alpha) {
    if (!c || c->playerIdx < 0 || partIdx < 12 || partIdx > 17 || consumableIdx > -1)
        return;
    const CharEquipment& e = c->equipment;
    if (e.selectedUseRow != CharEquipment::SELECTED_USE_CONSUMABLE || e.selConsumable < 0 ||
        e.selConsumable >= CharEquipment::CONSUMABLE_TOTAL)
        return;
    const CharEquipment::EquippedLoot& slot = e.consumable[e.selConsumable];
    const LootDef* d = Item(LootCatalog::CATEGORY_CONSUMABLE, slot.catalogIdx);
    if (!d)
        return;
    // The offset runs along the hand's own axis, so it is turned by rotation below. Part 14 at
    // scale 2 and no rotation shifts the item 20 pixels left, or 20 right when mirrored.
    float shift = partIdx <= 13 ? -23.0f : partIdx <= 15 ? -10.0f : 15.0f;
    if (flip)
        shift = -shift;
    Vector2 at = location + Vector2(std::cos(rotation), std::sin(rotation)) * shift * scaling;
    DrawCell(Textures::Get(d->texIdx), d->img, at, Vector2(scaling, scaling) * 0.5f, rotation,
             Color(b, b, b, alpha * 0.5f), flip);
}

// Finds where the charm hangs, in unscaled pixels from the weapon's pivot, from the cell shown and
// the weapon type. Returns false, leaving out untouched, for bows, staffs and cells beyond the
// type's limit.
bool CharDrawCosmetics::CharmPoint(int wType, int cell, int wSpecial, int wFlags, Vector2& out) {
    if (wType == LootDef::WEAP_TYPE_BOW || wType == LootDef::WEAP_TYPE_STAFF || cell < 0)
        return false;
    // The limit is one past the last cell accepted: 0 to 1 for whips, 0 to 12 for greatscissors, 0
    // to 8 for types not named here. It also ensures that the default case below is reached by
    // cell 8 alone.
    int limit = wType == LootDef::WEAP_TYPE_WHIP           ? 2
                : wType == LootDef::WEAP_TYPE_WHIPSWORD    ? 10
                : wType == LootDef::WEAP_TYPE_GREATSCISSOR ? 13
                                                           : 9;
    if (cell >= limit)
        return false;
    Vector2 p;
    if (wType == LootDef::WEAP_TYPE_WHIP) {
        p = {155, 0};
    } else {
        switch (cell) {
        case 0: case 1: case 9: case 10: p = {155, 0}; break;
        case 2: p = {110, -62}; break;
        case 3: case 12: p = {0, -86}; break;
        case 4: p = {-111, -63}; break;
        case 5: case 11: p = {111, 62}; break;
        case 6: p = {0, 86}; break;
        case 7: p = {-111, 62}; break;
        default: p = {-155, 0}; break;   // 8
        }
    }
    // The table is ten times too large and k then fits it to the weapon type; a negative k puts
    // the point on the opposite side of the pivot. A sword on cell 2 goes from (110, -62) to (11,
    // -6.2) and, with k 0.8, to (8.8, -4.96).
    p *= 0.1f;
    // Only axes use this combined test. Spears and poleaxes look at the flag alone, so the special
    // does not move their charm.
    bool move = wSpecial == LootDef::WEAP_SPECIAL_CHARM_MOVE || wFlags == LootDef::WEAP_FLAG_CHARM_MOVE;
    float k = 1;
    switch (wType) {
    case LootDef::WEAP_TYPE_SWORD:
    case LootDef::WEAP_TYPE_WHIP: k = 0.8f; break;
    case LootDef::WEAP_TYPE_HAMMER: k = -3.75f; break;
    case LootDef::WEAP_TYPE_AXE: k = move ? -1.5f : -3.75f; break;
    case LootDef::WEAP_TYPE_SPEAR:
        k = wFlags == LootDef::WEAP_FLAG_CHARM_MOVE ? -7.0f : wFlags == LootDef::WEAP_FLAG_CHARM_MOVE2 ? -5.5f : -8.5f;
        break;
    case LootDef::WEAP_TYPE_HALBERD: k = 1.2f; break;
    case LootDef::WEAP_TYPE_GREATSWORD: k = 1.15f; break;
    case LootDef::WEAP_TYPE_GREATHAMMER: k = 3.3f; break;
    case LootDef::WEAP_TYPE_GREATAXE: k = 3; break;
    case LootDef::WEAP_TYPE_POLEAXE: k = wFlags == LootDef::WEAP_FLAG_CHARM_MOVE ? -7.0f : 4.6f; break;
    case LootDef::WEAP_TYPE_LONGSWORD: k = -0.75f; break;
    default: break;
    }
    out = p * k;
    return true;
}

// Hangs the equipped charm on a weapon just drawn at location. An empty or non-ring charm slot, or
// a weapon cell without a charm point, draws nothing.
void CharDrawCosmetics::CheckWeaponCharm(int wType, int wIdx, int wSpecial, int wFlags, float scale, float rotation,
                                         Vector2 location, bool flip, float alpha, float partScaling, bool backWeap) {
    if (!c)
        return;
    const CharEquipment::EquippedLoot& slot = c->equipment.Slot(CharEquipment::LOADOUT_CHARM);
    if (slot.category != LootCatalog::CATEGORY_RING || !Item(LootCatalog::CATEGORY_RING, slot.catalogIdx))
        return;
    Vector2 p;
    if (!CharmPoint(wType, wIdx, wSpecial, wFlags, p))
        return;
    p *= partScaling;
    // Together with the negation below, Y is always turned over and X only when mirrored: (8.8,
    // -4.96) becomes (8.8, 4.96), or (-8.8, 4.96) when flipped.
    if (!flip)
        p.X = -p.X;
    p = -p;
    float cr = std::cos(rotation), sr = std::sin(rotation);
    Vector2 at = location + Vector2(cr * p.X - sr * p.Y, sr * p.X + cr * p.Y);
    // For a character on the ground, a back weapon's charm that would hang more than 200 scaled
    // pixels below the part is skipped, and the rope's anchor is left as it was.
    if (backWeap && c->state == Character::STATE_GROUND && at.Y > location.Y + 200 * scale)
        return;
    // The rope lives in world coordinates. The anchor is set before drawing because DrawCharm
    // builds a missing rope at weaponRopeVec.
    SetWeaponRopeVec(ScrollManager::GetRealLoc(at, ScrollManager::PLAY_DEPTH));
    DrawCharm(at, scale, alpha);
}

void CharDrawCosmetics::DrawCharm(Vector2 location, float scale, float alpha) {
    if (!c)
        return;
    const LootDef* charm = Item(LootCatalog::CATEGORY_RING, c->equipment.Slot(CharEquipment::LOADOUT_CHARM).catalogIdx);
    if (!charm)
        return;
    XTexture* sheet = Textures::Get(Textures::GetTextureIdx("consumables"));
    // The charm's first value is the first of three consecutive cells, so k may be at most the
    // cell count less 3: with 10 cells, 7 is the last valid start.
    int k = int(charm->Value(0));
    if (!sheet || k < 0 || k >= sheet->CellCount() - 2)
        return;
    if (!weaponRope)
        weaponRope = std::make_unique<CharRope>(weaponRopeVec, CharRope::TYPE_CHARM);
    // The segment points are copied only on a refresh. In between, the charm keeps its last shape
    // while UpdateRope goes on moving the rope.
    if (c->draw.updateCharm)
        for (int i = 0; i < int(charmVec.size()); ++i) charmVec[i] = weaponRope->GetSegLocation(i);
    // The cord hangs along the rope's first segment, the pendant along its second.
    auto segment = [&](int i, float rest, float& stretch) {
        // Gives a segment's angle and its length relative to rest: 0.066 against a rest of 0.033
        // is a stretch of 2. The quarter turn is taken off because the cells are painted hanging
        // down. A zero or non-finite length gives angle 0, straight down.
        Vector2 d = charmVec[i + 1] - charmVec[i];
        float len = d.Length();
        stretch = std::isfinite(len) ? len / rest : 1.0f;
        return len > 0 && std::isfinite(len) ? Trig::GetAngle(charmVec[i + 1], charmVec[i]) - Trig::PI / 2 : 0.0f;
    };
    float s1 = 1, s2 = 1;
    float r1 = segment(0, 0.033f, s1);
    float r2 = segment(1, 0.035f, s2);
    // Only the pendant's stretch is capped; the cord may lengthen freely.
    s2 = std::min(s2, 1.5f);
    Vector2 down1{-std::sin(r1), std::cos(r1)};
    DrawCell(sheet, k, location, Vector2(0.35f, 0.35f) * scale, 0, Color(1, 1, 1, 0.6f * alpha), false);
    DrawCell(sheet, k + 1, location, Vector2(0.4f, 0.4f * s1) * scale, r1, Color(1, 1, 1, alpha), false);
    // The pendant starts where the cord ends, 25 scaled pixels along it per unit of stretch: at s1
    // 2 and scale 1 that is 50 pixels.
    DrawCell(sheet, k + 2, location + down1 * (25 * s1 * scale), Vector2(0.4f, 0.4f * s2) * scale, r2,
             Color(1, 1, 1, 0.7f * alpha), false);
    DrawCharmGlow(charm->flags, location + Vector2(0, 12.5f) * scale, scale, alpha);
    // Clearing the flag here sheds particles once per refresh, not once per draw. The early
    // returns above leave it set for a later draw.
    if (c->draw.updateCharm) {
        MakeCharmParticles(charm->flags, ScrollManager::GetRealLoc(location + Vector2(0, 12) * scale, ScrollManager::PLAY_DEPTH));
        c->draw.updateCharm = false;
    }
}

// Returns the charm kind that glows now, or -1. The lantern glows at all times, the overkill charm
// also at a quarter of full health or less (50 of 200), and the others only during an attack.
int CharDrawCosmetics::CharmGlowKind(int flags) const {
    if (!c)
        return -1;
    if (flags == Rings::CHARM_LANTERN)
        return flags;
    if (flags == Rings::CHARM_DYING_OVERKILL && c->hp <= 0.25f * c->stats.GetMaxHealth())
        return flags;
    return c->IsAttacking() ? flags : -1;
}

void CharDrawCosmetics::DrawCharmGlow(int flags, Vector2 at, float scale, float alpha) {
    const int kind = CharmGlowKind(flags);
    XTexture* sp = Textures::Get(ParticleManager::spritesTexIdx);
    if (kind < 0 || !sp)
        return;
    struct Tint {
        float r, g, b, a;
        int batch;   // 0 additive, 1 subtractive, 2 alpha
    };
    Tint t{1, 1, 1, 0.2f, 0};
    switch (kind) {
    case Rings::CHARM_LANTERN: t = {1, 0.95f, 0.8f, 0.2f, 0}; break;
    case Rings::CHARM_EASE: t = {1, 0.9f, 0.9f, 0.2f, 0}; break;
    case Rings::CHARM_HOLY: t = {1, 0.95f, 0.8f, 0.2f, 0}; break;
    case Rings::CHARM_LIT: t = {0.7f, 0.95f, 1, 0.2f, 0}; break;
    case Rings::CHARM_DYING_OVERKILL: t = {1, 0.25f, 0.25f, 0.3f, 0}; break;
    case Rings::CHARM_DARK: t = {0.5f, 0.95f, 0.5f, 0.2f, 1}; break;
    // These two keep the default white additive tint set above the switch.
    case Rings::CHARM_ORUL_OVERLOAD:
    case Rings::CHARM_POISE: break;
    case Rings::CHARM_SPEED: t = {0.5f, 1, 0.5f, 0.2f, 0}; break;
    case Rings::CHARM_REACH: t = {0.8f, 1, 0.7f, 0.2f, 0}; break;
    case Rings::CHARM_HP_LEECH: t = {1, 0, 0, 0.2f, 0}; break;
    case Rings::CHARM_MP_LEECH: t = {1, 0.4f, 0.5f, 0.2f, 0}; break;
    case Rings::CHARM_ATK: t = {1, 0, 0, 0.2f, 2}; break;
    default: return;   // fire, poison, bladed, cursed, heavy poison and the rest: no glow
    }
    // Additive and subtractive tints need their own batch, so the running one is ended first. An
    // alpha tint draws inside the running batch, which is why the effect is restarted below only
    // for the other two.
    if (t.batch != 2) {
        SpriteTools::End();
        if (t.batch == 1)
            SpriteTools::BeginSubtractive();
        else
            SpriteTools::BeginAdditive();
    }
    sp->Draw(at, 0, Vector2(0.45f, 0.45f) * scale, 0, t.r, t.g, t.b, t.a * alpha);
    if (kind == Rings::CHARM_LANTERN) {
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, at, 1, 0.95f, 0.8f, 1.0f * scale);
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, at, 1, 0.95f, 0.8f, 2.0f * scale);
    }
    if (t.batch != 2)
        c->draw.charDraweffects.RestartEffect(-1, -1, c->GetDef());
}

// What an elemental charm sheds from the middle of its cord when the pose refreshes.
void CharDrawCosmetics::MakeCharmParticles(int kind, Vector2 at) {
    using PC = ParticleCatalog;
    using PM = ParticleManager;
    const int me = c ? c->ID : -1;
    auto R = [](float a, float b) { return Rand::GetRandomFloat(a, b); };
    auto decay = [&](int list, int element) {
        PM::AddParticle(list, PC::ELEMENTAL_DECAY, at, {R(-20, 20), R(-40, 0)}, R(0.05f, 0.1f), 0, element, me);
    };
    // The kind is the charm's raw flag, not the result of CharmGlowKind, so particles appear
    // whether or not the owner is attacking. Kinds not listed shed nothing.
    switch (kind) {
    case Rings::CHARM_FIRE:
        PM::AddAdditiveParticle(PC::FIRE, at, {R(-10, 10), R(-60, -30)}, R(0.1f, 0.2f), 0, 0, me);
        PM::AddSubtractiveParticle(PC::SMOKE, at, {R(-10, 10), R(-100, -50)}, R(0.1f, 0.2f), 0, 0, me);
        break;
    case Rings::CHARM_LIT: decay(PM::FORE_ADD, 2); break;
    case Rings::CHARM_POISON:
    case Rings::CHARM_HEAVY_POISON:
        decay(PM::FORE_NORMAL, 3);
        PM::AddBackSubtractiveParticle(PC::POISON, at, {R(-10, 10), R(-40, 0)}, R(0.1f, 0.2f), 0, 0, me);
        break;
    case Rings::CHARM_POISE: PM::AddNormalParticle(PC::DUST, at, {R(-10, 10), R(-20, 0)}, R(0.1f, 0.2f), 0, 3, me); break;
    case Rings::CHARM_DARK: decay(PM::FORE_SUB, 6); break;
    case Rings::CHARM_HOLY:
        decay(PM::FORE_ADD, 5);
        decay(PM::BACK_ADD, 5);
        break;
    default: break;
    }
}

// There is no rope until DrawCharm first needs one. Each update pulls it toward the latest anchor,
// so the charm swings behind the weapon.
void CharDrawCosmetics::UpdateRope(float frameTime) {
    if (weaponRope)
        weaponRope->Update(weaponRopeVec, frameTime);
}
