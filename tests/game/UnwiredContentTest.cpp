// Content left unwired (a template field never set, a component missing from its
// object) is named in the log, once per game, and the step that needed it does nothing
// else: the game goes on, and the log is not flooded by a step that runs every frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/AudioS.h"
#include "boss/BossS.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Context.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "support/LogCapture.h"

namespace {

struct Case {
    const char* name;
    // Builds the unwired component in `scene` and returns the step that needs the piece.
    std::function<std::function<void()>(eng::Scene& scene)> build;
    const char* line;
};

const eng::AudioClip kClip = [] {
    eng::AudioClip clip;
    clip.name = "blip";
    clip.sampleRate = 44100;
    clip.channels = 1;
    clip.samples.assign(441, 0);
    return clip;
}();

const Case kCases[] = {
    {"GameWithoutItsSoundObject",
     [](eng::Scene& scene) -> std::function<void()> {
         auto* game = scene.CreateObject("Game")->AddComponent<GameS>();
         return [game] { game->PlaySound(&kClip); };
     },
     "GameS: PrefabSoundFx is not wired; skipped"},
    {"SoundPlayerWithoutASource",
     [](eng::Scene& scene) -> std::function<void()> {
         auto* audio = scene.CreateObject("Audio")->AddComponent<AudioS>();
         return [audio] { audio->PlaySound(&kClip); };
     },
     "AudioS: AudioSource is not wired; skipped"},
    {"BossWithoutItsBomb",
     [](eng::Scene& scene) -> std::function<void()> {
         auto* boss = scene.CreateObject("Boss")->AddComponent<BossS>();
         return [boss] { boss->AttackBlastBomb(); };
     },
     "BossS: WeaponBlastBomb is not wired; skipped"},
};

class UnwiredContent : public ::testing::TestWithParam<Case> {};

TEST_P(UnwiredContent, IsNamedOncePerGameAndChangesNothingElse) {
    const Case& c = GetParam();
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        eng::Context context;
        eng::Context::Scope in(context);
        test::LogCapture log;
        eng::Scene scene;
        std::function<void()> step = c.build(scene);
        const size_t objects = scene.ObjectCount();
        step();
        step();
        EXPECT_EQ(log.Count(c.line), 1) << "a new game names it again, a step run again does not";
        EXPECT_EQ(scene.ObjectCount(), objects) << "nothing was made";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnwiredContent, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
