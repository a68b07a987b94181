#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "content/audio/SongCatalog.h"
#include "content/audio/SongSynth.h"
#include "engine/audio/WavWriter.h"
#include "support/LogCapture.h"

namespace {

// Normalised correlation of the left channels over the common length.
double Correlation(const eng::AudioClip& a, const eng::AudioClip& b) {
    const size_t n = std::min(a.samples.size(), b.samples.size());
    double ab = 0, aa = 0, bb = 0;
    // Steps by two because left and right samples alternate; a mono clip would lose half its
    // samples here.
    for (size_t i = 0; i < n; i += 2) {
        ab += double(a.samples[i]) * b.samples[i];
        aa += double(a.samples[i]) * a.samples[i];
        bb += double(b.samples[i]) * b.samples[i];
    }
    // A silent clip has zero energy and would divide by zero, so it scores 0, the same as
    // unrelated clips. Callers that want clips to differ must therefore also check that they are
    // audible.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// RMS level in dB of each whole window of `seconds`.
std::vector<double> WindowLevels(const eng::AudioClip& clip, double seconds) {
    // Counts samples, not frames: 4 s of stereo is 8 times the sample rate. The window must hold
    // at least one frame, or start would never advance.
    const size_t window = size_t(seconds * clip.sampleRate) * size_t(clip.channels);
    std::vector<double> levels;
    for (size_t start = 0; start + window <= clip.samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(clip.samples[i]) * clip.samples[i];
        // Mean square relative to full scale, in dB. The added 1e-12 keeps the logarithm finite,
        // so pure silence reads -120 dB.
        levels.push_back(10.0 * std::log10(sum / double(window) / (32768.0 * 32768.0) + 1e-12));
    }
    return levels;
}

TEST(SongSynth, CatalogueHasFourDistinctSongsOfOneToThreeMinutes) {
    ASSERT_EQ(SongSynth::SONG_COUNT, SongCatalog::SONG_COUNT);
    std::set<std::string> titles;
    for (int i = 0; i < SongSynth::SONG_COUNT; ++i) {
        const double seconds = SongSynth::PlannedSeconds(i);
        EXPECT_GE(seconds, 60.0) << i;
        EXPECT_LE(seconds, 180.0) << i;
        titles.insert(SongCatalog::SONG_TITLES[size_t(i)]);
    }
    EXPECT_EQ(titles.size(), size_t(SongSynth::SONG_COUNT));
    // An index just outside either end gives zero seconds instead of being clamped to a
    // neighbouring song.
    EXPECT_EQ(SongSynth::PlannedSeconds(-1), 0.0);
    EXPECT_EQ(SongSynth::PlannedSeconds(SongSynth::SONG_COUNT), 0.0);
}

// One full song (rendering all four is slow under sanitizers; the others are checked by
// their planned lengths above and their openings below).
TEST(SongSynth, FullSongIsAsPlannedAudibleUnclippedAndVariesBySection) {
    const eng::AudioClip song = SongSynth::Render(0);
    EXPECT_EQ(song.name, SongCatalog::SONG_TITLES[0]);
    EXPECT_EQ(song.sampleRate, SongSynth::SAMPLE_RATE);
    EXPECT_EQ(song.channels, 2);
    EXPECT_NEAR(song.Length(), SongSynth::PlannedSeconds(0), 1.0 / SongSynth::SAMPLE_RATE);

    const eng::ClipStats stats = eng::MeasureClip(song);
    EXPECT_GT(stats.peak, 0.5f);
    EXPECT_LE(stats.peak, 0.8901f);
    EXPECT_EQ(stats.clippedSamples, 0);
    EXPECT_GT(stats.rmsDb, -24.0f);
    // Starts from and fades to silence.
    EXPECT_EQ(song.samples.front(), 0);
    EXPECT_EQ(song.samples.back(), 0);

    // Intro, breaks and choruses differ in level; a flat loop would not.
    std::vector<double> levels = WindowLevels(song, 4.0);
    ASSERT_GT(levels.size(), 10u);
    levels.pop_back();  // the fade-out
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_GT(*loudest - *quietest, 6.0);

    // A partial render is the start of the full song, sample for sample.
    const eng::AudioClip opening = SongSynth::Render(0, 10.0);
    ASSERT_EQ(opening.samples.size(), size_t(10 * SongSynth::SAMPLE_RATE * 2));
    EXPECT_TRUE(std::equal(opening.samples.begin(), opening.samples.end(), song.samples.begin()));

    // The stream the game plays gives the same samples in reads of any size, and ends
    // exactly at the planned length.
    struct Case {
        int piece;       // frames per read
        double seconds;  // how much to read; 0: the whole song
    };
    for (const Case c : {Case{1, 1.0}, Case{255, 2.0}, Case{4096, 10.0}, Case{777, 0}}) {
        std::unique_ptr<eng::SampleGenerator> stream = SongSynth::Stream(0);
        ASSERT_TRUE(stream);
        const size_t want = c.seconds > 0 ? size_t(c.seconds * SongSynth::SAMPLE_RATE)
                                          : song.samples.size() / 2 + 8;
        std::vector<int16_t> streamed, piece(size_t(2 * c.piece));
        while (streamed.size() / 2 < want) {
            const int got = stream->Read(piece.data(), c.piece);
            if (got <= 0) break;
            streamed.insert(streamed.end(), piece.begin(), piece.begin() + 2 * got);
        }
        if (c.seconds > 0) {
            EXPECT_TRUE(std::equal(streamed.begin(), streamed.end(), song.samples.begin()))
                << "reads of " << c.piece;
            continue;
        }
        EXPECT_EQ(streamed, song.samples) << "reads of " << c.piece;
        EXPECT_EQ(stream->Read(piece.data(), c.piece), 0) << "nothing after the end";
    }
}

TEST(SongSynth, SongsDifferAndRenderTheSameOnAnyThread) {
    constexpr double SECONDS = 20.0;
    // Sized before any thread starts: each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<eng::AudioClip> openings(SongSynth::SONG_COUNT);
    std::vector<std::thread> threads;
    for (int i = 0; i < SongSynth::SONG_COUNT; ++i) {
        threads.emplace_back(
            [&openings, i] { openings[size_t(i)] = SongSynth::Render(i, SECONDS); });
    }
    // The clips may be read only after every writer has been joined.
    for (std::thread& t : threads) t.join();

    for (int i = 0; i < SongSynth::SONG_COUNT; ++i) {
        // Rules out silence, which would pass the correlation check with a score of 0.
        EXPECT_GT(eng::MeasureClip(openings[size_t(i)]).rmsDb, -40.0f) << i;
        for (int j = i + 1; j < SongSynth::SONG_COUNT; ++j) {
            // The absolute value makes a phase-inverted copy count as alike too.
            EXPECT_LT(std::abs(Correlation(openings[size_t(i)], openings[size_t(j)])), 0.3)
                << i << " / " << j;
        }
    }
    // Rendered again on the test's own thread, so state shared between the concurrent renders
    // would show up as a difference.
    EXPECT_EQ(SongSynth::Render(2, SECONDS).samples, openings[2].samples);
}

TEST(SongSynth, BadIndexGivesSilenceAndALogLine) {
    test::LogCapture log;
    const eng::AudioClip clip = SongSynth::Render(7);
    EXPECT_TRUE(clip.samples.empty());
    EXPECT_EQ(clip.channels, 2);
    EXPECT_TRUE(log.Contains("SongSynth: no song 7"));
    EXPECT_EQ(SongSynth::Stream(-1), nullptr);
    EXPECT_EQ(SongSynth::PlannedFrames(4), 0);
}

}  // namespace
