/*
 * Runs the options screens: a hub, video with a timed trial, audio, language with a confirm box,
 * game settings and controls. A screen whose choices come from Settings has an Init, which its
 * caller runs just before moving to it. Audio, game and control choices are copied to Settings on
 * each update and written on leaving; video mode and language are stored only after their confirm
 * box is accepted. Leaving leads to the pause menu in play and to the parent screen otherwise,
 * except where a screen names a fixed target.
 */
#include "menu/OptionsScreens.h"

#include <algorithm>
#include <cmath>

#include "audio/Music.h"
#include "content/LocStrings.h"
#include "gfx/SpriteTools.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/KeyMapping.h"
#include "menu/MenuMgr.h"
#include "platform/Game.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "core/Settings.h"

using GSM = GameStateManager;

namespace {

bool InPlay() { return GSM::gameState == GSM::GAME_STATE_PLAYING; }

// Replaces an entry's alternatives with fixed texts, keeping its choice in range.
void SetChoices(MenuItem& it, const std::vector<std::string>& texts) {
    // Both lists keep the same length; -1 marks an alternative whose text comes from literal. An
    // empty list leaves selX at 0.
    it.strId.assign(texts.size(), -1);
    it.literal = texts;
    it.selX = std::clamp(it.selX, 0, std::max(0, int(texts.size()) - 1));
}

std::string Loc(int id) { return LocStrings::GetLocString(id); }

// Eleven texts, 0% to 100%, so the chosen index is the volume setting itself: 7 reads "70%".
std::vector<std::string> VolumeTexts(int id) {
    std::vector<std::string> t;
    for (int k = 0; k <= 10; k++) t.push_back(Loc(id) + " " + std::to_string(10 * k) + "%");
    return t;
}

// An empty rectangle stands for the whole screen. A 400 by 200 box on a 1280 by 720 screen lands
// at (440, 260).
Rectangle CentredBox(Rectangle on, float w, float h) {
    if (on.Width <= 0 || on.Height <= 0) {
        const Vector2 v = ScrollManager::screenSize;
        on = Rectangle{0, 0, int(v.X), int(v.Y)};
    }
    return Rectangle{int(on.X + on.Width / 2.f - w / 2), int(on.Y + on.Height / 2.f - h / 2), int(w), int(h)};
}

}  // namespace

// The argument counts only outside play; in play the hub is skipped and the pause menu comes up.
int OptionsBackTarget(int titleTarget) { return InPlay() ? MenuMgr::LEVEL_PAUSE : titleTarget; }

