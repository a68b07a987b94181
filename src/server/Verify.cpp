/*
 * Plays a submitted replay in a separate process and turns what happened there into a verdict. The
 * service side starts the program again with pipes on standard input and output, feeds it the
 * replay, and maps its one line of JSON, or the way it ended, to Verified, Rejected or Retry. The
 * worker side checks the replay, plays it frame by frame while a watcher follows the game, and
 * compares the end with the recorded one. The two sides meet only in the command line, the pipes
 * and the JSON keys: a key renamed on one side alone falls back to its default on the other.
 */
#include "server/Verify.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Extensions.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "app/Version.h"
#include "content/GameScene.h"
#include "engine/core/Time.h"
#include "game/GameS.h"

namespace server {
namespace {

// AddressSanitizer reserves terabytes of address space for its shadow at start: a
// sanitizer build's worker runs without the address-space limit (the CPU and wall-clock
// limits still hold).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimit = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceLimit = false;
#else
constexpr bool kAddressSpaceLimit = true;
#endif
#else
constexpr bool kAddressSpaceLimit = true;
#endif

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The exit code is 0 for a rejection too: the verdict is in the JSON line, and the parent quotes
// the exit code only when no usable line arrived.
int Answer(const json& outcome) {
    std::cout << outcome.dump() << "\n" << std::flush;
    return 0;
}

int Reject(const std::string& reason, const std::string& detail) {
    return Answer({{"verified", false}, {"reason", reason}, {"detail", detail}});
}

// What the replay did, watched frame by frame through the game controller.
struct GameWatch {
    // The flags only move forward: neither set before the game, `started` while it runs, both once
    // it is over.
    bool started = false, ended = false;
    int64_t score = 0, level = 0;
    double startTime = 0;
    std::optional<Refusal> refusal;

    // Called after each frame; the first refusal sticks, because later calls return at once.
    void AfterFrame(const Expectation& expected) {
        const GameS* game = GameS::Instance();
        if (!game || refusal) return;
        if (!started && game->IsInGame) {
            started = true;
            startTime = eng::Time::SinceLevelLoadPrecise();
            // Checked once, on the first frame seen in a game: only level 1 with score 0 counts as
            // new, so a start at level 3 is refused whatever its score.
            if (game->Level() != 1 || game->Score() != 0)
                refusal = Refusal{"not-new-game", "the run continues a saved game (level " +
                                                      std::to_string(game->Level()) + ", score " +
                                                      std::to_string(game->Score()) +
                                                      ") instead of a new one"};
            else if (game->GameMode() != expected.mode)
                refusal = Refusal{"mode", "the run plays " + GameS::ModeName(game->GameMode()) +
                                              ", the board " + BoardName(expected.board) +
                                              " is played in " + GameS::ModeName(expected.mode)};
            return;
        }
        if (started && !ended) {
            if (game->IsInGame) {
                // Copied on every frame in the game, so once IsInGame turns false the values of
                // the last frame played remain.
                score = game->Score();
                level = game->Level();
            } else {
                ended = true;
            }
            return;
        }
        if (ended && game->IsInGame)
            refusal = Refusal{"two-games", "a run holds one game; this one starts a second"};
    }
};

// The last block is usually short: read() then fails but gcount() is above 0, so the block is
// kept. 70000 bytes arrive as 65536 and then 4464, and the next read gets nothing and ends the
// loop.
std::string Slurp(std::istream& in, size_t cap, bool& tooLong) {
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        // Exactly `cap` bytes still pass. Checking after each block keeps the text from growing
        // more than one buffer beyond the cap.
        if (text.size() > cap) {
            tooLong = true;
            return {};
        }
    }
    return text;
}

}  // namespace

