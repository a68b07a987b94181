#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ProximityGate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace eng {
namespace detail {

struct ColliderSlot;

// A Box2D body and the scene object whose transform it carries. What every step reads
// of every body comes first, together (see Impl::Push).
struct BodySlot {
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // null: a body that follows its object
    std::vector<ColliderSlot*> colliders;
    // This step: the object's world position (followers).
    Vec3 now;
    // For the proximity pass: the radius around the body's origin that holds all its
    // fixtures, the layers its colliders are on and the layers they meet, and the last
    // step in which a follower must stay in Box2D.
    float reach = 0;
    uint32_t layers = 0;
    uint32_t meets = 0;
    int64_t nearUntil = -1;
    // This step: the object's world rotation (followers), whether it is active, and
    // whether the body takes part in Box2D's step.
    Quat nowRotation;
    bool active = true;
    bool enabled = true;
    // A follower's colliders all sit on its object. When `shaped` holds, every one of them
    // was shaped at `shapedScale` and looked at with the object on `shapedLayer`, so a
    // step that finds the object's scale and layer unchanged need not look at them.
    bool shaped = false;
    int shapedLayer = 0;
    Vec2 shapedScale;
    b2Body* body = nullptr;
    size_t index = 0;       // in Impl::bodies
    size_t rigidIndex = 0;  // in Impl::rigid (rigid bodies only)
    // The object's world transform at the last push or pull, and the body's angle then:
    // an object whose transform still equals these has not been moved by code.
    Vec3 position;
    Quat rotation;
    float angle = 0;  // radians
    float spin = 0;   // follower bodies: the angular velocity they were given, rad/s
};

// The Box2D side of one collider.
struct ColliderSlot {
    Collider* collider = nullptr;
    Object* object = nullptr;
    BodySlot* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    // What the fixtures were built from: the object's lossy scale and its pose in the
    // body's frame.
    Vec2 scale;
    Vec2 position;
    float angle = 0;
    int rawLayer = 0;     // the object's Layer() when last looked at
    int layer = 0;        // the layer used, 0..31
    bool parked = false;  // no fixtures while its object is inactive (rigid bodies' colliders)
    float reach = 0;      // how far its fixtures reach from the body's origin
};

}  // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;

namespace {

constexpr float kMinRadius = 1e-4f;
// How far a follower body may be from its object's place before it jumps there: world
// units near the origin, growing with the distance from it (float rounding), and radians.
constexpr float kFollowTolerance = 1e-4f;
constexpr float kFollowAngleTolerance = 1e-5f;
// A follower body takes part in Box2D's step while a collider it can touch is within this
// distance (world units) of it, and for this many steps after: the hold spares Box2D
// bodies that come and go along a border. Grid cells of the proximity pass, world units.
constexpr float kNearMargin = 0.25f;
constexpr int64_t kNearSteps = 2;
constexpr float kGateCell = 4.0f;
// Box2D welds polygon points closer than half its linear slop and needs some area.
constexpr float kMinPointGap = b2_linearSlop;
constexpr float kMinArea = 4.0f * b2_linearSlop * b2_linearSlop;

// The turn about z of a rotation, radians; the angle of its turned up axis.
float AngleOf(Quat q) {
    Vec3 up = q.Up();
    return std::atan2(-up.x, up.y);
}

bool SameRotation(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool PureZ(Quat q) {
    return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f;
}

ColliderSlot* SlotOf(b2Fixture* f) {
    return reinterpret_cast<ColliderSlot*>(f->GetUserData().pointer);
}

// Where `child` sits in the frame of the body carried by its ancestor `owner`: composed
// from local transforms only, so that it does not wobble as the body moves. False when
// `owner` is no longer an ancestor.
bool RelativePose(const Object* child, const Object* owner, Vec2& position, float& angle) {
    Vec3 p;
    Quat q;
    const Object* a = child;
    for (; a && a != owner; a = a->Parent()) {
        p = a->LocalPosition() + a->LocalRotation() * a->LocalScale().Scaled(p);
        q = a->LocalRotation() * q;
    }
    if (!a) return false;
    Vec3 s = owner->LossyScale();
    position = {p.x * s.x, p.y * s.y};
    angle = AngleOf(q);
    return true;
}

// Keeps a polygon piece that Box2D can take: distinct points and some area.
bool ValidPolygon(ColliderShape& piece) {
    int n = 0;
    for (int i = 0; i < piece.count; ++i) {
        Vec2 p = piece.points[size_t(i)];
        if (n > 0 && (p - piece.points[size_t(n - 1)]).Length() < kMinPointGap) continue;
        piece.points[size_t(n++)] = p;
    }
    if (n > 1 && (piece.points[0] - piece.points[size_t(n - 1)]).Length() < kMinPointGap) --n;
    piece.count = n;
    if (n < 3) return false;
    float area2 = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = piece.points[size_t(i)], b = piece.points[size_t((i + 1) % n)];
        area2 += a.x * b.y - a.y * b.x;
    }
    return std::fabs(area2) * 0.5f >= kMinArea;
}

struct PairKey {
    const ColliderSlot* a;
    const ColliderSlot* b;
    bool operator==(const PairKey&) const = default;
};

struct PairHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
    }
};

