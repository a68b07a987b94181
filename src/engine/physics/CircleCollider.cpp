/*
 * Supplies one circle piece for a positive radius and reports radius changes.
 */
#include "engine/physics/CircleCollider.h"

namespace eng {

void CircleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider::AppendShapes(std::vector<ColliderShape>& out) const {
    if (!(radius_ > 0)) return;
    // The centre stays (0, 0); the world adds the offset.
    ColliderShape& s = out.emplace_back();
    s.kind = ColliderShape::Kind::Circle;
    s.radius = radius_;
}

}  // namespace eng
