#pragma once
// The homing rocket: takes the nearest live enemy of the player's list unless
// given a target, turns and flies towards it speeding up by 1 unit per second
// every homing frame; once its target is gone it flies straight on and ends past
// the top or bottom of the play field. Ends on a hit or wall (SelfDestroyOnHit).

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class WeaponRocketAutoS : public eng::Component {
public:
    const eng::Ref<eng::Object>& Target() const { return _target; }
    void SetTarget(eng::Object* target) { _target = target; }
    void SetTarget(const eng::Ref<eng::Object>& target) { _target = target; }
    int MoveSpeed() const { return _moveSpeed; }

protected:
    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::Object> _target;
    int _moveSpeed = 0;
};
