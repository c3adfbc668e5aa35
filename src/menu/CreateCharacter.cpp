/*
 * Runs character creation, from the name prompt to the confirm that starts a new game.
 * CreateCharacter holds the current choices and a second copy of them; a picker writes its
 * highlighted entry into the current ones while it is open, and its Select or Cancel then saves or
 * restores the copy. SelectedUpdate dresses a sample hero from the choices, PrepareCreateCharacter
 * renders it into a texture, and SelectedDraw shows that texture in the panel. Name edits bypass
 * the copy, and challenges live on the player. Mouse hits are tested while drawing, where a click
 * just queues an accept or cancel key.
 */
#include "menu/CreateCharacter.h"

#include "content/SkillTree.h"
#include "gfx/SpriteTools.h"
#include "menu/SkillTreeDraw.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharDrawCosmetics.h"
#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharMgr.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "world/character/MenuCharDraw.h"
#include "content/BeardCatalog.h"
#include "content/ClassCatalog.h"
#include "content/EyeCatalog.h"
#include "content/HairCatalog.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/SkinCatalog.h"
#include "content/SuppliesCatalog.h"
#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/MenuMgr.h"
#include "platform/Graphics.h"
#include "world/player/Player.h"
#include "world/player/PlayerChallenges.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"
#include "content/KindNames.h"

using GSM = GameStateManager;

namespace {
Vector2 Centre() { return ScrollManager::screenSize * 0.5f; }
Rectangle Panel() { return CreateCharacter::PanelRect(); }
void DrawLabel(const std::string& text, Vector2 at, float a, float size = 0.55f, int align = Text::ALIGN_LEFT,
               Color col = Color{1, 1, 1, 1}, float maxLen = -1) {
    std::string s = text;
    // The fade is multiplied into the colour's own alpha, so a label that is already faint keeps
    // its proportion while the screen fades. A maxLen of 0 or less means no width limit.
    col.A *= a;
    if (maxLen > 0) Text::DrawText(s, at, col, size, align, maxLen);
    else Text::DrawText(s, at, col, size, align);
}
// A yes/no box in the middle of the creation panel.
void DrawYesNo(MenuLevel& l, float a) {
    if (!Text::loaded) return;
    const Vector2 c = Centre();
    const Rectangle box{int(c.X - 175), int(c.Y - 70), 350, 140};
    // It stands over the creation panel and its preview: opaque.
    InterfaceRender::DrawPanel(box, a);
    DrawLabel(l.TitleText(), Vector2{c.X, float(box.Y + 30)}, a, 0.65f, Text::ALIGN_CENTER);
    for (size_t i = 0; i < l.item.size(); i++) {
        // The brightness runs from 0.5 for an entry with sel 0 to 1.1 at sel 1; the other screens
        // here use the same formula.
        const float b = 0.5f + 0.6f * l.item[i].sel;
        // The entries split the width evenly: two of them in the 350 px box stand about 117 and
        // 233 px from its left edge.
        const float x = box.X + box.Width * (i + 1) / 3.f;
        DrawLabel(l.item[i].Text(0), Vector2{x, float(box.Y + 96)}, a, 0.55f, Text::ALIGN_CENTER, Color{b, b, b, 1});
    }
}
}  // namespace

CreateCharacter::CreateCharacter() {
    hijackDraw = true;
    // The order has to follow the line constants, because drawing and OpenLine use a line's number
    // as the index into item. Challenges comes last and takes its text directly instead of a
    // string id.
    const int ids[TOTAL_LINES - 1] = {LocStrings::STR_NAME,       LocStrings::STR_SEX,       LocStrings::STR_HAIR,      LocStrings::STR_HAIR_COLOR,
                                      LocStrings::STR_WHISKERS,   LocStrings::STR_WHISKERS_COLOR, LocStrings::STR_EYE_COLOR, LocStrings::STR_ORIGIN,
                                      LocStrings::STR_CLASS,      LocStrings::STR_EFFECTS,   LocStrings::STR_VENTURE_FORTH};
    for (int id : ids) AddItem(id);
    item.emplace_back(CHALLENGES, std::string("Challenges"));
}

CreateCharacter::~CreateCharacter() = default;

// Starts a fresh creation. Skin, hair, hair colour and class go back to fixed values, while the
// name stays, since NameCharacter calls this right after the name was accepted.
void CreateCharacter::Init(Player* p) {
    startingHair = 2;
    startingSkin = 5;
    startingHairColor = 2;
    startingClass = 0;
    if (p != nullptr) {
        p->challenge.Reset();
        // The summary is a text copy of the player's challenges, so it has to be emptied along
        // with them or the panel would go on showing the old picks.
        if (auto* ch = mgr->Get<SelectChallenge>(MenuMgr::LEVEL_CHALLENGE_OPTIONS)) ch->summary.clear();
    }
    selected = NAME;
    needsEquipmentUpdate = true;
    // Saves the fresh values as the copy too, so that a later CancelChange cannot bring back
    // choices from an earlier creation.
    ConfirmChange();
}

// Makes the current choices the ones CancelChange returns to. The name is not among them, so name
// edits survive a cancelled picker. A new choice field has to be added here, in CancelChange and
// in GetChoices.
void CreateCharacter::ConfirmChange() {
    pstartingClass = startingClass, pstartingSkin = startingSkin, pstartingEyes = startingEyes;
    pstartingSkinClass = startingSkinClass, pstartingHair = startingHair, pstartingHairColor = startingHairColor;
    pstartingBeard = startingBeard, pstartingBeardColor = startingBeardColor, pstartingSupplies = startingSupplies;
}

void CreateCharacter::CancelChange() {
    startingClass = pstartingClass, startingSkin = pstartingSkin, startingEyes = pstartingEyes;
    startingSkinClass = pstartingSkinClass, startingHair = pstartingHair, startingHairColor = pstartingHairColor;
    startingBeard = pstartingBeard, startingBeardColor = pstartingBeardColor, startingSupplies = pstartingSupplies;
    // The class or supplies may just have changed back, and the preview's kit is rebuilt only when
    // this flag is set.
    needsEquipmentUpdate = true;
}

// Gathers the looks, class, supplies and name for the new game. Challenges are not in it, as they
// are already set on the player.
NewGameManager::Choices CreateCharacter::GetChoices() const {
    NewGameManager::Choices c;
    c.startingClass = startingClass, c.startingSupplies = startingSupplies, c.startingSkin = startingSkin;
    c.startingSkinClass = startingSkinClass, c.startingHair = startingHair, c.startingHairColor = startingHairColor;
    c.startingBeard = startingBeard, c.startingBeardColor = startingBeardColor, c.startingEyes = startingEyes;
    c.name = name;
    return c;
}

