#include "app/WebMain.h"

#if defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "app/Session.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/web/WebPage.h"
#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Device.h"
#include "engine/platform/FramePolicy.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/platform/StateDump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiLookup.h"
#include "engine/ui/UiRect.h"
#include "game/GameS.h"
#include "game/OnlineSettings.h"
#include "game/ScoreService.h"
#include "ui/UIScript.h"

namespace app {
namespace {

// The preference folder inside the page's file system, kept in IndexedDB.
constexpr const char* kDataDir = "/velkaro";
// Its preference file, written to IndexedDB the moment the store writes it.
constexpr const char* kPreferenceFile = "/velkaro/preferences.json";
// Milliseconds between frames while the page is hidden.
constexpr int kHiddenFrameMs = 250;
// The most frames drawn a second: a 120 Hz display's every other animation frame is
// skipped, so a fast phone does no more work than a 60 Hz one.
constexpr double kMostFramesPerSecond = 60;
// How early a frame may come and still be taken (animation frames jitter).
constexpr double kFrameSlackMs = 3;

struct WebRun {
    std::vector<std::string> args;
    SceneFactory factory;
    std::unique_ptr<Session> session;
    std::string text;  // the last answer handed to the page's scripts
    bool hidden = false;
    double lastFrameMs = -1e300;
    bool wasInGame = false;
    bool screenHeld = false;
    // The score service as the page's checks ask it (velkaro_online), and its answers.
    std::unique_ptr<ScoreService> online;
    std::string onlineServer;
    nlohmann::json onlineAnswers = nlohmann::json::array();
};

WebRun& Run() {
    static WebRun run;
    return run;
}

void PageVisibility(bool hidden, void*) {
    WebRun& run = Run();
    run.hidden = hidden;
    if (!run.session) return;
    using Kind = eng::PlatformEvent::Kind;
    run.session->GetHarness().Deliver(
        eng::PlatformEvent::Simple(hidden ? Kind::Background : Kind::Foreground));
    // Hidden, the paused game needs only a trickle of frames (browsers that stop the
    // animation frames of hidden pages stop them anyway); shown, it runs at the page's
    // frame rate again.
    if (hidden)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenFrameMs);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// The preference file goes to IndexedDB at once (the page may be going away), then
// the whole folder follows.
void StorePreferences() {
    eng::web::StoreFileNow(kPreferenceFile);
    eng::web::SyncPersistentFolder();
}

// online.json likewise: turning online scores on must survive a reload at once.
void StoreOnlineSettings(const std::string& path) {
    eng::web::StoreFileNow(path);
    eng::web::SyncPersistentFolder();
}

const char* OutcomeName(ScoreService::Outcome outcome) {
    switch (outcome) {
        case ScoreService::Outcome::Done:
            return "done";
        case ScoreService::Outcome::Refused:
            return "refused";
        case ScoreService::Outcome::Unreachable:
            return "unreachable";
        case ScoreService::Outcome::BadAnswer:
            return "bad-answer";
    }
    return "";
}

// The answers that have come in, kept for the page's checks (the latest 50). One that
// found no service says so in the log; play goes on either way.
void PollOnline() {
    WebRun& run = Run();
    if (!run.online) return;
    for (const ScoreService::Answer& a : run.online->Poll()) {
        if (a.outcome == ScoreService::Outcome::Unreachable)
            eng::Log::Warn("velkaro: the score service cannot be reached (" + a.reason + ")");
        nlohmann::json entries = nlohmann::json::array();
        for (const ScoreService::Entry& e : a.entries)
            entries.push_back({{"rank", e.rank}, {"name", e.name}, {"score", e.score}});
        run.onlineAnswers.push_back({{"id", a.id},
                                     {"outcome", OutcomeName(a.outcome)},
                                     {"reason", a.reason},
                                     {"ticket", !a.ticket.empty()},
                                     {"entries", entries}});
        if (run.onlineAnswers.size() > 50) run.onlineAnswers.erase(run.onlineAnswers.begin());
    }
}

nlohmann::json OnlineState(const OnlineSettings& settings) {
    return {{"enabled", settings.enabled},
            {"name", settings.name},
            {"server", settings.server},
            {"install", !settings.install.empty()}};
}

// The browser's back (a phone's back gesture) is the game's back key, except on the main
// menu with nothing open, where it leaves the page as an app's back leaves the app.
bool BrowserBack(void*) {
    WebRun& run = Run();
    UIScript* ui = UIScript::Instance();
    if (!run.session || !ui || ui->AtMainMenuWithNothingOpen()) return false;
    run.session->GetHarness().Deliver(eng::PlatformEvent::Simple(eng::PlatformEvent::Kind::Back));
    return true;
}

// What is typed into the page's hidden input reaches the game as the desktop's text input
// does: checked first, so that nothing a replay could not hold is recorded.
void TypedText(int kind, const char* text, int cursor, void*) {
    WebRun& run = Run();
    if (!run.session || !eng::TextInput::Active()) return;
    Harness& harness = run.session->GetHarness();
    if (kind == 2 || kind == 3) {
        const int key = int(kind == 2 ? eng::Key::Backspace : eng::Key::Delete);
        for (bool down : {true, false})
            for (const eng::PlatformEvent& e : eng::PlatformEvent::ForKey(key, down))
                harness.Deliver(e);
        return;
    }
    if (!eng::TextInput::IsValidText(text)) return;
    if (kind == 0)
        harness.Deliver(eng::PlatformEvent::Typed(text));
    else
        harness.Deliver(eng::PlatformEvent::Composing(text, cursor));
}

// What the page's device does beside the game, read and set once a frame: a phone held
// sideways, fullscreen when a game starts on a phone, the screen kept on while one runs.
void FollowTheDevice() {
    WebRun& run = Run();
    eng::Device::SetHeldSideways(eng::web::IsPhoneSideways());
    GameS* game = GameS::Instance();
    const bool inGame = game && game->IsInGame;
    if (inGame && !run.wasInGame) eng::web::RequestPhoneFullscreen();
    run.wasInGame = inGame;
    const bool hold = inGame && !game->IsPaused && !run.hidden;
    if (hold != run.screenHeld) eng::web::HoldScreenOn(hold);
    run.screenHeld = hold;
}

// A phone names touch in its help, not the keys and the mouse it does not have.
void DescribeTheDevice() {
    if (eng::web::IsPhone()) {
        eng::KeyInput::SetKeyboardAndMouse(false);
        eng::KeyInput::SetTouchScreen(true);
    }
    if (eng::web::CanVibrate()) eng::Device::SetVibrator(&eng::web::Vibrate);
}

// Whether this animation frame is due: at most kMostFramesPerSecond, and no more often
// than the game's screen asks for (a menu, a pause), as the desktop paces its frames.
// (The game's clock reads real time, so a skipped animation frame only lengthens the
// next frame's time.)
bool FrameDue() {
    WebRun& run = Run();
    const double now = emscripten_get_now();
    const double wanted = eng::FramePolicy::Interval(now / 1000.0, run.hidden) * 1000.0;
    // Input waiting ends a longer wait at once, so the interface answers it without delay.
    const bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    const double interval = std::max(1000.0 / kMostFramesPerSecond, input ? 0.0 : wanted);
    if (now - run.lastFrameMs < interval - kFrameSlackMs) return false;
    run.lastFrameMs = now;
    return true;
}

void RunFrame();

// One frame of the page. What escapes it is logged in words (the browser would only
// show a number) and ends the run.
void Frame(void*) {
    try {
        RunFrame();
    } catch (const std::exception& e) {
        eng::Log::Write(std::string("velkaro: the run stopped: ") + e.what());
        emscripten_cancel_main_loop();
    }
}

void RunFrame() {
    WebRun& run = Run();
    if (!run.session) {
        if (!eng::web::PersistentFolderReady()) return;  // the stored preferences come first
        int code = 0;
        run.session = Session::Start(run.args, run.factory, code);
        if (!run.session) {
            emscripten_cancel_main_loop();
            emscripten_force_exit(code);
            return;
        }
        eng::PreferenceStore::Instance().SetAfterWrite(&StorePreferences);
        OnlineSettings::SetAfterSave(&StoreOnlineSettings);
        eng::web::OnVisibilityChange(&PageVisibility, nullptr);
        eng::web::OnBrowserBack(&BrowserBack, nullptr);
        DescribeTheDevice();
    }
    if (!FrameDue()) return;
    FollowTheDevice();
    PollOnline();
    if (!run.session->Frame()) {
        const int code = run.session->Finish();
        run.session.reset();
        emscripten_cancel_main_loop();
        emscripten_force_exit(code);
    }
}

// Play-area pixels (origin bottom left) to page pixels (origin top left of the viewport).
bool ToPage(float x, float y, float& pageX, float& pageY) {
    WebRun& run = Run();
    eng::SdlPlatform* window = run.session ? run.session->GetHarness().Window() : nullptr;
    if (!window || window->DrawableWidth() <= 0 || window->DrawableHeight() <= 0) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Window(), &w, &h);
    const eng::PixelRect area = window->PlayArea();
    pageX =
        eng::web::CanvasLeft() + (float(area.x) + x) * float(w) / float(window->DrawableWidth());
    pageY = eng::web::CanvasTop() +
            (float(area.y) + float(area.height) - y) * float(h) / float(window->DrawableHeight());
    return true;
}

const char* Answer(const nlohmann::json& value) {
    Run().text = value.dump();
    return Run().text.c_str();
}

}  // namespace

