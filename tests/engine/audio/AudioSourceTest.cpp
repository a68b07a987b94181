// Audio sources on the headless backend: play heads that follow the frame time.

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "engine/scene/Scene.h"

namespace {

using test::MakeClip;

// The clip lengths and expected times below are counted in this step, so a 0.1 s clip lasts four
// ticks. Changing it means working out framesPlaying and each expected Time() again.
constexpr float kDt = 0.025f;

class AudioSourceTest : public ::testing::Test {
protected:
    // Each call makes a new object with its own source, so two sources in one test share nothing
    // but the clip they are given.
    eng::AudioSource* NewSource() {
        return scene.CreateObject("Speaker")->AddComponent<eng::AudioSource>();
    }
    // Advances the audio backend alone. The scene is not stepped, so a test that needs scene work
    // done must call scene.Step itself.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) audio->Tick(kDt);
    }

    // Declared before scene, so it is built first and destroyed last: whatever the scene still
    // holds is torn down while the audio install exists.
    test::AudioInstall audio;
    eng::Scene scene;
};

TEST_F(AudioSourceTest, StopsPlayingOnceItsClipHasRunItsLength) {
    struct Case {
        double seconds;
        int rate, channels;
        int framesPlaying;  // ticks of 25 ms after which it still plays
    } const cases[] = {
        {0.1, 1000, 1, 3},    // ends on the 4th tick
        {0.1, 22050, 2, 3},   // stereo: the length counts frames, not values
        {0.11, 44100, 1, 4},  // ends within the 5th tick
        {0.01, 1000, 1, 0},   // shorter than a frame: over at the first tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.channels << " ch");
        eng::AudioClip clip = MakeClip(c.seconds, "c", c.rate, c.channels);
        eng::AudioSource* source = NewSource();
        source->clip = &clip;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->Time(), 0);
        // For the 0.11 s clip, four ticks reach 0.1 s and it still plays; the tick after the loop
        // passes 0.11 s and ends it. With framesPlaying 0 the loop is skipped and that single tick
        // must end the clip.
        for (int i = 1; i <= c.framesPlaying; ++i) {
            Tick();
            ASSERT_TRUE(source->IsPlaying()) << "after tick " << i;
            EXPECT_NEAR(source->Time(), i * kDt, 1e-5);
        }
        Tick();
        EXPECT_FALSE(source->IsPlaying());
        // An ended source reports 0 again, not the length of its clip.
        EXPECT_FLOAT_EQ(source->Time(), 0);
        EXPECT_EQ(audio->ActiveVoices(), 0);
    }
}

TEST_F(AudioSourceTest, PauseHoldsThePlayHeadAndUnPauseGoesOnFromIt) {
    eng::AudioClip clip = MakeClip(0.2);
    eng::AudioSource* source = NewSource();
    source->clip = &clip;
    source->Play();
    Tick(2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying()) << "a paused source is not playing";
    EXPECT_TRUE(source->IsPaused());
    // Forty ticks are 1 s, five times the clip, so a play head that crept on while paused would
    // show.
    Tick(40);  // far longer than the clip
    EXPECT_NEAR(source->Time(), 0.05, 1e-5);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 0.05 s before the pause plus five ticks of 0.025 s gives 0.175 s; the next tick reaches the
    // clip's 0.2 s.
    Tick(5);
    EXPECT_NEAR(source->Time(), 0.175, 1e-5);
    Tick();
    EXPECT_FALSE(source->IsPlaying()) << "the clip ends after its own length of playing";
    EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioSourceTest, PlayStartsAgainFromTheBeginning) {
    eng::AudioClip clip = MakeClip(0.2);
    eng::AudioSource* source = NewSource();
    source->clip = &clip;
    source->Play();
    // Moves the head to 0.075 s, so that a Play that merely resumed would not read 0 below.
    Tick(3);
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "Play clears a pause";
    EXPECT_FLOAT_EQ(source->Time(), 0);
    EXPECT_EQ(audio->ActiveVoices(), 1) << "the old sound is cut off";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, VolumeReachesTheSoundThatPlaysAndOnlyThatOne) {
    eng::AudioClip clip = MakeClip(1);
    eng::AudioSource* a = NewSource();
    eng::AudioSource* b = NewSource();
    // Both sources share one clip, so a volume kept per clip instead of per sound would fail here.
    a->clip = b->clip = &clip;
    a->SetVolume(0.8f);
    a->Play();
    b->SetVolume(0.3f);
    b->Play();
    // Fatal on failure, because the entries are indexed next; they stand in the order of the Play
    // calls.
    ASSERT_EQ(audio->started.size(), 2u);
    EXPECT_FLOAT_EQ(audio->started[0].volume, 0.8f) << "the volume applies at the start";
    a->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[0].voice), 0.25f)
        << "a change reaches the source's own sound while it plays";
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[1].voice), 0.3f);
    b->SetVolume(7);
    EXPECT_FLOAT_EQ(b->Volume(), 1) << "clamped to 0..1";
}

