#include "engine/platform/WindowMode.h"

namespace eng {

void WindowMode::Install(Switch window) {
    window_ = std::move(window);
    headless_ = false;
}

bool WindowMode::IsFullscreen() {
    return window_.isFullscreen ? window_.isFullscreen() : headless_;
}

void WindowMode::SetFullscreen(bool on) {
    if (window_.setFullscreen)
        window_.setFullscreen(on);
    else
        headless_ = on;
}

}  // namespace eng
