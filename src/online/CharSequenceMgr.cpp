/*
 * Prepare ignores its device and returns, so calling it changes nothing.
 */
#include "online/CharSequenceMgr.h"

void CharSequenceMgr::Prepare(GraphicsDevice*) {}
