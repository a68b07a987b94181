#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlGamepad.h"
#include "engine/backend/sdl/SdlKeys.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FramePolicy.h"
#include "engine/platform/HostPage.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Image.h"

namespace eng {
namespace {

// F11, or Alt with either Enter key.
bool IsFullscreenChord(SDL_Keycode key, Uint16 mod) {
    if (key == SDLK_F11) return true;
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

// SDL falls back to a driver that shows nothing when it cannot reach a display; a
// window there would run unseen for ever. Allowed only when that driver was named.
bool ReachesDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // "evdev" is SDL's dummy video driver with evdev input.
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    // The hint reads SDL_VIDEODRIVER too: a comma-separated list of drivers to try.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string list = asked ? std::string(",") + asked + "," : "";
    if (list.find("," + name + ",") != std::string::npos) return true;
    Log::Error(
        "velkaro: no display to open the window on (DISPLAY is unset or its server does "
        "not answer); run with --headless, or under xvfb-run");
    return false;
}

// Wayland's socket lives in XDG_RUNTIME_DIR: without it (and without WAYLAND_DISPLAY)
// SDL's Wayland driver cannot connect, and libwayland says so on standard error in its
// own words before our one line. Unless a driver was asked for, it is left out then.
void LeaveOutUnreachableWayland() {
#if defined(__EMSCRIPTEN__)
    return;  // the browser's canvas is the only driver there
#endif
    auto unset = [](const char* name) {
        const char* value = SDL_getenv(name);
        return !value || !*value;
    };
    if (!unset("WAYLAND_DISPLAY") || !unset("XDG_RUNTIME_DIR") || SDL_GetHint(SDL_HINT_VIDEODRIVER))
        return;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,kmsdrm", SDL_HINT_DEFAULT);
}

// Every display's usable area (the desktop less its panels), the primary one first.
std::vector<ScreenRect> UsableAreas() {
    std::vector<ScreenRect> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    if (areas.empty()) areas.push_back({0, 0, 540, 960});
    return areas;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    if (window_) TextInput::SetSink({});
    gamepads_.reset();
    if (window_) SDL_DestroyWindow(window_);
    // Subsystems are counted: the renderer's or the mixer's own stay up while in use.
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Compares the shape with 9:16 by cross-multiplying in 64 bits, free of rounding and overflow,
// then fills the tight side. 1920x1080: 30720 > 9720, so height 1080, width 607.5 rounded to 608,
// x 656, y 0. 540x1200: 8640 is not above 10800, so width 540, height 960, y 120. An empty area
// gives an empty rectangle.
PixelRect SdlPlatform::Letterbox(int width, int height) {
    PixelRect r;
    if (width <= 0 || height <= 0) return r;
    // Wider than 9:16: bars left and right; taller: bars above and below.
    if (int64_t(width) * 16 > int64_t(height) * 9) {
        r.height = height;
        r.width = std::max(1, int(std::lround(height * 9.0 / 16.0)));
    } else {
        r.width = width;
        r.height = std::max(1, int(std::lround(width * 16.0 / 9.0)));
    }
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    return r;
}

bool SdlPlatform::Open(const Config& config) {
    config_ = config;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    LeaveOutUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("velkaro: no display to open the window on (SDL: ") +
                   SDL_GetError() + "); run with --headless, or under xvfb-run");
        return false;
    }
    sdlStarted_ = true;
    if (!ReachesDisplay()) return false;

    const std::vector<ScreenRect> usable = UsableAreas();
    std::optional<ScreenRect> requested;
    if (config.sizeGiven) requested = ScreenRect{0, 0, config.width, config.height};
    std::optional<WindowPlace> remembered;
    if (config.store) remembered = WindowPlacement::Load(*config.store);
    const WindowPlace place = WindowPlacement::Choose(requested, remembered, usable);
    normalRect_ = place.rect;

