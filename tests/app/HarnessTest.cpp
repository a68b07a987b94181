/*
 * Runs the harness mostly inside the test process, with a small probe component as the scene, and
 * checks options, scripts, run length, signals and exit codes. The probe copies what it sees into
 * the global g_seen, and the tests read that after RunHarness returns, together with the dumps,
 * the log and the preferences on disk. g_seen has to be reset before a run, since it outlives the
 * scene. The last tests start the real binary instead and judge it by its output, exit status and
 * files.
 */
#include "app/Harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Extensions.h"
#include "app/OptionRegistry.h"
#include "app/Version.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "support/Binary.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

using test::ReadFile;

// What the probe saw during a run.
struct Seen {
    std::vector<std::pair<bool, int64_t>> pauses;  // state, frames run when told
    std::vector<eng::Touch> touches;               // at the latest frame
    eng::Vec3 mouse;
    bool mouseDown = false;
    int screenHeight = 0;
    bool fileHadFrameValue = false;
    // Stays false unless the run both pauses and comes back, as the check is made on the return.
    bool fileHadPauseValueWhenBack = false;
    std::string prefsPath;
};
// The probe lives in a scene built inside RunHarness, so the tests have no object of their own to
// ask; a global carries the findings out.
Seen g_seen;

// Watches the input and the lifecycle, and writes a preference in frame 3.
class HarnessProbe : public eng::Component {
protected:
    // The input is overwritten each frame, so after the run these fields hold what the last
    // updated frame saw.
    void Update() override {
        g_seen.touches = eng::Input::Touches();
        g_seen.mouse = eng::Input::MousePosition();
        g_seen.mouseDown = eng::Input::MouseButton();
        g_seen.screenHeight = eng::Screen::Height();
        // A run that ends before frame 4 leaves fileHadFrameValue false, so a test that checks it
        // needs a longer run.
        if (eng::Time::FrameCount() == 3) eng::PreferenceStore::Instance().SetInt("Frame3", 3);
        // One frame later the value must be on disk already.
        if (eng::Time::FrameCount() == 4) g_seen.fileHadFrameValue = OnDisk("Frame3");
    }
    // The frame count is stored with the state, so a test can check when the change came as well
    // as its order.
    void OnApplicationPause(bool paused) override {
        g_seen.pauses.emplace_back(paused, eng::Time::FrameCount());
        if (paused)
            eng::PreferenceStore::Instance().SetInt("SavedWhenPaused", 1);
        else
            g_seen.fileHadPauseValueWhenBack = OnDisk("SavedWhenPaused");
    }

private:
    // A second store is opened on the same folder, so the answer comes from the file and not from
    // the values the shared instance holds in memory. Open is given the folder, hence the parent
    // of the file's path.
    static bool OnDisk(const char* key) {
        eng::PreferenceStore disk;
        disk.Open(fs::path(eng::PreferenceStore::Instance().FilePath()).parent_path().string());
        return disk.HasKey(key);
    }
};

void BuildProbe(eng::Scene& scene) {
    scene.CreateObject("Probe")->AddComponent<HarnessProbe>();
}

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests of one process, and the process id separates processes.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("velkaro-harness-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        g_seen = {};
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Path(const std::string& name) const { return dir_ / name; }
    std::string P(const std::string& name) const { return Path(name).string(); }
    void WriteScript(const std::string& text) { std::ofstream(Path("script.txt")) << text; }

    // The arguments that would make a run write something.
    std::vector<std::string> Writing() const {
        // These are put in front of the arguments under test, and ExpectNothingWritten looks for
        // the same three paths.
        return {"--dump", P("state.json"), "--log", P("run.log"), "--data-dir", P("data")};
    }
    // The first three paths come from Writing; from-script.json is the target of the valid dump
    // line in the bad script test.
    void ExpectNothingWritten() const {
        EXPECT_FALSE(fs::exists(Path("state.json")));
        EXPECT_FALSE(fs::exists(Path("run.log")));
        EXPECT_FALSE(fs::exists(Path("data")));
        EXPECT_FALSE(fs::exists(Path("from-script.json")));
    }

    fs::path dir_;
};

