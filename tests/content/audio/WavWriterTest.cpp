/*
 * Writes a small clip to a temporary file and reads the bytes back to verify the WAV header and
 * samples field by field, then covers refused writes and the clip measurements. The byte readers
 * decode the file independently of the writer, so a mistake in the writer cannot cancel itself
 * out. They do no bounds checks, which is why the file size is asserted before any field is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "support/LogCapture.h"

namespace {

// Assembles little-endian bytes by hand, so the result does not depend on the host. 22050 is
// stored as 34, 86, 0, 0, since 34 + 86 * 256 = 22050. Each byte is widened first because shifting
// a promoted int by 24 could reach the sign bit.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
// The length is explicit because the tags in the file have no terminating zero.
std::string Tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

TEST(WavWriter, WritesCanonicalPcmHeaderAndSamples) {
    eng::AudioClip clip;
    clip.name = "probe";
    clip.sampleRate = 22050;
    clip.channels = 2;
    // Includes both ends of the 16-bit range and a negative value, where sign or byte-order
    // mistakes show.
    clip.samples = {0, 1, -1, 32767, -32768, 1234};  // three stereo frames
    const std::string path = testing::TempDir() + "velkaro_wav_roundtrip.wav";
    ASSERT_TRUE(eng::WriteWav(clip, path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // A 44-byte header plus six samples of two bytes each.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 56 - 8 = 48.
    EXPECT_EQ(Read32(b, 4), 36u + 12u);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(Read32(b, 16), 16u);
    EXPECT_EQ(Read16(b, 20), 1u);  // PCM
    EXPECT_EQ(Read16(b, 22), 2u);
    EXPECT_EQ(Read32(b, 24), 22050u);
    EXPECT_EQ(Read32(b, 28), 22050u * 4u);  // bytes per second
    EXPECT_EQ(Read16(b, 32), 4u);           // bytes per frame
    EXPECT_EQ(Read16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(Read32(b, 40), 12u);
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        // The cast restores the sign: -1 is stored as 65535 and comes back as -1.
        EXPECT_EQ(int16_t(Read16(b, 44 + 2 * i)), clip.samples[i]) << i;
    }
    std::remove(path.c_str());
}

TEST(WavWriter, RefusesBadClipsAndUnwritablePathsWithALogLine) {
    test::LogCapture log;
    eng::AudioClip clip;
    clip.samples = {1, 2, 3};
    clip.channels = 2;  // three samples are not whole stereo frames
    EXPECT_FALSE(eng::WriteWav(clip, testing::TempDir() + "velkaro_bad.wav"));
    EXPECT_TRUE(log.Contains("WriteWav"));
    // Without this, the first failure's lines would still be there when the second is checked.
    log.Clear();

    // With one channel the three samples are valid, which leaves the missing directory as the
    // reason to refuse.
    clip.channels = 1;
    EXPECT_FALSE(eng::WriteWav(clip, testing::TempDir() + "no_such_dir/velkaro.wav"));
    EXPECT_TRUE(log.Contains("cannot open"));
}

TEST(ClipStats, MeasuresPeakLevelLengthAndClipping) {
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        int channels;
        float peak, rmsDb, seconds;
        int clipped;
    };
    // Levels follow from the mean square: half scale gives 20 * log10(0.5) = -6.02 dB, and two
    // full-scale samples out of four give 10 * log10(0.5) = -3.01 dB. Silence and an empty clip
    // both report the -120 dB floor. Lengths count frames, so four stereo samples at 100 Hz last
    // 0.02 s.
    const Case cases[] = {
        {"empty", {}, 1, 0.0f, -120.0f, 0.0f, 0},
        {"half-scale square", {16384, -16384, 16384, -16384}, 1, 0.5f, -6.02f, 4.0f / 100, 0},
        {"both full-scale ends", {32767, -32768, 0, 0}, 2, 1.0f, -3.01f, 2.0f / 100, 2},
        {"silence", {0, 0, 0, 0}, 2, 0.0f, -120.0f, 2.0f / 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::AudioClip clip;
        clip.sampleRate = 100;
        clip.channels = c.channels;
        clip.samples = c.samples;
        const eng::ClipStats s = eng::MeasureClip(clip);
        EXPECT_NEAR(s.peak, c.peak, 1e-4f);
        EXPECT_NEAR(s.rmsDb, c.rmsDb, 0.01f);
        EXPECT_NEAR(s.seconds, c.seconds, 1e-6f);
        EXPECT_EQ(s.clippedSamples, c.clipped);
    }
}

}  // namespace
