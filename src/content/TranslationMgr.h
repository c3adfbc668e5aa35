#include "core/Settings.h"
#pragma once

// The languages of every seven-language text, indexed by Locale::language.
// The same order indexes item, character-kind and skill titles and the
// dialogue texts.
class TranslationMgr {
public:
    static constexpr int LANGUAGE_ENGLISH = 0;
    static constexpr int LANGUAGE_FRENCH = 1;
    static constexpr int LANGUAGE_ITALIAN = 2;
    static constexpr int LANGUAGE_GERMAN = 3;
    static constexpr int LANGUAGE_SPANISH = 4;
    static constexpr int LANGUAGE_PORTUGUESE = 5;
    static constexpr int LANGUAGE_JAPANESE = 6;
    static constexpr int MAX_LANGUAGES = 7;

    // A language index made safe for indexing: anything outside 0 to 6 is English.
    static constexpr int Clamp(int language) {
        return language >= 0 && language < MAX_LANGUAGES ? language : LANGUAGE_ENGLISH;
    }
};
