// Replays: a session recorded as it runs (windowed or headless) plays back to the same
// end state; damaged and cut files; the last games kept in the data folder; and what a
// window's wall clock may not change in the game.
#include "app/Replay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Extensions.h"
#include "app/Harness.h"
#include "app/Record.h"
#include "app/ScriptVerbs.h"
#include "app/Session.h"
#include "content/Content.h"
#include "content/GameScene.h"
#include "content/SongLoaderS.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

using test::ReadFile;

// The built binary, each run a fresh process (the songs a run has made stay made for
// the rest of its process, so two runs in one process would not start alike).
std::string RunBinary(const std::string& args, int& status, const std::string& env = "") {
    std::string command = env + " " + std::string(VELKARO_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = ::pclose(pipe);
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool DummyVideo() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "dummy";
}

// A window can open: a display, or SDL's dummy video driver (the sanitizer build's).
bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return (display && *display) || DummyVideo();
}

// A window of its own: on a display shared with other tests' windows, focus moves
// between them, and each loss of focus sends the game to the background (as it
// should), which would pause the scripted game at moments of the machine's choosing.
std::string OwnDisplay() {
    if (DummyVideo() || std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return "";
    return "xvfb-run -a -n " + std::to_string(200 + getpid() % 5000) +
           " -s '-screen 0 800x1000x24' ";
}

std::string WindowedEnv() {
    return "SDL_AUDIODRIVER=dummy " + OwnDisplay();
}

// A key of the window going down or up, as SDL reports it.
void PushKey(Uint32 window, SDL_Keycode sym, SDL_Scancode place, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = place;
    ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velkaro-replay-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(P(name), std::ios::binary) << text;
        return P(name);
    }
    // A windowed session of a game played for a second and a half: pointer down and
    // moves, a pause and the menu's continue, a death; the window's own events come too.
    std::string RecordWindowed(const std::string& extra, int& status) const {
        // The early dump catches the music in its first frames, where a device and the
        // simulated audio ready the songs at different moments.
        Write("played.txt", "at 0.02 dump " + P("early-played.json") +
                                "\n"
                                "at 0.2 start challenge\n"
                                "at 0.3 pointer down 270 800\n"
                                "at 0.4 pointer move 200 700\n"
                                "at 0.6 pointer move 350 650\n"
                                "at 0.7 pause\n"
                                "at 0.8 continue\n"
                                "at 1.0 kill\n"
                                "at 1.5 quit\n");
        return RunBinary("--seed 77 --data-dir " + P("data") + " --script " + P("played.txt") +
                             " --dump " + P("played.json") + " " + extra,
                         status, WindowedEnv());
    }

    fs::path dir_;
};

TEST_F(ReplayTest, AWindowedSessionReplayedHeadlessEndsInTheSameStateAndReplaysItselfExactly) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for the window (the suite runs under xvfb)";
    // A player's own settings, which the replay must start from as the game did.
    fs::create_directories(P("data"));
    Write("data/preferences.json",
          "{\"Language\": 5, \"MusicVolume\": 0.25, \"SoundVolume\": 0.6, \"BestScore\": 7}\n");
    int status = -1;
    std::string out = RecordWindowed("--record " + P("played.replay"), status);
    ASSERT_EQ(status, 0) << out;
    const std::string prefsBefore = ReadFile(P("data/preferences.json"));

    Write("early.txt", "at 0.02 dump " + P("early-replayed.json") + "\n");
    out = RunBinary("--headless --replay " + P("played.replay") + " --data-dir " + P("data") +
                        " --dump " + P("replayed.json") + " --record " + P("again.replay") +
                        " --script " + P("early.txt"),
                    status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("early-replayed.json"))),
              nlohmann::json::parse(ReadFile(P("early-played.json"))));
    EXPECT_NE(out.find("in the state the recording ended in"), std::string::npos) << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("replayed.json"))),
              nlohmann::json::parse(ReadFile(P("played.json"))));
    const nlohmann::json dump = nlohmann::json::parse(ReadFile(P("replayed.json")));
    EXPECT_TRUE(dump["player"]["isDead"]) << "the death was replayed";
    EXPECT_EQ(dump["prefs"]["MusicVolume"], 0.25);
    EXPECT_EQ(dump["ui"]["language"], "Spanish");
    // A replay of the replay is the same file, line for line.
    EXPECT_EQ(ReadFile(P("again.replay")), ReadFile(P("played.replay")));
    // The replay played on a scratch store: the player's preferences are as they were.
    EXPECT_EQ(ReadFile(P("data/preferences.json")), prefsBefore);

    // The game played in the window was kept as the last game, and plays as `last`.
    EXPECT_EQ(ReadFile(P("data/replays/last.replay")), ReadFile(P("played.replay")));
    out = RunBinary(
        "--headless --replay last --data-dir " + P("data") + " --dump " + P("last.json"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("last.json"))), dump);
}

