#include "online/SteamServiceMgr.h"
#include "platform/Platform.h"
#include "shell/Game1.h"
#include "core/GameConsole.h"

int main(int, char**) {
    // Command-line arguments are ignored.

    // The online layer starts first; without a client every online feature stays off.
    SteamServiceMgr::Init();

    if (!Platform::Init(Platform::KindFromEnvironment())) {
        GameConsole::WriteLine("The video system could not start.");
        return 1;
    }
    int code = 0;
    {
        // The game object is disposed when the loop ends, also by an exception.
        Game1 game;
        try {
            game.Run();
        } catch (...) {
            code = 1;
        }
        if (Game1::exitCode != 0) code = Game1::exitCode;
    }
    Game1::Reset();
    Platform::Shutdown();
    return code;
}
