// The stat sheet of PlayerStats: its three pages of figures, coloured against
// the item under the picker's cursor or against a previewed purchase, drawn
// beside the inventory window and in the skill-tree menu.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/character/Character.h"
#include "world/combat/CharStats.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Rings.h"
#include "gfx/SpriteTools.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "menu/InvPicker.h"
#include "platform/Graphics.h"
#include "world/player/InvLoot.h"
#include "world/player/LevelMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerStats.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"

namespace {

using Line = PlayerStats::SheetLine;

// All four carry alpha 1. Draw multiplies the page's fade into a copy before drawing, so a colour
// chosen here needs no knowledge of the fade.
const Color WHITE{1, 1, 1, 1};
const Color GREEN{0.2f, 1, 0.2f, 1};
const Color RED{1, 0.2f, 0.2f, 1};
const Color PURE_RED{1, 0, 0, 1};

// Green when the shown figure beats the one it is compared with, red when it
// falls short; `lowerIsBetter` turns the sense round (weights).
Color Versus(float shown, float base, bool lowerIsBetter = false) {
    // Differences under 0.005 count as equal, so float noise from the scaling sums does not tint
    // an unchanged figure.
    if (std::fabs(shown - base) < 0.005f) return WHITE;
    // The comparison acts as an exclusive or. A weight of 30 against 25 with lowerIsBetter gives
    // true != true, which is false, so the heavier load turns red.
    return (shown > base) != lowerIsBetter ? GREEN : RED;
}

// The small nudge before flooring keeps a sum that lands just short of a whole number from losing
// a unit: 24.99995 prints as 25, while 24.9 still prints as 24.
std::string Whole(float v) { return std::to_string(static_cast<int>(std::floor(v + 0.0001f))); }

// Rounds to one decimal rather than cutting, unlike Whole, so 12.37 prints as 12.4.
std::string OneDecimal(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", static_cast<double>(v));
    return b;
}

// Takes a fraction, not a percentage: 0.347 becomes 34.7 and prints as 35%. Callers must rule out
// a zero divisor first, since the rounding needs a finite number.
std::string Percent(float f) { return std::to_string(static_cast<int>(std::lround(f * 100))) + "%"; }

// Builds an ordinary label and value row. The kind is left at SheetLine's default, which Draw
// handles after its name and creed branches. Row is a position in line steps, not an index into
// the vector, so gaps are allowed.
Line Value(int row, int label, std::string value, Color valueColor, Color labelColor = WHITE) {
    Line l;
    l.row = row;
    l.label = label;
    l.value = std::move(value);
    l.valueColor = valueColor;
    l.labelColor = labelColor;
    return l;
}

// The six stats in sheet order with their labels and tints.
struct StatRow {
    // The first indexes the stat array, the second the sheet's text table; the two numberings are
    // unrelated, hence the pairing here.
    int stat, label;
    Color tint;
};
// GetPageLines walks this table up to TOTAL_STATS, so a new stat needs an entry here as well. The
// order decides the row: entry 0 lands on row 2, entry 5 on row 7, directly above the orul cost on
// row 8.
const StatRow STAT_ROWS[] = {
    {PlayerStats::STAT_STR, 4, Color{1, 0.7f, 0.5f, 1}},  {PlayerStats::STAT_END, 28, Color{1, 0.7f, 0.5f, 1}},
    {PlayerStats::STAT_DEX, 6, Color{0.6f, 1, 0.8f, 1}},  {PlayerStats::STAT_WILL, 29, Color{0.6f, 1, 0.8f, 1}},
    {PlayerStats::STAT_MAG, 7, Color{0.8f, 0.6f, 1, 1}},  {PlayerStats::STAT_WIS, 8, Color{0.8f, 0.6f, 1, 1}},
};

// The defence page's lines: physical, bladed, fire, lightning, poison, holy,
// dark and poise; each line's defence is its label index less 13.
constexpr int DEFENSE_LABELS[] = {13, 16, 14, 15, 17, 18, 19, 20};
// Indices into the sheet's text table. Creed names follow one another from STR_CREED_FIRST, with
// creed 1 using the first of them.
constexpr int STR_STAMINA = 5, STR_ATTACK = 21, STR_ORUL_COST = 22, STR_ORUL_AVAILABLE = 23, STR_MAX_HP = 24,
              STR_MAX_SP = 26, STR_CREED_FIRST = 35;
// The picker's texts the sheet borrows: the percent hint, confirm and cancel.
constexpr int PICKER_L3_PERCENT = 143, PICKER_CONFIRM = 98, PICKER_CANCEL = 99;

// The keyboard keys of the sheet (the pad uses its triggers and the left stick's click).
constexpr const char* KEY_PAGE_LEFT = "[Z]";
constexpr const char* KEY_PAGE_RIGHT = "[X]";
// Takes the place of the first word of the borrowed percent hint when the keyboard is in use.
constexpr const char* KEY_PERCENT = "[V]";

// A null player counts as pad use, so Draw can ask before it knows whether there is a player.
bool KeyboardShown(const Player* p) { return p && PlayerMgr::IsMouseKeyboardActive(p->ID); }

// The worn main weapon of the active loadout as an item, or false.
bool MainWeapon(const Player& p, const Character& c, InvLoot& out) {
    // Fills out with a copy, so the caller may measure the weapon without touching the inventory.
    // On false, out is left as it was.
    const CharEquipment::EquippedLoot& s = c.equipment.Slot(0);
    // The index must lie below the off-hand range and have a definition; an empty or unsuitable
    // slot ends here and AttackFigure then reports no figure.
    if (s.catalogIdx < 0 || s.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX || s.category != 0 ||
        !CharEquipment::GetDef(LootCatalog::CATEGORY_WEAPON, s.catalogIdx))
        return false;
    // The slot's inventory index is trusted only if that place still holds a weapon with the same
    // catalogue index. Otherwise the figures could be those of a different item that has since
    // moved there.
    if (s.invIdx >= 0 && s.invIdx < PlayerInv::TOTAL_SLOTS && p.playerInv.inventory[s.invIdx] &&
        p.playerInv.inventory[s.invIdx]->category == LootCatalog::CATEGORY_WEAPON &&
        p.playerInv.inventory[s.invIdx]->catalogIdx == s.catalogIdx) {
        out = *p.playerInv.inventory[s.invIdx];
        return true;
    }
    // With no matching inventory item, a default item of the same catalogue entry stands in, so an
    // attack figure can still be worked out.
    out = InvLoot{};
    out.category = LootCatalog::CATEGORY_WEAPON;
    out.catalogIdx = s.catalogIdx;
    return true;
}

// The attack values a sheet sums: the physical attack and the elemental damages.
float AttackSum(const InvLoot& w, const Player& p, const PlayerStats& sheet, bool twoHanded, const InvLoot* replaceLoot) {
    float sum = w.GetScaledValue(LootDef::WEAP_ATTACK, &p, sheet, twoHanded, replaceLoot);
    // Both ends are included, which makes nine further values on top of the physical attack. Each
    // goes through the same scaling, so stats, grip and a replaced item affect them alike.
    for (int v = 5; v <= 13; v++) sum += w.GetScaledValue(v, &p, sheet, twoHanded, replaceLoot);
    return sum;
}

}  // namespace

