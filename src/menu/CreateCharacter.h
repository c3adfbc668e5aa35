#pragma once
#include <memory>
#include <string>
#include <vector>

#include "world/character/Character.h"
#include "world/combat/CharEquipment.h"
#include "menu/MenuLevel.h"
#include "platform/Input.h"
#include "shell/NewGameManager.h"

class GraphicsDevice;
class RenderTarget2D;

// Screen 3: the new character, line by line, with the class kit shown.
class LootDef;

class CreateCharacter : public MenuLevel {
public:
    static constexpr int NAME = 0, SEX = 1, HAIR = 2, HAIR_COLOR = 3, BEARD = 4, BEARD_COLOR = 5, EYE_COLOR = 6,
                         SKIN = 7, CLASS = 8, SUPPLIES = 9, VENTURE_FORTH = 10, CHALLENGES = 11, TOTAL_LINES = 12;
    static constexpr int LINE = 33;
    static constexpr int NAME_LIMIT = 16;

    int startingClass = 0, startingSkin = 0, startingEyes = 0, startingSkinClass = 0, startingHair = 0,
        startingHairColor = 0, startingBeard = 0, startingBeardColor = 0, startingSupplies = 0;
    int pstartingClass = 0, pstartingSkin = 0, pstartingEyes = 0, pstartingSkinClass = 0, pstartingHair = 0,
        pstartingHairColor = 0, pstartingBeard = 0, pstartingBeardColor = 0, pstartingSupplies = 0;
    std::string name = "New Player";
    std::string nameStr;
    // The name is still the one the prompt offered: the first letter typed
    // replaces it whole, while Backspace edits it.
    bool nameOffered = true;
    // The preview's equipment: the chosen class kit and looks.
    CharEquipment preview;
    // The preview hero drawn in the box, made on first use.
    Character createChar;
    bool needsEquipmentUpdate = true;
    RenderTarget2D* charTarg = nullptr;

    CreateCharacter();
    ~CreateCharacter() override;

    // The name prompt was accepted: a fresh creation.
    void Init(Player* p);
    void ConfirmChange();
    void CancelChange();
    void SetName(const std::string& n) { name = n, nameStr = n; }
    NewGameManager::Choices GetChoices() const;
    // The line's screen opens at the current choice.
    void OpenLine(int line);

    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
    // The creation panel on screen (960 x 500, centred).
    static Rectangle PanelRect();
    void PrepareCreateCharacter(Player* p, GraphicsDevice* device);
    // Makes the preview hero when missing and dresses it; false when the catalog has no hero.
    bool PreparePreviewChar();
    // The text of a line's value box.
    std::string LineValue(int line) const;
    // The kit's twelve cells: helm, armour, gloves, boots, main and off hand of
    // each set (set 1's main hidden when it is set 0's), consumables 0 to 3.
    static constexpr int KIT_CELLS = 12;
    const LootDef* KitItem(int i) const;

private:
    std::unique_ptr<RenderTarget2D> ownedTarg;
};

// A choice list over screen 3: the highlight is the choice while it shows.
class Picker : public MenuLevel {
public:
    // Which choice of the creation screen this picker edits.
    int CreateCharacter::*choice = nullptr;
    int firstY = 0;   // the list's top, from the view centre
    explicit Picker(int CreateCharacter::*c);
    CreateCharacter* Creation();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
    // Entry texts from the catalog (the strings are read after the screens are built).
    virtual std::string EntryText(int i) const = 0;
    virtual int Count() const = 0;
    void EnsureItems();
    // A grid cell: the skin's head faintly, with the entry's hair or beard, or
    // the current one in the entry's colour, or the eyes; colours add a swatch.
    static constexpr int GRID_HEAD_CELL = 1, GRID_EYE_CELL = 3;
    void DrawGridCell(Rectangle cell, int i, float a) const;
    const CreateCharacter* Creation() const { return const_cast<Picker*>(this)->Creation(); }
};

class SelectClass : public Picker {
public:
    SelectClass();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectSkinClass : public Picker {
public:
    SelectSkinClass();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectSupplies : public Picker {
public:
    SelectSupplies();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectHair : public Picker {
public:
    SelectHair();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectHairColor : public Picker {
public:
    SelectHairColor();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectBeard : public Picker {
public:
    SelectBeard();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectBeardColor : public Picker {
public:
    SelectBeardColor();
    std::string EntryText(int i) const override;
    int Count() const override;
};
class SelectEyeColor : public Picker {
public:
    SelectEyeColor();
    std::string EntryText(int i) const override;
    int Count() const override;
};
// The origin map: a direction picks the nearest origin that way.
class SelectSkin : public Picker {
public:
    SelectSkin();
    std::string EntryText(int i) const override;
    int Count() const override;
    void SelectedUpdate(Player* p) override;
    // The origin reached from `from` in direction (x, y) (y up), or `from`.
    static int Step(int from, float x, float y);
};

// Screen 16: the name prompt before creation.
class NameCharacter : public MenuLevel {
public:
    static constexpr int FIELD = 0, ACCEPT = 1, CANCEL = 2;
    NameCharacter();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
    // Edits the name with what this update brings: Backspace and Enter from
    // the keys pressed since the previous state, letters, "'", "-" and spaces
    // from the typed text, in the order typed. Kept as UTF-8 and limited by
    // code points; `enter` tells that Enter was pressed (what follows it is
    // dropped).
    static void UpdateName(std::string& name, const std::string& typed, const KeyboardState& ks,
                           const KeyboardState& pks, bool& enter);
    // The same, for a name still as offered (`offered`): the first letter
    // replaces it, Backspace edits it; either makes it the player's own.
    static void UpdateName(std::string& name, bool& offered, const std::string& typed, const KeyboardState& ks,
                           const KeyboardState& pks, bool& enter);
    // Edits a name from the keyboard for the prompt or the name line.
    static void UpdateName(Player* p, const KeyboardState& ks, const KeyboardState& pks, bool selected,
                           bool initialNameScreen);
    // From the moment New game opens the prompt until its field takes
    // letters (the screens' fade, the field not yet ready), what is typed
    // waits here in order, Backspace as '\b'; the field takes it first.
    void Update(Player* p, int ID) override;
    // The prompt opens afresh: the offered name and nothing typed yet.
    void Open(Player* p);
    // Applies what waits to a name; true when Enter was among it (what
    // followed Enter is not applied).
    bool ApplyWaiting(std::string& name, bool& offered) const;
    std::string waiting;
    KeyboardState pks;
};

// Screen 10: the name line.
class SelectName : public MenuLevel {
public:
    SelectName();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
    KeyboardState pks;
};

// Screens 11 and 12: venture forth? and cancel creation?
class VentureForth : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    VentureForth();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};
class CancelCreate : public MenuLevel {
public:
    static constexpr int YES = 0, NO = 1;
    CancelCreate();
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};

// Screen 33: one challenge per category, toggled.
class SelectChallenge : public MenuLevel {
public:
    std::vector<int> itemCat, itemChallenge;
    std::vector<std::string> summary;
    SelectChallenge();
    void Init(Player* p);
    void BuildSummary(Player* p);
    void Select(Player* p, int o) override;
    void Cancel(Player* p, int o) override;
    void SelectedDraw(Player* p, float alpha, float scale, Rectangle dRect) override;
};
