/*
 * Defines three drawing calls whose empty bodies put nothing on screen.
 */
#include "map/AldreneMgr.h"

void AldreneMgr::DrawMapBack(float) {}
void AldreneMgr::Draw(float) {}
void AldreneMgr::DrawFore(float) {}
