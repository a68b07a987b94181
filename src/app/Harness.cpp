#include "app/Harness.h"

#include "app/Session.h"

#include <iostream>
#include <random>

#include "app/Extensions.h"
#include "app/OptionRegistry.h"
#include "app/Script.h"
#include "app/ScriptVerbs.h"
#include "app/Version.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClockedAudio.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StateDump.h"
#include "engine/platform/WindowMode.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

namespace app {
Harness::Harness(const Options& options, eng::Scene& scene, eng::AppLifecycle& lifecycle,
                 eng::Platform& platform, eng::SdlPlatform* window)
    : options_(options),
      scene_(scene),
      lifecycle_(lifecycle),
      platform_(platform),
      window_(window) {
    // The settings' fullscreen switch is the window's own (F11); without a window, a flag.
    eng::WindowMode::Switch windowSwitch;
    if (window_)
        windowSwitch = {[w = window_] { return w->IsFullscreen(); },
                        [w = window_](bool on) {
                            if (on != w->IsFullscreen()) w->ToggleFullscreen();
                        }};
    eng::WindowMode::Install(std::move(windowSwitch));
}

Harness::~Harness() {
    eng::WindowMode::Install({});
    scene_.Hooks() = {};
    // The device closes here; the scene's sources, destroyed after, talk to the
    // process-wide headless system, which does not know their voices.
    eng::AudioSystem::Install(nullptr);
    renderer_.reset();
}

void Harness::InstallSystems() {
    eng::PhysicsWorld::Install(scene_);
    InstallAudio();

    // Step 1: the platform's events into Input, then the interface sees the pointer
    // before any game component reads it.
    scene_.Hooks().events = [this] {
        platform_.PollEvents(lifecycle_);
        // Sounds that ended since the last frame are over before any component asks.
        eng::AudioSystem::Current().Tick(eng::Time::DeltaTime());
        eng::EventSystem::ProcessFrame();
    };
    // Step 10.
    scene_.Hooks().endOfFrame = [] { eng::PreferenceStore::Instance().SaveIfChanged(); };

    // Step 7, with a window. A headless run draws nothing unless asked for a screenshot.
    if (window_ && MakeRenderer()) {
        // If no renderer could be made, this hook stays unset and the run goes on without drawing.
        // The output rectangle is read again before each draw, so a play area that changes during
        // the run is followed.
        scene_.Hooks().render = [this] {
            renderer_->SetOutputRect(window_->PlayArea());
            renderer_->Render(scene_);
            renderer_->Present();
        };
    }
}

namespace {
Harness::AudioDeviceFactory& DeviceFactory() {
    static Harness::AudioDeviceFactory factory;
    return factory;
}
}  // namespace

void Harness::SetAudioDeviceFactory(AudioDeviceFactory factory) {
    DeviceFactory() = std::move(factory);
}

void Harness::InstallAudio() {
    // Headless runs have no device: the play heads follow the fixed frame time. A
    // windowed run without a usable device (Open logs why) falls back to the same. A
    // device is heard, but the game sees its sounds end on the scene clock (ClockedAudio),
    // so what the game does never hangs on the speed of the machine's audio thread.
    std::unique_ptr<eng::AudioSystem> device;
    if (DeviceFactory())
        device = DeviceFactory()();
    else if (!IsHeadless())
        device = eng::SdlAudio::Open();
    std::unique_ptr<eng::AudioSystem> audio;
    if (device)
        audio = std::make_unique<eng::ClockedAudio>(std::move(device));
    else
        audio = std::make_unique<eng::HeadlessAudio>();
    eng::AudioSystem::Install(std::move(audio));
}

bool Harness::MakeRenderer() {
    if (renderer_) return true;
    // The window's renderer, or for a headless run's pictures one drawing into memory (the
    // SDL backend's software renderer into a surface of the screen's size).
    renderer_ = eng::SdlRenderer::CreateWithInterface(window_ ? window_->Window() : nullptr,
                                                      eng::Screen::Width(), eng::Screen::Height());
    return renderer_ != nullptr;
}

bool Harness::Screenshot(const std::string& path) {
    if (!MakeRenderer()) {
        eng::Log::Error("screenshot: no renderer, " + path + " not written");
        return false;
    }
    if (window_) renderer_->SetOutputRect(window_->PlayArea());
    renderer_->Invalidate();  // a window's back buffer is not kept after presenting
    renderer_->Render(scene_);
    return renderer_->SavePng(path);
}

void Harness::Deliver(const eng::PlatformEvent& event) {
    platform_.Deliver(event, lifecycle_);
}

bool Harness::IsHeadless() const {
    return platform_.IsHeadless();
}

bool Harness::WriteDump(const std::string& path) {
    return eng::StateDump::Write(scene_, path);
}

void Harness::RequestQuit() {
    lifecycle_.RequestQuit();
}

void Harness::Refuse(const std::string& what) {
    std::string where;
    if (scriptLine_)
        where = scriptLine_->file + ":" + std::to_string(scriptLine_->line) + ": " +
                scriptLine_->verb + ": ";
    eng::Log::Warn(where + what + " (the run goes on)");
    SetExitCode(1);
}

// The list is moved out before the loop, so an action that calls AtExit cannot disturb the
// iteration; what it adds waits for another call of this method.
void Harness::RunAtExit() {
    auto actions = std::move(atExit_);
    atExit_.clear();
    for (auto& action : actions) action(*this);
}

int RunHarness(int argc, const char* const* argv, const SceneFactory& factory) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return RunHarness(args, factory);
}

int RunHarness(const std::vector<std::string>& args, const SceneFactory& factory) {
    int code = 0;
    std::unique_ptr<Session> session = Session::Start(args, factory, code);
    if (!session) return code;
    while (session->Frame()) {
    }
    return session->Finish();
}

}  // namespace app
