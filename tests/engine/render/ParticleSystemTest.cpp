// Particle systems: emission, bursts, the play/pause/stop states, start colour, and
// the visual random source.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Steps a Scene in fixed eighth-second ticks and checks what its particle systems hold afterwards.
// The fixture installs new game and visual random sources before each test and replaces them again
// after it, because both are global. A test builds a system with MakeSystem, overrides its
// settings, calls Run and then reads counts, particles or play state. Settings that matter at the
// start, such as bursts at time 0, have to be in place before the first Run.
constexpr float kDt = 0.125f;  // exact in binary, so cycle times add up exactly

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto game = std::make_unique<ScriptedRandom>();
        // Taken before the move, which leaves game null. Random owns the source, so this pointer
        // is good only until the game source is replaced in TearDown.
        gameSource = game.get();
        Random::SetGame(std::move(game));
        Random::SetVfx(std::make_unique<SeededRandom>(11));
    }
    void TearDown() override {
        Random::SetGame(std::make_unique<SeededRandom>(1));
        Random::SetVfx(std::make_unique<SeededRandom>(2));
    }
    ParticleSystem* MakeSystem(const char* name = "Vfx") {
        Object* o = scene.CreateObject(name);
        auto* ps = o->AddComponent<ParticleSystem>();
        // Longer than any run that keeps this default (20 frames are 2.5 s), so counts there show
        // emission alone, with no deaths mixed in.
        ps->main.startLifetime = 10.0f;
        ps->main.startSpeed = 1.0f;
        // No emission unless the test asks for it by a rate or a burst.
        ps->emission.rateOverTime = 0;
        return ps;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(kDt);
    }

    Scene scene;
    ScriptedRandom* gameSource = nullptr;
};

TEST_F(ParticleSystemTest, EmitsByRateAndBursts) {
    // Expected counts follow from 0.125 s a frame. Rate 16 over 8 frames gives 16. A burst at 0.5
    // is still waiting after 4 frames, though the time has reached 0.5, and comes with the fifth.
    // Twenty frames are 2.5 s, so a 1 s loop starts at 0, 1 and 2 and bursts 3 times 3. The
    // one-shot emits 8 by rate and 2 by burst in its first second, then nothing in the next.
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        float duration;
        bool looping;
        int frames;
        int expected;
    } cases[] = {
        {"16 per second for one second", 16, {}, 5, true, 8, 16},
        {"a burst at the start", 0, {{0, 30}}, 5, true, 1, 30},
        {"a later burst only once its time has come", 0, {{0, 30}, {0.5f, 5}}, 5, true, 4, 30},
        {"the later burst", 0, {{0, 30}, {0.5f, 5}}, 5, true, 5, 35},
        {"a looping burst every cycle", 0, {{0, 3}}, 1, true, 20, 9},
        {"a one-shot cycle stops emitting", 8, {{0, 2}}, 1, false, 16, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = MakeSystem();
        ps->emission.rateOverTime = c.rate;
        ps->emission.bursts = c.bursts;
        ps->main.duration = c.duration;
        ps->main.looping = c.looping;
        Run(c.frames);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        // The cases share one scene, so each removes its system before the next is built.
        Destroy(&ps->GetObject());
    }
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = MakeSystem();
    ps->main.maxParticles = 25;
    ps->emission.rateOverTime = 100;
    ps->emission.bursts = {{0, 20}};
    // One second asks for 100 by rate and 20 by burst, far above the limit of 25.
    Run(8);
    EXPECT_EQ(ps->ParticleCount(), 25);
    ps->Emit(10);
    EXPECT_EQ(ps->ParticleCount(), 25);
}

