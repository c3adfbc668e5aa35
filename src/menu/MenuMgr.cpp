/*
 * Keeps a player's menu screens in one fixed array and runs the fades between them. DoLevelTrans
 * and DoSpecialTrans start a move, Update advances transFrame until it passes 1, and Draw paints
 * the screens whose alpha is above 0 with the white cover on top. All of them share curLev,
 * transLevel, transMode and transFrame, so only one move can run at a time. OpenPause and
 * OpenBestiary show the same screens inside the inventory, and UpdateInPlay takes over there,
 * finishing the white fade and closing the menu once the inventory is shut.
 */
#include "menu/MenuMgr.h"

#include <algorithm>

#include "audio/Sound.h"
#include "menu/Bestiary.h"
#include "menu/BestiaryBeast.h"
#include "menu/CharListLevel.h"
#include "menu/CreateCharacter.h"
#include "menu/KeyMapping.h"
#include "menu/OptionsScreens.h"
#include "menu/TitleScreens.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "world/player/Player.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "shell/NewGameManager.h"
#include "gfx/ScrollManager.h"
#include "gfx/SpriteTools.h"
#include "ui/ReleaseNotes.h"
#include "ui/Text.h"
#include "onlineclient/OnlineAPI.h"
#include "core/GameClock.h"

using GSM = GameStateManager;

MenuMgr::MenuMgr() { Init(); }
MenuMgr::~MenuMgr() = default;

void MenuMgr::Init() {
    // The array owns each screen, and the screen keeps a plain pointer back to this manager. The
    // slot chosen here must match the type callers name in Get, which casts without a check.
    auto put = [&](int i, MenuLevel* l) {
        menuLevel[i].reset(l);
        l->mgr = this;
    };
    put(LEVEL_PRESSSTART, new PressStart());
    put(LEVEL_MAIN, new Main());
    put(LEVEL_QUIT_YOU_SURE, new QuitYouSure());
    put(LEVEL_CREATE_CHARACTER, new CreateCharacter());
    put(LEVEL_SELECT_CLASS, new SelectClass());
    put(LEVEL_SELECT_SKIN, new SelectSkin());
    put(LEVEL_SELECT_HAIR, new SelectHair());
    put(LEVEL_SELECT_HAIR_COLOR, new SelectHairColor());
    put(LEVEL_SELECT_EYE_COLOR, new SelectEyeColor());
    put(LEVEL_SELECT_SKIN_CLASS, new SelectSkinClass());
    put(LEVEL_SELECT_NAME, new SelectName());
    put(LEVEL_VENTURE_FORTH, new VentureForth());
    put(LEVEL_CANCEL_CREATE, new CancelCreate());
    put(LEVEL_SELECT_BEARD, new SelectBeard());
    put(LEVEL_SELECT_BEARD_COLOR, new SelectBeardColor());
    put(LEVEL_CHAR_LIST_LEVEL, new CharListLevel());
    put(LEVEL_NAME_CHARACTER, new NameCharacter());
    put(LEVEL_PAUSE, new Pause());
    put(LEVEL_END_GAME_YOU_SURE, new EndGameYouSure());
    put(LEVEL_MENU_NOTES, new MenuNotes());
    put(LEVEL_DELETE_CHAR_YOU_SURE, new DeleteCharYouSure());
    put(LEVEL_REALLY_DELETE_CHAR_YOU_SURE, new ReallyDeleteCharYouSure());
    put(LEVEL_SELECT_SUPPLIES, new SelectSupplies());
    put(LEVEL_CHALLENGE_OPTIONS, new SelectChallenge());
    put(LEVEL_BESTIARY, new Bestiary());
    put(LEVEL_BESTIARY_BEAST, new BestiaryBeast());
    put(LEVEL_OPTIONS, new Options());
    put(LEVEL_OPTIONS_VIDEO, new VideoOptions());
    put(LEVEL_OPTIONS_ACCEPT_VIDEO, new AcceptVideo());
    put(LEVEL_AUDIO, new AudioOptions());
    put(LEVEL_LANGUAGE_OPTIONS, new LanguageOptions());
    put(LEVEL_CHANGE_LANGUAGE, new ChangeLanguage());
    put(LEVEL_GAME_OPTIONS, new GameOptions());
    put(LEVEL_KEY_MAPPING, new KeyMapping());
    put(LEVEL_REMAP_KEY, new RemapKey());
    put(LEVEL_KEY_CONTROLS, new KeyControls());
    put(LEVEL_ACCEPT_SAME_KEY_YOU_SURE, new AcceptSameKeyYouSure());
    // Screens whose subsystems are still to come stand as empty screens.
    for (int i = 0; i < TOTAL_LEVELS; i++)
        if (!menuLevel[i]) put(i, new MenuLevel());
    // No slot is null from here on. Update, Draw and ClosePause depend on that and dereference the
    // slots untested.
    menuLevel[LEVEL_SELECT_SKIN]->selected = 5;
    menuLevel[LEVEL_SELECT_HAIR]->selected = 2;
    curLev = 0;
    transMode = TRANS_IN;
    transFrame = 0;
    transLevel = 0;
}

