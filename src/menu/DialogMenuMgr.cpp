/*
 * Runs a player's in-world menu as a set of screens, of which curLev is the one that takes input.
 * A screen asks for a move through DoLevelTrans or DoSpecialTrans; DialogMenuMgr::Update advances
 * transFrame, switches curLev or closes the menu when a fade ends, and then updates the screens in
 * index order. There the current screen reads the player's keys, calls its own Select or Cancel,
 * and works out its alpha and its parent's from the shared transMode and transFrame. Drawing then
 * shows what has alpha above 0, the parent beneath its child.
 */
#include "menu/DialogMenuMgr.h"

#include <algorithm>

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/DropYouSure.h"
#include "menu/BuyYouSure.h"
#include "menu/AcceptLevel.h"
#include "menu/CleanseCorruption.h"
#include "menu/ForgiveSin.h"
#include "menu/IconMain.h"
#include "menu/IconOffer.h"
#include "menu/JoinCreedYouSure.h"
#include "menu/LevelUpYouSure.h"
#include "menu/MenuSkillTree.h"
#include "menu/InvPickerOptions.h"
#include "menu/NPCDialogCatalog.h"
#include "menu/NPCQuestion.h"
#include "menu/Storefront.h"
#include "menu/Upgrades.h"
#include "menu/FastTravel.h"
#include "menu/HireMenu.h"
#include "menu/WorkMenu.h"
#include "menu/ViewMessage.h"
#include "menu/WriteMessage.h"
#include "audio/Sound.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }

// Blank text comes back empty. Init relies on that: a localStr of " |x" trims to nothing, and the
// entry then falls back to s.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The range check guards the index into PlayerDraw::All(). With no valid player the result is 0,
// which the fades read as no upgrade effect running.
float UpgradeFrame(const Player* p) {
    if (!p || p->ID < 0 || p->ID >= PlayerDraw::MAX_PLAYERS) return 0;
    return PlayerDraw::All()[p->ID].upgradeFrame;
}

}  // namespace

// ---- DialogMenuItem ---------------------------------------------------------

DialogMenuItem::DialogMenuItem(int i, const std::string& s, Player* p) { Init(i, s, "", p); }
DialogMenuItem::DialogMenuItem(int i, const std::string& s, const std::string& localStr, Player* p) {
    Init(i, s, localStr, p);
}

// Splits "text|item", finds the item and prepares both texts. "Hand it over|key" shows the text
// with the give word and the item's title in brackets when the key is carried, else the need
// wording behind the lock glyph.
void DialogMenuItem::Init(int i, std::string s, std::string localStr, Player* p) {
    idx = i;
    lDef = nullptr;
    giveStr.clear();
    locked = false;
    // Only s names the item. The part after the bar in localStr is dropped, so a translated item
    // name cannot break the lookup.
    if (size_t bar = localStr.find('|'); bar != std::string::npos) localStr = Trim(localStr.substr(0, bar));
    if (size_t bar = s.find('|'); bar != std::string::npos) {
        std::string itemName = s.substr(bar + 1);
        // The first category that knows the name ends the loop through !lDef. With no hit lDef
        // stays null and the entry becomes a plain, unlocked option.
        if (Catalogs::lootCatalog)
            for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES && !lDef; ++c) {
                int k = Catalogs::lootCatalog->GetLootIdx(c, itemName);
                if (k >= 0) lDef = Catalogs::lootCatalog->GetLoot(c, k);
            }
        s = s.substr(0, bar);
    }
    std::string text = localStr.empty() ? s : localStr;
    str = {text};
    std::string lockGlyph = Utf8::Encode(LOCK_CHAR);
    if (lDef) {
        const std::string& title = lDef->Title(Locale::language);
        giveStr = text + " (" + Loc(LocStrings::STR_GIVE) + " " + title + ")";
        lockStr = lockGlyph + text + " (" + Loc(LocStrings::STR_NEED) + " " + title + ")";
        // Without a player there is no inventory to search, so the entry stays unlocked. Otherwise
        // one slot with the same name is enough; its count is not looked at.
        if (p) {
            bool has = false;
            for (const auto& slot : p->playerInv.inventory)
                if (slot && slot->name == lDef->name) {
                    has = true;
                    break;
                }
            locked = !has;
        }
    } else {
        lockStr = lockGlyph + text;
    }
}

