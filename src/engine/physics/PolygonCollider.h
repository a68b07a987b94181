#pragma once
// A trigger polygon (see Collider.h for ownership, lifetime and contacts).
//
// The outline is a list of points in the object's space, world units, in either
// winding. A convex outline of up to 8 points is one Box2D shape; a longer convex one
// is split into a fan of pieces, and a non-convex (simple) one into triangles, so that
// any simple outline works and still counts as one collider for contacts. An outline
// that crosses itself is replaced by its convex hull, and one of fewer than three
// distinct points or no area makes no shape; both write a log line.

#include "engine/physics/Collider.h"

namespace eng {

class PolygonCollider : public Collider {
public:
    PolygonCollider() = default;
    explicit PolygonCollider(std::vector<Vec2> points) { SetPoints(std::move(points)); }

    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    // The convex pieces the outline was split into (for tests and drawing).
    int PieceCount() const { return int(pieces_.size()); }

    void AppendShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points_;
    std::vector<ColliderShape> pieces_;
};

}  // namespace eng
