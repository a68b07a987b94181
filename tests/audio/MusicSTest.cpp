// The music player: song order, the move to the next song, pause and resume.

#include "audio/MusicS.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "audio/AudioTestKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/scene/Scene.h"
#include "support/MiniScene.h"

namespace {

using test::MakeClip;

constexpr float kDt = 0.025f;

// A scene with nothing but the music object (no game controller, so never paused)
// and a playlist of short songs: 0.1 s each, i.e. four frames.
class MusicRig {
public:
    MusicRig(int songs, std::vector<eng::ScriptedDraw> draws = {}, uint64_t seed = 1,
             double seconds = 0.1) {
        auto random = std::make_unique<eng::ScriptedRandom>(seed);
        for (const eng::ScriptedDraw& d : draws) random->Expect(d);
        random_ = random.get();
        eng::Random::SetGame(std::move(random));
        audio.Tick(scene);
        for (int i = 0; i < songs; ++i) clips.push_back(MakeClip(seconds, "song"));
        eng::Object* o = scene.CreateObject("Music");
        o->AddComponent<eng::AudioSource>();
        music = o->AddComponent<MusicS>();
        for (const eng::AudioClip& c : clips) music->Songs.push_back(&c);
    }
    ~MusicRig() { eng::Random::SetGame(std::make_unique<eng::SeededRandom>(1)); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kDt);
    }
    // The songs started so far, by playlist index.
    std::vector<int> Played() const { return audio->IndicesIn(music->Songs); }
    int Draws() const { return random_->Draws(); }

    test::AudioInstall audio;
    std::deque<eng::AudioClip> clips;  // stable addresses, outliving the scene
    eng::Scene scene;
    MusicS* music = nullptr;

private:
    eng::ScriptedRandom* random_;
};

TEST(MusicSTest, WithTwoSongsTheFirstIsSongOneAndThenTheyAlternate) {
    MusicRig rig(2, {}, 99);
    rig.Step(100);
    std::vector<int> played = rig.Played();
    // A song lasts four frames and the next starts in the frame the last one ended.
    ASSERT_EQ(played.size(), 25u);
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], i % 2 == 0 ? 1 : 0) << i;
}

TEST(MusicSTest, WithThreeSongsNoSongFollowsItselfAndTheFirstIsNeverSongZero) {
    for (uint64_t seed : {1u, 2u, 3u, 42u, 1234u, 98765u}) {
        SCOPED_TRACE(seed);
        MusicRig rig(3, {}, seed);
        rig.Step(200);
        std::vector<int> played = rig.Played();
        ASSERT_EQ(played.size(), 50u);
        EXPECT_NE(played[0], 0);
        int seen[3] = {0, 0, 0};
        for (size_t i = 0; i < played.size(); ++i) {
            ASSERT_GE(played[i], 0);
            ++seen[played[i]];
            if (i > 0) {
                EXPECT_NE(played[i], played[i - 1]) << "at song " << i;
            }
        }
        for (int n : seen) EXPECT_GT(n, 0) << "every song comes up in 50";
    }
}

TEST(MusicSTest, ADrawFallsInOneOfNEqualSlicesAndTheLastSongsSliceDrawsAgain) {
    struct Case {
        int songs;
        std::vector<int> draws;   // each an integer draw in 0..99
        std::vector<int> played;  // the first songs, in order
        int drawsUsed;
    } const cases[] = {
        {2, {49, 50}, {1}, 2},        // 49 is song 0's slice: the last song, so again
        {2, {50, 50, 0}, {1, 0}, 3},  // the second song redraws past song 1 too
        {3, {33, 34}, {1}, 2},        // slices 0..33.33, ..66.67, ..100
        {3, {66}, {1}, 1},
        {3, {67}, {2}, 1},
        {3, {99, 70, 40}, {2, 1}, 3},
        {4, {24, 25}, {1}, 2},         // slices of 25
        {4, {74, 75, 10}, {2, 3}, 2},  // wait: 74 -> 2, then 75 -> 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.songs << " songs, first draw " << c.draws[0]);
        std::vector<eng::ScriptedDraw> draws;
        for (int r : c.draws) draws.push_back(eng::ScriptedDraw::Int(0, 100, r, "song"));
        MusicRig rig(c.songs, draws);
        rig.Step(1 + 4 * int(c.played.size() - 1));
        EXPECT_EQ(rig.Played(), c.played);
        EXPECT_EQ(rig.Draws(), c.drawsUsed);
        EXPECT_EQ(rig.music->LastSongNumber(), c.played.back());
    }
}

TEST(MusicSTest, AnEmptyListPlaysNothingAndDrawsNothing) {
    MusicRig rig(0);
    rig.Step(50);
    EXPECT_TRUE(rig.Played().empty());
    EXPECT_EQ(rig.Draws(), 0) << "an idle playlist must not use up the game's random draws";
    EXPECT_FALSE(rig.music->IsPlaying());
    EXPECT_EQ(rig.music->CurrentSongNumber(), -1);
}