int MenuMgr::GetParent(int screen) const {
    return screen >= 0 && screen < TOTAL_LEVELS && menuLevel[screen] ? menuLevel[screen]->showParent : -1;
}

// Replaces a running move outright, unlike DoLevelTrans. An out-of-range screen is clamped to the
// nearest slot, and a frame above 0 starts the fade partway through.
void MenuMgr::SetLevel(int screen, int mode, float frame) {
    curLev = std::clamp(screen, 0, TOTAL_LEVELS - 1);
    transMode = mode;
    transFrame = frame;
}

// A request made during another move is dropped, not queued.
void MenuMgr::DoLevelTrans(int level) {
    if (transMode != TRANS_NONE || level < 0 || level >= TOTAL_LEVELS) return;
    transLevel = level;
    transMode = TRANS_OUT;
    transFrame = 0;
    // Opening a child of the current screen skips the fade-out: curLev changes at once and only
    // the child fades in. The work Update does at the end of TRANS_OUT, such as resetting scroll,
    // is skipped on this path.
    if (GetParent(level) == curLev) {
        curLev = level;
        transMode = TRANS_IN;
        transFrame = 0;
    }
}

// Leaves transLevel alone, so at full white Update sets curLev to the target of the last accepted
// DoLevelTrans.
void MenuMgr::DoSpecialTrans(int special) {
    if (transMode != TRANS_NONE) return;
    transSpecial = special;
    transMode = TRANS_ALL_OUT;
    transFrame = 0;
}

void MenuMgr::Update() {
    const float ft = GameClock::realTime;
    const bool playing = GSM::gameState == GSM::GAME_STATE_PLAYING;
    const bool title = GSM::InTitleMenus();
    // The highlight runs back to 0 from either sign; max and min stop it from overshooting and
    // flipping direction.
    if (Text::arrowHighlight > 0) Text::arrowHighlight = std::max(0.f, Text::arrowHighlight - ft);
    else if (Text::arrowHighlight < 0) Text::arrowHighlight = std::min(0.f, Text::arrowHighlight + ft);

    switch (transMode) {
        case TRANS_OUT: {
            const int curParent = GetParent(curLev), targetParent = GetParent(transLevel);
            transFrame += ft;
            // Going back to the parent or across to a sibling runs at four times the speed, and
            // play adds three more. With ft = 0.02 the step is 0.02, 0.08 or 0.14. The
            // targetParent >= 0 test keeps two parentless screens, both -1, from counting as
            // siblings.
            if (transLevel == curParent || (targetParent >= 0 && targetParent == curParent)) transFrame += 3 * ft;
            if (playing) transFrame += 3 * ft;
            if (transFrame > 1) {
                // A return to the parent ends here without a fade-in; other targets go on to
                // TRANS_IN.
                if (transLevel == curParent) {
                    curLev = transLevel;
                    transMode = TRANS_NONE;
                    transFrame = 0;
                } else {
                    // Entering character creation leaves the intro state, and returning to the
                    // main screen restores it. Resetting drawFrame to -1 also makes the fade-in
                    // below wait for the logo again.
                    if (GSM::gameState == GSM::GAME_STATE_MENU_INTRO && transLevel == LEVEL_CREATE_CHARACTER) {
                        GSM::gameState = GSM::GAME_STATE_MENU;
                    } else if (GSM::gameState == GSM::GAME_STATE_MENU && transLevel == LEVEL_MAIN) {
                        GSM::gameState = GSM::GAME_STATE_MENU_INTRO;
                        LogoRender::drawFrame = -1;
                        LogoRender::drawAlpha = 0;
                    }
                    curLev = transLevel;
                    transFrame = 0;
                    transMode = TRANS_IN;
                    menuLevel[curLev]->scroll = 0;
                }
            }
            break;
        }
        case TRANS_ALL_OUT:
            transFrame += ft;
            if (transFrame > 1) {
                // The cover is fully opaque at this point, which hides the switch to the new or
                // loaded game.
                curLev = transLevel;
                transFrame = 0;
                transMode = TRANS_ALL_IN;
                if (transSpecial == SPECIAL_NEW_GAME) NewGameManager::NewGame(player);
                else NewGameManager::LoadGame(player, GSM::GetMainPlayer()->dataIdx);
            }
            break;
        case TRANS_IN:
        case TRANS_ALL_IN: {
            MenuLevel* l = menuLevel[curLev].get();
            if (title) {
                // The wheel restarts on every frame of a fade-in; the selection
                // the caller set before the move is kept.
                l->scroll = l->selectedScroll = 100;
                for (size_t i = 0; i < l->item.size(); i++) l->item[i].sel = int(i) == l->selected ? 1.f : 0.f;
            }
            // In the intro, transFrame stands still until the logo's drawFrame has passed 3.
            const bool waitLogo = transMode == TRANS_IN && GSM::gameState == GSM::GAME_STATE_MENU_INTRO &&
                                  LogoRender::drawFrame <= 3;
            if (!waitLogo) transFrame += ft;
            if (playing && transMode == TRANS_IN) transFrame += 3 * ft;
            if (transMode == TRANS_IN && GetParent(curLev) >= 0) transFrame += 3 * ft;
            if (transFrame > 1) transMode = TRANS_NONE;
            break;
        }
        default:
            break;
    }

    // Runs after the state machine, so every screen, current or not, sees this frame's curLev and
    // transMode.
    for (int i = 0; i < TOTAL_LEVELS; i++) menuLevel[i]->Update(player, i);
}