    // A window that opens in fullscreen is made so: switched after it is shown, it may
    // keep its normal size where no window manager takes part. It still remembers the
    // normal place to come back to.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title, place.rect.x, place.rect.y, place.rect.width,
                               place.rect.height, flags);
    if (!window_) {
        Log::Error(std::string("SDL: cannot open the window (") + SDL_GetError() + ")");
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    // The window manager has framed the window once SDL has heard from it: then its
    // borders are known and the frame can be put fully on the screen.
    SDL_PumpEvents();
    // A size given on the command line is kept as it is.
    if (!place.fullscreen && !config.sizeGiven) SettleOnScreen();
    UpdateLayout();
    // Frames are not started faster than the display refreshes (nor than the cap).
    SDL_DisplayMode mode{};
    refreshRate_ = config.maxFramesPerSecond;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        refreshRate_ =
            refreshRate_ > 0 ? std::min(refreshRate_, mode.refresh_rate) : mode.refresh_rate;
    RememberPlace();
    // What the player has: a phone has no keyboard or mouse to speak of, any machine may
    // have a touch screen. The data directory may hold a gamecontrollerdb.txt.
    const std::string system = SDL_GetPlatform();
    KeyInput::SetKeyboardAndMouse(system != "Android" && system != "iOS");
    KeyInput::SetTouchScreen(SDL_GetNumTouchDevices() > 0);
    const PreferenceStore& store = config.store ? *config.store : PreferenceStore::Instance();
    gamepads_ = SdlGamepad::Open(std::filesystem::path(store.FilePath()).parent_path().string());
    // SDL starts text input with the video on desktops; it stays off until a field is edited,
    // so that no input method window comes up over the game.
    SDL_StopTextInput();
    TextInput::SetSink({[this](const TextInput::Area& area) { StartTextInput(area); },
                        [] {
                            SDL_StopTextInput();
                            page::BlurTextInput();
                        }});
    lastCounter_ = 0;
    return true;
}

void SdlPlatform::StartTextInput(const TextInput::Area& area) const {
    // Back from play-area pixels (origin bottom left) to window coordinates (top left).
    const float sx = windowWidth_ > 0 ? float(drawableWidth_) / float(windowWidth_) : 1.0f;
    const float sy = windowHeight_ > 0 ? float(drawableHeight_) / float(windowHeight_) : 1.0f;
    SDL_Rect rect;
    rect.x = int(std::lround((area.x + float(area_.x)) / sx));
    rect.y = int(std::lround((float(area_.height) - (area.y + area.height) + float(area_.y)) / sy));
    rect.w = std::max(1, int(std::lround(area.width / sx)));
    rect.h = std::max(1, int(std::lround(area.height / sy)));
    SDL_SetTextInputRect(&rect);
    // In the browser SDL's text input only lets the keys through to the page (SDL keeps
    // them from it otherwise); the text comes from the hidden input the page focuses.
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    page::FocusTextInput(float(rect.x), float(rect.y), float(rect.w), float(rect.h));
}

void SdlPlatform::HandleTextEvent(const SDL_Event& event, AppLifecycle& lifecycle) {
    // What the system hands over is checked before it is delivered, so that nothing a
    // replay could not hold is ever recorded.
    if (event.type == SDL_TEXTINPUT) {
        if (TextInput::IsValidText(event.text.text))
            Deliver(PlatformEvent::Typed(event.text.text), lifecycle);
    } else if (event.type == SDL_TEXTEDITING) {
        if (TextInput::IsValidText(event.edit.text))
            Deliver(PlatformEvent::Composing(event.edit.text, std::max(0, int(event.edit.start))),
                    lifecycle);
    }
}

void SdlPlatform::SetIcon(const Image& icon) {
    if (!window_ || icon.Empty()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::Warn(std::string("SDL: cannot make the window icon (") + SDL_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window_, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

WindowBorders SdlPlatform::Borders() const {
    WindowBorders b;
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
    return b;
}

void SdlPlatform::SettleOnScreen() {
    const WindowBorders borders = Borders();
    const ScreenRect inner = WindowPlacement::Settle(normalRect_, borders, UsableAreas());
    ScreenRect now;
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
    // SDL places the window's own area here (it allows for the borders itself).
    if (inner.width != now.width || inner.height != now.height)
        SDL_SetWindowSize(window_, inner.width, inner.height);
    if (inner.x != now.x || inner.y != now.y) SDL_SetWindowPosition(window_, inner.x, inner.y);
    normalBorders_ = borders;
}

void SdlPlatform::RememberPlace() {
    if (!window_) return;
    // Only the normal window's place is kept: a fullscreen, maximised or minimised
    // window leaves the place it will come back to alone.
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                   SDL_WINDOW_MINIMIZED))) {
        ScreenRect inner;
        SDL_GetWindowPosition(window_, &inner.x, &inner.y);
        SDL_GetWindowSize(window_, &inner.width, &inner.height);
        normalBorders_ = Borders();
        normalRect_ = WindowPlacement::Kept(inner, normalBorders_);
    }
    if (config_.store) WindowPlacement::Save(*config_.store, Place());
}

bool SdlPlatform::IsFullscreen() const {
    // The desktop flag includes the bit of plain SDL_WINDOW_FULLSCREEN, so the non-zero test holds
    // for either mode.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlPlatform::ToggleFullscreen() {
    if (!window_) return;
    const bool leaving = IsFullscreen();
    if (!leaving) RememberPlace();  // the normal place, before the screen covers it
    if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warn(std::string("SDL: cannot change fullscreen (") + SDL_GetError() + ")");
    if (leaving && !IsFullscreen()) {
        // Back where it was: the window system may still report the screen's size for a
        // while, and that is not the place to remember.
        SDL_SetWindowSize(window_, normalRect_.width, normalRect_.height);
        SDL_SetWindowPosition(window_, normalRect_.x + normalBorders_.left,
                              normalRect_.y + normalBorders_.top);
        SettleOnScreen();  // the borders may be known only now (opened in fullscreen)
    }
    UpdateLayout();
    RememberPlace();
}

void SdlPlatform::UpdateLayout(AppLifecycle& lifecycle) {
    UpdateLayout();
    Deliver(PlatformEvent::Screen(Screen::Width(), Screen::Height(), Screen::Dpi()), lifecycle);
}

void SdlPlatform::UpdateLayout() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GetWindowSizeInPixels(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    area_ = Letterbox(drawableWidth_, drawableHeight_);
    // A high-DPI window has more pixels per inch than the 160 of a plain desktop one.
    float pixelScale = windowWidth_ > 0 ? float(drawableWidth_) / float(windowWidth_) : 1.0f;
    // While the area is empty, Screen keeps its last size. A window 540 units wide over 1080
    // pixels gives a density of 320.
    if (area_.width > 0 && area_.height > 0)
        Screen::Set(area_.width, area_.height, 160.0f * pixelScale);
}

// Scales to drawable pixels, moves the origin to the play area's corner and flips y. With a
// 1000x960 window at scale 1 the area is 540x960 at x 230, so the point (240, 10) becomes (10,
// 950). Nothing is clamped: a point in the left bar gets a negative x.
void SdlPlatform::ToPlayArea(float windowX, float windowY, float& x, float& y) const {
    float sx = windowWidth_ > 0 ? float(drawableWidth_) / float(windowWidth_) : 1.0f;
    float sy = windowHeight_ > 0 ? float(drawableHeight_) / float(windowHeight_) : 1.0f;
    x = windowX * sx - float(area_.x);
    y = float(area_.height) - (windowY * sy - float(area_.y));
}

void SdlPlatform::PollEvents(AppLifecycle& lifecycle) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (IsInput(event))
            FramePolicy::NoteInput(double(SDL_GetPerformanceCounter()) /
                                   double(SDL_GetPerformanceFrequency()));
        HandleEvent(event, lifecycle);
    }
    background_ = lifecycle.InBackground();
}

