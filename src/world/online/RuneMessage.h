#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"

class Player;

// One word of the rune dictionary: its English text (as sent between games)
// and its text in the current language, each plain (lower case) and with a
// capital first letter.
struct DictionaryWord {
    std::string engTextStr, engText, fEngText;
    std::string locTextStr, locText, fLocText;
};

// A bottle message: up to 8 words, each a page and index of the dictionary or,
// for a received word the dictionary does not hold, its raw text. The static
// part is the dictionary itself, built from the rune-word strings in pages
// labelled by initial letters (a last page "#" holds the punctuation marks).
class RuneMessage {
public:
    static constexpr int TOTAL_MESSAGE_WORDS = 6;   // the most a player composes
    static constexpr int MAX_WORDS = 8;              // the most a message holds
    static constexpr int PAGE_SIZE = 39;
    static constexpr int FIRST_WORD_ID = 527, LAST_WORD_ID = 899;
    static constexpr int JAPANESE = 6;

    std::array<int, MAX_WORDS> messageLetter{};
    std::array<int, MAX_WORDS> messageWord{};
    std::array<std::string, MAX_WORDS> messageStr{};
    int messageCurrentWord = 0;
    // The game's own texts (tutorial bottles) show their button tokens as
    // glyphs; other players' words are drawn as the characters they hold.
    bool replaceIcons = false;

    inline static std::vector<std::string> letters;
    inline static std::vector<std::vector<DictionaryWord>> words;

    // Builds the dictionary from the loaded strings in the current language.
    static void Init();
    // The same from a list of (English, current-language) texts in id order.
    static void Build(const std::vector<std::pair<std::string, std::string>>& entries, int language);
    static void Reset();

    void Clear();
    void CopyFrom(const RuneMessage& other);
    // Word i of a received message: the dictionary's first word whose English
    // text is `wordLower`, else its raw text `message`.
    void MapEnglishMessageToDictionary(int i, const std::string& message, const std::string& wordLower);
    // The word at a page and index, or null outside the dictionary.
    static const DictionaryWord* Word(int letter, int word);
    const DictionaryWord* WordAt(int i) const;
    // True when word i's current-language text starts with "!", "." or "?".
    bool EndsSentence(int i) const;
    // Word i as shown: raw text, else the capitalised form for a first word or
    // one after a sentence end, else the plain form.
    std::string ShownText(int i) const;
    // The English text sent: words joined by single blanks, first words of
    // sentences capitalised.
    std::string EnglishText() const;

    void Draw(Player* player, Rectangle dRect, int tL, float alpha, float messageAlpha, float scale) const;

    // Upper case of a first letter (Latin-1, Latin Extended-A pairs).
    static int UpperCase(int cp);
    // The page letter a capital stands under: accented capitals folded.
    static int FoldAccent(int cp);
    static std::string Capitalised(const std::string& s);
    static std::string Lower(const std::string& s);
};
