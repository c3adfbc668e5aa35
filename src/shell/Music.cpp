/*
 * Init leaves its pointer unnamed and unread, so null works too.
 */
#include "shell/Music.h"

void Music::Init(ContentManager*) {}
