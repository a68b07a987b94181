#pragma once
// The SDL backend's window, events and clock.
//
// A portrait window (540x960 unless asked otherwise), resizable and high-DPI
// aware. The game is shown in the largest 9:16 area centred in the window's
// drawable pixels (the rest is letterbox); Screen holds that play area's size,
// and Input's positions are pixels within it, origin bottom left. F11 and
// Alt+Enter toggle desktop fullscreen.
//
// Placement (WindowPlacement): the first window fits the display's usable area;
// later runs open where the last one was (its size, position and fullscreen are
// kept in the preference store: the frame's corner, borders and title bar included,
// so that the window manager puts it back exactly there), unless a size is given or
// that place is now off every display; a window partly off the screens is moved
// fully onto the nearest one once its borders are known.
//
// A windowed run needs a display: when SDL can only reach its off-screen or dummy
// video driver (no DISPLAY, a dead X server), Open fails with one line, unless
// that driver was asked for by name in SDL_VIDEODRIVER (test runs without a display
// do that on purpose).
//
// Events: mouse motion and left button, and fingers (the touch list in the order
// the fingers went down, with their ids); the keys the game uses and the mouse wheel
// (SdlKeys.h); gamepads (SdlGamepad.h). Minimising or losing focus is going to
// the background, restoring or regaining focus is coming back, and closing the
// window goes to the background and then asks to quit.
//
// This header includes no SDL header, so code outside the backends can hold one.

#include <cstdint>
#include <memory>

#include "engine/input/TextInput.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/PixelRect.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

struct Image;
class PreferenceStore;
class SdlGamepad;

class SdlPlatform : public Platform {
public:
    struct Config {
        int width = 540;  // window size in screen coordinates, used when `sizeGiven`
        int height = 960;
        // The size was asked for (--window): it wins over the remembered and fitted ones.
        bool sizeGiven = false;
        // Where the window's place is remembered between runs; null: nowhere.
        PreferenceStore* store = nullptr;
        const char* title = "";  // the application names its window
        // A fixed frame time in seconds, or 0 for real time.
        float fixedFrameTime = 0.0f;
        // Frames are not started faster than this nor than the display's refresh rate
        // (0: the display's rate only). A window drawn without vsync is paced by it.
        // In the browser the page's animation frames pace it, and a wait would spin.
#if defined(__EMSCRIPTEN__)
        int maxFramesPerSecond = 0;
#else
        int maxFramesPerSecond = 60;
#endif
    };

    SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    // Initialises SDL's video and opens the window. False, with a log line, when
    // there is no display or the window cannot be made.
    bool Open(const Config& config);

    void PollEvents(AppLifecycle& lifecycle) override;
    // Sleeps until the next frame is due: one display refresh after the last frame began,
    // or the longer interval FramePolicy asks for (a menu, a pause, the background), which
    // any event cuts short. Waits in the system (SDL_WaitEventTimeout), never in a loop
    // that polls. Returns at once in the browser, whose own callback paces the frames.
    void WaitForNextFrame() override;
    float NextFrameTime() override;
    bool IsHeadless() const override {
        return false;
    }

    // The window, for the renderer. Null before Open.
    SDL_Window* Window() const {
        return window_;
    }
    // The whole drawable area and the play area within it, in drawable pixels.
    int DrawableWidth() const {
        return drawableWidth_;
    }
    int DrawableHeight() const {
        return drawableHeight_;
    }
    PixelRect PlayArea() const {
        return area_;
    }
    bool IsFullscreen() const;
    void ToggleFullscreen();
    // The window's icon, RGBA (the game's own art). Ignored before Open or when empty.
    void SetIcon(const Image& icon);
    // The window's normal (not fullscreen) place, as it is remembered.
    WindowPlace Place() const {
        return {normalRect_, IsFullscreen()};
    }

    // The largest 9:16 rectangle centred in a `width` x `height` area.
    static PixelRect Letterbox(int width, int height);

private:
    void HandleEvent(const SDL_Event& event, AppLifecycle& lifecycle);
    // A pointer, touch, key or game controller event (these keep frames at the display's
    // rate a moment).
    static bool IsInput(const SDL_Event& event);
    // Measures the window and sets Screen to its play area.
    void UpdateLayout();
    // The same, then delivers the new play-area size as an event (a resize while running).
    void UpdateLayout(AppLifecycle& lifecycle);
    // A window position (screen coordinates) in play-area pixels, origin bottom left.
    void ToPlayArea(float windowX, float windowY, float& x, float& y) const;
    // Typed text: SDL's text input on while a field is edited, its input method's window at
    // the field (an area in play-area pixels).
    void StartTextInput(const TextInput::Area& area) const;
    void HandleTextEvent(const SDL_Event& event, AppLifecycle& lifecycle);
    // Notes the window's normal place after a move or resize and keeps it in the store.
    void RememberPlace();
    // The borders the window manager reports now (none while it reports none).
    WindowBorders Borders() const;
    // Moves a shown normal window so that its frame lies fully on a display at its
    // kept place (normalRect_).
    void SettleOnScreen();

    SDL_Window* window_ = nullptr;
    bool sdlStarted_ = false;
    Config config_;
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    PixelRect area_;
    ScreenRect normalRect_;        // the frame's corner and the window's own size
    WindowBorders normalBorders_;  // the borders around the normal window
    uint64_t lastCounter_ = 0;
    std::unique_ptr<SdlGamepad> gamepads_;  // null when SDL has no game controllers
    int refreshRate_ = 60;                  // frames per second at most
    bool background_ = false;               // as of the last PollEvents
};

}  // namespace eng
