// The engine's cost per frame: Scene::Step with the physics world installed and one
// trivial per-frame component per object that moves it. Objects carry trigger colliders
// and are spread thinly over a large field, so that most touch nothing, as in play:
// player shots fly up, enemies drift down, enemy shots fall, and the layer matrix lets
// only shots meet their targets. Reported in microseconds per frame; the same scene
// without physics shows what the physics step adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace {

using namespace eng;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPlayerShots = 1, kEnemies = 2, kEnemyShots = 3, kPlayer = 4;

int g_contacts = 0;

// Moves its object by a fixed velocity and wraps it round the field.
class Mover : public Component {
public:
    Mover(Vec2 velocity, float half) : velocity_(velocity), half_(half) {}

protected:
    void Update() override {
        Object& o = GetObject();
        Vec3 p = o.Position();
        p.x += velocity_.x * Time::DeltaTime();
        p.y += velocity_.y * Time::DeltaTime();
        if (p.x > half_) p.x -= 2 * half_;
        if (p.x < -half_) p.x += 2 * half_;
        if (p.y > half_) p.y -= 2 * half_;
        if (p.y < -half_) p.y += 2 * half_;
        o.SetPosition(p);
    }
    void OnTriggerEnter(Object&) override { ++g_contacts; }

private:
    Vec2 velocity_;
    float half_;
};

void Populate(Scene& scene, int n, bool colliders) {
    // About one object per 64 square units, as thin as a busy screen of the game.
    const float half = std::sqrt(float(n)) * 4.0f;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> at(-half, half), unit(0.0f, 1.0f);
    for (int i = 0; i < n; ++i) {
        float kind = unit(rng);
        Object* o = scene.CreateObject(kind < 0.45f  ? "WeaponBlastBall"
                                       : kind < 0.9f ? "Enemy"
                                                     : "EnemyShot");
        o->SetPosition({at(rng), at(rng), 0});
        if (kind < 0.45f) {
            o->SetLayer(kPlayerShots);
            o->AddComponent<Mover>(Vec2{0, 40}, half);
            if (colliders) o->AddComponent<CircleCollider>(0.3f);
        } else if (kind < 0.9f) {
            o->SetLayer(kEnemies);
            o->SetRotation(Quat::AboutZ(180));
            o->AddComponent<Mover>(Vec2{unit(rng) * 4 - 2, -5}, half);
            if (colliders) o->AddComponent<BoxCollider>(Vec2{1.5f, 1.0f});
        } else {
            o->SetLayer(kEnemyShots);
            o->AddComponent<Mover>(Vec2{0, -20}, half);
            if (colliders) o->AddComponent<CircleCollider>(0.25f);
        }
    }
    Object* player = scene.CreateObject("Player");
    player->SetLayer(kPlayer);
    if (colliders) player->AddComponent<CircleCollider>(1.0f);
}

void Run(benchmark::State& state, bool physics) {
    const int n = int(state.range(0));
    Scene scene;
    if (physics) {
        PhysicsWorld& world = PhysicsWorld::Install(scene);
        for (int a = 0; a < PhysicsWorld::kLayerCount; ++a)
            for (int b = a; b < PhysicsWorld::kLayerCount; ++b) world.SetLayersCollide(a, b, false);
        world.SetLayersCollide(kPlayerShots, kEnemies, true);
        world.SetLayersCollide(kEnemyShots, kPlayer, true);
        world.SetLayersCollide(kEnemies, kPlayer, true);
    }
    Populate(scene, n, physics);
    for (int i = 0; i < 3; ++i) scene.Step(kDt);  // first-frame steps, bodies built
    g_contacts = 0;
    for (auto _ : state) scene.Step(kDt);
    state.counters["contacts/frame"] =
        benchmark::Counter(double(g_contacts) / 2, benchmark::Counter::kAvgIterations);
    state.SetComplexityN(n);
}

void BM_FrameWithPhysics(benchmark::State& state) {
    Run(state, true);
}
void BM_FrameWithoutPhysics(benchmark::State& state) {
    Run(state, false);
}

BENCHMARK(BM_FrameWithPhysics)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_FrameWithoutPhysics)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
