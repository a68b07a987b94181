// Collider shapes follow their object's world transform (position, turn, lossy scale),
// and a shape that changes while touching is not reported again.
#include "engine/physics/Collider.h"

#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/scene/Object.h"
#include "support/LogCapture.h"

namespace eng::test {
namespace {

class ColliderTest : public PhysicsFixture {};

// An L with arms 1 thick and its inner corner at (1, 1). The point (1.5, 1.5) lies outside the L
// but inside its convex hull, so probing there shows whether the hollow was kept.
const std::vector<Vec2> kEll = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};

// Points run counterclockwise from (radius, 0); with n = 12 they are 30 degrees apart. The first
// point is not repeated at the end.
std::vector<Vec2> Ring(int n, float radius) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return p;
}

// A small probe circle at each point, against one shaped object.
TEST_F(ColliderTest, ShapesFollowTheObjectsWorldTransform) {
    struct Case {
        const char* what;
        // Called after the transform is set, so the collider is added to an object already in its
        // final place.
        std::function<void(Object&)> shape;
        Vec2 position;
        float turn;  // degrees about z
        Vec3 scale;  // of the object, or of its parent when `underParent`
        bool underParent;
        std::vector<Vec2> inside, outside;
    };
    // The returned function copies its captures, because it is called long after the arguments of
    // this one are gone.
    auto circle = [](float r, Vec2 offset = {}) {
        return [=](Object& o) { o.AddComponent<CircleCollider>(r)->SetOffset(offset); };
    };
    auto box = [](Vec2 size, float angle = 0) {
        return [=](Object& o) { o.AddComponent<BoxCollider>(size, angle); };
    };
    auto polygon = [](std::vector<Vec2> p) {
        return [=](Object& o) { o.AddComponent<PolygonCollider>(p); };
    };
    // Outside probes often sit where the shape would be if part of the transform were ignored. The
    // offset (3, 0) turned by 90 degrees is (0, 3), and from (1, 1) that gives (1, 4); without the
    // turn it would be (4, 1). For the scaled parent, the centre is 10 + 2 * 1 = 12 and the radius
    // 2 * 0.5 = 1, so the circle ends at 13, between the probes at 12.9 and 13.2.
    const Case cases[] = {
        {"circle", circle(1), {0, 0}, 0, {1, 1, 1}, false, {{0.9f, 0}}, {{1.2f, 0}}},
        {"circle, uneven scale takes the larger",
         circle(1),
         {0, 0},
         0,
         {2, 1, 1},
         false,
         {{1.8f, 0}, {0, 1.8f}},
         {{2.2f, 0}}},
        {"circle offset on a turned object",
         circle(0.5f, {3, 0}),
         {1, 1},
         90,
         {1, 1, 1},
         false,
         {{1, 4}},
         {{4, 1}}},
        {"box", box({4, 1}), {0, 0}, 0, {1, 1, 1}, false, {{1.9f, 0}}, {{0, 0.7f}}},
        {"box on a turned object",
         box({4, 1}),
         {0, 0},
         90,
         {1, 1, 1},
         false,
         {{0, 1.9f}},
         {{1.9f, 0}}},
        {"turned box", box({4, 1}, 90), {0, 0}, 0, {1, 1, 1}, false, {{0, 1.9f}}, {{1.9f, 0}}},
        {"box, scaled tall", box({1, 1}), {5, 5}, 0, {1, 3, 1}, false, {{5, 6.4f}}, {{5.7f, 5}}},
        {"concave polygon",
         polygon(kEll),
         {0, 0},
         0,
         {1, 1, 1},
         false,
         {{3, 0.5f}, {0.5f, 3}},
         {{3, 3}, {1.5f, 1.5f}}},
        {"mirrored concave polygon",
         polygon(kEll),
         {0, 0},
         0,
         {-1, 1, 1},
         false,
         {{-3, 0.5f}},
         {{3, 0.5f}}},
        {"convex polygon of 12 points",
         polygon(Ring(12, 2)),
         {0, 0},
         0,
         {1, 1, 1},
         false,
         {{1.8f, 0}, {0, -1.8f}, {-1.3f, 1.3f}},
         {{2.3f, 0}}},
        {"child of a scaled parent",
         circle(0.5f),
         {10, 0},
         0,
         {2, 2, 1},
         true,
         {{12.9f, 0}},
         {{13.2f, 0}}},
    };
    for (const Case& c : cases) {
        for (bool expectTouch : {true, false}) {
            for (Vec2 probe : expectTouch ? c.inside : c.outside) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", probe at " << probe.x << ", " << probe.y);
                // Each probe gets a fresh scene, so no contact from an earlier one can be counted.
                Scene local;
                PhysicsWorld::Install(local);
                std::vector<std::string> seen;
                Object* o = local.CreateObject("Shape");
                if (c.underParent) {
                    Object* parent = local.CreateObject("Parent");
                    parent->SetLocalScale(c.scale);
                    parent->SetPosition(Vec3(c.position));
                    o->SetParent(parent);
                    // Set after SetParent, so that it is a position in the parent's space and gets
                    // scaled with it.
                    o->SetLocalPosition({1, 0, 0});
                } else {
                    o->SetPosition(Vec3(c.position));
                    o->SetRotation(Quat::AboutZ(c.turn));
                    o->SetLocalScale(c.scale);
                }
                c.shape(*o);
                Object* p = local.CreateObject("Probe");
                p->SetPosition(Vec3(probe));
                p->AddComponent<CircleCollider>(0.05f);
                p->AddComponent<TouchLog>(seen);
                local.Step(kDt);
                // TouchLog sits on the probe alone, so a touch gives one entry, not one for each
                // side.
                EXPECT_EQ(seen.size(), expectTouch ? 1u : 0u);
            }
        }
    }
}