void CreateCharacter::OpenLine(int line) {
    // Indexed by line number, so the rows must stay in the order of the line constants.
    static constexpr int SCREEN[TOTAL_LINES] = {
        MenuMgr::LEVEL_SELECT_NAME,       MenuMgr::LEVEL_SELECT_SKIN_CLASS, MenuMgr::LEVEL_SELECT_HAIR,
        MenuMgr::LEVEL_SELECT_HAIR_COLOR, MenuMgr::LEVEL_SELECT_BEARD,      MenuMgr::LEVEL_SELECT_BEARD_COLOR,
        MenuMgr::LEVEL_SELECT_EYE_COLOR,  MenuMgr::LEVEL_SELECT_SKIN,       MenuMgr::LEVEL_SELECT_CLASS,
        MenuMgr::LEVEL_SELECT_SUPPLIES,   MenuMgr::LEVEL_VENTURE_FORTH,     MenuMgr::LEVEL_CHALLENGE_OPTIONS};
    if (line < 0 || line >= TOTAL_LINES) return;
    // Entry 0 of the hair and beard tables stands for none, so there is nothing to colour and the
    // line does not open. SelectedDraw dims the same two lines.
    if (line == HAIR_COLOR && startingHair == 0) return;
    if (line == BEARD_COLOR && startingBeard == 0) return;
    MenuLevel* screen = mgr->Level(SCREEN[line]);
    // A picker opens on the value currently chosen. Without this its old highlight would be
    // written into the choice by Picker::SelectedUpdate as soon as the transition ends. The items
    // are made first so that the highlight has an entry to stand on.
    if (auto* picker = dynamic_cast<Picker*>(screen)) {
        picker->EnsureItems();
        picker->selected = this->*(picker->choice);
    } else if (line == VENTURE_FORTH) {
        screen->selected = VentureForth::YES;
    } else if (line == CHALLENGES) {
        // The list is rebuilt from the player's categories on each opening, and the summary along
        // with it.
        static_cast<SelectChallenge*>(screen)->Init(mgr->player);
    }
    // Saved before the screen opens, so that cancelling there returns to exactly what the panel
    // showed.
    ConfirmChange();
    mgr->DoLevelTrans(SCREEN[line]);
}

void CreateCharacter::Select(Player*, int) { OpenLine(selected); }

void CreateCharacter::Cancel(Player*, int) {
    // The question opens on No, so a second careless press does not throw the character away.
    mgr->Level(MenuMgr::LEVEL_CANCEL_CREATE)->selected = CancelCreate::NO;
    mgr->DoLevelTrans(MenuMgr::LEVEL_CANCEL_CREATE);
}

// Keeps the preview in step with the choices. Pickers call this from their own update, so the hero
// changes while the player browses, before anything is confirmed.
void CreateCharacter::SelectedUpdate(Player* p) {
    // The kit depends on class and supplies, so it is rebuilt on request and not on each frame.
    // The flag is cleared first and the old kit wiped, so nothing of the previous class stays on
    // the hero.
    if (needsEquipmentUpdate) {
        needsEquipmentUpdate = false;
        preview.Reset();
        const int cls = std::clamp(startingClass, 0, ClassCatalog::TOTAL_STARTING_CLASSES - 1);
        NewGameManager::EquipClass(preview, nullptr, ClassCatalog::startingClass[cls], startingSupplies, false, -1);
    }
    // The looks are written after a possible rebuild, so they hold whatever Reset and EquipClass
    // did to the equipment.
    preview.skinClass = startingSkinClass, preview.skinIdx = startingSkin, preview.hair = startingHair;
    preview.hairColor = startingHairColor, preview.beard = startingBeard, preview.beardColor = startingBeardColor;
    preview.eyeColor = startingEyes;
    if (PreparePreviewChar()) MenuCharDraw::Idle(createChar, GameClock::frameTime);
    if (p != nullptr) {
        const PortableClass& kit = ClassCatalog::startingClass[std::clamp(startingClass, 0, 7)];
        // The live player takes on the shown class as well: all stats at 10, the two starting
        // skills and the starting level. UpdateStats comes last because its inputs are set just
        // above. SelectedDraw then asks PlayerMgr::CanEquip about this player for the kit cells.
        p->stats.stat.fill(10);
        for (int i = 0; i < 2; i++) p->stats.classUnlocks[i] = kit.startingSkill[i];
        p->stats.level = kit.startingLevel;
        p->stats.UpdateStats();
    }
}

std::string CreateCharacter::LineValue(int line) const {
    // Clamps the index, so a choice of -1 shows the first entry and one past the end shows the
    // last. The table must not be empty.
    auto at = [](const auto& arr, int i) -> const auto& { return arr[std::clamp(i, 0, int(arr.size()) - 1)]; };
    switch (line) {
        case NAME: return name;
        case SEX: return at(SkinCatalog::skinClasses, startingSkinClass);
        case HAIR: return at(HairCatalog::hairType, startingHair).name;
        case HAIR_COLOR: return at(HairCatalog::hairColor, startingHairColor).name;
        case BEARD: return at(BeardCatalog::beardType, startingBeard).name;
        // Beards have no colour table of their own; they share the one for hair.
        case BEARD_COLOR: return at(HairCatalog::hairColor, startingBeardColor).name;
        case EYE_COLOR: return at(EyeCatalog::eyeColor, startingEyes).name;
        case SKIN: return at(SkinCatalog::skin, startingSkin).skinName;
        case CLASS: return at(ClassCatalog::startingClass, startingClass).name;
        case SUPPLIES: return at(SuppliesCatalog::supplies, startingSupplies).name;
        // Venture forth and the challenges have no value box, so they give an empty text.
        default: return {};
    }
}

// The sample hero stands about 125 px tall at scale 1: this keeps the head inside the 320 px box.
constexpr float kPreviewScale = 1.9f;

// Creates the sample hero on first use and then copies the preview equipment onto it at each call.
// False means the hero could not be made; the next call tries again. Changes belong in preview,
// since anything set on createChar.equipment is overwritten here.
bool CreateCharacter::PreparePreviewChar() {
    if (!createChar.exists) {
        createChar.Init(KindNames::HERO, Vector2{0, 0}, 1, -1, 0);
        if (!createChar.exists) return false;
        createChar.ID = CharMgr::MAX_CHARS - 1;
        createChar.anim.SetAnimation("idle");
    }
    createChar.equipment = preview;
    // Dressed like a player: drawn in its skin and kit.
    createChar.equipment.active = true;
    return true;
}

// Renders the hero into a 280 by 320 texture that SelectedDraw later places in the panel. The
// texture is made on the first call with a device; until then charTarg is unset and SelectedDraw
// leaves the picture out.
void CreateCharacter::PrepareCreateCharacter(Player*, GraphicsDevice* device) {
    if (device == nullptr) return;
    if (!ownedTarg) {
        ownedTarg = std::make_unique<RenderTarget2D>(280, 320);
        charTarg = ownedTarg.get();
    }
    device->SetRenderTarget(charTarg);
    // Cleared even when no hero can be drawn, so the box shows plain dark grey and not an old
    // picture.
    device->Clear(Color{0.1f, 0.1f, 0.1f, 1});
    if (PreparePreviewChar()) {
        // Zoom to the head while a looks picker shows; the helm only shows while choosing the class.
        const int cur = mgr ? mgr->curLev : MenuMgr::LEVEL_CREATE_CHARACTER;
        // k is the zoom and follows the picker's fade. At 0 the hero stands at (150, 280) with
        // scale 1.9; at 1 it is at (170, 400) with scale 2.9, which pushes the feet below the 320
        // px picture and brings the head closer.
        float k = 0;
        if (mgr && (cur == MenuMgr::LEVEL_SELECT_HAIR || cur == MenuMgr::LEVEL_SELECT_HAIR_COLOR ||
                    cur == MenuMgr::LEVEL_SELECT_EYE_COLOR || cur == MenuMgr::LEVEL_SELECT_BEARD ||
                    cur == MenuMgr::LEVEL_SELECT_BEARD_COLOR))
            k = Trig::GetCosProg(mgr->Level(cur)->alpha);
        createChar.draw.specialCosmeticMode =
            cur == MenuMgr::LEVEL_SELECT_CLASS ? CharDraw::SPECIAL_COSMETIC_MODE_NONE : CharDraw::SPECIAL_COSMETIC_MODE_HIDE_HELM;
        // Cloth and robe meshes project into the preview's target; the cloth
        // hangs on the preview's own clock.
        CharCapeVertexBufferDraw::SetProjection({280, 320});
        CharRobeVertexBufferDraw::SetProjection({280, 320});
        createChar.draw.UpdateCloth(createChar.loc.Y, GameClock::frameTime);
        SpriteTools::BeginAlpha();
        MenuCharDraw::Draw(createChar, Vector2{150 + 20 * k, 280 + 120 * k}, kPreviewScale + k);
        SpriteTools::End();
        // Both projections must go back to the screen size, or capes and robes drawn afterwards
        // would be laid out as if for the small picture.
        CharCapeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
        CharRobeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
    }
    // Ends drawing into the texture; what follows goes to the screen again.
    device->SetRenderTarget(nullptr);
}

