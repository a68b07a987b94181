/*
 * Update starts one GoByTheRoute routine per segment, and _coroutineAllowed keeps a second from
 * starting while one runs. The routine moves the object along the segment's curve frame by frame,
 * then advances _routeToGo and gives the flag back. Init must come first, as it collects the
 * segments and the rate.
 */
#include "enemies/RouteFollowS.h"

#include "enemies/RouteS.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"

void RouteFollowS::Init(int speed, eng::Object* route) {
    if (!route) return eng::Log::Unwired("RouteFollowS", "the route");
    _route = route;
    _routes.clear();
    for (eng::Object* segment : route->Children()) _routes.emplace_back(segment);
    if (eng::Object* first = route->Child(0))
        if (RouteS* shape = first->Get<RouteS>()) {
            // At speed 6 a divisor of 30 would give 0.2 per second, so 5 seconds per segment. With
            // no usable divisor the rate keeps its value, 0 on a first Init, and the object is
            // held at the first control point.
            float divisor = RouteS::Divisor(shape->RouteType);
            if (divisor > 0) _moveSpeed = float(speed) / divisor;
        }
    _inited = true;
}

void RouteFollowS::Die() {
    eng::Destroy(_route);
}

void RouteFollowS::Update() {
    if (_inited && !GameS::IsGamePaused() && _coroutineAllowed)
        StartRoutine(GoByTheRoute(_routeToGo));
}

eng::Routine RouteFollowS::GoByTheRoute(int routeNumber) {
    _coroutineAllowed = false;
    eng::Object* segment =
        routeNumber < int(_routes.size()) ? _routes[size_t(routeNumber)].get() : nullptr;
    eng::Vec3 p[4];
    for (int i = 0; i < 4; ++i) {
        eng::Object* point = segment ? segment->Child(i) : nullptr;
        // Points are read once per segment; a missing one falls back to the object's own position.
        p[i] = point ? point->Position() : GetObject().Position();
    }
    while (_tParam < 1.0f) {
        co_await eng::WaitWhile(&GameS::IsGamePaused);
        _tParam += eng::Time::DeltaTime() * _moveSpeed;
        eng::Vec3 at = RouteS::Bezier(p[0], p[1], p[2], p[3], _tParam);
        _catPos = at.xy();
        GetObject().SetPosition({at.x, at.y, 0});
        co_await eng::EndOfFrame();
    }
    _routeToGo += 1;
    _tParam = 0;
    // With three segments, index 2 becomes 3 and wraps to 0. The cast to int keeps an empty list
    // at -1 instead of a huge unsigned value.
    if (_routeToGo > int(_routes.size()) - 1) _routeToGo = 0;
    _coroutineAllowed = true;
}
