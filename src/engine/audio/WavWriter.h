#pragma once
// Writing clips as WAV files and measuring their levels.
//
// Used by tools and tests to listen to and check the synthesised sounds and songs;
// the game itself plays clips from memory or from their streams and never needs a file.
// A streamed clip is made from its stream for the file or the figures.

#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

// Writes `clip` as a RIFF/WAVE file of 16-bit signed PCM with the clip's rate and
// channel count (a canonical 44-byte header followed by the samples, little-endian).
// Returns false, with a log line, when the file cannot be written or the clip has no
// valid format (rate or channels <= 0, sample count not a multiple of the channels).
// An empty clip with a valid format gives a valid file with no data.
bool WriteWav(const AudioClip& clip, const std::string& path);

// Level figures of a clip, over all channels together.
struct ClipStats {
    float peak = 0.0f;       // largest |sample| / 32768, 0..1
    float rmsDb = -120.0f;   // RMS level in dBFS (full-scale sine = -3 dB); -120 if silent
    float seconds = 0.0f;    // duration in seconds
    int clippedSamples = 0;  // values at +32767 or -32768 (full scale)
};

ClipStats MeasureClip(const AudioClip& clip);

}  // namespace eng