TEST_F(ParticleSystemTest, PauseFreezesEverythingUntilPlay) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 8;
    Run(4);
    ps->Pause();
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_FALSE(ps->IsPlaying());
    // A copy, so the later steps cannot change what the particles are compared with.
    const auto before = ps->Particles();
    const float cycle = ps->CycleTime();
    Run(10);
    // Fatal on a mismatch, because the loop below indexes the current particles by the old count.
    ASSERT_EQ(ps->ParticleCount(), int(before.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps->Particles()[i].age, before[i].age);
        EXPECT_EQ(ps->Particles()[i].position, before[i].position);
    }
    EXPECT_EQ(ps->CycleTime(), cycle);

    ps->Play();  // resumes where it stood, not from the start of the cycle
    EXPECT_TRUE(ps->IsPlaying());
    Run(1);
    EXPECT_EQ(ps->CycleTime(), cycle + kDt);
    // Rate 8 for one 0.125 s frame adds exactly one.
    EXPECT_EQ(ps->ParticleCount(), int(before.size()) + 1);
    EXPECT_GT(ps->Particles()[0].age, before[0].age);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsTheParticlesLiveOut) {
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 8;
    Run(4);
    ps->Stop();
    EXPECT_TRUE(ps->IsStopped());
    int alive = ps->ParticleCount();
    ASSERT_GT(alive, 0);
    Run(1);
    EXPECT_LE(ps->ParticleCount(), alive);  // none added
    EXPECT_GT(ps->ParticleCount(), 0);      // none removed early
    // Nine frames since Stop make 1.125 s, past the 1 s lifetime of even the newest particle.
    Run(8);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Play after Stop starts a new cycle, with its start burst.
    ps->emission.bursts = {{0, 4}};
    ps->Play();
    Run(1);
    // Four from the burst at time 0, which fires because the cycle restarted, and one by rate.
    EXPECT_EQ(ps->ParticleCount(), 5);
    // With true, the live particles go at once, without another step.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, FinishedOneShotSystemAppliesItsStopAction) {
    ParticleSystem* ps = MakeSystem("Explosion");
    ps->main.looping = false;
    ps->main.duration = 0.25f;
    ps->main.startLifetime = 1.0f;
    ps->main.stopAction = ParticleSystem::StopAction::Destroy;
    ps->emission.bursts = {{0, 12}};
    // Turns false when the object is destroyed. The plain ps pointer must not be used after that.
    Ref<Object> obj = &ps->GetObject();
    // At 0.5 s the 0.25 s cycle is over, but the burst's particles still have half their lifetime
    // left. Four more frames reach 1 s, when they die and the stop action runs.
    Run(4);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(ps->IsPlaying());  // playing until its last particle has died
    Run(4);
    EXPECT_FALSE(obj);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
    ParticleSystem* ps = MakeSystem();
    // Set after AddComponent and still in time, since the system does not start playing before the
    // first step.
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 8;
    Run(4);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    ps->Play();
    Run(1);
    EXPECT_EQ(ps->ParticleCount(), 1);
}

TEST_F(ParticleSystemTest, DisabledSystemDoesNotSimulate) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 8;
    Run(2);
    ps->enabled = false;
    Run(4);
    // Four more frames at rate 8 would have made 6.
    EXPECT_EQ(ps->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, NewStartColourReachesOnlyParticlesEmittedAfterIt) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 8;
    Run(2);
    const Color tint{0.3f, 0.6f, 0.9f, 175.0f};
    ps->main.startColor = tint;
    Run(2);
    ASSERT_EQ(ps->ParticleCount(), 4);
    // Particles stand in order of emission here, as none has died: 0 and 1 came before the change,
    // 2 and 3 after it.
    EXPECT_EQ(ps->Particles()[1].color, Color::White());
    EXPECT_EQ(ps->Particles()[2].color, tint);  // passed on unchanged, alpha above 1 too
    EXPECT_EQ(ps->Particles()[3].color, tint);
}

TEST_F(ParticleSystemTest, DrawsFromTheVisualSourceOnlyAndReplaysFromItsSeed) {
    auto run = [this](uint64_t seed) {
        // Reseeded before the system exists, so each run draws from the beginning of its seed's
        // sequence.
        Random::SetVfx(std::make_unique<SeededRandom>(seed));
        ParticleSystem* ps = MakeSystem();
        ps->shape.shape = ParticleSystem::Shape::Sphere;
        // Ranges instead of single values, so that speed and size depend on random draws too.
        ps->main.startSpeed = {1, 5};
        ps->main.startSize = {0.5f, 2};
        ps->emission.bursts = {{0, 20}};
        Run(3);
        // Copied out before the system that holds the particles is destroyed.
        std::vector<ParticleSystem::Particle> out = ps->Particles();
        Destroy(&ps->GetObject());
        return out;
    };
    auto a = run(42), b = run(42), c = run(43);
    EXPECT_EQ(gameSource->Draws(), 0);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
    }
    EXPECT_NE(a[0].position, c[0].position);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    ParticleSystem* world = MakeSystem();
    world->main.simulationSpace = ParticleSystem::Space::World;
    world->main.startSpeed = 0.0f;
    // With no shape and no speed, a particle starts exactly at the object's position and stays
    // there, which allows the exact comparison below.
    world->shape.enabled = false;
    world->emission.bursts = {{0, 1}};
    world->GetObject().SetPosition({3, 4, 0});
    // The burst fires in this frame, at the first position. The object moves only afterwards.
    Run(1);
    world->GetObject().SetPosition({10, 0, 0});
    Run(2);
    ASSERT_EQ(world->ParticleCount(), 1);
    EXPECT_EQ(world->Particles()[0].position, (Vec3{3, 4, 0}));
}

}  // namespace
}  // namespace eng
