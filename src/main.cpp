#include "platform/Platform.h"
#include "shell/GameConsole.h"

int main(int, char**) {
    // Command-line arguments are ignored.
    if (!Platform::Init(Platform::KindFromEnvironment()))
        return 1;
    GameConsole::WriteLine("Aldrene");
    Platform::Shutdown();
    return 0;
}
