/*
 * Keeps one advertising service for the current game and turns its outcomes into messages posted
 * to a named object in the scene. A request such as showing a video goes to the service, and the
 * answer comes back through Report and PostCallback, which look the receiver up when the message
 * runs. The desktop service draws its own screens through a view object, and that view's Update
 * calls Tick, which drives loading and playback. Callers must register a receiver before
 * Initialise, since a report without one is dropped, and a video plays only after loading has
 * finished. Timers and texts live in the service, so they outlast a scene; the screens do not.
 */
#include "engine/platform/AdService.h"
#include "engine/core/Context.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace eng {

// ---- The current service ----

namespace {

// The flag is needed beside the pointer because null has two meanings: nothing chosen yet, or a
// deliberate choice of no service.
struct CurrentService {
    std::unique_ptr<AdService> service;
    bool chosen = false;  // false: the stand-in is made on first use
};

// The current game's service.
CurrentService& Slot() {
    return Context::Current().Get<CurrentService>();
}

}  // namespace

AdService* AdService::Current() {
    CurrentService& slot = Slot();
    if (!slot.chosen) {
        slot.service = std::make_unique<DesktopAdService>();
        slot.chosen = true;
    }
    return slot.service.get();
}

void AdService::SetCurrent(std::unique_ptr<AdService> service) {
    CurrentService& slot = Slot();
    slot.service = std::move(service);
    slot.chosen = true;
}

void AdService::ResetToDefault() {
    CurrentService& slot = Slot();
    // The old service is destroyed here, while its replacement waits for the next Current().
    slot.service.reset();
    slot.chosen = false;
}

void AdService::RegisterReceiver(const std::string& objectName) {
    // Only the name is kept. The object is searched for at delivery, so it may be created after
    // this call or be replaced by another of the same name.
    receiverName_ = objectName;
    Log::Write(std::string("AdService (") + Name() + "): callbacks go to " + objectName);
}

// Delivery is deferred, so the lambda holds its own copies of both strings; references to the
// caller's arguments could be dead by the time it runs.
void AdService::PostCallback(const std::string& receiverName, const std::string& method) {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Write("AdService: no scene to deliver " + method + " to");
        return;
    }
    // The message runs in the scene that queued it, so the pointer is good when it runs.
    scene->Post([scene, receiverName, method] {
        Object* receiver = scene->Find(receiverName);
        if (!receiver) {
            Log::Write("AdService: no object named " + receiverName + " for " + method);
            return;
        }
        AdReceiver* component = receiver->Get<AdReceiver>();
        if (!component) {
            Log::Write("AdService: " + receiverName + " has no receiver for " + method);
            return;
        }
        // The result is ignored: a receiver that does not know the method leaves no log line here.
        component->Receive(method);
    });
}

void AdService::Report(const std::string& method) const {
    if (receiverName_.empty()) {
        Log::Write(std::string("AdService (") + Name() + "): no receiver registered; " + method +
                   " is dropped");
        return;
    }
    PostCallback(receiverName_, method);
}

// ---- A service without fill ----

void NoFillAdService::Initialise() {
    Log::Write("AdService (no fill): initialised; no advertisement is available");
    // Goes through Report, so the receiver has to be registered before this call for the game to
    // hear that no video will come.
    Report("DisableADButton");
}

void NoFillAdService::ShowBanner() {
    Log::Write("AdService (no fill): no banner to show");
}

void NoFillAdService::ShowRewardedVideo() {
    Log::Write("AdService (no fill): no video to show");
    // Each request is answered with the same message, and VideoAdsCallBack is not sent, so no
    // reward can follow.
    Report("DisableADButton");
}

void NoFillAdService::ShowMoreGames() {
    Log::Write("AdService (no fill): no page to show");
}

// ---- The desktop stand-in ----

