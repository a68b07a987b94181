// The single-source sound player.

#include "audio/AudioS.h"

#include <gtest/gtest.h>

#include "audio/AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace {

// Checks one AudioS player from its first frame to the end of its scene. The recorder and the
// clips are declared outside the inner block, so they outlive the scene that plays them.
TEST(AudioSTest, RegistersOnItsFirstFrameAndEachSoundCutsOffTheLast) {
    test::AudioInstall audio;
    eng::AudioClip a = test::MakeClip(1.0), b = test::MakeClip(1.0);
    {
        eng::Scene scene;
        eng::Object* o = scene.CreateObject("Sounds");
        o->AddComponent<eng::AudioSource>()->SetVolume(0.6f);
        auto* player = o->AddComponent<AudioS>();
        EXPECT_NE(AudioS::Instance(), player);
        scene.Step(0.025f);
        ASSERT_EQ(AudioS::Instance(), player);
        EXPECT_FLOAT_EQ(player->SoundVolume(), 0.6f);

        player->PlaySound(&a);
        // No frame runs between the two calls, so the first clip cannot have ended by itself when
        // one voice is left.
        player->PlaySound(&b);
        ASSERT_EQ(audio->started.size(), 2u);
        EXPECT_EQ(audio->started[1].clip, &b);
        EXPECT_EQ(audio->ActiveVoices(), 1) << "one source: the second sound replaces the first";
        EXPECT_TRUE(o->Get<eng::AudioSource>()->IsPlaying());
    }
    EXPECT_EQ(AudioS::Instance(), nullptr) << "the instance goes with its object";
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

}  // namespace
