/*
 * Turns a song's score into stereo 16-bit sound. Sequencer expands the sections into notes and
 * drum hits sorted by start frame; SongStream starts a Voice for each as its time comes, mixes the
 * voices block by block and adds echo, fade and limiter. Voices carry their state from block to
 * block, so the result does not depend on how many frames a reader asks for. Random-looking parts
 * come from fixed seeds, so a song renders the same each time. Streaming and rendering to a clip
 * share this path, and both test the song index first.
 */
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
#include "content/audio/SongScore.h"
#include "content/audio/SynthKit.h"
#include "engine/core/Log.h"

namespace {

using namespace songs;
using synth::Noise;

// Indices are checked against SONG_COUNT but used in a table of kSongCount entries, so the two
// must agree.
static_assert(kSongCount == SongSynth::SONG_COUNT, "every song has a score");
using synth::PolyBlep;
using synth::SinCycle;
using synth::SoftClip;

constexpr float FS = float(SongSynth::SAMPLE_RATE);
constexpr int BLOCK = 256;            // frames mixed together before the echo and limiter
// Counted from the start of the note, not of the block, so a sound does not change with its place
// in a block.
constexpr int COEF_EVERY = 16;        // frames between updates of filter and modulation
constexpr double TAIL_SECONDS = 2.5;  // after the last bar: releases and echoes die out
// Shorter than the tail, so the fade starts 1.5 s after the last bar ends.
constexpr double FADE_SECONDS = 1.0;  // the last part of the tail fades to exact silence
// A step is a sixteenth note and a bar has four beats; the pattern strings rely on this.
constexpr int STEPS_PER_BAR = 16;

// ---------------------------------------------------------------------------------
// Signal helpers

// tan(x) for 0 <= x <= 1.42 (cutoffs up to 0.45 of the rate), a Padé form within 1 %.
inline float FastTan(float x) {
    const float x2 = x * x;
    // For x = 1 this gives 14 / 9 = 1.556, where tan is 1.557. The denominator reaches zero near x
    // = 1.58, so the range limit matters.
    return x * (15.0f - x2) / (15.0f - 6.0f * x2);
}

// Two-pole state-variable filter (trapezoidal integration), for resonant sounds.
struct Svf : synth::Svf {
    // cutoffHz clamped below Nyquist.
    void Set(float cutoffHz, float q) {
        // The upper limit keeps the argument of FastTan() at or below 0.45 pi = 1.414, short of
        // the pole of the approximation.
        const float fc = std::clamp(cutoffHz, 20.0f, FS * 0.45f);
        SetCoefficients(FastTan(3.14159265f * fc / FS), q);
    }
};

// Per-frame factor of an exponential decay with time constant `tau` seconds.
inline float DecayFactor(float tau) {
    // Applied on each frame, the factor brings a level down to 1/e, about 37 %, after tau seconds.
    return std::exp(-1.0f / (tau * FS));
}

// MIDI 69 is 440 Hz and 12 semitones double the frequency: 33 is three octaves lower, 55 Hz.
inline float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// ---------------------------------------------------------------------------------
// Instruments

// The low-pass a patch gets. Soft patches (q <= 1) use two one-pole low-passes in a row
// instead of the state-variable filter: the same 12 dB slope without resonance, with a
// shorter feedback path per frame.
enum class Filter : uint8_t { None, Soft, Resonant };

// The choice depends on the patch alone, so a voice keeps one filter type for its whole life.
Filter FilterOf(const Patch& p) {
    if (p.cutoff <= 0.0f) return Filter::None;
    return p.q > 1.0f ? Filter::Resonant : Filter::Soft;
}

// One note or drum hit, in frames from the song start.
struct Event {
    // Build() sorts by this field, and the stream relies on that order.
    int64_t start = 0;
    // For drums other than the riser it is 0 and has no effect.
    int32_t gate = 0;  // frames held (tones, riser)
    float midi = 60;
    float vel = 1;
    float pan = 0;                 // -1 left .. 1 right
    // Points into the static patch tables; the event does not own it.
    const Patch* patch = nullptr;  // null: a drum
    Drum drum = Drum::Kick;
};

// A sounding note or hit. `age` counts frames since its start.
struct Voice {
    Event ev;
    int32_t age = 0;
    int32_t length = 0;  // frames until the voice is silent
    // Pan, velocity and patch gain are already multiplied in. The send is mono and leaves pan out.
    float gainL = 0, gainR = 0, send = 0;
    // Tones
    float phase[3] = {0, 0, 0};            // oscillator phases in cycles (drums use phase[0])
    float inc[3] = {0, 0, 0};              // cycles per frame
    float modPhase = 0;                    // FM modulator
    float keyFactor = 1;                   // cutoff key tracking
    // Follows the envelope while the note is held, so a note let go during its attack fades from
    // the level it had reached.
    float releaseLevel = 0;                // envelope level at note-off
    float filterEnv = 1, filterDecay = 1;  // decay per COEF_EVERY frames
    float fmEnv = 1, fmDecay = 1;          // decay per COEF_EVERY frames
    // Drums: two amplitude decays and a pitch decay, per frame
    float ampDecay1 = 1, ampDecay2 = 1;
    // For the kick, snare and rim, amp1 and amp2 belong to two layers of the sound that fade at
    // different speeds.
    float amp1 = 1, amp2 = 1;
    float pitchEnv = 1, pitchDecay = 1;
    Svf filter;
    float lp1 = 0, lp2 = 0, lpCoef = 1;  // two one-pole stages, for soft sounds
    // Kept between blocks, since an interpolated pair of frames can be split by a block edge.
    float held = 0;                      // last computed frame of a half-rate voice
    Noise noise{1};
};

// Equal-power panning: the angle goes from 0 (left) to pi / 2 (right), so the squares of both
// gains add up to gain squared. In the centre each side gets 0.707 of it.
void SetPan(Voice& v, float pan, float gain) {
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    v.gainL = std::cos(a) * gain;
    v.gainR = std::sin(a) * gain;
}

// Works out once what stays constant for the voice, so the render loops need no powers or
// exponentials per frame. The seed is the event's index, which gives each hit its own noise but
// the same noise in every rendering.
Voice MakeVoice(const Event& ev, uint32_t seed) {
    Voice v;
    v.ev = ev;
    // The odd multiplier maps different indices to different seeds and spreads neighbours far
    // apart.
    v.noise = Noise(seed * 2654435761u + 0x9E3779B9u);
    if (ev.patch) {
        const Patch& p = *ev.patch;
        const float f = MidiToHz(ev.midi);
        // Voice has room for three oscillators, hence the upper limit. FM uses a single carrier
        // whatever the patch says.
        const int n = std::clamp(p.osc == Osc::Fm ? 1 : p.voices, 1, 3);
        for (int i = 0; i < n; ++i) {
            // Spreads the oscillators evenly around the note: -0.5 and 0.5 for two, -0.5, 0 and
            // 0.5 for three. With 14 cents, two oscillators land at -7 and +7.
            const float spread = n == 1 ? 0.0f : (float(i) / float(n - 1) - 0.5f);
            v.inc[i] = f * std::exp2(spread * p.detuneCents / 1200.0f) / FS;
            v.phase[i] = float(i) * 0.37f;  // fixed phases: deterministic, no cancellation
        }
        // At keyTrack 0 the factor is 1 for all notes, at 1 the cutoff follows the pitch fully.
        // A440 is the neutral point.
        v.keyFactor = std::pow(f / 440.0f, p.keyTrack);
        // The envelope is stepped once in 16 frames, so the per-frame factor is raised to that
        // power.
        v.filterDecay = std::pow(DecayFactor(p.filterTau), float(COEF_EVERY));
        v.fmDecay = std::pow(DecayFactor(p.fmTau), float(COEF_EVERY));
        // Held time, then release. The extra frame makes up for the fraction lost when the release
        // is cut to whole frames.
        v.length = ev.gate + int32_t(p.release * FS) + 1;
        // A plucked or struck sound is silent once it has decayed, however long it is held.
        if (p.sustain <= 0.0f)
            v.length = std::min(v.length, int32_t((p.attack + p.decay) * FS) + 1);
        // Detuned oscillators drift in and out of phase, so their sum grows roughly with the
        // square root of their number; dividing by it keeps patches comparable in loudness.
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
            // The pitch falls much faster than the loudness, which is heard as the punch of the
            // drum.
            v.pitchDecay = DecayFactor(0.03f);
            gain *= 0.55f;
            break;
        case Drum::Snare:
            v.length = int32_t(0.32f * FS);
            v.ampDecay1 = DecayFactor(0.11f);   // noise
            v.ampDecay2 = DecayFactor(0.045f);  // body tone
            // Drum filters are set once here and keep their coefficients; only the riser moves its
            // own while it sounds.
            v.filter.Set(2500.0f, 0.6f);
            v.send = 0.08f * ev.vel;
            gain *= 0.8f;
            break;
        case Drum::Rim:
            v.length = int32_t(0.12f * FS);
            v.ampDecay1 = DecayFactor(0.018f);
            v.ampDecay2 = DecayFactor(0.012f);
            // The narrow band at 1900 Hz gives the rim its hard click.
            v.filter.Set(1900.0f, 2.5f);
            v.send = 0.15f * ev.vel;
            gain *= 0.9f;
            break;
        case Drum::HatClosed:
            // About four time constants of the 0.022 s decay, by which time the noise is down to
            // some 2 %.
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
            // The 0.03 s after the gate are the fade-out in RenderDrum(); both places must use the
            // same time.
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
    // One subtraction is enough to wrap, as long as the step stays below one cycle.
    float ph = phase + dt;
    if (ph >= 1.0f) ph -= 1.0f;
    phase = ph;
    if constexpr (O == Osc::Saw) {
        // The plain ramp jumps at the wrap; PolyBlep() rounds that jump off to reduce aliasing.
        return 2.0f * ph - 1.0f - PolyBlep(ph, dt);
    } else if constexpr (O == Osc::Square) {
        float sq = ph < pulseWidth ? 1.0f : -1.0f;
        sq += PolyBlep(ph, dt);
        // The same phase measured from the falling edge: with a pulse width of 0.25, ph = 0.25
        // gives ph2 = 0. The second correction then sits on the edge in mid-cycle.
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
    // Called once per block for each sounding tone. It adds to the buffers instead of overwriting
    // them, and stores the state at the end so the next block carries on without a click.
    const Patch& p = *v.ev.patch;
    const int32_t gate = v.ev.gate;
    // Envelope: linear attack, linear decay to sustain, linear release from the level
    // reached at note-off; slopes per frame, so the loop multiplies and never divides.
    const float attackFrames = std::max(1.0f, p.attack * FS);
    // The lower limit of one frame on each stage keeps these divisions defined for patches with a
    // zero time.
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
    // A half-rate voice runs its filter on every second frame, so its coefficient must be worked
    // out for that rate or the cutoff would be an octave off.
    constexpr float RATE = HALF ? FS * 0.5f : FS;
    float releaseLevel = v.releaseLevel;
    int32_t age = v.age;
    // Stops where the voice ends, even if the block goes on.
    const int end = int(std::min<int64_t>(to, int64_t(from) + (v.length - age)));
    for (int i = from; i < end;) {
        // Filter, vibrato and FM depth change every COEF_EVERY frames of the note.
        const float t = float(age) / FS;
        // Louder notes open the filter further, since velocity scales the envelope part but not
        // the base cutoff.
        const float cutoff = (p.cutoff + p.cutoffEnv * v.ev.vel * v.filterEnv) * v.keyFactor;
        if constexpr (F == Filter::Resonant) {
            filter.Set(cutoff, p.q);
        } else if constexpr (F == Filter::Soft) {
            // The limit keeps the cutoff below Nyquist. The coefficient w / (1 + w) stays under 1,
            // so the stages cannot overshoot.
            const float w = 6.2831853f * std::min(cutoff, RATE * 0.45f) / RATE;
            v.lpCoef = w / (1.0f + w);
        }
        float vib = 1.0f;
        if (p.vibDepth > 0.0f && t > p.vibDelay) {
            // The depth grows from zero over 0.4 s, so the vibrato enters without a jump in pitch.
            // A vibDepth of 0.18 ends at a swing of about 1 % either way.
            const float fade = std::min(1.0f, (t - p.vibDelay) / 0.4f);
            vib = 1.0f + 0.0578f * p.vibDepth * fade * SinCycle(p.vibRate * t);
        }
        // Starts at the full index and settles at a quarter of it, so some modulation remains in
        // the held sound.
        const float fmDepth = p.fmIndex * (0.25f + 0.75f * v.fmEnv);
        const float lpCoef = v.lpCoef;
        // At half rate the oscillators are stepped on every second frame and have to cover twice
        // the distance to stay in tune.
        const float step = HALF ? 2.0f * vib : vib;
        const float dt0 = v.inc[0] * step, dt1 = v.inc[1] * step, dt2 = v.inc[2] * step;
        // Taken from the carrier's step, so vibrato moves both together and their ratio holds.
        const float modDt = dt0 * p.fmRatio;

        // Runs up to the next multiple of 16 in the note's age: at age 5 the chunk has 11 frames.
        // A block edge may cut it short, and the next call then finishes it.
        const int chunkEnd = std::min(end, i + (COEF_EVERY - age % COEF_EVERY));
        for (; i < chunkEnd; ++i, ++age) {
            float env;
            if (age < gate) {
                const float a = float(age);
                env = a < attackFrames ? a * attackSlope
                      : a < decayEnd   ? 1.0f - (a - attackFrames) * decaySlope
                                       : sustain;
                // Remembered on each held frame, as the release starts from the last value.
                releaseLevel = env;
            } else {
                // The lower bound stops the line at zero instead of letting it turn negative and
                // fade back in with inverted sign.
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
                    // The modulator shifts the carrier's phase, not its frequency, so the average
                    // pitch stays that of the note.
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
                    // The parity is that of the note's age, not of the block index, so the pattern
                    // continues across blocks.
                    const float y = source();
                    // Gives the midpoint here and the new value on the next frame: after 0.2, a
                    // new 0.6 comes out as 0.4, then 0.6. The price is a delay of one frame.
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
        // Only a finished chunk moves the envelopes. Without this test a chunk split by a block
        // edge would step them twice.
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
    // Like the tones, stops at the end of the hit, so age does not run past length.
    const int end = int(std::min<int64_t>(to, int64_t(from) + (v.length - v.age)));
    const float gainL = v.gainL, gainR = v.gainR, send = v.send;
    const int32_t last = v.length - 1;
    // Kept above zero because the riser divides by it; other drums have a gate of 0.
    const int32_t gate = std::max(1, v.ev.gate);
    float phase = v.phase[0];
    float amp1 = v.amp1, amp2 = v.amp2, pitchEnv = v.pitchEnv;
    const float decay1 = v.ampDecay1, decay2 = v.ampDecay2, pitchDecay = v.pitchDecay;
    Svf filter = v.filter;
    Noise noise = v.noise;
    int32_t age = v.age;
    const Drum drum = v.ev.drum;
    // Captures age by reference, so the test sees the current frame and not the one the block
    // began with.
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
                // pitchEnv starts at 1 and decays: after 0.03 s it is 0.37, and the frequency has
                // come down from 160 to about 89 Hz.
                phase += (48.0f + 112.0f * pitchEnv) * (1.0f / FS);
                if (phase >= 1.0f) phase -= 1.0f;
                pitchEnv *= pitchDecay;
                // A ramp of 1 ms for the sine alone; the noise click starts at full level.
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
                // Rises over 1.5 ms, so the bright noise does not begin with a full-size jump.
                const float attack = std::min(1.0f, float(age) * (1.0f / (0.0015f * FS)));
                mix(i, filter.high * amp1 * attack);
                amp1 *= decay1;
            }
            break;
        case Drum::Riser:
            // Noise through a band that climbs from 500 Hz to 6 kHz while it swells.
            for (int i = from; i < end; ++i, ++age) {
                const float x = std::min(1.0f, float(age) / float(gate));
                // Runs at age 0 as well, so the filter is set before its first use. At x = 1 the
                // factor is 2^3.6, about 12.1, which gives 6063 Hz.
                if (age % COEF_EVERY == 0) filter.Set(500.0f * std::exp2(3.6f * x), 1.8f);
                filter.Process(noise.Next());
                const float fadeOut =
                    age < gate ? 1.0f : 1.0f - float(age - gate) * (1.0f / (0.03f * FS));
                // Squaring x delays the swell: halfway through the bar it is at a quarter of its
                // level.
                mix(i, filter.band * x * x * fadeOut);
            }
            break;
    }
    v.phase[0] = phase;
    v.amp1 = amp1;
    v.amp2 = amp2;
    v.pitchEnv = pitchEnv;
    v.filter = filter;
    // Must be stored with the rest, or each block would repeat the same stretch of noise.
    v.noise = noise;
    v.age = age;
}

// Turns the voice count, known at run time, into the template argument of RenderTone(). The choice
// is made once per voice and block, which keeps the branches out of the inner loop.
template <Osc O, Filter F>
void RenderToneWith(Voice& v, float* L, float* R, float* S, int from, int to) {
    const int n = O == Osc::Fm ? 1 : std::clamp(v.ev.patch->voices, 1, 3);
    // Half-rate loops are built for soft-filtered saws alone. Such a patch with one voice falls
    // through to the full-rate loop.
    if constexpr (O == Osc::Saw && F == Filter::Soft) {
        if (v.ev.patch->halfRate) {
            if (n == 2) return RenderTone<O, F, 2, true>(v, L, R, S, from, to);
            if (n == 3) return RenderTone<O, F, 3, true>(v, L, R, S, from, to);
        }
    }
    if (n == 1) return RenderTone<O, F, 1, false>(v, L, R, S, from, to);
    // Leaves out FM loops for two and three oscillators, which could not be reached because n is 1
    // there.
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

// Picks the loop in stages: drum or tone, then oscillator, filter and number of voices.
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
// Sequencer: the arrangement to a list of events

struct MelodyNote {
    int degree;  // REST for a rest
    int steps;
};
// Far outside the degrees the melodies use, so it cannot be mistaken for a note.
constexpr int REST = -1000;

// Reads "7:4 .:2" as degree 7 for 4 steps and a rest of 2. The text may hold degrees or dots, each
// with a colon and a step count, and spaces between them.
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
        // A missing count reads as 0 and becomes 1. AddMelody() depends on this: a note of zero
        // steps would not move it forward.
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
    // strtol skips the spaces and leaves end at p when it finds no further number, which ends the
    // loop.
    for (long d = std::strtol(p, &end, 10); end != p; d = std::strtol(p, &end, 10)) {
        chords.push_back(int(d));
        p = end;
    }
    // An empty text means the tonic chord throughout; the list must not be empty, because
    // AddSection() takes the bar modulo its size.
    if (chords.empty()) chords.push_back(0);
    return chords;
}

// A small deterministic variation (0..1) per step, so repeated notes are not stamped.
float Humanize(int64_t step, int part) {
    // A hash of step and part. Bass, arpeggio, drums and melody pass different parts, so their
    // accents do not move together.
    uint32_t h = uint32_t(step) * 2654435761u ^ uint32_t(part) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits divided by 65535, so both 0 and 1 can occur.
    return float(h & 0xFFFF) / 65535.0f;
}

int TotalBars(const Song& song) {
    int bars = 0;
    for (const Section& s : song.sections) bars += s.bars;
    return bars;
}

// A beat is four steps: at 120 BPM a step lasts 0.125 s.
double StepSeconds(const Song& song) {
    return 60.0 / double(song.bpm) / 4.0;
}

// Writes out one song's events. It keeps a reference to the song, which must live longer than the
// sequencer.
class Sequencer {
public:
    explicit Sequencer(const Song& song) : song_(song), stepFrames_(StepSeconds(song) * FS) {}

    // Hands its list over to the caller, so a sequencer is good for one call.
    std::vector<Event> Build() {
        int64_t step = 0;
        for (const Section& s : song_.sections) {
            AddSection(s, step);
            step += int64_t(s.bars) * STEPS_PER_BAR;
        }
        // Events are added bar by bar and instrument by instrument, with the melody after its
        // whole section, so they need sorting. The stable sort keeps the order of simultaneous
        // events fixed, and with it the index that seeds their noise.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Event& a, const Event& b) { return a.start < b.start; });
        return std::move(events_);
    }

private:
    // Rounds from the position in the whole song instead of adding up rounded steps, so rounding
    // errors do not build up.
    int64_t Frame(double step) const { return std::llround(step * stepFrames_); }
    int32_t Frames(double steps) const { return int32_t(std::lround(steps * stepFrames_)); }

    void Tone(const Patch* patch, double step, double steps, float midi, float vel, float pan,
              double legato = 0.92) {
        Event e;
        e.start = Frame(step);
        // Legato is the share of the written length for which the note is held: 4 steps at 0.92
        // are held for 3.68. The rest belongs to the release.
        e.gate = std::max(1, Frames(steps * legato));
        e.midi = midi;
        e.vel = vel;
        e.pan = pan;
        e.patch = patch;
        events_.push_back(e);
    }

    // Leaves the patch null, which is what marks an event as a drum.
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
        // The result lies between center - 5 and center + 6. In A minor chord 5 has its root 8
        // semitones up: 33 + 8 = 41, raised by two octaves to 65 for a centre of 62.
        int midi = tonic + semisAboveTonic;
        while (midi < center - 5) midi += 12;
        while (midi >= center + 7) midi -= 12;
        return midi;
    }

    // Lays out one section bar by bar. Times count from the start of the song, levels from the
    // start of the section. In the last bar of an ending, held chords and a final hit replace the
    // patterns.
    void AddSection(const Section& s, int64_t firstStep) {
        const std::vector<int> chords = ParseChords(s.chords);
        const int totalSteps = s.bars * STEPS_PER_BAR;
        auto level = [&](int64_t localStep) {
            const float x = float(localStep) / float(totalSteps);
            // Rises in a straight line from rampFrom to 1 times the section level. With a level of
            // 0.9 and a rampFrom of 0.35 it is 0.61 halfway; a rampFrom of 1 keeps it constant.
            return s.level * (s.rampFrom + (1.0f - s.rampFrom) * x);
        };

        for (int bar = 0; bar < s.bars; ++bar) {
            // Chords change once a bar and start over when the section has more bars than chords.
            const int chord = chords[size_t(bar) % chords.size()];
            const int64_t barStep = firstStep + int64_t(bar) * STEPS_PER_BAR;
            const int64_t localBar = int64_t(bar) * STEPS_PER_BAR;
            const bool lastBar = bar == s.bars - 1;
            const bool ending = s.ending && lastBar;
            // Every other degree of the scale, starting at the chord's own: root, third, fifth and
            // seventh. The scale decides whether the chord is major or minor.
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
            // Left out in an ending bar, which already has its crash.
            if (s.crash && bar == 0 && !ending) Hit(Drum::Crash, double(barStep), level(0), -0.3f);
            if (s.riser && lastBar) {
                // As long as the last bar, so that it peaks right where the next section begins.
                Hit(Drum::Riser, double(barStep), level(localBar), 0.0f, STEPS_PER_BAR);
            }
        }
        // The melody runs across bar lines, so it is added once for the whole section.
        if (s.melody && s.lead) AddMelody(s, firstStep, totalSteps, level);
    }

    int BassNote(int rootSemis) const {
        // The double modulo gives 0 to 11 for negative input too.
        int r = ((rootSemis % 12) + 12) % 12;
        // In A minor chord 5 is 8 semitones up and becomes -4, so the bass plays 33 - 4 = 29
        // instead of 41. Roots end up between 4 below and 7 above the tonic.
        if (r >= 8) r -= 12;  // VI and VII sit below the tonic, keeping the bass low
        return song_.tonic + r;
    }

    void AddPad(const int* tones, int64_t barStep, float vel) {
        const int count = song_.sevenths ? 4 : 3;
        static constexpr float PAN[4] = {0.0f, -0.55f, 0.55f, 0.25f};
        for (int i = 0; i < count; ++i) {
            // Each tone moves to the octave near the centre by itself, so chords turn into
            // inversions and the pad stays in one register as they change.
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
            // Dashes have already been counted for the note before them; here the loop just passes
            // over them.
            if (c == '.' || c == '-') continue;
            // "r---" counts 3 holds, a note of 4 steps. The count stops at the bar line, so a bass
            // note cannot be held into the next bar.
            int holds = 0;
            while (i + 1 + holds < STEPS_PER_BAR && pattern[i + 1 + holds] == '-') ++holds;
            int midi = root;
            if (c == 'o') midi = root + 12;
            // Distances are taken within the chord, so the fifth and third fit its root even when
            // BassNote() moved that down an octave.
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
        // Only the root is placed, between arpBase - 10 and arpBase + 1. The other tones are
        // stacked above it, so unlike in the pad, digit 0 is always the root and higher digits are
        // higher notes.
        const int base = Place(tones[0], song_.tonic, song_.arpBase - 5);
        for (int k = 0; k < 3; ++k) {
            int midi = base + (tones[k] - tones[0]);
            chordTones[k] = midi;
            chordTones[k + 3] = midi + 12;
        }
        for (int i = 0; i < STEPS_PER_BAR && pattern[i]; ++i) {
            const char c = pattern[i];
            if (c < '0' || c > '5') continue;
            // Two steps left, two steps right; a pattern with notes on the even steps changes
            // sides with each note.
            const float pan = (i % 4 < 2) ? -0.45f : 0.45f;
            const float vel = (i % 4 == 0 ? 0.9f : 0.7f) + 0.1f * Humanize(barStep + i, 2);
            Tone(song_.arp, double(barStep + i), 1.0, float(chordTones[c - '0']),
                 vel * level(localBar + i), pan, 0.8);
        }
    }

    template <class Level>
    void AddDrums(const Section& s, bool fill, int64_t barStep, int64_t localBar,
                  const Level& level) {
        // Characters not listed get velocity 0, which still creates an event but a silent one.
        auto velocity = [](char c) {
            return c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'g' ? 0.4f : c == 'o' ? 0.75f : 0.0f;
        };
        // The fill takes the place of the snare pattern, and also plays in a section that has
        // none.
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
        // leadOctave is in semitones: 12 is one octave up, -12 one down.
        const int base = song_.melodyBase + s.leadOctave;
        int local = 0;
        // Starts the melody again when it is shorter than the section. It ends because each note
        // has at least one step.
        for (size_t k = 0; local < totalSteps; k = (k + 1) % notes.size()) {
            const MelodyNote& n = notes[k];
            // Cuts a note that would reach beyond the section, so it does not sound into the next
            // one's chords.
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
                    // The second lead doubles the line at about half the velocity, set to the
                    // right while the first is slightly left.
                    Tone(s.lead2, step, steps, midi + float(s.lead2Octave), 0.55f * vel, 0.3f,
                         legato);
                }
            }
            // Rests advance the position as well.
            local += steps;
        }
    }

    const Song& song_;
    double stepFrames_;
    std::vector<Event> events_;
};

// The music plus the tail: 64 bars at 120 BPM are 128 s and come to 130.5 s. Both the stream and
// the planned length use this, so they agree.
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
    // Maps the part above the knee into the 0.29 left below the ceiling; smaller signals pass
    // unchanged.
    const float y = KNEE + (CEILING - KNEE) * SoftClip((a - KNEE) / (CEILING - KNEE));
    return x < 0.0f ? -y : y;
}

// Makes a song one block at a time: the sequencer's events, the voices sounding now, the
// echo lines and the master's filters are all it keeps, some 100 kB, never the song.
class SongStream final : public eng::SampleGenerator {
public:
    // Members are set up in the order they are declared: total_ must come before fadeStart_, and
    // echoFrames_ before the echo lines that are sized by it.
    explicit SongStream(const Song& song)
        : song_(song),
          total_(TotalFrames(song)),
          fadeStart_(total_ - int64_t(std::llround(FADE_SECONDS * FS))),
          events_(Sequencer(song).Build()),
          echoFrames_(std::max(1, int(std::lround(song.echoBeats * 60.0 / song.bpm * FS)))),
          echoL_(size_t(echoFrames_), 0.0f),
          echoR_(size_t(echoFrames_), 0.0f),
          damp_(1.0f - std::exp(-2.0f * 3.14159265f * 3500.0f / FS)),
          dcPole_(1.0f - 2.0f * 3.14159265f * 10.0f / FS) {
        // Avoids growing the list in mid-song; it is a starting size, not a limit on voices.
        active_.reserve(96);
    }

