// The audio's harness extensions: the music section of the state dump, the audio
// clock ticked by the frame loop, and the export of clips as WAV files.

#include "app/AudioHarness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "audio/AudioTestKit.h"
#include "audio/MusicS.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Two songs of 0.1 s: with 1/40 s frames a song lasts four frames.
const std::deque<eng::AudioClip>& Songs() {
    // The music player stores pointers to these clips, so they are static and outlive the scenes
    // that the tests build and drop.
    static const std::deque<eng::AudioClip> songs = {test::MakeClip(0.1, "a"),
                                                     test::MakeClip(0.1, "b")};
    return songs;
}

// Serves both as the harness's scene factory and as a direct builder for a scene that no frame
// loop runs.
void BuildMusic(eng::Scene& scene) {
    eng::Object* o = scene.CreateObject("Music");
    o->AddComponent<eng::AudioSource>();
    auto* music = o->AddComponent<MusicS>();
    for (const eng::AudioClip& c : Songs()) music->Songs.push_back(&c);
}

class AudioHarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process.
        dir_ = fs::temp_directory_path() /
               ("velkaro-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears what an earlier process with the same id may have left, so a stale file cannot
        // satisfy a check.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string P(const std::string& name) const { return (dir_ / name).string(); }

    // Makes one complete harness run and parses the state file it leaves. The seed and the 0.025 s
    // frame time are fixed, so the frame count alone decides how far the music has got.
    nlohmann::json RunAndDump(const std::string& frames, const app::SceneFactory& factory) {
        test::LogCapture log;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function has to return one.
        EXPECT_EQ(app::RunHarness({"--headless", "--seed", "3", "--frame-time", "0.025", "--frames",
                                   frames, "--dump", P("state.json"), "--data-dir", P("data")},
                                  factory),
                  0);
        std::ifstream in(P("state.json"));
        return nlohmann::json::parse(in);
    }

    fs::path dir_;
};

TEST_F(AudioHarnessTest, TheDumpShowsTheSongAndTheFrameLoopMovesTheMusicOn) {
    // Songs start in frames 1, 5, 9, ...: song 1 first (never song 0), then they alternate.
    struct Case {
        // Frame 4 is the last frame of the first song and frame 5 the first of the next, so this
        // pair pins the change to the exact frame. Each case is a new run from frame 0.
        const char* frames;
        int song;
    } const cases[] = {{"1", 1}, {"4", 1}, {"5", 0}, {"9", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        nlohmann::json dump = RunAndDump(c.frames, BuildMusic);
        EXPECT_EQ(dump["music"], (nlohmann::json{{"song", c.song}, {"playing", true}}));
    }
}

TEST_F(AudioHarnessTest, TheDumpHasNoMusicWithoutAMusicPlayerAndNoSongBeforeTheFirstFrame) {
    EXPECT_TRUE(RunAndDump("2", [](eng::Scene&) {})["music"].is_null());
    eng::Scene scene;
    BuildMusic(scene);
    // The scene is built but no frame has run, so the player is found while its song is still
    // null. That differs from the case above, where the whole section is null.
    EXPECT_EQ(app::MusicDump(), (nlohmann::json{{"song", nullptr}, {"playing", false}}));
}

TEST_F(AudioHarnessTest, ExportWritesEachClipAsAWavFile) {
    eng::AudioClip mono = test::MakeClip(0.1, "m", 1000, 1);
    eng::AudioClip stereo = test::MakeClip(0.05, "s", 8000, 2);
    test::LogCapture log;
    ASSERT_TRUE(app::ExportAudio(P("out/wav"), {{"Mono", &mono}, {"Stereo", &stereo}}));
    // A plain WAV header takes 44 bytes and a 16-bit sample takes 2. The same formula holds for
    // stereo, so samples counts the values of both channels together.
    EXPECT_EQ(fs::file_size(P("out/wav/Mono.wav")), 44u + 2u * mono.samples.size());
    EXPECT_EQ(fs::file_size(P("out/wav/Stereo.wav")), 44u + 2u * stereo.samples.size());

    // A regular file in the place of a parent directory makes creating the directory fail. The
    // temporary stream closes at the end of the statement, so the file exists before the export
    // starts.
    std::ofstream(P("blocker")) << "a file where the directory should be";
    EXPECT_FALSE(app::ExportAudio(P("blocker/wav"), {{"Mono", &mono}}));
    EXPECT_TRUE(log.Contains("blocker"));
}

TEST_F(AudioHarnessTest, TheExportOptionWritesTheContentsClipsAndEndsBeforeTheFirstFrame) {
    int framesRun = 0;
    class Counter : public eng::Component {
    public:
        explicit Counter(int& n) : n_(n) {}

    protected:
        void Update() override { ++n_; }

    private:
        int& n_;
    };
    test::LogCapture log;
    // No frame limit is given: the export has to end the run by itself, with exit code 0. The
    // scene factory still supplies a counter, which would show a frame that ran.
    EXPECT_EQ(app::RunHarness({"--export-audio", P("export"), "--data-dir", P("data")},
                              [&](eng::Scene& s) {
                                  s.CreateObject("Counter")->AddComponent<Counter>(framesRun);
                              }),
              0);
    EXPECT_EQ(framesRun, 0);
    for (const auto& [name, clip] : app::ContentClips()) {
        SCOPED_TRACE(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(fs::exists(P("export/" + name + ".wav")));
    }
}

}  // namespace
