#pragma once
// Trigger colliders: the shapes through which scene objects touch one another.
//
// Every collider is a trigger (a Box2D sensor): it reports when it begins to touch
// another collider and never pushes anything. A shape is given in its object's own
// space, in world units, and follows the object's world transform including its lossy
// scale (x and y; z plays no part). A circle under an uneven scale takes the larger of
// the two factors.
//
// Ownership. A collider belongs to the nearest Rigidbody on its object or an ancestor
// and moves with that body, at its pose relative to the body's object (which may change:
// the child moving within its parent). Without one, the world gives the object a body of
// its own that follows the object's transform each physics step. Colliders on one object
// never touch each other, nor colliders on the same Rigidbody. The owner is settled when
// the collider joins the world; a Rigidbody that joins later above it takes it over, and
// a collider moved out from under its Rigidbody (SetParent) finds its new owner at the
// next step. Moving a collider that follows its own object under a Rigidbody is not
// noticed.
//
// Lifetime. A collider joins the PhysicsWorld of its scene on its first-frame step (the
// frame after its creation, before that frame's physics step) and leaves it when its
// object is destroyed; while its object is inactive or being destroyed it takes no
// part. Which layers may touch is the world's layer matrix, the layer is its object's
// `Layer()`.
//
// Contacts. Once per begin of touching of a pair of colliders, every component on each
// of the two objects receives OnTriggerEnter with the other object. A pair that stays
// in contact is not reported again, also when a shape changes size or place (setters,
// scale, offset) while they touch; a pair that separates and touches again, or one of
// whose colliders was inactive in between, is reported again. (A polygon whose new
// outline splits into a different number of pieces is built anew and counts as new.)

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class PhysicsWorld;
namespace detail {
struct ColliderSlot;
}

// One convex piece of a collider's shape, in its object's space before the collider's
// offset and the object's scale are applied.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;
    enum class Kind { Circle, Polygon };

    Kind kind = Kind::Circle;
    Vec2 center;                            // circle: centre
    float radius = 0;                       // circle: radius, world units
    std::array<Vec2, kMaxPoints> points{};  // polygon: convex, counter-clockwise
    int count = 0;                          // polygon: 3..kMaxPoints points
};

class Collider : public Component {
public:
    ~Collider() override;

    // Shifts the shape within its object's space, world units (scaled with the object).
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // Appends the convex pieces of the shape to `out` (read by the world when it
    // builds or reshapes the collider).
    virtual void AppendShapes(std::vector<ColliderShape>& out) const = 0;

protected:
    // Subclasses call this when their shape changes; the world reshapes the collider
    // at its next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    void Start() final;

    Vec2 offset_;
    PhysicsWorld* world_ = nullptr;         // the world this collider has joined
    detail::ColliderSlot* slot_ = nullptr;  // its Box2D side, while built
    bool pending_ = false;                  // waiting to be built at the next step
    bool changed_ = false;                  // waiting to be reshaped at the next step
};

}  // namespace eng
