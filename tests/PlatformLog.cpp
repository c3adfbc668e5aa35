// Every test program hands the platform layer the game's console, as the game
// does, so tests read the platform's messages where they read the game's.
#include "core/GameConsole.h"
#include "platform/Platform.h"

namespace {
const bool installed = (Platform::SetLogSink(GameConsole::WriteLine), true);
}
