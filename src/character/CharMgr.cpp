/*
 * Numbers the fixed character pool; Reset runs Init again because fresh characters all start with
 * ID 0.
 */
#include "character/CharMgr.h"

void CharMgr::Init() {
    for (int i = 0; i < MAX_CHARACTERS; i++) character[i].ID = i;
}

void CharMgr::Reset() {
    character = {};
    updateCount = 0;
    Init();
}

void CharMgr::Update(float) { updateCount++; }
void CharMgr::Draw() {}
void CharMgr::DrawAldreneChars() {}
void CharMgr::DrawDyingBosses() {}
