#include "engine/platform/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/prefs/PreferenceStore.h"

namespace eng {

ScreenRect WindowPlacement::Sane(ScreenRect rect) {
    const int limit = kCoordinateLimit;
    return {std::clamp(rect.x, -limit, limit), std::clamp(rect.y, -limit, limit),
            std::clamp(rect.width, 0, limit), std::clamp(rect.height, 0, limit)};
}

ScreenRect WindowPlacement::Fit(ScreenRect usable) {
    // The tallest 9:16 window within 90 % of the height and the whole width.
    double height = std::floor(usable.height * kHeightShare);
    double width = std::floor(height * 9.0 / 16.0);
    if (width > usable.width) {
        width = usable.width;
        height = std::floor(width * 16.0 / 9.0);
    }
    int w = std::max(kMinWidth, int(width));
    int h = std::max(kMinHeight, int(height));
    return Centre(w, h, usable);
}

ScreenRect WindowPlacement::Centre(int width, int height, ScreenRect usable) {
    ScreenRect r{usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2,
                 width, height};
    // A window larger than the area keeps its title bar and left edge on the screen.
    r.x = std::max(r.x, usable.x);
    r.y = std::max(r.y, usable.y);
    return r;
}

std::optional<size_t> WindowPlacement::DisplayOf(ScreenRect window,
                                                 const std::vector<ScreenRect>& usable) {
    window = Sane(window);
    if (window.width <= 0 || window.height <= 0) return std::nullopt;
    std::optional<size_t> best;
    int64_t bestArea = 0;
    for (size_t i = 0; i < usable.size(); ++i) {
        const ScreenRect d = Sane(usable[i]);
        const int64_t w =
            std::min(window.x + window.width, d.x + d.width) - std::max(window.x, d.x);
        const int64_t h =
            std::min(window.y + window.height, d.y + d.height) - std::max(window.y, d.y);
        if (w > 0 && h > 0 && w * h > bestArea) {
            best = i;
            bestArea = w * h;
        }
    }
    return best;
}

ScreenRect WindowPlacement::KeepInside(ScreenRect window, ScreenRect usable) {
    ScreenRect r = Sane(window);
    usable = Sane(usable);
    r.width = std::min(r.width, usable.width);
    r.height = std::min(r.height, usable.height);
    r.x = std::clamp(r.x, usable.x, usable.x + usable.width - r.width);
    r.y = std::clamp(r.y, usable.y, usable.y + usable.height - r.height);
    return r;
}

namespace {

// Borders as a window manager may report them: none below zero, none absurdly thick.
WindowBorders Plausible(WindowBorders b) {
    const int limit = 1024;
    return {std::clamp(b.top, 0, limit), std::clamp(b.left, 0, limit),
            std::clamp(b.bottom, 0, limit), std::clamp(b.right, 0, limit)};
}

}  // namespace

ScreenRect WindowPlacement::Kept(ScreenRect inner, WindowBorders borders) {
    const WindowBorders b = Plausible(borders);
    const ScreenRect r = Sane(inner);
    return Sane({r.x - b.left, r.y - b.top, r.width, r.height});
}

ScreenRect WindowPlacement::Settle(ScreenRect place, WindowBorders borders,
                                   const std::vector<ScreenRect>& usable) {
    const WindowBorders b = Plausible(borders);
    const ScreenRect p = Sane(place);
    ScreenRect frame{p.x, p.y, p.width + b.left + b.right, p.height + b.top + b.bottom};
    if (std::optional<size_t> display = DisplayOf(frame, usable))
        frame = KeepInside(frame, usable[*display]);
    return {frame.x + b.left, frame.y + b.top, std::max(1, frame.width - b.left - b.right),
            std::max(1, frame.height - b.top - b.bottom)};
}

WindowPlace WindowPlacement::Choose(std::optional<ScreenRect> requestedSize,
                                    std::optional<WindowPlace> remembered,
                                    const std::vector<ScreenRect>& usable) {
    const ScreenRect first = usable.empty() ? ScreenRect{0, 0, 540, 960} : usable.front();
    // The window system raises a smaller window to the least size once it is open: placed
    // at its smaller size, it would grow off the screen.
    auto atLeastLeast = [](ScreenRect r) {
        r = Sane(r);
        r.width = std::max(r.width, kMinWidth);
        r.height = std::max(r.height, kMinHeight);
        return r;
    };
    if (requestedSize) {
        const ScreenRect size = atLeastLeast(*requestedSize);
        return {Centre(size.width, size.height, first), false};
    }
    if (remembered) {
        const ScreenRect rect = atLeastLeast(remembered->rect);
        if (std::optional<size_t> display = DisplayOf(rect, usable))
            return {KeepInside(rect, usable[*display]), remembered->fullscreen};
    }
    return {Fit(first), false};
}

std::optional<WindowPlace> WindowPlacement::Load(const PreferenceStore& store) {
    for (const char* key : {kKeyX, kKeyY, kKeyWidth, kKeyHeight})
        if (!store.HasKey(key)) return std::nullopt;
    WindowPlace place;
    place.rect = Sane({store.GetInt(kKeyX), store.GetInt(kKeyY), store.GetInt(kKeyWidth),
                       store.GetInt(kKeyHeight)});
    place.fullscreen = store.GetInt(kKeyFullscreen, 0) != 0;
    if (place.rect.width <= 0 || place.rect.height <= 0) return std::nullopt;
    return place;
}

void WindowPlacement::Save(PreferenceStore& store, const WindowPlace& place) {
    // Only real changes: an unchanged store is not written again at the end of the frame.
    // A key holding anything else than the value (another number, a float with a
    // fraction) reads back as one of the two fallbacks at least, so it is set.
    auto set = [&store](const char* key, int value) {
        if (store.GetInt(key, 0) != value || store.GetInt(key, 1) != value)
            store.SetInt(key, value);
    };
    const ScreenRect r = Sane(place.rect);
    set(kKeyX, r.x);
    set(kKeyY, r.y);
    set(kKeyWidth, r.width);
    set(kKeyHeight, r.height);
    set(kKeyFullscreen, place.fullscreen ? 1 : 0);
}

}  // namespace eng
