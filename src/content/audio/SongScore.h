#pragma once
// The four songs as data: instruments (patches), the arrangement of each song in
// sections (chords, melody, bass, drums, arpeggio patterns) and its tempo, key and mix.
// The synthesiser (SongSynth.cpp) turns a score into sound; nothing here computes.

#include <array>
#include <cstdint>
#include <span>

namespace songs {

enum class Osc : uint8_t { Saw, Square, Triangle, Fm };

// A subtractive (or two-operator FM) voice. Times in seconds, frequencies in Hz.
struct Patch {
    Osc osc = Osc::Saw;
    int voices = 1;           // 1..3 detuned oscillators (FM uses one)
    float detuneCents = 0;    // spread between the outer voices
    float pulseWidth = 0.5f;  // square only, 0..1
    float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.1f;
    float cutoff = 2000;     // low-pass cutoff at rest; 0 for no filter
    float cutoffEnv = 0;     // added at note start (scaled by velocity), decaying
    float filterTau = 0.2f;  // decay time constant of cutoffEnv
    float q = 0.8f;          // filter resonance, 0.5 soft .. 3 sharp
    float keyTrack = 0.5f;   // cutoff follows pitch as (f / 440)^keyTrack
    float vibDepth = 0;      // semitones
    float vibRate = 5.5f;    // Hz
    float vibDelay = 0.3f;   // seconds before vibrato fades in
    float fmRatio = 1, fmIndex = 0, fmTau = 0.2f;  // FM: modulator ratio, depth (cycles)
    float gain = 0.2f;
    float send = 0.2f;      // echo send
    bool halfRate = false;  // computed at half rate: detuned saws with a soft filter
                            // below ~2 kHz only (pads)
};

enum class Drum : uint8_t { Kick, Snare, Rim, HatClosed, HatOpen, Crash, Riser };

using Scale = std::array<int, 7>;
constexpr Scale MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale HARMONIC_MINOR = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale DORIAN = {0, 2, 3, 5, 7, 9, 10};

// Semitones above the tonic of scale degree `d` (0 = tonic, 7 = the octave above,
// negative below).
inline int DegreeSemis(const Scale& scale, int d) {
    const int octave = d >= 0 ? d / 7 : -((6 - d) / 7);
    return scale[size_t(d - 7 * octave)] + 12 * octave;
}

// One part of a song. Patterns are 16 steps (16th notes) per bar, repeated every bar:
//   bass:  r root, R accented root, o octave, f fifth, t third, - hold, . rest
//   drums: x hit, X accent, g ghost, o open hat (in the hat pattern), . rest
//   arp:   0..5 index into the chord tones upwards (root, 3rd, 5th, then an octave up)
// Chords are scale degrees, one per bar, cycling. A melody is "degree:steps" tokens
// ('.' a rest) and repeats if shorter than the section.
struct Section {
    int bars = 4;
    const char* chords = "0";
    const char* melody = nullptr;
    const Patch* lead = nullptr;
    int leadOctave = 0;            // semitones added to the song's melody base
    const Patch* lead2 = nullptr;  // doubles the melody
    int lead2Octave = 12;          // relative to the lead
    const char* bass = nullptr;
    const char* kick = nullptr;
    const char* snare = nullptr;
    const char* hat = nullptr;
    const char* arp = nullptr;
    bool pad = false;
    bool crash = false;     // a crash cymbal on the first beat
    bool fill = false;      // a snare fill in the last bar
    bool riser = false;     // a noise riser through the last bar
    bool ending = false;    // the last bar is one held chord
    float level = 1.0f;     // velocity of every part
    float rampFrom = 1.0f;  // velocity at the start, rising to `level` by the end
};

struct Song {
    float bpm;
    int tonic;  // MIDI note of the tonic in the bass octave
    Scale scale;
    int melodyBase;  // MIDI note of melody degree 0
    int padCenter;   // pad chords are voiced within a fifth around this note
    int arpBase;     // MIDI note under which arpeggio chord tones start
    bool sevenths;   // pads add the chord's seventh
    const Patch* pad;
    const Patch* bass;
    const Patch* arp;
    Drum snareDrum;
    float echoBeats, echoFeedback, echoWet;
    float master;  // gain into the limiter
    std::span<const Section> sections;
};

inline constexpr int kSongCount = 4;

// The snare pattern of the last bar of a section with `fill`.
inline constexpr const char* SNARE_FILL = "....x...x.x.xxXX";

// The score of song `index`, 0..kSongCount - 1.
const Song& Score(int index);

}  // namespace songs
