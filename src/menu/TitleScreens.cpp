/*
 * Runs the title menus, from the start prompt through the main list to a new game, a saved one,
 * options, notes or quitting, and the pause menu with its question about ending the game. Each
 * screen reacts to its own selected entry and hands over through mgr->DoLevelTrans; a target that
 * must be filled first gets its Init or Open call before the transition. Leaving is not done on
 * the spot: the two confirm screens set a value in GameStateManager, and ending a game first
 * writes the characters.
 */
#include "menu/TitleScreens.h"
#include "shell/StorageJobMgr.h"

#include <algorithm>

#include "content/LocStrings.h"
#include "gfx/ScrollManager.h"
#include "menu/CharListLevel.h"
#include "menu/CharSaveList.h"
#include "menu/CreateCharacter.h"
#include "menu/MenuMgr.h"
#include "menu/OptionsScreens.h"
#include "onlineclient/OnlineAPI.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "ui/ReleaseNotes.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"

using GSM = GameStateManager;

PressStart::PressStart() { AddItem(LocStrings::STR_PRESS_A); }

// Whoever presses first becomes the main player. The reset clears the co-op index and the PvP flag
// too, so a game started from here does not inherit them from an earlier one.
void PressStart::Select(Player* p, int o) {
    (void)o;
    if (p == nullptr) return;
    mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN);
    // Read before the loop, which deactivates p as well; Activate then gets the pad that p had.
    const int pad = p->gamepadIdx;
    for (Player& other : PlayerMgr::player) other.Deactivate();
    p->Activate(pad);
    GSM::mainPlayerIdx = p->ID;
    GSM::coopPlayerIdx = -1;
    GSM::pvpMode = false;
    if (CharSaveList::instance != nullptr) {
        // Sampled before Init, so it describes the state from before this visit to the title.
        const bool known = CharSaveList::instance->inited && CharSaveList::instance->HasSaves();
        CharSaveList::instance->Init(p);
        // Saves already known from an earlier read: Continue is the likely choice.
        if (known) mgr->Level(MenuMgr::LEVEL_MAIN)->selected = Main::LOAD_GAME;
    }
}

Main::Main() {
    // Select switches on the position in this list, so the order must match NEW_GAME to EXIT:
    // STR_CONTINUE stands at index 1, which is LOAD_GAME.
    for (int id : {LocStrings::STR_NEW_GAME, LocStrings::STR_CONTINUE, LocStrings::STR_OPTIONS, LocStrings::STR_NOTES, LocStrings::STR_EXIT}) AddItem(id);
}

// The search for the bracket runs from the end, so "[AB][C]Rook" gives "Rook". "[AB" has no
// closing bracket and comes back whole, while "[AB]" leaves an empty name.
std::string Main::DefaultName(const std::string& persona) {
    if (!persona.empty() && persona[0] == '[') {
        const size_t close = persona.rfind(']');
        if (close != std::string::npos) return persona.substr(close + 1);
    }
    return persona;
}

void Main::Select(Player* p, int o) {
    (void)o;
    CharSaveList* list = CharSaveList::instance;
    switch (selected) {
        case NEW_GAME: {
            // The slot read decides which slot is free; a damaged slot is never taken.
            if (list == nullptr || !list->IsReady()) return;
            const int slot = list->GetFreeSlot();
            // A negative slot means that none is free. The player gets a message and the menu
            // stays where it is.
            if (slot < 0) {
                HUD::AddModalDialog(p ? p->ID : 0, LocStrings::GetLocString(LocStrings::STR_MSG_ROSTERFULL),
                                    LocStrings::GetLocString(LocStrings::STR_MSG_ROSTERFULL_MSG));
                return;
            }
            // The slot is fixed before the naming screen opens, so the new character already has
            // its place in the roster.
            if (p) p->dataIdx = slot;
            if (auto* cc = mgr->Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)) {
                const std::string persona = OnlineAPI::IsInitialized() ? OnlineFriends::GetPersonaName() : std::string();
                if (!persona.empty()) cc->SetName(DefaultName(persona));
            }
            if (auto* prompt = mgr->Get<NameCharacter>(MenuMgr::LEVEL_NAME_CHARACTER)) prompt->Open(p);
            mgr->DoLevelTrans(MenuMgr::LEVEL_NAME_CHARACTER);
            break;
        }
        case LOAD_GAME:
            // Until the list is ready the press does nothing, and the player can simply press
            // again.
            if (list == nullptr || !list->IsReady()) return;
            mgr->Get<CharListLevel>(MenuMgr::LEVEL_CHAR_LIST_LEVEL)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_CHAR_LIST_LEVEL);
            break;
        case OPTIONS:
            mgr->DoLevelTrans(MenuMgr::LEVEL_OPTIONS);
            break;
        case NOTES:
            mgr->DoLevelTrans(MenuMgr::LEVEL_MENU_NOTES);
            break;
        case EXIT:
            mgr->DoLevelTrans(MenuMgr::LEVEL_QUIT_YOU_SURE);
            break;
        default:
            break;
    }
}

void Main::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_PRESSSTART); }

QuitYouSure::QuitYouSure() {
    showTitle = true;
    titleId = LocStrings::STR_QUIT;
    titleSuffix = "?";
    AddItem(LocStrings::STR_YES);
    AddItem(LocStrings::STR_NO);
}