// The stand-in's screens, on their own canvas above the game's, and its clock: the view's
// per-frame step drives the service's timers.
class DesktopAdView : public Component {
public:
    DesktopAdService* service = nullptr;  // cleared by the service when it goes first
    Ref<Object> banner;
    Ref<UiRect> bannerTag;
    Ref<Text> bannerTagText;
    Ref<UiRect> bannerBadge;
    Ref<Text> bannerBadgeText;
    Ref<Text> bannerTitle;
    Ref<Text> bannerText;
    Ref<Object> video;
    Ref<Object> moreGames;
    Ref<Text> countdown;
    Ref<Text> videoTitle;
    Ref<Text> videoSubtitle;
    Ref<Text> videoHint;
    Ref<Text> videoClose;
    Ref<Text> moreGamesTitle;
    Ref<Text> moreGamesBody;
    Ref<Text> moreGamesClose;
    Ref<UiRect> progressFill;
    // The banner line's last fit: for this target size and room it got `fitted`, measured
    // `width` wide. Kept so that the fit is redone only when something changed.
    struct BannerFit {
        // No real target is negative (LayOutBanner asks for 18 or more), so a fresh record cannot
        // match and the first fit measures the text.
        float target = -1;
        float room = -1;
        float fitted = 0;
        float width = -1;
    } bannerFit;

protected:
    void Update() override {
        // This is what moves the service's time forward: without a live view, loading and playback
        // stand still.
        if (service) service->Tick(Time::DeltaTime());
    }
};

