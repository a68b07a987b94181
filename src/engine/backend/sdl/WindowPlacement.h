#pragma once
// Where the desktop window opens, and how its place is remembered between runs.
//
// Pure functions over rectangles in the desktop's screen coordinates (SDL's: origin
// top left of the primary display, y down), so they are tested without a display.
// SdlPlatform asks SDL for the displays' usable areas (the desktop less its panels
// and docks) and hands them in.
//
// The rules, in order:
//   1. a size given on the command line wins: that size, centred on the first
//      display's usable area, its top-left corner kept on that area;
//   2. else a remembered place that still lies on some display is used, shrunk and
//      moved into that display's usable area where it sticks out (a smaller screen
//      since); a place off every display (a monitor unplugged) is not used;
//   3. else the window fits the first display: 9:16, at most 90 % of the usable
//      height and no wider than the usable width, centred.
// The remembered place lives in the preference store under the keys below; the
// game's own keys are never touched.
//
// Header without SDL; main thread only (the store is).

#include <optional>
#include <vector>

namespace eng {

class PreferenceStore;

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// A window's normal (not fullscreen) rectangle and whether it was fullscreen.
struct WindowPlace {
    ScreenRect rect;
    bool fullscreen = false;
    bool operator==(const WindowPlace&) const = default;
};

class WindowPlacement {
public:
    WindowPlacement() = delete;

    static constexpr const char* kKeyX = "WindowX";
    static constexpr const char* kKeyY = "WindowY";
    static constexpr const char* kKeyWidth = "WindowWidth";
    static constexpr const char* kKeyHeight = "WindowHeight";
    static constexpr const char* kKeyFullscreen = "WindowFullscreen";

    // The share of the usable height a first window takes at most.
    static constexpr double kHeightShare = 0.9;
    // A remembered window counts as on a display when at least this much of its top
    // edge (where the title bar is grabbed) lies within the display's usable area.
    static constexpr int kGrabbable = 64;

    // Rule 3: the 9:16 window for a usable area (at least 90 x 160).
    static ScreenRect Fit(ScreenRect usable);
    // A `width` x `height` window centred in `usable`, its top-left corner kept inside.
    static ScreenRect Centre(int width, int height, ScreenRect usable);
    // The display (an index into `usable`) whose area holds enough of the window's top
    // edge; none when the window is off every display.
    static std::optional<size_t> DisplayOf(ScreenRect window,
                                           const std::vector<ScreenRect>& usable);
    // `window` moved, and shrunk where it is larger, to lie within `usable`.
    static ScreenRect KeepInside(ScreenRect window, ScreenRect usable);

    // Rules 1 to 3. `usable` lists every display's usable area, the one the window
    // opens on first; it must not be empty.
    static WindowPlace Choose(std::optional<ScreenRect> requestedSize,
                              std::optional<WindowPlace> remembered,
                              const std::vector<ScreenRect>& usable);

    // The place the store remembers; none when a key is missing or the size is not
    // positive (a damaged or hand-edited file).
    static std::optional<WindowPlace> Load(const PreferenceStore& store);
    static void Save(PreferenceStore& store, const WindowPlace& place);
};

}  // namespace eng
