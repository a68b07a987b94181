#pragma once
// Opens a web address in the platform's browser (or, for a store address, its store).
//
// Only http and https addresses are opened; anything else (a file, a custom scheme, an
// empty text) gets a log line and is refused, so a mistyped setting never starts a program.
// The backend that can open links installs its opener (the SDL backend: xdg-open on
// Linux, SDL_OpenURL elsewhere); without one, as in headless runs, the address is only
// logged. "opened" is logged only when an opener ran and reported success, naming it.
// Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class LinkOpener {
public:
    LinkOpener() = delete;

    // Opens the address; true only when an opener ran and reported success. A refused
    // address, no opener, or one that failed or did not run gives a log line and false.
    static bool Open(const std::string& url);

    // True for an address that begins with "http://" or "https://" (the scheme in any
    // letter case) and has something after it, with no control characters or blanks.
    static bool IsWebAddress(std::string_view url);

    // What the platform's opener did with an address.
    struct Outcome {
        enum class Status { Opened, Failed, NotRun };
        Status status = Status::NotRun;
        // Which one ran, for the log: "xdg-open", "SDL_OpenURL"; with NotRun, the opener
        // still at work when it was given up on (empty: none ran).
        std::string opener;
        std::string detail;  // why it failed or did not run
    };
    static Outcome Opened(std::string opener) { return {Outcome::Status::Opened, opener, ""}; }
    static Outcome Failed(std::string opener, std::string detail) {
        return {Outcome::Status::Failed, std::move(opener), std::move(detail)};
    }
    static Outcome NotRun(std::string detail) { return {Outcome::Status::NotRun, "", detail}; }

    // The platform's opener. Null: log only.
    using Opener = std::function<Outcome(const std::string& url)>;
    static void SetOpener(Opener opener);

    // The last Open's address reached an opener that took it: it reported success, or it
    // is still at work (an xdg-open that runs the browser itself answers only when the
    // browser ends). False after a refused address, no opener, or a failure.
    static bool LastHandedOver();

    // The address Open handed on last (also with the log-only opener), for tests.
    static const std::string& LastOpened();
};

}  // namespace eng
