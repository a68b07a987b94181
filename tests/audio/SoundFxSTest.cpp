// One-shot sound effects through the game controller's PlaySound.

#include "audio/SoundFxS.h"

#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "support/MiniScene.h"

namespace {

using test::MakeClip;

// Plays effects through the game controller and checks how long their objects and voices last.
// Every PlaySound builds a SoundFx object from the template set in SetUp, and the tests count
// those objects by name while stepping frames of 0.025 s.
class SoundFxSTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real shape of the sound template: an audio source and the effect player.
        mini.soundFx.build = [](eng::Object& o) {
            o.AddComponent<eng::AudioSource>();
            o.AddComponent<SoundFxS>();
        };
        // Without this hook the frames would not advance the recorder, and no clip would reach its
        // end.
        audio.Tick(mini.scene);
        mini.Step();
    }
    GameS* Game() const { return mini.Game(); }
    int Effects() const { return mini.CountNamed("SoundFx"); }

    // Members are destroyed in reverse order, so the scene in mini goes while the clips and the
    // audio system still exist.
    test::AudioInstall audio;
    eng::AudioClip shortClip = MakeClip(0.1);  // four frames
    eng::AudioClip longClip = MakeClip(2.0);
    test::MiniScene mini{false};
};

TEST_F(SoundFxSTest, AnEffectKeepsItsVolumeAndOnlyLaterEffectsTakeTheNewOne) {
    Game()->SetSoundVolume(1.0f);
    Game()->PlaySound(&longClip);
    mini.Step(2);
    Game()->SetSoundVolume(0.5f);
    mini.Step(2);
    Game()->PlaySound(&longClip);
    ASSERT_EQ(audio->started.size(), 2u);
    EXPECT_FLOAT_EQ(audio->VolumeOf(audio->started[0].voice), 1.0f) << "still playing at 1";
    EXPECT_FLOAT_EQ(audio->started[1].volume, 0.5f);
    EXPECT_EQ(audio->ActiveVoices(), 2) << "effects overlap, each on its own object";
    EXPECT_EQ(Effects(), 2);
}

TEST_F(SoundFxSTest, AnEffectStartedWhileThePauseLastsPlaysToItsEndAndThenGoes) {
    Game()->PauseGame();
    Game()->PlaySound(&shortClip);
    ASSERT_EQ(Effects(), 1);
    eng::AudioSource* source = mini.Named("SoundFx")[0]->Get<eng::AudioSource>();
    mini.Step(3);
    EXPECT_EQ(Effects(), 1);
    EXPECT_TRUE(source->IsPlaying()) << "effects do not stop for the pause";
    EXPECT_NEAR(source->Time(), 0.075, 1e-5);
    mini.Step(2);  // the clip's end, and at most one frame more
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(audio->ActiveVoices(), 0);
    EXPECT_TRUE(Game()->IsPaused);
}

TEST_F(SoundFxSTest, AnEffectWithNothingToPlayGoesAtOnce) {
    Game()->PlaySound(nullptr);
    // The new effect is the last object in the scene. No frame has run since PlaySound, so the
    // flag below was set during the call itself.
    ASSERT_EQ(mini.scene.Objects().back()->Name(), "SoundFx");
    EXPECT_TRUE(mini.scene.Objects().back()->IsDestroying())
        << "the first test runs inside PlaySound";
    mini.Step();
    EXPECT_EQ(Effects(), 0);
}

TEST_F(SoundFxSTest, ManyEffectsInOneFrameAllPlayAndAllGo) {
    // Odd i takes the short clip and even i the long one, 20 of each.
    for (int i = 0; i < 40; ++i) Game()->PlaySound(i % 2 ? &shortClip : &longClip);
    EXPECT_EQ(audio->ActiveVoices(), 40);
    mini.Step(5);
    EXPECT_EQ(Effects(), 20) << "the short ones are over";
    // These 80 frames follow the 5 above, which covers the long clip's 80 frames with some to
    // spare.
    mini.StepSeconds(2.0);
    EXPECT_EQ(Effects(), 0);
}

}  // namespace