void DrawConfirmEntries(MenuLevel& l, Player* p, float alpha, float scale, Rectangle box, float entriesAt,
                        float hotWidth) {
    const int n = int(l.item.size());
    for (int i = 0; i < n; i++) {
        MenuItem& it = l.item[i];
        // n entries split the width into n + 1 equal gaps: two in a 400 wide box sit at about 133
        // and 267.
        const Vector2 at{box.X + box.Width * (i + 1.f) / (n + 1), box.Y + entriesAt * scale};
        std::string s = it.Text(0);
        // Measured at 0.65 but drawn at 0.55, which leaves the hot area a margin around the text.
        const float w = hotWidth > 0
                            ? hotWidth
                            : Text::GetStringSpace(s, 0.65f * scale, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        const Rectangle hot{int(at.X - w / 2), int(at.Y - 18 * scale), int(w), int(38 * scale)};
        // The mouse acts only while this level is current and no transition runs, so a box that is
        // fading out cannot be clicked. A click queues the accept key and so takes the same path
        // as the keyboard; with a null p the entries are just drawn.
        if (p != nullptr && l.mgr->curLev >= 0 && l.mgr->Level(l.mgr->curLev) == &l &&
            l.mgr->transMode == MenuMgr::TRANS_NONE && MouseMgr::IsMouseInRect(PlayerMgr::OwnsMouse(p), hot)) {
            l.selected = i;
            if (MouseMgr::IsClick(PlayerMgr::OwnsMouse(p))) p->keyQueueAccept = true;
        }
        if (it.sel > 0) InterfaceRender::DrawRect(hot, alpha * it.sel * 0.85f, InterfaceRender::RECT_PLAIN);
        Text::DrawText(s, at, Color{1, 1, 1, alpha * (0.5f + 0.5f * it.sel)}, 0.55f * scale, Text::ALIGN_CENTER);
    }
}

// ---- 19: the hub ----

Options::Options() {
    showTitle = true;
    titleId = LocStrings::STR_OPTIONS;
    // The order must match VIDEO, AUDIO and GAME, because Select compares the entry index with
    // them.
    for (int id : {LocStrings::STR_VIDEO, LocStrings::STR_AUDIO, LocStrings::STR_GAME, LocStrings::STR_BACK}) AddItem(id);
}

void Options::Select(Player* p, int o) {
    // Init runs before the move so that the target opens with choices read afresh from Settings.
    switch (selected) {
        case VIDEO:
            mgr->Get<VideoOptions>(MenuMgr::LEVEL_OPTIONS_VIDEO)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_OPTIONS_VIDEO);
            break;
        case AUDIO:
            mgr->Get<AudioOptions>(MenuMgr::LEVEL_AUDIO)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_AUDIO);
            break;
        case GAME:
            mgr->Get<GameOptions>(MenuMgr::LEVEL_GAME_OPTIONS)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_GAME_OPTIONS);
            break;
        default:
            Cancel(p, o);
            break;
    }
}

void Options::Cancel(Player*, int) { mgr->DoLevelTrans(OptionsBackTarget(MenuMgr::LEVEL_MAIN)); }

// ---- 20: video ----

VideoOptions::VideoOptions() {
    showTitle = true;
    titleId = LocStrings::STR_VIDEO_SETTINGS;
    item.emplace_back(RESOLUTION, std::string("1920 x 1080"));
    item.emplace_back(FULLSCREEN, LocStrings::STR_FULLSCREEN);
    AddItem(LocStrings::STR_APPLY);
    AddItem(LocStrings::STR_BACK);
}

// Modes narrower than 1280 are dropped unless that would leave none: 1024 x 768 is listed only
// when no mode is at least 1280 wide.
std::vector<Point> VideoOptions::GetResolutions(const std::vector<DisplayMode>& modes) {
    std::vector<Point> r;
    for (const DisplayMode& m : modes)
        if (m.Width >= 1280) r.push_back(Point{m.Width, m.Height});
    if (r.empty())
        for (const DisplayMode& m : modes) r.push_back(Point{m.Width, m.Height});
    return r;
}

void VideoOptions::Init() {
    GraphicsDeviceManager* g = Game1::Graphics();
    displayModes = GetResolutions(g != nullptr ? g->SupportedDisplayModes() : std::vector<DisplayMode>{});
    // A display that lists no mode at all still shows the configured size.
    if (displayModes.empty()) displayModes.push_back(Point{Settings::displayWidth, Settings::displayHeight});
    std::vector<std::string> texts;
    int pick = 0;
    // texts and displayModes share their indices, which Select relies on. If no mode equals the
    // configured size the first is picked; if several do, the last.
    for (size_t i = 0; i < displayModes.size(); i++) {
        texts.push_back(std::to_string(displayModes[i].X) + " x " + std::to_string(displayModes[i].Y));
        if (displayModes[i].X == Settings::displayWidth && displayModes[i].Y == Settings::displayHeight)
            pick = int(i);
    }
    SetChoices(item[RESOLUTION], texts);
    item[RESOLUTION].selX = pick;
    const std::string fs = Loc(LocStrings::STR_FULLSCREEN) + " ";
    SetChoices(item[FULLSCREEN], {fs + Loc(LocStrings::STR_OFF), fs + Loc(LocStrings::STR_ON), fs + Loc(LocStrings::STR_BORDERLESS)});
    // The order off, on, borderless gives the values 0 to 2 that Settings::fullScreen holds.
    item[FULLSCREEN].selX = std::clamp(Settings::fullScreen, 0, 2);
}

