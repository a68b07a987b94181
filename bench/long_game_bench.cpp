// Memory over a long game, headless, through the whole application (app::Session on the
// real scene): a seeded Challenge game flown by the autopilot, without a restart, for
// the simulated seconds given (BM_LongGame/30000: about 500 levels). Reports the heap in
// use and the resident memory a minute into the game and at its end, and the level it
// reached; a game that keeps something per level, caption or score grows between them.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameS.h"

namespace fs = std::filesystem;

namespace {

double HeapMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_LongGame(benchmark::State& state) {
    const double seconds = double(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() / ("velkaro-long-game-" + std::to_string(getpid()));
    const std::vector<std::string> args = {
        "--headless", "--seed",    "5",           "--data-dir", dir.string(),
        "--start",    "challenge", "--autopilot", "--seconds",  std::to_string(seconds)};
    for (auto _ : state) {
        fs::remove_all(dir);
        int code = 0;
        auto session = app::Session::Start(args, content::BuildGameScene, code);
        if (!session) {
            state.SkipWithError("the session did not start");
            break;
        }
        double heapStart = 0, rssStart = 0;
        while (session->Frame())
            if (heapStart == 0 && eng::Time::SinceLevelLoadPrecise() >= 60) {
                heapStart = HeapMb();
                rssStart = ResidentMb();
            }
        state.counters["heap_start_mb"] = heapStart;
        state.counters["heap_end_mb"] = HeapMb();
        state.counters["rss_start_mb"] = rssStart;
        state.counters["rss_end_mb"] = ResidentMb();
        state.counters["level_end"] = GameS::Instance() ? GameS::Instance()->Level() : 0;
        if (session->Finish() != 0) state.SkipWithError("the session did not end well");
    }
    fs::remove_all(dir);
}

BENCHMARK(BM_LongGame)->Arg(30000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
