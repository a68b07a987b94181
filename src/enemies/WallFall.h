#pragma once
// What the three walls share: the fall at 9 units per second, the sideways speed
// drawn every frame, and the report once below the play field.

namespace eng {
class Object;
}

namespace WallFall {

// The game is running (a game controller exists and the game is not paused).
bool Running();
// Moves the wall root down by 9 units per second in its own frame.
void Fall(eng::Object& wall);
// A float from 3 to 4 in Relax, else from 4 to 6 (both draws made in the other modes).
float SidewaysSpeed();
// Below GameMinY: reports WallDestroyed and destroys the wall.
void ReportBelowField(eng::Object& wall);

}  // namespace WallFall
