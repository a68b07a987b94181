#pragma once
// A trigger rectangle (see Collider.h for ownership, lifetime and contacts).

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size, float angle = 0) : size_(size), angle_(angle) {}

    // Full width and height, world units in the object's space. Default 1 x 1.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    // Turn of the rectangle about its centre (the offset), degrees counter-clockwise.
    float Angle() const { return angle_; }
    void SetAngle(float degrees);

    void AppendShapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{1, 1};
    float angle_ = 0;
};

}  // namespace eng
