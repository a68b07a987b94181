/*
 * Attaches a physics world to a scene, takes in the components that join, leave or change shape,
 * and runs the step. Joining and reshaping only queue work, which the next Step carries out before
 * it pushes transforms; leaving acts at once, on the queues as well as on what is built. The
 * queues hold raw pointers, so a component must leave before it is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace eng {

PhysicsWorld& PhysicsWorld::Install(Scene& scene) {
    if (PhysicsWorld* existing = Of(scene)) return *existing;
    auto owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld& world = *owned;
    // The reference taken above stays good, since moving the unique_ptr does not move the world.
    scene.SetPhysics(std::move(owned));
    // Components that started before the world was there join it now.
    for (const auto& o : scene.Objects()) {
        if (o->IsDestroying()) continue;
        for (const auto& comp : o->Components()) {
            if (!comp->HasStarted()) continue;
            if (auto* c = dynamic_cast<Collider*>(comp.get())) {
                if (!c->world_) world.Join(*c);
            } else if (auto* r = dynamic_cast<Rigidbody*>(comp.get())) {
                if (!r->world_) world.Join(*r);
            }
        }
    }
    return world;
}

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) {
    return dynamic_cast<PhysicsWorld*>(scene.Physics());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Warn("PhysicsWorld: no layer pair (" + std::to_string(a) + ", " + std::to_string(b) +
                  "); layers are 0.." + std::to_string(kLayerCount - 1));
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Both rows are written because ShouldCollide reads just one, in whichever order the
        // fixtures come: layers 2 and 5 set bit 5 in row 2 and bit 2 in row 5.
        impl_->masks[a] |= 1u << b;
        impl_->masks[b] |= 1u << a;
    } else {
        impl_->masks[a] &= ~(1u << b);
        impl_->masks[b] &= ~(1u << a);
    }
    impl_->refilter = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->masks[a] >> b) & 1u;
}

void PhysicsWorld::Step(float dt, std::vector<Contact>& began) {
    Impl& w = *impl_;
    w.JoinPending();
    w.Push(dt > 0 ? dt : 0.0f);
    w.begun.clear();
    w.world.Step(dt > 0 ? dt : 0.0f, kVelocityIterations, kPositionIterations);
    w.Pull();
    // A step without time keeps the last real frame time, by which PushFollower scales an object's
    // displacement.
    if (dt > 0) w.lastDt = dt;
    // The pairs point at slots, so no collider may be released between Box2D's step and this loop:
    // a recycled slot has no object.
    for (const auto& [a, b] : w.begun) began.push_back(Contact{a->object, b->object});
}

int PhysicsWorld::BodyCount() const {
    return int(impl_->bodies.size());
}

int PhysicsWorld::ColliderCount() const {
    return impl_->colliderCount;
}

void PhysicsWorld::Join(Collider& c) {
    if (c.world_ == this) return;
    impl_->Queue(c);
}

void PhysicsWorld::Leave(Collider& c) {
    Impl& w = *impl_;
    if (c.pending_) {
        std::erase(w.pendingColliders, &c);
        c.pending_ = false;
    }
    if (c.changed_) {
        std::erase(w.changed, &c);
        c.changed_ = false;
    }
    if (c.slot_) w.ReleaseCollider(c.slot_);
    c.world_ = nullptr;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    // A collider not yet built needs no entry, as Build will read its shape as it is then; the
    // flag keeps repeated changes to one entry.
    if (!c.slot_ || c.changed_) return;
    c.changed_ = true;
    impl_->changed.push_back(&c);
}

void PhysicsWorld::Join(Rigidbody& r) {
    if (r.world_ == this) return;
    r.world_ = this;
    r.pending_ = true;
    impl_->pendingBodies.push_back(&r);
}

void PhysicsWorld::Leave(Rigidbody& r) {
    Impl& w = *impl_;
    if (r.pending_) {
        std::erase(w.pendingBodies, &r);
        r.pending_ = false;
    }
    if (r.slot_) w.DestroyBody(r.slot_);
    r.world_ = nullptr;
}

}  // namespace eng
