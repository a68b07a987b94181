/*
 * Checks an address, hands it to the installed opener and logs what came of it. The opener, the
 * last address and the handed-over flag live together in the current Context, so they change with
 * it. Open returns true only for a reported success, while the flag is also set for an opener
 * still at work, so the two can differ after the same call.
 */
#include "engine/platform/LinkOpener.h"

#include "engine/core/Context.h"

#include <cctype>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct OpenerState {
    LinkOpener::Opener opener;
    std::string last;
    bool handedOver = false;
};

// The current game's link opener.
struct GameOpener {
    OpenerState state{};
};
OpenerState& State() {
    return Context::Current().Get<GameOpener>().state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool LinkOpener::IsWebAddress(std::string_view url) {
    size_t scheme = StartsWithNoCase(url, "https://")  ? 8
                    : StartsWithNoCase(url, "http://") ? 7
                                                       : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Compared unsigned, so bytes of 0x80 and above, as in UTF-8 text, pass instead of
        // counting as negative and being refused.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        State().handedOver = false;
        Log::Warn("LinkOpener: not an http or https address, not opened: \"" + url + "\"");
        return false;
    }
    OpenerState& state = State();
    state.last = url;
    // Cleared before the early return and the opener call, so an earlier result cannot show
    // through.
    state.handedOver = false;
    if (!state.opener) {
        Log::Write("LinkOpener: no browser here; not opened: " + url);
        return false;
    }
    const Outcome outcome = state.opener(url);
    // NotRun with an opener named means it is still working: the flag becomes true although Open
    // returns false.
    state.handedOver = outcome.status == Outcome::Status::Opened ||
                       (outcome.status == Outcome::Status::NotRun && !outcome.opener.empty());
    switch (outcome.status) {
        case Outcome::Status::Opened:
            Log::Write("LinkOpener: opened " + url + " with " + outcome.opener);
            return true;
        case Outcome::Status::Failed:
            Log::Warn("LinkOpener: the platform could not open " + url + " (" + outcome.opener +
                      ": " + outcome.detail + ")");
            return false;
        case Outcome::Status::NotRun:
            break;
    }
    Log::Write("LinkOpener: not opened (" + outcome.detail + "): " + url);
    return false;
}

void LinkOpener::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}

bool LinkOpener::LastHandedOver() {
    return State().handedOver;
}

const std::string& LinkOpener::LastOpened() {
    return State().last;
}

}  // namespace eng
