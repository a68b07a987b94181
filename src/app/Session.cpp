#include "app/Session.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "app/Extensions.h"
#include "app/GameIcon.h"
#include "app/OptionRegistry.h"
#include "app/QuitSignals.h"
#include "app/ReplaySession.h"
#include "app/RunWatchers.h"

#include "app/RunUplink.h"
#include "app/ScriptVerbs.h"
#include "app/Version.h"
#include "content/Content.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FramePolicy.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Scene.h"
#include "game/DailyRecord.h"
#include "game/OnlineSettings.h"
#include "game/RunResult.h"

namespace app {
namespace {

// Scene time is summed from float frame times; this much short of a mark still counts.
constexpr double kTimeSlack = 1e-6;

// What reaches the terminal. A windowed game is a player's: its one start line, warnings
// and errors; a headless run (tests, scripts, CI) every line. --verbose shows every line,
// --quiet only warnings and errors. The log file and the tests' capture get every line.
eng::LogLevel TerminalThreshold(const Options& options) {
    if (options.Has("quiet")) return eng::LogLevel::Warning;
    if (options.headless || options.Has("verbose")) return eng::LogLevel::Info;
    return eng::LogLevel::Notice;
}

}  // namespace

std::unique_ptr<Session> Session::Start(const std::vector<std::string>& args,
                                        const SceneFactory& factory, int& exitCode) {
    RegisterExtensions();
    exitCode = 0;
    // A session run after another on the same thread (the tests, the browser's node run)
    // does not show the last one's run result.
    RunResult::Last() = {};

    // Everything the run needs is checked before anything is written.
    auto session = std::unique_ptr<Session>(new Session());
    Options& options = session->options_;
    if (std::string error = Options::Parse(args, options); !error.empty()) {
        eng::Log::Error("velkaro: " + error);
        exitCode = 2;
        return nullptr;
    }
    if (options.help) {
        std::cout << Options::HelpText() << std::flush;
        return nullptr;
    }
    if (options.version) {
        std::cout << "velkaro " << Version() << "\n" << std::flush;
        return nullptr;
    }
    for (const auto& [name, value] : options.given)
        if (const OptionSpec* option = OptionRegistry::Find(name); option && option->instead) {
            exitCode = option->instead(value);
            return nullptr;
        }
    Script& script = session->script_;
    if (!options.script.empty()) {
        std::string error;
        if (!script.Load(options.script, error)) {
            eng::Log::Error("velkaro: " + error);
            exitCode = 2;
            return nullptr;
        }
    }
    {
        std::string error;
        session->replay_ = ReplaySession::Prepare(options, script, error);
        if (!session->replay_) {
            eng::Log::Error("velkaro: " + error);
            exitCode = 2;
            return nullptr;
        }
    }
    ReplaySession& replay = *session->replay_;
    if (options.headless && !options.frames && !options.seconds && !script.HasVerb("quit") &&
        !replay.Replaying()) {
        eng::Log::Error("velkaro: --headless needs --frames, --seconds or a script that quits");
        exitCode = 2;
        return nullptr;
    }

    eng::Log::SetThreshold(TerminalThreshold(options));
    if (!options.log.empty() && !eng::Log::OpenFile(options.log))
        eng::Log::Warn("velkaro: cannot open the log file " + options.log +
                       "; logging to standard error only");

    uint64_t seed = options.seed
                        ? *options.seed
                        : (uint64_t(std::random_device{}()) << 32 | std::random_device{}());
    eng::Random::Seed(seed);

    eng::PreferenceStore& store = eng::PreferenceStore::Instance();
    if (!options.noPreferences)
        store.Open(replay.DataDirectory(options.dataDir.empty()
                                            ? eng::PreferenceStore::DefaultDirectory("velkaro")
                                            : options.dataDir));
    // The day of the daily challenge, taken once (a replay has its own in its store).
    DailyRecord::ResetSessionDay();
    if (!replay.Replaying())
        DailyRecord::SetSessionDay(options.Has("daily")
                                       ? DailyRecord::DayOfDate(options.Value("daily")).value()
                                       : DailyRecord::Today());
    OnlineSettings::SetSessionServer(options.Value("server"));
    replay.StoreOpened(store);
    // With online scores on, a Hardcore or daily run is recorded alone, to be sent.
    // (The switch can change in the session: it is read when a run starts.)
    if (!replay.Replaying() && !store.FilePath().empty()) {
        const std::string folder = std::filesystem::path(store.FilePath()).parent_path().string();
        replay.SetRunRecording([folder] { return OnlineSettings::Load(folder).enabled; });
        session->uplink_ = std::make_unique<RunUplink>(folder);
        RunUplink* uplink = session->uplink_.get();
        replay.SetRunObservers(
            [uplink](const ReplaySession::RunStarted& run) { uplink->Started(run); },
            [uplink](const ReplaySession::RunEnded& run) { uplink->Ended(run); });
    }
    eng::Input::Reset();
    eng::AppLifecycle::TakeCloseRequest();  // one left by an earlier run in this process
    eng::FramePolicy::Reset();
    eng::Log::Notice("velkaro " + std::string(Version()) + ": " +
                     (options.headless ? "headless" : "windowed") + ", seed " +
                     std::to_string(seed) + ", preferences " +
                     (store.FilePath().empty() ? "in memory only"
                      : store.CanSave()        ? "in " + store.FilePath()
                                               : "read from " + store.FilePath() + ", not saved"));

    eng::SdlPlatform* window = nullptr;
    if (options.headless) {
        session->platform_ = std::make_unique<eng::HeadlessPlatform>(
            options.frameTime, options.windowWidth, options.windowHeight);
    } else {
        auto sdl = std::make_unique<eng::SdlPlatform>();
        eng::SdlPlatform::Config config;
        config.title = "VELKARO";
        config.width = options.windowWidth;
        config.height = options.windowHeight;
        config.sizeGiven = options.windowGiven;
        // A replay's window keeps no place of its own: the recorded one holds.
        config.store = replay.Replaying() ? nullptr : &store;
        config.fixedFrameTime = options.frameTimeGiven ? options.frameTime : 0.0f;
        // The sprite atlas, the window's icon (the game's own ship) and the game's
        // content (its sound effects are synthesised) take a while to make; make them
        // while SDL opens the window (after it, where there are no threads). The icon's
        // scene is its own and gone before the game's is made; opening the window
        // touches no scene, and the content is plain data that draws nothing at random.
        eng::Image icon;
        auto drawAside = [&icon] {
            eng::SpriteAtlas::Get();
            icon = RenderGameIcon(64);
            content::Get();
        };
        std::thread atlas;
        if constexpr (eng::kThreadsAvailable) atlas = std::thread(drawAside);
        const bool opened = sdl->Open(config);
        if (atlas.joinable())
            atlas.join();
        else
            drawAside();
        if (!opened) {
            store.Close();
            eng::Log::CloseFile();
            eng::Log::SetThreshold(eng::LogLevel::Info);
            exitCode = 1;
            return nullptr;
        }
        sdl->SetIcon(icon);
        window = sdl.get();
        session->platform_ = std::move(sdl);
    }

    session->platform_ = replay.WrapPlatform(std::move(session->platform_));
    session->scene_ = std::make_unique<eng::Scene>();
    session->lifecycle_ = std::make_unique<eng::AppLifecycle>(*session->scene_, store);
    session->harness_ = std::make_unique<Harness>(options, *session->scene_, *session->lifecycle_,
                                                  *session->platform_, window);
    Harness& harness = *session->harness_;
    harness.InstallSystems();
    if (factory) factory(*session->scene_);
    for (const auto& [name, value] : options.given)
        if (const OptionSpec* option = OptionRegistry::Find(name); option && option->apply)
            option->apply(harness, value);
    replay.SceneBuilt(harness, seed);
    WatchRunsHeadless(harness.IsHeadless());  // a watched run plays as this one does
    session->signals_ = std::make_unique<QuitSignals>(options.headless);
    return session;
}

Session::~Session() {
    // A session dropped before Finish (an exception, a test) still shuts down in order.
    if (harness_) Finish();
}

bool Session::Frame() {
    if (!harness_) return false;
    eng::AppLifecycle& lifecycle = *lifecycle_;
    if (const int signal = signals_ ? signals_->Take() : 0) {
        eng::Log::Write(std::string("velkaro: ") + QuitSignals::Name(signal) +
                        ": closing as the window closes");
        harness_->Deliver(eng::PlatformEvent::Simple(eng::PlatformEvent::Kind::Close));
    }
    if (eng::AppLifecycle::TakeCloseRequest()) {
        eng::Log::Write("velkaro: the player quit from the menu");
        harness_->Deliver(eng::PlatformEvent::Simple(eng::PlatformEvent::Kind::Close));
    }
    const std::vector<ScriptLine>& lines = script_.Lines();
    const double now = eng::Time::SinceLevelLoadPrecise();
    replay_->RunReplayVerbs(*harness_);
    while (nextLine_ < lines.size() && lines[nextLine_].at <= now + kTimeSlack &&
           !lifecycle.QuitRequested())
        replay_->RunLine(*harness_, lines[nextLine_++]);
    replay_->BeforeFrame(*harness_);
    if (lifecycle.QuitRequested()) return false;
    if (options_.frames && eng::Time::FrameCount() >= *options_.frames) return false;
    if (options_.seconds && now + kTimeSlack >= *options_.seconds) return false;
    if (!replay_->HasNextFrame()) return false;
    platform_->WaitForNextFrame();  // the idle wait: a window sleeps until the frame is due
    const float dt = platform_->NextFrameTime();
    if (options_.headless && options_.Has("pace")) KeepPace(dt);
    replay_->BeginFrame(dt);
    scene_->Step(dt);
    replay_->EndFrame();
    if (uplink_) uplink_->Frame();
    return !lifecycle.QuitRequested();
}

void Session::KeepPace(float dt) {
    // A headless game that talks to a score service plays at a window's pace: the service
    // holds a run to the time that passed since its ticket.
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    if (!paceStarted_) {
        paceStart_ = now;
        paceStarted_ = true;
    }
    paced_ += dt;
    const auto due = paceStart_ + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(paced_));
    if (due > now) std::this_thread::sleep_until(due);
}

int Session::Finish() {
    if (!harness_) return exitCode_;
    Harness& harness = *harness_;
    replay_->Finish();
    if (!options_.dump.empty() && !harness.WriteDump(options_.dump)) harness.SetExitCode(1);
    harness.RunAtExit();
    lifecycle_->Shutdown();
    exitCode_ = harness.ExitCode();
    signals_.reset();

    harness_.reset();
    lifecycle_.reset();
    scene_.reset();
    platform_.reset();
    eng::PreferenceStore::Instance().Close();
    replay_.reset();  // after the store lets go of a replay's scratch folder
    uplink_.reset();
    eng::Input::Reset();
    eng::Log::CloseFile();
    eng::Log::SetThreshold(eng::LogLevel::Info);
    return exitCode_;
}

}  // namespace app
