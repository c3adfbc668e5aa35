#include <exception>
#include <string>

#include "core/GameConsole.h"
#include "world/online/OnlineServiceMgr.h"
#include "platform/Platform.h"
#include "shell/Game1.h"

int main(int, char**) {
    // Command-line arguments are ignored.

    // The machine layer reports through the game's console.
    Platform::SetLogSink(GameConsole::WriteLine);

    // The online layer starts first; without a client every online feature stays off.
    OnlineServiceMgr::Init();

    if (!Platform::Init(Platform::KindFromEnvironment())) {
        GameConsole::WriteLine("The video system could not start.");
        OnlineServiceMgr::Close();
        return 1;
    }
    int code = 0;
    {
        // The game object is disposed when the loop ends, also by an exception.
        Game1 game;
        try {
            game.Run();
        } catch (const std::exception& e) {
            GameConsole::WriteLine(std::string("The game stopped on an error: ") + e.what());
            code = 1;
        } catch (...) {
            GameConsole::WriteLine("The game stopped on an unknown error");
            code = 1;
        }
        if (Game1::exitCode != 0) code = Game1::exitCode;
    }
    // The exit path of the loop closes the online layer; an error may have skipped it.
    OnlineServiceMgr::Close();
    Platform::Shutdown();
    return code;
}