std::string DialogMenuItem::Shown() const {
    // Tested first, because a locked give option has giveStr filled as well.
    if (locked) return lockStr;
    if (!giveStr.empty()) return giveStr;
    return selX >= 0 && selX < static_cast<int>(str.size()) ? str[selX] : std::string();
}

// ---- DialogMenuLevel --------------------------------------------------------

int DialogMenuLevel::CoopShift(const Player* p) {
    // A coopPlayerIdx below 0 means nobody shares the screen. At a width of 1000 the co-op
    // player's list moves 150 right and the main player's 350 left.
    if (GameStateManager::coopPlayerIdx < 0 || !p) return 0;
    float w = ScrollManager::totalScreenSize.X;
    return static_cast<int>(p->ID == GameStateManager::coopPlayerIdx ? 0.15f * w : -0.35f * w);
}

Rectangle DialogMenuLevel::CoopAdjustRect(Rectangle dRect, const Player* p, int xOff) {
    (void)xOff;
    if (GameStateManager::coopPlayerIdx < 0 || !p) return dRect;
    float w = ScrollManager::totalScreenSize.X;
    // At a width of 1920 a panel 480 wide lands at X 1200 for the co-op player (1440 - 240) and at
    // X 240 for the main player (480 - 240).
    float centre = p->ID == GameStateManager::coopPlayerIdx ? 0.75f * w : 0.25f * w;
    dRect.X = static_cast<int>(centre - dRect.Width / 2.0f);
    return dRect;
}

