// Body slots: the Box2D bodies of rigid bodies and of objects whose colliders follow them.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

namespace eng {

BodySlot* PhysicsWorld::Impl::NewBody(Object& object, Rigidbody* rigidbody) {
    BodySlot* b;
    if (freeBodies.empty()) {
        bodyStore.push_back(std::make_unique<BodySlot>());
        b = bodyStore.back().get();
    } else {
        b = freeBodies.back();
        freeBodies.pop_back();
    }
    b->object = &object;
    b->rigidbody = rigidbody;
    b->position = object.Position();
    b->rotation = object.Rotation();
    b->angle = AngleOf(b->rotation);
    b->spin = 0;
    b->now = b->position;
    b->nowRotation = b->rotation;
    b->active = true;
    // A follower joins Box2D's step once the proximity pass finds it near something.
    b->enabled = rigidbody != nullptr;
    b->reach = 0;
    b->layers = 0;
    b->meets = 0;
    b->nearUntil = -1;
    b->shaped = false;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(b->position.x, b->position.y);
    def.angle = b->angle;
    def.gravityScale = 0;
    def.linearDamping = 0;
    def.angularDamping = 0;
    // A sleeping body loses its velocity; a rigid body keeps its drift however slow.
    def.allowSleep = rigidbody == nullptr;
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    def.enabled = b->enabled;
    if (rigidbody) {
        def.linearVelocity.Set(rigidbody->velocity_.x, rigidbody->velocity_.y);
        def.angularVelocity = rigidbody->angularVelocity_;
    }
    b->body = world.CreateBody(&def);

    b->index = bodies.size();
    bodies.push_back(b);
    if (rigidbody) {
        b->rigidIndex = rigid.size();
        rigid.push_back(b);
        rigidbody->body_ = b->body;
        rigidbody->slot_ = b;
        rigidbody->ApplyMassData();
    }
    return b;
}

void PhysicsWorld::Impl::Detach(Rigidbody& r, BodySlot& b) {
    const b2Vec2& v = b.body->GetLinearVelocity();
    r.velocity_ = {v.x, v.y};
    r.angularVelocity_ = b.body->GetAngularVelocity();
    r.body_ = nullptr;
    r.slot_ = nullptr;
    r.world_ = nullptr;
}

void PhysicsWorld::Impl::DestroyBody(BodySlot* b) {
    if (Rigidbody* r = b->rigidbody) {
        Detach(*r, *b);
        BodySlot* last = rigid.back();
        rigid[b->rigidIndex] = last;
        last->rigidIndex = b->rigidIndex;
        rigid.pop_back();
    }
    // Ends the body's contacts (EndContact reads the collider slots, still intact).
    world.DestroyBody(b->body);
    b->body = nullptr;
    for (ColliderSlot* s : b->colliders) {
        s->fixtures.clear();
        s->body = nullptr;
        Collider* c = s->collider;
        Object* o = s->object;
        RecycleCollider(s);
        // A collider that lives on (moved out from under a rigid body that went)
        // finds its new owner at the next step.
        if (!o->IsDestroying() && o->Life()->alive) {
            Queue(*c);
        } else {
            c->world_ = nullptr;
        }
    }
    b->colliders.clear();
    RemoveBody(b);
}

void PhysicsWorld::Impl::RemoveBody(BodySlot* b) {
    BodySlot* last = bodies.back();
    bodies[b->index] = last;
    last->index = b->index;
    bodies.pop_back();
    b->object = nullptr;
    b->rigidbody = nullptr;
    freeBodies.push_back(b);
}

BodySlot* PhysicsWorld::Impl::RigidSlot(Rigidbody& r) {
    if (r.slot_) return r.slot_;
    if (r.pending_) {
        std::erase(pendingBodies, &r);
        r.pending_ = false;
    }
    r.world_ = &self;
    BodySlot* b = NewBody(r.GetObject(), &r);
    Adopt(*b, r.GetObject());
    return b;
}

void PhysicsWorld::Impl::Adopt(BodySlot& b, Object& o) {
    for (const auto& comp : o.Components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && c->world_ == &self && c->slot_ && c->slot_->body != &b) {
            ReleaseCollider(c->slot_);
            Queue(*c);
        }
    }
    for (Object* child : o.Children())
        if (!child->Get<Rigidbody>()) Adopt(b, *child);
}

void PhysicsWorld::Impl::SetEnabled(BodySlot& b, bool enabled) {
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    b.body->SetEnabled(enabled);
    if (!enabled || b.rigidbody) return;
    // Back at the object's place, with no motion carried over from before.
    b.position = b.now;
    b.rotation = b.nowRotation;
    b.angle = AngleOf(b.rotation);
    b.spin = 0;
    b.body->SetLinearVelocity({0, 0});
    b.body->SetAngularVelocity(0);
    b.body->SetTransform({b.position.x, b.position.y}, b.angle);
    b.body->SetAwake(true);
}

void PhysicsWorld::Impl::Touch(b2Body* body) {
    body->SetTransform(body->GetPosition(), body->GetAngle());
    body->SetAwake(true);
}

}  // namespace eng