// Maps a kit cell to the item it shows: 0 to 3 are helm, armour, gloves and boots, 4 and 5 the
// first weapon set, 6 and 7 the second, and from 8 on the consumables. Null means an empty cell,
// which is also the answer when the catalog is not loaded.
const LootDef* CreateCharacter::KitItem(int i) const {
    const LootCatalog* cat = Catalogs::lootCatalog;
    if (!cat || i < 0 || i >= KIT_CELLS) return nullptr;
    // A negative catalog index marks an empty equipment slot and must not reach the catalog.
    auto get = [&](const CharEquipment::EquippedLoot& s, int category) {
        return s.catalogIdx >= 0 ? cat->GetLoot(category, s.catalogIdx) : nullptr;
    };
    // One off-hand slot serves several catalogs, and the index alone does not say which. The
    // lambda finds out from the index range first and then from the weapon in the main hand.
    auto offhand = [&](int set) -> const LootDef* {
        // Indexes from LOADOUT_OFFHAND_WEAP_IDX up mean a second weapon: that base plus 3 is
        // weapon 3. This is tested first because such an index would be out of place in the other
        // catalogs.
        const CharEquipment::EquippedLoot& s = preview.loadout[size_t(set)][CharEquipment::LOADOUT_SHIELD];
        if (s.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
            return cat->GetLoot(LootCatalog::CATEGORY_WEAPON, s.catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX);
        const LootDef* main = get(preview.loadout[size_t(set)][CharEquipment::LOADOUT_WEAPON], LootCatalog::CATEGORY_WEAPON);
        const int t = main ? main->type : -1;
        // With a bow, crossbow or flintlock in the main hand the off-hand index points into the
        // consumables, and with a staff into the magic items. Anything else, an empty main hand
        // included, is read as a shield.
        if (t == LootDef::WEAP_TYPE_BOW || t == LootDef::WEAP_TYPE_CROSSBOW || t == LootDef::WEAP_TYPE_FLINTLOCK)
            return get(s, LootCatalog::CATEGORY_CONSUMABLE);
        if (t == LootDef::WEAP_TYPE_STAFF) return get(s, LootCatalog::CATEGORY_MAGIC);
        const LootDef* shield = get(s, LootCatalog::CATEGORY_SHIELD);
        // This shield type is left out, so the cell looks empty.
        return shield && shield->type == LootDef::SHIELD_TYPE_1H_HACK ? nullptr : shield;
    };
    switch (i) {
        case 0: return get(preview.helm, LootCatalog::CATEGORY_ARMOR);
        case 1: return get(preview.armor, LootCatalog::CATEGORY_ARMOR);
        case 2: return get(preview.gloves, LootCatalog::CATEGORY_ARMOR);
        case 3: return get(preview.boots, LootCatalog::CATEGORY_ARMOR);
        case 4: return get(preview.loadout[0][CharEquipment::LOADOUT_WEAPON], LootCatalog::CATEGORY_WEAPON);
        case 5: return offhand(0);
        case 6: {
            // When both sets use the same weapon it is shown once, in cell 4, and cell 6 stays
            // empty. The off-hand cell of the second set is still filled by its own rule.
            const auto& m1 = preview.loadout[1][CharEquipment::LOADOUT_WEAPON];
            return m1.catalogIdx == preview.loadout[0][CharEquipment::LOADOUT_WEAPON].catalogIdx
                       ? nullptr
                       : get(m1, LootCatalog::CATEGORY_WEAPON);
        }
        case 7: return offhand(1);
        default: return get(preview.consumable[size_t(i - 8)], LootCatalog::CATEGORY_CONSUMABLE);
    }
}

// The panel is centred, so on a 1280 by 720 screen it starts at (160, 110). The challenge list
// takes its position from here too and moves along with it.
Rectangle CreateCharacter::PanelRect() {
    const Vector2 c = Centre();
    return Rectangle{int(c.X - 480), int(c.Y - 250), 960, 500};
}

// Draws the whole creation panel and also handles the mouse on its value lines. It keeps drawing
// behind pickers and confirms, dimmed and without reacting to the mouse.
void CreateCharacter::SelectedDraw(Player* p, float a, float, Rectangle) {
    if (!Text::loaded) return;
    const Rectangle panel = Panel();
    const bool pickerShows = mgr->curLev != MenuMgr::LEVEL_CREATE_CHARACTER;
    InterfaceRender::DrawRect(panel, 0.8f * a, InterfaceRender::RECT_SOLID);
    const float left = float(panel.X), top = float(panel.Y);
    if (charTarg) SpriteTools::sprite->Draw(charTarg, Rectangle{int(left + 400), int(top + 83), 280, 324}, Color{1, 1, 1, a});
    // The lines up to supplies share one layout of label and value box; the remaining two are
    // drawn on their own further down.
    for (int i = 0; i <= SUPPLIES; i++) {
        const float y = top + 100 + LINE * i;
        float b = 1;
        // The dimming factors multiply: a hair colour line without hair is at 0.5, and at 0.3
        // while another screen is open over the panel.
        if ((i == HAIR_COLOR && startingHair == 0) || (i == BEARD_COLOR && startingBeard == 0)) b = 0.5f;
        if (pickerShows) b *= 0.6f;
        const float hi = 0.5f + 0.6f * item[i].sel;
        DrawLabel(item[i].Text(0), Vector2{left + 20, y}, a, 0.55f, Text::ALIGN_LEFT, Color{b * hi, b * hi, b * hi, 1}, 158);
        const Rectangle box{int(left + 186), int(y - 18), 200, 36};
        InterfaceRender::DrawRect(box, a * (0.4f + 0.4f * item[i].sel), InterfaceRender::RECT_PLAIN);
        DrawLabel(LineValue(i), Vector2{left + 190, y}, a, 0.55f, Text::ALIGN_LEFT, Color{b, b, b, 1}, 184);
        if (p && !pickerShows && mgr->transMode == MenuMgr::TRANS_NONE &&
            MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), Rectangle{int(left + 16), int(y - 18), 380, 36})) {
            // Hovering moves the highlight at once. A click just queues an accept key, so no
            // screen is opened in the middle of drawing.
            selected = i;
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
    }
    const float vb = 0.5f + 0.6f * item[VENTURE_FORTH].sel;
    DrawLabel(item[VENTURE_FORTH].Text(0), Vector2{left + 200, top + 455}, a, 0.65f, Text::ALIGN_CENTER,
              Color{vb, vb, vb, 1});
    // The class kit in twelve cells beside the preview (under the challenge list while it shows).
    auto* chList = mgr->Get<SelectChallenge>(MenuMgr::LEVEL_CHALLENGE_OPTIONS);
    // Drops to 0 while the challenge list is the current screen, because the list covers the same
    // area; otherwise it equals a.
    const float kitA = std::max(0.0f, a - (chList && mgr->curLev == MenuMgr::LEVEL_CHALLENGE_OPTIONS ? a : 0.0f));
    // The class's two starting skills above the kit.
    const PortableClass& shownKit = ClassCatalog::startingClass[std::clamp(startingClass, 0, 7)];
    for (int i = 0; i < 2 && InterfaceRender::interfaceTex; i++) {
        const SkillNode* n = SkillTree::GetNode(shownKit.startingSkill[i]);
        // A starting skill without a node or without a picture leaves its place free; the other
        // one does not move up.
        if (!n || n->img <= -1) continue;
        const Rectangle src = SkillTreeDraw::GetSkillRect(n->img);
        SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, Vector2{left + 719 + 62.f * i, top + 114}, &src,
                                  Color{kitA, kitA, kitA, kitA}, 0, Vector2{64, 64}, 0.45f);
    }
    for (int i = 0; i < KIT_CELLS; i++) {
        // Four cells to a row, 62 px apart across and 64 px down. Cell 5 is column 1 of row 1, at
        // (left + 750, top + 211).
        const Vector2 at{left + 688 + 62.f * (i % 4), top + 147 + 64.f * (i / 4)};
        InterfaceRender::DrawRect(Rectangle{int(at.X), int(at.Y), 64, 64}, 0.5f * kitA, InterfaceRender::RECT_SOLID);
        // Cells from 8 on, the consumables, are drawn at half strength to set them apart from worn
        // gear and weapons.
        if (const LootDef* d = KitItem(i))
            InterfaceRender::DrawItem(at + Vector2{32, 32}, d, i >= 8 ? 0.5f * kitA : kitA, 0.4f,
                                      PlayerMgr::CanEquip(p, d), false, 1);
    }
    // The challenges box.
    auto* ch = mgr->Get<SelectChallenge>(MenuMgr::LEVEL_CHALLENGE_OPTIONS);
    const Rectangle chBox{int(left + 688), int(top + 350), 252, 112};
    InterfaceRender::DrawRect(chBox, a * (0.4f + 0.4f * item[CHALLENGES].sel), InterfaceRender::RECT_PLAIN);
    // One active challenge in any category is enough to turn the summary yellow; with none it
    // stays grey.
    bool any = false;
    if (p)
        for (int c = 0; c < PlayerChallenges::TOTAL_CATEGORIES; c++) any = any || p->challenge.Active(c) > -1;
    const Color chCol = any ? Color{1, 1, 0.5f, 1} : Color{0.6f, 0.6f, 0.6f, 1};
    // The heading gives way when the summary fills its three lines, the most that BuildSummary
    // leaves.
    if (!ch || ch->summary.size() < 3) DrawLabel(item[CHALLENGES].Text(0), Vector2{left + 700, top + 370}, a, 0.55f);
    if (ch)
        for (size_t i = 0; i < ch->summary.size(); i++)
            DrawLabel(ch->summary[i], Vector2{left + 700, top + 400 + 30.f * i}, a, 0.5f, Text::ALIGN_LEFT, chCol);
}

