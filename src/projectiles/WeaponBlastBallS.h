#pragma once
// A single energy ball, and each side ball of a double or triple shot: flies
// straight along AmmoVector × AmmoSpeed in its own frame, ends when it leaves the
// play field on any side (or on a hit or wall: it forces SelfDestroyOnHit on).
// Its "SpriteBloom" child glows in AmmoColors[0].

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class WeaponBlastBallS : public eng::Component {
protected:
    void Start() override;
    void Update() override;

private:
    eng::Vec2 _moveVector;
    int _moveSpeed = 0;
};
