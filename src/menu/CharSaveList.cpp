#include "menu/CharSaveList.h"

void CharSaveList::Init(Player*) {}