// True while the player's dialogue menu stands at the skill tree or at the level-up confirmation.
// Draw then shows compareStats in place of the player's own sheet and measures it against this
// one.
bool PlayerStats::InCompareMode() const {
    if (!p || !p->dialogMenu.active) return false;
    const int lev = p->dialogMenu.curLev;
    return lev == DialogMenuMgr::LEVEL_SKILL_TREE || lev == DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP;
}

// Returns -1 when there is no character or no main weapon to measure. Zero is a valid figure, so
// callers test for a negative result instead of for zero.
float PlayerStats::AttackFigure(const PlayerStats& sheet, const InvLoot* candidate) const {
    Character* c = p ? p->GetCharacter() : nullptr;
    if (!c) return -1;
    InvLoot worn;
    if (!MainWeapon(*p, *c, worn)) return -1;
    const bool two = c->equipment.TwoHanded();
    const LootDef* cand = candidate ? candidate->GetDef() : nullptr;
    float sum;
    // A weapon under the cursor is measured itself, so it needs no replacement argument. Another
    // kind of item leaves the worn weapon in place and is passed as the replacement.
    if (cand && cand->category == LootCatalog::CATEGORY_WEAPON)
        sum = AttackSum(*candidate, *p, sheet, two, nullptr);
    else
        sum = AttackSum(worn, *p, sheet, two, cand ? candidate : nullptr);
    // With a candidate, the flags are asked as if it were worn, so a ring or charm under the
    // cursor can change the figure before it is put on.
    const bool ring = cand ? c->stats.GetRingFlag(Rings::RING_DAMAGE, *p, candidate) : c->stats.GetRingFlag(Rings::RING_DAMAGE);
    const bool charm = cand ? c->stats.GetCharmFlag(Rings::CHARM_ATK, *p, candidate) : c->stats.GetCharmFlag(Rings::CHARM_ATK);
    // The two bonuses multiply rather than add: a sum of 100 with both becomes 121, not 120.
    if (ring) sum *= 1.1f;
    if (charm) sum *= 1.1f;
    return sum;
}

