// One step: join what is new, park and gate, push transforms, pull rigid bodies back.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

namespace eng {

void PhysicsWorld::Impl::JoinPending() {
    for (size_t i = 0; i < pendingBodies.size(); ++i) {
        Rigidbody* r = pendingBodies[i];
        r->pending_ = false;
        if (r->GetObject().IsDestroying()) {
            r->world_ = nullptr;
            continue;
        }
        RigidSlot(*r);
    }
    pendingBodies.clear();
    // Building may queue more colliders (adopted by a new rigid body): go on to the end.
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
        Collider* c = pendingColliders[i];
        c->pending_ = false;
        if (c->GetObject().IsDestroying()) {
            c->world_ = nullptr;
            continue;
        }
        Build(*c);
    }
    pendingColliders.clear();
    for (Collider* c : changed) {
        c->changed_ = false;
        ColliderSlot* s = c->slot_;
        if (s && s->body && !s->parked) Shape(*s, s->scale, s->position, s->angle);
    }
    changed.clear();
    if (refilter) {
        refilter = false;
        for (BodySlot* b : bodies) {
            for (ColliderSlot* s : b->colliders)
                for (b2Fixture* f : s->fixtures) f->Refilter();
            Touch(b->body);
            Summarise(*b);
        }
    }
}

void PhysicsWorld::Impl::Push(float dt) {
    ++step;
    gate.Clear();
    gated.clear();
    for (size_t i = 0; i < bodies.size();) {
#if defined(__GNUC__)
        // The slots and objects lie all over the heap: each is asked for a few bodies
        // ahead of its turn (the object once its slot is there).
        if (i + 8 < bodies.size()) __builtin_prefetch(bodies[i + 8]);
        if (i + 4 < bodies.size()) __builtin_prefetch(bodies[i + 4]->object);
#endif
        BodySlot& b = *bodies[i];
        Object& o = *b.object;
        if (o.IsDestroying()) {
            DestroyBody(&b);  // moves the last body into slot i
            continue;
        }
        ++i;
        b.active = o.ActiveInHierarchy();
        if (!b.active) {
            SetEnabled(b, false);
            continue;
        }
        Vec3 at;
        if (b.rigidbody) {
            SetEnabled(b, true);
            PushRigid(b);
            at = b.position;
        } else {
            b.now = o.Position();
            b.nowRotation = o.Rotation();
            const Vec2 scale = o.LossyScale().xy();
            const int layer = o.Layer();
            if (!b.shaped || scale != b.shapedScale || layer != b.shapedLayer) {
                for (ColliderSlot* s : b.colliders) {
                    if (scale != s->scale) Shape(*s, scale, s->position, s->angle);
                    CheckLayer(*s);
                }
                b.shaped = true;
                b.shapedScale = scale;
                b.shapedLayer = layer;
            }
            at = b.now;
        }
        gate.Add({at.x, at.y, b.reach, b.layers, b.meets});
        gated.push_back(&b);
    }
    gate.Find(kNearMargin, near);
    for (size_t k = 0; k < gated.size(); ++k) {
        BodySlot& b = *gated[k];
        if (b.rigidbody) continue;
        if (near[k]) b.nearUntil = step + kNearSteps;
        if (b.nearUntil < step) {
            SetEnabled(b, false);
        } else if (!b.enabled) {
            SetEnabled(b, true);  // at the object's place
        } else {
            PushFollower(b, dt);
        }
    }
}

