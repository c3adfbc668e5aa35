// The name prompt as a quick typist meets it: typing starts the moment New
// game is chosen, while the screens still fade, and the first letter takes
// the place of the name the prompt offers.
#include "FrontEndFixture.h"

#include <string>

#include "menu/CreateCharacter.h"
#include "menu/TitleScreens.h"

namespace {

struct NamePrompt : FrontEnd {
    // A key tapped as a keyboard sends it: the press, its text, the release.
    static void Tap(Keys k, const std::string& text = {}) {
        InputState::KeyEvent(k, true);
        if (!text.empty()) InputState::TextEvent(text);
        InputState::KeyEvent(k, false);
    }
    static Keys KeyOf(char c) {
        if (c == '\b') return Keys::Back;
        if (c == '\n') return Keys::Enter;
        if (c == ' ') return Keys::Space;
        return Keys(int(Keys::A) + (c | 0x20) - 'a');
    }
    std::string Name() { return Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)->name; }
};

TEST_F(NamePrompt, LettersTypedAsThePromptOpensReplaceTheOfferedName) {
    struct Case {
        const char* what;
        const char* keys;   // '\b' Backspace, '\n' Enter
        int framesPerKey;   // 0: every key reaches the queue before a frame runs
        const char* name;
        int selected;       // where the prompt stands once it settles
    };
    const Case cases[] = {
        // Backspace edits the offered name; what follows it is added on.
        {"Backspace first", "\bs", 3, "New Playes", NameCharacter::FIELD},
        {"typed at 50 ms a key during the fade", "Wren", 3, "Wren", NameCharacter::FIELD},
        {"typed within the frame that chose New game", "Bo Ek", 0, "Bo Ek", NameCharacter::FIELD},
        {"a slip mended during the fade", "Tomx\bas", 1, "Tomas", NameCharacter::FIELD},
        {"Enter typed during the fade moves on to accept", "Ida\nx", 2, "Ida", NameCharacter::ACCEPT},
    };
    Frames(60 * 6);
    Key(Keys::Enter);
    Settle();
    WaitForStorage();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN);
    for (const Case& c : cases) {
        Menu().Level(MenuMgr::LEVEL_MAIN)->selected = ::Main::NEW_GAME;
        Tap(Keys::Enter);
        if (c.framesPerKey > 0) Frames(1);
        for (const char* k = c.keys; *k; k++) {
            const bool text = *k != '\b' && *k != '\n';
            Tap(KeyOf(*k), text ? std::string(1, *k) : std::string());
            if (c.framesPerKey > 0) Frames(c.framesPerKey);
        }
        Frames(1);
        Settle();
        Frames(60);
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_NAME_CHARACTER) << c.what;
        EXPECT_EQ(Name(), c.name) << c.what;
        EXPECT_EQ(Menu().Level(MenuMgr::LEVEL_NAME_CHARACTER)->selected, c.selected) << c.what;
        // Back to the main screen: cancel, cancel.
        Key(Keys::Escape);
        Key(Keys::Escape);
        Settle();
        ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_MAIN) << c.what;
    }
}

}  // namespace