TEST_F(ColliderTest, OutlinesThatCannotBeUsedAsGivenAreLogged) {
    struct Case {
        std::vector<Vec2> points;
        const char* log;  // a fragment of the log line, or empty for none
        bool hasShape;
        Vec2 probe;  // a point the shape covers, if it has one
    };
    // The second outline is a bow tie crossing at (1, 1). Its probe at (1, 1.8) lies above the
    // crossing, outside both triangles, so it is touched just when the hull is used. The last two
    // outlines enclose no area, and their probes lie on the points themselves to show that nothing
    // is there.
    const Case cases[] = {
        {kEll, "", true, {3, 0.5f}},
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}},
         "crosses itself; its convex hull is used",
         true,
         {1, 1.8f}},
        {{{0, 0}, {1, 1}, {0, 0}}, "makes no shape", false, {0, 0}},
        {{{0, 0}, {1, 1}, {2, 2}}, "makes no shape", false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        ::test::LogCapture capture;
        Scene local;
        PhysicsWorld::Install(local);
        std::vector<std::string> seen;
        Object* o = local.CreateObject("Shape");
        o->AddComponent<PolygonCollider>(c.points);
        Object* p = local.CreateObject("Probe");
        p->SetPosition(Vec3(c.probe));
        p->AddComponent<CircleCollider>(0.05f);
        p->AddComponent<TouchLog>(seen);
        local.Step(kDt);
        // An empty fragment asks for more than a missing message: no line at all may have been
        // logged.
        if (*c.log) {
            EXPECT_TRUE(capture.Contains(c.log));
        } else {
            EXPECT_EQ(capture.Lines(), std::vector<std::string>{});
        }
        EXPECT_EQ(seen.size(), c.hasShape ? 1u : 0u);
    }
}

