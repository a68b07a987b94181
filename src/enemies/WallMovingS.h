#pragma once
// A falling wall that also swings from side to side, turning at ±_maxPosX or at
// the play field's edge, whichever comes first.

#include "engine/scene/Component.h"

class WallMovingS : public eng::Component {
public:
    int MaxPosX() const { return _maxPosX; }
    bool MovingRight() const { return _moveToRight; }

protected:
    void Start() override;
    void Update() override;

private:
    int _maxPosX = 0;
    bool _moveToRight = false;
};
