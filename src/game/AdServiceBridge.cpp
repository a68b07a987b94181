#include "game/AdServiceBridge.h"
#include "game/ShipControl.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/GameScreens.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;

namespace {

// The service, or null with a log line naming the request that goes nowhere.
eng::AdService* ServiceFor(const char* request) {
    eng::AdService* service = eng::AdService::Current();
    if (!service)
        eng::Log::Write(std::string("AdServiceBridge: no advertising service; ") + request +
                        " is dropped");
    return service;
}

// Each callback names itself in the platform log, then once more product-prefixed.
void LogCallback(const char* name) {
    eng::Log::Write(name);
    MultiExtender::Log(name);
}

}  // namespace

AdServiceBridge& AdServiceBridge::Get(eng::Scene& scene) {
    if (Here()._instance && &Here()._instance->GetScene() == &scene &&
        !Here()._instance->GetObject().IsDestroying())
        return *Here()._instance;
    eng::Object* receiver = scene.CreateObject(kReceiverName);
    Here()._instance = receiver->AddComponent<AdServiceBridge>();
    return *Here()._instance;
}

AdServiceBridge::~AdServiceBridge() {
    if (Here()._instance == this) Here()._instance = nullptr;
}

void AdServiceBridge::RegisterReceiver() {
    if (eng::AdService* service = ServiceFor("RegisterReceiver"))
        service->RegisterReceiver(GetObject().Name());
}

void AdServiceBridge::Initialise() {
    if (eng::AdService* service = ServiceFor("Initialise"))
        service->Initialise();
    else
        NoVideoToShow();
}

void AdServiceBridge::ShowBanner() {
    if (eng::AdService* service = ServiceFor("ShowBanner")) service->ShowBanner();
}

void AdServiceBridge::ShowRewardedVideo() {
    if (eng::AdService* service = ServiceFor("ShowRewardedVideo"))
        service->ShowRewardedVideo();
    else
        NoVideoToShow();
}

void AdServiceBridge::NoVideoToShow() {
    // Without a service no video ever loads: the button shows disabled, as a service that
    // never fills reports it, through the same callback between frames.
    eng::AdService::PostCallback(GetObject().Name(), "DisableADButton");
}

void AdServiceBridge::ShowMoreGames() {
    if (eng::AdService* service = ServiceFor("ShowMoreGames")) service->ShowMoreGames();
}

bool AdServiceBridge::IsBannerShown() {
    eng::AdService* service = eng::AdService::Current();
    return service && service->IsBannerShown();
}

bool AdServiceBridge::TakeBackKey() {
    eng::AdService* service = eng::AdService::Current();
    return service && service->TakeBackKey();
}

void AdServiceBridge::OnApplicationPause(bool paused) {
    eng::AdService* service = eng::AdService::Current();
    if (!service) return;
    if (paused)
        service->OnPause();
    else
        service->OnResume();
}

// ---- Callbacks ----

void AdServiceBridge::VideoAdsLoadSuccess() {
    LogCallback("VideoAdsLoadSuccess");
    if (GameScreens* ui = GameScreens::Current())
        ui->EnableAdButton();
    else
        MultiExtender::Log("VideoAdsLoadSuccess: no interface to enable the video button on");
}

void AdServiceBridge::VideoAdsCallBack() {
    LogCallback("VideoAdsCallBack");
    // A reward can arrive after the game it was meant for has gone (ended, replaced);
    // there is then no ship to bring back.
    GameS* game = GameS::Instance();
    ShipControl* player = game && game->IsInGame ? ShipControl::Current() : nullptr;
    if (!player || player->ShipObject().IsDestroying()) {
        MultiExtender::Log("VideoAdsCallBack: no player ship; the reward is ignored");
        return;
    }
    // A ship that refuses (not dead: a late or repeated reward over the paused menu)
    // leaves the screen as it is; the menu button must not appear over the menu.
    if (!player->ContinueLevel()) return;
    if (GameScreens* ui = GameScreens::Current()) ui->HidePanelOnDead();
}

void AdServiceBridge::DisableADButton() {
    LogCallback("DisableADButton");
    if (GameScreens* ui = GameScreens::Current())
        ui->DisableAdButton();
    else
        MultiExtender::Log("DisableADButton: no interface to disable the video button on");
}

bool AdServiceBridge::Receive(const std::string& method) {
    if (method == "VideoAdsLoadSuccess")
        VideoAdsLoadSuccess();
    else if (method == "VideoAdsCallBack")
        VideoAdsCallBack();
    else if (method == "DisableADButton")
        DisableADButton();
    else {
        eng::Log::Warn("AdServiceBridge: unknown callback " + method);
        return false;
    }
    return true;
}
