// Colour gradients: evaluation, and reading and replacing a particle system's
// colour over lifetime the way the laser shots recolour their effects.
#include "engine/render/Gradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

void ExpectColor(Color expected, Color actual, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(expected.r, actual.r, 1e-5f);
    EXPECT_NEAR(expected.g, actual.g, 1e-5f);
    EXPECT_NEAR(expected.b, actual.b, 1e-5f);
    EXPECT_NEAR(expected.a, actual.a, 1e-5f);
}

TEST(GradientTest, EvaluatesColourAndAlphaKeysSeparately) {
    // Red at 0.2 to blue at 0.6; alpha 1 at 0, 0 at 1; the colour keys' own alpha is not used.
    Gradient g({{{1, 0, 0, 0.3f}, 0.2f}, {{0, 0, 1, 0.3f}, 0.6f}}, {{1, 0}, {0, 1}});
    struct Case {
        float t;
        Color expected;
    } cases[] = {
        {-1.0f, {1, 0, 0, 1}},  // clamped to 0
        {0.0f, {1, 0, 0, 1}},   // before the first colour key: its colour
        {0.2f, {1, 0, 0, 0.8f}}, {0.4f, {0.5f, 0, 0.5f, 0.6f}},
        {0.6f, {0, 0, 1, 0.4f}}, {0.9f, {0, 0, 1, 0.1f}},  // after the last colour key: its colour
        {2.0f, {0, 0, 1, 0}},                              // clamped to 1
    };
    for (const Case& c : cases)
        ExpectColor(c.expected, g.Evaluate(c.t), std::to_string(c.t).c_str());
}

TEST(GradientTest, DefaultIsOpaqueWhiteAndEmptyKeyListsReadAsWhiteAndOpaque) {
    ExpectColor(Color::White(), Gradient().Evaluate(0.5f), "default");
    Gradient empty({}, {});
    ExpectColor(Color::White(), empty.Evaluate(0.3f), "empty");
}

TEST(GradientTest, KeysAreKeptSortedByTime) {
    Gradient g({{Color::Red(), 0.9f}, {Color::Black(), 0.1f}}, {{0.5f, 0.7f}, {1.0f, 0.2f}});
    ASSERT_EQ(g.GetColorKeys().size(), 2u);
    EXPECT_EQ(g.GetColorKeys()[0].time, 0.1f);
    EXPECT_EQ(g.GetColorKeys()[1].color, Color::Red());
    EXPECT_EQ(g.GetAlphaKeys()[0].time, 0.2f);
    ExpectColor({0.5f, 0, 0, 0.7f}, g.Evaluate(0.5f), "middle");
}

// The two recolourings the game does: a beam's two keys and a pulse's three keys, new
// colours at the old key times, the alpha keys copied, the whole gradient replaced.
TEST(GradientTest, ParticleGradientCanBeReadAndReplacedWholeAtTheOldKeyTimes) {
    Scene scene;
    auto* ps = scene.CreateObject("Vfx3")->AddComponent<ParticleSystem>();
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color =
        Gradient({{{1, 1, 1}, 0.0f}, {{0.5f, 0.5f, 1}, 0.35f}, {{0.1f, 0.2f, 0.9f}, 1.0f}},
                 {{1.0f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}});

    const Color ammo0{0.2f, 1.0f, 0.1f}, ammo1{1.0f, 0.0f, 0.6f};
    const Gradient& old = ps->colorOverLifetime.color;
    std::vector<GradientColorKey> keys = old.GetColorKeys();
    std::vector<GradientColorKey> fresh = {{ammo0, keys[0].time}, {ammo0, keys[1].time}, keys[2]};
    Gradient replaced;
    replaced.SetKeys(fresh, old.GetAlphaKeys());
    ps->colorOverLifetime.color = replaced;

    const Gradient& now = ps->colorOverLifetime.color;
    ASSERT_EQ(now.GetColorKeys().size(), 3u);
    EXPECT_EQ(now.GetColorKeys()[0].color, ammo0);
    EXPECT_EQ(now.GetColorKeys()[1].time, 0.35f);
    EXPECT_EQ(now.GetColorKeys()[2].color, (Color{0.1f, 0.2f, 0.9f}));
    ASSERT_EQ(now.GetAlphaKeys().size(), 3u);
    EXPECT_EQ(now.GetAlphaKeys()[1].alpha, 0.6f);
    ExpectColor(ammo0.WithAlpha(0.8f), now.Evaluate(0.25f), "pulse");

    // A beam: two keys, both replaced.
    Gradient beam({{Color::White(), 0.1f}, {Color::White(), 0.8f}}, {{1, 0}, {1, 1}});
    std::vector<GradientColorKey> bk = beam.GetColorKeys();
    beam.SetKeys({{ammo0, bk[0].time}, {ammo1, bk[1].time}}, beam.GetAlphaKeys());
    EXPECT_EQ(beam.GetColorKeys()[0].time, 0.1f);
    EXPECT_EQ(beam.GetColorKeys()[1].color, ammo1);
    ExpectColor(Lerp(ammo0, ammo1, 0.5f).WithAlpha(1), beam.Evaluate(0.45f), "beam");
}

}  // namespace
}  // namespace eng
