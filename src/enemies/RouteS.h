#pragma once
// A route segment: a cubic Bézier curve whose four control points are the
// segment's first four children. The first segment's RouteType names the route's
// shape for the follower. No run-time behaviour.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class RouteS : public eng::Component {
public:
    enum class RouteTypes : int {
        SineWave = 0,
        AngleLeft = 1,
        AngleRight = 2,
        CircleLeft = 3,
        CircleRight = 4,
    };

    // The four control points, as drawn by an editor view.
    std::vector<eng::Ref<eng::Object>> Points;
    RouteTypes RouteType = RouteTypes::SineWave;

    // B(t) = (1−t)³P0 + 3(1−t)²t P1 + 3(1−t)t² P2 + t³P3, on all three coordinates.
    static eng::Vec3 Bezier(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float t);
    // The divisor that turns a ship's speed into a curve-parameter rate; 0 for an
    // unknown shape.
    static float Divisor(RouteTypes type);
    // The editor drawing's sample points: t = 0, 0.05, ... while t <= 1 (summed in
    // single precision: 20 points, the last at t = 0.95).
    std::vector<eng::Vec2> GizmoPoints() const;

private:
    eng::Vec2 GizmosPos;
};
