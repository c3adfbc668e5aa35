#pragma once
#include <string>
#include <vector>

#include "menu/MenuLevel.h"
#include "platform/Graphics.h"

class GraphicsDeviceManager;

// The settings screens of the front-end menu: the hub, video with its timed
// trial, audio, game settings, language with its confirm, and controls. Each
// edits the configuration in place and saves it where its screen says.

// Back from a settings screen: the pause screen in play, else the given screen.
int OptionsBackTarget(int titleTarget);

// Screen 19: the options hub.
class Options : public MenuLevel {
public:
    static constexpr int VIDEO = 0, AUDIO = 1, GAME = 2, BACK = 3;
    Options();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
};

// Screen 20: display mode and window style, tried through screen 21.
class VideoOptions : public MenuLevel {
public:
    static constexpr int RESOLUTION = 0, FULLSCREEN = 1, APPLY = 2, GO_BACK = 3;
    std::vector<Point> displayModes;
    VideoOptions();
    void Init();
    // The modes at least 1280 wide in the display's order; every mode when
    // none is; the configured size alone when the display lists none.
    static std::vector<Point> GetResolutions(const std::vector<DisplayMode>& modes);
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
};

// Screen 21: the trial of a display mode, undone after 15 s unless accepted.
class AcceptVideo : public MenuLevel {
public:
    static constexpr int ACCEPT = 0, CANCEL = 1;
    static constexpr float TRIAL_SECONDS = 15;
    float timeOut = 0;
    int width = 0, height = 0, fullscreen = 0;
    AcceptVideo();
    void Init(int width, int height, int fullscreen);
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;

private:
    void Restore();
};

// Screen 28: sound effect and music volumes, applied every frame.
class AudioOptions : public MenuLevel {
public:
    static constexpr int SFX_VOL = 0, BGM_VOL = 1, BACK = 2;
    AudioOptions();
    void Init();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
};

// Screen 30: the language list.
class LanguageOptions : public MenuLevel {
public:
    static constexpr int ENGLISH = 0, FRENCH = 1, ITALIAN = 2, GERMAN = 3, SPANISH = 4, PORTUGUESE = 5, BACK = 6;
    LanguageOptions();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
};

// Screen 31: confirms a language for the next start.
class ChangeLanguage : public MenuLevel {
public:
    static constexpr int ACCEPT = 0, CANCEL = 1;
    int language = 0;
    ChangeLanguage();
    void Init(int language);
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};

// Screen 32: vibration and the HUD, applied every frame.
class GameOptions : public MenuLevel {
public:
    static constexpr int LANGUAGE = 0, CONTROLS = 1, VIBRATION = 2, HUD_SIZE = 3, HUD_VIS = 4, BACK = 5;
    GameOptions();
    void Init();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
};

// Screen 37: button glyphs, the mouse, and the way to the binding list.
class KeyControls : public MenuLevel {
public:
    static constexpr int GAMEPAD_ICONS = 0, MOUSE_CONTROL = 1, REMAP_KEYS = 2, BACK = 3;
    KeyControls();
    void Init();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
};

// The two-entry confirm boxes of screens 21, 31 and 38, side by side.
void DrawConfirmEntries(MenuLevel& l, Player* p, float alpha, float scale, Rectangle box, float entriesAt,
                        float hotWidth);
