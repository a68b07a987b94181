/*
 * Works out the rectangle a window opens with and passes it to and from a preference store. Choose
 * joins the parts: a requested size goes to Centre, a remembered place goes through DisplayOf and
 * then KeepInside, and whatever is left falls to Fit, which itself ends in Centre. No state is
 * kept between calls, so a result depends on the arguments and, for Load, on the store.
 */
#include "engine/backend/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/PreferenceStore.h"

namespace eng {

ScreenRect WindowPlacement::Fit(ScreenRect usable) {
    // The tallest 9:16 window within 90 % of the height and the whole width.
    double height = std::floor(usable.height * kHeightShare);
    // A usable height of 1000 gives 900 x 506. If the area is only 450 wide, the width becomes 450
    // and the height follows as 800.
    double width = std::floor(height * 9.0 / 16.0);
    if (width > usable.width) {
        width = usable.width;
        height = std::floor(width * 16.0 / 9.0);
    }
    // The minimum may exceed a tiny area; Centre then pins the window to the area's top-left
    // corner.
    int w = std::max(90, int(width));
    int h = std::max(160, int(height));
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
    if (window.width <= 0 || window.height <= 0) return std::nullopt;
    for (size_t i = 0; i < usable.size(); ++i) {
        const ScreenRect& d = usable[i];
        // Only the top edge's y counts. The first area in list order that passes both tests wins.
        if (window.y < d.y || window.y >= d.y + d.height) continue;
        int left = std::max(window.x, d.x);
        int right = std::min(window.x + window.width, d.x + d.width);
        // A window narrower than kGrabbable must lie within the area over its full width. At x =
        // -700 and 760 wide, only 60 pixels reach a display starting at 0, so it does not count.
        if (right - left >= std::min(kGrabbable, window.width)) return i;
    }
    return std::nullopt;
}

ScreenRect WindowPlacement::KeepInside(ScreenRect window, ScreenRect usable) {
    ScreenRect r = window;
    // Shrinking comes first: it keeps the upper bounds of the clamps below from falling under the
    // lower ones, which std::clamp requires.
    r.width = std::min(r.width, usable.width);
    r.height = std::min(r.height, usable.height);
    r.x = std::clamp(r.x, usable.x, usable.x + usable.width - r.width);
    r.y = std::clamp(r.y, usable.y, usable.y + usable.height - r.height);
    return r;
}

WindowPlace WindowPlacement::Choose(std::optional<ScreenRect> requestedSize,
                                    std::optional<WindowPlace> remembered,
                                    const std::vector<ScreenRect>& usable) {
    const ScreenRect first = usable.empty() ? ScreenRect{0, 0, 540, 960} : usable.front();
    // Only the width and height of the request are used; its x and y are ignored.
    if (requestedSize) return {Centre(requestedSize->width, requestedSize->height, first), false};
    if (remembered) {
        if (std::optional<size_t> display = DisplayOf(remembered->rect, usable))
            return {KeepInside(remembered->rect, usable[*display]), remembered->fullscreen};
    }
    return {Fit(first), false};
}

std::optional<WindowPlace> WindowPlacement::Load(const PreferenceStore& store) {
    // The fullscreen key is not required: without it the place loads as windowed.
    for (const char* key : {kKeyX, kKeyY, kKeyWidth, kKeyHeight})
        if (!store.HasKey(key)) return std::nullopt;
    WindowPlace place;
    place.rect = {store.GetInt(kKeyX), store.GetInt(kKeyY), store.GetInt(kKeyWidth),
                  store.GetInt(kKeyHeight)};
    place.fullscreen = store.GetInt(kKeyFullscreen, 0) != 0;
    if (place.rect.width <= 0 || place.rect.height <= 0) return std::nullopt;
    return place;
}

void WindowPlacement::Save(PreferenceStore& store, const WindowPlace& place) {
    // Only real changes: an unchanged store is not written again at the end of the frame.
    auto set = [&store](const char* key, int value) {
        // The fallback differs from the value, so a read that falls back on it leads to a write.
        if (!store.HasKey(key) || store.GetInt(key, value + 1) != value) store.SetInt(key, value);
    };
    set(kKeyX, place.rect.x);
    set(kKeyY, place.rect.y);
    set(kKeyWidth, place.rect.width);
    set(kKeyHeight, place.rect.height);
    set(kKeyFullscreen, place.fullscreen ? 1 : 0);
}

}  // namespace eng