bool SdlPlatform::IsInput(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

void SdlPlatform::HandleEvent(const SDL_Event& event, AppLifecycle& lifecycle) {
    using Kind = PlatformEvent::Kind;
    auto deliver = [&](const PlatformEvent& e) { Deliver(e, lifecycle); };
    if (gamepads_ && gamepads_->Handle(event, deliver)) return;
    SdlKeys::Handle(event, deliver);  // keys go on below too, for F11
    float x = 0, y = 0;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            deliver(PlatformEvent::Simple(Kind::Close));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            deliver(PlatformEvent::Simple(Kind::Background));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            deliver(PlatformEvent::Simple(Kind::Foreground));
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    deliver(PlatformEvent::Simple(Kind::Background));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    deliver(PlatformEvent::Simple(Kind::Foreground));
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateLayout(lifecycle);
                    RememberPlace();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    RememberPlace();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    deliver(PlatformEvent::Simple(Kind::Close));
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (IsFullscreenChord(event.key.keysym.sym, event.key.keysym.mod) && !event.key.repeat)
                ToggleFullscreen();
            // Escape is a key of its own (SdlKeys); Android's back key is only the back key.
            if (event.key.keysym.sym == SDLK_AC_BACK && !event.key.repeat)
                deliver(PlatformEvent::Simple(Kind::Back));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers are read as touches
            ToPlayArea(float(event.motion.x), float(event.motion.y), x, y);
            deliver(PlatformEvent::Pointer(Kind::PointerMove, x, y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            ToPlayArea(float(event.button.x), float(event.button.y), x, y);
            deliver(PlatformEvent::Pointer(
                event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, x, y));
            break;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
#if !defined(__EMSCRIPTEN__)  // the page's hidden input types in the browser
            if (TextInput::Active()) HandleTextEvent(event, lifecycle);
#endif
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            ToPlayArea(event.tfinger.x * float(windowWidth_),
                       event.tfinger.y * float(windowHeight_), x, y);
            Kind kind = event.type == SDL_FINGERDOWN     ? Kind::TouchDown
                        : event.type == SDL_FINGERMOTION ? Kind::TouchMove
                                                         : Kind::TouchUp;
            deliver(PlatformEvent::Touch(kind, int64_t(event.tfinger.fingerId), x, y));
            break;
        }
        default:
            break;
    }
}

void SdlPlatform::WaitForNextFrame() {
#if !defined(__EMSCRIPTEN__)  // the browser calls each frame itself, at its own pace
    if (lastCounter_ == 0) return;
    const double frequency = double(SDL_GetPerformanceFrequency());
    auto seconds = [&] { return double(SDL_GetPerformanceCounter()) / frequency; };
    const double start = double(lastCounter_) / frequency;
    // Never faster than the display; slower when the game's screen asks for less. Events
    // end a long wait at once, so the interface answers input without delay.
    const double display = refreshRate_ > 0 ? 1.0 / refreshRate_ : 0.0;
    const double wanted = FramePolicy::Interval(seconds(), background_);
    const double interval = std::max(display, wanted);
    for (;;) {
        const double left = start + interval - seconds();
        if (left <= 0) return;
        const int ms = std::max(1, int(left * 1000.0));
        if (wanted > display) {
            if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
        } else {
            SDL_Delay(Uint32(left * 1000.0));
            if (left < 0.001) return;
        }
    }
#endif
}

float SdlPlatform::NextFrameTime() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t now = SDL_GetPerformanceCounter();
    float dt =
        lastCounter_ == 0 ? 1.0f / 60.0f : float(double(now - lastCounter_) / double(frequency));
    lastCounter_ = now;
    if (config_.fixedFrameTime > 0.0f) return config_.fixedFrameTime;
    return std::clamp(dt, 1e-4f, Time::kMaxDeltaTime);
}

}  // namespace eng
