// The SDL audio backend, on SDL's dummy driver (it plays to nowhere in real time), and
// its channel mixing on plain buffers.

#include "engine/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "support/LogCapture.h"

namespace {

eng::AudioClip Silence(double seconds, int rate = 22050, int channels = 1) {
    eng::AudioClip clip;
    clip.name = "silence";
    clip.sampleRate = rate;
    clip.channels = channels;
    // Whole frames are counted before multiplying by the channels, so the values fill complete
    // frames: 0.5 s at 22050 Hz in stereo gives 11025 frames, 22050 values.
    clip.samples.assign(size_t(seconds * rate) * size_t(channels), 0);
    return clip;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Override priority wins even over SDL's environment variable, so a driver chosen on the
        // machine does not take the dummy's place.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audio = eng::SdlAudio::Open();
        // Skipping in SetUp keeps the test body from running, so the tests can use audio without
        // checking for null.
        if (!audio) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    }
    // Lets the device play for up to `limitMs` of real time, until `done` holds.
    template <class F>
    bool PlayUntil(F done, int limitMs = 3000) {
        // The device plays on its own thread in real time, so the loop ticks and sleeps until done
        // holds. The limit counts only the sleeps; a busy machine may take longer. Where a test
        // expects false, it waits the full limit.
        for (int waited = 0; waited < limitMs; waited += 5) {
            audio->Tick(0.005f);
            if (done()) return true;
            SDL_Delay(5);
        }
        return done();
    }

    std::unique_ptr<eng::SdlAudio> audio;
};

TEST_F(SdlAudioTest, OpensInTheGamesFormatAndConvertsEachClipOnce) {
    EXPECT_STREQ(audio->Name(), "sdl");
    EXPECT_EQ(audio->DeviceFrequency(), 44100);
    EXPECT_EQ(audio->DeviceChannels(), 2);
    eng::AudioClip mono = Silence(1.0), stereo = Silence(1.0, 44100, 2);
    std::vector<eng::AudioSystem::Voice> voices;
    // Ten sounds play the stereo clip (i = 0, 4, up to 36) and thirty the mono one, yet only two
    // conversions are cached.
    for (int i = 0; i < 40; ++i) voices.push_back(audio->Start(i % 4 ? mono : stereo, 1, false));
    for (auto v : voices) {
        EXPECT_NE(v, 0u) << "40 effects overlap";
        EXPECT_TRUE(audio->IsActive(v));
    }
    EXPECT_EQ(audio->CachedClips(), 2);
    for (auto v : voices) audio->Stop(v);
    for (auto v : voices) EXPECT_FALSE(audio->IsActive(v));
}

TEST_F(SdlAudioTest, APausedSoundHoldsAndEndsOnlyAfterItPlayedItsLength) {
    // Longer than one of the device's mixing chunks, so that the audio thread cannot
    // play it to its end between Start and the pause, however busy the machine is.
    eng::AudioClip clip = Silence(0.5);
    auto voice = audio->Start(clip, 0.5f, false);
    ASSERT_NE(voice, 0u);
    audio->SetPaused(voice, true);
    EXPECT_FALSE(PlayUntil([&] { return !audio->IsActive(voice); }, 300))
        << "a paused channel is not finished";
    // The wait above is shorter than the half-second clip, so it is the position, still at 0, that
    // shows the sound was held.
    EXPECT_DOUBLE_EQ(audio->Position(voice), 0.0);
    audio->SetPaused(voice, false);
    EXPECT_TRUE(PlayUntil([&] { return !audio->IsActive(voice); }));

    // Every channel is free again afterwards.
    std::vector<eng::AudioSystem::Voice> voices;
    for (int i = 0; i < eng::SdlAudio::kChannels; ++i)
        voices.push_back(audio->Start(clip, 1, false));
    for (auto v : voices) EXPECT_NE(v, 0u);
}

TEST_F(SdlAudioTest, ALoopingSoundPlaysOnUntilStopped) {
    eng::AudioClip clip = Silence(0.02);
    auto voice = audio->Start(clip, 1, true);
    // 200 ms is ten times the clip's length, time enough for a sound that did not loop to end.
    EXPECT_FALSE(PlayUntil([&] { return !audio->IsActive(voice); }, 200));
    audio->Stop(voice);
    EXPECT_FALSE(audio->IsActive(voice));
}

// A streamed clip of `frames` frames whose generator counts what it was asked for; the
// counter outlives the clip's generators, so a test sees how far the audio thread read.
struct CountedStream {
    std::shared_ptr<std::atomic<int>> read = std::make_shared<std::atomic<int>>(0);
    eng::AudioClip clip;

