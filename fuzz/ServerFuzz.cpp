// libFuzzer target: the score service's submission path on any bytes, up to the point
// where a worker would replay the run. The bytes are a request body: read as a run
// submission (its name checked and put in NFC), as a ticket request, and the replay
// inside (or the bytes themselves) read by the game's replay reader and checked by the
// service's own rules; each must answer with a verdict and never crash, hang or grow
// without bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Extensions.h"
#include "app/Replay.h"
#include "engine/core/Log.h"
#include "server/Checks.h"
#include "server/Names.h"
#include "server/Requests.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetQuiet(true);
    app::RegisterExtensions();
    return 0;
}

namespace {

void CheckReplayText(std::string_view text) {
    app::ReplayFile file;
    std::string error;
    if (!app::ReplayFile::Parse(text, "fuzz.replay", file, error)) {
        if (error.rfind("fuzz.replay:", 0) != 0) std::abort();
        return;
    }
    for (server::Board board : {server::Board::Hardcore, server::Board::Daily}) {
        server::Expectation expected;
        expected.board = board;
        expected.version = "0.1.0";
        if (board == server::Board::Daily) expected.seed = 1;
        if (auto refusal = server::CheckReplay(file, expected))
            if (refusal->reason.empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    server::RunRequest run;
    if (server::ParseRunRequest(body, run).empty()) {
        // A name that passed is NFC already, so it passes again unchanged.
        std::string again;
        if (!server::CheckName(run.name, again).empty() || again != run.name) std::abort();
        CheckReplayText(run.replay);
    }
    server::TicketRequest ticket;
    server::ParseTicketRequest(body, ticket);
    std::string name;
    server::CheckName(body.substr(0, 256), name);
    if (server::ReplayDigest(body).size() != 64) std::abort();
    CheckReplayText(body);
    return 0;
}
