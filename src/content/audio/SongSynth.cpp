#include "content/audio/SongSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "content/audio/SongCatalog.h"
#include "content/audio/SynthKit.h"
#include "engine/core/Log.h"

namespace {

using synth::Noise;
using synth::PolyBlep;
using synth::SinCycle;
using synth::SoftClip;

constexpr float FS = float(SongSynth::SAMPLE_RATE);
constexpr int BLOCK = 256;            // frames mixed together before the echo and limiter
constexpr int COEF_EVERY = 16;        // frames between updates of filter and modulation
constexpr double TAIL_SECONDS = 2.5;  // after the last bar: releases and echoes die out
constexpr double FADE_SECONDS = 1.0;  // the last part of the tail fades to exact silence
constexpr int STEPS_PER_BAR = 16;

// ---------------------------------------------------------------------------------
// Signal helpers

// tan(x) for 0 <= x <= 1.42 (cutoffs up to 0.45 of the rate), a Padé form within 1 %.
inline float FastTan(float x) {
    const float x2 = x * x;
    return x * (15.0f - x2) / (15.0f - 6.0f * x2);
}

// Two-pole state-variable filter (trapezoidal integration), for resonant sounds.
struct Svf : synth::Svf {
    // cutoffHz clamped below Nyquist.
    void Set(float cutoffHz, float q) {
        const float fc = std::clamp(cutoffHz, 20.0f, FS * 0.45f);
        SetCoefficients(FastTan(3.14159265f * fc / FS), q);
    }
};

// Per-frame factor of an exponential decay with time constant `tau` seconds.
inline float DecayFactor(float tau) {
    return std::exp(-1.0f / (tau * FS));
}

inline float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// ---------------------------------------------------------------------------------
// Instruments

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

// The low-pass a patch gets. Soft patches (q <= 1) use two one-pole low-passes in a row
// instead of the state-variable filter: the same 12 dB slope without resonance, with a
// shorter feedback path per frame.
enum class Filter : uint8_t { None, Soft, Resonant };

Filter FilterOf(const Patch& p) {
    if (p.cutoff <= 0.0f) return Filter::None;
    return p.q > 1.0f ? Filter::Resonant : Filter::Soft;
}

enum class Drum : uint8_t { Kick, Snare, Rim, HatClosed, HatOpen, Crash, Riser };

// One note or drum hit, in frames from the song start.
struct Event {
    int64_t start = 0;
    int32_t gate = 0;  // frames held (tones, riser)
    float midi = 60;
    float vel = 1;
    float pan = 0;                 // -1 left .. 1 right
    const Patch* patch = nullptr;  // null: a drum
    Drum drum = Drum::Kick;
};

// A sounding note or hit. `age` counts frames since its start.
struct Voice {
    Event ev;
    int32_t age = 0;
    int32_t length = 0;  // frames until the voice is silent
    float gainL = 0, gainR = 0, send = 0;
    // Tones
    float phase[3] = {0, 0, 0};            // oscillator phases in cycles (drums use phase[0])
    float inc[3] = {0, 0, 0};              // cycles per frame
    float modPhase = 0;                    // FM modulator
    float keyFactor = 1;                   // cutoff key tracking
    float releaseLevel = 0;                // envelope level at note-off
    float filterEnv = 1, filterDecay = 1;  // decay per COEF_EVERY frames
    float fmEnv = 1, fmDecay = 1;          // decay per COEF_EVERY frames
    // Drums: two amplitude decays and a pitch decay, per frame
    float ampDecay1 = 1, ampDecay2 = 1;
    float amp1 = 1, amp2 = 1;
    float pitchEnv = 1, pitchDecay = 1;
    Svf filter;
    float lp1 = 0, lp2 = 0, lpCoef = 1;  // two one-pole stages, for soft sounds
    float held = 0;                      // last computed frame of a half-rate voice
    Noise noise{1};
};

void SetPan(Voice& v, float pan, float gain) {
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    v.gainL = std::cos(a) * gain;
    v.gainR = std::sin(a) * gain;
}

Voice MakeVoice(const Event& ev, uint32_t seed) {
    Voice v;
    v.ev = ev;
    v.noise = Noise(seed * 2654435761u + 0x9E3779B9u);
    if (ev.patch) {
        const Patch& p = *ev.patch;
        const float f = MidiToHz(ev.midi);
        const int n = std::clamp(p.osc == Osc::Fm ? 1 : p.voices, 1, 3);
        for (int i = 0; i < n; ++i) {
            const float spread = n == 1 ? 0.0f : (float(i) / float(n - 1) - 0.5f);
            v.inc[i] = f * std::exp2(spread * p.detuneCents / 1200.0f) / FS;
            v.phase[i] = float(i) * 0.37f;  // fixed phases: deterministic, no cancellation
        }
        v.keyFactor = std::pow(f / 440.0f, p.keyTrack);
        v.filterDecay = std::pow(DecayFactor(p.filterTau), float(COEF_EVERY));
        v.fmDecay = std::pow(DecayFactor(p.fmTau), float(COEF_EVERY));
        v.length = ev.gate + int32_t(p.release * FS) + 1;
        // A plucked or struck sound is silent once it has decayed, however long it is held.
        if (p.sustain <= 0.0f)
            v.length = std::min(v.length, int32_t((p.attack + p.decay) * FS) + 1);
        SetPan(v, ev.pan, p.gain * ev.vel / std::sqrt(float(n)));
        v.send = p.send * p.gain * ev.vel;
        return v;
    }
    float gain = ev.vel;
    switch (ev.drum) {
        case Drum::Kick:
            v.length = int32_t(0.45f * FS);
            v.ampDecay1 = DecayFactor(0.18f);
            v.ampDecay2 = DecayFactor(0.004f);  // click
            v.pitchDecay = DecayFactor(0.03f);
            gain *= 0.55f;
            break;
        case Drum::Snare:
            v.length = int32_t(0.32f * FS);
            v.ampDecay1 = DecayFactor(0.11f);   // noise
            v.ampDecay2 = DecayFactor(0.045f);  // body tone
            v.filter.Set(2500.0f, 0.6f);
            v.send = 0.08f * ev.vel;
            gain *= 0.8f;
            break;
        case Drum::Rim:
            v.length = int32_t(0.12f * FS);
            v.ampDecay1 = DecayFactor(0.018f);
            v.ampDecay2 = DecayFactor(0.012f);
            v.filter.Set(1900.0f, 2.5f);
            v.send = 0.15f * ev.vel;
            gain *= 0.9f;
            break;
        case Drum::HatClosed:
            v.length = int32_t(0.09f * FS);
            v.ampDecay1 = DecayFactor(0.022f);
            v.filter.Set(7500.0f, 0.7f);
            gain *= 0.22f;
            break;
        case Drum::HatOpen:
            v.length = int32_t(0.45f * FS);
            v.ampDecay1 = DecayFactor(0.13f);
            v.filter.Set(7000.0f, 0.7f);
            gain *= 0.13f;
            break;
        case Drum::Crash:
            v.length = int32_t(2.4f * FS);
            v.ampDecay1 = DecayFactor(0.75f);
            v.filter.Set(4500.0f, 0.6f);
            v.send = 0.1f * ev.vel;
            gain *= 0.2f;
            break;
        case Drum::Riser:
            v.length = ev.gate + int32_t(0.03f * FS);
            gain *= 0.16f;
            v.send = 0.25f * ev.vel;
            break;
    }
    SetPan(v, ev.pan, gain);
    return v;
}

// One frame of a band-limited oscillator; `phase` in cycles, 0..1.
template <Osc O>
inline float OscStep(float& phase, float dt, float pulseWidth) {
    float ph = phase + dt;
    if (ph >= 1.0f) ph -= 1.0f;
    phase = ph;
    if constexpr (O == Osc::Saw) {
        return 2.0f * ph - 1.0f - PolyBlep(ph, dt);
    } else if constexpr (O == Osc::Square) {
        float sq = ph < pulseWidth ? 1.0f : -1.0f;
        sq += PolyBlep(ph, dt);
        float ph2 = ph + 1.0f - pulseWidth;
        if (ph2 >= 1.0f) ph2 -= 1.0f;
        // A narrow pulse has a DC offset of 2 pw - 1; removed, so pulses do not push the
        // mix off centre.
        return sq - PolyBlep(ph2, dt) - (2.0f * pulseWidth - 1.0f);
    } else {
        return 1.0f - 4.0f * std::fabs(ph - 0.5f);  // triangle: little aliasing, no fix
    }
}

// Renders frames [from, to) of the block, until the voice ends.
//
// N, the number of detuned oscillators, is a template parameter so that their phases
// stay in registers. HALF patches (dark pads) compute every other frame and interpolate:
// their sound lies far below the half rate's Nyquist frequency, and pads are the
// largest share of a song's work.
template <Osc O, Filter F, int N, bool HALF>
void RenderTone(Voice& v, float* __restrict L, float* __restrict R, float* __restrict S, int from,
                int to) {
    const Patch& p = *v.ev.patch;
    const int32_t gate = v.ev.gate;
    // Envelope: linear attack, linear decay to sustain, linear release from the level
    // reached at note-off; slopes per frame, so the loop multiplies and never divides.
    const float attackFrames = std::max(1.0f, p.attack * FS);
    const float attackSlope = 1.0f / attackFrames;
    const float decayEnd = attackFrames + std::max(1.0f, p.decay * FS);
    const float decaySlope = (1.0f - p.sustain) / std::max(1.0f, p.decay * FS);
    const float releaseSlope = 1.0f / std::max(1.0f, p.release * FS);
    const float sustain = p.sustain;
    const float pulseWidth = p.pulseWidth;
    const float gainL = v.gainL, gainR = v.gainR, send = v.send;
    // The voice's state lives in locals during the loop: the output buffers could
    // otherwise alias it and force a reload of every field on every frame.
    float ph0 = v.phase[0], ph1 = v.phase[1], ph2 = v.phase[2];
    float modPhase = v.modPhase;
    Svf filter = v.filter;
    float lp1 = v.lp1, lp2 = v.lp2;
    float held = v.held;
    constexpr float RATE = HALF ? FS * 0.5f : FS;
    float releaseLevel = v.releaseLevel;
    int32_t age = v.age;
    const int end = int(std::min<int64_t>(to, int64_t(from) + (v.length - age)));
    for (int i = from; i < end;) {
        // Filter, vibrato and FM depth change every COEF_EVERY frames of the note.
        const float t = float(age) / FS;
        const float cutoff = (p.cutoff + p.cutoffEnv * v.ev.vel * v.filterEnv) * v.keyFactor;
        if constexpr (F == Filter::Resonant) {
            filter.Set(cutoff, p.q);
        } else if constexpr (F == Filter::Soft) {
            const float w = 6.2831853f * std::min(cutoff, RATE * 0.45f) / RATE;
            v.lpCoef = w / (1.0f + w);
        }
        float vib = 1.0f;
        if (p.vibDepth > 0.0f && t > p.vibDelay) {
            const float fade = std::min(1.0f, (t - p.vibDelay) / 0.4f);
            vib = 1.0f + 0.0578f * p.vibDepth * fade * SinCycle(p.vibRate * t);
        }
        const float fmDepth = p.fmIndex * (0.25f + 0.75f * v.fmEnv);
        const float lpCoef = v.lpCoef;
        const float step = HALF ? 2.0f * vib : vib;
        const float dt0 = v.inc[0] * step, dt1 = v.inc[1] * step, dt2 = v.inc[2] * step;
        const float modDt = dt0 * p.fmRatio;

        const int chunkEnd = std::min(end, i + (COEF_EVERY - age % COEF_EVERY));
        for (; i < chunkEnd; ++i, ++age) {
            float env;
            if (age < gate) {
                const float a = float(age);
                env = a < attackFrames ? a * attackSlope
                      : a < decayEnd   ? 1.0f - (a - attackFrames) * decaySlope
                                       : sustain;
                releaseLevel = env;
            } else {
                env = releaseLevel * std::max(0.0f, 1.0f - float(age - gate) * releaseSlope);
            }

            // The next oscillator frame, filtered.
            auto source = [&]() {
                float s;
                if constexpr (O == Osc::Fm) {
                    ph0 += dt0;
                    if (ph0 >= 1.0f) ph0 -= 1.0f;
                    modPhase += modDt;
                    if (modPhase >= 1.0f) modPhase -= 1.0f;
                    s = SinCycle(ph0 + fmDepth * SinCycle(modPhase));
                } else {
                    s = OscStep<O>(ph0, dt0, pulseWidth);
                    if constexpr (N > 1) s += OscStep<O>(ph1, dt1, pulseWidth);
                    if constexpr (N > 2) s += OscStep<O>(ph2, dt2, pulseWidth);
                }
                if constexpr (F == Filter::Resonant) {
                    filter.Process(s);
                    return filter.low;
                } else if constexpr (F == Filter::Soft) {
                    lp1 += lpCoef * (s - lp1);
                    lp2 += lpCoef * (lp1 - lp2);
                    return lp2;
                } else {
                    return s;
                }
            };
            float filtered;
            if constexpr (HALF) {
                // A new frame every other output frame, linearly interpolated between.
                if ((age & 1) == 0) {
                    const float y = source();
                    filtered = 0.5f * (held + y);
                    held = y;
                } else {
                    filtered = held;
                }
            } else {
                filtered = source();
            }
            const float out = filtered * env;
            L[i] += out * gainL;
            R[i] += out * gainR;
            S[i] += out * send;
        }
        if (age % COEF_EVERY == 0) {
            v.filterEnv *= v.filterDecay;
            v.fmEnv *= v.fmDecay;
        }
    }
    v.phase[0] = ph0;
    v.phase[1] = ph1;
    v.phase[2] = ph2;
    v.modPhase = modPhase;
    v.filter = filter;
    v.lp1 = lp1;
    v.lp2 = lp2;
    v.held = held;
    v.releaseLevel = releaseLevel;
    v.age = age;
}

// Drums keep their state in locals for the same reason as tones.
void RenderDrum(Voice& v, float* __restrict L, float* __restrict R, float* __restrict S, int from,
                int to) {
    const int end = int(std::min<int64_t>(to, int64_t(from) + (v.length - v.age)));
    const float gainL = v.gainL, gainR = v.gainR, send = v.send;
    const int32_t last = v.length - 1;
    const int32_t gate = std::max(1, v.ev.gate);
    float phase = v.phase[0];
    float amp1 = v.amp1, amp2 = v.amp2, pitchEnv = v.pitchEnv;
    const float decay1 = v.ampDecay1, decay2 = v.ampDecay2, pitchDecay = v.pitchDecay;
    Svf filter = v.filter;
    Noise noise = v.noise;
    int32_t age = v.age;
    const Drum drum = v.ev.drum;
    auto mix = [&](int i, float out) {
        if (age == last) out = 0.0f;  // the last frame of a hit is exactly silent
        L[i] += out * gainL;
        R[i] += out * gainR;
        S[i] += out * send;
    };
    switch (drum) {
        case Drum::Kick:
            // A sine falling from 160 to 48 Hz, with a short noise click.
            for (int i = from; i < end; ++i, ++age) {
                phase += (48.0f + 112.0f * pitchEnv) * (1.0f / FS);
                if (phase >= 1.0f) phase -= 1.0f;
                pitchEnv *= pitchDecay;
                const float attack = std::min(1.0f, float(age) * (1.0f / (0.001f * FS)));
                mix(i, SinCycle(phase) * amp1 * attack + 0.25f * noise.Next() * amp2);
                amp1 *= decay1;
                amp2 *= decay2;
            }
            break;
        case Drum::Snare:
        case Drum::Rim: {
            // Filtered noise over a short tone: 185 Hz body for the snare, 820 Hz for the rim.
            const bool snare = drum == Drum::Snare;
            const float toneDt = (snare ? 185.0f : 820.0f) / FS;
            const float toneLevel = snare ? 0.6f : 0.5f;
            for (int i = from; i < end; ++i, ++age) {
                filter.Process(noise.Next());
                phase += toneDt;
                if (phase >= 1.0f) phase -= 1.0f;
                const float n =
                    snare ? 0.9f * (filter.high + 0.5f * filter.band) : 0.8f * filter.band;
                mix(i, n * amp1 + toneLevel * SinCycle(phase) * amp2);
                amp1 *= decay1;
                amp2 *= decay2;
            }
            break;
        }
        case Drum::HatClosed:
        case Drum::HatOpen:
        case Drum::Crash:
            for (int i = from; i < end; ++i, ++age) {
                filter.Process(noise.Next());
                const float attack = std::min(1.0f, float(age) * (1.0f / (0.0015f * FS)));
                mix(i, filter.high * amp1 * attack);
                amp1 *= decay1;
            }
            break;
        case Drum::Riser:
            // Noise through a band that climbs from 500 Hz to 6 kHz while it swells.
            for (int i = from; i < end; ++i, ++age) {
                const float x = std::min(1.0f, float(age) / float(gate));
                if (age % COEF_EVERY == 0) filter.Set(500.0f * std::exp2(3.6f * x), 1.8f);
                filter.Process(noise.Next());
                const float fadeOut =
                    age < gate ? 1.0f : 1.0f - float(age - gate) * (1.0f / (0.03f * FS));
                mix(i, filter.band * x * x * fadeOut);
            }
            break;
    }
    v.phase[0] = phase;
    v.amp1 = amp1;
    v.amp2 = amp2;
    v.pitchEnv = pitchEnv;
    v.filter = filter;
    v.noise = noise;
    v.age = age;
}

template <Osc O, Filter F>
void RenderToneWith(Voice& v, float* L, float* R, float* S, int from, int to) {
    const int n = O == Osc::Fm ? 1 : std::clamp(v.ev.patch->voices, 1, 3);
    if constexpr (O == Osc::Saw && F == Filter::Soft) {
        if (v.ev.patch->halfRate) {
            if (n == 2) return RenderTone<O, F, 2, true>(v, L, R, S, from, to);
            if (n == 3) return RenderTone<O, F, 3, true>(v, L, R, S, from, to);
        }
    }
    if (n == 1) return RenderTone<O, F, 1, false>(v, L, R, S, from, to);
    if constexpr (O != Osc::Fm) {
        if (n == 2) return RenderTone<O, F, 2, false>(v, L, R, S, from, to);
        return RenderTone<O, F, 3, false>(v, L, R, S, from, to);
    }
}

template <Osc O>
void RenderToneOf(Voice& v, float* L, float* R, float* S, int from, int to) {
    switch (FilterOf(*v.ev.patch)) {
        case Filter::None:
            return RenderToneWith<O, Filter::None>(v, L, R, S, from, to);
        case Filter::Soft:
            return RenderToneWith<O, Filter::Soft>(v, L, R, S, from, to);
        case Filter::Resonant:
            return RenderToneWith<O, Filter::Resonant>(v, L, R, S, from, to);
    }
}

void RenderVoice(Voice& v, float* L, float* R, float* S, int from, int to) {
    if (!v.ev.patch) return RenderDrum(v, L, R, S, from, to);
    switch (v.ev.patch->osc) {
        case Osc::Saw:
            return RenderToneOf<Osc::Saw>(v, L, R, S, from, to);
        case Osc::Square:
            return RenderToneOf<Osc::Square>(v, L, R, S, from, to);
        case Osc::Triangle:
            return RenderToneOf<Osc::Triangle>(v, L, R, S, from, to);
        case Osc::Fm:
            return RenderToneOf<Osc::Fm>(v, L, R, S, from, to);
    }
}

// ---------------------------------------------------------------------------------
// The songs as data

using Scale = std::array<int, 7>;
constexpr Scale MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale HARMONIC_MINOR = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale DORIAN = {0, 2, 3, 5, 7, 9, 10};

// Semitones above the tonic of scale degree `d` (0 = tonic, 7 = the octave above,
// negative below).
int DegreeSemis(const Scale& scale, int d) {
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

// The tables below are kept compact, one entry to a few lines.
// clang-format off
// --- Patches ---------------------------------------------------------------------

constexpr Patch LEAD_SAW{.osc = Osc::Saw, .voices = 2, .detuneCents = 14, .attack = 0.012f,
                         .decay = 0.3f, .sustain = 0.65f, .release = 0.2f, .cutoff = 1200,
                         .cutoffEnv = 2800, .filterTau = 0.2f, .q = 1.1f, .vibDepth = 0.18f,
                         .vibRate = 5.5f, .vibDelay = 0.25f, .gain = 0.28f, .send = 0.35f};
constexpr Patch LEAD_SQUARE{.osc = Osc::Square, .pulseWidth = 0.32f, .attack = 0.006f,
                            .decay = 0.18f, .sustain = 0.55f, .release = 0.12f, .cutoff = 1400,
                            .cutoffEnv = 2600, .filterTau = 0.12f, .q = 0.9f, .vibDepth = 0.12f,
                            .vibDelay = 0.3f, .gain = 0.24f, .send = 0.3f};
constexpr Patch LEAD_PULSE{.osc = Osc::Square, .voices = 2, .detuneCents = 9, .pulseWidth = 0.5f,
                           .attack = 0.004f, .decay = 0.12f, .sustain = 0.6f, .release = 0.09f,
                           .cutoff = 1200, .cutoffEnv = 3200, .filterTau = 0.09f, .q = 1.3f,
                           .vibDepth = 0.1f, .vibRate = 6.0f, .gain = 0.22f, .send = 0.3f};
constexpr Patch LEAD_FLUTE{.osc = Osc::Triangle, .attack = 0.05f, .decay = 0.4f, .sustain = 0.8f,
                           .release = 0.35f, .cutoff = 2600, .q = 0.7f, .keyTrack = 0.3f,
                           .vibDepth = 0.22f, .vibRate = 5.0f, .vibDelay = 0.35f, .gain = 0.3f,
                           .send = 0.35f};
constexpr Patch BELL{.osc = Osc::Fm, .attack = 0.003f, .decay = 0.9f, .sustain = 0.0f,
                     .release = 0.5f, .cutoff = 0, .keyTrack = 0.0f, .fmRatio = 3.5f,
                     .fmIndex = 0.3f, .fmTau = 0.15f, .gain = 0.12f, .send = 0.4f};
constexpr Patch PAD_SAW{.osc = Osc::Saw, .voices = 2, .detuneCents = 18, .attack = 0.45f,
                        .decay = 0.6f, .sustain = 0.8f, .release = 0.7f, .cutoff = 650,
                        .cutoffEnv = 400, .filterTau = 0.8f, .q = 0.8f, .keyTrack = 0.3f,
                        .gain = 0.12f, .send = 0.2f, .halfRate = true};
constexpr Patch PAD_SOFT{.osc = Osc::Saw, .voices = 2, .detuneCents = 14, .attack = 0.8f,
                         .decay = 0.8f, .sustain = 0.85f, .release = 1.0f, .cutoff = 480,
                         .cutoffEnv = 250, .filterTau = 1.2f, .q = 0.7f, .keyTrack = 0.2f,
                         .gain = 0.14f, .send = 0.25f, .halfRate = true};
constexpr Patch BASS_SAW{.osc = Osc::Saw, .attack = 0.003f, .decay = 0.14f, .sustain = 0.55f,
                         .release = 0.05f, .cutoff = 220, .cutoffEnv = 1100, .filterTau = 0.07f,
                         .q = 1.3f, .keyTrack = 0.6f, .gain = 0.48f, .send = 0.0f};
constexpr Patch BASS_FM{.osc = Osc::Fm, .attack = 0.002f, .decay = 0.12f, .sustain = 0.5f,
                        .release = 0.04f, .cutoff = 1400, .keyTrack = 0.3f, .fmRatio = 1.0f,
                        .fmIndex = 0.55f, .fmTau = 0.06f, .gain = 0.36f, .send = 0.0f};
constexpr Patch BASS_ACID{.osc = Osc::Square, .pulseWidth = 0.42f, .attack = 0.003f, .decay = 0.16f,
                          .sustain = 0.5f, .release = 0.05f, .cutoff = 260, .cutoffEnv = 1500,
                          .filterTau = 0.09f, .q = 2.2f, .keyTrack = 0.5f, .gain = 0.26f,
                          .send = 0.03f};
constexpr Patch BASS_SUB{.osc = Osc::Triangle, .attack = 0.01f, .decay = 0.3f, .sustain = 0.85f,
                         .release = 0.15f, .cutoff = 900, .q = 0.6f, .keyTrack = 0.0f, .gain = 0.5f,
                         .send = 0.0f};
constexpr Patch ARP_PLUCK{.osc = Osc::Square, .pulseWidth = 0.25f, .attack = 0.002f, .decay = 0.13f,
                          .sustain = 0.0f, .release = 0.06f, .cutoff = 1100, .cutoffEnv = 2800,
                          .filterTau = 0.05f, .q = 1.0f, .gain = 0.17f, .send = 0.45f};
constexpr Patch ARP_SAW{.osc = Osc::Saw, .attack = 0.002f, .decay = 0.1f, .sustain = 0.0f,
                        .release = 0.05f, .cutoff = 800, .cutoffEnv = 3500, .filterTau = 0.04f,
                        .q = 1.6f, .gain = 0.17f, .send = 0.45f};

// --- Patterns shared by the songs ------------------------------------------------

constexpr const char* KICK_FOUR = "x...x...x...x...";
constexpr const char* KICK_HALF = "x.........x.....";
constexpr const char* KICK_PULSE = "x.......x.......";
constexpr const char* SNARE_BACK = "....x.......x...";
constexpr const char* SNARE_HALF = "........x.......";
constexpr const char* HAT_EIGHTS = "x.x.x.x.x.x.x.x.";
constexpr const char* HAT_OFFBEAT = "g.o.g.o.g.o.g.o.";
constexpr const char* HAT_SIXTEENS = "xgxgxgxgxgxgxgxg";
constexpr const char* SNARE_FILL = "....x...x.x.xxXX";
constexpr const char* ARP_UPDOWN8 = "0.1.2.3.4.3.2.1.";
constexpr const char* ARP_RUN16 = "0123432101234321";

// --- Nebula Run: A minor, 138 BPM, octave-bass drive -----------------------------

constexpr const char* NEBULA_A =
    "4:3 4:1 7:4 6:2 4:2 2:4  5:3 5:1 7:2 5:2 4:4 2:4  4:2 2:2 4:2 7:2 9:4 7:4  8:6 6:2 4:4 .:4 "
    "4:3 4:1 7:4 6:2 4:2 2:4  5:3 5:1 7:2 5:2 4:4 2:4  4:2 2:2 4:2 7:2 9:4 11:4 10:4 9:2 8:2 7:8";
constexpr const char* NEBULA_B =
    "3:4 5:4 7:6 5:2  4:4 6:4 8:6 6:2  5:4 7:4 9:4 10:4  11:8 8:4 6:4 "
    "3:4 5:4 7:6 5:2  4:4 6:4 8:6 6:2  5:4 7:4 9:4 10:4  8:4 9:4 10:4 11:4";
constexpr const char* NEBULA_CHORUS =
    "7:4 7:2 9:2 7:4 5:4  6:4 6:2 8:2 9:4 8:4  9:6 11:2 9:4 7:4  7:12 .:4 "
    "7:4 7:2 9:2 7:4 5:4  6:4 6:2 8:2 9:4 8:4  11:6 12:2 11:4 9:4  7:16";
constexpr const char* NEBULA_OUTRO = "9:8 7:8  8:8 6:8  7:32";

constexpr const char* NEBULA_BASS_A = "r.r.r.r.r.r.r.o.";
constexpr const char* NEBULA_BASS_GALLOP = "r.o.r.o.r.o.r.o.";
constexpr const char* NEBULA_BASS_LONG = "r-------r---o---";

constexpr Section NEBULA_SECTIONS[] = {
    {.bars = 4, .chords = "0 5 2 6", .arp = ARP_UPDOWN8, .pad = true, .level = 0.85f},
    {.bars = 4, .chords = "0 5 2 6", .bass = "r.......r.......", .kick = KICK_PULSE,
     .hat = HAT_EIGHTS, .arp = ARP_UPDOWN8, .pad = true, .riser = true, .level = 0.9f},
    {.bars = 8, .chords = "0 5 2 6", .melody = NEBULA_A, .lead = &LEAD_SQUARE, .leadOctave = 12,
     .bass = NEBULA_BASS_A, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_OFFBEAT, .pad = true,
     .crash = true},
    {.bars = 8, .chords = "0 5 2 6", .melody = NEBULA_A, .lead = &LEAD_SAW, .leadOctave = 12,
     .bass = NEBULA_BASS_A, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_OFFBEAT,
     .arp = ARP_UPDOWN8, .pad = true, .fill = true},
    {.bars = 8, .chords = "3 4 5 6", .melody = NEBULA_B, .lead = &LEAD_SAW, .leadOctave = 0,
     .bass = NEBULA_BASS_LONG, .kick = KICK_HALF, .snare = SNARE_HALF, .hat = HAT_SIXTEENS,
     .pad = true, .crash = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "5 6 2 0", .melody = NEBULA_CHORUS, .lead = &LEAD_SAW, .leadOctave = 0,
     .lead2 = &LEAD_SQUARE, .bass = NEBULA_BASS_GALLOP, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true},
    {.bars = 8, .chords = "5 6 2 0", .melody = NEBULA_CHORUS, .lead = &LEAD_SAW, .leadOctave = 0,
     .lead2 = &LEAD_SQUARE, .bass = NEBULA_BASS_GALLOP, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .fill = true},
    {.bars = 4, .chords = "0 5 2 6", .bass = "r---------------", .arp = ARP_UPDOWN8, .pad = true,
     .riser = true, .level = 0.85f},
    {.bars = 8, .chords = "5 6 2 0", .melody = NEBULA_CHORUS, .lead = &LEAD_SAW, .leadOctave = 0,
     .lead2 = &LEAD_SQUARE, .bass = NEBULA_BASS_GALLOP, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true, .fill = true},
    {.bars = 4, .chords = "5 6 0 0", .melody = NEBULA_OUTRO, .lead = &LEAD_SAW, .leadOctave = 0,
     .bass = NEBULA_BASS_LONG, .kick = KICK_HALF, .hat = HAT_EIGHTS, .pad = true, .crash = true,
     .ending = true, .level = 0.9f},
};

// --- Ion Storm: D harmonic minor, 156 BPM, FM bass ostinato ----------------------

constexpr const char* ION_A =
    "7:2 .:1 7:1 6:2 7:2 4:4 2:2 4:2  5:2 .:1 5:1 4:2 5:2 7:4 9:4 "
    "10:2 .:1 10:1 9:2 7:2 5:4 3:4  6:4 8:4 11:4 .:4 "
    "7:2 .:1 7:1 6:2 7:2 4:4 2:2 4:2  5:2 .:1 5:1 4:2 5:2 7:4 9:4 "
    "10:2 .:1 10:1 9:2 7:2 5:4 3:4  11:2 10:2 8:2 6:2 4:8";
constexpr const char* ION_B =
    "10:8 9:4 7:4  8:8 6:4 4:4  7:4 9:4 11:8  12:8 11:4 9:4 "
    "10:8 12:4 10:4  11:12 .:4  13:4 11:4 8:4 6:4  4:4 6:4 8:4 11:4";
constexpr const char* ION_CHORUS =
    "11:4 11:2 12:2 11:4 9:4  9:4 9:2 11:2 9:4 7:4  7:4 7:2 9:2 10:4 9:4  8:6 6:2 4:8 "
    "11:4 11:2 12:2 11:4 9:4  9:4 9:2 11:2 9:4 7:4  7:4 7:2 9:2 10:4 12:4  11:8 14:8";
constexpr const char* ION_OUTRO = "11:16 10:16 8:16 7:16";

constexpr const char* ION_BASS_OSTINATO = "RrroRrroRrroRrro";

constexpr Section ION_SECTIONS[] = {
    {.bars = 4, .chords = "0 5 3 4", .bass = ION_BASS_OSTINATO, .hat = HAT_SIXTEENS, .level = 0.9f,
     .rampFrom = 0.35f},
    {.bars = 4, .chords = "0 5 3 4", .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR,
     .snare = SNARE_HALF, .hat = HAT_SIXTEENS, .pad = true, .riser = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_A, .lead = &LEAD_PULSE,
     .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_SIXTEENS,
     .pad = true, .crash = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_A, .lead = &LEAD_PULSE, .lead2 = &ARP_PLUCK,
     .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK, .hat = HAT_SIXTEENS,
     .arp = ARP_RUN16, .pad = true, .fill = true},
    {.bars = 8, .chords = "3 4 0 5 3 4 4 4", .melody = ION_B, .lead = &LEAD_SAW, .leadOctave = -12,
     .bass = "r.r.r.r.r.r.r.r.", .kick = "x.......x.x.....", .snare = SNARE_BACK, .hat = HAT_EIGHTS,
     .pad = true, .crash = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_PULSE, .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true, .fill = true},
    {.bars = 8, .chords = "5 3 0 4", .bass = "r-------r-------", .kick = KICK_HALF,
     .snare = SNARE_HALF, .hat = HAT_EIGHTS, .arp = ARP_RUN16, .pad = true, .riser = true,
     .level = 0.9f},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_PULSE, .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .crash = true},
    {.bars = 8, .chords = "0 5 3 4", .melody = ION_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_PULSE, .bass = ION_BASS_OSTINATO, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = ARP_RUN16, .pad = true, .fill = true},
    {.bars = 4, .chords = "0 5 4 0", .melody = ION_OUTRO, .lead = &LEAD_SAW, .leadOctave = -12,
     .bass = "r-------r-------", .kick = KICK_HALF, .hat = HAT_EIGHTS, .pad = true, .crash = true,
     .ending = true, .level = 0.9f},
};

// --- Starlit Drift: F major, 100 BPM, pads and bells, half-time ------------------

constexpr const char* STARLIT_A =
    "4:6 2:2 4:4 7:4  6:6 4:2 1:8  2:6 4:2 5:4 7:4  5:8 3:4 1:4 "
    "4:6 2:2 4:4 7:4  6:6 4:2 8:8  9:6 7:2 5:4 7:4  3:8 2:4 1:4";
constexpr const char* STARLIT_B =
    "8:4 7:4 5:4 3:4  5:6 7:2 10:8  9:6 7:2 4:8  6:4 8:4 11:8 "
    "8:4 7:4 5:4 3:4  5:6 7:2 10:8  9:6 7:2 11:8  11:4 10:4 8:4 6:4";
constexpr const char* STARLIT_CHORUS =
    "10:6 9:2 7:8  8:6 7:2 6:4 4:4  6:6 7:2 9:8  12:8 11:4 9:4 "
    "10:6 9:2 7:8  8:6 9:2 11:8  14:12 11:4  9:8 7:8";
constexpr const char* STARLIT_OUTRO = "10:16 8:16 7:32";

constexpr const char* STARLIT_BASS = "r.......r...o...";
constexpr const char* STARLIT_KICK = "x.......x.x.....";
constexpr const char* STARLIT_ARP = "0.2.1.3.2.4.3.5.";

constexpr Section STARLIT_SECTIONS[] = {
    {.bars = 4, .chords = "0 4 5 3", .arp = ARP_UPDOWN8, .pad = true, .level = 0.85f},
    {.bars = 8, .chords = "0 4 5 3", .melody = STARLIT_A, .lead = &LEAD_FLUTE, .bass = STARLIT_BASS,
     .kick = KICK_PULSE, .snare = SNARE_HALF, .hat = HAT_EIGHTS, .pad = true, .level = 0.9f},
    {.bars = 8, .chords = "0 4 5 3", .melody = STARLIT_A, .lead = &LEAD_FLUTE, .lead2 = &BELL,
     .bass = STARLIT_BASS, .kick = STARLIT_KICK, .snare = SNARE_HALF, .hat = HAT_EIGHTS,
     .arp = STARLIT_ARP, .pad = true, .crash = true},
    {.bars = 8, .chords = "1 3 0 4", .melody = STARLIT_B, .lead = &LEAD_FLUTE,
     .bass = "r-------r-------", .kick = STARLIT_KICK, .snare = SNARE_HALF, .hat = HAT_SIXTEENS,
     .arp = STARLIT_ARP, .pad = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "3 4 2 5 3 4 0 0", .melody = STARLIT_CHORUS, .lead = &LEAD_FLUTE,
     .leadOctave = -12, .lead2 = &BELL, .bass = STARLIT_BASS, .kick = STARLIT_KICK,
     .snare = SNARE_BACK, .hat = HAT_OFFBEAT, .arp = STARLIT_ARP, .pad = true, .crash = true},
    {.bars = 4, .chords = "0 4 5 3", .bass = "r---------------", .arp = ARP_UPDOWN8, .pad = true,
     .riser = true, .level = 0.85f},
    {.bars = 8, .chords = "3 4 2 5 3 4 0 0", .melody = STARLIT_CHORUS, .lead = &LEAD_FLUTE,
     .leadOctave = -12, .lead2 = &BELL, .bass = STARLIT_BASS, .kick = STARLIT_KICK,
     .snare = SNARE_BACK, .hat = HAT_OFFBEAT, .arp = STARLIT_ARP, .pad = true, .crash = true,
     .fill = true},
    {.bars = 4, .chords = "3 4 0 0", .melody = STARLIT_OUTRO, .lead = &LEAD_FLUTE,
     .leadOctave = -12, .lead2 = &BELL, .bass = "r---------------", .kick = KICK_PULSE, .pad = true,
     .ending = true, .level = 0.85f},
};

// --- Crimson Comet: C dorian, 120 BPM, breakbeat and acid bass -------------------

constexpr const char* CRIMSON_A =
    ".:2 4:2 7:2 4:2 6:4 4:4  .:2 3:2 6:2 3:2 8:4 6:4  .:2 5:2 7:2 5:2 9:4 7:4  4:4 2:4 0:8 "
    ".:2 4:2 7:2 4:2 6:4 4:4  .:2 3:2 6:2 3:2 8:4 6:4  .:2 5:2 7:2 5:2 9:4 7:4  7:4 9:4 11:8";
constexpr const char* CRIMSON_B =
    "9:8 8:4 6:4  8:8 6:4 3:4  7:6 5:2 3:8  4:4 6:4 8:4 11:4 "
    "9:8 8:4 6:4  8:8 6:4 3:4  7:6 5:2 3:8  11:4 10:4 8:4 6:4";
constexpr const char* CRIMSON_CHORUS =
    "11:6 9:2 7:8  10:6 8:2 6:8  9:4 11:4 13:4 11:4  12:12 10:4 "
    "11:6 9:2 7:8  10:6 8:2 6:8  9:4 11:4 13:4 14:4  12:4 10:4 12:4 14:4";
constexpr const char* CRIMSON_OUTRO = "11:16 10:16 9:16 7:16";

constexpr const char* CRIMSON_BASS = "r..r..o.r..r.fo.";
constexpr const char* CRIMSON_KICK = "x.....x...x.....";
constexpr const char* CRIMSON_SNARE = "....x.......x..g";
constexpr const char* CRIMSON_ARP = "0.2.1.3.2.4.3.5.";

constexpr Section CRIMSON_SECTIONS[] = {
    {.bars = 4, .chords = "0 6 3 0", .hat = HAT_SIXTEENS, .arp = CRIMSON_ARP, .pad = true,
     .level = 0.85f},
    {.bars = 4, .chords = "0 6 3 0", .bass = CRIMSON_BASS, .kick = CRIMSON_KICK,
     .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS, .arp = CRIMSON_ARP, .pad = true, .riser = true,
     .level = 0.9f},
    {.bars = 8, .chords = "0 6 3 0", .melody = CRIMSON_A, .lead = &LEAD_SQUARE,
     .bass = CRIMSON_BASS, .kick = CRIMSON_KICK, .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS,
     .pad = true, .crash = true},
    {.bars = 8, .chords = "0 6 3 0", .melody = CRIMSON_A, .lead = &LEAD_SAW, .bass = CRIMSON_BASS,
     .kick = CRIMSON_KICK, .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS, .arp = CRIMSON_ARP,
     .pad = true, .fill = true},
    {.bars = 8, .chords = "2 6 3 4", .melody = CRIMSON_B, .lead = &LEAD_SAW,
     .bass = "r-------r---o---", .kick = KICK_HALF, .snare = SNARE_BACK, .hat = HAT_EIGHTS,
     .pad = true, .crash = true, .fill = true, .riser = true},
    {.bars = 8, .chords = "0 6 2 3", .melody = CRIMSON_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_SQUARE, .bass = CRIMSON_BASS, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = CRIMSON_ARP, .pad = true, .crash = true, .fill = true},
    {.bars = 4, .chords = "0 6 3 0", .bass = CRIMSON_BASS, .kick = CRIMSON_KICK,
     .snare = CRIMSON_SNARE, .hat = HAT_SIXTEENS, .arp = ARP_RUN16, .riser = true, .level = 0.9f},
    {.bars = 8, .chords = "0 6 2 3", .melody = CRIMSON_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_SQUARE, .bass = CRIMSON_BASS, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = CRIMSON_ARP, .pad = true, .crash = true},
    {.bars = 8, .chords = "0 6 2 3", .melody = CRIMSON_CHORUS, .lead = &LEAD_SAW, .leadOctave = -12,
     .lead2 = &LEAD_SQUARE, .bass = CRIMSON_BASS, .kick = KICK_FOUR, .snare = SNARE_BACK,
     .hat = HAT_OFFBEAT, .arp = CRIMSON_ARP, .pad = true, .fill = true},
    {.bars = 4, .chords = "0 6 3 0", .melody = CRIMSON_OUTRO, .lead = &LEAD_SAW, .leadOctave = -12,
     .bass = "r-------r-------", .kick = KICK_HALF, .hat = HAT_EIGHTS, .pad = true, .crash = true,
     .ending = true, .level = 0.9f},
};

const Song SONGS[SongSynth::SONG_COUNT] = {
    {.bpm = 138, .tonic = 33, .scale = MINOR, .melodyBase = 57, .padCenter = 62, .arpBase = 69,
     .sevenths = false, .pad = &PAD_SAW, .bass = &BASS_SAW, .arp = &ARP_PLUCK,
     .snareDrum = Drum::Snare, .echoBeats = 0.75f, .echoFeedback = 0.35f, .echoWet = 0.5f,
     .master = 1.17f, .sections = NEBULA_SECTIONS},
    {.bpm = 156, .tonic = 38, .scale = HARMONIC_MINOR, .melodyBase = 62, .padCenter = 62,
     .arpBase = 74, .sevenths = false, .pad = &PAD_SAW, .bass = &BASS_FM, .arp = &ARP_SAW,
     .snareDrum = Drum::Snare, .echoBeats = 0.75f, .echoFeedback = 0.3f, .echoWet = 0.45f,
     .master = 1.08f, .sections = ION_SECTIONS},
    {.bpm = 100, .tonic = 41, .scale = MAJOR, .melodyBase = 65, .padCenter = 64, .arpBase = 77,
     .sevenths = true, .pad = &PAD_SOFT, .bass = &BASS_SUB, .arp = &BELL, .snareDrum = Drum::Rim,
     .echoBeats = 0.75f, .echoFeedback = 0.45f, .echoWet = 0.55f, .master = 1.3f,
     .sections = STARLIT_SECTIONS},
    {.bpm = 120, .tonic = 36, .scale = DORIAN, .melodyBase = 60, .padCenter = 63, .arpBase = 72,
     .sevenths = true, .pad = &PAD_SAW, .bass = &BASS_ACID, .arp = &ARP_PLUCK,
     .snareDrum = Drum::Snare, .echoBeats = 0.5f, .echoFeedback = 0.35f, .echoWet = 0.45f,
     .master = 1.2f, .sections = CRIMSON_SECTIONS},
};
// clang-format on

// ---------------------------------------------------------------------------------
// Sequencer: the arrangement to a list of events

struct MelodyNote {
    int degree;  // REST for a rest
    int steps;
};
constexpr int REST = -1000;

std::vector<MelodyNote> ParseMelody(const char* text) {
    std::vector<MelodyNote> notes;
    const char* p = text;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        MelodyNote n{REST, 0};
        if (*p == '.') {
            ++p;
        } else {
            char* end = nullptr;
            n.degree = int(std::strtol(p, &end, 10));
            p = end;
        }
        if (*p == ':') ++p;
        char* end = nullptr;
        n.steps = std::max(1, int(std::strtol(p, &end, 10)));
        p = end;
        notes.push_back(n);
    }
    return notes;
}

