// The SDL_mixer backend, on SDL's dummy driver (it plays to nowhere in real time).

#include "engine/backend/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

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

TEST_F(SdlAudioTest, ALongClipIsConvertedAsideAndItsVoiceStartsWhenItIsReady) {
    eng::AudioClip song = Silence(eng::SdlAudio::kBackgroundSeconds + 1, 22050, 2);
    auto voice = audio->Start(song, 0.5f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(audio->IsActive(voice)) << "a waiting voice counts as active";
    // The pause is asked for while the voice may still be waiting, and must hold when the sound
    // starts.
    audio->SetPaused(voice, true);
    auto dropped = audio->Start(song, 1, false);
    audio->Stop(dropped);
    EXPECT_FALSE(audio->IsActive(dropped));
    // The conversion may or may not be finished by now, so the sum is compared: either one is
    // running or one is cached. Stopping the second voice must not cancel it for the first.
    EXPECT_EQ(audio->ConversionsRunning() + audio->CachedClips(), 1) << "one conversion for both";

    ASSERT_TRUE(PlayUntil([&] { return !audio->IsWaiting(voice); }));
    EXPECT_TRUE(audio->IsActive(voice)) << "it started, paused as it was asked to be";
    EXPECT_EQ(audio->CachedClips(), 1);
    EXPECT_FALSE(PlayUntil([&] { return audio->Position(voice) > 0; }, 100));
    audio->SetPaused(voice, false);
    EXPECT_TRUE(PlayUntil([&] { return audio->Position(voice) > 0; }));
    EXPECT_FALSE(audio->IsWaiting(audio->Start(song, 1, false))) << "converted once, kept";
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