// Advances the same phase as TRANS_ALL_IN in Update; calling both in one frame would double the
// fade speed.
void MenuMgr::UpdateWhiteOut(float frameTime) {
    if (transMode != TRANS_ALL_IN) return;
    transFrame += frameTime;
    if (transFrame > 1) transMode = TRANS_NONE;
}

// Sets the transition directly, cutting off any move in progress. Alpha starts at 0 so the page
// doesn't appear at an old opacity.
void MenuMgr::OpenPause(float frame) {
    pauseOpen = true;
    curLev = LEVEL_PAUSE;
    transMode = TRANS_IN;
    transFrame = frame;
    menuLevel[LEVEL_PAUSE]->alpha = 0;
    menuLevel[LEVEL_PAUSE]->selected = Pause::EXIT;
    ShowInInventory();
}

void MenuMgr::OpenBestiary() {
    pauseOpen = true;
    if (auto* b = Get<Bestiary>(LEVEL_BESTIARY)) b->Init(player);
    curLev = LEVEL_BESTIARY;
    transMode = TRANS_IN;
    transFrame = 0.1f;
    menuLevel[LEVEL_BESTIARY]->alpha = 0;
    ShowInInventory();
}

void MenuMgr::ShowInInventory() {
    if (player == nullptr) return;
    PlayerInv& inv = player->playerInv;
    // pickMode is reset only when the inventory was closed; one that is already open keeps its
    // mode.
    if (!inv.active) {
        inv.active = true;
        inv.pickMode = PlayerInv::PICK_NONE;
    }
    inv.selCategory = PlayerInv::CATEGORY_SETTINGS;
    if (!inv.invPicker.active || inv.invPicker.category != InvPicker::CATEGORY_MENU)
        inv.invPicker.Activate(InvPicker::CATEGORY_MENU, nullptr);
}

// Zeroing alpha makes Draw skip every screen at once, with no fade-out. curLev is kept.
void MenuMgr::ClosePause() {
    pauseOpen = false;
    transMode = TRANS_NONE;
    for (auto& l : menuLevel) l->alpha = 0;
}

void MenuMgr::UpdateInPlay() {
    UpdateWhiteOut(GameClock::realTime);
    // The settings page lets the menu go once the inventory is closed.
    if (player != nullptr && !player->playerInv.active && pauseOpen) ClosePause();
}

