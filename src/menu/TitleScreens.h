#pragma once
#include <string>
#include <vector>

#include "menu/MenuLevel.h"

// The title flow's own screens and the pause screens. Each is a small
// front-end screen; they share this file pair because each is a few lines.

// Screen 0: any pad's A or Start, Enter or Space (pad 0) or a click starts.
class PressStart : public MenuLevel {
public:
    PressStart();
    void Select(Player* p, int o) override;
};

// Screen 1: the main title wheel.
class Main : public MenuLevel {
public:
    static constexpr int NEW_GAME = 0, LOAD_GAME = 1, OPTIONS = 2, NOTES = 3, EXIT = 4;
    Main();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    // A persona name as a default character name: a leading "[tag]" is cut
    // up to and including the last "]".
    static std::string DefaultName(const std::string& persona);
};

// Screen 2: exit the program?
class QuitYouSure : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    QuitYouSure();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
};

// Screen 17: the in-game menu.
class Pause : public MenuLevel {
public:
    static constexpr int VIDEO_SETTINGS = 0, AUDIO_SETTINGS = 1, GAME_SETTINGS = 2, EXIT = 3;
    Pause();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};

// Screen 18: end the game and return to the title?
class EndGameYouSure : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    EndGameYouSure();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};

// Screen 23: the release notes, scrolled.
class MenuNotes : public MenuLevel {
public:
    float noteScroll = 0;
    MenuNotes() { hijackDraw = true; }
    void SelectedUpdate(Player* p) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};
