// What the songs cost now that they are made while they play:
//
//   BM_SongStreamStart   making a song's generator (its sequencer's events), which happens
//                        on the main thread when a song starts; per song.
//   BM_SongStreamSecond  one second of a song, read as the audio thread reads it (pieces of
//                        1,024 frames); reports how many times faster than it plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/audio/SongSynth.h"

namespace {

void BM_SongStreamStart(benchmark::State& state) {
    const int song = int(state.range(0));
    for (auto _ : state) {
        std::unique_ptr<eng::SampleGenerator> stream = SongSynth::Stream(song);
        benchmark::DoNotOptimize(stream.get());
    }
}
BENCHMARK(BM_SongStreamStart)
    ->DenseRange(0, SongSynth::SONG_COUNT - 1)
    ->Unit(benchmark::kMicrosecond);

void BM_SongStreamSecond(benchmark::State& state) {
    const int song = int(state.range(0));
    constexpr int kPiece = 1024;
    std::vector<int16_t> piece(size_t(kPiece) * SongSynth::CHANNELS);
    std::unique_ptr<eng::SampleGenerator> stream = SongSynth::Stream(song);
    for (auto _ : state) {
        for (int made = 0; made < SongSynth::SAMPLE_RATE;) {
            int got = stream->Read(piece.data(), kPiece);
            if (got == 0) {  // the song ended: on with a fresh one, as a loop would
                state.PauseTiming();
                stream = SongSynth::Stream(song);
                state.ResumeTiming();
                continue;
            }
            made += got;
        }
        benchmark::DoNotOptimize(piece.data());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SongStreamSecond)
    ->DenseRange(0, SongSynth::SONG_COUNT - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
