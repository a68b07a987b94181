// Replays, headless, through the whole application (app::RunHarness on the real scene):
//
//   BM_Session/plain      a seeded Challenge game flown by the autopilot for a simulated
//                         minute, with nothing recorded: the yardstick
//   BM_Session/recorded   the same session written as a replay as it goes (--record)
//   BM_Session/replayed   that replay played back (--replay), as a tester watching a
//                         bug report headless would
//
//   BM_ReadLargest        the reader on the largest replay it takes (16 MiB of frames and
//                         events, as a score service would be sent at worst)
//   BM_Fingerprint/content  what a session that may record a run alone (a data folder, not
//                         a replay) adds to its start: the scene as built, preferences left out
//   BM_Fingerprint/run    the run's own state at its end (the game, the ship, the boss)
//
// The replay played is the one main records before the benchmarks run.
// Each reports simulated seconds per wall second (sim_s_per_s, measured in real time),
// start-up included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Extensions.h"
#include "app/Harness.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr double kSeconds = 60;

const fs::path& Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("velkaro-replay-bench-" + std::to_string(getpid()));
    return folder;
}

std::vector<std::string> Session(const std::string& extra) {
    const std::string dir = Folder().string();
    std::vector<std::string> args = {
        "--headless", "--seed",    "7",           "--data-dir", dir + "/data",
        "--start",    "challenge", "--autopilot", "--seconds",  std::to_string(kSeconds)};
    if (extra == "recorded") args.insert(args.end(), {"--record", dir + "/bench.replay"});
    if (extra == "replayed")
        args = {"--headless", "--replay", dir + "/bench.replay", "--data-dir", dir + "/data"};
    return args;
}

void BM_Session(benchmark::State& state, const std::string& kind) {
    const std::vector<std::string> args = Session(kind);
    for (auto _ : state) {
        fs::remove_all(Folder() / "data");
        if (app::RunHarness(args, content::BuildGameScene) != 0)
            state.SkipWithError("the session did not end well");
    }
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadLargest(benchmark::State& state) {
    app::RegisterExtensions();
    const app::ReplayLimits limits;
    std::string text = "velkaro-replay 1\nseed 7\n";
    for (int64_t frame = 1;; ++frame) {
        const std::string n = std::to_string(frame);
        const std::string lines = n + " frame 0.016666668\n" + n + " event pointer-move 270 700\n";
        if (text.size() + lines.size() > limits.maxBytes) break;
        text += lines;
    }
    for (auto _ : state) {
        app::ReplayFile file;
        std::string error;
        if (!app::ReplayFile::Parse(text, "largest.replay", file, error, limits))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(file.frames.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Fingerprint(benchmark::State& state, const std::string& kind) {
    const std::string dir = Folder().string();
    int code = 0;
    auto session = app::Session::Start(
        {"--headless", "--seed", "7", "--data-dir", dir + "/data", "--frames", "1"},
        content::BuildGameScene, code);
    if (!session) {
        state.SkipWithError("the session did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(kind == "run" ? app::RunFingerprint() : app::ContentFingerprint());
    session->Finish();
}
BENCHMARK_CAPTURE(BM_Fingerprint, content, std::string("content"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Fingerprint, run, std::string("run"))->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Session, plain, std::string("plain"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Session, recorded, std::string("recorded"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Session, replayed, std::string("replayed"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    // The content and the first song are made once per process; one session up front
    // keeps that out of the first benchmark's figure.
    fs::create_directories(Folder());
    app::RunHarness(Session("recorded"), content::BuildGameScene);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