PairKey KeyOf(const ColliderSlot* a, const ColliderSlot* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    explicit Impl(PhysicsWorld& owner) : self(owner) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        std::fill(std::begin(masks), std::end(masks), ~0u);
    }

    ~Impl() override {
        // The components outlive the world here (the physics was replaced, or the scene
        // is going): cut their links so that they no longer call back.
        world.SetContactListener(nullptr);
        for (BodySlot* b : bodies) {
            if (Rigidbody* r = b->rigidbody) Detach(*r, *b);
            for (ColliderSlot* s : b->colliders) {
                s->collider->slot_ = nullptr;
                s->collider->world_ = nullptr;
                s->collider->changed_ = false;
            }
        }
        for (Collider* c : pendingColliders) {
            c->world_ = nullptr;
            c->pending_ = false;
        }
        for (Rigidbody* r : pendingBodies) {
            r->world_ = nullptr;
            r->pending_ = false;
        }
    }

    // --- Box2D callbacks: they only record -------------------------------------------

    // Asked for every pair of fixtures whose bounds begin to overlap (mostly shots among
    // shots): the layers are read from the fixtures, which Box2D has at hand, rather than
    // from the collider slots.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        return (masks[fa->GetFilterData().groupIndex] >> fb->GetFilterData().groupIndex) & 1u;
    }

    // Box2D's own filter is not used (ShouldCollide above replaces it): its group index
    // carries the fixture's layer, 0..31.
    static b2Filter FilterOf(const ColliderSlot& s) {
        b2Filter filter;
        filter.groupIndex = int16_t(s.layer);
        return filter;
    }

    void BeginContact(b2Contact* contact) override {
        ColliderSlot* a = SlotOf(contact->GetFixtureA());
        ColliderSlot* b = SlotOf(contact->GetFixtureB());
        // A split shape touches through several fixture pairs but counts as one collider.
        if ((a->fixtures.size() > 1 || b->fixtures.size() > 1) && ++touching[KeyOf(a, b)] > 1)
            return;
        begun.emplace_back(a, b);
    }

    void EndContact(b2Contact* contact) override {
        const ColliderSlot* a = SlotOf(contact->GetFixtureA());
        const ColliderSlot* b = SlotOf(contact->GetFixtureB());
        if (a->fixtures.size() <= 1 && b->fixtures.size() <= 1) return;
        auto it = touching.find(KeyOf(a, b));
        if (it != touching.end() && --it->second <= 0) touching.erase(it);
    }

    // --- bodies ----------------------------------------------------------------------

    BodySlot* NewBody(Object& object, Rigidbody* rigidbody) {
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

    // Hands the body's motion back to the component, which holds it from now on.
    static void Detach(Rigidbody& r, BodySlot& b) {
        const b2Vec2& v = b.body->GetLinearVelocity();
        r.velocity_ = {v.x, v.y};
        r.angularVelocity_ = b.body->GetAngularVelocity();
        r.body_ = nullptr;
        r.slot_ = nullptr;
        r.world_ = nullptr;
    }

    void DestroyBody(BodySlot* b) {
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

    void RemoveBody(BodySlot* b) {
        BodySlot* last = bodies.back();
        bodies[b->index] = last;
        last->index = b->index;
        bodies.pop_back();
        b->object = nullptr;
        b->rigidbody = nullptr;
        freeBodies.push_back(b);
    }

    // Makes sure the rigid body exists in Box2D (a collider may meet it before its turn).
    BodySlot* RigidSlot(Rigidbody& r) {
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

    // Colliders below a new rigid body that were built on another body move to it.
    void Adopt(BodySlot& b, Object& o) {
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

    // Keeps the body out of Box2D's step (its object is inactive, or a follower has
    // nothing near) or brings it back.
    void SetEnabled(BodySlot& b, bool enabled) {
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

    // Lets Box2D look at the body's fixtures again in the coming step (new bounds, new
    // filter) and wakes it, since sensors alone never wake a body.
    static void Touch(b2Body* body) {
        body->SetTransform(body->GetPosition(), body->GetAngle());
        body->SetAwake(true);
    }

    // --- colliders -------------------------------------------------------------------

    void Queue(Collider& c) {
        c.world_ = &self;
        if (c.pending_) return;
        c.pending_ = true;
        pendingColliders.push_back(&c);
    }

    ColliderSlot* NewCollider(Collider& c, BodySlot& b) {
        ColliderSlot* s;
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

    void RecycleCollider(ColliderSlot* s) {
        s->collider->slot_ = nullptr;
        s->collider = nullptr;
        s->object = nullptr;
        s->body = nullptr;
        s->fixtures.clear();
        freeColliders.push_back(s);
        --colliderCount;
    }

    // Takes the collider out of Box2D; a follower body left without colliders goes too.
    void ReleaseCollider(ColliderSlot* s) {
        BodySlot* b = s->body;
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

    // The body's reach and layers, from its colliders (for the proximity pass).
    void Summarise(BodySlot& b) const {
        b.reach = 0;
        b.layers = 0;
        b.meets = 0;
        for (const ColliderSlot* s : b.colliders) {
            if (s->fixtures.empty()) continue;
            b.reach = std::max(b.reach, s->reach);
            b.layers |= 1u << s->layer;
            b.meets |= masks[s->layer];
        }
    }

    void ClearFixtures(ColliderSlot* s) {
        if (s->fixtures.empty()) return;
        // Destroying fixtures ends their contacts; the slot's fixture count must stay as
        // it was until the last one is gone (see EndContact).
        for (b2Fixture* f : s->fixtures) s->body->body->DestroyFixture(f);
        s->fixtures.clear();
        Summarise(*s->body);
        // Box2D recomputes the mass from the (massless) sensors: set it again.
        if (Rigidbody* r = s->body->rigidbody) r->ApplyMassData();
    }

    int LayerOf(const Object& o) const {
        int layer = o.Layer();
        if (layer >= 0 && layer < kLayerCount) return layer;
        Log::Warn("PhysicsWorld: \"" + o.Name() + "\" is on layer " + std::to_string(layer) +
                   ", outside 0.." + std::to_string(kLayerCount - 1) + "; it counts as layer 0");
        return 0;
    }

    void CheckLayer(ColliderSlot& s) {
        int raw = s.object->Layer();
        if (raw == s.rawLayer) return;
        s.rawLayer = raw;
        s.layer = LayerOf(*s.object);
        s.body->shaped = false;
        for (b2Fixture* f : s.fixtures) f->SetFilterData(FilterOf(s));
        Touch(s.body->body);
        Summarise(*s.body);
    }

    // Builds a collider that joined: finds its body (creating it when needed) and makes
    // its fixtures.
    void Build(Collider& c) {
        Object& o = c.GetObject();
        Rigidbody* owner = nullptr;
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

    // Gives the collider fixtures for its shape at this scale and pose in its body's
    // frame. Same pieces as before: the shapes change in place, so that contacts that
    // go on are not reported again.
    void Shape(ColliderSlot& s, Vec2 scale, Vec2 position, float angle) {
        s.body->shaped = false;
        s.scale = scale;
        s.position = position;
        s.angle = angle;
        shapes.clear();
        s.collider->AppendShapes(shapes);
        const Vec2 offset = s.collider->Offset();
        const float c = std::cos(angle), sn = std::sin(angle);
        auto place = [&](Vec2 p) {
            Vec2 q{(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y};
            return Vec2{position.x + c * q.x - sn * q.y, position.y + sn * q.x + c * q.y};
        };
        const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
        size_t kept = 0;
        for (ColliderShape& piece : shapes) {
            if (piece.kind == ColliderShape::Kind::Circle) {
                piece.center = place(piece.center);
                piece.radius *= radiusScale;
                if (!(piece.radius >= kMinRadius)) continue;
            } else {
                piece.count = std::clamp(piece.count, 0, ColliderShape::kMaxPoints);
                for (int i = 0; i < piece.count; ++i)
                    piece.points[size_t(i)] = place(piece.points[size_t(i)]);
                if (!ValidPolygon(piece)) continue;
            }
            shapes[kept++] = piece;
        }
        shapes.resize(kept);
        s.reach = 0;
        for (const ColliderShape& piece : shapes) {
            if (piece.kind == ColliderShape::Kind::Circle) {
                s.reach = std::max(s.reach, piece.center.Length() + piece.radius);
            } else {
                for (int i = 0; i < piece.count; ++i)
                    s.reach =
                        std::max(s.reach, piece.points[size_t(i)].Length() + b2_polygonRadius);
            }
        }

        b2Body* body = s.body->body;
        bool inPlace = s.fixtures.size() == shapes.size();
        for (size_t i = 0; inPlace && i < shapes.size(); ++i) {
            b2Shape::Type want = shapes[i].kind == ColliderShape::Kind::Circle ? b2Shape::e_circle
                                                                               : b2Shape::e_polygon;
            inPlace = s.fixtures[i]->GetType() == want;
        }
        if (inPlace) {
            for (size_t i = 0; i < shapes.size(); ++i)
                Assign(*s.fixtures[i]->GetShape(), shapes[i]);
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
                def.shape = shape;
                def.isSensor = true;
                def.filter = FilterOf(s);
                def.density = 0;
                def.friction = 0;
                def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
                s.fixtures.push_back(body->CreateFixture(&def));
            }
        }
        Touch(body);
        Summarise(*s.body);
    }

    static void Assign(b2Shape& shape, const ColliderShape& piece) {
        if (piece.kind == ColliderShape::Kind::Circle) {
            auto& circle = static_cast<b2CircleShape&>(shape);
            circle.m_p.Set(piece.center.x, piece.center.y);
            circle.m_radius = piece.radius;
        } else {
            b2Vec2 points[ColliderShape::kMaxPoints];
            for (int i = 0; i < piece.count; ++i)
                points[i].Set(piece.points[size_t(i)].x, piece.points[size_t(i)].y);
            static_cast<b2PolygonShape&>(shape).Set(points, piece.count);
        }
    }

    // --- one step --------------------------------------------------------------------

    void JoinPending() {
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

    // Takes out and parks bodies by their objects' state, lets in only the followers
    // that are near something they can touch, and pushes the transforms of objects
    // that moved.
    void Push(float dt) {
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

    // A follower body is carried through the step at the velocity its object last moved
    // with, so that Box2D's swept bounds foresee the motion and its tree is seldom
    // rebuilt (a body moved by SetTransform alone leaves its bounds nearly every frame).
    // Where the object is not where its body was carried (it turned, sped up, jumped),
    // the body jumps there before the step: contacts are always tested where the
    // objects are.
    void PushFollower(BodySlot& b, float dt) {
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

    void PushRigid(BodySlot& b) {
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

    // Writes the rigid bodies' motion back to their objects.
    void Pull() {
        for (BodySlot* b : rigid) {
            if (!b->enabled) continue;
            const b2Vec2& p = b->body->GetPosition();
            const float angle = b->body->GetAngle();
            Object& o = *b->object;
            o.SetPosition({p.x, p.y, b->position.z});
            if (angle != b->angle) {
                Quat q = b->rotation;
                // A turn about z only is set exactly; any tilt about x or y is kept.
                o.SetRotation(
                    PureZ(q) ? Quat::AboutZ(angle * kRadToDeg)
                             : (Quat::AboutZ((angle - b->angle) * kRadToDeg) * q).Normalized());
            }
            b->position = o.Position();
            b->rotation = o.Rotation();
            b->angle = angle;
        }
    }

    PhysicsWorld& self;
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<BodySlot*> bodies;  // every body, dense
    std::vector<BodySlot*> rigid;   // the rigid ones, dense
    std::vector<Collider*> pendingColliders;
    std::vector<Rigidbody*> pendingBodies;
    std::vector<Collider*> changed;
    std::vector<std::unique_ptr<BodySlot>> bodyStore;
    std::vector<BodySlot*> freeBodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliderStore;
    std::vector<ColliderSlot*> freeColliders;
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> begun;
    std::unordered_map<PairKey, int, PairHash> touching;  // pairs where a shape is split
    std::vector<ColliderShape> shapes;                    // scratch
    uint32_t masks[kLayerCount];
    float lastDt = 0;  // the frame time of the last step that had one
    int64_t step = 0;  // steps taken
    ProximityGate gate{kGateCell};
    std::vector<BodySlot*> gated;  // the bodies in the gate, by entry
    std::vector<uint8_t> near;
    int colliderCount = 0;
    bool refilter = false;
};

PhysicsWorld& PhysicsWorld::Install(Scene& scene) {
    if (PhysicsWorld* existing = Of(scene)) return *existing;
    auto owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld& world = *owned;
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
    if (dt > 0) w.lastDt = dt;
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