namespace {

constexpr Color kInk{0.93f, 0.95f, 1.0f, 1};
constexpr Color kMutedInk{0.62f, 0.68f, 0.82f, 1};
constexpr Color kSoftInk{0.78f, 0.84f, 0.98f, 1};
constexpr Color kAccent{1.0f, 0.78f, 0.22f, 1};
constexpr Color kGold{1.0f, 0.8f, 0.32f, 1};

// Everything built below starts here, which is why the builders use Get<UiRect>() on these objects
// without testing for null.
Object* Rect(Object* parent, const char* name) {
    Object* o = parent->GetScene().CreateObject(name, parent);
    o->AddComponent<UiRect>();
    return o;
}

Text* Label(Object* parent, const char* name, const std::string& text, float size, Color color) {
    Object* o = Rect(parent, name);
    Text* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    return t;
}

UiImage* Fill(Object* o, Color top, Color bottom, float radius) {
    UiImage* image = o->AddComponent<UiImage>();
    image->color = top;
    image->gradient = true;
    image->gradientBottom = bottom;
    image->cornerRadius = radius;
    return image;
}

// A button with a caption; `label` gets the caption's text, to be changed later.
Button* PillButton(Object* parent, const char* name, const std::string& caption,
                   const Ref<DesktopAdView>& view, void (DesktopAdService::*action)(),
                   Ref<Text>& label) {
    Object* o = Rect(parent, name);
    UiImage* image = Fill(o, {0.32f, 0.36f, 0.52f, 1}, {0.2f, 0.23f, 0.36f, 1}, 60);
    image->borderColor = {1, 1, 1, 0.25f};
    image->borderWidth = 3;
    Button* button = o->AddComponent<Button>();
    // Both the view and its service are tested at click time, so a click that arrives after the
    // service has gone does nothing.
    button->onClick = [view, action] {
        if (view && view->service) (view->service->*action)();
    };
    Text* text = Label(o, "Text", caption, 46, kInk);
    text->GetObject().Get<UiRect>()->Stretch();
    label = text;
    return button;
}

// The house banner: the game's own, in its menu's colours (deep space, a gold edge, the
// title in gold), where a phone shows a network's advertisement.
void BuildBanner(Object* root, DesktopAdView& view, const AdServiceTexts& texts) {
    Object* banner = Rect(root, "AdBanner");
    auto* rect = banner->Get<UiRect>();
    // Both vertical anchors and the pivot sit at the top edge, so the band spans the full width
    // and a larger sizeDelta.y grows it downwards. The height of 90 is a starting value that
    // LayOutBanner replaces.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 90};
    UiImage* image = Fill(banner, {0.11f, 0.14f, 0.33f, 0.98f}, {0.02f, 0.025f, 0.08f, 0.98f}, 0);
    image->shadowColor = {0, 0, 0, 0.55f};
    image->shadowOffset = {0, -6};
    image->shadowBlur = 14;
    image->highlightColor = {0.48f, 0.62f, 1.0f, 0.35f};

    Object* edge = Rect(banner, "AdBannerEdge");
    // Anchored to the bottom edge of the band, so the strip stays there, four units thick, when
    // the band's height changes.
    edge->Get<UiRect>()->Stretch({0, 0}, {1, 0}, 0, 0, 0, -4);
    Fill(edge, {1.0f, 0.85f, 0.4f, 1}, {0.93f, 0.5f, 0.14f, 1}, 0)->raycastTarget = false;

    Object* badge = Rect(banner, "AdBannerBadge");
    UiImage* disc = Fill(badge, {0.33f, 0.46f, 0.95f, 1}, {0.12f, 0.14f, 0.42f, 1}, 999);
    disc->borderColor = kGold;
    disc->borderWidth = 3;
    Text* mark = Label(badge, "Text", "V", 40, kInk);
    mark->GetObject().Get<UiRect>()->Stretch();
    mark->shadowColor = {0, 0.02f, 0.1f, 0.8f};

    Text* title = Label(banner, "AdBannerTitle", texts.bannerTitle, 36, kGold);
    title->horizontal = HorizontalAlign::Left;
    title->wrap = false;
    title->shadowColor = {0, 0.02f, 0.08f, 0.75f};

    Text* line = Label(banner, "AdBannerText", texts.bannerLine, 30, kSoftInk);
    line->horizontal = HorizontalAlign::Left;
    // The line has to stay on one row: FitBannerLine shrinks the font to fit the width and
    // measures the text unwrapped.
    line->wrap = false;

    // Still a place for advertisements: it says so, quietly.
    Object* tag = Rect(banner, "AdBannerTag");
    UiImage* pill = Fill(tag, {1, 1, 1, 0.14f}, {1, 1, 1, 0.06f}, 8);
    pill->borderColor = {1, 1, 1, 0.3f};
    pill->borderWidth = 2;
    Text* ad = Label(tag, "Text", "AD", 20, kMutedInk);
    ad->GetObject().Get<UiRect>()->Stretch();

    banner->SetActive(false);
    view.banner = banner;
    view.bannerTag = tag->Get<UiRect>();
    view.bannerTagText = ad;
    view.bannerBadge = badge->Get<UiRect>();
    view.bannerBadgeText = mark;
    view.bannerTitle = title;
    view.bannerText = line;
}

void BuildVideo(Object* root, DesktopAdView& view, const AdServiceTexts& texts) {
    Object* video = Rect(root, "AdVideo");
    video->Get<UiRect>()->Stretch();
    Fill(video, {0.05f, 0.06f, 0.14f, 1}, {0.01f, 0.01f, 0.04f, 1}, 0);

    Text* title = Label(video, "AdVideoTitle", texts.videoTitle, 76, kInk);
    title->GetObject().Get<UiRect>()->Place({0.5f, 1}, {0, -300}, {960, 120});
    Text* sub = Label(video, "AdVideoSubtitle", texts.videoSubtitle, 40, kMutedInk);
    sub->GetObject().Get<UiRect>()->Place({0.5f, 1}, {0, -400}, {960, 80});

    Object* dial = Rect(video, "AdVideoDial");
    dial->Get<UiRect>()->Place({0.5f, 0.5f}, {0, 60}, {420, 420});
    UiImage* ring = Fill(dial, {0.16f, 0.2f, 0.4f, 1}, {0.08f, 0.1f, 0.24f, 1}, 210);
    ring->borderColor = kAccent;
    ring->borderWidth = 10;
    ring->shadowColor = {0.4f, 0.6f, 1, 0.35f};
    ring->shadowOffset = {0, 0};
    ring->shadowBlur = 60;
    // A starting caption; the Tick(0) in ShowRewardedVideo writes the real count before the first
    // frame of playback.
    Text* countdown = Label(dial, "AdVideoCountdown", "5", 200, kInk);
    countdown->GetObject().Get<UiRect>()->Stretch();

    Text* hint = Label(video, "AdVideoHint", texts.videoHint, 44, kInk);
    hint->GetObject().Get<UiRect>()->Place({0.5f, 0.5f}, {0, -260}, {960, 140});

    Object* track = Rect(video, "AdVideoProgress");
    track->Get<UiRect>()->Place({0.5f, 0}, {0, 360}, {860, 28});
    Fill(track, {1, 1, 1, 0.12f}, {1, 1, 1, 0.08f}, 14);
    Object* fill = Rect(track, "AdVideoProgressFill");
    auto* fillRect = fill->Get<UiRect>();
    fillRect->Stretch();
    // Starts with no width. Tick moves anchorMax.x from 0 to 1, so the bar is a fraction of the
    // track whatever the track's size.
    fillRect->anchorMax = {0, 1};
    Fill(fill, {1.0f, 0.85f, 0.35f, 1}, {1.0f, 0.62f, 0.15f, 1}, 14);

    Button* close = PillButton(video, "AdVideoClose", texts.close, Ref<DesktopAdView>(&view),
                               &DesktopAdService::CloseVideo, view.videoClose);
    // Anchor and pivot are both the top right corner, so the offset places the button 40 units in
    // from the right and 60 down.
    close->GetObject().Get<UiRect>()->Place({1, 1}, {-40, -60}, {260, 110}, {1, 1});

    // Must start hidden, because IsVideoShown reads this flag. A screen left active would have
    // Tick count down from zero and report a reward at once.
    video->SetActive(false);
    view.video = video;
    view.countdown = countdown;
    view.videoTitle = title;
    view.videoSubtitle = sub;
    view.videoHint = hint;
    view.progressFill = fillRect;
}

void BuildMoreGames(Object* root, DesktopAdView& view, const AdServiceTexts& texts) {
    Object* page = Rect(root, "AdMoreGames");
    page->Get<UiRect>()->Stretch();
    Fill(page, {0.07f, 0.09f, 0.2f, 1}, {0.02f, 0.02f, 0.07f, 1}, 0);

    Text* title = Label(page, "AdMoreGamesTitle", texts.moreGamesTitle, 84, kInk);
    title->GetObject().Get<UiRect>()->Place({0.5f, 1}, {0, -320}, {960, 140});

    Object* card = Rect(page, "AdMoreGamesCard");
    card->Get<UiRect>()->Place({0.5f, 0.5f}, {0, 60}, {900, 620});
    UiImage* cardImage = Fill(card, {0.2f, 0.24f, 0.44f, 1}, {0.12f, 0.14f, 0.3f, 1}, 48);
    cardImage->borderColor = {1, 1, 1, 0.18f};
    cardImage->borderWidth = 3;
    cardImage->shadowColor = {0, 0, 0, 0.5f};
    Text* body = Label(card, "AdMoreGamesText", texts.moreGamesBody, 46, kInk);
    body->GetObject().Get<UiRect>()->Stretch({0, 0}, {1, 1}, 60, 60, 60, 60);

    Button* close = PillButton(page, "AdMoreGamesClose", texts.close, Ref<DesktopAdView>(&view),
                               &DesktopAdService::CloseMoreGames, view.moreGamesClose);
    close->GetObject().Get<UiRect>()->Place({0.5f, 0}, {0, 300}, {420, 130});

    page->SetActive(false);
    view.moreGames = page;
    view.moreGamesTitle = title;
    view.moreGamesBody = body;
}

// The banner's line as large as `target` allows and never wider than `room` (canvas units).
// The painter rounds sizes to whole pixels, so one proportional cut can round back up and
// overflow by a few pixels: it cuts again until the line fits.
void FitBannerLine(Text& text, float target, float room, DesktopAdView::BannerFit& fit) {
    // Called on each tick, so an unchanged target and room reuse the earlier size at the cost of
    // one measurement instead of the whole loop.
    if (fit.target == target && fit.room == room) {
        text.fontSize = fit.fitted;
        // The same measure as last time (a new measurer, say, would change it): still fits.
        if (text.PreferredSize(0).x == fit.width) return;
    }
    text.fontSize = target;
    float width = text.PreferredSize(0).x;
    // Each cut scales by room / width, but by at least 3 percent so that rounding cannot stall it.
    // At size 30 with room 400, a width of 500 gives 24, while a width of 402 gives 29.1 rather
    // than 29.85. Cutting ends at size 16 or after eight rounds even if the line is still wider,
    // and a room of zero or less drops straight to 16.
    for (int i = 0; i < 8 && width > room && text.fontSize > 16.0f; ++i) {
        text.fontSize = std::max(16.0f, text.fontSize * std::min(room / width, 0.97f));
        width = text.PreferredSize(0).x;
    }
    fit = {target, room, text.fontSize, width};
}

// The band follows the screen: 90, 50 or 32 density units, in canvas units, and its
// contents grow with it: the badge, the title, the line (as large as the room left
// allows) and the small tag at the right.
void LayOutBanner(DesktopAdView& view) {
    auto* rect = view.banner->Get<UiRect>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    // Dividing by the canvas scale turns pixels into canvas units. A screen 1920 pixels high at
    // 480 dpi has density 3 and 640 units of height, so the band is 50 units or 150 pixels; at a
    // canvas scale of 1.5 that becomes 100.
    float band =
        DesktopAdService::BannerHeightPixels(Screen::Height(), Screen::Dpi()) / canvas->Scale();
    rect->sizeDelta.y = band;
    constexpr float kMargin = 20;
    // The running left edge. Pieces are placed from both ends inwards and the line comes last,
    // because its room is what the others leave. With a band of 100 the badge is 66 wide, so the
    // title starts at 20 + 66 + 16 = 102.
    float left = kMargin;
    if (view.bannerBadge) {
        const float badge = std::clamp(band * 0.66f, 28.0f, 72.0f);
        view.bannerBadge->Place({0, 0.5f}, {left, 0}, {badge, badge}, {0, 0.5f});
        if (view.bannerBadgeText) view.bannerBadgeText->fontSize = badge * 0.58f;
        left += badge + 16;
    }
    float right = kMargin;
    if (view.bannerTag) {
        const float tag = std::clamp(band * 0.34f, 18.0f, 40.0f);
        // The tag is 1.7 times as wide as it is high: a band of 100 gives 34 by 57.8, and the line
        // must then end 93.8 units from the right edge.
        view.bannerTag->Place({1, 0.5f}, {-right, 0}, {tag * 1.7f, tag}, {1, 0.5f});
        if (view.bannerTagText) view.bannerTagText->fontSize = tag * 0.6f;
        right += tag * 1.7f + 16;
    }
    if (Text* title = view.bannerTitle.get()) {
        title->fontSize = std::clamp(band * 0.38f, 22.0f, 54.0f);
        // Capitals are wide: without the painter's measure (a run that draws only at
        // its end) the plain estimate would be short and the line would overlap.
        const float capitals = 0.68f * title->fontSize * float(title->text.size());
        // The larger of the two widths wins. Thirteen characters at size 38 are estimated at about
        // 336 units, so the title gets at least 338 even when the measure reports less.
        const float width = std::max(title->PreferredSize(0).x, capitals) + 2;
        if (auto* titleRect = title->GetObject().Get<UiRect>())
            titleRect->Place({0, 0.5f}, {left, 0}, {width, band}, {0, 0.5f});
        left += width + 18;
    }
    if (Text* text = view.bannerText.get()) {
        if (auto* textRect = text->GetObject().Get<UiRect>())
            textRect->Stretch({0, 0}, {1, 1}, left, 0, right, 0);
        // The room passed here equals the width set by the insets just above, since the banner is
        // as wide as the canvas.
        FitBannerLine(*text, std::clamp(band * 0.28f, 18.0f, 40.0f),
                      canvas->Size().x - left - right, view.bannerFit);
    }
}

// The texts into the screens as they are now.
void ApplyTexts(DesktopAdView& view, const AdServiceTexts& texts) {
    // Labels whose reference is empty are skipped, so this also works on a view that is partly
    // gone.
    auto set = [](const Ref<Text>& label, const std::string& text) {
        if (label) label->text = text;
    };
    set(view.bannerTitle, texts.bannerTitle);
    set(view.bannerText, texts.bannerLine);
    set(view.videoTitle, texts.videoTitle);
    set(view.videoSubtitle, texts.videoSubtitle);
    set(view.videoHint, texts.videoHint);
    set(view.videoClose, texts.close);
    set(view.moreGamesTitle, texts.moreGamesTitle);
    set(view.moreGamesBody, texts.moreGamesBody);
    set(view.moreGamesClose, texts.close);
    view.bannerFit = {};  // a new line is fitted anew
}

// Rounds up, so 4.2 seconds reads "5" and 0.1 still reads "1"; "0" appears only when no time is
// left. Negative input counts as zero.
std::string WholeSeconds(float left) {
    return std::to_string(int(std::ceil(std::max(left, 0.0f))));
}

}  // namespace