// Both answers go to the main screen, so the menu does not stay on the question; YES additionally
// sets quitFrame.
void QuitYouSure::Select(Player*, int) {
    if (selected == YES) {
        mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN);
        GSM::quitFrame = 1;
    } else {
        mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN);
    }
}

void QuitYouSure::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN); }

Pause::Pause() {
    showTitle = true;
    titleId = LocStrings::STR_MENU;
    for (int id : {LocStrings::STR_VIDEO, LocStrings::STR_AUDIO, LocStrings::STR_GAME, LocStrings::STR_END_GAME}) AddItem(id);
    // The cursor starts on the last entry, the one that leads to ending the game, instead of the
    // first.
    selected = EXIT;
}

void Pause::Select(Player*, int) {
    switch (selected) {
        case VIDEO_SETTINGS:
            mgr->Get<VideoOptions>(MenuMgr::LEVEL_OPTIONS_VIDEO)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_OPTIONS_VIDEO);
            break;
        case AUDIO_SETTINGS:
            mgr->Get<AudioOptions>(MenuMgr::LEVEL_AUDIO)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_AUDIO);
            break;
        case GAME_SETTINGS:
            mgr->Get<GameOptions>(MenuMgr::LEVEL_GAME_OPTIONS)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_GAME_OPTIONS);
            break;
        case EXIT: mgr->DoLevelTrans(MenuMgr::LEVEL_END_GAME_YOU_SURE); break;
        default: break;
    }
}

void Pause::Cancel(Player*, int) { mgr->ClosePause(); }

// In play the inventory's settings page draws the panel these screens stand on.
void Pause::SelectedDraw(Player*, float, float, Rectangle) {}

EndGameYouSure::EndGameYouSure() {
    showTitle = true;
    titleId = LocStrings::STR_END_GAME;
    titleSuffix = "?";
    AddItem(LocStrings::STR_YES);
    AddItem(LocStrings::STR_NO);
}

// Closes the pause menu and the inventory, then writes the saves, and calls EndGameAfterSaves
// after both writes have been issued. Keep that order, or the end of the game could be requested
// before the characters are handed over for saving.
void EndGameYouSure::Select(Player* p, int) {
    if (selected != YES) {
        mgr->DoLevelTrans(MenuMgr::LEVEL_PAUSE);
        return;
    }
    mgr->ClosePause();
    if (p) p->playerInv.CloseScreen();
    if (p) p->WriteCharSave(p->GetCharacter());
    // The co-op player is written only if it is someone other than p, who was saved just above.
    // With a null p the comparison uses -1, which no valid index equals, so the co-op save still
    // happens.
    if (GSM::coopPlayerIdx >= 0 && GSM::coopPlayerIdx != (p ? p->ID : -1))
        if (Player* coop = PlayerMgr::GetCoopPlayer()) coop->WriteCharSave(coop->GetCharacter());
    StorageJobMgr::EndGameAfterSaves();
    GSM::quitGameFrame = 1;
}

void EndGameYouSure::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_PAUSE); }

void EndGameYouSure::SelectedDraw(Player*, float a, float, Rectangle) {
    (void)a;
    // Wrapped once, on the first draw after the text has loaded; from then on infos is filled and
    // the test fails.
    if (infos.empty() && Text::loaded) infos = WordWrap::Wrap(LocStrings::GetLocString(LocStrings::STR_STATS_WILL_BE_SAVED), 30);
}

void MenuNotes::SelectedUpdate(Player* p) {
    if (p == nullptr) return;
    // Lines are 32 apart and 300 is taken off for the visible part: 20 notes scroll up to 340,
    // while 9 notes give -12, which becomes 0 and keeps the list still.
    const float maxScroll = std::max(0.f, float(ReleaseNotes::notes.size()) * 32 - 300);
    noteScroll = std::clamp(noteScroll - p->keyScroll * GameClock::realTime * 100, 0.f, maxScroll);
}

void MenuNotes::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_MAIN); }

void MenuNotes::SelectedDraw(Player*, float a, float, Rectangle) {
    if (!Text::loaded) return;
    if (!ReleaseNotes::inited) ReleaseNotes::Read();
    const Vector2 v = ScrollManager::screenSize;
    InterfaceRender::DrawRect(Rectangle{int(v.X / 2 - 300), int(v.Y / 2 - 245), 600, 490}, a, InterfaceRender::RECT_PARCHMENT);
    for (size_t i = 0; i < ReleaseNotes::notes.size(); i++) {
        // Lines are solid from 0 to 400 and fade over 30 units beyond either end: y = -15 and y =
        // 415 both give half strength. Lines further out are skipped.
        const float y = 32.f * i - noteScroll;
        float la = 0;
        if (y > -30 && y < 0) la = (y + 30) / 30;
        else if (y >= 0 && y <= 400) la = 1;
        else if (y > 400 && y < 430) la = (430 - y) / 30;
        if (la <= 0) continue;
        std::string s = ReleaseNotes::notes[i];
        Text::DrawText(s, Vector2{v.X / 2 - 260, v.Y / 2 - 200 + y}, Color{1, 1, 1, a * la}, 0.55f, Text::ALIGN_LEFT);
    }
}
