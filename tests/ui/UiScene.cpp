/*
 * Sets up and drives a scene around the real interface, so that tests can press controls and read
 * back what they show. The constructor first resets the global screen, input and advertising
 * service, then creates the camera, music and game controller, and builds the interface last. The
 * accessors look components up again through the kept object pointers.
 */
#include "ui/UiScene.h"

#include <nlohmann/json.hpp>

#include "audio/MusicS.h"
#include "content/GameScene.h"
#include "engine/input/Input.h"
#include "engine/platform/StateDump.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/GameS.h"
#include "ui/UIScript.h"

namespace test {

void UiScene::FreshInstall() {
    eng::PreferenceStore::Instance().Close();
}

UiScene::UiScene(const eng::Template* player, bool startNow) {
    eng::Screen::Set(540, 960, 160);
    eng::Input::Reset();
    auto ads = std::make_unique<RecordingAdService>();
    // The raw pointer is taken before the move, which leaves the local unique_ptr empty.
    ads_ = ads.get();
    eng::AdService::SetCurrent(std::move(ads));

    eng::Object* camera = scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<eng::Camera>()->orthographicSize = 42;

    music_ = scene.CreateObject("Music");
    music_->AddComponent<MusicS>();

    game_ = scene.CreateObject("GameController");
    auto* game = game_->AddComponent<GameS>();
    game->Music = music_;
    game->PrefabPlayer = player;

    root = content::BuildInterface(scene);
    // With startNow false a test can still change the objects before their first frame.
    if (startNow) Step();
}

UiScene::~UiScene() {
    eng::AdService::ResetToDefault();
}

GameS& UiScene::Game() const {
    return *game_->Get<GameS>();
}
UIScript& UiScene::Ui() const {
    return *root->Get<UIScript>();
}
MusicS& UiScene::Music() const {
    return *music_->Get<MusicS>();
}

RecordingAdService* UiScene::Ads() const {
    // The recorder belongs to AdService, so ads_ is compared with the current service and never
    // dereferenced here.
    return eng::AdService::Current() == ads_ ? ads_ : nullptr;
}

void UiScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kDt);
}

void UiScene::StepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.035 s is 1.75 frames and runs 2, while 0.005
    // s runs none.
    Step(int(seconds / kDt + 0.5));
}

eng::Object* UiScene::Find(const std::string& name) const {
    return eng::UiLookup::FindInHierarchy(*root, name);
}

std::string UiScene::Label(const std::string& name) const {
    eng::Object* o = Find(name);
    auto* text = o ? o->Get<eng::Text>() : nullptr;
    // A missing object or one without a Text also gives "", so an empty result does not prove that
    // the label exists.
    return text ? text->text : "";
}

eng::UiLookup::Outcome UiScene::Press(const std::string& name) {
    return eng::UiLookup::Press(scene, name);
}

eng::UiLookup::Outcome UiScene::Tap(const std::string& toggle, bool on) {
    return eng::UiLookup::SetToggle(scene, toggle, on);
}

std::vector<std::string> UiScene::Visible() const {
    return eng::StateDump::Build(scene)["ui"]["visible"].get<std::vector<std::string>>();
}

std::string UiScene::Language() const {
    return eng::StateDump::Build(scene)["ui"]["language"].get<std::string>();
}

}  // namespace test