    // Fills out with interleaved left and right samples, so it needs room for twice the frames. It
    // returns fewer than asked only at the end of the song, and 0 after that.
    int Read(int16_t* out, int frames) override {
        int written = 0;
        while (written < frames) {
            if (blockRead_ == blockFrames_) {
                if (blockStart_ >= total_) break;
                MakeBlock();
            }
            // Serves what is left of the current block first, so requests of any size join up
            // without gaps.
            const int n = std::min(frames - written, blockFrames_ - blockRead_);
            std::copy_n(block_.data() + size_t(blockRead_) * 2, size_t(n) * 2,
                        out + size_t(written) * 2);
            blockRead_ += n;
            written += n;
        }
        return written;
    }

private:
    void MakeBlock() {
        // The last block may be shorter than the others.
        const int n = int(std::min<int64_t>(BLOCK, total_ - blockStart_));
        float L[BLOCK], R[BLOCK], S[BLOCK];
        std::fill(L, L + n, 0.0f);
        std::fill(R, R + n, 0.0f);
        std::fill(S, S + n, 0.0f);
        // Relies on the events being sorted: the first one beyond this block ends the search.
        while (next_ < events_.size() && events_[next_].start < blockStart_ + n) {
            active_.push_back(MakeVoice(events_[next_], uint32_t(next_)));
            ++next_;
        }
        for (size_t k = 0; k < active_.size();) {
            Voice& v = active_[k];
            // Above 0 only in the block where the voice starts; later blocks continue from their
            // first frame.
            const int from = int(std::max<int64_t>(0, v.ev.start - blockStart_));
            RenderVoice(v, L, R, S, from, n);
            if (v.age >= v.length) {
                // Fills the gap with the last voice instead of moving all the others. k stays put,
                // because the voice moved here has not been rendered yet.
                active_[k] = active_.back();
                active_.pop_back();
            } else {
                ++k;
            }
        }
        for (int i = 0; i < n; ++i) {
            // Ping-pong echo: the send enters the left line, each line feeds the other.
            const float outL = echoL_[size_t(echoPos_)];
            const float outR = echoR_[size_t(echoPos_)];
            // Low-passes what comes out of the line. As this is also what is fed back, each repeat
            // is duller than the one before.
            dampL_ += damp_ * (outL - dampL_);
            dampR_ += damp_ * (outR - dampR_);
            echoL_[size_t(echoPos_)] = S[i] + song_.echoFeedback * dampR_;
            // With a feedback of 0.35 and damping left aside, a sound returns at full level on the
            // left after one delay, at 0.35 on the right after two and at 0.12 on the left after
            // three.
            echoR_[size_t(echoPos_)] = song_.echoFeedback * dampL_;
            // The slot just read was overwritten, so it comes round again exactly echoFrames_
            // frames later.
            if (++echoPos_ == echoFrames_) echoPos_ = 0;

            const int64_t frame = blockStart_ + i;
            float gain = song_.master;
            if (frame >= fadeStart_)
                gain *= float(total_ - 1 - frame) / float(total_ - 1 - fadeStart_);
            const float xl = L[i] + song_.echoWet * dampL_;
            const float xr = R[i] + song_.echoWet * dampR_;
            // A DC blocker (one-pole high-pass near 10 Hz) in front of the limiter: kicks
            // and decaying tones leave small offsets that would otherwise waste headroom.
            dcOutL_ = xl - dcInL_ + dcPole_ * dcOutL_;
            dcOutR_ = xr - dcInR_ + dcPole_ * dcOutR_;
            // Saved after use: the filter needs the difference to the previous input.
            dcInL_ = xl;
            dcInR_ = xr;
            // The limiter stops at 0.89, about 29163 after scaling, so the conversion to 16 bits
            // cannot overflow.
            block_[size_t(i) * 2] = int16_t(std::lrint(Limit(dcOutL_ * gain) * 32767.0f));
            block_[size_t(i) * 2 + 1] = int16_t(std::lrint(Limit(dcOutR_ * gain) * 32767.0f));
        }
        blockStart_ += n;
        blockFrames_ = n;
        blockRead_ = 0;
    }

