#pragma once
// What became of the last Hardcore or daily run with online scores on, as the screen after
// the run shows it: being sent, verified with its rank, rejected with the service's reason,
// unranked (started offline, so it has no ticket, or its end not told in time), or waiting to be
// sent later.

#include <cstdint>
#include <string>

#include "engine/core/Context.h"

struct RunResult {
    enum class State { None, Sending, Verified, Rejected, Unranked, Later };
    State state = State::None;
    int64_t rank = 0;  // Verified
    // Rejected: the service's short reason; Unranked: "late" when the run's end could not be
    // told to the service and it was sent late ("" when it started offline).
    std::string reason;

    // The current game's (see Context.h); a new session starts with none.
    static RunResult& Last() { return eng::Context::Current().Get<RunResult>(); }
    static const char* StateName(State state) {
        switch (state) {
            case State::Sending:
                return "sending";
            case State::Verified:
                return "verified";
            case State::Rejected:
                return "rejected";
            case State::Unranked:
                return "unranked";
            case State::Later:
                return "later";
            case State::None:
                break;
        }
        return "none";
    }
};