TEST_F(ReplayTest, AFileCutShortPlaysToItsLastWholeFrameAndSaysWhereItStopped) {
    int status = -1;
    Write("played.txt", "at 0.2 start relax\nat 0.5 pointer down 270 800\nat 2 quit\n");
    std::string out = RunBinary("--headless --seed 5 --data-dir " + P("data") + " --script " +
                                    P("played.txt") + " --record " + P("played.replay"),
                                status);
    ASSERT_EQ(status, 0) << out;
    const std::string whole = ReadFile(P("played.replay"));
    // Cut in the middle of a line, as a kill during a write would leave it.
    const size_t middle = whole.find("\n71 frame") + 6;
    ASSERT_NE(middle, std::string::npos + 6);
    Write("cut.replay", whole.substr(0, middle));
    out = RunBinary("--headless --replay " + P("cut.replay") + " --dump " + P("cut.json"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("cut.replay:"), std::string::npos) << out;
    EXPECT_NE(out.find("the replay stops after frame 70"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped at frame 70, where the file is cut short"), std::string::npos)
        << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("cut.json")))["frame"], 70);
}

// What reaches the window from outside (the mouse, a finger, a resize) is recorded as
// the platform delivers it, and a headless replay meets the same game. The loop is driven
// here, as a host would drive it, so that real SDL events can be put in between frames.
TEST_F(ReplayTest, TheWindowsOwnPointerTouchAndResizeAreRecordedAndReplayed) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for the window (the suite runs under xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int code = 0;
    {
        test::LogCapture log;
        auto session = app::Session::Start(
            {"--seed", "5", "--data-dir", P("data"), "--start", "relax", "--frames", "100",
             "--record", P("window.replay"), "--dump", P("window.json")},
            content::BuildGameScene, code);
        if (!session) GTEST_SKIP() << "the window cannot open here";
        SDL_Window* window = session->GetHarness().Window()->Window();
        const Uint32 id = SDL_GetWindowID(window);
        auto push = [&](SDL_Event e) { ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError(); };
        for (int frame = 0; session->Frame(); ++frame) {
            SDL_Event e{};
            if (frame == 30 || frame == 55) {
                e.type = frame == 30 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button = {e.type, 0, id, 0, SDL_BUTTON_LEFT, 0, 1, 0, 270, 700};
                push(e);
            } else if (frame > 30 && frame < 55) {
                e.type = SDL_MOUSEMOTION;
                e.motion = {
                    SDL_MOUSEMOTION,        0, id, 0, SDL_BUTTON_LMASK, 270 + 4 * (frame - 30),
                    700 - 6 * (frame - 30), 4, -6};
                push(e);
            } else if (frame >= 60 && frame <= 64) {
                e.type = frame == 60   ? SDL_FINGERDOWN
                         : frame == 64 ? SDL_FINGERUP
                                       : SDL_FINGERMOTION;
                e.tfinger.type = e.type;
                e.tfinger.fingerId = 3;
                e.tfinger.x = 0.4f + 0.02f * float(frame - 60);
                e.tfinger.y = 0.7f;
                e.tfinger.windowID = id;
                push(e);
            } else if (frame == 70) {
                SDL_SetWindowSize(window, 600, 900);
            }
        }
        EXPECT_EQ(session->Finish(), 0);
    }
    const std::string text = ReadFile(P("window.replay"));
    for (const char* line :
         {" event pointer-down 270 ", " event pointer-move ", " event pointer-up ",
          " event touch-down 3 ", " event touch-up 3 ", " event screen-size "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    int status = -1;
    std::string out = RunBinary("--headless --replay " + P("window.replay") + " --dump " +
                                    P("replayed.json") + " --record " + P("again.replay"),
                                status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("in the state the recording ended in"), std::string::npos) << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("replayed.json"))),
              nlohmann::json::parse(ReadFile(P("window.json"))));
    EXPECT_EQ(ReadFile(P("again.replay")), text);
}

