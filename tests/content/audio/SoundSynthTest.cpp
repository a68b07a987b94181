/*
 * Builds the complete set of sound effects and checks each clip's format, length, level and ends,
 * then compares the clips with each other and with a second build. Clips are found by using the
 * Effect value as an index into the result of MakeAll, so enum order, build order and the
 * catalogue's name order must agree. The table of cases supplies the length limit for each effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/audio/SongCatalog.h"
#include "content/audio/SoundSynth.h"
#include "engine/audio/WavWriter.h"

namespace {

using Effect = SoundSynth::Effect;

// Normalised correlation of two clips over their common length.
double Correlation(const eng::AudioClip& a, const eng::AudioClip& b) {
    const size_t n = std::min(a.samples.size(), b.samples.size());
    double ab = 0, aa = 0, bb = 0;
    // Visits each sample, as these clips have a single channel. Both clips are aligned at their
    // first sample, and the longer one's tail is ignored.
    for (size_t i = 0; i < n; ++i) {
        ab += double(a.samples[i]) * b.samples[i];
        aa += double(a.samples[i]) * a.samples[i];
        bb += double(b.samples[i]) * b.samples[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// Pairs an effect with the length it must stay under; a clip of exactly maxSeconds fails.
struct EffectCase {
    Effect effect;
    float maxSeconds;  // shots must end before the next one (about 5 per second)
};

// Row order is free, because the clip is looked up by enum value. An effect missing from this
// table would skip the per-clip checks.
constexpr EffectCase EFFECT_CASES[] = {
    {Effect::Explosion1, 1.5f},  {Effect::Explosion2, 1.5f},   {Effect::SingleShot, 0.2f},
    {Effect::DoubleShot, 0.2f},  {Effect::TripleShot, 0.2f},   {Effect::LaserBeam, 1.0f},
    {Effect::LaserPulse, 0.25f}, {Effect::RocketLaunch, 1.0f},
};

TEST(SoundSynth, EveryEffectIsShortAudibleUnclippedAndStartsAndEndsSilent) {
    const std::vector<eng::AudioClip> clips = SoundSynth::MakeAll();
    // Fatal on a mismatch, because the loop indexes the vector by enum value.
    ASSERT_EQ(clips.size(), size_t(SongCatalog::EFFECT_COUNT));
    for (const EffectCase& c : EFFECT_CASES) {
        const eng::AudioClip& clip = clips[size_t(c.effect)];
        SCOPED_TRACE(clip.name);
        EXPECT_EQ(clip.name, SongCatalog::EFFECT_NAMES[size_t(c.effect)]);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 1);
        ASSERT_FALSE(clip.samples.empty());

        const eng::ClipStats stats = eng::MeasureClip(clip);
        EXPECT_GT(stats.seconds, 0.05f);
        EXPECT_LT(stats.seconds, c.maxSeconds);
        EXPECT_GT(stats.peak, 0.2f);
        EXPECT_LE(stats.peak, 0.9f);
        EXPECT_EQ(stats.clippedSamples, 0);
        EXPECT_GT(stats.rmsDb, -35.0f);
        // Fades at both ends: no click when an effect starts or is cut off by its end.
        EXPECT_LE(std::abs(int(clip.samples.front())), 1);
        // One step of a 16-bit sample is allowed for rounding at the end of the fade.
        EXPECT_LE(std::abs(int(clip.samples.back())), 1);
    }
}

TEST(SoundSynth, EffectsAreDistinctAndDeterministic) {
    const std::vector<eng::AudioClip> first = SoundSynth::MakeAll();
    const std::vector<eng::AudioClip> second = SoundSynth::MakeAll();
    for (size_t i = 0; i < first.size(); ++i) {
        // Exact equality: any unseeded randomness in a sound would differ between the two builds.
        EXPECT_EQ(first[i].samples, second[i].samples) << first[i].name;
        for (size_t j = i + 1; j < first.size(); ++j) {
            EXPECT_LT(std::abs(Correlation(first[i], first[j])), 0.8)
                << first[i].name << " / " << first[j].name;
        }
    }
    // The single-effect function must match the clip MakeAll stores under that enum value, which
    // also catches a swapped build order.
    EXPECT_EQ(SoundSynth::SfxLaserPulse().samples, first[size_t(Effect::LaserPulse)].samples);
}

}  // namespace