// Measures the texts as shown now, so the width follows lock states and selX. Three entries at
// scale 1 give a height of 38 * 3 + 24 = 138. Draw places its rows with the same 38, so the two
// must change together.
Rectangle DialogMenuLevel::BoxRect(const Player* p, float scale) const {
    float widest = 0;
    for (const DialogMenuItem& it : item)
        widest = std::max(widest, Text::GetStringSpace(it.Shown(), 0.48f, 0, Text::REPLACE_ICONS_NONE));
    float w = (widest + 60) * scale;
    float h = (38.0f * item.size() + 24) * scale;
    float x = ScrollManager::screenSize.X / 2 + 200 * scale + CoopShift(p);
    float y = ScrollManager::screenSize.Y / 2 - h / 2;
    return Rectangle{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

// Also called for screens that are not current, since those must still settle their alpha. The
// base handles keys only for the current screen, with no HUD dialog up and no fade running.
void DialogMenuLevel::Update(int ID, Player* p) {
    DialogMenuMgr& m = *mgr;
    const bool modal = p && HUD::IsDialogActive(p->ID);
    const bool current = m.curLev == ID;
    // This runs during fades and with a null player too, so an override must check transMode and p
    // itself, as DropYouSure does.
    if (!modal && current) SelectedUpdate(p);
    if (p && !hijackUpdate && !modal && current && m.transMode == DialogMenuMgr::TRANS_NONE) {
        const int n = static_cast<int>(item.size());
        if (n > 0) {
            int old = selected;
            if (horizontalButtons) {
                // Adding n - 1 steps back without going negative: with 3 entries, 0 becomes (0 +
                // 2) % 3 = 2.
                if (p->keyLeft) selected = (selected + n - 1) % n;
                if (p->keyRight) selected = (selected + 1) % n;
                if (p->keyLeft || p->keyRight) Sound::PlaySelect();
            } else {
                if (p->keyUp) selected = (selected + n - 1) % n;
                if (p->keyDown) selected = (selected + 1) % n;
                // In a vertical list left and right step through the entry's alternative texts in
                // str, stopping at both ends instead of wrapping.
                if ((p->keyLeft || p->keyRight) && ValidSelection()) {
                    DialogMenuItem& it = item[selected];
                    if (!it.inactive && !it.locked) {
                        int last = static_cast<int>(it.str.size()) - 1;
                        int prev = it.selX;
                        if (p->keyLeft) it.selX = std::max(0, it.selX - 1);
                        if (p->keyRight) it.selX = std::min(std::max(last, 0), it.selX + 1);
                        // Drops the highlight to a quarter, so it visibly grows again when the
                        // text has changed.
                        if (it.selX != prev) it.sel = 0.25f;
                    }
                }
                if (p->keyUp || p->keyDown || p->keyLeft || p->keyRight) Sound::PlaySelect();
            }
            (void)old;
        }
        if (p->keyAccept) {
            // An empty list has no valid selection, yet Select is still called so that a screen
            // without entries can react to accept.
            if (!ValidSelection()) {
                Select(p);
            } else if (!item[selected].inactive && !item[selected].locked) {
                Select(p);
                Sound::PlayAccept();
            } else {
                Sound::PlayAccept();
            }
        } else if (p->keyBCancel) {
            Cancel(p);
            Sound::PlayCancel();
        }
        // A highlight takes a ninth of a second of real time to fill or empty. Being inside the
        // input check, it stands still during fades.
        const float ft = GameClock::realTime;
        for (int i = 0; i < static_cast<int>(item.size()); ++i) {
            float& s = item[i].sel;
            s = i == selected ? std::min(1.0f, s + 9 * ft) : std::max(0.0f, s - 9 * ft);
        }
    }
    // Alpha.
    DialogMenuLevel* cur = m.Level(m.curLev);
    if (current) {
        DialogMenuLevel* parent = m.Level(showParent);
        if (parent) parent->alpha = 1;
        const bool glow = UpgradeFrame(p) > 0;
        switch (m.transMode) {
        case DialogMenuMgr::TRANS_NONE: alpha = 1; break;
        case DialogMenuMgr::TRANS_OUT:
        case DialogMenuMgr::TRANS_ALL_OUT:
            alpha = 1 - m.transFrame;
            // Going back to the parent leaves it fully visible while the child fades off it. The
            // parent fades along when the move leads elsewhere, when the whole menu closes, or
            // while the upgrade effect runs.
            if (parent && (m.transLevel != showParent || m.transMode == DialogMenuMgr::TRANS_ALL_OUT || glow))
                parent->alpha = alpha;
            break;
        case DialogMenuMgr::TRANS_IN: alpha = m.transFrame; break;
        default: break;
        }
        // transFrame passes 1 on the last step of a fade: 1.2 would give an alpha of -0.2 on the
        // way out.
        alpha = std::clamp(alpha, 0.0f, 1.0f);
    } else if (cur && cur->showParent == ID) {
        // Kept visible beneath its child (the current screen sets it).
        if (UpgradeFrame(p) > 0) alpha = cur->alpha;
    } else {
        alpha = 0;
    }
}

void DialogMenuLevel::Draw(Player* p, float scale) {
    if (alpha <= 0) return;
    int shift = CoopShift(p);
    // Goes first so that the boxed list lies over the screen's own drawing. With hijackDraw set
    // the list is skipped, and SelectedDraw must show the entries itself.
    SelectedDraw(scale, alpha, shift, p);
    if (hijackDraw) return;
    Rectangle box = BoxRect(p, scale);
    InterfaceRender::DrawRect(box, 0.8f * alpha, 0);
    // The pointer acts for the main player only; a co-op player's list ignores it.
    const bool mouse = p && MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx;
    for (int i = 0; i < static_cast<int>(item.size()); ++i) {
        DialogMenuItem& it = item[i];
        float y = box.Y + (38.0f * i + 28) * scale;
        // Rows are 38 apart but this area is 42 high, so neighbours overlap. With box.Y 100 at
        // scale 1, row 0 covers 108 to 150 and row 1 covers 146 to 188; at 148 both match and the
        // later row wins.
        Rectangle hover{box.X + 4, static_cast<int>(y - 20), box.Width - 10, 42};
        if (mouse && hover.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y))) {
            selected = i;
            // Only queues the accept. Select is not called from here, so the screen does not
            // change halfway through its own drawing.
            if (MouseMgr::isClick) p->keyQueueAccept = true;
        }
        if (it.sel > 0) {
            InterfaceRender::DrawRect(hover, 0.1f * it.sel * alpha, 1);
            std::string a = Utf8::Encode(Text::CHAR_A);
            Text::DrawText(a, Vector2{static_cast<float>(box.X), y}, Color{1, 1, 1, it.sel * alpha}, 0.6f * scale,
                           Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU_INLINE_CONFIRM);
        }
        float g = std::min(1.0f, 0.5f + 0.6f * it.sel);
        std::string shown = it.Shown();
        Text::DrawText(shown, Vector2{box.X + 40 * scale, y}, Color{g, g, g, alpha}, 0.6f * scale, Text::ALIGN_LEFT);
    }
}

