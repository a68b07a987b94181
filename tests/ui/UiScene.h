#pragma once
// A headless scene for the interface tests: the main camera, the game controller with a
// music player, and the real interface (content::BuildInterface). The ship template is
// whatever the test gives (none: a game "runs" without a ship). The advertising service is
// a recorder of the requests unless the test installs another; the preference store lives
// in memory and keeps its values between two UiScenes of one test (a restart of the game).
//
// Frames are 0.02 s. The first frame runs in the constructor unless `startNow` is false.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiLookup.h"

class GameS;
class MusicS;
class UIScript;

namespace test {

// An advertising service that remembers what it was asked, and sends what the test says.
class RecordingAdService : public eng::AdService {
public:
    std::vector<std::string> requests;
    const char* Name() const override { return "recorder"; }
    void Initialise() override { requests.emplace_back("Initialise"); }
    void ShowBanner() override { requests.emplace_back("ShowBanner"); }
    void ShowRewardedVideo() override { requests.emplace_back("ShowRewardedVideo"); }
    void ShowMoreGames() override { requests.emplace_back("ShowMoreGames"); }
    void OnPause() override { requests.emplace_back("OnPause"); }
    void OnResume() override { requests.emplace_back("OnResume"); }
    // The texts the game handed in last.
    eng::AdServiceTexts texts;
    void SetTexts(const eng::AdServiceTexts& t) override { texts = t; }
    // The service reports a callback (delivered in the next frame).
    void Send(const std::string& method) { Report(method); }
};

class UiScene {
public:
    static constexpr float kDt = 0.02f;

    // Empties the preference store (a fresh install).
    static void FreshInstall();

    explicit UiScene(const eng::Template* player = nullptr, bool startNow = true);
    ~UiScene();
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    eng::Scene scene;
    eng::Object* root = nullptr;

    GameS& Game() const;
    UIScript& Ui() const;
    MusicS& Music() const;
    // The recorder installed by the constructor (null after a test replaced the service).
    RecordingAdService* Ads() const;

    void Step(int frames = 1);
    void StepSeconds(double seconds);

    // The object of that name in the interface's hierarchy order, or null.
    eng::Object* Find(const std::string& name) const;
    // The text of the label of that name ("" without one).
    std::string Label(const std::string& name) const;
    // What the player would do, by control name.
    eng::UiLookup::Outcome Press(const std::string& name);
    eng::UiLookup::Outcome Tap(const std::string& toggle, bool on);
    // The state dump's "ui" section: its "visible" list and "language".
    std::vector<std::string> Visible() const;
    std::string Language() const;

private:
    RecordingAdService* ads_ = nullptr;
    eng::Object* game_ = nullptr;
    eng::Object* music_ = nullptr;
};

}  // namespace test
