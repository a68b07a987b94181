// The background tint: a new start colour for the particles every 55 seconds.
#include "util/StarCloudS.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kDt = 0.25f;  // exact in binary: 220 frames are 55 seconds

// Each test gets its own scene with one particle system and the script under test, while the
// random source they draw from is global.
class StarCloudSTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GetRandomColor draws r, g, b from the game's source: 100, 150, 200, then 60, 70, 80.
        using D = eng::ScriptedDraw;
        auto random = std::make_unique<eng::ScriptedRandom>();
        // Three draws make one colour, so the script covers two changes, in the order red, green,
        // blue.
        random->Expect({D::Int(55, 244, 100), D::Int(55, 244, 150), D::Int(55, 244, 200),
                        D::Int(55, 244, 60), D::Int(55, 244, 70), D::Int(55, 244, 80)});
        eng::Random::SetGame(std::move(random));
        stars = scene.CreateObject("Stars");
        ps = stars->AddComponent<eng::ParticleSystem>();
        stars->AddComponent<StarCloudS>();
    }
    // Replaces the scripted source so that its expected draws do not carry over into later tests.
    void TearDown() override { eng::Random::SetGame(std::make_unique<eng::SeededRandom>(1)); }
    void RunSeconds(float s) {
        // The cast drops a part frame, so times should be multiples of 0.25 s: 54.75 gives exactly
        // 219 frames.
        for (int i = 0; i < int(s / kDt); ++i) scene.Step(kDt);
    }

    eng::Scene scene;
    eng::Object* stars = nullptr;
    eng::ParticleSystem* ps = nullptr;
};

TEST_F(StarCloudSTest, ChangesTheStartColourEvery55Seconds) {
    const eng::Color first{100 / 255.0f, 150 / 255.0f, 200 / 255.0f, 175.0f};
    const eng::Color second{60 / 255.0f, 70 / 255.0f, 80 / 255.0f, 175.0f};
    // Stops one frame short of the change; the next 0.25 s is frame 220.
    RunSeconds(54.75f);
    EXPECT_EQ(ps->main.startColor, eng::Color::White());
    RunSeconds(0.25f);  // 55 s since creation
    EXPECT_EQ(ps->main.startColor, first);
    RunSeconds(54.75f);
    EXPECT_EQ(ps->main.startColor, first);
    RunSeconds(0.25f);
    EXPECT_EQ(ps->main.startColor, second);
}

TEST_F(StarCloudSTest, KeepsChangingWhileTheParticlesArePaused) {
    ps->Pause();
    RunSeconds(55);
    // Alpha is enough to show the change, because the colour starts as white and both scripted
    // colours carry 175.
    EXPECT_EQ(ps->main.startColor.a, 175.0f);
}

}  // namespace