// ---- DialogMenuMgr ----------------------------------------------------------

namespace {
// Screens this game builds; the others stand as empty bases until theirs come.
std::unique_ptr<DialogMenuLevel> MakeLevel(int i) {
    // The type built for an index must be the one callers name in Get, which casts without a
    // check.
    switch (i) {
    case DialogMenuMgr::LEVEL_BUY_YOU_SURE: return std::make_unique<BuyYouSure>();
    case DialogMenuMgr::LEVEL_STORE: return std::make_unique<Storefront>();
    case DialogMenuMgr::LEVEL_NPC_QUESTION: return std::make_unique<NPCQuestion>();
    case DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS: return std::make_unique<InvPickerOptions>();
    case DialogMenuMgr::LEVEL_DROP_YOU_SURE: return std::make_unique<DropYouSure>();
    case DialogMenuMgr::LEVEL_ICON_OFFER: return std::make_unique<IconOffer>();
    case DialogMenuMgr::LEVEL_ICON_MAIN: return std::make_unique<IconMain>();
    case DialogMenuMgr::LEVEL_SKILL_TREE: return std::make_unique<MenuSkillTree>();
    case DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP: return std::make_unique<AcceptLevel>();
    case DialogMenuMgr::LEVEL_JOIN_CREED_YOU_SURE: return std::make_unique<JoinCreedYouSure>();
    case DialogMenuMgr::LEVEL_UP_YOU_SURE: return std::make_unique<LevelUpYouSure>();
    case DialogMenuMgr::LEVEL_CLEANSE_CORRUPTION: return std::make_unique<CleanseCorruption>();
    case DialogMenuMgr::LEVEL_FORGIVE_SIN: return std::make_unique<ForgiveSin>();
    case DialogMenuMgr::LEVEL_UPGRADES: return std::make_unique<Upgrades>();
    case DialogMenuMgr::LEVEL_ACCEPT_UPGRADE: return std::make_unique<AcceptUpgrade>();
    case DialogMenuMgr::LEVEL_ACCEPT_TRANSMUTATION: return std::make_unique<AcceptTransmutation>();
    case DialogMenuMgr::LEVEL_FAST_TRAVEL: return std::make_unique<FastTravel>();
    case DialogMenuMgr::LEVEL_WORK: return std::make_unique<WorkMenu>();
    case DialogMenuMgr::LEVEL_WORK_UPGRADE: return std::make_unique<WorkUpgrade>();
    case DialogMenuMgr::LEVEL_ACCEPT_WORK: return std::make_unique<AcceptWork>();
    case DialogMenuMgr::LEVEL_HIRE: return std::make_unique<HireMenu>();
    case DialogMenuMgr::LEVEL_BELL_TRAVEL_YOU_SURE: return std::make_unique<BellTravelYouSure>();
    case DialogMenuMgr::LEVEL_WRITE_MESSAGE: return std::make_unique<WriteMessage>();
    case DialogMenuMgr::LEVEL_ACCEPT_MESSAGE: return std::make_unique<MessageConfirm>(MessageConfirm::KIND_ACCEPT);
    case DialogMenuMgr::LEVEL_CANCEL_MESSAGE: return std::make_unique<MessageConfirm>(MessageConfirm::KIND_CANCEL);
    case DialogMenuMgr::LEVEL_VIEW_MESSAGE: return std::make_unique<ViewMessage>();
    case DialogMenuMgr::LEVEL_ACCEPT_GRAMMATICALLY_INCORRECT_MESSAGE:
        return std::make_unique<MessageConfirm>(MessageConfirm::KIND_GRAMMAR);
    default: break;
    }
    // LEVEL_DESECRATE_YOU_SURE (20) is the index without a case. Entry 20 of the table is 4, so it
    // opens over LEVEL_ICON_MAIN.
    auto l = std::make_unique<DialogMenuLevel>();
    // The parents and flags of the screens still to come.
    static const int parents[DialogMenuMgr::TOTAL_LEVELS] = {-1, 5,  8,  -1, -1, -1, -1, 6,  -1, -1,
                                                             9,  9,  -1, 4,  -1, 8,  -1, -1, -1, -1,
                                                             4,  9,  -1, 17, -1, -1, -1, -1};
    l->showParent = parents[i];
    return l;
}
}  // namespace