DesktopAdService::DesktopAdService() = default;

DesktopAdService::~DesktopAdService() {
    if (DesktopAdView* view = view_.get()) {
        // Cleared before Destroy, so an Update or a click that still reaches the view finds null
        // instead of a dead service.
        view->service = nullptr;
        Destroy(&view->GetObject());
    }
}

DesktopAdView* DesktopAdService::View() {
    Scene* scene = Scene::Current();
    // A view is reused only in the current scene and while it is not being destroyed. Otherwise a
    // new one is built with all its screens hidden, so a banner shown in an earlier scene must be
    // asked for again.
    if (view_ && scene == &view_->GetScene() && !view_->GetObject().IsDestroying())
        return view_.get();
    if (!scene) return nullptr;
    Object* root = scene->CreateObject("AdServiceStandIn");
    root->AddComponent<Canvas>()->sortOrder = 1000;
    DesktopAdView* view = root->AddComponent<DesktopAdView>();
    view->service = this;
    // The builders read the stored texts, so texts set before any view existed appear here too.
    BuildBanner(root, *view, texts_);
    BuildVideo(root, *view, texts_);
    BuildMoreGames(root, *view, texts_);
    view_ = view;
    return view;
}

float DesktopAdService::BannerHeightPixels(int heightPixels, float dpi) {
    float density = dpi / 160.0f;
    // A screen that reports no usable dpi is treated as density 1, which also avoids dividing by
    // zero below.
    if (density <= 0) density = 1;
    float h = float(heightPixels) / density;
    // The limits belong to the smaller band: exactly 720 gives 50 and exactly 400 gives 32. For
    // example, 2400 pixels at 400 dpi is 960 units, so the band is 90 units, or 225 pixels.
    float band = h > 720 ? 90.0f : h > 400 ? 50.0f : 32.0f;
    return density * band;
}

