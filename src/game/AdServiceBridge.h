#pragma once
// The bridge to the advertising service, on a receiver object that the bridge
// creates on first use. It forwards the game's requests to the service and
// answers the service's three callbacks, which arrive as named messages between
// frames: VideoAdsLoadSuccess, VideoAdsCallBack and DisableADButton.

#include <string>

#include "engine/core/Context.h"
#include "engine/platform/AdService.h"

namespace eng {
class Scene;
}  // namespace eng

// A component (through eng::AdReceiver) on the receiver object. Requests go to
// eng::AdService::Current(); with no service they are logged and dropped.
class AdServiceBridge : public eng::AdReceiver {
public:
    // The receiver object's name: what the service addresses its callbacks to.
    static constexpr const char* kReceiverName = "AdServiceReceiver";

    // The bridge of the scene, creating its receiver object on first use.
    static AdServiceBridge& Get(eng::Scene& scene);

    // Requests.
    void RegisterReceiver();
    void Initialise();
    void ShowBanner();
    void ShowRewardedVideo();
    void ShowMoreGames();

    // Callbacks from the service.
    void VideoAdsLoadSuccess();
    void VideoAdsCallBack();
    void DisableADButton();
    // Calls the callback of that name; false (and a log line) for an unknown name.
    bool Receive(const std::string& method) override;

    // Whether the service shows a banner band along the top of the screen now.
    static bool IsBannerShown();
    // The back key goes to the service first: true when it closed a screen of its own.
    static bool TakeBackKey();

    ~AdServiceBridge() override;

protected:
    void OnApplicationPause(bool paused) override;

private:
    // With no service: the video button is reported disabled.
    void NoVideoToShow();

    // The state of the current game (see Context.h).
    struct State {
        AdServiceBridge* _instance = nullptr;
    };
    static State& Here() { return eng::Context::Current().Get<State>(); }
};
