/*
 * Links a collider to its scene's physics world, from start to destruction.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

Collider::~Collider() {
    // The world keeps raw pointers to this collider, which must go first.
    if (world_) world_->Leave(*this);
}

void Collider::Start() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->Join(*this);
}

void Collider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->ShapeChanged(*this);
}

}  // namespace eng
