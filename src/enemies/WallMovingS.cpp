/*
 * Each running frame lowers the wall, moves it one step sideways or turns it, and then checks its
 * height.
 */
#include "enemies/WallMovingS.h"

#include "enemies/WallFall.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/GameS.h"

void WallMovingS::Start() {
    _maxPosX = eng::Random::Range(5, 20);
}

void WallMovingS::Update() {
    if (!WallFall::Running()) return;
    eng::Object& wall = GetObject();
    WallFall::Fall(wall);
    float s = WallFall::SidewaysSpeed();
    float x = wall.Position().x;
    const GameS& game = *GameS::Instance();
    float step = eng::Time::DeltaTime() * s;
    if (_moveToRight) {
        // The nearer limit wins: with _maxPosX = 12 and GameMaxX at 8, the wall turns once x
        // reaches 8.
        if (x < float(_maxPosX) && x < game.GameMaxX())
            wall.TranslateSelf({step, 0, 0});
        else
            _moveToRight = false;
    } else {
        if (x > float(-_maxPosX) && x > game.GameMinX())
            wall.TranslateSelf({-step, 0, 0});
        else
            _moveToRight = true;
    }
    WallFall::ReportBelowField(wall);
}
