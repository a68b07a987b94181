/*
 * Evaluates cubic curve segments, gives each route shape its speed divisor and samples a segment
 * for drawing.
 */
#include "enemies/RouteS.h"

#include <cmath>

// At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125; they add up to 1.
eng::Vec3 RouteS::Bezier(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float t) {
    float u = 1.0f - t;
    return p0 * std::pow(u, 3.0f) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) +
           p3 * std::pow(t, 3.0f);
}

float RouteS::Divisor(RouteTypes type) {
    switch (type) {
        case RouteTypes::SineWave:
            return 22;
        case RouteTypes::AngleLeft:
        case RouteTypes::AngleRight:
            return 99;
        case RouteTypes::CircleLeft:
        case RouteTypes::CircleRight:
            return 55;
    }
    // Reached only by a value outside the enumeration; a caller must not divide by this 0.
    return 0;
}

std::vector<eng::Vec2> RouteS::GizmoPoints() const {
    std::vector<eng::Vec2> points;
    if (Points.size() < 4) return points;
    for (const auto& p : Points)
        if (!p) return points;
    eng::Vec3 p0 = Points[0]->Position(), p1 = Points[1]->Position(), p2 = Points[2]->Position(),
              p3 = Points[3]->Position();
    for (float t = 0; t <= 1.0f; t += 0.05f) points.push_back(Bezier(p0, p1, p2, p3, t).xy());
    return points;
}