int VerifyWorkerMain(const Expectation& expected) {
    app::RegisterExtensions();  // the options and verbs a replay may name
    bool tooLong = false;
    const std::string text = Slurp(std::cin, kMaxReplayBytes, tooLong);
    if (tooLong) return Reject("too-large", "the replay is larger than the service takes");
    app::ReplayFile file;
    std::string error;
    if (!app::ReplayFile::Parse(text, "replay", file, error)) return Reject("damaged", error);
    if (auto refusal = CheckReplay(file, expected)) return Reject(refusal->reason, refusal->detail);

    // The game's replay reader takes a file: a private one, gone once it is read.
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "velkaro-verify-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so `folder` holds the real path from
    // here on.
    if (!mkdtemp(folder.data())) return Reject("crashed", "the worker has no scratch folder");
    const std::string path = folder + "/run.replay";
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
        // The stream buffers, so a full disk may show only at the flush. The block around it
        // closes the file before the session opens it.
        if (!out.flush()) {
            fs::remove_all(folder);
            return Reject("crashed", "the worker cannot hold the replay");
        }
    }
    int code = 0;
    auto session =
        app::Session::Start({"--headless", "--replay", path}, content::BuildGameScene, code);
    // With an error code, a folder that cannot be removed does not throw and cost the run its
    // verdict.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (!session) return Reject("damaged", "the replay cannot be played");
    // Compared before the first frame is played, so a replay made with other content is reported
    // as that and not as a divergence later.
    const uint64_t content = file.IsRun() ? app::ContentFingerprint() : app::StateFingerprint();
    if (file.content != content) {
        session->Finish();
        return Reject("content", "recorded with other game content (" + app::Hex(file.content) +
                                     ", here " + app::Hex(content) + ")");
    }
    GameWatch watch;
    while (session->Frame()) {
        watch.AfterFrame(expected);
        if (watch.refusal) break;
    }
    if (!watch.refusal) watch.AfterFrame(expected);  // the last frame, when it asked to quit
    // Frame count, time and end state are taken before Finish() ends the session they describe.
    const int64_t frames = eng::Time::FrameCount();
    const double simSeconds = eng::Time::SinceLevelLoadPrecise();
    const uint64_t state = app::EndFingerprint(file);
    session->Finish();
    // Must come before the comparison below: a refusal breaks the loop early, and the short frame
    // count would otherwise be reported as a divergence.
    if (watch.refusal) return Reject(watch.refusal->reason, watch.refusal->detail);
    if (frames != file.endFrames || state != file.endState)
        return Reject("diverged",
                      "the replay ends at frame " + std::to_string(frames) + " in state " +
                          app::Hex(state) + "; it was recorded to end at " +
                          std::to_string(file.endFrames) + " in " + app::Hex(file.endState));
    // Only a start is required: a replay that stops in mid-game is verified with the score and
    // level last seen.
    if (!watch.started) return Reject("no-game", "the run starts no game");
    return Answer({{"verified", true},
                   {"score", watch.score},
                   {"level", watch.level},
                   {"gameSeconds", simSeconds - watch.startTime},
                   {"simSeconds", simSeconds}});
}

namespace {

// Skips descriptors still at -1, so it also serves when the first pipe, or only the second, could
// not be made.
void CloseBoth(int fds[2]) {
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) close(fds[i]);
}

VerifyOutcome Rejected(const std::string& reason, const std::string& detail) {
    VerifyOutcome out;
    out.kind = VerifyOutcome::Kind::Rejected;
    out.refusal = {reason, detail};
    return out;
}

}  // namespace