// One higher stat or a higher level is enough, and lower ones do not count against it. Identical
// sheets give false, which keeps the confirm prompt of DrawLevelUp hidden until something has been
// raised.
bool PlayerStats::AnyStatAbove(const PlayerStats& other) const {
    for (int s = 0; s < TOTAL_STATS; s++)
        if (stat[s] > other.stat[s]) return true;
    return level > other.level;
}

// Works out texts, colours and rows without drawing. Draw turns the rows into positions. Without a
// player or character, or for an unknown page, the list comes back empty.
std::vector<PlayerStats::SheetLine> PlayerStats::GetPageLines(int pg, const InvLoot* candidate, bool compareMode) const {
    std::vector<Line> lines;
    Character* c = p ? p->GetCharacter() : nullptr;
    if (!p || !c) return lines;
    const PlayerStats& shown = compareMode ? p->compareStats : *this;
    // A previewed purchase and an item under the cursor are never mixed: compare mode drops the
    // candidate, so a colour there has one cause.
    const InvLoot* cand = compareMode ? nullptr : candidate;
    // An item without a definition is treated as no candidate, so the later calls can take a
    // non-null candidate to have one.
    if (cand && !cand->GetDef()) cand = nullptr;
    CharStats& cs = c->stats;

    if (pg == PAGE_MAIN) {
        Line name;
        name.kind = Line::KIND_NAME;
        name.value = p->name;
        lines.push_back(name);
        lines.push_back(Value(1, STR_LEVEL, std::to_string(shown.level), Versus(float(shown.level), float(level))));
        for (int i = 0; i < TOTAL_STATS; i++) {
            const StatRow& r = STAT_ROWS[i];
            // In compare mode both sides include equipment, so the colour shows the purchase
            // alone. Otherwise the base is the bare stat: 12 points raised to 15 by gear show as a
            // green 15 even with nothing under the cursor.
            const int v = compareMode ? shown.GetEquipAdjustedStat(r.stat) : GetEquipAdjustedStat(r.stat, cand);
            const int base = compareMode ? GetEquipAdjustedStat(r.stat) : stat[r.stat];
            lines.push_back(Value(2 + i, r.label, std::to_string(v), Versus(float(v), float(base)), r.tint));
        }
        // What the next level costs, and the orul left once the compared levels are paid.
        const int paid = LevelMgr::GetLevelOrulDifference(level, shown.level);
        // The previewed levels are not paid yet, so their price is taken off here. With 1000 orul
        // and 300 for the preview, 700 remain; a next level costing 750 is then drawn in pure red.
        const int left = p->orul - paid;
        const int cost = LevelMgr::GetLevelOrulDifference(shown.level, shown.level + 1);
        lines.push_back(Value(8, STR_ORUL_COST, std::to_string(cost), cost > left ? PURE_RED : WHITE));
        lines.push_back(Value(9, STR_ORUL_AVAILABLE, std::to_string(left), WHITE));
        return lines;
    }

    // Equip load: worn weight over capacity, the candidate in place.
    auto equipLoad = [&](int row) {
        // In compare mode the candidate is null, so both weights are equal and just the capacity
        // can differ. With an item under the cursor both weight and capacity may change.
        const float w = cs.GetEquipWeight(*p, cand), baseW = cs.GetEquipWeight(*p, nullptr);
        const float cap = compareMode ? shown.GetMaxEquipWeight() : cs.GetMaxEquipWeight(*p, cand);
        const float baseCap = compareMode ? GetMaxEquipWeight() : cs.GetMaxEquipWeight(*p, nullptr);
        // The zero check guards the division; a capacity of 0 shows as 0%.
        const std::string text = percentMode ? Percent(cap > 0 ? w / cap : 0) : OneDecimal(w) + "/" + OneDecimal(cap);
        Color col = WHITE;
        // The tests go by importance. Being overburdened is red whatever changed; then a changed
        // weight decides, and the capacity is compared last. A load going from 20 to 24 is red
        // even if capacity rises from 50 to 55.
        if (cap > 0 && CharStats::WeightClassOf(w, cap) == CharStats::WEIGHT_OVERBURDENED) col = RED;
        else if (std::fabs(w - baseW) >= 0.005f) col = Versus(w, baseW, true);
        else col = Versus(cap, baseCap);
        lines.push_back(Value(row, STR_EQUIP_LOAD, text, col));
    };

    if (pg == PAGE_STATS) {
        Line creed;
        creed.kind = Line::KIND_CREED;
        creed.label = STR_CREED;
        // Searches from the top, so if several creeds have levels the one with the highest index
        // is shown.
        for (int i = Player::TOTAL_CREEDS - 1; i >= 0; i--)
            if (p->creedLevel[i] > 0) {
                creed.creed = i;
                break;
            }
        // Index 0 gets no level text, matching Draw, which writes the no-creed text unless the
        // index is above 0.
        if (creed.creed > 0) creed.value = std::to_string(p->creedLevel[creed.creed]);
        lines.push_back(creed);

        const int hp = shown.GetHP(), baseHp = GetHP();
        // The left figure is the current health, but the colour compares the two maximums, so
        // being wounded does not turn the line red.
        lines.push_back(Value(2, STR_MAX_HP, Whole(c->hp) + "/" + std::to_string(hp), Versus(float(hp), float(baseHp))));
        const float sp = shown.GetSP(), baseSp = GetSP();
        lines.push_back(Value(3, STR_MAX_SP, Whole(c->stamina) + "/" + Whole(sp), Versus(sp, baseSp)));
        // The stamina that casting may spend: capacity above the casting minimum.
        const float divisor = cs.GetRingFlag(Rings::RING_MP_REGEN) ? 3.0f : 2.0f;
        // Damage to the stamina cap can push the capacity below the casting minimum; the clamp
        // shows 0 then rather than a negative amount.
        const float have = std::max(0.0f, cs.GetAldreneMaxSP() - c->spCapDmg - cs.GetCastMin());
        const float room = sp - sp / divisor, baseRoom = baseSp - baseSp / divisor;
        lines.push_back(Value(4, STR_STAMINA, Whole(have) + "/" + Whole(room), Versus(room, baseRoom)));

        const float atk = AttackFigure(shown, cand);
        // Without a main weapon the line is left out. Its row stays empty, because the lines below
        // have fixed row numbers.
        if (atk >= 0) {
            const float baseAtk = AttackFigure(*this, nullptr);
            lines.push_back(Value(5, STR_ATTACK, Whole(atk), Versus(atk, baseAtk)));
        }

        // The bonus is read from the main player, also when the sheet belongs to a partner. It
        // multiplies the candidate's rate below, so 100 becomes 110.
        const bool guide = PlayerMgr::GetMainPlayer() && PlayerMgr::GetMainPlayer()->aldreneBonus[Player::MERCHANT_GUIDE];
        const float baseDrop = GetDropRate();
        float drop = baseDrop;
        if (compareMode) drop = shown.GetDropRate();
        else if (cand) drop = GetDropRate(cand) * (guide ? 1.1f : 1.0f);
        lines.push_back(Value(6, STR_DROP_RATE, Whole(drop), Versus(drop, baseDrop)));
        equipLoad(7);
        return lines;
    }

    if (pg == PAGE_DEF) {
        for (int i = 0; i < 8; i++) {
            const int label = DEFENSE_LABELS[i];
            // Ties texts to defences by their numbering: label 16 gives channel 3. Reordering the
            // texts without this table would pair names with the wrong figures.
            const int ch = label - 13;
            // Compare mode passes a whole sheet, the other case the player and candidate; each
            // base uses the same form as its shown figure, so like is compared with like.
            const float d = compareMode ? cs.GetDefense(ch, shown) : cs.GetDefense(ch, *p, cand);
            const float base = compareMode ? cs.GetDefense(ch, *this) : cs.GetDefense(ch, *p, nullptr);
            const bool pct = percentMode && ch != CharStats::DEF_POISE;
            // The share grows with diminishing returns: a defence equal to DEFENSE_FACTOR gives
            // 50%, three times as much gives 75%. Poise stays a plain number in percent mode.
            const std::string text = pct ? Percent(d / (d + CharStats::DEFENSE_FACTOR)) : Whole(d);
            lines.push_back(Value(i, label, text, Versus(d, base)));
        }
        // The eight defences fill rows 0 to 7, so the load goes directly below them.
        equipLoad(8);
    }
    return lines;
}

