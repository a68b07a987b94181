#pragma once
// Where the desktop window opens, and how its place is remembered between runs.
//
// Pure functions over rectangles in the desktop's screen coordinates (SDL's: origin
// top left of the primary display, y down), so they are tested without a display.
// SdlPlatform asks SDL for the displays' usable areas (the desktop less its panels
// and docks) and hands them in.
//
// The place kept is the frame's: the top-left corner of the window with the borders
// the window manager adds (title bar included), and the size of the window's own area.
// A window manager puts a new window's frame where it is asked to, so a window opened
// at the kept corner comes back exactly where it was; keeping the inner area's corner
// instead would move the window down by the title bar's height on every launch.
//
// The rules, in order:
//   1. a size given on the command line wins: that size, centred on the first
//      display's usable area, its top-left corner kept on that area;
//   2. else a remembered place that still touches some display is used, moved (and
//      shrunk where it is larger) fully onto the display that shows most of it; a
//      place off every display (a monitor unplugged) is not used;
//   3. else the window fits the first display: 9:16, at most 90 % of the usable
//      height and no wider than the usable width, centred.
// A size below the least window (kMinWidth x kMinHeight) counts as the least in rules 1
// and 2, as the window system makes it once the window is open.
// Once the window is shown and its borders are known, Settle moves it once more so
// that the whole frame lies on that display and its corner is the one chosen.
// Places read from the file or a replay are first brought within kCoordinateLimit, so
// that no sum of a corner and a size can overflow.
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

// What the window manager adds around a window's own area, in screen pixels.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const WindowBorders&) const = default;
};

// A window's normal (not fullscreen) place, its frame's corner and its own area's size,
// and whether it was fullscreen.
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
    // No screen coordinate or window size beyond this (X11's own coordinates are 16-bit).
    static constexpr int kCoordinateLimit = 32767;
    // The smallest window: every text of the interface stays readable at this size.
    static constexpr int kMinWidth = 338, kMinHeight = 600;

    // `rect` with its corner within +-kCoordinateLimit and its size within 0..kCoordinateLimit.
    static ScreenRect Sane(ScreenRect rect);
    // Rule 3: the 9:16 window for a usable area (at least kMinWidth x kMinHeight).
    static ScreenRect Fit(ScreenRect usable);
    // A `width` x `height` window centred in `usable`, its top-left corner kept inside.
    static ScreenRect Centre(int width, int height, ScreenRect usable);
    // The display (an index into `usable`) whose area shows the largest part of the
    // window; none when the window is off every display.
    static std::optional<size_t> DisplayOf(ScreenRect window,
                                           const std::vector<ScreenRect>& usable);
    // `window` moved, and shrunk where it is larger, to lie within `usable`.
    static ScreenRect KeepInside(ScreenRect window, ScreenRect usable);

    // The place kept for a shown window whose own area is `inner`: its frame's corner.
    static ScreenRect Kept(ScreenRect inner, WindowBorders borders);
    // Where a shown window's own area belongs, in screen coordinates: the frame of
    // `place` (a frame's corner and an own area's size, as kept) with `borders`, moved,
    // and shrunk where larger, fully onto the display that shows most of it.
    static ScreenRect Settle(ScreenRect place, WindowBorders borders,
                             const std::vector<ScreenRect>& usable);

    // Rules 1 to 3. `usable` lists every display's usable area, the one the window
    // opens on first; it must not be empty.
    static WindowPlace Choose(std::optional<ScreenRect> requestedSize,
                              std::optional<WindowPlace> remembered,
                              const std::vector<ScreenRect>& usable);

    // The place the store remembers, brought within the limits (Sane); none when a key
    // is missing or the size is not positive (a damaged or hand-edited file).
    static std::optional<WindowPlace> Load(const PreferenceStore& store);
    // Keeps `place` (within the limits) under the keys; unchanged keys are not set again.
    static void Save(PreferenceStore& store, const WindowPlace& place);
};

}  // namespace eng