void VideoOptions::Select(Player* p, int o) {
    if (selected == GO_BACK) {
        Cancel(p, o);
        return;
    }
    // Accept on the two choice entries does nothing; a new mode is tried only through Apply.
    if (selected != APPLY) return;
    const int i = item[RESOLUTION].selX;
    if (i < 0 || i >= int(displayModes.size())) return;
    const Point m = displayModes[i];
    if (m.X == 0 || m.Y == 0) return;
    mgr->Get<AcceptVideo>(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO)->Init(m.X, m.Y, item[FULLSCREEN].selX);
    mgr->DoLevelTrans(MenuMgr::LEVEL_OPTIONS_ACCEPT_VIDEO);
}

void VideoOptions::Cancel(Player*, int) { mgr->DoLevelTrans(OptionsBackTarget(MenuMgr::LEVEL_OPTIONS)); }

// ---- 21: the video trial ----

AcceptVideo::AcceptVideo() {
    titleId = LocStrings::STR_ACCEPT_CHANGES;
    showParent = MenuMgr::LEVEL_OPTIONS_VIDEO;
    hijackDraw = true;
    horizontalButtons = true;
    AddItem(LocStrings::STR_ACCEPT);
    AddItem(LocStrings::STR_CANCEL);
}

// The mode is applied at once, but Settings keeps the old values, which Restore goes back to.
// Cancel is preselected, so a blind accept brings the old picture back.
void AcceptVideo::Init(int w, int h, int fs) {
    width = w;
    height = h;
    fullscreen = fs;
    selected = CANCEL;
    Game1::SetResolution(width, height, fullscreen);
    timeOut = TRIAL_SECONDS;
}

void AcceptVideo::Restore() {
    // Zero marks the trial as over, so neither the countdown nor Cancel can restore a second time
    // during the move back.
    timeOut = 0;
    Game1::SetResolution(Settings::displayWidth, Settings::displayHeight, Settings::fullScreen);
    mgr->DoLevelTrans(MenuMgr::LEVEL_OPTIONS_VIDEO);
}

void AcceptVideo::SelectedUpdate(Player* p) {
    MenuLevel::SelectedUpdate(p);
    if (timeOut <= 0) return;   // already restored: waiting for the move back
    // When nobody answers, the time runs out and the old mode returns, so an unreadable picture is
    // not kept.
    timeOut -= GameClock::realTime;
    if (timeOut <= 0) Restore();
}

void AcceptVideo::Select(Player* p, int o) {
    if (selected != ACCEPT) {
        Cancel(p, o);
        return;
    }
    // Here the trial mode becomes the stored one. timeOut is cleared so that the countdown cannot
    // undo it while the menu moves away.
    Settings::displayWidth = width;
    Settings::displayHeight = height;
    Settings::fullScreen = fullscreen;
    ConfigMgr::Write();
    timeOut = 0;
    mgr->DoLevelTrans(MenuMgr::LEVEL_OPTIONS_VIDEO);
}

void AcceptVideo::Cancel(Player*, int) {
    if (timeOut > 0) Restore();
}

