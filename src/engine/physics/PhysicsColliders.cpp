// Collider slots: fixtures built from a collider's shape at its scale and pose, and its layer.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"

namespace eng {

// Turns a collider's pieces into massless sensor fixtures on a Box2D body and takes them out
// again. A queued collider waits until pending ones are joined at the start of a step; Build then
// picks its body, NewCollider links a slot to it and Shape makes the fixtures. ReleaseCollider
// undoes this and hands the slot back for reuse. Fixtures carry a raw pointer to their slot, which
// the contact callbacks follow, so a slot is emptied only after its fixtures are gone. Changes of
// shape or layer end in Summarise, because the proximity pass reads only the body's totals.
void PhysicsWorld::Impl::Queue(Collider& c) {
    c.world_ = &self;
    if (c.pending_) return;
    c.pending_ = true;
    pendingColliders.push_back(&c);
}

ColliderSlot* PhysicsWorld::Impl::NewCollider(Collider& c, BodySlot& b) {
    ColliderSlot* s;
    // colliderStore owns the slots for the world's whole life and freeColliders lends them out
    // again. The unique_ptr keeps a slot's address fixed while the store grows, which the
    // fixtures' pointers rely on.
    if (freeColliders.empty()) {
        colliderStore.push_back(std::make_unique<ColliderSlot>());
        s = colliderStore.back().get();
    } else {
        s = freeColliders.back();
        freeColliders.pop_back();
    }
    s->collider = &c;
    s->object = &c.GetObject();
    s->body = &b;
    s->parked = false;
    s->rawLayer = s->object->Layer();
    s->layer = LayerOf(*s->object);
    b.colliders.push_back(s);
    b.shaped = false;
    c.slot_ = s;
    ++colliderCount;
    return s;
}

// Only forgets the fixture pointers, so the fixtures must already be destroyed. Scale, pose and
// reach stay stale until Shape sets them for the next user.
void PhysicsWorld::Impl::RecycleCollider(ColliderSlot* s) {
    s->collider->slot_ = nullptr;
    s->collider = nullptr;
    s->object = nullptr;
    s->body = nullptr;
    s->fixtures.clear();
    freeColliders.push_back(s);
    --colliderCount;
}

void PhysicsWorld::Impl::ReleaseCollider(ColliderSlot* s) {
    BodySlot* b = s->body;
    // A rigid body stays even when its last collider leaves; only a follower body goes with it.
    if (b && !b->rigidbody && b->colliders.size() == 1) {
        world.DestroyBody(b->body);  // ends its contacts; the slot is still intact
        b->body = nullptr;
        b->colliders.clear();
        RemoveBody(b);
    } else if (b) {
        ClearFixtures(s);
        std::erase(b->colliders, s);
        Summarise(*b);
    }
    RecycleCollider(s);
}

void PhysicsWorld::Impl::Summarise(BodySlot& b) const {
    b.reach = 0;
    b.layers = 0;
    b.meets = 0;
    for (const ColliderSlot* s : b.colliders) {
        // A collider without fixtures, parked or with no usable piece, must not draw the body into
        // the step. If none has fixtures, reach and both masks stay 0.
        if (s->fixtures.empty()) continue;
        b.reach = std::max(b.reach, s->reach);
        b.layers |= 1u << s->layer;
        b.meets |= masks[s->layer];
    }
}

void PhysicsWorld::Impl::ClearFixtures(ColliderSlot* s) {
    if (s->fixtures.empty()) return;
    // Destroying fixtures ends their contacts; the slot's fixture count must stay as
    // it was until the last one is gone (see EndContact).
    for (b2Fixture* f : s->fixtures) s->body->body->DestroyFixture(f);
    s->fixtures.clear();
    Summarise(*s->body);
    // Box2D recomputes the mass from the (massless) sensors: set it again.
    if (Rigidbody* r = s->body->rigidbody) r->ApplyMassData();
}

int PhysicsWorld::Impl::LayerOf(const Object& o) const {
    int layer = o.Layer();
    if (layer >= 0 && layer < kLayerCount) return layer;
    Log::Warn("PhysicsWorld: \"" + o.Name() + "\" is on layer " + std::to_string(layer) +
              ", outside 0.." + std::to_string(kLayerCount - 1) + "; it counts as layer 0");
    return 0;
}

void PhysicsWorld::Impl::CheckLayer(ColliderSlot& s) {
    // The raw layer is compared, not the one in use, so a bad layer is logged when it changes and
    // not at every step: layer 40 is stored as raw 40 and used as 0, and the next look returns
    // here.
    int raw = s.object->Layer();
    if (raw == s.rawLayer) return;
    s.rawLayer = raw;
    s.layer = LayerOf(*s.object);
    s.body->shaped = false;
    for (b2Fixture* f : s.fixtures) f->SetFilterData(FilterOf(s));
    Touch(s.body->body);
    Summarise(*s.body);
}

void PhysicsWorld::Impl::Build(Collider& c) {
    Object& o = c.GetObject();
    Rigidbody* owner = nullptr;
    // The walk starts at the object itself, so its own rigid body wins, then the nearest one above
    // it.
    for (Object* a = &o; a && !owner; a = a->Parent()) owner = a->Get<Rigidbody>();
    BodySlot* b = nullptr;
    if (owner) {
        b = RigidSlot(*owner);
    } else {
        // Colliders on one object share the body that follows it.
        for (const auto& comp : o.Components()) {
            auto* other = dynamic_cast<Collider*>(comp.get());
            if (other && other != &c && other->world_ == &self && other->slot_ &&
                other->slot_->body && other->slot_->body->object == &o &&
                !other->slot_->body->rigidbody) {
                b = other->slot_->body;
                break;
            }
        }
        if (!b) b = NewBody(o, nullptr);
    }
    ColliderSlot* s = NewCollider(c, *b);
    Vec3 scale = o.LossyScale();
    Vec2 position;
    float angle = 0;
    if (b->object != &o) RelativePose(&o, b->object, position, angle);  // an ancestor
    Shape(*s, scale.xy(), position, angle);
}

void PhysicsWorld::Impl::Shape(ColliderSlot& s, Vec2 scale, Vec2 position, float angle) {
    s.body->shaped = false;
    s.scale = scale;
    s.position = position;
    s.angle = angle;
    shapes.clear();
    s.collider->AppendShapes(shapes);
    const Vec2 offset = s.collider->Offset();
    const float c = std::cos(angle), sn = std::sin(angle);
    // Offset first, then scale, turn and shift. With offset (1, 0), scale (2, 1), a quarter turn
    // and position (5, 0), the point (1, 0) becomes (4, 0) and lands at (5, 4).
    auto place = [&](Vec2 p) {
        Vec2 q{(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y};
        return Vec2{position.x + c * q.x - sn * q.y, position.y + sn * q.x + c * q.y};
    };
    // A circle cannot become an ellipse, so it takes the larger stretch: scale (-3, 2) gives 3.
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    size_t kept = 0;
    for (ColliderShape& piece : shapes) {
        if (piece.kind == ColliderShape::Kind::Circle) {
            piece.center = place(piece.center);
            piece.radius *= radiusScale;
            // Written as a negated test so that a NaN radius is dropped too.
            if (!(piece.radius >= kMinRadius)) continue;
        } else {
            piece.count = std::clamp(piece.count, 0, ColliderShape::kMaxPoints);
            for (int i = 0; i < piece.count; ++i)
                piece.points[size_t(i)] = place(piece.points[size_t(i)]);
            // This also welds near points and lowers the piece's count, so the count is final only
            // from here on.
            if (!ValidPolygon(piece)) continue;
        }
        // Packs the kept pieces to the front: if the second of three is dropped, the third moves
        // into its place and the list shrinks to two.
        shapes[kept++] = piece;
    }
    shapes.resize(kept);
    s.reach = 0;
    for (const ColliderShape& piece : shapes) {
        if (piece.kind == ColliderShape::Kind::Circle) {
            // Measured from the body's origin, not the piece's center: a circle of radius 1 at (3,
            // 4) reaches 6.
            s.reach = std::max(s.reach, piece.center.Length() + piece.radius);
        } else {
            for (int i = 0; i < piece.count; ++i)
                s.reach = std::max(s.reach, piece.points[size_t(i)].Length() + b2_polygonRadius);
        }
    }

    b2Body* body = s.body->body;
    // Fixtures can be kept only if the number of pieces and the kind at each index match, since
    // Assign casts each shape by its piece's kind.
    bool inPlace = s.fixtures.size() == shapes.size();
    for (size_t i = 0; inPlace && i < shapes.size(); ++i) {
        b2Shape::Type want =
            shapes[i].kind == ColliderShape::Kind::Circle ? b2Shape::e_circle : b2Shape::e_polygon;
        inPlace = s.fixtures[i]->GetType() == want;
    }
    if (inPlace) {
        for (size_t i = 0; i < shapes.size(); ++i) Assign(*s.fixtures[i]->GetShape(), shapes[i]);
    } else {
        ClearFixtures(&s);
        for (const ColliderShape& piece : shapes) {
            b2CircleShape circle;
            b2PolygonShape polygon;
            b2Shape* shape = piece.kind == ColliderShape::Kind::Circle
                                 ? static_cast<b2Shape*>(&circle)
                                 : static_cast<b2Shape*>(&polygon);
            Assign(*shape, piece);
            b2FixtureDef def;
            // CreateFixture clones the shape, so the locals may go out of scope.
            def.shape = shape;
            def.isSensor = true;
            def.filter = FilterOf(s);
            // Box2D recomputes a body's mass on CreateFixture only for a positive density, so a
            // rigid body's own mass survives.
            def.density = 0;
            def.friction = 0;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
            s.fixtures.push_back(body->CreateFixture(&def));
        }
    }
    // Shapes edited in place keep their old bounds in Box2D's tree until the body is touched.
    Touch(body);
    Summarise(*s.body);
}

void PhysicsWorld::Impl::Assign(b2Shape& shape, const ColliderShape& piece) {
    if (piece.kind == ColliderShape::Kind::Circle) {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p.Set(piece.center.x, piece.center.y);
        circle.m_radius = piece.radius;
    } else {
        b2Vec2 points[ColliderShape::kMaxPoints];
        for (int i = 0; i < piece.count; ++i)
            points[i].Set(piece.points[size_t(i)].x, piece.points[size_t(i)].y);
        // Set needs at least three points, which ValidPolygon has ensured. It builds the convex
        // hull itself, so a mirroring scale that reverses the winding does no harm.
        static_cast<b2PolygonShape&>(shape).Set(points, piece.count);
    }
}

}  // namespace eng
