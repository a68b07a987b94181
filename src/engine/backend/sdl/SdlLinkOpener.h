#pragma once
// The SDL backend's link opener: the desktop's browser.
//
// On Linux and the BSDs the address goes to `xdg-open` as its one argument (started
// directly, never through a shell, so nothing in an address is run as a command);
// its exit status tells whether it opened. Its input is empty and its output (and the
// browser's, when it starts one) goes to the log file, or nowhere without one: never to the
// terminal the game was started from. SDL_OpenURL cannot tell there: it reports
// success once its helper process forked, even with no xdg-open installed. Elsewhere
// SDL_OpenURL's own result is used. In a run without a window (SDL's video never
// started) nothing is run and the address is only logged.

#include <string>

#include "engine/platform/LinkOpener.h"

namespace eng {

class SdlLinkOpener {
public:
    SdlLinkOpener() = delete;
    // Makes LinkOpener open addresses as above.
    static void Install();

    // Runs `program url` (found on PATH) and waits for it up to `waitSeconds`: its
    // exit status 0 is Opened; another status, a signal or a program that cannot be
    // started is Failed. One still running after the wait is left to finish on its
    // own (reaped in the background) and counts as NotRun: nothing says it opened.
    static LinkOpener::Outcome RunOpener(const std::string& program, const std::string& url,
                                         double waitSeconds = 2.0);
};

}  // namespace eng