void DesktopAdService::Initialise() {
    initialised_ = true;
    Log::Write("AdService (desktop stand-in): initialised; loading a rewarded video");
    // Calling again before the video has loaded restarts the full wait; once it has loaded, no
    // second load or success report follows.
    if (!videoLoaded_) loadCountdown_ = kLoadSeconds;
    // Made now although nothing is shown yet, because the view's Update is what runs the load
    // countdown.
    View();
}

void DesktopAdService::ShowBanner() {
    DesktopAdView* view = View();
    if (!view) return;
    Log::Write("AdService (desktop stand-in): banner shown");
    view->banner->SetActive(true);
    // Lays the banner out at once, with no time passing, so its first frame already has the right
    // size.
    Tick(0);
}

void DesktopAdService::ShowRewardedVideo() {
    if (IsVideoShown()) {
        Log::Write("AdService (desktop stand-in): a video is showing already");
        return;
    }
    // A refused request is only logged. The receiver gets no message, so the game must wait for
    // VideoAdsLoadSuccess before asking.
    if (!initialised_ || !videoLoaded_) {
        Log::Write("AdService (desktop stand-in): no video is loaded yet");
        return;
    }
    DesktopAdView* view = View();
    if (!view) return;
    Log::Write("AdService (desktop stand-in): rewarded video started");
    // Used up at the start, not at the end: closing the video early does not give it back.
    videoLoaded_ = false;
    videoLeft_ = kVideoSeconds;
    view->video->SetActive(true);
    // Resets the number to 5 and the bar to empty; both would otherwise still show the end of the
    // previous video.
    Tick(0);
}

