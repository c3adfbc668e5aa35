#pragma once
#include <array>
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"
#include "world/online/RuneMessage.h"

// The bottle-message composer (in-world screen 9): a letter wheel, then the
// chosen letter's words in columns, up to six words. Reads its own input and
// draws itself.
class WriteMessage : public DialogMenuLevel {
public:
    static constexpr int MODE_ALPHABET = 0, MODE_DICTIONARY = 1;
    static constexpr int DICTIONARY_ROWS = 13;
    static constexpr float COLUMN_WIDTH = 190;   // pitch of the word columns when fully shown
    // The centre message when a bottle is used inside an Aldrene.
    static constexpr const char* NOT_IN_ALDRENE = "Messages are left outside the Aldrenes.";
    static constexpr int X_DEL = 0, A_SELECT = 1, B_CANCEL = 2, Y_FINISH = 3;
    static constexpr int YES = 0, NO = 1;

    std::array<RuneMessage, 2> message{};   // [0] being written, [1] its previous state
    float messageFrame = 0;
    int mode = MODE_ALPHABET;
    int selLetter = 0;
    std::vector<int> wordMap;
    bool wordMapValid = false;
    Vector2 gamePadVec;
    float gamePadAngle = -1, drawGamePadAngle = 0;
    float alphabetRotate = 0;
    float dictionaryAlpha = 0;
    int icon = 0;
    bool grammaticallyCorrect = false;
    std::array<std::string, 4> strs{};
    float drawScale = 0;   // the scale of the last draw, which places the letters for the pointer

    WriteMessage() {
        hijackUpdate = true;
        hijackDraw = true;
    }

    void Init();
    std::string GetMessageString() const { return message[0].EnglishText(); }
    // The selected letter's word indices, a current-language text shown once.
    void UpdateWordMap();
    // At least two words, the last a sentence end.
    bool IsGrammatical() const;

    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;

    // The key steps, shared by the keyboard, pad and mouse paths.
    void AcceptLetter();
    void DeleteWord();
    void Finish();
    void AcceptWord();
    void MoveInColumns(int dx, int dy);
    // Opens a confirm screen over the composer, its texts built now.
    void OpenConfirm(int level);

    // Where the composer and its wheel stand on screen. Letter i lies in the
    // direction LetterAngle(i) from the wheel's centre: the stick or pointer
    // pointing that way selects it.
    Rectangle Box(Player* p, float scale) const;
    Vector2 WheelCentre(Player* p, float scale) const;
    float LetterAngle(int i) const;
    Vector2 LetterLoc(int i, Player* p, float scale) const;
    // The left end of entry k of the word columns.
    Vector2 WordLoc(int k, Player* p, float scale) const;
    // 1 with the pointer on letter i, falling to 0 a fifth of a radian away.
    float LetterWeight(int i) const;

private:
    bool KeyboardOnly(const Player* p) const;
    void SetLetter(int letter);
};

// Yes/no over the composer (screens 10 and 11) and the grammar warning (21).
class MessageConfirm : public DialogMenuLevel {
public:
    static constexpr int KIND_ACCEPT = 0, KIND_CANCEL = 1, KIND_GRAMMAR = 2;
    int kind = KIND_ACCEPT;
    std::vector<std::string> lines;

    explicit MessageConfirm(int kind);
    void Build();
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    // The composer's message goes down: the hero plays "bottle" holding the icon.
    static void Write(DialogMenuMgr* mgr, Player* p);
};