// Places the sheet's right edge xSplit to the left of the given rectangle and level with its top;
// that rectangle's size plays no part. With X at 600, a split of 10 and a scaled width of 250 the
// panel starts at 340.
Rectangle PlayerStats::PanelRect(Rectangle invRect, float scale, float xSplit) {
    const int w = static_cast<int>(SHEET_W * scale), h = static_cast<int>(SHEET_H * scale);
    return Rectangle{static_cast<int>(invRect.X - xSplit) - w, invRect.Y, w, h};
}

void PlayerStats::Draw(float a, float scale, Rectangle invRect, float xSplit) {
    if (a <= 0 || !SpriteTools::sprite) return;
    const Rectangle panel = PanelRect(invRect, scale, xSplit);
    InterfaceRender::DrawRect(panel, 0.7f * a, 0);
    // Turns unscaled sheet coordinates into screen positions, so the layout numbers below stay the
    // same at any scale.
    auto at = [&](float x, float y) { return Vector2{panel.X + x * scale, panel.Y + y * scale}; };
    const bool keyboard = KeyboardShown(p);

    // The page keys at either end of the tabs.
    std::string left = keyboard ? KEY_PAGE_LEFT : Utf8::Encode(Text::CHAR_LT);
    std::string right = keyboard ? KEY_PAGE_RIGHT : Utf8::Encode(Text::CHAR_RT);
    Text::DrawText(left, at(32, TABS_Y), Color{1, 1, 1, a}, 0.45f * scale, Text::ALIGN_CENTER);
    Text::DrawText(right, at(216, TABS_Y), Color{1, 1, 1, a}, 0.45f * scale, Text::ALIGN_CENTER);

    // The tabs: the current or hovered one outlined (a click on one selects it in the update).
    const bool mouse = p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx && active;
    for (int i = 0; i < TOTAL_PAGES; i++) {
        const Vector2 v = at(TABS_X + TABS_STEP * i, TABS_Y);
        const Rectangle hit{static_cast<int>(v.X - 22 * scale), static_cast<int>(v.Y - 22 * scale),
                            static_cast<int>(44 * scale), static_cast<int>(44 * scale)};
        // Stored as drawn, so the click test in the update uses the same place and scale as the
        // picture.
        tabRect[i] = hit;
        const bool hover = mouse && hit.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y));
        if (i == page || hover) InterfaceRender::DrawRect(hit, a, InterfaceRender::RECT_PLAIN);
        InterfaceRender::DrawIcon(TAB_ICONS[i], v, 0.4f * scale, a * (i == page || hover ? 1.0f : 0.5f));
    }
    Character* c = p ? p->GetCharacter() : nullptr;
    // The panel and tabs are already drawn by now; without a character just the figures are
    // missing.
    if (!c) return;

    const bool compare = InCompareMode();
    const InvLoot* cand = p->playerInv.invPicker.GetSelectedLoot();
    // Pages have their own alphas, so two may be drawn over each other while one fades out and the
    // next fades in.
    for (int pg = 0; pg < TOTAL_PAGES; pg++) {
        const float pa = a * pageAlpha[pg];
        if (pa <= 0) continue;
        // The page's title under the tabs (its glyph is the pad's; the tabs name the keys).
        const std::string& full = strs[STR_MAIN + pg];
        // Drops the first word of the title: "X Stats" becomes "Stats". A title without a space is
        // kept whole.
        const size_t cut = full.find(' ');
        std::string title = cut == std::string::npos ? full : full.substr(cut + 1);
        Text::DrawText(title, at(SHEET_W / 2, 52), Color{0.8f, 0.8f, 0.8f, pa}, 0.35f * scale, Text::ALIGN_CENTER);
        // The percent hint keeps below the page's last line.
        float hintY = HINT_Y;
        for (const Line& l : GetPageLines(pg, cand, compare)) {
            const float y = LINE_Y + LINE_STEP * l.row;
            // HINT_Y is the least depth. A page whose last line reaches further pushes the hint
            // one step below it, so the two do not overlap.
            hintY = std::max(hintY, y + LINE_STEP);
            if (l.kind == Line::KIND_NAME) {
                const Rectangle frame{static_cast<int>(panel.X + 10 * scale), static_cast<int>(panel.Y + (y - 18) * scale),
                                      static_cast<int>(240 * scale), static_cast<int>(36 * scale)};
                InterfaceRender::DrawRect(frame, pa, InterfaceRender::RECT_PLAIN);
                std::string name = l.value;
                Text::DrawText(name, at(SHEET_W / 2, y), Color{1, 1, 1, pa}, 0.5f * scale, Text::ALIGN_CENTER,
                               220 * scale);
                continue;
            }
            if (l.kind == Line::KIND_CREED) {
                // Twice as high as the name's frame, since it holds the creed's name and its level
                // line. The ordinary lines of that page therefore start at row 2.
                const Rectangle frame{static_cast<int>(panel.X + 10 * scale), static_cast<int>(panel.Y + (y - 18) * scale),
                                      static_cast<int>(240 * scale), static_cast<int>(72 * scale)};
                InterfaceRender::DrawRect(frame, pa, InterfaceRender::RECT_PLAIN);
                if (l.creed > 0) {
                    InterfaceRender::DrawCreed(l.creed, at(40, y + 18), 0.5f * scale, pa);
                    std::string creedName = strs[STR_CREED_FIRST + l.creed - 1];
                    Text::DrawText(creedName, at(70, y), Color{1, 1, 1, pa}, 0.45f * scale, Text::ALIGN_LEFT, 170 * scale);
                    std::string ardour = strs[STR_ARDOUR_LEVEL];
                    Text::DrawText(ardour, at(70, y + LINE_STEP), Color{0.8f, 0.8f, 0.8f, pa}, 0.4f * scale,
                                   Text::ALIGN_LEFT, 120 * scale);
                    InterfaceRender::DrawIcon(CREED_LEVEL_ICON, at(VALUE_X - 30, y + LINE_STEP), 0.3f * scale, pa);
                    std::string lv = l.value;
                    Text::DrawText(lv, at(VALUE_X + 20, y + LINE_STEP), Color{1, 1, 1, pa}, 0.45f * scale,
                                   Text::ALIGN_RIGHT);
                } else {
                    std::string none = strs[STR_NO_CREED];
                    Text::DrawText(none, at(SHEET_W / 2, y + LINE_STEP / 2), Color{0.8f, 0.8f, 0.8f, pa}, 0.45f * scale,
                                   Text::ALIGN_CENTER, 220 * scale);
                }
                continue;
            }
            // A label outside the text table gives an empty string instead of reading past the
            // array.
            std::string label = l.label >= 0 && l.label < TOTAL_STRS ? strs[l.label] : std::string();
            Color lc = l.labelColor, vc = l.valueColor;
            lc.A *= pa;
            vc.A *= pa;
            Text::DrawText(label, at(LINE_X, y), lc, 0.42f * scale, Text::ALIGN_LEFT, 130 * scale);
            std::string value = l.value;
            Text::DrawText(value, at(VALUE_X, y), vc, 0.45f * scale, Text::ALIGN_RIGHT);
        }
        if (pg != PAGE_MAIN) {
            // The percent switch: the left stick's click, or its key.
            std::string hint = InvPicker::strs[PICKER_L3_PERCENT];
            if (keyboard) {
                // The space is kept with the remainder, so "L3 Percent" becomes "[V] Percent". A
                // hint of one word keeps that word and gets the key in front.
                const size_t sp = hint.find(' ');
                hint = std::string(KEY_PERCENT) + (sp == std::string::npos ? " " + hint : hint.substr(sp));
            }
            Text::DrawText(hint, at(LINE_X, hintY), Color{0.8f, 0.8f, 0.8f, pa}, 0.38f * scale, Text::ALIGN_LEFT,
                           220 * scale);
        }
    }
}