void AcceptVideo::SelectedDraw(Player* p, float a, float scale, Rectangle) {
    if (!Text::loaded) return;
    const Rectangle box = CentredBox(Rectangle{}, 400 * scale, 200 * scale);
    InterfaceRender::DrawRect(box, a, InterfaceRender::RECT_PARCHMENT);
    // The four corner ornaments, mirrored toward each corner.
    if (InterfaceRender::interfaceTex != nullptr && SpriteTools::sprite != nullptr) {
        const Rectangle src = InterfaceRender::TRIM_CORNER;
        for (int corner = 0; corner < 4; corner++) {
            // Bit 0 is right and bit 1 is bottom: corner 2 is the lower left, flipped vertically
            // only.
            const bool right = corner & 1, bottom = corner & 2;
            const Vector2 at{float(right ? box.Right() : box.X), float(bottom ? box.Bottom() : box.Y)};
            const Vector2 origin{right ? 384.f : 64.f, bottom ? 320.f : 64.f};
            int fx = 0;
            if (right) fx |= int(SpriteEffects::FlipHorizontally);
            if (bottom) fx |= int(SpriteEffects::FlipVertically);
            SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, at, &src, Color{1, 1, 1, 0.45f * a}, 0, origin,
                                      0.65f * scale, SpriteEffects(fx), 0);
        }
    }
    std::string t = TitleText();
    Text::DrawText(t, Vector2{box.X + box.Width / 2.f, box.Y + 40 * scale}, Color{1, 1, 1, a}, 0.55f * scale,
                   Text::ALIGN_CENTER);
    // Whole seconds, rounded down: 0.9 left reads 0 while the mode is still on trial.
    Text::DrawScore(int(std::max(0.f, timeOut)), Vector2{box.X + box.Width / 2.f, box.Y + 80 * scale},
                    Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER);
    DrawConfirmEntries(*this, p, a, scale, box, 142, 0);
}

// ---- 28: audio ----

AudioOptions::AudioOptions() {
    showTitle = true;
    titleId = LocStrings::STR_AUDIO;
    item.emplace_back(SFX_VOL, LocStrings::STR_SFX);
    item.emplace_back(BGM_VOL, LocStrings::STR_BGM);
    AddItem(LocStrings::STR_BACK);
}

void AudioOptions::Init() {
    SetChoices(item[SFX_VOL], VolumeTexts(LocStrings::STR_SFX));
    SetChoices(item[BGM_VOL], VolumeTexts(LocStrings::STR_BGM));
    item[SFX_VOL].selX = std::clamp(Settings::sfx, 0, 10);
    item[BGM_VOL].selX = std::clamp(Settings::bgm, 0, 10);
}

void AudioOptions::SelectedUpdate(Player* p) {
    MenuLevel::SelectedUpdate(p);
    // Before Init the entries lack their texts and selX says nothing about the settings; going on
    // would overwrite the stored volumes.
    if (item[SFX_VOL].Count() < 11) return;   // not prepared
    Settings::sfx = item[SFX_VOL].selX;
    const int bgm = item[BGM_VOL].selX;
    // Compared first, so the music volume is reapplied on a change and not on each update.
    if (bgm != Settings::bgm) {
        Settings::bgm = bgm;
        Music::UpdateMusicVolume();
    }
}

void AudioOptions::Select(Player* p, int o) {
    if (selected == BACK) Cancel(p, o);
}

void AudioOptions::Cancel(Player*, int) {
    // There is no undo: the values are already in Settings, and leaving writes them.
    ConfigMgr::Write();
    mgr->DoLevelTrans(OptionsBackTarget(MenuMgr::LEVEL_OPTIONS));
}

// ---- 30 and 31: language ----

LanguageOptions::LanguageOptions() {
    showTitle = true;
    titleId = LocStrings::STR_LANGUAGE;
    // An entry's index is passed on as the language number, so the order here must match the
    // values Settings::language takes.
    for (int id : {LocStrings::STR_ENGLISH, LocStrings::STR_FRENCH, LocStrings::STR_ITALIAN, LocStrings::STR_GERMAN, LocStrings::STR_SPANISH, LocStrings::STR_PORTUGUESE,
                   LocStrings::STR_BACK})
        AddItem(id);
    // Select has no case for these three either, so accepting one does nothing.
    item[FRENCH].locked = item[SPANISH].locked = item[PORTUGUESE].locked = true;
}

void LanguageOptions::Select(Player* p, int o) {
    switch (selected) {
        case ENGLISH:
        case ITALIAN:
        case GERMAN:
            mgr->Get<ChangeLanguage>(MenuMgr::LEVEL_CHANGE_LANGUAGE)->Init(selected);
            mgr->DoLevelTrans(MenuMgr::LEVEL_CHANGE_LANGUAGE);
            break;
        case BACK:
            Cancel(p, o);
            break;
        default:
            break;
    }
}

