#pragma once
// The application: options, backend, scene, frame loop, script and state dump.
//
// One entry point serves the game, the tests and automation:
//
//     int code = app::RunHarness(argc, argv, BuildGameScene);
//
// RunHarness parses the options (see --help) and the script before anything
// else; a bad option or script line is logged with what is wrong (the option's
// name, or the script's file and line) and returns 2 with nothing written. Then
// it opens the log file, seeds the random sources, opens the preference store,
// starts the backend (SDL window, or headless), creates the scene, installs the
// engine's systems, builds the game scene with the factory, applies the
// registered options, and runs frames until a quit (window closed, script
// `quit`) or the end of --frames / --seconds. After the last frame it writes
// --dump, runs the at-exit actions, and shuts down: to the background (if not
// already) and a final save of the preference store.
//
// The loop itself is app::Session (Session.h): RunHarness is Start, Frame until it
// returns false, Finish.
//
// Exit codes: 0 a run that ended normally or --help/--version; 1 the backend
// could not start or the exit dump could not be written; 2 a bad option or script.
//
// Each frame: script lines due, then Scene::Step with the backend's frame time;
// step 1 reads the backend's events, step 10 saves the preference store if it
// changed. RunHarness may run in-process (tests) any number of times, one at a
// time on a thread, in the thread's current game context (engine/core/Context.h):
// runs on other threads, each in a context of its own, go on beside it. It leaves
// the preference store detached and the input cleared.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"

namespace eng {
class AppLifecycle;
class AudioSystem;
class FrameRenderer;
class Platform;
class Scene;
class SdlPlatform;
struct PlatformEvent;
}  // namespace eng

namespace app {

struct ScriptLine;
using SceneFactory = std::function<void(eng::Scene&)>;

class Harness {
public:
    Harness(const Options& options, eng::Scene& scene, eng::AppLifecycle& lifecycle,
            eng::Platform& platform, eng::SdlPlatform* window);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    const Options& GetOptions() const { return options_; }
    eng::Scene& GetScene() { return scene_; }
    eng::AppLifecycle& Lifecycle() { return lifecycle_; }
    eng::Platform& GetPlatform() { return platform_; }
    // The SDL window's backend; null in a headless run.
    eng::SdlPlatform* Window() { return window_; }
    bool IsHeadless() const;
    // Delivers an event from outside as the platform's own would be: the platform's
    // observer sees it, then it applies (the script's pointer, touch and lifecycle lines).
    void Deliver(const eng::PlatformEvent& event);
    // The renderer: the window's, or in a headless run the one drawing into memory once a
    // screenshot has made it (null before: a headless run draws nothing).
    eng::FrameRenderer* Renderer() { return renderer_.get(); }

    // Draws the scene as it is now and writes it as PNG; headless, into an off-screen
    // surface of the screen's size (made on first use). False, with a log line, on failure.
    bool Screenshot(const std::string& path);

    // Writes the state dump now; false (and a log line) when it cannot be written.
    bool WriteDump(const std::string& path);
    // Ends the run after the current script line or frame.
    void RequestQuit();
    // Runs after the last frame and the exit dump, before the shutdown, in the
    // order added (e.g. a screenshot at exit).
    void AtExit(std::function<void(Harness&)> action) { atExit_.push_back(std::move(action)); }
    // Makes the run end with this exit code (the largest one set wins).
    void SetExitCode(int code) { exitCode_ = std::max(exitCode_, code); }
    int ExitCode() const { return exitCode_; }

    void RunAtExit();

    // The script line running now (null between lines); Session sets it around each one.
    void SetScriptLine(const ScriptLine* line) { scriptLine_ = line; }
    // A verb that cannot apply now says why: "FILE:LINE: VERB: what" in the log, exit
    // code 1 at the end, and the run goes on with the next line.
    void Refuse(const std::string& what);

    // Installs the engine's systems into the scene (physics, interface events, audio,
    // and with a window the renderer and interface painter).
    void InstallSystems();

    // The sound device a windowed run opens (SDL's unless set); tests put a device
    // with a clock of its own here, also for headless runs. Empty: the default.
    using AudioDeviceFactory = std::function<std::unique_ptr<eng::AudioSystem>()>;
    static void SetAudioDeviceFactory(AudioDeviceFactory factory);

private:
    // The current audio system: SDL's device with a window, else the headless clock;
    // ticked in step 1 of every frame.
    void InstallAudio();
    bool MakeRenderer();

    const Options& options_;
    eng::Scene& scene_;
    eng::AppLifecycle& lifecycle_;
    eng::Platform& platform_;
    eng::SdlPlatform* window_;
    std::unique_ptr<eng::FrameRenderer> renderer_;
    std::vector<std::function<void(Harness&)>> atExit_;
    int exitCode_ = 0;
    const ScriptLine* scriptLine_ = nullptr;
};

// The whole application. `argv[0]` is the program name.
int RunHarness(int argc, const char* const* argv, const SceneFactory& factory);
// The same with the arguments after the program name (tests).
int RunHarness(const std::vector<std::string>& args, const SceneFactory& factory);

}  // namespace app