// Keys and a pad reach the window as they reach a player's: each is recorded with what
// it carries (which key, which button, where the stick is), and a headless replay meets
// the same game. The pad is SDL's virtual joystick.
TEST_F(ReplayTest, TheWindowsKeysAndPadAreRecordedWithWhatTheyCarryAndReplayed) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for the window (the suite runs under xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without the keyboard focus (another test's window may hold it) SDL drops pad input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    int code = 0;
    {
        test::LogCapture log;
        auto session = app::Session::Start(
            {"--seed", "8", "--data-dir", P("data"), "--start", "challenge", "--frames", "150",
             "--record", P("keys.replay"), "--dump", P("keys.json")},
            content::BuildGameScene, code);
        if (!session) GTEST_SKIP() << "the window cannot open here";
        const Uint32 id = SDL_GetWindowID(session->GetHarness().Window()->Window());
        const int pad =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(pad, 0) << SDL_GetError();
        SDL_Joystick* stick = nullptr;
        auto key = [&](SDL_Keycode sym, SDL_Scancode place, bool down) {
            PushKey(id, sym, place, down);
        };
        for (int frame = 0; session->Frame(); ++frame) {
            if (frame == 1) stick = SDL_JoystickOpen(pad);
            if (frame == 40) key(SDLK_LEFT, SDL_SCANCODE_LEFT, true);
            if (frame == 60) key(SDLK_LEFT, SDL_SCANCODE_LEFT, false);
            if (frame == 62) key(SDLK_UP, SDL_SCANCODE_UP, true);
            if (frame == 75) key(SDLK_UP, SDL_SCANCODE_UP, false);
            if (stick && frame == 80)
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
            if (stick && frame == 100)
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -20000);
            if (stick && frame == 115)
                SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
            if (stick && frame == 120)
                SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        }
        EXPECT_EQ(session->Finish(), 0);
        if (stick) SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(pad);
    }
    const std::string text = ReadFile(P("keys.replay"));
    for (const char* line :
         {" event key-down 1\n", " event key-up 1\n", " event key-down 3\n", " event pad-added ",
          " event pad-axis 0 0.9", " event pad-axis 1 0.6", " event pad-down 0\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    int status = -1;
    std::string out = RunBinary(
        "--headless --replay " + P("keys.replay") + " --dump " + P("replayed.json"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("in the state the recording ended in"), std::string::npos) << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("replayed.json"))),
              nlohmann::json::parse(ReadFile(P("keys.json"))));
}