void LanguageOptions::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_GAME_OPTIONS); }

ChangeLanguage::ChangeLanguage() {
    titleId = LocStrings::STR_ACCEPT_CHANGES;
    showParent = MenuMgr::LEVEL_LANGUAGE_OPTIONS;
    hijackDraw = true;
    horizontalButtons = true;
    AddItem(LocStrings::STR_ACCEPT);
    AddItem(LocStrings::STR_CANCEL);
}

// Unlike the video trial, this box starts on accept, and nothing is applied yet: Init just keeps
// the number and wraps the notice.
void ChangeLanguage::Init(int lang) {
    language = lang;
    selected = ACCEPT;
    infos = WordWrap::Wrap(Loc(LocStrings::STR_CHANGE_NEXT_TIME), 50);
}

void ChangeLanguage::Select(Player* p, int o) {
    if (selected != ACCEPT) {
        Cancel(p, o);
        return;
    }
    // Saved now; the texts change at the next start.
    Settings::language = language;
    ConfigMgr::Write();
    mgr->DoLevelTrans(MenuMgr::LEVEL_GAME_OPTIONS);
}

// Goes past the language list to the game settings, as accepting does.
void ChangeLanguage::Cancel(Player*, int) { mgr->DoLevelTrans(MenuMgr::LEVEL_GAME_OPTIONS); }

void ChangeLanguage::SelectedDraw(Player* p, float a, float scale, Rectangle) {
    if (!Text::loaded) return;
    const Rectangle box = CentredBox(Rectangle{}, 480 * scale, 168 * scale);
    // It stands over the language list (in play, over the inventory): opaque.
    InterfaceRender::DrawPanel(box, a);
    const float cx = box.X + box.Width / 2.f;
    std::string t = TitleText();
    Text::DrawText(t, Vector2{cx, box.Y + 30 * scale}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER);
    // Lines are 24 units apart from 70 on: a third one sits at 118, just above the entries at 132,
    // so there is room for three.
    for (size_t i = 0; i < infos.size(); i++)
        Text::DrawText(infos[i], Vector2{cx, box.Y + (70 + 24.f * i) * scale}, Color{1, 0.8f, 0.8f, a},
                       0.55f * scale, Text::ALIGN_CENTER, 460 * scale);
    DrawConfirmEntries(*this, p, a, scale, box, 132, 140 * scale);
}

// ---- 32: game settings ----

GameOptions::GameOptions() {
    showTitle = true;
    titleId = LocStrings::STR_GAME;
    AddItem(LocStrings::STR_LANGUAGE);
    AddItem(LocStrings::STR_CONTROLS);
    item.emplace_back(VIBRATION, LocStrings::STR_VIBRATION_OFF);
    item.emplace_back(HUD_SIZE, LocStrings::STR_HUD_SIZE);
    item.emplace_back(HUD_VIS, LocStrings::STR_HUD_VIS);
    AddItem(LocStrings::STR_BACK);
}

void GameOptions::Init() {
    // These two texts come from string ids, so their literals stay empty; the lists must still be
    // equally long.
    item[VIBRATION].strId = {LocStrings::STR_VIBRATION_OFF, LocStrings::STR_VIBRATION_ON};
    item[VIBRATION].literal = {std::string(), std::string()};
    std::vector<std::string> sizes;
    // Step k stands for 100 + 10k percent, so 3 reads "130%".
    for (int k = 0; k < 6; k++) sizes.push_back(Loc(LocStrings::STR_HUD_SIZE) + " " + std::to_string(100 + 10 * k) + "%");
    SetChoices(item[HUD_SIZE], sizes);
    const std::string vis = Loc(LocStrings::STR_HUD_VIS) + " ";
    SetChoices(item[HUD_VIS], {vis + Loc(LocStrings::STR_HUD_VIS_FULL), vis + Loc(LocStrings::STR_HUD_VIS_NO_TRIM),
                               vis + Loc(LocStrings::STR_HUD_VIS_MINIMAL), vis + Loc(LocStrings::STR_HUD_VIS_OFF)});
    item[VIBRATION].selX = std::clamp(Settings::vibration, 0, 1);
    item[HUD_SIZE].selX = std::clamp(Settings::hudSize, 0, 5);
    item[HUD_VIS].selX = std::clamp(Settings::hudVis, 0, 3);
}