// Pickers.

Picker::Picker(int CreateCharacter::*c) : choice(c) {
    hijackDraw = true;
    showParent = MenuMgr::LEVEL_CREATE_CHARACTER;
}

CreateCharacter* Picker::Creation() { return mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER); }

// Makes one entry per choice and does nothing while the count is right, so it can be called on
// each frame. The texts stay empty because drawing asks EntryText for them.
void Picker::EnsureItems() {
    if (int(item.size()) == Count()) return;
    item.clear();
    for (int i = 0; i < Count(); i++) item.emplace_back(i, std::string());
}

// Shows the highlighted entry on the hero at once. choice is a pointer to the CreateCharacter
// field this picker edits, which lets a single class serve hair, skin, class and the rest.
void Picker::SelectedUpdate(Player* p) {
    EnsureItems();
    MenuLevel::SelectedUpdate(p);
    CreateCharacter* cc = Creation();
    // Nothing is written during a transition. After Cancel has restored the old value, the
    // highlight still stands on the rejected entry and would otherwise be written back while the
    // screen closes.
    if (mgr->transMode == MenuMgr::TRANS_NONE && ValidSelection()) {
        // The comparison has to come before the assignment; afterwards the two would be equal and
        // a new class would never dress the hero.
        if (cc->*choice != selected) cc->needsEquipmentUpdate = true;
        cc->*choice = selected;
    }
    // The creation screen is not the current one now, so its update, which rebuilds the preview,
    // is run from here.
    cc->SelectedUpdate(p);
}

// The highlighted value is already in the choice, so accepting merely saves the copy.
void Picker::Select(Player*, int) {
    Creation()->ConfirmChange();
    mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
}

// Returns all choices to the state OpenLine saved when it opened this picker.
void Picker::Cancel(Player*, int) {
    Creation()->CancelChange();
    mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
}

// Draws one 64 px cell as a small head: the faint skin first, then the hair, beard or eyes this
// entry would give. Colour entries add a swatch in the lower right corner.
void Picker::DrawGridCell(Rectangle cell, int i, float a) const {
    const CreateCharacter* cc = Creation();
    if (!cc) return;
    const Vector2 centre{cell.X + 32.f, cell.Y + 32.f};
    const bool hairColour = choice == &CreateCharacter::startingHairColor;
    const bool beardColour = choice == &CreateCharacter::startingBeardColor;
    const bool eyes = choice == &CreateCharacter::startingEyes;
    // The current skin's head at quarter alpha, and over it what the entry changes.
    const Skin& skin = SkinCatalog::skin[size_t(std::clamp(cc->startingSkin, 0, SkinCatalog::SKIN_TOTAL_SKINS - 1))];
    const int bodyClass = std::clamp(cc->startingSkinClass, 0, 1);
    CharDrawCosmetics::DrawCell(Textures::Get(skin.skinTextureIdx[size_t(bodyClass)]), GRID_HEAD_CELL, centre,
                                {0.5f, 0.5f}, 0, Color{1, 1, 1, 0.25f * a}, false);
    // Draws the first cell in the sheet that exists and has flags 0, then stops, so one piece is
    // laid over the head. A sheet that is not available leaves the bare head.
    auto overlay = [&](int texIdx, Color tint) {
        XTexture* sheet = Textures::Get(texIdx);
        if (!sheet) return;
        for (int k = 0; k < sheet->CellCount(); k++)
            if (sheet->HasCell(k) && sheet->cell[size_t(k)].flags == 0) {   // the cells worn on the head
                CharDrawCosmetics::DrawCell(sheet, k, centre, {0.5f, 0.5f}, 0, Color{tint.R, tint.G, tint.B, a}, false);
                break;
            }
    };
    auto hairIdx = [](int h) { return std::clamp(h, 0, HairCatalog::TOTAL_HAIR - 1); };
    auto beardIdx = [](int b) { return std::clamp(b, 0, BeardCatalog::TOTAL_BEARDS - 1); };
    auto colour = [](int c) { return HairCatalog::hairColor[size_t(std::clamp(c, 0, HairCatalog::TOTAL_HAIR_COLOR - 1))].color; };
    Color swatch{};
    bool hasSwatch = false;
    // Entry 0 adds nothing, so the cell shows just the faint head. The other styles are tinted
    // with the colour chosen at the moment, to look as they would on the hero.
    if (choice == &CreateCharacter::startingHair && i > 0) {
        overlay(HairCatalog::hairType[size_t(hairIdx(i))].textureIdx, colour(cc->startingHairColor));
    } else if (choice == &CreateCharacter::startingBeard && i > 0) {
        overlay(BeardCatalog::beardType[size_t(beardIdx(i))].textureIdx, colour(cc->startingBeardColor));
    } else if (hairColour || beardColour) {
        swatch = colour(i);
        hasSwatch = true;
        // In a colour picker the roles are swapped: the style worn now is drawn in the entry's
        // colour. Without hair or beard only the swatch tells the colours apart.
        const int cur = hairColour ? hairIdx(cc->startingHair) : beardIdx(cc->startingBeard);
        if (cur > 0)
            overlay(hairColour ? HairCatalog::hairType[size_t(cur)].textureIdx : BeardCatalog::beardType[size_t(cur)].textureIdx,
                    swatch);
    } else if (eyes) {
        swatch = EyeCatalog::eyeColor[size_t(std::clamp(i, 0, EyeCatalog::TOTAL_EYES - 1))].color;
        hasSwatch = true;
        CharDrawCosmetics::DrawCell(Textures::Get(skin.eyeTextureIdx[size_t(bodyClass)]), GRID_EYE_CELL, centre,
                                    {0.5f, 0.5f}, 0, Color{swatch.R, swatch.G, swatch.B, a}, false);
    }
    if (hasSwatch)
        InterfaceRender::DrawBar(Vector2{cell.X + 48.f, cell.Y + 48.f}, Vector2{12, 12},
                                 Color{swatch.R, swatch.G, swatch.B, a});
}

