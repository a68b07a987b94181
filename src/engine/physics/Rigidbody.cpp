/*
 * Gives an object mass, velocity and spin, whether or not its Box2D body exists yet. Start asks
 * the scene's PhysicsWorld to take the component in, and the destructor leaves that world again.
 * While body_ is set, velocity calls go straight to it; otherwise they work on the held fields.
 * Mass and inertia are kept in their fields in both cases and passed on through ApplyMassData.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Refuses NaN and infinity as well as zero and negatives, since impulses are divided by these
// values.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (world_) world_->Leave(*this);
}

// In a scene without a PhysicsWorld nothing is joined, and the setters go on filling the held
// fields.
void Rigidbody::Start() {
    if (PhysicsWorld* world = PhysicsWorld::Of(GetScene())) world->Join(*this);
}

void Rigidbody::SetMass(float kg) {
    if (!Positive(kg)) {
        Log::Warn("Rigidbody: a mass of " + std::to_string(kg) + " kg is refused; it stays at " +
                  std::to_string(mass_) + " kg");
        return;
    }
    mass_ = kg;
    if (body_) ApplyMassData();
}

void Rigidbody::SetInertia(float inertia) {
    if (!Positive(inertia)) {
        Log::Warn("Rigidbody: an inertia of " + std::to_string(inertia) +
                  " kg*units^2 is refused; it stays at " + std::to_string(inertia_));
        return;
    }
    inertia_ = inertia;
    if (body_) ApplyMassData();
}

// Box2D takes mass, centre and inertia as one set, so changing either value sends both. The centre
// is pinned to the body's origin wherever the colliders sit. body_ must not be null.
void Rigidbody::ApplyMassData() {
    b2MassData data;
    data.mass = mass_;
    data.center.SetZero();
    data.I = inertia_;
    body_->SetMassData(&data);
}

// velocity_ is not updated here while a body exists, so it may be out of date then.
Vec2 Rigidbody::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    if (body_) {
        body_->SetLinearVelocity({velocity.x, velocity.y});
    } else {
        velocity_ = velocity;
    }
}

float Rigidbody::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float radiansPerSecond) {
    const float w = radiansPerSecond;
    if (body_) {
        body_->SetAngularVelocity(w);
    } else {
        angularVelocity_ = w;
    }
}

// Without a body the mass at the time of the call counts: an impulse of 6 at 2 kg adds 3 units per
// second, and a later SetMass does not rescale it.
void Rigidbody::AddImpulse(Vec2 impulse) {
    if (body_) {
        // The true wakes a sleeping body, which would otherwise ignore the impulse.
        body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    } else {
        // Held as the velocity it gives; the body starts with it.
        velocity_ += impulse / mass_;
    }
}

void Rigidbody::AddAngularImpulse(float impulse) {
    if (body_) {
        body_->ApplyAngularImpulse(impulse, true);
    } else {
        // With the default inertia of 4, an impulse of 2 adds 0.5 radians per second.
        angularVelocity_ += impulse / inertia_;
    }
}

}  // namespace eng
