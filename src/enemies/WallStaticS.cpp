/*
 * Each running frame lowers the wall, then checks its new height.
 */
#include "enemies/WallStaticS.h"

#include "enemies/WallFall.h"

void WallStaticS::Update() {
    if (!WallFall::Running()) return;
    WallFall::Fall(GetObject());
    WallFall::ReportBelowField(GetObject());
}