void PlayerStats::DrawLevelUp(float a, int selected, float rotation, Texture2D* target, float statsAlpha, Rectangle rect,
                              float scale) {
    (void)selected;
    (void)rotation;
    if (a <= 0 || !SpriteTools::sprite) return;
    InterfaceRender::DrawRect(rect, 0.7f * a, 0);
    const float y = rect.Y + rect.Height - 25 * scale;
    std::string cancel = InvPicker::strs[PICKER_CANCEL];
    Text::DrawText(cancel, Vector2{rect.X + 20 * scale, y}, Color{1, 1, 1, a}, 0.45f * scale, Text::ALIGN_LEFT,
                   PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    // The prompt appears once the preview exceeds the real sheet in a stat or the level, so there
    // is something to confirm.
    if (p && p->compareStats.AnyStatAbove(*this)) {
        std::string confirm = InvPicker::strs[PICKER_CONFIRM];
        Text::DrawText(confirm, Vector2{rect.X + rect.Width - 20 * scale, y}, Color{1, 1, 1, a}, 0.45f * scale,
                       Text::ALIGN_RIGHT, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
    // Drawn after the prompts and the backdrop, so it lies over them. Colour and alpha are scaled
    // together, as a premultiplied texture needs for an even fade.
    if (target) SpriteTools::sprite->Draw(target, rect, nullptr, Color{a, a, a, a});
    // The sheet stands beside the panel, 100 lower: left of it in co-op,
    // where it takes turns with the node's texts, right of it otherwise.
    Rectangle at = rect;
    at.Y += static_cast<int>(100 * scale);
    const bool coop = GameStateManager::coopPlayerIdx > -1;
    // PanelRect later subtracts the sheet's width, so it is added in advance. With rect at X 100,
    // width 300 and scale 1, the sheet starts at 410, a gap of 10 to the right of the panel.
    if (!coop) at.X = rect.X + rect.Width + static_cast<int>((SHEET_W + 10) * scale);
    // The menu's fade is multiplied by the sheet's own, so either one at 0 hides it. In co-op the
    // split leaves the same gap of 10 on the left side.
    Draw(statsAlpha * alpha, scale, at, coop ? 10 * scale : 0);
}
