#pragma once
// The bodies of the API's requests, read with caps before anything else looks at them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Checks.h"

namespace server {

// The largest request body: a replay at its cap, escaped in JSON, and the rest.
constexpr size_t kMaxRequestBytes = 2 * (8u << 20) + 4096;

struct TicketRequest {
    std::string install;  // the install's secret
    Board board = Board::Hardcore;
};

struct RunRequest {
    std::string replay, ticket, name, install;
};

// A run's end, told as it happens: the install's secret and the SHA-256 (64 lowercase hex
// digits) of the replay as it stood when the run ended.
struct EndRequest {
    std::string install, digest;
};

// "" when the body is good, else what is wrong with it (a sentence for a 400 answer).
std::string ParseTicketRequest(std::string_view body, TicketRequest& out);
// The name comes back in NFC; a refused name says why.
std::string ParseRunRequest(std::string_view body, RunRequest& out);
std::string ParseEndRequest(std::string_view body, EndRequest& out);

// An install's secret: 16 to 128 letters, digits, '-' or '_'.
bool IsInstallSecret(std::string_view secret);
// A run or ticket id: 32 lowercase hex digits.
bool IsId(std::string_view id);

// The digest a replay is known by: its lines without comments, blank lines, line-end
// carriage returns and runs of spaces, so a copy with a comment added is the same replay.
std::string ReplayDigest(std::string_view replay);

// A whole number in [0, max] from a query value; nullopt for anything else.
std::optional<int64_t> QueryNumber(std::string_view text, int64_t max);

}  // namespace server
