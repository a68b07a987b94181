// The whole game, headless, through the real content (tests/support/GameFixture):
//
//   BM_ChallengeAutopilot   a Challenge game flown by the autopilot, one simulated minute
//                           per iteration; reports simulated seconds per wall second and
//                           the level reached.
//   BM_ShotsAndTargets      one frame (Scene::Step: per-frame steps, Box2D, contacts,
//                           routines) with 5,000 live player projectiles (the real
//                           single-ball template, with or without the comet ball effect)
//                           and 20 enemy ships, calm or in battle (see Field); what ends
//                           is replaced, so the counts hold. Per frame, on one core.
//   BM_ShotsAndTargetsPaint the calm field turned into a draw list by the world painter
//                           (what a frame adds when it is drawn).
//   BM_MenuFrame            one frame of the main menu: no key used (0), the keyboard's
//                           focus shown (1), and walked on by Tab every frame (2).
//   BM_MenuDrawn            the main menu drawn off-screen at 540x960 a tenth of a second
//                           apart, as its frames come in a window: whole every time (0), or
//                           in pieces as the renderer does for the menu (1). The time of
//                           the drawing alone, per drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "app/Harness.h"
#include "content/Content.h"
#include "enemies/EnemyS.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/platform/FramePolicy.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPainter.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "support/GameFixture.h"

namespace {

void BM_ChallengeAutopilot(benchmark::State& state) {
    test::GameFixture::Config config;
    config.seed = 7;
    test::GameFixture game(config);
    game.ApplyOption("autopilot");
    game.StartGame(GameS::GameModes::Challenge);
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.RunSeconds(60);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 60;
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["level"] = game.Game()->Level();
}
BENCHMARK(BM_ChallengeAutopilot)->Unit(benchmark::kMillisecond)->Iterations(10);

// A field of 5,000 player shots among 20 enemy ships, kept full: what ends is replaced.
//   calm    the shots fly sideways at 4 units per second in the lower three quarters of
//           the field, the ships hold still in a band above them: every shot moves and
//           is tested against the ships every frame, nothing is hit.
//   battle  the ships stand among shots drifting every way: each ship is shot down in the
//           frame its collider joins, the second after it appears (explosion, loot,
//           sound), and is replaced, so about ten ships go down per frame.
class Field {
public:
    static constexpr int kShots = 5000;
    static constexpr int kTargets = 20;

    // `dressed`: the shots carry a ball effect, as the player's do.
    Field(test::GameFixture& game, bool battle, bool dressed)
        : game_(game), rng_(99), battle_(battle), dressed_(dressed) {
        // The shots need an owner to be armed; any object of the scene will do.
        owner_ = game.Find("Main Camera");
        for (int i = 0; i < kShots; ++i) shots_.push_back(NewShot());
        for (int i = 0; i < kTargets; ++i) targets_.push_back(NewTarget());
    }

    // Replaces what ended in the last frame.
    void Refill() {
        for (auto& s : shots_)
            if (!s) s = NewShot();
        for (auto& t : targets_)
            if (!t) t = NewTarget();
    }

private:
    eng::Vec3 Anywhere(float yLow, float yHigh) {
        const GameS& g = *game_.Game();
        std::uniform_real_distribution<float> x(g.GameMinX() + 1, g.GameMaxX() - 1);
        std::uniform_real_distribution<float> y(yLow, yHigh);
        return {x(rng_), y(rng_), 0};
    }

    eng::Ref<eng::Object> NewShot() {
        const content::Content& c = content::Get();
        const GameS& g = *game_.Game();
        std::uniform_real_distribution<float> turn(0, 360);
        std::bernoulli_distribution left(0.5);
        const float angle = battle_ ? turn(rng_) : (left(rng_) ? 90.0f : 270.0f);
        const eng::Vec3 at =
            battle_ ? Anywhere(g.GameMinY() + 1, g.GameMaxY() - 1) : Anywhere(g.GameMinY() + 1, 22);
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Player;
        shot.owner = owner_;
        shot.speed = 4;
        shot.effect = dressed_ ? &c.VfxBlastBall[1] : nullptr;
        shot.colors = {eng::Color{0.3f, 0.8f, 1}, eng::Color{1, 0.4f, 0.9f}};
        shot.damage = 3;
        shot.position = at;
        shot.rotation = eng::Quat::AboutZ(angle);
        return &FireShot(game_.Scene(), c.WeaponBlastBall, shot)->GetObject();
    }

    eng::Ref<eng::Object> NewTarget() {
        const content::Content& c = content::Get();
        const GameS& g = *game_.Game();
        const eng::Vec3 at =
            battle_ ? Anywhere(g.GameMinY() + 1, g.GameMaxY() - 1) : Anywhere(30, 40);
        eng::Object* o = game_.Scene().Instantiate(c.Enemy, at, c.Enemy.rotation);
        // Speed 0 and no weapon: a ship that holds still and does not fire.
        o->Get<EnemyS>()->Init(0, nullptr, WeaponBaseS::WeaponTypes::WeaponBlastBall);
        return o;
    }

    test::GameFixture& game_;
    std::mt19937 rng_;
    bool battle_;
    bool dressed_;
    eng::Object* owner_ = nullptr;
    std::vector<eng::Ref<eng::Object>> shots_;
    std::vector<eng::Ref<eng::Object>> targets_;
};

// Arguments: battle (0 calm, 1 battle), dressed (0 bare shots, 1 with the ball effect).
void BM_ShotsAndTargets(benchmark::State& state) {
    test::GameFixture game;
    Field field(game, state.range(0) != 0, state.range(1) != 0);
    game.Step(2);  // every shot has started and joined the physics world
    for (auto _ : state) {
        state.PauseTiming();
        field.Refill();
        state.ResumeTiming();
        game.Step();
    }
    state.counters["objects"] = double(game.Scene().ObjectCount());
}
BENCHMARK(BM_ShotsAndTargets)
    ->ArgNames({"battle", "dressed"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_ShotsAndTargetsPaint(benchmark::State& state) {
    test::GameFixture game;
    Field field(game, false, true);
    game.Step(2);
    eng::WorldPainter painter;
    eng::DrawList list;
    for (auto _ : state) {
        painter.Paint(game.Scene(), eng::Camera::Main(), 540, 960, list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["sprites"] = painter.Stats().sprites;
}
BENCHMARK(BM_ShotsAndTargetsPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MenuFrame(benchmark::State& state) {
    test::GameFixture game;
    if (state.range(0) > 0) {
        game.RunVerb("key tab down");
        game.Step();
    }
    for (auto _ : state) {
        if (state.range(0) == 2) {
            game.RunVerb("key tab down");
            game.RunVerb("key tab up");
        }
        game.Step();
    }
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_MenuDrawn(benchmark::State& state) {
    test::GameFixture game;
    if (!game.Screenshot(game.DataDir() + "/menu.png")) {  // makes the renderer
        state.SkipWithError("no renderer");
        return;
    }
    auto& renderer = dynamic_cast<eng::SdlRenderer&>(*game.Harness().Renderer());
    const bool pieces = state.range(0) != 0;
    int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Step(6);
        if (!pieces) eng::FramePolicy::SetMotion(eng::Motion::Full);
        state.ResumeTiming();
        renderer.Render(game.Scene());
        written += renderer.PiecePixels();
    }
    state.counters["pixels"] =
        benchmark::Counter(double(written), benchmark::Counter::kAvgIterations);
    eng::FramePolicy::Reset();
}
BENCHMARK(BM_MenuDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