void MenuMgr::DrawInPlay() { DrawWhiteOut(); }

// At transFrame 0.25 the cover is 0.25 on the way out and 0.75 on the way in. The clamps matter
// because transFrame can step past 1.
float MenuMgr::WhiteOutAlpha() const {
    if (transMode == TRANS_ALL_OUT) return std::min(1.f, transFrame);
    if (transMode == TRANS_ALL_IN) return std::max(0.f, 1 - transFrame);
    return 0;
}

void MenuMgr::DrawWhiteOut() const {
    const float a = WhiteOutAlpha();
    if (a <= 0 || SpriteTools::nullTex == nullptr) return;
    const Vector2 view = ScrollManager::screenSize;
    SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{0, 0, int(view.X), int(view.Y)}, Color{1, 1, 1, a});
}

void MenuMgr::Draw(float scale, Rectangle dRect) {
    // Screens are painted in index order, so a higher slot covers a lower one where they overlap.
    for (int i = 0; i < TOTAL_LEVELS; i++)
        if (menuLevel[i]->alpha > 0) menuLevel[i]->Draw(player, scale, dRect);
    DrawWhiteOut();
}

Vector2 MenuMgr::VersionInfoLoc() const {
    const Vector2 view = ScrollManager::screenSize;
    Vector2 at{view.X - 90, view.Y - 90};
    // On a narrow screen the creation panel reaches the corner: the lines
    // then stand right of its frame (16 px beyond the panel) when there is
    // room, else below it.
    const MenuLevel* creation = menuLevel[LEVEL_CREATE_CHARACTER].get();
    if (creation == nullptr || creation->alpha <= 0) return at;
    float width = 0;
    for (const std::string& s : versionStr) width = std::max(width, Text::GetStringSpace(s, 0.45f * 0.8f, 0, 0));
    const Rectangle panel = CreateCharacter::PanelRect();
    const float frameRight = float(panel.X + panel.Width) + 16, frameBottom = float(panel.Y + panel.Height) + 16;
    // The corner is kept if the text clears the frame sideways by 8 px, or if its top line, 30 px
    // per line plus 16, lies below the frame.
    if (at.X - width >= frameRight + 8 || at.Y - 30.f * float(versionStr.size()) - 16 >= frameBottom) return at;
    // With view.X = 1280, frameRight = 1116 and width = 100, the right edge needed is 1224. That
    // fits within 1272, so the text moves from 1190 to 1224.
    if (frameRight + 8 + width <= view.X - 8) return Vector2{std::max(at.X, frameRight + 8 + width), at.Y};
    return Vector2{at.X, std::min(view.Y - 8, frameBottom + 16 + 30.f * float(versionStr.size()))};
}

void MenuMgr::DrawVersionInfo() {
    if (!Text::loaded) return;
    // Built on the first draw and then kept, so the online word shows the state at that moment.
    if (versionStr.empty()) {
        if (!ReleaseNotes::inited) ReleaseNotes::Read();
        const std::string first = ReleaseNotes::GetVersion();
        versionStr.push_back("Ver. " + first);
        versionStr.push_back(OnlineAPI::IsInitialized() ? "Online" : "Offline");
    }
    const int n = int(versionStr.size());
    // Asked for after versionStr is filled, because the location depends on the width and number
    // of the lines. Two lines are drawn 60 and 30 px above it.
    const Vector2 at = VersionInfoLoc();
    for (int i = 0; i < n; i++)
        Text::DrawText(versionStr[i], Vector2{at.X, at.Y - 30.f * (n - i)}, Color{1, 1, 1, 0.5f}, 0.45f,
                       Text::ALIGN_RIGHT);
}

// Static, so it works on the menu of the player passed in; a null player is ignored.
void MenuMgr::PrepareCreateCharacter(Player* p, GraphicsDevice* device) {
    if (p == nullptr) return;
    if (auto* cc = p->menuMgr.Get<CreateCharacter>(LEVEL_CREATE_CHARACTER)) cc->PrepareCreateCharacter(p, device);
}

void MenuMgr::PlaySelect() { Sound::PlaySelect(); }
void MenuMgr::PlayAccept() { Sound::PlayAccept(); }
void MenuMgr::PlayCancel() { Sound::PlayCancel(); }
void MenuMgr::PlayConfirm() { Sound::PlayConfirm(); }
