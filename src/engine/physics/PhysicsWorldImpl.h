#pragma once
// The physics world's private part, shared by its sources and by nothing else:
//   PhysicsWorld.cpp   the public face, and the world's lifetime
//   PhysicsContacts.cpp  Box2D's callbacks (they only record) and the layer filter
//   PhysicsBodies.cpp  body slots: Box2D bodies for rigid bodies and for followers
//   PhysicsColliders.cpp  collider slots: fixtures built from shapes, layers, reach
//   PhysicsStepping.cpp  one step: join what is new, push transforms, pull rigid bodies
// Box2D is included here; this header is never included outside src/engine/physics.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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

inline constexpr float kMinRadius = 1e-4f;
// How far a follower body may be from its object's place before it jumps there: world
// units near the origin, growing with the distance from it (float rounding), and radians.
inline constexpr float kFollowTolerance = 1e-4f;
inline constexpr float kFollowAngleTolerance = 1e-5f;
// A follower body takes part in Box2D's step while a collider it can touch is within this
// distance (world units) of it, and for this many steps after: the hold spares Box2D
// bodies that come and go along a border. Grid cells of the proximity pass, world units.
inline constexpr float kNearMargin = 0.25f;
inline constexpr int64_t kNearSteps = 2;
inline constexpr float kGateCell = 4.0f;
// Box2D welds polygon points closer than half its linear slop and needs some area.
inline constexpr float kMinPointGap = b2_linearSlop;
inline constexpr float kMinArea = 4.0f * b2_linearSlop * b2_linearSlop;

// The turn about z of a rotation, radians; the angle of its turned up axis.
inline float AngleOf(Quat q) {
    Vec3 up = q.Up();
    return std::atan2(-up.x, up.y);
}

inline bool SameRotation(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool PureZ(Quat q) {
    return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f;
}

inline ColliderSlot* SlotOf(b2Fixture* f) {
    return reinterpret_cast<ColliderSlot*>(f->GetUserData().pointer);
}

// Where `child` sits in the frame of the body carried by its ancestor `owner`: composed
// from local transforms only, so that it does not wobble as the body moves. False when
// `owner` is no longer an ancestor.
inline bool RelativePose(const Object* child, const Object* owner, Vec2& position, float& angle) {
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
inline bool ValidPolygon(ColliderShape& piece) {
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

inline PairKey KeyOf(const ColliderSlot* a, const ColliderSlot* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace detail

// The slots and helpers above are the physics sources' own vocabulary.
using namespace detail;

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
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;

    // Box2D's own filter is not used (ShouldCollide above replaces it): its group index
    // carries the fixture's layer, 0..31.
    static b2Filter FilterOf(const ColliderSlot& s);

    void BeginContact(b2Contact* contact) override;

    void EndContact(b2Contact* contact) override;

    // --- bodies ----------------------------------------------------------------------

    BodySlot* NewBody(Object& object, Rigidbody* rigidbody);

    // Hands the body's motion back to the component, which holds it from now on.
    static void Detach(Rigidbody& r, BodySlot& b);

    void DestroyBody(BodySlot* b);

    void RemoveBody(BodySlot* b);

    // Makes sure the rigid body exists in Box2D (a collider may meet it before its turn).
    BodySlot* RigidSlot(Rigidbody& r);

    // Colliders below a new rigid body that were built on another body move to it.
    void Adopt(BodySlot& b, Object& o);

    // Keeps the body out of Box2D's step (its object is inactive, or a follower has
    // nothing near) or brings it back.
    void SetEnabled(BodySlot& b, bool enabled);

    // Lets Box2D look at the body's fixtures again in the coming step (new bounds, new
    // filter) and wakes it, since sensors alone never wake a body.
    static void Touch(b2Body* body);

    // --- colliders -------------------------------------------------------------------

    void Queue(Collider& c);

    ColliderSlot* NewCollider(Collider& c, BodySlot& b);

    void RecycleCollider(ColliderSlot* s);

    // Takes the collider out of Box2D; a follower body left without colliders goes too.
    void ReleaseCollider(ColliderSlot* s);

    // The body's reach and layers, from its colliders (for the proximity pass).
    void Summarise(BodySlot& b) const;

    void ClearFixtures(ColliderSlot* s);

    int LayerOf(const Object& o) const;

    void CheckLayer(ColliderSlot& s);

    // Builds a collider that joined: finds its body (creating it when needed) and makes
    // its fixtures.
    void Build(Collider& c);

    // Gives the collider fixtures for its shape at this scale and pose in its body's
    // frame. Same pieces as before: the shapes change in place, so that contacts that
    // go on are not reported again.
    void Shape(ColliderSlot& s, Vec2 scale, Vec2 position, float angle);

    static void Assign(b2Shape& shape, const ColliderShape& piece);

    // --- one step --------------------------------------------------------------------

    void JoinPending();

    // Takes out and parks bodies by their objects' state, lets in only the followers
    // that are near something they can touch, and pushes the transforms of objects
    // that moved.
    void Push(float dt);

    // A follower body is carried through the step at the velocity its object last moved
    // with, so that Box2D's swept bounds foresee the motion and its tree is seldom
    // rebuilt (a body moved by SetTransform alone leaves its bounds nearly every frame).
    // Where the object is not where its body was carried (it turned, sped up, jumped),
    // the body jumps there before the step: contacts are always tested where the
    // objects are.
    void PushFollower(BodySlot& b, float dt);

    void PushRigid(BodySlot& b);

    // Writes the rigid bodies' motion back to their objects.
    void Pull();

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

}  // namespace eng
