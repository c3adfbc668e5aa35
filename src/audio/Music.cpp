#include "audio/Music.h"

void Music::Init(ContentManager*) {}
