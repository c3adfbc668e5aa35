#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/character/Character.h"
#include "menu/CharSaveList.h"
#include "menu/DialogMenuMgr.h"

// The sellsword: a second player on a gamepad joins as the co-op partner
// with one of the saved characters.
class HireMenu : public DialogMenuLevel {
public:
    static constexpr float ROW_HEIGHT = 80, WINDOW = 260, GAMEPAD_GRACE = 0.5f;

    HireMenu() { hijackDraw = hijackUpdate = true; }

    CharSaveList charSaveList;
    float scroll = 0;
    int selItem = 0;
    std::array<float, CharSaveList::TOTAL_SLOTS> charAlpha{};
    std::vector<std::string> pressA, waiting, noChars;
    float gamepadGrace = 0;
    // Each slot's portrait hero, dressed from the saved record it was made for.
    static constexpr float PORTRAIT_SCALE = 0.4f;
    std::array<Character, CharSaveList::TOTAL_SLOTS> portrait{};
    std::array<const PlayerSave*, CharSaveList::TOTAL_SLOTS> portraitOf{};
    // Makes, re-dresses or frees each slot's portrait to match the slot list.
    void SyncPortraits();

    void Init(Player* p);
    // A pad pressed A or Start: its record joins as the partner. False when
    // refused (the host's own pad, no free record).
    bool Join(Player* host, int pad);
    // Why a slot cannot be hired: 0 it can, else the text id of the refusal.
    int Refusal(const Player* host, int slot) const;
    // The partner leaves again; the screen waits for a pad.
    void Leave();

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