TEST_F(HarnessTest, ABadOptionIsNamedExitsWithTwoAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each row breaks one rule: an unknown name, a value that does not parse or is out of range, a
    // date that does not exist, two limits at once, a missing value. The last row has no bad
    // option at all, but a headless run with no limit would have nothing to end it.
    const Case cases[] = {
        {{"--headless", "--frames", "1", "--bogus"}, "unknown option --bogus"},
        {{"--headless", "--frames", "1", "--seed", "abc"}, "--seed: bad value 'abc'"},
        {{"--headless", "--frames", "-3"}, "--frames: bad value '-3'"},
        {{"--headless", "--frames", "1", "--frame-time", "0"}, "--frame-time: bad value '0'"},
        // Positive as a double, 0 or a denormal as the float the run uses.
        {{"--headless", "--frames", "1", "--frame-time", "1e-310"},
         "--frame-time: bad value '1e-310'"},
        {{"--headless", "--frames", "1", "--frame-time", "1e-46"},
         "--frame-time: bad value '1e-46'"},
        {{"--headless", "--frames", "1", "--screenshot", ""}, "--screenshot: bad value ''"},
        {{"--headless", "--frames", "1", "--window", "540"}, "--window: bad value '540'"},
        {{"--headless", "--frames", "1", "--daily", "2027-02-30"}, "--daily: bad value"},
        {{"--headless", "--frames", "1", "--server", "file:///etc/passwd"}, "--server: bad value"},
        {{"--headless", "--frames", "1", "--server", "https://a@b.example"}, "--server: bad value"},
        {{"--headless", "--frames", "1", "--seconds", "1"}, "--frames and --seconds"},
        {{"--headless", "--frames", "1", "stray"}, "unexpected argument 'stray'"},
        {{"--headless=yes", "--frames", "1"}, "--headless takes no value"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless"}, "--headless needs --frames, --seconds or a script that quits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The output options come before the faulty one, so they have been read when the fault is
        // met. That nothing is written shows that the files are opened after the whole line has
        // been accepted.
        std::vector<std::string> args = Writing();
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::LogCapture log;
        EXPECT_EQ(app::RunHarness(args, BuildProbe), 2);
        // A refused run logs its one reason and nothing else. ASSERT stops here if the log is
        // empty, so Lines()[0] below is valid.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.message)) << log.Lines()[0];
        ExpectNothingWritten();
    }
}

TEST_F(HarnessTest, ABadScriptLineIsReportedWithFileAndLine) {
    const char* badLines[] = {
        "jump 1 2",                   // no "at"
        "at",                         // no time
        "at 1",                       // no verb
        "at soon quit",               // bad time
        "at -1 quit",                 // negative time
        "at 1 fly",                   // unknown verb
        "at 1 dump",                  // missing file
        "at 1 quit now",              // extra argument
        "at 1 pointer press 10 10",   // bad phase
        "at 1 pointer down 10",       // missing y
        "at 1 touch one down 10 10",  // finger not a number
        "at 1 touch 1 down 10 ten",   // coordinate not a number
    };
    for (const char* bad : badLines) {
        SCOPED_TRACE(bad);
        // The bad line is the third, after a comment and a good dump, so the comment must count
        // for the message to say 3. The dump at time 0 would leave from-script.json if any line
        // ran before the whole script was checked.
        WriteScript("# a comment\nat 0 dump " + P("from-script.json") + "\n" + bad +
                    "\nat 2 quit\n");
        std::vector<std::string> args = Writing();
        args.insert(args.end(), {"--headless", "--script", P("script.txt")});
        test::LogCapture log;
        EXPECT_EQ(app::RunHarness(args, BuildProbe), 2);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(P("script.txt") + ":3: ")) << log.Lines()[0];
        ExpectNothingWritten();
    }

    // A file that is not there, and a directory (which opens, and reads as nothing).
    fs::create_directories(Path("scripts"));
    // No line was read in either case, so the message carries the path with no line number after
    // it.
    for (const char* name : {"missing.txt", "scripts"}) {
        test::LogCapture log;
        EXPECT_EQ(app::RunHarness({"--headless", "--script", P(name)}, BuildProbe), 2) << name;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(P(name) + ": ")) << log.Lines()[0];
    }
}