// Draws the entries as a grid with pictures or as a list with texts, and turns mouse hits into
// highlight, accept or cancel. The items are ensured first because drawing may come before the
// first update.
void Picker::SelectedDraw(Player* p, float a, float, Rectangle) {
    if (!Text::loaded) return;
    EnsureItems();
    const Vector2 c = Centre();
    const bool grid = gridButtons;
    const int n = int(item.size());
    bool hit = false;
    // A list opens over the creation lines: it stands on a panel of its own
    // that hides them.
    if (!grid && n > 0)
        InterfaceRender::DrawPanel(Rectangle{int(c.X - 288), int(c.Y + firstY), 200, 36 * n}, a);
    if (grid && n > 0) {
        // Rounds up so that a partly filled last row gets its background too: with 8 entries to a
        // line, 17 entries would need (17 + 7) / 8 = 3 rows.
        const int rows = (n + GRID_ITEMS_PER_LINE - 1) / GRID_ITEMS_PER_LINE;
        InterfaceRender::DrawPanel(Rectangle{int(c.X - 440), int(c.Y - 168), 64 * GRID_ITEMS_PER_LINE, 64 * rows}, a);
    }
    for (int i = 0; i < n; i++) {
        Rectangle cell;
        if (grid) {
            // The same origin and 64 px step as the backing panel above; change them together or
            // the cells slide off it.
            cell = Rectangle{int(c.X - 440 + 64 * (i % GRID_ITEMS_PER_LINE)), int(c.Y - 168 + 64 * (i / GRID_ITEMS_PER_LINE)), 64, 64};
        } else {
            cell = Rectangle{int(c.X - 288), int(c.Y + firstY + 36 * i), 200, 36};
        }
        InterfaceRender::DrawRect(cell, a * (0.5f + 0.5f * item[i].sel), i == selected ? InterfaceRender::RECT_PLAIN
                                                                                       : InterfaceRender::RECT_SOLID);
        std::string s = EntryText(i);
        if (grid) {
            DrawGridCell(cell, i, a);
        } else {
            DrawLabel(s, Vector2{cell.X + 4.f, cell.Y + 17.f}, a, 0.55f, Text::ALIGN_LEFT, Color{1, 1, 1, 1}, 192);
        }
        if (p && mgr->transMode == MenuMgr::TRANS_NONE && MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), cell)) {
            // Remembered for the test after the loop, so that a click on an entry does not count
            // as a click beside the list.
            hit = true;
            if (selected != i) Creation()->needsEquipmentUpdate = true;
            selected = i;
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
    }
    // Grid cells carry pictures without names, so the name of the highlighted entry stands above
    // the grid.
    if (grid && ValidSelection()) DrawLabel(EntryText(selected), Vector2{c.X - 440, c.Y - 198}, a, 0.6f);
    // A click outside all entries closes the picker like Cancel. It counts only when no transition
    // runs and the creation screen itself is not current, so a click on the bare panel is not
    // taken for one.
    if (p && !hit && mgr->transMode == MenuMgr::TRANS_NONE && mgr->curLev != MenuMgr::LEVEL_CREATE_CHARACTER &&
        MouseMgr::IsClick(PlayerMgr::OwnsMouse(p)))
        p->keyQueueCancel = true;
}

// firstY is the top of the first row, measured from the middle of the screen; the list grows
// downward from there in steps of 36 px.
SelectClass::SelectClass() : Picker(&CreateCharacter::startingClass) { firstY = -35; }
std::string SelectClass::EntryText(int i) const { return ClassCatalog::startingClass[i].name; }
int SelectClass::Count() const { return ClassCatalog::TOTAL_STARTING_CLASSES; }

SelectSkinClass::SelectSkinClass() : Picker(&CreateCharacter::startingSkinClass) { firstY = -134; }
std::string SelectSkinClass::EntryText(int i) const { return SkinCatalog::skinClasses[i]; }
int SelectSkinClass::Count() const { return SkinCatalog::SKIN_TOTAL_CLASSES; }

SelectSupplies::SelectSupplies() : Picker(&CreateCharacter::startingSupplies) {
    // Keeps the lower end of the list 166 px below the middle, whatever the number of entries.
    // Five entries would start at 166 - 180 = -14.
    firstY = 166 - 36 * SuppliesCatalog::TOTAL_SUPPLIES;
}
std::string SelectSupplies::EntryText(int i) const { return SuppliesCatalog::supplies[i].name; }
int SelectSupplies::Count() const { return SuppliesCatalog::TOTAL_SUPPLIES; }

SelectHair::SelectHair() : Picker(&CreateCharacter::startingHair) { gridButtons = true; }
std::string SelectHair::EntryText(int i) const { return HairCatalog::hairType[i].name; }
int SelectHair::Count() const { return HairCatalog::TOTAL_HAIR; }

SelectHairColor::SelectHairColor() : Picker(&CreateCharacter::startingHairColor) { gridButtons = true; }
std::string SelectHairColor::EntryText(int i) const { return HairCatalog::hairColor[i].name; }
int SelectHairColor::Count() const { return HairCatalog::TOTAL_HAIR_COLOR; }

SelectBeard::SelectBeard() : Picker(&CreateCharacter::startingBeard) { gridButtons = true; }
std::string SelectBeard::EntryText(int i) const { return BeardCatalog::beardType[i].name; }
int SelectBeard::Count() const { return BeardCatalog::TOTAL_BEARDS; }

