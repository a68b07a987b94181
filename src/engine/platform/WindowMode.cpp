/*
 * Passes fullscreen queries and requests to the current game's installed window switch, or uses a
 * stored flag where the switch's function is empty.
 */
#include "engine/platform/WindowMode.h"

namespace eng {

void WindowMode::Install(Switch window) {
    S().window_ = std::move(window);
    S().headless_ = false;
}

bool WindowMode::IsFullscreen() {
    return S().window_.isFullscreen ? S().window_.isFullscreen() : S().headless_;
}

void WindowMode::SetFullscreen(bool on) {
    if (S().window_.setFullscreen)
        S().window_.setFullscreen(on);
    else
        S().headless_ = on;
}

}  // namespace eng
