#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/character/Character.h"
#include "menu/CharSaveList.h"
#include "menu/MenuLevel.h"

class PlayerSave;

// Screen 15: the roster of the ten save slots.
class CharListLevel : public MenuLevel {
public:
    CharListLevel();
    // Builds each slot's texts from the save list.
    void Init();
    // The slot texts of one saved character: name (cut to 9 + "..." past
    // 10 code points), level, play time and the new-game-plus label.
    static std::string ShortName(const std::string& name);
    static std::string PlaythroughLabel(int playthrough);

    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;

    // Each slot's portrait hero, dressed from the saved record it was made for.
    // The portrait stands in the slot box's left column (its feet at (32, 70)),
    // the name and level texts from TEXT_X on, clear of it.
    static constexpr float PORTRAIT_SCALE = 0.4f, TEXT_X = 72;
    std::array<Character, CharSaveList::TOTAL_SLOTS> portrait{};
    std::array<const PlayerSave*, CharSaveList::TOTAL_SLOTS> portraitOf{};
    // Makes, re-dresses or frees each slot's portrait to match the save list.
    void SyncPortraits();
    // The same for any portrait row (the hiring screen keeps one too).
    static void SyncSlotPortraits(const CharSaveList* list,
                                  std::array<Character, CharSaveList::TOTAL_SLOTS>& portrait,
                                  std::array<const PlayerSave*, CharSaveList::TOTAL_SLOTS>& portraitOf);
};

// Screens 26 and 27: the two delete confirms.
class DeleteCharYouSure : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    DeleteCharYouSure();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};
class ReallyDeleteCharYouSure : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    ReallyDeleteCharYouSure();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};
