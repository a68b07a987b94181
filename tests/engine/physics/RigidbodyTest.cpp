// Rigid bodies: impulses, spin, the asteroid's pause, colliders riding a parent's body,
// and objects moved by code.
#include "engine/physics/Rigidbody.h"

#include "PhysicsFixture.h"
#include "engine/scene/Object.h"

namespace eng::test {
namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    Object* Drifter(const std::string& name, float mass) {
        Object* o = scene.CreateObject(name);
        body = o->AddComponent<Rigidbody>(mass);
        return o;
    }
    Rigidbody* body = nullptr;
};

// The asteroid pushes itself in the frame it is created, before its body exists.
TEST_F(RigidbodyTest, ImpulsesChangeVelocityByImpulseOverMassOrInertia) {
    Object* rock = Drifter("Asteroid", 2);
    body->AddImpulse({6, -4});
    body->AddAngularImpulse(4);
    EXPECT_TRUE(Near(body->Velocity(), Vec2{3, -2}, 1e-5f));
    const float spin = 4 / Rigidbody::kDefaultInertia * kRadToDeg;  // 57.3 degrees a second
    EXPECT_NEAR(body->AngularVelocity() * kRadToDeg, spin, 1e-3f);

    Step(60);  // one second
    EXPECT_TRUE(Near(body->Velocity(), Vec2{3, -2}, 1e-4f));
    EXPECT_TRUE(Near(rock->Position(), Vec3{3, -2, 0}, 1e-3f));
    EXPECT_NEAR(rock->Rotation().AngleZ(), spin, 0.05f);

    body->AddImpulse({-6, 0});  // now on the live body
    body->AddAngularImpulse(-4);
    EXPECT_TRUE(Near(body->Velocity(), Vec2{0, -2}, 1e-4f));
    EXPECT_NEAR(body->AngularVelocity() * kRadToDeg, 0, 1e-3f);
}

TEST_F(RigidbodyTest, PauseHoldsTheDriftAndKeepsTheSpin) {
    Object* rock = Drifter("Asteroid", 1);
    body->AddImpulse({0, -5});
    body->AddAngularImpulse(8);
    Step(10);
    const Vec2 saved = body->Velocity();
    body->SetVelocity({0, 0});
    const Vec3 heldAt = rock->Position();
    const float turnedBefore = rock->Rotation().AngleZ();
    Step(30);
    EXPECT_TRUE(Near(rock->Position(), heldAt, 1e-5f));
    EXPECT_NEAR(rock->Rotation().AngleZ() - turnedBefore,
                8 / Rigidbody::kDefaultInertia * kRadToDeg * 0.5f, 0.05f);
    body->SetVelocity(saved);
    Step(30);
    EXPECT_TRUE(Near(body->Velocity(), saved, 1e-5f));
    EXPECT_TRUE(Near(rock->Position(), heldAt + Vec3{0, -2.5f, 0}, 1e-3f));
}

// The asteroid's collider sits on a child; it rides the root's body and reports the
// child as the other object.
TEST_F(RigidbodyTest, ChildColliderRidesItsParentsBodyAndReportsContacts) {
    Object* root = Drifter("AsteroidRoot", 1);
    root->SetPosition({0, 0, 0});
    body->SetVelocity({6, 0});
    Object* child = Body("AsteroidCollider", {0, 1}, root);
    child->AddComponent<CircleCollider>(0.5f);
    Circle("Shot", {3, 1}, 0.1f);
    Step();
    EXPECT_EQ(world.BodyCount(), 2);  // the root's body carries the child's collider
    int frames = 1;
    while (Took().empty() && frames < 60) {
        Step();
        ++frames;
    }
    // Touching when the child's centre is within 0.6 of the shot: x >= 2.4.
    EXPECT_NEAR(float(frames) * kDt * 6, 2.4f, 0.11f);
    EXPECT_TRUE(Near(child->Position(), root->Position() + Vec3{0, 1, 0}, 1e-5f));
}

TEST_F(RigidbodyTest, ObjectMovedOrTurnedByCodeIsTakenUpByTheNextStep) {
    Object* rock = Drifter("Asteroid", 1);
    body->SetVelocity({6, 0});
    body->SetAngularVelocity(60 * kDegToRad);
    Step(10);
    rock->SetPosition({10, 10, 2});
    rock->SetRotation(Quat::AboutZ(90));
    Step();
    EXPECT_TRUE(Near(rock->Position(), Vec3{10.1f, 10, 2}, 1e-4f));
    EXPECT_NEAR(rock->Rotation().AngleZ(), 91, 1e-3f);
    EXPECT_NEAR(rock->Position().z, 2, 1e-6f);
    EXPECT_NEAR(body->AngularVelocity() * kRadToDeg, 60, 1e-3f);
}

}  // namespace
}  // namespace eng::test
