#pragma once
// Moves its object along the segments of a route, one after the other, at
// speed / divisor curve-parameter units per second; after the last segment it
// starts again from the first. Sets positions only, never the rotation.

#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class RouteFollowS : public eng::Component {
public:
    // Follows `route` (no route: the follower stays still).
    void Init(int speed, eng::Object* route);
    // Destroys the route object if it still exists.
    void Die();

    float TParam() const { return _tParam; }
    float MoveSpeed() const { return _moveSpeed; }
    int RouteToGo() const { return _routeToGo; }

protected:
    void Update() override;

private:
    eng::Routine GoByTheRoute(int routeNumber);

    eng::Ref<eng::Object> _route;
    std::vector<eng::Ref<eng::Object>> _routes;
    int _routeToGo = 0;
    float _tParam = 0;
    eng::Vec2 _catPos;
    float _moveSpeed = 0;
    bool _coroutineAllowed = true;
    bool _inited = false;
};