// A collider that has joined the world keeps following what happens to its object: a new
// scale, a second collider on it, a layer that meets the other one's.
TEST_F(ColliderTest, ChangesAfterJoiningAreTakenUp) {
    struct Case {
        const char* what;
        void (*change)(Object& ship);
        int layer = 2;  // the ship's at first; layer 1 does not meet the probe's
        float x = 0;    // the ship's place; from 0.8 on it overlaps the probe
    };
    // The probe's near edge is at 1.4 - 0.1 = 1.3 and the ship's circle ends at 0.5. Scaled by 3
    // it reaches 1.5 and touches. Scaled by 2 it reaches just 1.0, so there the contact has to
    // come from the second collider, whose offset is scaled as well: 0.65 * 2 = 1.3.
    const Case cases[] = {
        {"scaled up",
         [](Object& ship) {
             ship.SetLocalScale({3, 3, 1});
         }},
        {"scaled under a parent",
         [](Object& ship) {
             Object* holder = ship.GetScene().CreateObject("Holder");
             holder->SetLocalScale({3, 3, 1});
             ship.SetParent(holder);
         }},
        {"given a second collider",
         [](Object& ship) {
             ship.AddComponent<CircleCollider>(0.2f)->SetOffset({1.3f, 0});
         }},
        {"given a second collider while scaled",
         [](Object& ship) {
             ship.SetLocalScale({2, 2, 1});
             ship.AddComponent<CircleCollider>(0.1f)->SetOffset({0.65f, 0});
         }},
        {"moved to a layer that meets", [](Object& ship) { ship.SetLayer(2); }, 1, 1.0f},
        {"scaled up on a layer that does not meet",
         [](Object& ship) {
             ship.SetLocalScale({3, 3, 1});
             ship.SetLayer(2);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene local;
        PhysicsWorld& w = PhysicsWorld::Install(local);
        // Turned off before any step, so a ship on layer 1 can overlap the probe on layer 3
        // without a contact until its layer changes.
        w.SetLayersCollide(1, 3, false);
        std::vector<std::string> seen;
        auto make = [&](const char* name, Vec2 at, float radius, int layer) {
            Object* o = local.CreateObject(name);
            o->SetPosition(Vec3(at));
            o->SetLayer(layer);
            o->AddComponent<TouchLog>(seen);
            o->AddComponent<CircleCollider>(radius);
            return o;
        };
        Object* ship = make("Ship", {c.x, 0}, 0.5f, c.layer);
        make("Probe", {1.4f, 0}, 0.1f, 3);  // 0.4 beyond the ship's circle
        // These steps let the colliders join the world first; a change made before that would not
        // test the update of an existing shape.
        for (int i = 0; i < 3; ++i) local.Step(kDt);
        EXPECT_EQ(seen, Names{});
        c.change(*ship);
        local.Step(kDt);
        local.Step(kDt);
        std::sort(seen.begin(), seen.end());
        // Two steps have passed since the change, yet each side may appear once, so the contact
        // must not be reported again in the second step.
        EXPECT_EQ(seen, (Names{"Probe>Ship", "Ship>Probe"}));
    }
}

// A laser beam that grows, a ship that is scaled or reshaped while it touches: the
// contact goes on and is not reported again.
TEST_F(ColliderTest, ShapeChangesWhileTouchingAreNotNewContacts) {
    Object* beam = Body("Beam", {0, 0});
    auto* box = beam->AddComponent<BoxCollider>(Vec2{0.2f, 2});  // y 0..2
    box->SetOffset({0, 1});
    Object* ship = Circle("Player", {0, 1.8f});
    Object* wall = Body("Wall", {-0.5f, -3.5f});  // its upright arm reaches y 0.5
    auto* ell = wall->AddComponent<PolygonCollider>(kEll);
    // With a single piece the test would prove little: it is about a beam that meets further
    // pieces of the same wall without reporting the wall again.
    ASSERT_GT(ell->PieceCount(), 1);
    Step();
    EXPECT_EQ(Took(), (Names{"Beam>Player", "Beam>Wall", "Player>Beam", "Wall>Beam"}));
    for (int i = 1; i <= 10; ++i) {
        const float f = float(i);
        // The box grows both ways from its offset at y 1. At f = 10 it is 7 high and spans y -2.5
        // to 4.5, down to the top of the wall's lower arm.
        box->SetSize({0.2f, 2.0f + 0.5f * f});  // reaches more pieces of the wall
        ship->SetLocalScale({1.0f + 0.1f * f, 1, 1});
        ell->SetPoints({{0, 0}, {4 + f, 0}, {4 + f, 1}, {1, 1}, {1, 4}, {0, 4}});
        Step();
    }
    // Took emptied the log after the first step, so this covers the ten steps of the loop.
    EXPECT_EQ(Took(), Names{});
    box->SetSize({0.2f, 0.5f});  // y 0.75..1.25: touches neither
    // Needed for the separation: at the doubled scale the circle would reach down to y 0.8, into
    // the box, while at scale 1 it ends at 1.3, just above the box's top of 1.25.
    ship->SetLocalScale({1, 1, 1});
    Step();
    // TouchLog records beginnings of contact alone, so parting leaves the log empty.
    EXPECT_EQ(Took(), Names{});
    // Now y -0.5 to 2.5, overlapping both again. After a real separation the contacts count as new
    // and are reported once more.
    box->SetSize({0.2f, 3});
    Step();
    EXPECT_EQ(Took(), (Names{"Beam>Player", "Beam>Wall", "Player>Beam", "Wall>Beam"}));
}

}  // namespace
}  // namespace eng::test