// Uses the hair colour table for names and count, in line with LineValue and DrawGridCell.
SelectBeardColor::SelectBeardColor() : Picker(&CreateCharacter::startingBeardColor) { gridButtons = true; }
std::string SelectBeardColor::EntryText(int i) const { return HairCatalog::hairColor[i].name; }
int SelectBeardColor::Count() const { return HairCatalog::TOTAL_HAIR_COLOR; }

SelectEyeColor::SelectEyeColor() : Picker(&CreateCharacter::startingEyes) { gridButtons = true; }
std::string SelectEyeColor::EntryText(int i) const { return EyeCatalog::eyeColor[i].name; }
int SelectEyeColor::Count() const { return EyeCatalog::TOTAL_EYES; }

// Starts on the skin that CreateCharacter::Init picks; OpenLine sets the highlight again on each
// opening.
SelectSkin::SelectSkin() : Picker(&CreateCharacter::startingSkin) { selected = 5; }
std::string SelectSkin::EntryText(int i) const { return SkinCatalog::skin[i].skinName; }
int SelectSkin::Count() const { return SkinCatalog::SKIN_TOTAL_SKINS; }

// Finds the skin to move to on the map when the stick points along (x, y). Direction and distance
// both count, and the start is returned when nothing lies that way, when the stick is at rest or
// when from is out of range.
int SelectSkin::Step(int from, float x, float y) {
    if (from < 0 || from >= SkinCatalog::SKIN_TOTAL_SKINS || (x == 0 && y == 0)) return from;
    const float a = Trig::GetAngle(Vector2{0, 0}, Vector2{-x, y});
    const Vector2 at = SkinCatalog::skin[from].mapVec;
    int best = from;
    float bestScore = 0;
    for (int i = 0; i < SkinCatalog::SKIN_TOTAL_SKINS; i++) {
        if (i == from) continue;
        const Vector2 v = SkinCatalog::skin[i].mapVec;
        const float b = Trig::GetAngle(v, at);
        // Brought into the range -PI to PI, because angles on both sides of the wrap are close
        // together: a difference of 6.0 becomes about -0.28 and still counts as nearly straight
        // ahead.
        float d = a - b;
        while (d > Trig::PI) d -= Trig::TWO_PI;
        while (d < -Trig::PI) d += Trig::TWO_PI;
        // Skins one radian (about 57 degrees) or more off the stick's direction are not
        // considered.
        if (std::fabs(d) >= 1) continue;
        // One radian off weighs as much as 80 units of distance. A skin straight ahead at 100
        // scores 100, while one half a radian off at 40 scores 80 and wins.
        const float score = std::fabs(d) * 80 + Trig::GetDist(v, at);
        // best == from means no candidate so far, which lets the first one in although bestScore
        // is still 0.
        if (best == from || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void SelectSkin::SelectedUpdate(Player* p) {
    if (p != nullptr && mgr->transMode == MenuMgr::TRANS_NONE) {
        float x = p->keyLAnalog.X, y = p->keyLAnalog.Y;
        // The direction keys stand in only while the stick is at rest. Up is positive y, the sense
        // Step expects.
        if (x == 0 && y == 0) {
            if (p->keyLeft) x = -1;
            if (p->keyRight) x = 1;
            if (p->keyUp) y = 1;
            if (p->keyDown) y = -1;
        }
        if (x != 0 || y != 0) {
            MenuMgr::PlaySelect();
            const int next = Step(selected, x, y);
            if (next != selected) Creation()->needsEquipmentUpdate = true;
            selected = next;
        }
    }
    // Runs after the step, so the new skin reaches the choice and the preview in the same frame.
    Picker::SelectedUpdate(p);
}

// Name entry.

namespace {
// Backspace takes the last code point, never half of one.
void EraseLast(std::string& name, bool& offered) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are stepped over back to the lead byte.
    // For a two-byte letter end goes from 2 to 1, and erase(0) removes both bytes. An empty name
    // stays as it is.
    size_t end = name.size();
    while (end > 0 && (static_cast<unsigned char>(name[end - 1]) & 0xC0) == 0x80) end--;
    if (end > 0) name.erase(end - 1);
    // Editing the offered name accepts it, so the next letter is added and does not replace it.
    offered = false;
}

// Shift and the layout are already in the text: a shifted quote or minus
// types another character, which the name does not take.
bool NameChar(char ch) {
    // Plain ASCII letters, apostrophe, minus and space are taken. Bytes of a multi-byte character
    // all fail, so none of it gets into the name.
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    return letter || ch == '\'' || ch == '-' || ch == ' ';
}

void Append(std::string& name, bool& offered, char ch) {
    if (!NameChar(ch)) return;
    // The first accepted letter replaces an offered name. The refusal test comes earlier, so a
    // digit does not wipe it, and the length test later, so even a name at the limit can be typed
    // over.
    if (offered) name.clear();
    offered = false;
    // The limit counts code points, not bytes.
    if (Utf8::Length(name) < CreateCharacter::NAME_LIMIT) name += ch;
}

// What may wait for the field: more than a name's worth of edits is a held
// key or a stall, and the oldest are let go.
constexpr size_t WAITING_LIMIT = 64;
}  // namespace

void NameCharacter::UpdateName(std::string& name, const std::string& typed, const KeyboardState& ks,
                               const KeyboardState& pks, bool& enter) {
    // Without an offer typing always adds to the name.
    bool offered = false;
    UpdateName(name, offered, typed, ks, pks, enter);
}

// Applies one frame of input to the name. A key counts when it is down now and was not in pks, so
// a held Backspace removes one letter. Backspace acts before the typed text of the same frame.
void NameCharacter::UpdateName(std::string& name, bool& offered, const std::string& typed, const KeyboardState& ks,
                               const KeyboardState& pks, bool& enter) {
    enter = false;
    for (Keys k : ks.GetPressedKeys()) {
        if (pks.IsKeyDown(k)) continue;
        if (k == Keys::Back) {
            EraseLast(name, offered);
        } else if (k == Keys::Enter) {
            // Enter ends the frame's input: text typed in this same frame is not taken.
            enter = true;
            return;
        }
    }
    for (char ch : typed) Append(name, offered, ch);
}

void NameCharacter::UpdateName(Player* p, const KeyboardState& ks, const KeyboardState& pks, bool selectedField,
                               bool initialNameScreen) {
    if (p == nullptr || !selectedField) return;
    CreateCharacter* cc = p->menuMgr.Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    bool enter = false;
    // Edited as a copy, so SetName runs only when the name has really changed.
    std::string n = cc->name;
    UpdateName(n, cc->nameOffered, InputState::typed, ks, pks, enter);
    if (n != cc->name) cc->SetName(n);
    // In the picker Enter closes the field and returns to the panel. On the first name screen it
    // is ignored here, and Select moves the highlight on to accept.
    if (enter && !initialNameScreen && p->menuMgr.transMode == MenuMgr::TRANS_NONE) {
        MenuMgr::PlayConfirm();
        p->menuMgr.DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
    }
}

// Replays the waiting input in order, with a newline for Enter and a backspace character for
// Backspace. It stops at the first Enter and returns true. The queue itself is unchanged, so
// drawing can run this on copies and SelectedUpdate on the real name.
bool NameCharacter::ApplyWaiting(std::string& name, bool& offered) const {
    for (char ch : waiting) {
        if (ch == '\n') return true;
        if (ch == '\b') EraseLast(name, offered);
        else Append(name, offered, ch);
    }
    return false;
}

void NameCharacter::Open(Player*) {
    selected = FIELD;
    waiting.clear();
    // The key that chose New game may still be down: it is no press here.
    pks = Keyboard::GetState();
    // Marks the present name as a suggestion: the first letter typed replaces it, while a
    // Backspace keeps it for editing.
    if (auto* cc = mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)) cc->nameOffered = true;
}

// Collects typing while the prompt is still opening, when SelectedUpdate does not take any.
// Without it the first letters of a quick typist would be lost.
void NameCharacter::Update(Player* p, int ID) {
    MenuMgr* m = mgr;
    // Opening covers both halves of the transition: the previous screen fading out toward this
    // one, and this one already current but not yet settled.
    const bool opening = m->curLev == ID ? m->transMode != MenuMgr::TRANS_NONE
                                         : m->transMode == MenuMgr::TRANS_OUT && m->transLevel == ID;
    if (opening && p != nullptr && selected == FIELD && GSM::activeFocus) {
        const KeyboardState ks = Keyboard::GetState();
        for (Keys k : ks.GetPressedKeys()) {
            if (pks.IsKeyDown(k)) continue;
            // Enter and Backspace go in ahead of the frame's letters, the same order UpdateName
            // uses, so waiting input gives the same name as live input.
            if (k == Keys::Back) waiting += '\b';
            if (k == Keys::Enter) waiting += '\n';
        }
        for (char ch : InputState::typed)
            if (NameChar(ch)) waiting += ch;
        // Drops from the front: with 70 entries waiting, the first 6 go.
        if (waiting.size() > WAITING_LIMIT) waiting.erase(0, waiting.size() - WAITING_LIMIT);
        // Moves the comparison on, so a key pressed during the opening is not seen as a new press
        // once the field is live.
        pks = ks;
    }
    MenuLevel::Update(p, ID);
}

NameCharacter::NameCharacter() {
    hijackDraw = true;
    horizontalButtons = true;
    // The field's entry has no text because SelectedDraw writes the name there. The items must
    // stay in the order field, accept, cancel, since they are indexed by those constants.
    item.emplace_back(FIELD, std::string());
    AddItem(LocStrings::STR_ACCEPT);
    AddItem(LocStrings::STR_CANCEL);
}

void NameCharacter::SelectedUpdate(Player* p) {
    const KeyboardState ks = Keyboard::GetState();
    if (p != nullptr && mgr->transMode == MenuMgr::TRANS_NONE) {
        if (p->ID == GSM::mainPlayerIdx && (p->keyUp || p->keyDown)) {
            // Up and down switch between the field and accept; from cancel either one leads back
            // to the field. The keys are cleared afterwards so that nothing later in the frame
            // moves the highlight again.
            selected = selected == FIELD ? ACCEPT : FIELD;
            MenuMgr::PlaySelect();
            p->keyUp = p->keyDown = false;
        }
        // Waiting input goes in before this frame's typing, which keeps the letters in the order
        // they were pressed.
        if (GSM::activeFocus && selected == FIELD && !waiting.empty()) {
            // What came while the prompt opened, in order; Enter among it
            // moves on to accept as it would have on the field.
            CreateCharacter* cc = mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
            std::string n = cc->name;
            if (ApplyWaiting(n, cc->nameOffered)) selected = ACCEPT;
            if (n != cc->name) cc->SetName(n);
        }
        // Emptied even when it was not applied, so old typing cannot turn up later when the field
        // is chosen again.
        waiting.clear();
        // The highlight is read after the waiting input was applied: if an Enter moved it to
        // accept, this frame's typing is no longer taken.
        if (GSM::activeFocus) UpdateName(p, ks, pks, selected == FIELD, true);
    }
    // Updated without focus as well, so a key held while the window regains it is not a new press.
    pks = ks;
}

void NameCharacter::Select(Player* p, int) {
    switch (selected) {
        case FIELD:
            selected = ACCEPT;
            break;
        case ACCEPT:
            // Resets the looks and challenges before the panel opens; the name just entered is
            // kept.
            mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->Init(p);
            mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
            break;
        default:
            mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN);
            break;
    }
}

