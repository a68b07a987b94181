// Trigger contacts through a real scene: once per begin of touching, nothing for objects
// gone before delivery, and the layer matrix.
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <utility>

#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace eng::test {
namespace {

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, ReportsEachBeginOfTouchingOnce) {
    Object* ship = Circle("Player", {0, 0});
    Object* wall = Circle("Wall", {5, 0});
    Step(2);
    EXPECT_EQ(Took(), Names{});

    wall->SetPosition({0.8f, 0, 0});  // moved by code: seen by the next step
    Step();
    EXPECT_EQ(Took(), (Names{"Player>Wall", "Wall>Player"}));
    wall->SetPosition({0.6f, 0, 0});  // still touching
    Step(5);
    EXPECT_EQ(Took(), Names{});

    wall->SetPosition({5, 0, 0});
    Step();
    ship->SetPosition({5, 0.5f, 0});  // the ship comes to the wall this time
    Step();
    EXPECT_EQ(Took(), (Names{"Player>Wall", "Wall>Player"}));
}

// Something stepping in before the physics step (a queued message) takes an object out:
// it touches nothing in that frame. Made active again, it is reported.
TEST_F(PhysicsWorldTest, ObjectsTakenOutBeforeTheStepTouchNothing) {
    struct Case {
        const char* what;
        void (*takeOut)(Object& target);
        bool comesBack;
    };
    const Case cases[] = {
        {"destroyed", [](Object& t) { Destroy(&t); }, false},
        {"made inactive", [](Object& t) { t.SetActive(false); }, true},
        {"parent made inactive", [](Object& t) { t.Parent()->SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene local;
        PhysicsWorld& w = PhysicsWorld::Install(local);
        std::vector<std::string> seen;
        auto make = [&](const char* name, Vec2 at, Object* parent) {
            Object* o = local.CreateObject(name, parent);
            o->SetPosition(Vec3(at));
            o->AddComponent<TouchLog>(seen);
            o->AddComponent<CircleCollider>(0.5f);
            return o;
        };
        Object* holder = local.CreateObject("Holder");
        Object* target = make("Enemy", {0, 0}, holder);
        Object* shot = make("Shot", {4, 0}, nullptr);
        Object* other = make("Other", {4, 0.2f}, nullptr);  // touches the shot all along
        local.Step(kDt);
        local.Step(kDt);
        ASSERT_EQ(seen.size(), 2u);
        seen.clear();

        shot->SetPosition({0.3f, 0, 0});
        local.Post([&] { c.takeOut(*target); });
        local.Step(kDt);
        EXPECT_EQ(seen, Names{});  // nothing for the target; the shot and Other go on touching
        if (c.comesBack) {
            target->SetActive(true);
            holder->SetActive(true);
            local.Step(kDt);
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, (Names{"Enemy>Shot", "Shot>Enemy"}));
        } else {
            EXPECT_EQ(w.BodyCount(), 2);
        }
        (void)other;
    }
}

// A shot that touches two enemies in one step and is destroyed by the first one's
// contact reaches only that one.
TEST_F(PhysicsWorldTest, ShotDestroyedByItsFirstContactReachesNoOtherTarget) {
    struct Destroyer : Component {
        int hits = 0;
        void OnTriggerEnter(Object& other) override {
            ++hits;
            Destroy(&other);
        }
    };
    Object* shot = Circle("Shot", {10, 0});
    Object* a = Circle("EnemyA", {0, -0.6f});
    Object* b = Circle("EnemyB", {0, 0.6f});
    auto* da = a->AddComponent<Destroyer>();
    auto* db = b->AddComponent<Destroyer>();
    Step();
    shot->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(da->hits + db->hits, 1);
    Step();
    EXPECT_EQ(world.BodyCount(), 2);
}

TEST_F(PhysicsWorldTest, LayerMatrixDecidesWhichLayersMeet) {
    constexpr int kShots = 1, kTargets = 2, kLoot = 3;
    struct Case {
        int a, b;
        bool touch;
    };
    const Case cases[] = {
        {kShots, kTargets, true},   {kShots, kShots, false}, {kLoot, kShots, false},
        {kTargets, kTargets, true}, {0, kLoot, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layers " << c.a << " and " << c.b);
        Scene local;
        PhysicsWorld& w = PhysicsWorld::Install(local);
        w.SetLayersCollide(kShots, kShots, false);
        w.SetLayersCollide(kLoot, kShots, false);
        EXPECT_FALSE(w.LayersCollide(kShots, kLoot));
        std::vector<std::string> seen;
        for (int layer : {c.a, c.b}) {
            Object* o = local.CreateObject("Layer" + std::to_string(layer));
            o->SetLayer(layer);
            o->AddComponent<TouchLog>(seen);
            o->AddComponent<CircleCollider>(1.0f);
        }
        local.Step(kDt);
        EXPECT_EQ(seen.size(), c.touch ? 2u : 0u);
    }
}

TEST_F(PhysicsWorldTest, LayersChangedWhileOverlappingTakeEffectAtTheNextStep) {
    Object* shot = Circle("Shot", {0, 0}, 0.5f, 1);
    Circle("Shot2", {0.2f, 0}, 0.5f, 1);
    world.SetLayersCollide(1, 1, false);
    Step();
    EXPECT_EQ(Took(), Names{});
    world.SetLayersCollide(1, 1, true);  // the matrix...
    Step();
    EXPECT_EQ(Took(), (Names{"Shot2>Shot", "Shot>Shot2"}));
    world.SetLayersCollide(1, 2, false);
    shot->SetLayer(2);  // ...and an object's layer
    Step();
    shot->SetLayer(1);
    Step();
    EXPECT_EQ(Took(), (Names{"Shot2>Shot", "Shot>Shot2"}));
}

// Many circles flying through each other, some fast, a few huge, on three layers: the contacts
// reported at each step are exactly the pairs whose circles began to overlap, as a
// brute-force check over all pairs finds them.
TEST_F(PhysicsWorldTest, BusyFieldReportsExactlyThePairsThatBeganToOverlap) {
    world.SetLayersCollide(1, 1, false);
    world.SetLayersCollide(1, 2, false);
    struct Flyer {
        Object* object;
        Vec2 velocity;  // units per step
        float radius;
        int layer;
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Flyer> flyers;
    for (int i = 0; i < 150; ++i) {
        float radius = i % 50 == 0 ? 16.0f : 0.1f + unit(rng) * (i % 10 == 0 ? 3.0f : 0.6f);
        int layer = i % 3;
        std::string name = "c";
        name += std::to_string(i);
        Object* o = Circle(name, {unit(rng) * 60 - 30, unit(rng) * 60 - 30}, radius, layer);
        float speed = i % 4 == 0 ? 1.5f : 0.1f;  // some leave their bounds every step
        float a = unit(rng) * 2 * kPi;
        flyers.push_back({o, {speed * std::cos(a), speed * std::sin(a)}, radius, layer});
    }
    auto meets = [&](int a, int b) { return world.LayersCollide(a, b); };
    std::set<std::pair<int, int>> touching;
    int begins = 0, ambiguous = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        std::set<std::pair<int, int>> reported, expected, now;
        for (const std::string& entry : Took()) {
            int a = -1, b = -1;
            ASSERT_EQ(std::sscanf(entry.c_str(), "c%d>c%d", &a, &b), 2) << entry;
            if (a < b) reported.insert({a, b});
        }
        for (size_t i = 0; i < flyers.size(); ++i)
            for (size_t j = i + 1; j < flyers.size(); ++j) {
                if (!meets(flyers[i].layer, flyers[j].layer)) continue;
                Vec3 d = flyers[i].object->Position() - flyers[j].object->Position();
                float gap = d.Length() - flyers[i].radius - flyers[j].radius;
                std::pair<int, int> key{int(i), int(j)};
                if (std::fabs(gap) < 1e-3f) {  // too close to call: take what was reported
                    ++ambiguous;
                    if (touching.count(key) || reported.count(key)) now.insert(key);
                    if (reported.count(key)) expected.insert(key);
                    continue;
                }
                if (gap < 0) {
                    now.insert(key);
                    if (!touching.count(key)) expected.insert(key);
                }
            }
        ASSERT_EQ(reported, expected) << "step " << frame;
        begins += int(reported.size());
        touching = now;
        for (Flyer& f : flyers) {
            Vec3 p = f.object->Position() + Vec3(f.velocity);
            if (std::fabs(p.x) > 30) f.velocity.x = -f.velocity.x;
            if (std::fabs(p.y) > 30) f.velocity.y = -f.velocity.y;
            f.object->SetPosition(p);
        }
    }
    EXPECT_GT(begins, 200);
    EXPECT_LT(ambiguous, begins / 5);
}

}  // namespace
}  // namespace eng::test