void DesktopAdService::ShowMoreGames() {
    DesktopAdView* view = View();
    if (!view) return;
    Log::Write("AdService (desktop stand-in): more-games page shown");
    view->moreGames->SetActive(true);
}

void DesktopAdService::SetTexts(const AdServiceTexts& texts) {
    texts_ = texts;
    if (DesktopAdView* view = view_.get()) {
        ApplyTexts(*view, texts_);
        // Runs after the new texts are in, since the title's width decides where the line starts
        // and how much room it has.
        if (view->banner) LayOutBanner(*view);
    }
}

void DesktopAdService::OnPause() {
    paused_ = true;
    Log::Write("AdService (desktop stand-in): application paused");
}

void DesktopAdService::OnResume() {
    paused_ = false;
    Log::Write("AdService (desktop stand-in): application resumed");
}

bool DesktopAdService::IsBannerShown() const {
    // The view is tested first because it disappears with its scene; the answer is then false, not
    // an error.
    return view_ && view_->banner && view_->banner->ActiveSelf();
}

bool DesktopAdService::IsVideoShown() const {
    return view_ && view_->video && view_->video->ActiveSelf();
}

bool DesktopAdService::IsMoreGamesShown() const {
    return view_ && view_->moreGames && view_->moreGames->ActiveSelf();
}