int RunInBrowser(int argc, const char* const* argv, const SceneFactory& factory) {
    WebRun& run = Run();
    run.args.assign(argv + 1, argv + argc);
    run.args.insert(run.args.begin(), {"--data-dir", kDataDir});
    run.factory = factory;
    eng::web::MountPersistentFolder(kDataDir);
    eng::web::ResumeAudioOnGesture();
    eng::web::OnTypedText(&TypedText, nullptr);
    // 0: at the page's own frame rate (requestAnimationFrame); main returns at once.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
    return 0;
}

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* velkaro_dump() {
    app::WebRun& run = app::Run();
    if (!run.session) return app::Answer(nullptr);
    return app::Answer(eng::StateDump::Build(run.session->GetHarness().GetScene()));
}

EMSCRIPTEN_KEEPALIVE const char* velkaro_page_point(float worldX, float worldY) {
    eng::Camera* camera = eng::Camera::Main();
    float x = 0, y = 0;
    if (!camera) return app::Answer(nullptr);
    const eng::Vec3 screen = camera->WorldToScreen({worldX, worldY, 0});
    if (!app::ToPage(screen.x, screen.y, x, y)) return app::Answer(nullptr);
    return app::Answer({x, y});
}

EMSCRIPTEN_KEEPALIVE const char* velkaro_control(const char* name) {
    app::WebRun& run = app::Run();
    if (!run.session) return app::Answer(nullptr);
    for (const auto& object : run.session->GetHarness().GetScene().Objects()) {
        if (object->Name() != name || !object->ActiveInHierarchy()) continue;
        const eng::UiBox box = eng::UiRect::ScreenRectOf(*object);
        float left = 0, top = 0, right = 0, bottom = 0;
        if (!app::ToPage(box.x, box.Top(), left, top) ||
            !app::ToPage(box.Right(), box.y, right, bottom))
            return app::Answer(nullptr);
        return app::Answer({left, top, right - left, bottom - top});
    }
    return app::Answer(nullptr);
}