// Builds the screens once for the manager's lifetime, with no slot left null. Update, Draw and
// Activate dereference menuLevel on the strength of that.
DialogMenuMgr::DialogMenuMgr(Player* owner) : p(owner) {
    for (int i = 0; i < TOTAL_LEVELS; ++i) {
        menuLevel[i] = MakeLevel(i);
        // Set after construction, so a screen's constructor must not use mgr.
        menuLevel[i]->mgr = this;
    }
}

DialogMenuMgr::~DialogMenuMgr() = default;

// Closes at once, with no fade and without running the transSpecial action. p->dialog.active is
// left alone, so a caller that wants the dialog ended too must clear it, as FastTravel::Travel
// does.
void DialogMenuMgr::Reset() {
    active = false;
    curLev = 0;
    transMode = TRANS_NONE;
    transFrame = 0;
    transLevel = 0;
    transSpecial = SPECIAL_DONE;
    for (auto& l : menuLevel) l->alpha = 0;
}

// Opens a screen from any state, even in mid-fade or after a finished TRANS_ALL_OUT. The selection
// goes back to 0, but entries are not rebuilt; that is left to the screen's own Init.
void DialogMenuMgr::Activate(int level) {
    if (level < 0 || level >= TOTAL_LEVELS) return;
    active = true;
    transMode = TRANS_IN;
    curLev = level;
    transFrame = 0;
    menuLevel[level]->selected = 0;
    menuLevel[level]->alpha = 0;
}

// Refused while a fade runs, so a second key press cannot restart or redirect it. A child opens
// straight over the current screen; for other targets the current screen fades out first, and
// Update decides what follows.
void DialogMenuMgr::DoLevelTrans(int level) {
    if (transMode != TRANS_NONE || level < 0 || level >= TOTAL_LEVELS) return;
    transLevel = level;
    if (menuLevel[level]->showParent == curLev) {
        // A child of the current screen opens at once over it and fades in.
        curLev = level;
        transMode = TRANS_IN;
        transFrame = 0;
        return;
    }
    transMode = TRANS_OUT;
    transFrame = 0;
}

// Starts closing the whole menu. curLev stays as it is, so the action at the end can still tell
// which screen was left.
void DialogMenuMgr::DoSpecialTrans(int special) {
    if (transMode != TRANS_NONE) return;
    transSpecial = special;
    transMode = TRANS_ALL_OUT;
    transFrame = 0;
}

