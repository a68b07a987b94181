#pragma once
// A trigger circle (see Collider.h for ownership, lifetime and contacts).

#include "engine/physics/Collider.h"

namespace eng {

class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    explicit CircleCollider(float radius) : radius_(radius) {}

    // World units in the object's space, > 0 (0 or less makes no shape). Default 0.5.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void AppendShapes(std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
