#pragma once
// A sound clip: a PCM buffer in memory, 16-bit signed samples.
//
// The game's sounds and songs are synthesised at start-up; a clip never
// changes after it is made, so it is shared by pointer (const AudioClip*)
// and lives as long as the content that made it.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;         // frames per second
    int channels = 1;               // 1 mono, 2 stereo (interleaved L, R)
    std::vector<int16_t> samples;   // frames × channels values

    int Frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
    // Length in seconds.
    float Length() const { return sampleRate > 0 ? float(Frames()) / float(sampleRate) : 0.0f; }
};

}  // namespace eng