void PhysicsWorld::Impl::PushFollower(BodySlot& b, float dt) {
    const Vec3 p = b.now;
    const Quat q = b.nowRotation;
    const bool turned = !SameRotation(q, b.rotation);
    const float angle = turned ? AngleOf(q) : b.angle;
    b2Body* body = b.body;
    b2Vec2 at = body->GetPosition();
    float atAngle = body->GetAngle();
    const float tolerance =
        kFollowTolerance * (1.0f + (std::fabs(p.x) + std::fabs(p.y)) * (1.0f / 64.0f));
    const bool spins = turned || b.spin != 0;
    const float angleMiss = spins ? std::remainder(atAngle - angle, 2 * kPi) : 0.0f;
    if (std::fabs(at.x - p.x) > tolerance || std::fabs(at.y - p.y) > tolerance ||
        std::fabs(angleMiss) > kFollowAngleTolerance) {
        body->SetTransform({p.x, p.y}, angle);
        body->SetAwake(true);
        at.Set(p.x, p.y);
        atAngle = angle;
    }
    // The object's last displacement again (in this frame's time), from where the
    // body is now.
    b2Vec2 v(0, 0);
    float w = 0;
    if (dt > 0 && lastDt > 0) {
        const float k = dt / lastDt;
        const float dx = (p.x - b.position.x) * k + (p.x - at.x);
        const float dy = (p.y - b.position.y) * k + (p.y - at.y);
        const float da =
            spins ? std::remainder(angle - b.angle, 2 * kPi) * k + (angle - atAngle) : 0.0f;
        // Beyond Box2D's limits per step the body would lag: it jumps instead.
        if (dx * dx + dy * dy < b2_maxTranslationSquared && std::fabs(da) < b2_maxRotation) {
            v.Set(dx / dt, dy / dt);
            w = da / dt;
        }
    }
    if (v != body->GetLinearVelocity()) body->SetLinearVelocity(v);
    if (w != b.spin) body->SetAngularVelocity(w);
    b.spin = w;
    b.position = p;
    b.rotation = q;
    b.angle = angle;
}

void PhysicsWorld::Impl::PushRigid(BodySlot& b) {
    Object& o = *b.object;
    Vec3 p = o.Position();
    Quat q = o.Rotation();
    if (!(p == b.position) || !SameRotation(q, b.rotation)) {
        // Moved or turned by code: the body starts from there.
        if (!SameRotation(q, b.rotation)) b.angle = AngleOf(q);
        b.position = p;
        b.rotation = q;
        b.body->SetTransform({p.x, p.y}, b.angle);
    }
    for (size_t k = 0; k < b.colliders.size();) {
        ColliderSlot& s = *b.colliders[k];
        Object& co = *s.object;
        if (&co != &o) {
            if (co.IsDestroying()) {
                Collider* c = s.collider;
                ReleaseCollider(&s);  // removes it from b.colliders
                c->world_ = nullptr;
                continue;
            }
            if (!co.ActiveInHierarchy()) {
                if (!s.parked) {
                    ClearFixtures(&s);
                    s.parked = true;
                }
                ++k;
                continue;
            }
        }
        Vec2 scale = co.LossyScale().xy();
        Vec2 position;
        float angle = 0;
        if (&co != &o && !RelativePose(&co, &o, position, angle)) {
            // Moved out from under the body: it finds its owner at the next step.
            Collider* c = s.collider;
            ReleaseCollider(&s);
            Queue(*c);
            continue;
        }
        if (s.parked || scale != s.scale || position != s.position || angle != s.angle) {
            s.parked = false;
            Shape(s, scale, position, angle);
        }
        CheckLayer(s);
        ++k;
    }
}

void PhysicsWorld::Impl::Pull() {
    for (BodySlot* b : rigid) {
        if (!b->enabled) continue;
        const b2Vec2& p = b->body->GetPosition();
        const float angle = b->body->GetAngle();
        Object& o = *b->object;
        o.SetPosition({p.x, p.y, b->position.z});
        if (angle != b->angle) {
            Quat q = b->rotation;
            // A turn about z only is set exactly; any tilt about x or y is kept.
            o.SetRotation(PureZ(q)
                              ? Quat::AboutZ(angle * kRadToDeg)
                              : (Quat::AboutZ((angle - b->angle) * kRadToDeg) * q).Normalized());
        }
        b->position = o.Position();
        b->rotation = o.Rotation();
        b->angle = angle;
    }
}

}  // namespace eng
