#pragma once
// Verifying a run: its replay played headless by the game's own code, in a worker process
// of its own.
//
// The service starts `velkaro-server verify --board B [--seed N]` for each run, with the
// replay on standard input, CPU-time, address-space and file-size limits set before the
// program starts, no standard error, and a wall-clock timeout; the worker answers with
// one JSON line on standard output. A hostile replay can crash, hang or fill only its own
// worker: the service sees the worker end and rejects the run, or, when the worker was
// killed from outside (SIGKILL that the service did not send), puts the run back in the
// queue to be verified again.

#include <atomic>
#include <cstdint>
#include <string>

#include "server/Checks.h"

namespace server {

// The largest replay the service takes, in bytes (about half an hour of play at 120 Hz).
constexpr size_t kMaxReplayBytes = 8u << 20;

struct VerifyLimits {
    int cpuSeconds = 120;
    uint64_t memoryBytes = 2ull << 30;  // address space
    double wallSeconds = 300;
    // Set from another thread: the worker is stopped and the run given back (Retry).
    const std::atomic<bool>* cancel = nullptr;
};

struct VerifyOutcome {
    enum class Kind { Verified, Rejected, Retry } kind = Kind::Rejected;
    int64_t score = 0, level = 0;
    double gameSeconds = 0;  // from the new game to the replay's end
    double simSeconds = 0;   // the whole replay
    Refusal refusal;
    double cpuSeconds = 0;  // the worker's
    long maxRssKb = 0;
};

// Runs in the worker process: reads a replay from standard input, replays it and prints
// the outcome. Returns the exit code.
int VerifyWorkerMain(const Expectation& expected);

// Starts a worker on `replay` and waits for it (called by the service; thread-safe).
// `program` is velkaro-server itself.
VerifyOutcome VerifyInWorker(const std::string& program, const std::string& replay,
                             const Expectation& expected, const VerifyLimits& limits);

}  // namespace server
