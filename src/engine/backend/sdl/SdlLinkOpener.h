#pragma once
// The SDL backend's link opener: SDL_OpenURL, the desktop's browser. In a run without a
// window (SDL's video never started) the address is only logged.

namespace eng {

class SdlLinkOpener {
public:
    SdlLinkOpener() = delete;
    // Makes LinkOpener open addresses with SDL_OpenURL (SDL 2.0.14 and later).
    static void Install();
};

}  // namespace eng
