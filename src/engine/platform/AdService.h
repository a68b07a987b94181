#pragma once
// The advertising service as the game meets it: a few requests going out, and
// callbacks coming back as messages addressed to a receiver object by name.
//
// On a phone this is the advertising SDK. On the desktop there is no such thing,
// so one of these stands in (the harness's `--ads on|nofill|off`):
//   DesktopAdService  a stand-in that behaves like a service with fill: a house
//                     banner (the game's own) along the top of the screen, a
//                     rewarded "video" screen of a few seconds with a countdown, a
//                     progress bar and a close button (watched to the end: the
//                     reward is reported; closed early: no reward), and a
//                     more-games page.
//   NoFillAdService   a service that never has an advertisement: it reports the
//                     video button disabled and shows nothing.
//   none              no current service at all: requests are logged and dropped.
//
// Callbacks. A service never calls the game directly: it posts a message
// (Scene::Post) to the scene that is current when it reports, and that message,
// run in step 2 of the next frame, finds the active object with the receiver's
// name (Scene::Find) and calls Receive(method) on the first AdReceiver component
// of that object. A missing receiver object or component costs a log line and
// nothing else. So the game sees callbacks between frames only, on the main
// thread, as on the phone.
//
// Lifetime: the current service is process-wide (owned here) and outlives
// scenes. The stand-in's screens are objects of the current scene; when that
// scene goes away they go with it and are made again when next needed.
// Main thread only.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class Scene;

// What the desktop stand-in's screens say, in the interface language. The game hands
// them in (SetTexts), its house banner included; the plain English defaults stand
// until it does.
struct AdServiceTexts {
    std::string bannerTitle = "Advertisement";
    std::string bannerLine;
    std::string videoTitle = "Rewarded video";
    std::string videoSubtitle = "A short pause in place of an advertisement";
    std::string videoHint = "Watch to the end to get the reward";
    std::string close = "Close";
    std::string moreGamesTitle = "More Games";
    std::string moreGamesBody = "The advertising service shows its own list of games here.";
};

// The component the service's callbacks are addressed to, on the receiver object.
class AdReceiver : public Component {
public:
    // Handles the callback named `method`; false when it knows no such callback.
    virtual bool Receive(const std::string& method) = 0;
};

class AdService {
public:
    virtual ~AdService() = default;

    // A short name for log lines ("desktop stand-in", "no fill").
    virtual const char* Name() const = 0;

    // Remembers the name of the object that callbacks are addressed to.
    virtual void RegisterReceiver(const std::string& objectName);
    // Starts the service; it reports later whether a rewarded video is ready
    // (VideoAdsLoadSuccess) or not (DisableADButton).
    virtual void Initialise() = 0;
    // Shows a banner along the top of the screen, if the service has one.
    virtual void ShowBanner() = 0;
    // Shows a rewarded video; VideoAdsCallBack comes only once it was watched to the end.
    virtual void ShowRewardedVideo() = 0;
    // Shows the service's own page of other games.
    virtual void ShowMoreGames() = 0;
    // The application went to the background / came back.
    virtual void OnPause() {}
    virtual void OnResume() {}
    // Whether a banner band covers the top of the screen now (false when unknown).
    virtual bool IsBannerShown() const { return false; }
    // The back key, offered first to the service: when one of its own screens lies over
    // the game it closes the topmost one (a video counts as closed early) and returns
    // true, and the key does nothing else. False when the service shows no screen.
    virtual bool TakeBackKey() { return false; }
    // The texts of a service's own screens in the interface language (a service
    // without screens of its own ignores them).
    virtual void SetTexts(const AdServiceTexts&) {}

    const std::string& ReceiverName() const { return receiverName_; }

    // The process-wide service, or null when there is none. Until SetCurrent is
    // called it is a DesktopAdService, made on first use.
    static AdService* Current();
    // Replaces the current service (null: none). The old one is destroyed.
    static void SetCurrent(std::unique_ptr<AdService> service);
    // Back to the state before any choice: the next Current() makes a fresh stand-in.
    static void ResetToDefault();

    // Posts the callback `method` to the object named `receiverName` in the current
    // scene (see above). Without a current scene: a log line, nothing posted.
    static void PostCallback(const std::string& receiverName, const std::string& method);

protected:
    // Posts `method` to this service's receiver; before RegisterReceiver: a log line.
    void Report(const std::string& method) const;

private:
    std::string receiverName_;
};

// A service that never fills: no banner, no video, the button reported disabled.
class NoFillAdService : public AdService {
public:
    const char* Name() const override { return "no fill"; }
    void Initialise() override;
    void ShowBanner() override;
    void ShowRewardedVideo() override;
    void ShowMoreGames() override;
};

class DesktopAdView;

// The desktop stand-in for a service with fill.
class DesktopAdService : public AdService {
public:
    // Seconds from Initialise (or from the end of a video) to VideoAdsLoadSuccess.
    static constexpr float kLoadSeconds = 1.0f;
    // Length of the rewarded "video", seconds.
    static constexpr float kVideoSeconds = 5.0f;

    DesktopAdService();
    ~DesktopAdService() override;

    const char* Name() const override { return "desktop stand-in"; }
    void Initialise() override;
    void ShowBanner() override;
    void ShowRewardedVideo() override;
    void ShowMoreGames() override;
    void OnPause() override;
    void OnResume() override;
    // The video screen (drawn over the more-games page), else the more-games page.
    bool TakeBackKey() override;
    // Kept for the screens made later, and written into those shown now.
    void SetTexts(const AdServiceTexts& texts) override;
    const AdServiceTexts& Texts() const { return texts_; }

    // What the stand-in shows now (for tests and the harness).
    bool IsBannerShown() const override;
    bool IsVideoShown() const;
    bool IsMoreGamesShown() const;
    bool IsVideoLoaded() const { return videoLoaded_; }
    // Seconds of the video still to watch; 0 when no video is showing.
    float VideoSecondsLeft() const;
    // The close buttons: the video screen's (early: no reward) and the more-games page's.
    void CloseVideo();
    void CloseMoreGames();

    // The height of the banner band in screen pixels for a screen of `heightPixels`
    // at `dpi`: 90, 50 or 32 density-independent units by the screen's height in them.
    static float BannerHeightPixels(int heightPixels, float dpi);

private:
    friend class DesktopAdView;
    // The view's object in the current scene, made when missing.
    DesktopAdView* View();
    // Called by the view every frame while not paused.
    void Tick(float dt);
    void FinishVideo(bool rewarded);

    Ref<DesktopAdView> view_;
    AdServiceTexts texts_;
    bool initialised_ = false;
    bool videoLoaded_ = false;
    bool paused_ = false;
    float loadCountdown_ = -1;  // seconds until VideoAdsLoadSuccess, < 0: none pending
    float videoLeft_ = 0;       // seconds of the showing video still to go
};

}  // namespace eng