    const Song& song_;
    const int64_t total_;
    const int64_t fadeStart_;
    // Complete and sorted before the first block; next_ walks through it once.
    const std::vector<Event> events_;
    std::vector<Voice> active_;
    size_t next_ = 0;
    const int echoFrames_;
    std::vector<float> echoL_, echoR_;
    int echoPos_ = 0;
    float dampL_ = 0.0f, dampR_ = 0.0f;
    const float damp_;
    const float dcPole_;
    float dcInL_ = 0.0f, dcInR_ = 0.0f, dcOutL_ = 0.0f, dcOutR_ = 0.0f;
    int64_t blockStart_ = 0;  // the first frame of the next block
    std::array<int16_t, size_t(BLOCK) * 2> block_{};
    // Equal counts mean the block is used up, as they are at the start, so the first Read() makes
    // a block.
    int blockFrames_ = 0, blockRead_ = 0;
};

}  // namespace

double SongSynth::PlannedSeconds(int index) {
    return double(PlannedFrames(index)) / FS;
}

// Gives 0 for an index without a song, and PlannedSeconds() with it.
int SongSynth::PlannedFrames(int index) {
    if (index < 0 || index >= SONG_COUNT) return 0;
    return int(TotalFrames(Score(index)));
}

// Returns null for an unknown index, so the caller has to test the result. Nothing is rendered
// until the stream is read.
std::unique_ptr<eng::SampleGenerator> SongSynth::Stream(int index) {
    if (index < 0 || index >= SONG_COUNT) {
        eng::Log::Write("SongSynth: no song " + std::to_string(index) + " to stream");
        return nullptr;
    }
    return std::make_unique<SongStream>(Score(index));
}

// Renders into memory in one go, through the same stream. An unknown index gives a clip without
// samples, but with its rate and channels set.
eng::AudioClip SongSynth::Render(int index, double maxSeconds) {
    eng::AudioClip clip;
    clip.sampleRate = SAMPLE_RATE;
    clip.channels = CHANNELS;
    if (index < 0 || index >= SONG_COUNT) {
        eng::Log::Warn("SongSynth: no song " + std::to_string(index) + ", giving silence");
        clip.name = "silence";
        return clip;
    }
    clip.name = SongCatalog::SONG_TITLES[size_t(index)];
    int64_t frames = PlannedFrames(index);
    // A limit of 0 or less means the whole song. A shortened clip stops abruptly, since the fade
    // belongs to the end of the full song.
    if (maxSeconds > 0.0) frames = std::min(frames, int64_t(std::llround(maxSeconds * FS)));
    clip.samples.resize(size_t(frames) * CHANNELS);
    // frames is at most the length of the song, so a single call fills the whole clip.
    SongStream(Score(index)).Read(clip.samples.data(), int(frames));
    return clip;
}
