// The song loader: songs start bare and become streams, all at once in a windowed game
// and, headless, exactly when the music first wants them.
#include "content/SongLoaderS.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/MusicS.h"
#include "content/Content.h"
#include "content/audio/SongSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

// Two songs of the real playlist, in clips of the test's own (the content's clips stay
// as they are for the other tests of the process).
std::vector<std::shared_ptr<eng::AudioClip>> EmptySongs(int n) {
    std::vector<std::shared_ptr<eng::AudioClip>> songs;
    for (int i = 0; i < n; ++i) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = "song " + std::to_string(i);
        clip->sampleRate = SongSynth::SAMPLE_RATE;
        clip->channels = SongSynth::CHANNELS;
        songs.push_back(clip);
    }
    return songs;
}

class SongLoader : public ::testing::Test {
protected:
    ~SongLoader() override { content::SongLoaderS::Prepare({}); }
    test::LogCapture log;
};

// A ready song is a stream of the song itself; nothing of it is rendered or held.
TEST_F(SongLoader, EverySongBecomesAStreamOfTheSongItselfAndHoldsNoSamples) {
    auto songs = EmptySongs(2);
    content::SongLoaderS::Prepare(songs);
    EXPECT_FALSE(content::SongLoaderS::IsReady(0));
    EXPECT_FALSE(eng::AudioSource::IsReady(songs[0].get()));
    content::SongLoaderS::MakeAllReady();
    for (int i = 0; i < 2; ++i) {
        const eng::AudioClip& clip = *songs[size_t(i)];
        ASSERT_TRUE(content::SongLoaderS::IsReady(i));
        EXPECT_TRUE(eng::AudioSource::IsReady(&clip));
        EXPECT_TRUE(clip.IsStreamed());
        EXPECT_TRUE(clip.samples.empty());
        EXPECT_EQ(clip.Frames(), SongSynth::PlannedFrames(i));
        EXPECT_EQ(clip.sampleRate, SongSynth::SAMPLE_RATE);
        // The stream gives song i.
        const eng::AudioClip opening = SongSynth::Render(i, 2.0);
        std::vector<int16_t> streamed(opening.samples.size());
        clip.stream()->Read(streamed.data(), int(streamed.size() / 2));
        EXPECT_EQ(streamed, opening.samples) << "song " << i;
    }
    EXPECT_EQ(songs[0]->name, "song 0") << "the clip keeps its name";
}

TEST_F(SongLoader, HeadlessTheWantedSongIsMadeInTheFrameItIsWantedAndStarts) {
    auto songs = EmptySongs(3);
    content::SongLoaderS::Prepare(songs);
    eng::Scene scene;
    eng::Object* o = scene.CreateObject("Music");
    o->AddComponent<eng::AudioSource>();
    o->AddComponent<content::SongLoaderS>();
    auto* music = o->AddComponent<MusicS>();
    for (auto& s : songs) music->Songs.push_back(s.get());

    scene.Step(1.0f / 60);
    ASSERT_TRUE(music->IsPlaying());
    const int playing = music->CurrentSongNumber();
    ASSERT_GE(playing, 1);
    EXPECT_TRUE(content::SongLoaderS::IsReady(playing));
    // Only the song that was wanted: the others wait until they are chosen.
    int ready = 0;
    for (int i = 0; i < 3; ++i) ready += content::SongLoaderS::IsReady(i) ? 1 : 0;
    EXPECT_EQ(ready, 1);
}

}  // namespace
