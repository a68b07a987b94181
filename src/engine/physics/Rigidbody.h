#pragma once
// A rigid body: an object the physics step moves by its velocity.
//
// Units: world units as metres, seconds, kilograms, and radians for spin and angular
// impulses (the physics' own units; an object's rotation is still read in degrees
// through its transform). A rigid body feels no gravity and
// no damping: it keeps its velocity and spin until code changes them. After each
// physics step the body's position (x, y; the object keeps its z) and its turn about
// z are written back to its object's world transform; moving or turning the object
// by code (SetPosition, SetRotation) is taken up by the next step. Colliders on the
// object and on its descendants (down to the next Rigidbody) move with the body.
//
// The body is created when the component joins the PhysicsWorld on its first-frame
// step. Everything set before that (mass, inertia, velocity, impulses — creators call
// Init in the creating frame) is kept and carried over, so nothing is lost. While the
// object is inactive the body stands out of the world and keeps its velocity.
//
// Box2D moves a body at most 2 units per step: 120 units per second at 60 frames per
// second; bodies meant to move faster need their motion done by code.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class b2Body;

namespace eng {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

class Rigidbody : public Component {
public:
    static constexpr float kDefaultMass = 1.0f;  // kg
    // Rotational inertia about the centre, kg·units²: a body of a few units across
    // given an angular impulse of a few units tumbles at about a radian a second.
    static constexpr float kDefaultInertia = 4.0f;

    Rigidbody() = default;
    explicit Rigidbody(float mass) { SetMass(mass); }
    ~Rigidbody() override;

    // Kilograms, > 0; anything else writes a log line and keeps the previous mass.
    float Mass() const { return mass_; }
    void SetMass(float kg);
    // kg·units² about the centre, > 0; anything else writes a log line and is ignored.
    float Inertia() const { return inertia_; }
    void SetInertia(float inertia);

    // Linear velocity, units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Spin, radians per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float radiansPerSecond);

    // A linear impulse at the centre, kg·units/s: velocity changes by impulse / mass.
    void AddImpulse(Vec2 impulse);
    // An angular (torque) impulse, kg·units²·radians/s: the spin changes by
    // impulse / inertia radians per second.
    void AddAngularImpulse(float impulse);

private:
    friend class PhysicsWorld;
    void Start() final;
    void ApplyMassData();

    float mass_ = kDefaultMass;
    float inertia_ = kDefaultInertia;
    Vec2 velocity_;              // held while there is no body
    float angularVelocity_ = 0;  // radians per second, held while there is no body
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    detail::BodySlot* slot_ = nullptr;
    bool pending_ = false;
};

}  // namespace eng