void NameCharacter::Cancel(Player*, int) {
    // The first cancel just moves the highlight to the cancel button, and a second one leaves for
    // the main menu.
    if (selected != CANCEL) selected = CANCEL;
    else mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN);
}

void NameCharacter::SelectedDraw(Player* p, float a, float, Rectangle) {
    if (!Text::loaded) return;
    const Vector2 c = Centre();
    const Rectangle panel{int(c.X - 200), int(c.Y - 100), 400, 200};
    InterfaceRender::DrawRect(panel, a, InterfaceRender::RECT_SOLID);
    DrawLabel(LocStrings::GetLocString(LocStrings::STR_WHAT_IS_YOUR_NAME), Vector2{c.X, panel.Y + 40.f}, a, 0.6f, Text::ALIGN_CENTER);
    const Rectangle field{int(c.X - 100), panel.Y + 78 - 18, 200, 36};
    InterfaceRender::DrawRect(field, a * (0.4f + 0.5f * item[FIELD].sel), InterfaceRender::RECT_PLAIN);
    // What waits for the field shows in it already, as it will be taken.
    const CreateCharacter* cc = mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    // Works on copies, so showing the waiting letters neither changes the name nor uses up the
    // offer.
    std::string name = cc->name;
    bool offered = cc->nameOffered;
    ApplyWaiting(name, offered);
    // The underscore shows that the field takes input; it goes away at the length limit, where
    // further letters are refused.
    DrawLabel(name + (selected == FIELD && Utf8::Length(name) < CreateCharacter::NAME_LIMIT ? "_" : ""),
              Vector2{c.X - 92, panel.Y + 78.f}, a, 0.55f, Text::ALIGN_LEFT, Color{1, 1, 1, 1}, 184);
    for (int i = ACCEPT; i <= CANCEL; i++) {
        const float b = 0.5f + 0.6f * item[i].sel;
        // The buttons stand at one and two thirds of the 400 px panel, about 133 and 267 px from
        // its left edge.
        const Vector2 at{panel.X + panel.Width * i / 3.f, panel.Y + 142.f};
        DrawLabel(item[i].Text(0), at, a, 0.55f, Text::ALIGN_CENTER, Color{b, b, b, 1});
        if (p && mgr->transMode == MenuMgr::TRANS_NONE &&
            MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), Rectangle{int(at.X - 60), int(at.Y - 18), 120, 36})) {
            selected = i;
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
    }
    // The field needs a click, while the buttons react to hovering, so moving the mouse across it
    // does not take the highlight off a button.
    if (p && MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), field) && MouseMgr::IsClick(PlayerMgr::OwnsMouse(p)))
        selected = FIELD;
}

SelectName::SelectName() {
    hijackDraw = true;
    showParent = MenuMgr::LEVEL_CREATE_CHARACTER;
}

// The field is always active here, and Enter returns to the panel. pks is updated even without
// focus, so a key held meanwhile does not count as new.
void SelectName::SelectedUpdate(Player* p) {
    MenuLevel::SelectedUpdate(p);
    const KeyboardState ks = Keyboard::GetState();
    if (p != nullptr && GSM::activeFocus) NameCharacter::UpdateName(p, ks, pks, true, false);
    pks = ks;
}

// Name edits take effect as they are typed, so Select and Cancel both just go back and neither
// undoes them.
void SelectName::Select(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER); }
void SelectName::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER); }