TEST(MusicSTest, ASingleSongPlaysAgainAndAgain) {
    MusicRig rig(1);
    rig.Step(20);
    EXPECT_EQ(rig.Played(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(rig.Draws(), 0);
    EXPECT_TRUE(rig.music->IsPlaying());
}

TEST(MusicSTest, ASongStillBeingRenderedIsTriedAgainUntilItIsReady) {
    // The song, once filled, is started by the music player itself or by whoever filled
    // it (the song loader does that); either way the playlist then goes on as usual.
    for (bool startedByFiller : {false, true}) {
        SCOPED_TRACE(startedByFiller ? "started by the filler" : "started by the music");
        MusicRig rig(2, {eng::ScriptedDraw::Int(0, 100, 50, "song")});  // song 1
        std::vector<int16_t> samples = std::move(rig.clips[1].samples);
        rig.clips[1].samples.clear();
        rig.Step(10);
        EXPECT_TRUE(rig.Played().empty());
        EXPECT_FALSE(rig.music->IsPlaying());
        EXPECT_EQ(rig.music->CurrentSongNumber(), 1) << "the chosen song waits on the source";
        EXPECT_EQ(rig.Draws(), 1) << "waiting takes no more draws";
        rig.clips[1].samples = std::move(samples);
        if (startedByFiller) rig.music->GetObject().Get<eng::AudioSource>()->Play();
        rig.Step();
        EXPECT_EQ(rig.Played(), (std::vector<int>{1}));
        EXPECT_TRUE(rig.music->IsPlaying());
        rig.Step(8);
        EXPECT_EQ(rig.Played(), (std::vector<int>{1, 0, 1}));
    }
}

TEST(MusicSTest, TheVolumeIsTheSourcesAndReachesTheSongThatPlays) {
    MusicRig rig(2);
    rig.music->SetVolume(0.4f);
    rig.Step();
    ASSERT_EQ(rig.audio->started.size(), 1u);
    EXPECT_FLOAT_EQ(rig.audio->started[0].volume, 0.4f);
    rig.music->SetVolume(0.7f);
    EXPECT_FLOAT_EQ(rig.music->Volume(), 0.7f);
    EXPECT_FLOAT_EQ(rig.audio->VolumeOf(rig.audio->started[0].voice), 0.7f)
        << "the music slider changes the song that plays";
}

TEST(MusicSTest, AMusicObjectWithoutASourceGetsOneThatKeepsTheVolume) {
    test::AudioInstall audio;
    eng::Scene scene;
    auto* music = scene.CreateObject("Music")->AddComponent<MusicS>();
    music->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);
    scene.Step(kDt);
    EXPECT_FLOAT_EQ(music->GetObject().Get<eng::AudioSource>()->Volume(), 0.3f);
}

// With the game controller: the music pauses and resumes with the game.
class MusicWithGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) clips.push_back(MakeClip(0.2, "song"));  // eight frames
        for (const eng::AudioClip& c : clips) Music()->Songs.push_back(&c);
        audio.Tick(mini.scene);
        mini.Step();
    }
    MusicS* Music() const { return mini.music->Get<MusicS>(); }
    eng::AudioSource* Source() const { return mini.music->Get<eng::AudioSource>(); }

    test::AudioInstall audio;
    std::deque<eng::AudioClip> clips;
    test::MiniScene mini{false};
};

TEST_F(MusicWithGameTest, PauseAndResumeGoOnWithTheSameSongFromWhereItStopped) {
    ASSERT_EQ(audio->started.size(), 1u);
    const int song = Music()->CurrentSongNumber();
    mini.Step(3);
    const float heldAt = Source()->Time();
    EXPECT_NEAR(heldAt, 0.075, 1e-5);

    mini.Game()->PauseGame();
    mini.Step(40);  // five times the song's length
    EXPECT_FALSE(Music()->IsPlaying());
    EXPECT_EQ(audio->started.size(), 1u) << "no new song while paused";
    EXPECT_FLOAT_EQ(Source()->Time(), heldAt);

    mini.Game()->ResumeGame();
    EXPECT_TRUE(Music()->IsPlaying());
    mini.Step();
    EXPECT_EQ(audio->started.size(), 1u);
    EXPECT_EQ(Music()->CurrentSongNumber(), song);
    EXPECT_NEAR(Source()->Time(), heldAt + kDt, 1e-5);

    mini.Step(4);  // the rest of the song: it ends and the next begins
    ASSERT_EQ(audio->started.size(), 2u);
    EXPECT_NE(Music()->CurrentSongNumber(), song);
}

TEST_F(MusicWithGameTest, NoSongStartsWhileTheGameIsPausedEvenWhenTheMusicStopped) {
    mini.Game()->PauseGame();
    Music()->TEST_Stop();
    mini.Step(20);
    EXPECT_EQ(audio->started.size(), 1u);
    mini.Game()->ResumeGame();
    mini.Step();
    EXPECT_EQ(audio->started.size(), 2u) << "the next song comes in the first frame after";
    EXPECT_TRUE(Music()->IsPlaying());
}

}  // namespace