void DialogMenuMgr::Update() {
    const float ft = GameClock::frameTime;
    switch (transMode) {
    case TRANS_OUT:
        // A fade lasts a quarter of a second: with frames of 0.1 s transFrame goes 0.4, 0.8, 1.2
        // and ends on the third.
        transFrame += FADE_RATE * ft;
        if (transFrame > 1) {
            if (transLevel == menuLevel[curLev]->showParent) {
                // While the upgrade effect runs the menu stays in TRANS_OUT with the child
                // invisible, and returns to the parent only afterwards. The parent needs no
                // fade-in, so the mode goes straight to TRANS_NONE.
                if (UpgradeFrame(p) <= 0) {
                    curLev = transLevel;
                    transMode = TRANS_NONE;
                    transFrame = 0;
                }
            } else {
                curLev = transLevel;
                transFrame = 0;
                transMode = TRANS_IN;
            }
        }
        break;
    case TRANS_IN:
        // Holds the new screen invisible until the level-up or rune effect is over, then starts
        // its fade from 0.
        if (p && (p->levelupFrame > 0 || p->runeGetFrame > 0)) {
            transFrame = 0;
        } else {
            transFrame += FADE_RATE * ft;
            if (transFrame > 1) transMode = TRANS_NONE;
        }
        break;
    case TRANS_ALL_OUT:
        // The mode stays TRANS_ALL_OUT after the close, so this test is what keeps the action
        // below from running again. Until Activate or Reset, further transitions are refused.
        if (transFrame > 1) break;   // finished: waits to be reopened
        transFrame += FADE_RATE * ft;
        if (transFrame > 1) {
            // Cleared before the action runs, so that an Activate called from within it is not
            // undone.
            active = false;
            switch (transSpecial) {
            case SPECIAL_DONE:
                if (p) {
                    p->dialog.active = false;
                    // Closing a viewed message leaves the co-op players' menus alone.
                    if (curLev != LEVEL_VIEW_MESSAGE) PlayerMgr::CloseCoopPlayers(p);
                    if (Character* c = p->GetCharacter(); c && c->anim.animName == "pray")
                        c->anim.SetAnimation("prayout");
                }
                break;
            case SPECIAL_FAST_TRAVEL:
                if (p) p->dialog.active = false;
                break;
            case SPECIAL_RETURN_TO_DIALOG:
                // Takes up the conversation from the indices still held in p->dialog, so a screen
                // reached from a dialog must not overwrite them.
                if (p) NPCDialogCatalog::DoDialog(p->dialog.dialogCatIdx, p->dialog.dialogCatNodeIdx, p, p->dialog.npcIdx);
                break;
            default: break;
            }
        }
        break;
    default: break;
    }
    // Comes after the switch so that the screens see this frame's curLev and transFrame. A key
    // handled by one screen can change curLev for those after it.
    for (int i = 0; i < TOTAL_LEVELS; ++i) menuLevel[i]->Update(i, p);
}

// curLev is used unchecked because Activate and DoLevelTrans refuse indices outside the array. The
// parent is drawn first and then skipped in the loop, whatever its index.
void DialogMenuMgr::Draw(float scale) {
    DialogMenuLevel* cur = menuLevel[curLev].get();
    DialogMenuLevel* parent = Level(cur->showParent);
    if (parent && parent->alpha > 0) parent->Draw(p, scale);
    for (auto& l : menuLevel)
        if (l.get() != parent && l->alpha > 0) l->Draw(p, scale);
}

// The confirm screen counts as well, since the tree must still be rendered while that question is
// open.
void DialogMenuMgr::PrepareSkillTree(GraphicsDevice* device, Player* owner) {
    if (!active || (curLev != LEVEL_SKILL_TREE && curLev != LEVEL_ACCEPT_LEVEL_UP)) return;
    Get<MenuSkillTree>(LEVEL_SKILL_TREE)->Prepare(device, owner);
}