// The name typed into the online page's field through the window's text input (an input
// method composing, committing, Backspace and Enter) is recorded as the text events it came
// as, and replays to the same end state with the same name saved.
TEST_F(ReplayTest, TheWindowsTypedTextIsRecordedAsItCameAndReplayed) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for the window (the suite runs under xvfb)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Write("name.txt",
          "at 0.1 press btnSettings\nat 0.15 press ButtonOnline\nat 0.2 press FieldOnlineName\n");
    int code = 0;
    {
        test::LogCapture log;
        auto session = app::Session::Start(
            {"--seed", "9", "--data-dir", P("data"), "--frames", "90", "--script", P("name.txt"),
             "--record", P("name.replay"), "--dump", P("name.json")},
            content::BuildGameScene, code);
        if (!session) GTEST_SKIP() << "the window cannot open here";
        const Uint32 id = SDL_GetWindowID(session->GetHarness().Window()->Window());
        auto text = [&](Uint32 type, const char* typed, int start) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_TEXTINPUT) {
                e.text.windowID = id;
                std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
            } else {
                e.edit.windowID = id;
                std::snprintf(e.edit.text, sizeof e.edit.text, "%s", typed);
                e.edit.start = start;
            }
            ASSERT_GE(SDL_PushEvent(&e), 0) << SDL_GetError();
        };
        auto key = [&](SDL_Keycode sym, SDL_Scancode place) {
            for (bool down : {true, false}) PushKey(id, sym, place, down);
        };
        for (int frame = 0; session->Frame(); ++frame) {
            if (frame == 30) text(SDL_TEXTINPUT, "Ива", 0);
            if (frame == 35) text(SDL_TEXTEDITING, "ни", 1);
            if (frame == 40) text(SDL_TEXTINPUT, "ни", 0);
            if (frame == 45) key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
            if (frame == 50) text(SDL_TEXTINPUT, "星 7", 0);
            if (frame == 55) text(SDL_TEXTINPUT, "\x01", 0);  // no control reaches the game
            if (frame == 60) key(SDLK_RETURN, SDL_SCANCODE_RETURN);
        }
        EXPECT_EQ(session->Finish(), 0);
    }
    const std::string recorded = ReadFile(P("name.replay"));
    for (const char* line : {" event text Ива\n", " event composition 1 ни\n", " event text ни\n",
                             " event key-down 14\n", " event text 星\\x207\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;
    EXPECT_EQ(recorded.find(" event back\n"), std::string::npos) << "Backspace typed, not back";
    const nlohmann::json saved = nlohmann::json::parse(ReadFile(P("data/online.json")));
    EXPECT_EQ(saved["name"], "Иван星 7");

    {
        test::LogCapture log;
        auto session = app::Session::Start(
            {"--headless", "--replay", P("name.replay"), "--dump", P("name-replayed.json")},
            content::BuildGameScene, code);
        ASSERT_TRUE(session);
        while (session->Frame()) {
        }
        EXPECT_EQ(session->Finish(), 0);
        EXPECT_TRUE(log.Contains("in the state the recording ended in"));
    }
    const nlohmann::json replayed = nlohmann::json::parse(ReadFile(P("name-replayed.json")));
    EXPECT_EQ(replayed, nlohmann::json::parse(ReadFile(P("name.json"))));
    EXPECT_EQ(replayed["ui"]["labels"]["TextFieldOnlineName"], "Иван星 7");
}

// A recording killed outright (SIGKILL: nothing of the process runs any more) is good up
// to the last frame it wrote: its replay ends as a run of that many frames ends.
TEST_F(ReplayTest, ARecordingKilledOutrightReplaysUpToItsLastWrittenFrame) {
    const std::string game = "--headless --seed 3 --start relax --autopilot";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string data = P("data"), record = P("killed.replay");
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
        execl(VELKARO_BINARY, VELKARO_BINARY, "--headless", "--seed", "3", "--start", "relax",
              "--autopilot", "--seconds", "100000", "--data-dir", data.c_str(), "--record",
              record.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until a few hundred frames are on disk (or give up after a minute).
    for (int i = 0;
         i < 3000 && ReadFile(P("killed.replay")).find("\n300 frame") == std::string::npos; ++i)
        usleep(20000);
    kill(pid, SIGKILL);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ASSERT_TRUE(WIFSIGNALED(wstatus));
    const std::string text = ReadFile(P("killed.replay"));
    ASSERT_NE(text.find("\n300 frame"), std::string::npos) << "the recording never got going";

    int status = -1;
    std::string out = RunBinary(
        "--headless --replay " + P("killed.replay") + " --dump " + P("killed.json"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("where the file is cut short"), std::string::npos) << out;
    const nlohmann::json replayed = nlohmann::json::parse(ReadFile(P("killed.json")));
    const int64_t frames = replayed["frame"].get<int64_t>();
    EXPECT_GE(frames, 300);
    out = RunBinary(game + " --frames " + std::to_string(frames) + " --data-dir " + P("direct") +
                        " --dump " + P("direct.json"),
                    status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(replayed, nlohmann::json::parse(ReadFile(P("direct.json"))));
}

TEST_F(ReplayTest, AReplayOfAnotherVersionOrContentSaysSoAndPlaysOn) {
    const std::string body = "1 frame 0.016666668\n2 frame 0.016666668\n";
    struct Case {
        const char* header;
        const char* says;
    };
    const Case cases[] = {
        {"version 0.0.1-old\ncontent 0\n", "recorded by velkaro 0.0.1-old, this is"},
        {"content 123abc\n", "the game's content differs from the recording's (123abc"},
        // What the file says of itself reaches the terminal escaped.
        {"version \x1b]0;owned\x07\n", "recorded by velkaro \\x1b]0;owned\\x07, this is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        Write("other.replay", std::string("velkaro-replay 1\nseed 4\n") + c.header + body);
        int status = -1;
        std::string out = RunBinary(
            "--headless --replay " + P("other.replay") + " --dump " + P("other.json"), status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
        EXPECT_EQ(nlohmann::json::parse(ReadFile(P("other.json")))["frame"], 2);
    }
}

// A replay's window place far beyond every screen (x + width overflowed at INT_MAX) is
// brought within screen coordinates before it is kept, in the header and in a frame.
TEST_F(ReplayTest, AWindowPlaceBeyondEveryScreenIsBroughtWithinLimits) {
    Write("far.replay",
          "velkaro-replay 1\nseed 4\nwindow-place 2147483600 0 2147483647 2147483647 1\n"
          "1 frame 0.016666668\n1 window-place -2147483648 2147483647 2147483647 1 0\n"
          "2 frame 0.016666668\n");
    int status = -1;
    const std::string out =
        RunBinary("--headless --replay " + P("far.replay") + " --dump " + P("far.json"), status);
    ASSERT_EQ(status, 0) << out;
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(P("far.json")))["prefs"];
    EXPECT_EQ(prefs["WindowX"], -32767) << prefs;
    EXPECT_EQ(prefs["WindowY"], 32767) << prefs;
    EXPECT_EQ(prefs["WindowWidth"], 32767) << prefs;
    EXPECT_EQ(prefs["WindowHeight"], 1) << prefs;
}

TEST_F(ReplayTest, ADamagedFileIsNamedWithItsLineAndNothingRuns) {
    const std::string head = "velkaro-replay 1\nseed 4\n";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", ":1: not a replay: the file is empty"},
        {"velkaro-replay 9\n", ":1: replay format 9 is not known here"},
        {"hello\n", ":1: not a replay"},
        {"velkaro-replay 1\n1 frame 0.1\n", ":2: the header has no seed"},
        {head + "window 0 960\n", ":3: bad header line 'window 0 960'"},
        {head + "option data-dir /tmp\n", ":3: option 'data-dir' is not a game option"},
        {head + "pref Level int many\n", ":3: pref Level: bad int 'many'"},
        {head + "window-place 1 2 0 5 0\n", ":3: expected 'window-place X Y WIDTH HEIGHT 0|1'"},
        {head + "2 frame 0.1\n", ":3: frame 2 out of order: expected 1"},
        {head + "1 frame 0\n", ":3: expected '<frame> frame SECONDS'"},
        {head + "1 frame nan\n", ":3: expected '<frame> frame SECONDS'"},
        {head + "1 event pointer-down 1 2\n", ":3: a line for frame 1 inside frame 0"},
        {head + "1 frame 0.1\n1 event wobble 1 2\n", ":4: unknown event 'wobble'"},
        {head + "1 frame 0.1\n1 event touch-down 1 2\n", ":4: expected 'touch-down FINGER X Y'"},
        {head + "1 frame 0.1\n1 song-ready -1\n", ":4: expected '<frame> song-ready INDEX'"},
        {head + "1 do fly away\n", ":3: unknown verb 'fly'"},
        {head + "1 do start nowhere\n", ":3: start: expected 'start relax|challenge|hardcore'"},
        {head + "1 frame 0.1\nend 2 0\n", ":4: the end line says 2 frames, the file has 1"},
        {head + "1 frame 0.1\nend 1 0\n2 frame 0.1\n", ":5: nothing may follow the end line"},
        // A replay holds what a player does, never what writes, quits or leaves the game.
        {head + "1 do dump " + P("notes.txt") + "\n1 frame 0.0166\nend 1 0\n",
         ":3: dump: a replay may not hold this verb"},
        {head + "1 frame 0.1\n2 do screenshot " + P("notes.txt") + "\n2 frame 0.1\n",
         ":4: screenshot: a replay may not hold this verb"},
        {head + "1 do quit\n", ":3: quit: a replay may not hold this verb"},
        // The frame times --frame-time accepts, no others.
        {head + "1 frame 1e-45\n", ":3: expected '<frame> frame SECONDS', at least 0.000001"},
        {head + "1 frame 0.0000009\n", ":3: expected '<frame> frame SECONDS'"},
        {head + "1 frame 1.5\n", ":3: expected '<frame> frame SECONDS'"},
        // Keys, buttons and axes the game knows, each with its number.
        {head + "1 frame 0.1\n1 event key-down\n", ":4: expected 'key-down CODE'"},
        {head + "1 frame 0.1\n1 event key-up 9999\n", ":4: expected 'key-up CODE'"},
        {head + "1 frame 0.1\n1 event pad-down -1\n", ":4: expected 'pad-down CODE'"},
        {head + "1 frame 0.1\n1 event pad-axis 0 2\n", ":4: expected 'pad-axis AXIS VALUE'"},
        {head + "1 frame 0.1\n1 event wheel 1\n", ":4: expected 'wheel X Y'"},
        // What the file says reaches the terminal escaped; a line has a length.
        {head + "\x1b]0;owned\x07\n", ":3: bad header line '\\x1b]0;owned\\x07'"},
        {head + "1 frame 0.1\n1 \x1b[2J\n", ":4: unknown line '\\x1b[2J'"},
        {head + std::string(5000, 'x') + "\n", ":3: a line longer than 4096 bytes"},
        {"\r\r\r", ":1: not a replay: its lines end in carriage returns alone"},
    };
    Write("notes.txt", "my notes\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        const std::string path = Write("bad.replay", c.text);
        int status = -1;
        std::string out =
            RunBinary("--headless --replay " + path + " --dump " + P("bad.json"), status);
        EXPECT_EQ(status, 2) << out;
        EXPECT_NE(out.find(path + c.error), std::string::npos) << out;
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
        EXPECT_FALSE(fs::exists(P("bad.json")));
        EXPECT_EQ(ReadFile(P("notes.txt")), "my notes\n");
    }

    // No last game kept yet; a script that would change the game a replay plays.
    int status = -1;
    std::string out = RunBinary("--headless --replay last --data-dir " + P("empty"), status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("last.replay: no game has been kept here yet"), std::string::npos) << out;
    Write("good.replay", head + "1 frame 0.1\nend 1 0\n");
    Write("kill.txt", "at 0 dump " + P("d.json") + "\nat 0.5 kill\n");
    out =
        RunBinary("--headless --replay " + P("good.replay") + " --script " + P("kill.txt"), status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find("kill.txt:2: kill: a replay's script may only dump, take screenshots and "
                       "quit"),
              std::string::npos)
        << out;
}

TEST_F(ReplayTest, AWindowedGameIsKeptAsTheLastOfFiveAndAReplayIsNotKept) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for the window (the suite runs under xvfb)";
    fs::create_directories(P("data/replays"));
    const std::vector<std::string> names = {"last", "last-1", "last-2", "last-3", "last-4"};
    for (const std::string& name : names) Write("data/replays/" + name + ".replay", name + "\n");
    int status = -1;
    std::string out = RunBinary("--frames 3 --data-dir " + P("data"), status, WindowedEnv());
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(ReadFile(P("data/replays/last-1.replay")), "last\n");
    EXPECT_EQ(ReadFile(P("data/replays/last-4.replay")), "last-3\n");
    EXPECT_FALSE(fs::exists(P("data/replays/last-5.replay")));
    const std::string kept = ReadFile(P("data/replays/last.replay"));
    EXPECT_EQ(kept.rfind("velkaro-replay 1\n", 0), 0u);
    EXPECT_NE(kept.find("\nend 3 "), std::string::npos);

    // Watching it in a window keeps nothing new.
    out = RunBinary("--replay last --data-dir " + P("data"), status, WindowedEnv());
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(ReadFile(P("data/replays/last.replay")), kept);
    EXPECT_EQ(ReadFile(P("data/replays/last-1.replay")), "last\n");
}

// What is not a replay file, or is beyond what a replay may be, is refused at once with
// one line: nothing waits on a pipe, nothing reads a device or a huge file.
TEST_F(ReplayTest, WhatIsNotAFileOrTooLargeIsRefusedWithOneLine) {
    fs::create_directories(P("folder"));
    ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0600), 0);
    Write("huge.replay", "velkaro-replay 1\nseed 1\n");
    fs::resize_file(P("huge.replay"), (16u << 20) + 1);
    struct Case {
        std::string path, says;
    };
    const Case cases[] = {
        {P("folder"), ": a folder, not a replay file"},
        {P("pipe"), ": not a regular file"},
        {"/dev/zero", ": not a regular file"},
        {P("huge.replay"), ": larger than a replay may be (16 MiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int status = -1;
        const std::string out = RunBinary("--headless --replay " + c.path, status);
        EXPECT_EQ(status, 2) << out;
        EXPECT_EQ(out, "velkaro: " + c.path + c.says + (c.says.back() == ')' ? "; not read" : "") +
                           (c.path == P("folder") || c.path == P("huge.replay")
                                ? ""
                                : " (a pipe, a device or a socket); a replay is read only from "
                                  "a file") +
                           "\n");
    }
}

// The reader as a library (a score service reads what it is sent): its limits hold
// for text in memory as for a file, and the line says where.
TEST(ReplayReaderTest, TheLimitsHoldForTextInMemory) {
    app::RegisterExtensions();  // the verbs
    const std::string head = "velkaro-replay 1\nseed 4\n";
    std::string frames;
    for (int i = 1; i <= 5; ++i) frames += std::to_string(i) + " frame 0.1\n";
    std::string backs;
    for (int i = 1; i <= 6; ++i) backs += "1 event back\n";
    struct Case {
        app::ReplayLimits limits;
        std::string text, error;
    };
    const Case cases[] = {
        {{16u << 20, 4096, 4}, head + frames, "sent:7: more than 4 frames and events"},
        {{16u << 20, 4096, 6},
         head + "1 frame 0.1\n" + backs,
         "sent:9: more than 6 frames and events"},
        {{64, 4096, 100}, head + frames, "sent:1: larger than a replay may be"},
        {{16u << 20, 12, 100}, head + frames, "sent:1: a line longer than 12 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        app::ReplayFile file;
        std::string error;
        EXPECT_FALSE(app::ReplayFile::Parse(c.text, "sent", file, error, c.limits));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Within them every event and verb is there to see.
    app::ReplayFile file;
    std::string error;
    ASSERT_TRUE(app::ReplayFile::Parse(
        head + "1 do start relax\n1 frame 0.1\n1 event key-down 3\n1 event pad-axis 1 -0.5\n"
               "1 event wheel 0 2\nend 1 0\n",
        "sent", file, error))
        << error;
    ASSERT_EQ(file.frames.size(), 1u);
    ASSERT_EQ(file.frames[0].verbs.size(), 1u);
    EXPECT_EQ(file.frames[0].verbs[0].verb, "start");
    std::vector<std::string> events;
    for (const eng::PlatformEvent& e : file.frames[0].events) events.push_back(app::FormatEvent(e));
    EXPECT_EQ(events, (std::vector<std::string>{"key-down 3", "pad-axis 1 -0.5", "wheel 0 2"}));
}

// A run's own replay names its run in one header line, read and checked like the others; a
// file without one is a whole session, as every older file is.
TEST(ReplayReaderTest, ARunLineIsReadAndCheckedLikeTheOtherHeaderLines) {
    app::RegisterExtensions();
    struct Case {
        std::string lines;  // between the seed and the first frame
        std::string run;    // as read; "" for none
        int64_t day;
        std::string error;  // "" when the file is good
    };
    const Case cases[] = {
        {"", "", -1, ""},
        {"run hardcore\n", "hardcore", -1, ""},
        {"run daily 2027-01-04\n", "daily", 20822, ""},
        {"run daily 2027-02-30\n", "", -1, "r:3: run daily: '2027-02-30' is not a date"},
        {"run daily\n", "", -1, "r:3: expected 'run hardcore' or 'run daily YYYY-MM-DD'"},
        {"run hardcore 2027-01-04\n", "", -1, "r:3: expected 'run hardcore' or 'run daily"},
        {"run relax\n", "", -1, "r:3: expected 'run hardcore' or 'run daily"},
        {"run daily 2027-01-04\nrun hardcore\n", "", -1, "r:4: a second run line"},
        {"run hard\x1b[2Jcore\n", "", -1, "r:3: expected 'run hardcore'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        app::ReplayFile file;
        std::string error;
        const bool read = app::ReplayFile::Parse(
            "velkaro-replay 1\nseed 4\n" + c.lines + "1 frame 0.016666668\nend 1 0\n", "r", file,
            error);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(file.run, c.run);
            EXPECT_EQ(file.runDay, c.day);
            EXPECT_EQ(file.IsRun(), !c.run.empty());
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

// Every verb a script may use is either one a replay holds or one only its viewer may
// use (outputs and the end): a new verb has to be placed in one of them.
TEST(ReplayReaderTest, EveryVerbIsAReplaysOrTheViewers) {
    app::RegisterExtensions();
    for (const std::string& verb : app::ScriptVerbs::Names())
        EXPECT_NE(app::IsReplayVerb(verb), app::Recorder::IsOutputVerb(verb)) << verb;
}

// Playing a replay never writes over it: not by its own name, not through a symlink or
// a second (hard) name, not as the recording, the dump or the log.
TEST_F(ReplayTest, NoOutputOfAReplayMayBeTheReplayItself) {
    int status = -1;
    std::string out = RunBinary("--headless --seed 2 --start relax --frames 30 --data-dir " +
                                    P("data") + " --record " + P("played.replay"),
                                status);
    ASSERT_EQ(status, 0) << out;
    const std::string played = ReadFile(P("played.replay"));
    fs::create_symlink(P("played.replay"), P("link.replay"));
    fs::create_hard_link(P("played.replay"), P("second.replay"));
    for (const char* option : {"--record", "--dump", "--log"})
        for (const std::string& name : {P("played.replay"), P("link.replay"), P("second.replay"),
                                        (dir_ / "." / "played.replay").string()}) {
            SCOPED_TRACE(std::string(option) + " " + name);
            out = RunBinary("--headless --replay " + P("played.replay") + " " + option + " " + name,
                            status);
            EXPECT_EQ(status, 2) << out;
            EXPECT_NE(out.find("is the replay being played"), std::string::npos) << out;
            EXPECT_EQ(ReadFile(P("played.replay")), played);
        }
}

// How a replay is shown is its viewer's: --quiet is not recorded, an older recording's
// is passed over, and the viewer's own holds.
TEST_F(ReplayTest, QuietBelongsToTheViewerNotToTheFile) {
    int status = -1;
    std::string out = RunBinary(
        "--headless --quiet --seed 2 --start relax --frames 20 "
        "--data-dir " +
            P("data") + " --record " + P("quiet.replay"),
        status);
    ASSERT_EQ(status, 0) << out;
    std::string text = ReadFile(P("quiet.replay"));
    EXPECT_EQ(text.find("option quiet"), std::string::npos) << text;
    // As an older recording had it.
    text.insert(text.find("\nsongs-ready") + 1, "option quiet\n");
    Write("old.replay", text);
    out = RunBinary("--headless --replay " + P("old.replay"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("in the state the recording ended in"), std::string::npos) << out;
    out = RunBinary("--headless --quiet --window 300x500 --replay " + P("old.replay"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, "") << "the viewer's --quiet and --window hold";
}

// A daily run plays the day of its session: a replay on another day plays the recorded day's
// run (its header holds the day among the preferences), and the player's store never holds it.
TEST_F(ReplayTest, ADailyRunReplaysTheDayItWasPlayedOnWhateverTheDateOfThePlayback) {
    Write("daily.txt",
          "at 0.2 press ButtonDaily\n"
          "at 0.3 press ButtonDailyStart\n");
    int status = -1;
    std::string out = RunBinary("--headless --seed 5 --daily 2026-12-25 --frames 400 --data-dir " +
                                    P("data") + " --script " + P("daily.txt") + " --record " +
                                    P("daily.replay") + " --dump " + P("played.json"),
                                status);
    ASSERT_EQ(status, 0) << out;
    const nlohmann::json played = nlohmann::json::parse(ReadFile(P("played.json")));
    EXPECT_EQ(played["game"]["Daily"], "2026-12-25");
    EXPECT_EQ(played["game"]["GameMode"], "Hardore");
    EXPECT_FALSE(played["prefs"].contains("DailyDay"));
    std::string text = ReadFile(P("daily.replay"));
    ASSERT_NE(text.find("\npref DailyDay int 20812\n"), std::string::npos) << text;
    // As a session recorded on that day without the option has it.
    const size_t option = text.find("option daily 2026-12-25\n");
    ASSERT_NE(option, std::string::npos) << text;
    text.erase(option, std::string("option daily 2026-12-25\n").size());
    Write("plain.replay", text);
    out = RunBinary("--headless --replay " + P("plain.replay") + " --dump " + P("replayed.json"),
                    status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("in the state the recording ended in"), std::string::npos) << out;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(P("replayed.json"))), played);
}

// The kept games' folder is the game's own: a symlink there is not followed, a folder
// in the place of a kept game keeps every game as it is, and each kept game is the
// player's alone to read (it holds the preferences).
TEST_F(ReplayTest, TheKeptGamesStayInAFolderOfTheirOwnAndNoneGoesSilently) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display for the window (the suite runs under xvfb)";
    const std::vector<std::string> names = {"last", "last-1", "last-2", "last-3", "last-4"};
    // A symlinked folder: what it points at stays as it was.
    fs::create_directories(P("elsewhere"));
    for (const std::string& name : names) Write("elsewhere/" + name + ".replay", name + "\n");
    fs::create_directories(P("linked"));
    fs::create_directory_symlink(P("elsewhere"), P("linked/replays"));
    int status = -1;
    std::string out = RunBinary("--frames 3 --data-dir " + P("linked"), status, WindowedEnv());
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("is not a folder of its own (a symlink or a file); this game is not kept"),
              std::string::npos)
        << out;
    for (const std::string& name : names)
        EXPECT_EQ(ReadFile(P("elsewhere/" + name + ".replay")), name + "\n") << name;

    // A folder where the oldest goes: every kept game stays.
    fs::create_directories(P("data/replays/last-4.replay/inside"));
    for (size_t i = 0; i + 1 < names.size(); ++i)
        Write("data/replays/" + names[i] + ".replay", names[i] + "\n");
    out = RunBinary("--frames 3 --data-dir " + P("data"), status, WindowedEnv());
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("last-4.replay is not a kept game"), std::string::npos) << out;
    for (size_t i = 0; i + 1 < names.size(); ++i)
        EXPECT_EQ(ReadFile(P("data/replays/" + names[i] + ".replay")), names[i] + "\n");

    // Without one in the way the game is kept, as the player's own.
    fs::remove_all(P("data/replays/last-4.replay"));
    out = RunBinary("--frames 3 --data-dir " + P("data") + " --record " + P("mine.replay"), status,
                    WindowedEnv());
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(ReadFile(P("data/replays/last-4.replay")), "last-3\n");
    for (const std::string& kept : {P("data/replays/last.replay"), P("mine.replay")}) {
        struct stat info {};
        ASSERT_EQ(::stat(kept.c_str(), &info), 0) << kept;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << kept;
    }
}

// On a disk about to fill, the recording gives way: it stops (one log line) while the
// saved game still has room, and what it wrote plays to its last whole frame.
TEST_F(ReplayTest, ARecordingStopsBeforeTheDiskIsTooFullForTheSavedGame) {
    test::LogCapture log;
    uint64_t free = 1ull << 30;
    app::Recorder::SetFreeSpace([&free](int) { return free; });
    {
        app::Recorder recorder;
        app::ReplayHeader header;
        header.version = "0.1.0";
        header.seed = 9;
        ASSERT_TRUE(recorder.Open(P("full.replay"), header));
        for (int frame = 1; frame <= 10; ++frame) {
            if (frame == 6) free = app::Recorder::kDiskReserve + 10;
            recorder.Frame(frame, 0.1f);
            recorder.Flush();
        }
        EXPECT_FALSE(recorder.Recording());
        recorder.End(10, 0);
    }
    app::Recorder::SetFreeSpace({});
    EXPECT_EQ(log.Count("the disk is nearly full, and the saved game comes first"), 1);
    app::ReplayFile file;
    std::string error;
    ASSERT_TRUE(app::ReplayFile::Load(P("full.replay"), file, error)) << error;
    EXPECT_FALSE(file.ended);
    EXPECT_EQ(file.frames.size(), 5u);
}

// A sound device whose clock runs its own way: here every sound is over at the first
// tick, as on a machine whose audio thread ran far ahead of the frames.
class RunawayDevice : public eng::HeadlessAudio {
public:
    void Tick(float dt) override { eng::HeadlessAudio::Tick(dt * 1000.0f); }
    const char* Name() const override { return "runaway"; }
};

// What the game does may not hang on when the device says a sound has ended: a run heard
// on such a device ends as the same run on the scene clock.
TEST(ReplayClockTest, TheDevicesClockDoesNotReachTheGame) {
    test::LogCapture log;
    const fs::path dir = fs::temp_directory_path() / ("velkaro-clock-" + std::to_string(getpid()));
    fs::remove_all(dir);
    // Every song made up front, so the two runs start alike.
    content::Get();
    content::SongLoaderS::MakeAllReady();
    std::ofstream((dir.string() + "-script.txt")) << "at 0.3 start relax\nat 1 autopilot on\n";
    auto run = [&](const std::string& name) {
        fs::remove_all(dir);
        app::RunHarness({"--headless", "--seed", "21", "--seconds", "20", "--data-dir",
                         dir.string(), "--script", dir.string() + "-script.txt", "--dump",
                         dir.string() + "-" + name + ".json"},
                        content::BuildGameScene);
        return nlohmann::json::parse(ReadFile(dir.string() + "-" + name + ".json"));
    };
    const nlohmann::json steady = run("steady");
    app::Harness::SetAudioDeviceFactory([] { return std::make_unique<RunawayDevice>(); });
    const nlohmann::json runaway = run("runaway");
    app::Harness::SetAudioDeviceFactory({});
    EXPECT_EQ(runaway, steady);
    fs::remove_all(dir);
    for (const char* f : {"-script.txt", "-steady.json", "-runaway.json"})
        fs::remove(dir.string() + f);
}

}  // namespace