TEST_F(HarnessTest, AScriptWithWindowsLineEndsReadsAsIfTheyWereLF) {
    // Both a comment and lines ending in an argument or a verb carry the extra character; kept, it
    // would become part of the comment, the file name or the word quit.
    WriteScript("# written on Windows\r\nat 0.5 dump " + P("half.json") + "\r\nat 1 quit\r\n");
    test::LogCapture log;
    ASSERT_EQ(app::RunHarness({"--headless", "--script", P("script.txt"), "--dump", P("state.json"),
                               "--data-dir", P("data")},
                              BuildProbe),
              0);
    // With no --frame-time given a second is 60 frames, so 0.5 s falls on frame 30 and the quit at
    // 1 s on frame 60.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Path("half.json")))["frame"], 30);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Path("state.json")))["frame"], 60);

    // A bad line's message quotes the line without its carriage return.
    WriteScript("at 0 quit\r\nnonsense here\r\n");
    test::LogCapture bad;
    EXPECT_EQ(app::RunHarness({"--headless", "--script", P("script.txt")}, BuildProbe), 2);
    ASSERT_EQ(bad.Lines().size(), 1u);
    EXPECT_TRUE(bad.Contains(":2: expected 'at <seconds> <verb> [args]', got 'nonsense here'"))
        << bad.Lines()[0];
    EXPECT_EQ(bad.Lines()[0].find('\r'), std::string::npos);
}

TEST_F(HarnessTest, AnOptionThatImpliesAFrameCountDoesNotClashWithSeconds) {
    // --export-audio ends the run before its first frame; --seconds beside it is harmless.
    app::RegisterExtensions();
    app::Options options;
    // Parse returns an empty string when it accepts the arguments and the reason when it does not.
    // It is called directly, so no audio is exported here.
    EXPECT_EQ(app::Options::Parse({"--export-audio", P("wav"), "--seconds", "1"}, options), "");
    app::Options both;
    // Two limits the user gave are still a clash, as against the one implied above.
    EXPECT_NE(app::Options::Parse({"--frames", "1", "--seconds", "1"}, both), "");
}

TEST_F(HarnessTest, AScriptDrivesInputLifecycleDumpsAndQuit) {
    // Finger 7 goes down, moves and lifts, while finger 9 stays down to the end. The second
    // background at the same time must change nothing, and the dump at 100 s lies far past the
    // quit at 2.5 s.
    WriteScript(
        "# input, in screenshot pixels from the top left\n"
        "at 0.5 touch 7 down 100 200   # a finger\n"
        "at 0.5 touch 9 down 300 400\n"
        "at 0.75 touch 7 move 110 210\n"
        "at 0.75 pointer down 10 20\n"
        "at 1 background\n"
        "at 1 background\n"
        "at 1.5 foreground\n"
        "at 1.5 touch 7 up 0 0\n"
        "at 2 dump " +
        P("at-2s.json") +
        "\n"
        "at 2.5 quit\n"
        "at 100 dump " +
        P("never.json") + "\n");
    test::LogCapture log;
    int code = app::RunHarness({"--headless", "--seed", "5", "--script", P("script.txt"), "--dump",
                                P("state.json"), "--data-dir", P("data")},
                               BuildProbe);
    ASSERT_EQ(code, 0);

    // Finger 7 was lifted at 1.5 s, so 9 alone is left in the last frame.
    ASSERT_EQ(g_seen.touches.size(), 1u);
    EXPECT_EQ(g_seen.touches[0].fingerId, 9);
    // Script pixels count down from the top, the engine's up from the bottom, so y is flipped
    // against the height of 960: 960 - 400 = 560, and for the pointer 960 - 20 = 940. x is
    // unchanged.
    EXPECT_EQ(g_seen.touches[0].position, eng::Vec2(300, 560));
    EXPECT_EQ(g_seen.mouse, eng::Vec3(10, 940, 0));
    EXPECT_TRUE(g_seen.mouseDown);
    EXPECT_EQ(g_seen.screenHeight, 960);

    // Background once at 1 s (60 frames), back at 1.5 s, and the quit goes through
    // the background again.
    using Pause = std::pair<bool, int64_t>;
    // At 60 frames a second the times 1, 1.5 and 2.5 s give frames 60, 90 and 150. The repeated
    // background adds no entry, which would show as a second {true, 60}.
    EXPECT_EQ(g_seen.pauses, (std::vector<Pause>{{true, 60}, {false, 90}, {true, 150}}));
    // The value set on the way to the background was already in the file when the game came back,
    // so a process killed while in the background would not lose it.
    EXPECT_TRUE(g_seen.fileHadPauseValueWhenBack);
    EXPECT_TRUE(g_seen.fileHadFrameValue);

    nlohmann::json at2 = nlohmann::json::parse(ReadFile(Path("at-2s.json")));
    EXPECT_EQ(at2["frame"], 120);
    // The time is a floating-point value, so it is compared with a small tolerance, unlike the
    // frame number.
    EXPECT_NEAR(at2["time"].get<double>(), 2.0, 1e-4);
    EXPECT_EQ(at2["objects"][0]["name"], "Probe");
    EXPECT_EQ(at2["prefs"]["Frame3"], 3);
    nlohmann::json atExit = nlohmann::json::parse(ReadFile(Path("state.json")));
    EXPECT_EQ(atExit["frame"], 150);
    EXPECT_FALSE(fs::exists(Path("never.json")));

    // The store holds both values on disk and is detached after the run.
    nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
    // The whole object is compared, so an extra key written by the run would fail too.
    EXPECT_EQ(prefs, nlohmann::json({{"Frame3", 3}, {"SavedWhenPaused", 1}}));
    // The store and the input are shared by the whole process, so what one run left in them would
    // reach the next test.
    EXPECT_TRUE(eng::PreferenceStore::Instance().FilePath().empty());
    EXPECT_EQ(eng::Input::TouchCount(), 0);
}