void GameOptions::SelectedUpdate(Player* p) {
    MenuLevel::SelectedUpdate(p);
    // The HUD size list has its six texts only after Init, so its count tells whether the entries
    // hold real choices.
    if (item[HUD_SIZE].Count() < 6) return;   // not prepared
    Settings::vibration = item[VIBRATION].selX;
    Settings::hudSize = item[HUD_SIZE].selX;
    Settings::hudVis = item[HUD_VIS].selX;
}

void GameOptions::Select(Player* p, int o) {
    switch (selected) {
        case LANGUAGE: mgr->DoLevelTrans(MenuMgr::LEVEL_LANGUAGE_OPTIONS); break;
        case CONTROLS:
            mgr->Get<KeyControls>(MenuMgr::LEVEL_KEY_CONTROLS)->Init();
            mgr->DoLevelTrans(MenuMgr::LEVEL_KEY_CONTROLS);
            break;
        case BACK: Cancel(p, o); break;
        // The three choice entries need no accept: SelectedUpdate picks up their values.
        default: break;
    }
}

void GameOptions::Cancel(Player*, int) {
    ConfigMgr::Write();
    mgr->DoLevelTrans(OptionsBackTarget(MenuMgr::LEVEL_OPTIONS));
}

// ---- 37: controls ----

KeyControls::KeyControls() {
    showTitle = true;
    titleId = LocStrings::STR_CONTROLS;
    item.emplace_back(GAMEPAD_ICONS, LocStrings::STR_GAMEPAD_ICONS);
    item.emplace_back(MOUSE_CONTROL, std::string("Mouse: Disabled"));
    item.emplace_back(REMAP_KEYS, std::string("Remap Keys"));
    AddItem(LocStrings::STR_BACK);
}

void KeyControls::Init() {
    SetChoices(item[GAMEPAD_ICONS], {Loc(LocStrings::STR_GAMEPAD_ICONS) + ": Xbox360", Loc(LocStrings::STR_GAMEPAD_ICONS) + ": PS4"});
    SetChoices(item[MOUSE_CONTROL], {"Mouse: Disabled", "Mouse: Enabled"});
    item[GAMEPAD_ICONS].selX = std::clamp(Settings::gamepadIcons, 0, 1);
    item[MOUSE_CONTROL].selX = std::clamp(Settings::mouseControl, 0, 1);
}

void KeyControls::SelectedUpdate(Player* p) {
    MenuLevel::SelectedUpdate(p);
    // Init gives the mouse entry its two texts; without this test the settings would be
    // overwritten by entries not yet filled from them.
    if (item[MOUSE_CONTROL].Count() < 2) return;   // not prepared
    Settings::gamepadIcons = item[GAMEPAD_ICONS].selX;
    Settings::mouseControl = item[MOUSE_CONTROL].selX;
}

void KeyControls::Select(Player* p, int o) {
    if (selected == REMAP_KEYS) {
        // Key profile 0 is the main player's and 1 another player's; without a player 0 is used.
        const int prof = p != nullptr && p->ID != GSM::mainPlayerIdx ? 1 : 0;
        mgr->Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING)->Init(prof);
        mgr->DoLevelTrans(MenuMgr::LEVEL_KEY_MAPPING);
    } else if (selected == BACK) {
        Cancel(p, o);
    }
}

void KeyControls::Cancel(Player*, int) {
    ConfigMgr::Write();
    // A fixed target, also in play: this screen is opened from the game settings.
    mgr->DoLevelTrans(MenuMgr::LEVEL_GAME_OPTIONS);
}