// The game's score-service client, driven by the page's checks:
//   ("settings", "")      the online settings: {enabled, name, server, install}
//   ("enable", URL)       turns online scores on with the service at URL and saves them
//   ("board", BOARD)      asks for a board's top ten ("hardcore" or "daily")
//   ("ticket", BOARD)     asks for a ticket for a run on that board
//   ("answers", "")       the answers that have come in, oldest first
// Off, nothing is asked: the answer is {"error": "online scores are off"}.
EMSCRIPTEN_KEEPALIVE const char* velkaro_online(const char* command, const char* argument) {
    app::WebRun& run = app::Run();
    const std::string what = command ? command : "", value = argument ? argument : "";
    if (!run.session) return app::Answer(nullptr);
    const std::string folder = app::kDataDir;
    OnlineSettings settings = OnlineSettings::Load(folder);
    if (what == "settings") return app::Answer(app::OnlineState(settings));
    if (what == "answers") return app::Answer(run.onlineAnswers);
    if (what == "enable") {
        if (std::string bad = OnlineSettings::CheckServer(value); !bad.empty())
            return app::Answer({{"error", bad}});
        settings.TurnOn();
        settings.server = value;
        std::string error;
        if (!settings.Save(folder, error)) return app::Answer({{"error", error}});
        return app::Answer(app::OnlineState(settings));
    }
    if (what != "board" && what != "ticket") return app::Answer({{"error", "no such command"}});
    if (!settings.enabled) return app::Answer({{"error", "online scores are off"}});
    if (!run.online || run.onlineServer != settings.Server()) {
        run.onlineServer = settings.Server();
        run.online = std::make_unique<ScoreService>(run.onlineServer, settings.install);
        run.onlineAnswers = nlohmann::json::array();  // a new client numbers from 1 again
    }
    const uint64_t id =
        what == "board" ? run.online->AskBoard(value, "") : run.online->AskTicket(value);
    return app::Answer({{"asked", id}});
}

}  // extern "C"
#endif