VerifyOutcome VerifyInWorker(const std::string& program, const std::string& replay,
                             const Expectation& expected, const VerifyLimits& limits) {
    // Everything the child needs is made before fork: between fork and exec only calls
    // that are safe in a threaded program's child.
    std::vector<std::string> args = {program, "verify", "--board", BoardName(expected.board)};
    if (expected.seed) {
        args.push_back("--seed");
        args.push_back(std::to_string(*expected.seed));
    }
    if (expected.day) {
        args.push_back("--day");
        args.push_back(std::to_string(*expected.day));
    }
    // argv points into the strings of `args`, so `args` must not change or go away before execv.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The soft limit raises SIGXCPU, which the parent reports as cpu-limit; the hard limit two
    // seconds later kills. The default of 120 gives 120 and 122.
    const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 2)};
    const rlimit memory{rlim_t(limits.memoryBytes), rlim_t(limits.memoryBytes)};
    // Room for the worker's own copy of the largest replay, 8 MiB, and 8 MiB more.
    const rlimit fileSize{rlim_t(kMaxReplayBytes + (8u << 20)),
                          rlim_t(kMaxReplayBytes + (8u << 20))};
    const rlimit noCore{0, 0};

    int in[2] = {-1, -1}, out[2] = {-1, -1};
    // Close-on-exec keeps a worker started at the same moment by another thread from inheriting
    // these ends; a stray copy of a write end would hold back the end of file its reader waits
    // for.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        CloseBoth(in);
        CloseBoth(out);
        VerifyOutcome retry;
        retry.kind = VerifyOutcome::Kind::Retry;
        retry.refusal = {"worker", "no pipe for a worker"};
        return retry;
    }
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The worker dies with the service, and cannot outgrow its limits.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the service died before prctl took effect, no death signal will come; the changed
        // parent id shows it.
        if (getppid() != parent) _exit(127);
        // The signal mask survives exec, so whatever the calling thread had blocked is unblocked
        // for the worker.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // The copies made by dup2 do not carry close-on-exec, so 0, 1 and 2 stay open in the new
        // program while the originals close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (devNull >= 0) dup2(devNull, 2);
        setrlimit(RLIMIT_CPU, &cpu);
        if (kAddressSpaceLimit) setrlimit(RLIMIT_AS, &memory);
        setrlimit(RLIMIT_FSIZE, &fileSize);
        setrlimit(RLIMIT_CORE, &noCore);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit leaves out the exit handlers and stream buffers
        // copied from the service.
        _exit(127);
    }
    if (devNull >= 0) close(devNull);
    // The parent drops the child's ends: with its own copy of out[1] open, read would never report
    // the end of the answer.
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        VerifyOutcome retry;
        retry.kind = VerifyOutcome::Kind::Retry;
        retry.refusal = {"worker", "cannot start a worker"};
        return retry;
    }
    // Neither direction may block, or a worker slow to read its input would keep this loop from
    // its deadline and from the cancel flag.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    fcntl(out[0], F_SETFL, O_NONBLOCK);

    const auto deadline =
        Clock::now() + std::chrono::milliseconds(int64_t(limits.wallSeconds * 1000));
    size_t written = 0;
    std::string answer;
    bool killed = false, inOpen = true, outOpen = true;
    while (outOpen) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            kill(pid, SIGKILL);
            // Tells this kill from others: the signal is the same, but a timeout rejects the run.
            killed = true;
            break;
        }
        // `killed` stays false here, so the SIGKILL is read below as Retry and the run is not
        // blamed.
        if (limits.cancel && limits.cancel->load()) {
            kill(pid, SIGKILL);
            break;
        }
        // poll skips a negative descriptor, which takes the input pipe out once it is closed.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {inOpen ? in[1] : -1, POLLOUT, 0}};
        // Waits at most 200 ms at a time so that a cancel is noticed soon; with 50 ms left it
        // waits 50.
        if (poll(fds, 2, int(std::min<int64_t>(left, 200))) < 0 && errno != EINTR) break;
        if (inOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // A pipe may take only part of a large replay; `written` marks where the next write
            // goes on.
            const ssize_t n = write(in[1], replay.data() + written, replay.size() - written);
            if (n > 0) written += size_t(n);
            // An error other than a full pipe counts the replay as sent, so the input is closed
            // and only the answer is awaited.
            if (n < 0 && errno != EAGAIN) written = replay.size();
            if (written >= replay.size()) {
                // Closing gives the worker its end of input, without which Slurp would keep
                // waiting.
                close(in[1]);
                inOpen = false;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            // Past the cap the output is still read but thrown away, so a talkative worker neither
            // fills memory nor stalls on a full pipe.
            if (n > 0 && answer.size() < 65536) answer.append(buffer, size_t(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) outOpen = false;
        }
    }
    if (inOpen) close(in[1]);
    close(out[0]);
    int status = 0;
    rusage usage{};
    // Collects the child, so that no zombie is left, along with its resource usage; a wait broken
    // by a signal is repeated.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }

    VerifyOutcome outcome;
    // Adds the worker's usage to whichever outcome is returned: 1.5 s of user and 0.25 s of system
    // time give 1.75.
    auto measured = [&](VerifyOutcome o) {
        o.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        o.maxRssKb = usage.ru_maxrss;
        return o;
    };
    // Tested before the signals, since the timeout's own SIGKILL would otherwise come out as
    // Retry.
    if (killed)
        return measured(Rejected("timeout", "the replay did not end within " +
                                                std::to_string(int(limits.wallSeconds)) + " s"));
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU)
            return measured(Rejected("cpu-limit", "the replay took more than " +
                                                      std::to_string(limits.cpuSeconds) +
                                                      " s of CPU time"));
        if (signal == SIGKILL) {
            // Not ours: the machine or an operator stopped the worker; the run is not at fault.
            VerifyOutcome retry;
            retry.kind = VerifyOutcome::Kind::Retry;
            retry.refusal = {"worker", "the worker was killed"};
            return measured(retry);
        }
        return measured(Rejected(
            "crashed", "the replay crashed its worker (signal " + std::to_string(signal) + ")"));
    }
    // Parsing without exceptions turns an empty or cut-off answer into a discarded value, which is
    // not an object and so is rejected as a crash.
    const json result = json::parse(answer, nullptr, false);
    if (!result.is_object() || !result.contains("verified") || !result["verified"].is_boolean())
        return measured(Rejected("crashed", "the worker ended without an answer (exit code " +
                                                std::to_string(WEXITSTATUS(status)) + ")"));
    if (!result["verified"].get<bool>())
        return measured(Rejected(result.value("reason", "rejected"), result.value("detail", "")));
    outcome.kind = VerifyOutcome::Kind::Verified;
    outcome.score = result.value("score", int64_t(0));
    outcome.level = result.value("level", int64_t(0));
    outcome.gameSeconds = result.value("gameSeconds", 0.0);
    outcome.simSeconds = result.value("simSeconds", 0.0);
    return measured(outcome);
}

}  // namespace server
