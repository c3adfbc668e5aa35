/*
 * Owns the smash catalog: Init replaces and reads it, Reset frees and nulls it.
 */
#include "map/SmashMgr.h"

#include "content/SmashCatalog.h"

bool SmashMgr::Init() {
    delete smashCatalog;
    smashCatalog = new SmashCatalog();
    return smashCatalog->Read(SmashCatalog::SMASH_PATH);
}

void SmashMgr::Reset() {
    delete smashCatalog;
    smashCatalog = nullptr;
}

void SmashMgr::Draw() {}
