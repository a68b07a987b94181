#pragma once
// The physics world of a scene: trigger contacts and rigid bodies on Box2D.
//
// The scene calls Step at step 4 of each frame (see Scene.h) and delivers the contacts
// it returns. One step:
//   1. builds the colliders and rigid bodies that joined since the last step (on their
//      first-frame step) and reshapes colliders whose shape changed;
//   2. takes out what belongs to objects being destroyed and parks what is inactive;
//   3. lets into Box2D's step only the colliders that have something they can touch
//      nearby (see below), and pushes the transforms of objects that moved: colliders
//      without a rigid body follow their object; a rigid body's object moved or turned
//      by code is taken up;
//   4. steps Box2D by dt (8 velocity, 3 position iterations);
//   5. writes the rigid bodies' positions and turns back to their objects;
//   6. appends one Contact per pair of colliders that began to touch in this step.
// Box2D's callbacks only record; nothing is created or destroyed inside them. Contacts
// are tested where the objects are when the step begins; where the step carries a rigid
// body is tested at the next step.
//
// Layers. Each collider is on its object's layer, 0..31 (out of range counts as 0,
// with a log line). Two colliders can touch only if the layer matrix lets their layers
// meet (by default all layers meet); pairs that never can are dropped before any shape
// test. (Box2D's own category bits hold only 16 layers, so the world filters with its
// own 32 x 32 matrix.)
//
// Cost. Box2D re-inserts a body into its tree, and looks for new pairs around it, every
// time the body leaves its bounds, which a body moving a tenth of a unit per step does
// every step; on its own that costs about a microsecond per moving body. So before each
// step a grid pass over the world's own list of bodies (never the whole scene) finds the
// colliders that have a collider of a layer they meet within a quarter unit, and only
// those (and every rigid body) take part in Box2D's step; the others wait outside it at
// no cost. Colliders that follow their objects are carried through the step at their
// objects' last velocity, so that Box2D's swept bounds foresee steady motion; one that
// is not where it was carried to jumps there before the step.

#include <memory>
#include <vector>

#include "engine/scene/Scene.h"

namespace eng {

class Collider;
class Rigidbody;

class PhysicsWorld final : public PhysicsStep {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // Installs a world on the scene (a scene that has one keeps it) and returns it.
    // Colliders and rigid bodies that started before join it at its first step.
    static PhysicsWorld& Install(Scene& scene);
    // The world installed on the scene, or null.
    static PhysicsWorld* Of(const Scene& scene);

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // Whether colliders on layers a and b (0..31) can touch; symmetric. Out-of-range
    // layers write a log line and change nothing. Takes effect at the next step.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    void Step(float dt, std::vector<Contact>& began) override;

    // Bodies and colliders now built in Box2D (for tests and benchmarks).
    int BodyCount() const;
    int ColliderCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Join(Collider& c);
    void Leave(Collider& c);
    void ShapeChanged(Collider& c);
    void Join(Rigidbody& r);
    void Leave(Rigidbody& r);

    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