TEST_F(HarnessTest, FramesAndSecondsBoundTheRunAndTheLogFileGetsTheLines) {
    struct Case {
        std::vector<std::string> args;
        int frames;
    };
    // The frame count is the seconds divided by the frame time: 0.5 s at 60 a second is 30, and 1
    // s at 0.02 s a frame is 50. With 0 frames the run still succeeds and writes its dump.
    const Case cases[] = {
        {{"--frames", "10"}, 10},
        {{"--seconds", "0.5"}, 30},
        {{"--seconds", "1", "--frame-time", "0.02"}, 50},
        {{"--frames", "0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        std::vector<std::string> args = {"--headless", "--dump",     P("state.json"), "--log",
                                         P("run.log"), "--data-dir", P("data")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::LogCapture log;
        ASSERT_EQ(app::RunHarness(args, BuildProbe), 0);
        // The cases write to the same file but expect different counts, so a dump left by the case
        // before cannot pass for this one.
        EXPECT_EQ(nlohmann::json::parse(ReadFile(Path("state.json")))["frame"], c.frames);
        EXPECT_NE(ReadFile(Path("run.log")).find("seed"), std::string::npos);
    }
}

TEST_F(HarnessTest, RegisteredOptionsAreParsedAppliedAndListed) {
    std::vector<std::string> applied;
    // The first callback checks the value and returns an empty string or the reason for refusing
    // it. The second applies it to the harness, and here also queues an exit callback, so the
    // order of the entries in applied shows when each ran.
    app::OptionRegistry::Register(
        {"test-colour", "red|blue", "a colour for this test",
         [](const std::string& v, app::Options&) {
             return v == "red" || v == "blue" ? "" : "expected red or blue";
         },
         [&applied](app::Harness& h, const std::string& v) {
             applied.push_back(v + (h.IsHeadless() ? " headless" : ""));
             h.AtExit([&applied](app::Harness&) { applied.push_back("exit"); });
         }});
    EXPECT_NE(app::Options::HelpText().find("--test-colour red|blue"), std::string::npos);

    test::LogCapture log;
    // No scene builder is needed, as the value is refused before a run begins; applied staying
    // empty shows that the second callback was not called.
    EXPECT_EQ(app::RunHarness({"--headless", "--frames", "1", "--test-colour", "green"}, {}), 2);
    EXPECT_TRUE(log.Contains("--test-colour: bad value 'green': expected red or blue"));
    EXPECT_TRUE(applied.empty());

    EXPECT_EQ(
        app::RunHarness(
            {"--headless", "--frames", "1", "--data-dir", P("data"), "--test-colour=blue"}, {}),
        0);
    // The value came in the --name=value form, and it was applied when the harness already knew it
    // was headless. The exit callback ran after it, once.
    EXPECT_EQ(applied, (std::vector<std::string>{"blue headless", "exit"}));
    // The callback registered above holds a reference to the local applied, so the name is
    // registered again with empty callbacks before that vector goes away.
    app::OptionRegistry::Register({"test-colour", "", "unused", {}, {}});
}

// Raises its signal in frame 3, as a person's kill or a closed terminal would.
class SignalProbe : public eng::Component {
public:
    explicit SignalProbe(int signal) : signal_(signal) {}

protected:
    void Update() override {
        // raise runs the handler in this thread before it returns, so the signal lands in frame 3
        // exactly. Under the default action it would end the whole test process.
        if (eng::Time::FrameCount() == 3) ::raise(signal_);
    }
    void OnApplicationPause(bool paused) override {
        g_seen.pauses.emplace_back(paused, eng::Time::FrameCount());
        // Gives the test a value to find on disk, as a game that saves when it is put in the
        // background would.
        if (paused) eng::PreferenceStore::Instance().SetInt("SavedWhenPaused", 1);
    }

private:
    int signal_;
};

TEST_F(HarnessTest, AQuitSignalEndsAHeadlessRunAsClosingTheWindowDoes) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // SetUp runs once for the whole loop, so the pauses of the signal before have to be
        // dropped here.
        g_seen = {};
        // The SavedWhenPaused of the previous signal would otherwise be found again and hide a
        // lost save.
        fs::remove_all(Path("data"));
        test::LogCapture log;
        // The limit of 100 frames ends the run even if the signal is ignored, so such a failure
        // shows as a wrong frame number and not as a hang.
        int code = app::RunHarness(
            {"--headless", "--frames", "100", "--dump", P("state.json"), "--data-dir", P("data")},
            [signal](eng::Scene& scene) {
                scene.CreateObject("Probe")->AddComponent<SignalProbe>(signal);
            });
        EXPECT_EQ(code, 0);
        // To the background once (the game saves), then the run ends: no frame after it.
        using Pause = std::pair<bool, int64_t>;
        // One entry means that the quit does not send the game to the background a second time
        // when the run closes.
        EXPECT_EQ(g_seen.pauses, (std::vector<Pause>{{true, 3}}));
        EXPECT_EQ(nlohmann::json::parse(ReadFile(Path("state.json")))["frame"], 3);
        EXPECT_EQ(nlohmann::json::parse(ReadFile(Path("data/preferences.json"))),
                  nlohmann::json({{"SavedWhenPaused", 1}}));
        EXPECT_TRUE(log.Contains("closing as the window closes"));
        // The previous (default) handler is back after the run.
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        // A null new action makes sigaction just report the current one, so the check itself
        // changes nothing.
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

using test::RunBinary;

TEST_F(HarnessTest, TheBinaryRunsHeadlessAndWritesValidJson) {
    int status = -1;
    // This goes through the program's own main and real scene, not the probe. With the default
    // frame time 2 seconds are 120 frames.
    std::string out = RunBinary(
        "--headless --seconds 2 --dump " + P("state.json") + " --data-dir " + P("data"), status);
    ASSERT_EQ(status, 0) << out;
    nlohmann::json dump = nlohmann::json::parse(ReadFile(Path("state.json")));
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_TRUE(dump["objects"].is_array());
    EXPECT_TRUE(dump["prefs"].is_object());
    EXPECT_TRUE(fs::exists(Path("data/preferences.json")));
}

TEST_F(HarnessTest, TheBinaryExplainsItself) {
    int status = -1;
    std::string help = RunBinary("--help", status);
    EXPECT_EQ(status, 0);
    // The line break and two spaces in front and the space behind tie the match to the option's
    // own line in the list, so a mention inside another option's text does not count.
    for (const char* option :
         {"--headless", "--seed N", "--data-dir DIR", "--frame-time S", "--frames N", "--seconds S",
          "--script FILE", "--dump FILE", "--log FILE", "--window WxH", "--help", "--version"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    // The text must hold these verbs in this order. It ends in a space, so verbs listed after
    // touch do not break the check.
    EXPECT_NE(help.find("\nScript verbs: dump background foreground quit pointer touch "),
              std::string::npos)
        << help;

    // The output is compared whole, so --version prints this one line and no log lines around it.
    EXPECT_EQ(RunBinary("--version", status), std::string("velkaro ") + app::Version() + "\n");
    EXPECT_EQ(status, 0);

    // The dump option is valid but must have no effect, as in the in-process test of bad options.
    std::string bad = RunBinary("--no-such-option --dump " + P("state.json"), status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(bad.find("--no-such-option"), std::string::npos) << bad;
    EXPECT_FALSE(fs::exists(Path("state.json")));
}

}  // namespace