std::vector<int> ParseChords(const char* text) {
    std::vector<int> chords;
    const char* p = text;
    char* end = nullptr;
    for (long d = std::strtol(p, &end, 10); end != p; d = std::strtol(p, &end, 10)) {
        chords.push_back(int(d));
        p = end;
    }
    if (chords.empty()) chords.push_back(0);
    return chords;
}

// A small deterministic variation (0..1) per step, so repeated notes are not stamped.
float Humanize(int64_t step, int part) {
    uint32_t h = uint32_t(step) * 2654435761u ^ uint32_t(part) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xFFFF) / 65535.0f;
}

int TotalBars(const Song& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += s.bars;
    return bars;
}

double StepSeconds(const Song& song) {
    return 60.0 / double(song.bpm) / 4.0;
}

class Sequencer {
public:
    explicit Sequencer(const Song& song) : song_(song), stepFrames_(StepSeconds(song) * FS) {}

    std::vector<Event> Build() {
        int64_t step = 0;
        for (const Section& s : song_.sections) {
            AddSection(s, step);
            step += int64_t(s.bars) * STEPS_PER_BAR;
        }
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Event& a, const Event& b) { return a.start < b.start; });
        return std::move(events_);
    }

private:
    int64_t Frame(double step) const { return std::llround(step * stepFrames_); }
    int32_t Frames(double steps) const { return int32_t(std::lround(steps * stepFrames_)); }

    void Tone(const Patch* patch, double step, double steps, float midi, float vel, float pan,
              double legato = 0.92) {
        Event e;
        e.start = Frame(step);
        e.gate = std::max(1, Frames(steps * legato));
        e.midi = midi;
        e.vel = vel;
        e.pan = pan;
        e.patch = patch;
        events_.push_back(e);
    }

    void Hit(Drum drum, double step, float vel, float pan = 0.0f, double gateSteps = 0) {
        Event e;
        e.start = Frame(step);
        e.gate = Frames(gateSteps);
        e.vel = vel;
        e.pan = pan;
        e.drum = drum;
        events_.push_back(e);
    }

    int Semis(int degree) const { return DegreeSemis(song_.scale, degree); }

    // Places a pitch class (semitones above the tonic) in the octave around `center`.
    static int Place(int semisAboveTonic, int tonic, int center) {
        int midi = tonic + semisAboveTonic;
        while (midi < center - 5) midi += 12;
        while (midi >= center + 7) midi -= 12;
        return midi;
    }

    void AddSection(const Section& s, int64_t firstStep) {
        const std::vector<int> chords = ParseChords(s.chords);
        const int totalSteps = s.bars * STEPS_PER_BAR;
        auto level = [&](int64_t localStep) {
            const float x = float(localStep) / float(totalSteps);
            return s.level * (s.rampFrom + (1.0f - s.rampFrom) * x);
        };

        for (int bar = 0; bar < s.bars; ++bar) {
            const int chord = chords[size_t(bar) % chords.size()];
            const int64_t barStep = firstStep + int64_t(bar) * STEPS_PER_BAR;
            const int64_t localBar = int64_t(bar) * STEPS_PER_BAR;
            const bool lastBar = bar == s.bars - 1;
            const bool ending = s.ending && lastBar;
            const int tones[4] = {Semis(chord), Semis(chord + 2), Semis(chord + 4),
                                  Semis(chord + 6)};

            if (s.pad) AddPad(tones, barStep, ending ? s.level : level(localBar));
            if (s.bass) {
                if (ending) {
                    Tone(song_.bass, double(barStep), STEPS_PER_BAR, float(BassNote(tones[0])),
                         0.9f * s.level, 0.0f, 1.0);
                } else {
                    AddBass(s.bass, tones, barStep, localBar, level);
                }
            }
            if (s.arp && !ending) AddArp(s.arp, tones, barStep, localBar, level);
            if (ending) {
                Hit(Drum::Kick, double(barStep), 0.9f * s.level);
                Hit(Drum::Crash, double(barStep), 0.8f * s.level, 0.3f);
            } else {
                const bool fill = s.fill && lastBar;
                AddDrums(s, fill, barStep, localBar, level);
            }
            if (s.crash && bar == 0 && !ending) Hit(Drum::Crash, double(barStep), level(0), -0.3f);
            if (s.riser && lastBar) {
                Hit(Drum::Riser, double(barStep), level(localBar), 0.0f, STEPS_PER_BAR);
            }
        }
        if (s.melody && s.lead) AddMelody(s, firstStep, totalSteps, level);
    }

    int BassNote(int rootSemis) const {
        int r = ((rootSemis % 12) + 12) % 12;
        if (r >= 8) r -= 12;  // VI and VII sit below the tonic, keeping the bass low
        return song_.tonic + r;
    }

    void AddPad(const int* tones, int64_t barStep, float vel) {
        const int count = song_.sevenths ? 4 : 3;
        static constexpr float PAN[4] = {0.0f, -0.55f, 0.55f, 0.25f};
        for (int i = 0; i < count; ++i) {
            const int midi = Place(tones[i], song_.tonic, song_.padCenter);
            Tone(song_.pad, double(barStep), STEPS_PER_BAR, float(midi), 0.8f * vel, PAN[i], 1.0);
        }
    }

    template <class Level>
    void AddBass(const char* pattern, const int* tones, int64_t barStep, int64_t localBar,
                 const Level& level) {
        const int root = BassNote(tones[0]);
        for (int i = 0; i < STEPS_PER_BAR && pattern[i]; ++i) {
            const char c = pattern[i];
            if (c == '.' || c == '-') continue;
            int holds = 0;
            while (i + 1 + holds < STEPS_PER_BAR && pattern[i + 1 + holds] == '-') ++holds;
            int midi = root;
            if (c == 'o') midi = root + 12;
            if (c == 'f') midi = root + (tones[2] - tones[0]);
            if (c == 't') midi = root + (tones[1] - tones[0]);
            float vel = (c == 'R' ? 1.0f : 0.82f) * (0.94f + 0.06f * Humanize(barStep + i, 1));
            Tone(song_.bass, double(barStep + i), double(1 + holds), float(midi),
                 vel * level(localBar + i), 0.0f, holds > 0 ? 0.97 : 0.8);
        }
    }

    template <class Level>
    void AddArp(const char* pattern, const int* tones, int64_t barStep, int64_t localBar,
                const Level& level) {
        int chordTones[6];
        const int base = Place(tones[0], song_.tonic, song_.arpBase - 5);
        for (int k = 0; k < 3; ++k) {
            int midi = base + (tones[k] - tones[0]);
            chordTones[k] = midi;
            chordTones[k + 3] = midi + 12;
        }
        for (int i = 0; i < STEPS_PER_BAR && pattern[i]; ++i) {
            const char c = pattern[i];
            if (c < '0' || c > '5') continue;
            const float pan = (i % 4 < 2) ? -0.45f : 0.45f;
            const float vel = (i % 4 == 0 ? 0.9f : 0.7f) + 0.1f * Humanize(barStep + i, 2);
            Tone(song_.arp, double(barStep + i), 1.0, float(chordTones[c - '0']),
                 vel * level(localBar + i), pan, 0.8);
        }
    }

    template <class Level>
    void AddDrums(const Section& s, bool fill, int64_t barStep, int64_t localBar,
                  const Level& level) {
        auto velocity = [](char c) {
            return c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'g' ? 0.4f : c == 'o' ? 0.75f : 0.0f;
        };
        const char* snare = fill ? SNARE_FILL : s.snare;
        for (int i = 0; i < STEPS_PER_BAR; ++i) {
            const double step = double(barStep + i);
            const float lv = level(localBar + i) * (0.92f + 0.08f * Humanize(barStep + i, 3));
            if (s.kick && s.kick[i] != '.') Hit(Drum::Kick, step, velocity(s.kick[i]) * lv);
            if (snare && snare[i] != '.') {
                // The fill swells towards the next section.
                const float swell = fill ? 0.6f + 0.4f * float(i) / STEPS_PER_BAR : 1.0f;
                Hit(song_.snareDrum, step, velocity(snare[i]) * lv * swell, 0.1f);
            }
            if (s.hat && s.hat[i] != '.') {
                const Drum d = s.hat[i] == 'o' ? Drum::HatOpen : Drum::HatClosed;
                Hit(d, step, velocity(s.hat[i]) * lv, 0.35f);
            }
        }
    }

    template <class Level>
    void AddMelody(const Section& s, int64_t firstStep, int totalSteps, const Level& level) {
        const std::vector<MelodyNote> notes = ParseMelody(s.melody);
        if (notes.empty()) return;
        const int base = song_.melodyBase + s.leadOctave;
        int local = 0;
        for (size_t k = 0; local < totalSteps; k = (k + 1) % notes.size()) {
            const MelodyNote& n = notes[k];
            const int steps = std::min(n.steps, totalSteps - local);
            if (n.degree != REST) {
                const float midi = float(base + Semis(n.degree));
                const double step = double(firstStep + local);
                // Notes on the beat a little louder; long notes get the full legato.
                const float accent = (local % 4 == 0) ? 1.0f : 0.85f;
                const float vel =
                    accent * (0.9f + 0.1f * Humanize(firstStep + local, 4)) * level(local);
                const double legato = steps >= 4 ? 0.96 : 0.85;
                Tone(s.lead, step, steps, midi, vel, -0.1f, legato);
                if (s.lead2) {
                    Tone(s.lead2, step, steps, midi + float(s.lead2Octave), 0.55f * vel, 0.3f,
                         legato);
                }
            }
            local += steps;
        }
    }

    const Song& song_;
    double stepFrames_;
    std::vector<Event> events_;
};

