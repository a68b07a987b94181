#pragma once
// Opens a web address in the platform's browser (or, for a store address, its store).
//
// Only http and https addresses are opened; anything else (a file, a custom scheme, an
// empty text) gets a log line and is refused, so a mistyped setting never starts a program.
// The backend that can open links installs its opener (the SDL backend: SDL_OpenURL);
// without one, as in headless runs, the address is only logged. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class LinkOpener {
public:
    LinkOpener() = delete;

    // Opens the address; returns whether it was handed to the platform. A refused
    // address, or one the platform failed to open, gives a log line and false.
    static bool Open(const std::string& url);

    // True for an address that begins with "http://" or "https://" (the scheme in any
    // letter case) and has something after it, with no control characters or blanks.
    static bool IsWebAddress(std::string_view url);

    // The platform's opener: true when the address was opened. Null: log only.
    using Opener = std::function<bool(const std::string& url)>;
    static void SetOpener(Opener opener);

    // The address Open handed on last (also with the log-only opener), for tests.
    static const std::string& LastOpened();
};

}  // namespace eng