// The mute key's work: every sound silent, those already playing and those started while
// muted, and each back at its own volume after; the volumes themselves never change.
TEST_F(AudioSourceTest, MutingSilencesEverySoundAndKeepsEachVolume) {
    eng::AudioClip clip = MakeClip(1);
    eng::AudioSource* music = NewSource();
    eng::AudioSource* effect = NewSource();
    music->clip = effect->clip = &clip;
    music->SetVolume(0.3f);
    music->Play();
    // Called on the class, not on a source: one call has to reach both.
    eng::AudioSource::SetMuted(true);
    effect->SetVolume(0.6f);
    effect->Play();
    ASSERT_EQ(audio->started.size(), 2u);
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[0].voice), 0) << "playing before";
    // The sound does start, at level 0, so unmuting has a voice to raise.
    EXPECT_FLOAT_EQ(audio->started[1].volume, 0) << "started while muted";
    // Unmuting must bring back this 0.4, not the 0.3 that was set when the mute began.
    music->SetVolume(0.4f);  // the slider moved while muted
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[0].voice), 0);
    EXPECT_FLOAT_EQ(music->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(effect->Volume(), 0.6f);
    eng::AudioSource::SetMuted(false);
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[0].voice), 0.4f);
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[1].voice), 0.6f);
}

TEST_F(AudioSourceTest, NoClipOrAClipWithoutSamplesPlaysNothing) {
    eng::AudioClip empty = MakeClip(0);
    eng::AudioClip badRate = MakeClip(0.1);
    // The samples are there, but without a rate they have no length in time.
    badRate.sampleRate = 0;
    eng::AudioClip ragged = MakeClip(0.1, "ragged", 1000, 2);
    ragged.samples.pop_back();  // half a frame left over
    const eng::AudioClip* clips[] = {nullptr, &empty, &badRate, &ragged};
    for (const eng::AudioClip* clip : clips) {
        eng::AudioSource* source = NewSource();
        source->clip = clip;
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
        // Pausing and resuming must not wake a source whose Play was refused.
        source->Pause();
        source->UnPause();
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_TRUE(audio->started.empty());
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysOnAndWrapsItsPlayHead) {
    eng::AudioClip clip = MakeClip(0.1);
    eng::AudioSource* source = NewSource();
    source->clip = &clip;
    source->loop = true;
    source->Play();
    // Nine ticks are 0.225 s: two full rounds of 0.1 s and 0.025 s into the third.
    Tick(9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.025, 1e-4);
}

TEST_F(AudioSourceTest, TheSoundEndsWithItsObject) {
    eng::AudioClip clip = MakeClip(1);
    eng::AudioSource* source = NewSource();
    source->clip = &clip;
    source->Play();
    eng::Destroy(&source->GetObject());
    // The audio is never ticked here and the clip lasts 1 s, so the voice can only be gone because
    // its object is.
    scene.Step(kDt);
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

}  // namespace
