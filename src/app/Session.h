#pragma once
// One run of the application, frame by frame.
//
// RunHarness is `Start`, then `Frame` until it returns false, then `Finish`. The
// loop is kept outside so that a host that owns the loop (a browser's per-frame
// callback, a test stepping frames) can drive the same run:
//
//     int code = 0;
//     auto session = app::Session::Start(args, BuildGameScene, code);
//     if (!session) return code;           // --help, --version, or a bad option (2) or
//                                          // backend (1); nothing was written
//     while (session->Frame()) {}
//     return session->Finish();
//
// Start checks the options and the script, opens the log, seeds the random sources,
// opens the preference store, starts the backend, builds the scene and applies the
// registered options. Frame runs the script lines that are due and one Scene::Step;
// it returns false once the run is over (a quit, or the end of --frames/--seconds).
// Finish writes --dump, runs the at-exit actions, shuts down (to the background,
// a final save) and returns the exit code. Main thread only; one session at a time.
//
// Between Start and Finish, SIGTERM, SIGINT and SIGHUP end the run as closing the
// window does (QuitSignals.h): the next Frame sends the game to the background and
// quits, and Finish shuts down as after any other last frame.
//
// Recording (--record, and the last games a window keeps) and playback (--replay) hook
// into these steps through ReplaySession (ReplaySession.h).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "app/Options.h"
#include "app/Script.h"

namespace eng {
class AppLifecycle;
class Platform;
class Scene;
}  // namespace eng

namespace app {

class QuitSignals;
class ReplaySession;
class RunUplink;

class Session {
public:
    // The session, or null with `exitCode` set: 0 after --help or --version, 2 for a
    // bad option or script, 1 when the backend could not start.
    static std::unique_ptr<Session> Start(const std::vector<std::string>& args,
                                          const SceneFactory& factory, int& exitCode);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Script lines that are due, then one frame. False when the run is over (the
    // frame is not run then).
    bool Frame();
    // The end of the run; returns the exit code. Safe to call more than once.
    int Finish();

    Harness& GetHarness() { return *harness_; }

private:
    Session() = default;

    Options options_;
    Script script_;
    size_t nextLine_ = 0;
    std::unique_ptr<eng::Platform> platform_;
    std::unique_ptr<eng::Scene> scene_;
    std::unique_ptr<eng::AppLifecycle> lifecycle_;
    std::unique_ptr<Harness> harness_;
    // SIGTERM, SIGINT, SIGHUP: taken between frames and handled as closing the window.
    std::unique_ptr<QuitSignals> signals_;
    std::unique_ptr<ReplaySession> replay_;  // recording and playback (ReplaySession.h)
    std::unique_ptr<RunUplink> uplink_;      // runs sent to the score service (RunUplink.h)
    int exitCode_ = 0;
    // --pace: the wall clock of the first frame, and the frame time summed since.
    void KeepPace(float dt);
    bool paceStarted_ = false;
    std::chrono::steady_clock::time_point paceStart_;
    double paced_ = 0;
};

}  // namespace app
