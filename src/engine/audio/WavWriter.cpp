/*
 * Turns a clip's 16-bit samples into a WAV file or into level figures. Both paths pull the samples
 * through the clip's ForEachPiece, so stored and streamed clips take the same route. The writer
 * builds the whole file in memory, patches the sizes into the header and only then opens the path,
 * so a rejected clip leaves an existing file untouched.
 */
#include "engine/audio/WavWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    if (clip.sampleRate <= 0 || clip.channels <= 0 ||
        clip.samples.size() % size_t(clip.channels) != 0) {
        Log::Error("WriteWav: clip '" + clip.name + "' has no valid format, not written: " + path);
        return false;
    }
    // RIFF sizes are 32-bit; a clip this large (over 2 GB) is never made by the game.
    if (uint64_t(clip.Frames()) * uint64_t(clip.channels) * 2 > 0x7FFFFFF0ull) {
        Log::Error("WriteWav: clip '" + clip.name + "' is too large for a WAV file: " + path);
        return false;
    }
    const uint32_t channels = uint32_t(clip.channels);
    const uint32_t rate = uint32_t(clip.sampleRate);
    const uint32_t blockAlign = channels * 2;

    std::vector<uint8_t> bytes;
    bytes.reserve(44 + size_t(clip.Frames()) * blockAlign);
    PutTag(bytes, "RIFF");
    Put32(bytes, 0);  // filled in below, once the data's size is known
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);  // size of the PCM format chunk
    Put16(bytes, 1);   // PCM
    Put16(bytes, channels);
    Put32(bytes, rate);
    Put32(bytes, rate * blockAlign);
    Put16(bytes, blockAlign);
    Put16(bytes, 16);  // bits per sample
    PutTag(bytes, "data");
    Put32(bytes, 0);
    // A streamed clip is made here piece by piece, as a sound would play it.
    clip.ForEachPiece([&bytes](const int16_t* piece, size_t count) {
        // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
        for (size_t i = 0; i < count; ++i) Put16(bytes, uint16_t(piece[i]));
    });
    // Counted from the samples actually delivered, not from Frames(), so the header agrees with
    // the data.
    const uint32_t dataBytes = uint32_t(bytes.size() - 44);
    auto patch32 = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t((v >> (8 * i)) & 0xFF);
    };
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36: 100 stereo frames
    // give 400 data bytes and 436 here.
    patch32(4, 36 + dataBytes);
    patch32(40, dataBytes);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("WriteWav: cannot open for writing: " + path);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here; it also runs after a
    // short write, to release the handle.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        Log::Error("WriteWav: write failed: " + path);
        return false;
    }
    return true;
}

ClipStats MeasureClip(const AudioClip& clip) {
    ClipStats stats;
    stats.seconds = clip.Length();
    int peak = 0;
    double sumSquares = 0.0;
    size_t count = 0;
    clip.ForEachPiece([&](const int16_t* piece, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const int16_t s = piece[i];
            // Widened first, because 32768, the magnitude of -32768, does not fit in int16_t.
            const int a = std::abs(int(s));
            if (a > peak) peak = a;
            if (s == 32767 || s == -32768) ++stats.clippedSamples;
            sumSquares += double(s) * double(s);
        }
        count += n;
    });
    // Without samples the defaults stay, and the division by count below is avoided.
    if (count == 0) return stats;
    stats.peak = float(peak) / 32768.0f;
    const double rms = std::sqrt(sumSquares / double(count)) / 32768.0;
    // Silence would give log10(0), so it keeps the -120 default, which is also what 1e-6 comes to;
    // an rms of 0.5 gives about -6 dB.
    if (rms > 1e-6) stats.rmsDb = float(20.0 * std::log10(rms));
    return stats;
}

}  // namespace eng