    CountedStream(int frames, int rate = 22050) {
        clip.name = "counted";
        clip.sampleRate = rate;
        clip.channels = 2;
        clip.streamFrames = frames;
        auto counter = read;
        clip.stream = [counter, frames]() -> std::unique_ptr<eng::SampleGenerator> {
            struct Gen : eng::SampleGenerator {
                std::shared_ptr<std::atomic<int>> counter;
                int left;
                int Read(int16_t* out, int n) override {
                    n = std::min(n, left);
                    std::fill(out, out + 2 * n, int16_t(1000));
                    left -= n;
                    *counter += n;
                    return n;
                }
            };
            auto g = std::make_unique<Gen>();
            g->counter = counter;
            g->left = frames;
            return g;
        };
    }
};

// Songs and long clips play as streams: made as the device needs them, never converted
// whole to the device's format, and ended when their generator ends.
TEST_F(SdlAudioTest, StreamsArePulledFromTheirGeneratorAsTheyPlayAndEndWithIt) {
    CountedStream song(22050 / 4);
    eng::AudioClip longClip = Silence(eng::SdlAudio::kStreamSeconds + 0.5, 22050, 2);
    ASSERT_TRUE(song.clip.IsStreamed());
    auto voice = audio->Start(song.clip, 0.5f, false);
    auto longVoice = audio->Start(longClip, 0.5f, false);
    ASSERT_NE(voice, 0u);
    ASSERT_NE(longVoice, 0u);
    EXPECT_EQ(audio->StreamingVoices(), 2);
    EXPECT_EQ(audio->CachedClips(), 0) << "nothing is kept at the device's format";
    EXPECT_TRUE(PlayUntil([&] { return !audio->IsActive(voice); }));
    EXPECT_EQ(song.read->load(), 22050 / 4) << "every frame once, nothing past the end";
    EXPECT_GT(audio->Position(longVoice), 0.0);
    audio->Stop(longVoice);
    audio->Tick(0);
    EXPECT_EQ(audio->StreamingVoices(), 0);
    EXPECT_EQ(audio->CachedClips(), 0);
}

TEST_F(SdlAudioTest, APausedStreamHoldsWhereItIsAndALoopingOneGoesRoundUntilStopped) {
    CountedStream song(22050 / 4);
    auto voice = audio->Start(song.clip, 1, false);
    audio->SetPaused(voice, true);
    EXPECT_FALSE(PlayUntil([&] { return !audio->IsActive(voice); }, 400))
        << "a paused stream does not end";
    EXPECT_LT(song.read->load(), 22050 / 4);
    EXPECT_DOUBLE_EQ(audio->Position(voice), 0.0);
    audio->SetPaused(voice, false);
    EXPECT_TRUE(PlayUntil([&] { return !audio->IsActive(voice); }));

    CountedStream loop(22050 / 20);
    auto looping = audio->Start(loop.clip, 1, true);
    EXPECT_FALSE(PlayUntil([&] { return !audio->IsActive(looping); }, 500));
    EXPECT_GT(loop.read->load(), 22050 / 20) << "it began again from the start";
    audio->Stop(looping);
    EXPECT_FALSE(audio->IsActive(looping));
}

// Converted effects are kept within a bound: the clips started longest ago go first, and
// a clip that still sounds is never dropped.
TEST_F(SdlAudioTest, TheChunkCacheStaysWithinItsBoundAndKeepsWhatPlays) {
    eng::AudioClip held = Silence(2.0, 44100, 2);
    auto heldVoice = audio->Start(held, 1, true);
    ASSERT_NE(heldVoice, 0u);
    const size_t perClip = audio->CachedBytes();
    ASSERT_GT(perClip, 0u);
    const int over = int(eng::SdlAudio::kCacheBytes / perClip) + 4;
    std::vector<eng::AudioClip> effects;
    for (int i = 0; i < over; ++i) effects.push_back(Silence(2.0, 44100, 2));
    for (const eng::AudioClip& e : effects) audio->Stop(audio->Start(e, 1, false));
    EXPECT_LE(audio->CachedBytes(), eng::SdlAudio::kCacheBytes);
    EXPECT_LT(audio->CachedClips(), over + 1);
    EXPECT_TRUE(audio->IsActive(heldVoice)) << "the sounding clip is kept";
    const size_t before = audio->CachedBytes();
    audio->Stop(audio->Start(effects.back(), 1, false));
    EXPECT_EQ(audio->CachedBytes(), before) << "the clip started last is still cached";
}

