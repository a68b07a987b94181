#pragma once
// A sound clip: 16-bit signed PCM, either held in memory or made while it plays.
//
// A sampled clip holds all of its samples (the game's short sound effects). A streamed
// clip holds none: it has a length and a maker of generators, and every start of the
// clip takes a fresh generator that writes the samples block by block as the sound is
// heard (the songs, which would take megabytes each). Either way a clip never changes
// while a sound plays it, so it is shared by pointer (const AudioClip*) and lives as
// long as the content that made it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Writes a streamed clip's samples in order, from its first frame on.
class SampleGenerator {
public:
    virtual ~SampleGenerator() = default;
    // Writes the next frames (interleaved, the clip's channel count) into `out`, at most
    // `frames` of them; returns how many it wrote, fewer than asked only at the clip's end
    // (0 from then on). Keeps no state outside itself, so it may run on any one thread.
    virtual int Read(int16_t* out, int frames) = 0;
};

struct AudioClip {
    std::string name;
    int sampleRate = 44100;        // frames per second
    int channels = 1;              // 1 mono, 2 stereo (interleaved L, R)
    std::vector<int16_t> samples;  // frames × channels values; empty for a streamed clip

    // A streamed clip: makes a generator for one play from the start (called once per
    // start, on the main thread, or on the audio thread when a looping sound begins
    // again: it must be safe to call from any thread), and the clip's length in frames.
    std::function<std::unique_ptr<SampleGenerator>()> stream;
    int streamFrames = 0;

    bool IsStreamed() const { return samples.empty() && stream && streamFrames > 0; }
    // True when the clip can be played: samples (whole frames) or a stream, a valid rate
    // and channel count.
    bool IsPlayable() const {
        if (sampleRate <= 0 || channels <= 0) return false;
        if (IsStreamed()) return true;
        return !samples.empty() && samples.size() % size_t(channels) == 0;
    }
    int Frames() const {
        if (IsStreamed()) return streamFrames;
        return channels > 0 ? int(samples.size()) / channels : 0;
    }
    // Length in seconds.
    float Length() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0.0f; }

    // Calls `take` with the clip's samples in order, in pieces of at most `frames` frames
    // (the samples themselves, or a streamed clip's, made one piece at a time).
    template <class F>
    void ForEachPiece(F&& take, int frames = 4096) const;
};

template <class F>
void AudioClip::ForEachPiece(F&& take, int frames) const {
    if (!IsStreamed()) {
        if (!samples.empty()) take(samples.data(), samples.size());
        return;
    }
    std::unique_ptr<SampleGenerator> generator = stream();
    if (!generator || channels <= 0) return;
    std::vector<int16_t> piece(size_t(frames) * size_t(channels));
    for (int left = streamFrames; left > 0;) {
        const int got = generator->Read(piece.data(), std::min(frames, left));
        if (got <= 0) break;
        take(static_cast<const int16_t*>(piece.data()), size_t(got) * size_t(channels));
        left -= got;
    }
}

}  // namespace eng
