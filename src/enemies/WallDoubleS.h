#pragma once
// A falling pair of wall halves (children 0 and 1) that move towards and away
// from each other by equal and opposite steps; the first half swings between
// x = −15 and x = −_maxPosX.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class WallDoubleS : public eng::Component {
public:
    int MaxPosX() const { return _maxPosX; }

protected:
    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::Object> _wall1;
    eng::Ref<eng::Object> _wall2;
    int _maxPosX = 0;
    bool _moveToRight = false;
};