// A chunk of `frames` stereo frames of the device's format, each sample `level` plus a
// ramp, so that an offset or a wrong round of a loop shows.
std::vector<uint8_t> Chunk(int frames, int level) {
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(level + int(i) * 3);
    std::vector<uint8_t> bytes(samples.size() * sizeof(int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// What SDL_MixAudioFormat makes of the sources, each laid from the buffer's start in the
// order given: the reference the game's mixing must match byte for byte.
struct Layer {
    std::vector<uint8_t> bytes;
    int volume;
};
std::vector<uint8_t> Reference(const std::vector<Layer>& layers, size_t size) {
    std::vector<uint8_t> out(size, 0);
    for (const Layer& l : layers)
        SDL_MixAudioFormat(out.data(), l.bytes.data(), AUDIO_S16SYS,
                           Uint32(std::min(size, l.bytes.size())), l.volume);
    return out;
}
// `chunk` repeated from byte `from` until `size` bytes.
std::vector<uint8_t> Repeated(const std::vector<uint8_t>& chunk, size_t from, size_t size) {
    std::vector<uint8_t> out;
    for (size_t i = from; out.size() < size; i = (i + 1) % chunk.size()) out.push_back(chunk[i]);
    return out;
}

TEST(SdlAudioMixTest, ChannelsAreMixedInOrderAsSdlMixesThem) {
    constexpr int kBuffer = 256 * 4;  // bytes: 256 stereo frames
    const std::vector<uint8_t> shortChunk = Chunk(100, 500), longChunk = Chunk(300, -9000),
                               loud = Chunk(256, 30000);
    using P = eng::SdlAudio::Playing;
    auto playing = [](const std::vector<uint8_t>& c, int volume, bool loop = false,
                      uint32_t at = 0) {
        return P{c.data(), uint32_t(c.size()), at, volume, loop, false};
    };
    struct Case {
        const char* what;
        std::vector<P> channels;
        std::vector<Layer> expected;
        std::vector<bool> ended;
    };
    const std::vector<uint8_t> longTail(longChunk.begin() + kBuffer, longChunk.end());
    P paused = playing(longChunk, 128);
    paused.paused = true;
    const std::vector<Case> cases = {
        {"a short chunk then silence", {playing(shortChunk, 128)}, {{shortChunk, 128}}, {true}},
        {"at half volume", {playing(shortChunk, 64)}, {{shortChunk, 64}}, {true}},
        {"a long chunk fills the buffer and goes on",
         {playing(longChunk, 100)},
         {{longChunk, 100}},
         {false}},
        {"a long chunk from where it was",
         {playing(longChunk, 100, false, kBuffer)},
         {{longTail, 100}},
         {true}},
        {"a looping chunk goes round within the buffer",
         {playing(shortChunk, 90, true, 40)},
         {{Repeated(shortChunk, 40, kBuffer), 90}},
         {false}},
        {"a paused channel adds nothing", {paused}, {}, {false}},
        {"loud channels clamp after each one, in order",
         {playing(loud, 128), playing(loud, 128), playing(longChunk, 128)},
         {{loud, 128}, {loud, 128}, {longChunk, 128}},
         {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<P> channels = c.channels;
        std::vector<std::atomic<bool>> ended(channels.size());
        std::vector<uint8_t> out(kBuffer, 0);
        eng::SdlAudio::MixChannels(channels.data(), ended.data(), int(channels.size()), out.data(),
                                   kBuffer, AUDIO_S16SYS);
        EXPECT_EQ(out, Reference(c.expected, kBuffer));
        for (size_t i = 0; i < channels.size(); ++i) {
            EXPECT_EQ(ended[i].load(), c.ended[i]) << "channel " << i;
            EXPECT_EQ(channels[i].data == nullptr, bool(c.ended[i])) << "channel " << i;
        }
    }
}

TEST(SdlAudioOpenTest, WithNoUsableDeviceItSaysSoOnceAndPlaysOnTheDummyDriver) {
    // Must exist before Open, which writes the line to be caught.
    test::LogCapture log;
    // This test stays off the fixture, whose SetUp would choose the dummy driver. The hint remains
    // set afterwards, but SetUp sets its own each time.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    std::unique_ptr<eng::SdlAudio> audio = eng::SdlAudio::Open();
    if (!audio) GTEST_SKIP() << "SDL audio cannot start here, not even on the dummy driver";
    EXPECT_STREQ(audio->Name(), "sdl-dummy");
    EXPECT_EQ(log.Count("audio:"), 1);
    EXPECT_TRUE(log.Contains("no sound device"));
    eng::AudioClip clip = Silence(0.1);
    EXPECT_NE(audio->Start(clip, 1, false), 0u);
}

}  // namespace