float DesktopAdService::VideoSecondsLeft() const {
    return IsVideoShown() ? videoLeft_ : 0.0f;
}

void DesktopAdService::CloseVideo() {
    // The guard makes a second close harmless: FinishVideo would otherwise report again and
    // restart the load countdown.
    if (IsVideoShown()) FinishVideo(false);
}

void DesktopAdService::CloseMoreGames() {
    if (!IsMoreGamesShown()) return;
    view_->moreGames->SetActive(false);
    Log::Write("AdService (desktop stand-in): more-games page closed");
}

bool DesktopAdService::TakeBackKey() {
    if (IsVideoShown()) {
        CloseVideo();
        return true;
    }
    if (IsMoreGamesShown()) {
        CloseMoreGames();
        return true;
    }
    // A banner alone does not take the key, because it does not cover the game.
    return false;
}

void DesktopAdService::Tick(float dt) {
    DesktopAdView* view = view_.get();
    // Done before the pause test and on each tick, so the band follows a change of window size or
    // dpi even while the timers are stopped.
    if (view && view->banner) LayOutBanner(*view);
    // The video and its loading stand still while the application is in the background.
    if (paused_) return;
    if (loadCountdown_ >= 0) {
        loadCountdown_ -= dt;
        if (loadCountdown_ <= 0) {
            // Back to "none pending", so one countdown gives one success report; left at or below
            // zero but above -1, it could be mistaken for a running one.
            loadCountdown_ = -1;
            videoLoaded_ = true;
            Log::Write("AdService (desktop stand-in): rewarded video loaded");
            Report("VideoAdsLoadSuccess");
        }
    }
    if (IsVideoShown()) {
        videoLeft_ -= dt;
        if (videoLeft_ <= 0) {
            FinishVideo(true);
            return;
        }
        // The view needs no test of its own here: IsVideoShown has just confirmed that it exists.
        if (view->countdown) view->countdown->text = WholeSeconds(videoLeft_);
        // The share already watched: with 2 of 5 seconds left it is 0.6, which fills 516 of the
        // track's 860 units.
        if (view->progressFill)
            view->progressFill->anchorMax.x = std::clamp(1 - videoLeft_ / kVideoSeconds, 0.f, 1.f);
    }
}

// The common end of both ways out. A full view posts VideoAdsCallBack and then DisableADButton; an
// early close posts only the second. In either case VideoAdsLoadSuccess follows once the new
// countdown has run.
void DesktopAdService::FinishVideo(bool rewarded) {
    if (view_ && view_->video) view_->video->SetActive(false);
    videoLeft_ = 0;
    if (rewarded) {
        Log::Write("AdService (desktop stand-in): video watched to the end; reward");
        Report("VideoAdsCallBack");
    } else {
        Log::Write("AdService (desktop stand-in): video closed early; no reward");
    }
    // The video is used up: the button waits for the next one to load.
    Report("DisableADButton");
    // Tick handles loading before playback, so a countdown started here loses no time in the tick
    // that ended the video.
    loadCountdown_ = kLoadSeconds;
}

}  // namespace eng