int64_t TotalFrames(const Song& song) {
    const double seconds = TotalBars(song) * STEPS_PER_BAR * StepSeconds(song) + TAIL_SECONDS;
    return std::llround(seconds * FS);
}

// The master: soft knee above KNEE, never above CEILING (0.89 of full scale).
inline float Limit(float x) {
    constexpr float KNEE = 0.6f;
    constexpr float CEILING = 0.89f;
    const float a = std::fabs(x);
    if (a <= KNEE) return x;
    const float y = KNEE + (CEILING - KNEE) * SoftClip((a - KNEE) / (CEILING - KNEE));
    return x < 0.0f ? -y : y;
}

}  // namespace

double SongSynth::PlannedSeconds(int index) {
    if (index < 0 || index >= SONG_COUNT) return 0.0;
    return double(TotalFrames(SONGS[index])) / FS;
}

eng::AudioClip SongSynth::Render(int index, double maxSeconds) {
    eng::AudioClip clip;
    clip.sampleRate = SAMPLE_RATE;
    clip.channels = CHANNELS;
    if (index < 0 || index >= SONG_COUNT) {
        eng::Log::Warn("SongSynth: no song " + std::to_string(index) + ", giving silence");
        clip.name = "silence";
        return clip;
    }
    const Song& song = SONGS[index];
    clip.name = SongCatalog::SONG_TITLES[size_t(index)];

    const int64_t total = TotalFrames(song);
    int64_t frames = total;
    if (maxSeconds > 0.0) frames = std::min(frames, int64_t(std::llround(maxSeconds * FS)));
    clip.samples.resize(size_t(frames) * CHANNELS);

    const std::vector<Event> events = Sequencer(song).Build();
    std::vector<Voice> active;
    active.reserve(96);
    size_t next = 0;

    // Ping-pong echo: the send enters the left line, each line feeds the other.
    const int echoFrames = std::max(1, int(std::lround(song.echoBeats * 60.0 / song.bpm * FS)));
    std::vector<float> echoL(size_t(echoFrames), 0.0f), echoR(size_t(echoFrames), 0.0f);
    int echoPos = 0;
    float dampL = 0.0f, dampR = 0.0f;
    const float damp = 1.0f - std::exp(-2.0f * 3.14159265f * 3500.0f / FS);

    // A DC blocker (one-pole high-pass near 10 Hz) in front of the limiter: kicks and
    // decaying tones leave small offsets that would otherwise waste headroom.
    const float dcPole = 1.0f - 2.0f * 3.14159265f * 10.0f / FS;
    float dcInL = 0.0f, dcInR = 0.0f, dcOutL = 0.0f, dcOutR = 0.0f;

    const int64_t fadeStart = total - int64_t(std::llround(FADE_SECONDS * FS));
    float L[BLOCK], R[BLOCK], S[BLOCK];
    for (int64_t blockStart = 0; blockStart < frames; blockStart += BLOCK) {
        const int n = int(std::min<int64_t>(BLOCK, frames - blockStart));
        std::fill(L, L + n, 0.0f);
        std::fill(R, R + n, 0.0f);
        std::fill(S, S + n, 0.0f);
        while (next < events.size() && events[next].start < blockStart + n) {
            active.push_back(MakeVoice(events[next], uint32_t(next)));
            ++next;
        }
        for (size_t k = 0; k < active.size();) {
            Voice& v = active[k];
            const int from = int(std::max<int64_t>(0, v.ev.start - blockStart));
            RenderVoice(v, L, R, S, from, n);
            if (v.age >= v.length) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
        for (int i = 0; i < n; ++i) {
            const float outL = echoL[size_t(echoPos)];
            const float outR = echoR[size_t(echoPos)];
            dampL += damp * (outL - dampL);
            dampR += damp * (outR - dampR);
            echoL[size_t(echoPos)] = S[i] + song.echoFeedback * dampR;
            echoR[size_t(echoPos)] = song.echoFeedback * dampL;
            if (++echoPos == echoFrames) echoPos = 0;

            const int64_t frame = blockStart + i;
            float gain = song.master;
            if (frame >= fadeStart) gain *= float(total - 1 - frame) / float(total - 1 - fadeStart);
            const float xl = L[i] + song.echoWet * dampL;
            const float xr = R[i] + song.echoWet * dampR;
            dcOutL = xl - dcInL + dcPole * dcOutL;
            dcOutR = xr - dcInR + dcPole * dcOutR;
            dcInL = xl;
            dcInR = xr;
            const float yl = Limit(dcOutL * gain);
            const float yr = Limit(dcOutR * gain);
            clip.samples[size_t(frame) * 2] = int16_t(std::lrint(yl * 32767.0f));
            clip.samples[size_t(frame) * 2 + 1] = int16_t(std::lrint(yr * 32767.0f));
        }
    }
    return clip;
}
