/*
 * Turns a size and an angle into one four-point polygon and reports real changes to the world.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace eng {

void BoxCollider::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetAngle(float degrees) {
    if (degrees == angle_) return;
    angle_ = degrees;
    ShapeChanged();
}

void BoxCollider::AppendShapes(std::vector<ColliderShape>& out) const {
    // A negative size would otherwise reverse the counter-clockwise order of the corners.
    const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    // Written negated so that NaN, like zero, adds no piece.
    if (!(hx > 0) || !(hy > 0)) return;
    const float c = std::cos(angle_ * kDegToRad), s = std::sin(angle_ * kDegToRad);
    const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    ColliderShape& box = out.emplace_back();
    box.kind = ColliderShape::Kind::Polygon;
    box.count = 4;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        box.points[size_t(i)] = {c * p.x - s * p.y, s * p.x + c * p.y};
    }
}

}  // namespace eng