void SelectName::SelectedDraw(Player*, float a, float, Rectangle) {
    if (!Text::loaded) return;
    const Vector2 c = Centre();
    const Rectangle panel{int(c.X - 288), int(c.Y - 167), 240, 60};
    InterfaceRender::DrawRect(panel, a, InterfaceRender::RECT_PLAIN);
    const std::string& name = mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->name;
    // The underscore also disappears once the text grows to 180 units wide, to keep it inside the
    // 240 px panel.
    const bool cursor = Utf8::Length(name) < CreateCharacter::NAME_LIMIT &&
                        Text::GetStringSpace(name, 0.44f, 0, Text::REPLACE_ICONS_NONE) < 180;
    DrawLabel(name + (cursor ? "_" : ""), Vector2{panel.X + 20.f, panel.Y + 30.f}, a, 0.55f);
}

// The confirms.

namespace {
// The setup shared by both confirms. Yes has to be added before No, because their Select methods
// compare the highlight with the YES constant.
void YesNoItems(MenuLevel& l) {
    l.hijackDraw = true;
    l.horizontalButtons = true;
    l.showParent = MenuMgr::LEVEL_CREATE_CHARACTER;
    // Set as one char: gcc 12 at -O2 warns falsely (-Wrestrict) on the copy
    // of a one-letter literal here.
    l.titleSuffix = '?';
    l.AddItem(LocStrings::STR_YES);
    l.AddItem(LocStrings::STR_NO);
}
}  // namespace

VentureForth::VentureForth() {
    YesNoItems(*this);
    titleId = LocStrings::STR_VENTURE_FORTH;
}

void VentureForth::Select(Player*, int) {
    // Yes leaves the menus through the new-game transition; No returns to the panel with all
    // choices intact.
    if (selected == YES) mgr->DoSpecialTrans(MenuMgr::SPECIAL_NEW_GAME);
    else mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
}
void VentureForth::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER); }
void VentureForth::SelectedDraw(Player*, float a, float, Rectangle) { DrawYesNo(*this, a); }

CancelCreate::CancelCreate() {
    YesNoItems(*this);
    titleId = LocStrings::STR_CANCEL_CREATION;
}

void CancelCreate::Select(Player*, int) {
    // Yes drops the creation and goes to the main menu. The choices are not cleared here;
    // CreateCharacter::Init sets its defaults when the next name is accepted.
    mgr->DoLevelTrans(selected == YES ? MenuMgr::LEVEL_MAIN : MenuMgr::LEVEL_CREATE_CHARACTER);
}
void CancelCreate::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER); }
void CancelCreate::SelectedDraw(Player*, float a, float, Rectangle) { DrawYesNo(*this, a); }

// Challenges.

SelectChallenge::SelectChallenge() {
    hijackDraw = true;
    showParent = MenuMgr::LEVEL_CREATE_CHARACTER;
    titleId = LocStrings::STR_CHG_CHALLENGE;
}

// Flattens the player's challenge categories into one list. itemCat and itemChallenge run parallel
// to item: if category 0 has two challenges and category 1 has three, entry 3 is challenge 1 of
// category 1. Without a player the list stays empty.
void SelectChallenge::Init(Player* p) {
    item.clear();
    itemCat.clear();
    itemChallenge.clear();
    if (p == nullptr) return;
    for (int c = 0; c < PlayerChallenges::TOTAL_CATEGORIES; c++) {
        const auto& cat = *p->challenge.category[c];
        for (size_t i = 0; i < cat.itemStr.size(); i++) {
            item.emplace_back(int(item.size()), cat.itemStr[i]);
            itemCat.push_back(c);
            itemChallenge.push_back(int(i));
        }
    }
    BuildSummary(p);
}

// Builds the short text for the challenges box: the active challenge of each category, joined by
// slashes and wrapped to at most three lines. Categories without a valid pick are skipped, and
// with none at all the text for no challenge is used.
void SelectChallenge::BuildSummary(Player* p) {
    summary.clear();
    if (p == nullptr) return;
    std::string joined;
    for (int c = 0; c < PlayerChallenges::TOTAL_CATEGORIES; c++) {
        const auto& cat = *p->challenge.category[c];
        if (cat.activeChallenge < 0 || cat.activeChallenge >= int(cat.itemStr.size())) continue;
        if (!joined.empty()) joined += " / ";
        joined += cat.itemStr[cat.activeChallenge];
    }
    if (joined.empty()) joined = LocStrings::GetLocString(LocStrings::STR_CHG_NONE);
    summary = WordWrap::Wrap(joined, 20);
    if (summary.size() > 3) {
        summary.resize(3);
        // Shortened by code points, so a multi-byte letter is not cut in half. The last three give
        // way to the dots: "abcdefgh" becomes "abcde..."; a line under three is kept whole.
        std::u32string last = Utf8::Decode(summary[2]);
        if (last.size() >= 3) last.resize(last.size() - 3);
        summary[2] = Utf8::Encode(last) + "...";
    }
}

void SelectChallenge::Select(Player* p, int) {
    if (p == nullptr || !ValidSelection()) return;
    auto& cat = *p->challenge.category[itemCat[selected]];
    const int ch = itemChallenge[selected];
    // A category holds one active challenge. Picking the active one switches it off with -1, and
    // picking another in the same category replaces it. The list stays open for more picks.
    cat.activeChallenge = cat.activeChallenge == ch ? -1 : ch;
    MenuMgr::PlayConfirm();
    BuildSummary(p);
}

void SelectChallenge::Cancel(Player* p, int) {
    BuildSummary(p);
    // Challenge picks are kept, since they are on the player and not among the saved choices. The
    // looks do not change either, as OpenLine saved them when this screen opened.
    mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->CancelChange();
    mgr->DoLevelTrans(MenuMgr::LEVEL_CREATE_CHARACTER);
}

void SelectChallenge::SelectedDraw(Player* p, float a, float, Rectangle) {
    if (!Text::loaded || p == nullptr) return;
    const Rectangle panel = Panel();
    const float x = panel.X + 692.f;
    const float bottom = panel.Y + 350.f;
    // The list grows upward from a fixed lower edge that meets the top of the challenges box: four
    // entries start 350 - 144 = 206 px below the panel's top.
    const float top = bottom - 36.f * item.size();
    InterfaceRender::DrawRect(Rectangle{int(x), int(top), 246, int(36 * item.size())}, a, InterfaceRender::RECT_SOLID);
    for (size_t i = 0; i < item.size(); i++) {
        const float y = top + 36.f * i;
        // Read from the player on each draw, so the mark follows a pick at once.
        const bool on = p->challenge.Active(itemCat[i]) == itemChallenge[i];
        const float b = 0.5f + 0.6f * item[i].sel;
        InterfaceRender::DrawRect(Rectangle{int(x + 4), int(y + 2), 32, 32}, a, InterfaceRender::RECT_PLAIN);
        if (on) DrawLabel("x", Vector2{x + 20, y + 18}, a, 0.55f, Text::ALIGN_CENTER, Color{1, 1, 0.5f, 1});
        DrawLabel(item[i].Text(0), Vector2{x + 44, y + 18}, a, 0.45f, Text::ALIGN_LEFT, Color{b, b, b, 1}, 196);
        if (mgr->transMode == MenuMgr::TRANS_NONE &&
            MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), Rectangle{int(x), int(y), 246, 36})) {
            selected = int(i);
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
    }
}
