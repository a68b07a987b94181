#include "content/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/audio/SongCatalog.h"
#include "content/audio/SynthKit.h"
#include "engine/core/Log.h"

namespace {

using synth::Noise;
using synth::PolyBlep;
using synth::SinCycle;
using synth::SoftClip;

constexpr float FS = float(SoundSynth::SAMPLE_RATE);

// Two-pole state-variable filter (trapezoidal), low-, band- and high-pass outputs.
struct Svf : synth::Svf {
    // cutoffHz clamped below Nyquist.
    void Set(float cutoffHz, float q) {
        const float fc = std::clamp(cutoffHz, 20.0f, FS * 0.45f);
        SetCoefficients(std::tan(3.14159265f * fc / FS), q);
    }
};

// exp(-t / tau) frame by frame: one multiplication per frame instead of an exp call.
struct Decay {
    float value, factor;
    explicit Decay(float tau) : value(1.0f), factor(std::exp(-1.0f / (tau * FS))) {}
    float Next() {
        const float v = value;
        value *= factor;
        return v;
    }
};

// A linear attack over `attack` seconds times an exponential decay, frame by frame.
struct AttackDecay {
    Decay decay;
    float ramp = 0.0f, rampStep;
    AttackDecay(float attack, float tau) : decay(tau), rampStep(1.0f / (attack * FS)) {}
    float Next() {
        const float r = std::min(ramp, 1.0f);
        ramp += rampStep;
        return r * decay.Next();
    }
};

int Frames(float seconds) {
    return int(seconds * FS);
}

// Fades both ends (no click at start or end), normalises the peak to `peak` of full
// scale and converts to 16-bit.
eng::AudioClip Finish(SoundSynth::Effect effect, std::vector<float>& buf, float peak,
                      float tailFade) {
    const int n = int(buf.size());
    const int in = std::min(n, Frames(0.0015f));
    for (int i = 0; i < in; ++i) buf[i] *= float(i) / float(in);
    const int out = std::min(n, std::max(Frames(0.008f), Frames(tailFade)));
    for (int i = 0; i < out; ++i) {
        // Raised-cosine fade over the last `out` frames, exactly 0 at the end.
        const float x = float(i) / float(out);
        buf[n - out + i] *= 0.5f + 0.5f * std::cos(3.14159265f * x);
    }
    float maxAbs = 0.0f;
    for (float v : buf) maxAbs = std::max(maxAbs, std::fabs(v));
    const float gain = maxAbs > 0.0f ? peak / maxAbs : 0.0f;

    eng::AudioClip clip;
    clip.name = SongCatalog::EFFECT_NAMES[size_t(effect)];
    clip.sampleRate = SoundSynth::SAMPLE_RATE;
    clip.channels = 1;
    clip.samples.resize(buf.size());
    for (int i = 0; i < n; ++i) clip.samples[i] = int16_t(std::lrint(buf[i] * gain * 32767.0f));
    return clip;
}

// A deep boom: a sine falling from 120 to 38 Hz, a low-passed noise rumble whose
// cutoff sinks with it, and a short bright crack on top.
std::vector<float> Explosion1() {
    std::vector<float> buf(Frames(1.3f));
    Noise noise(0x51ED2701u);
    Svf rumble, crack;
    crack.Set(3000.0f, 0.7f);
    float phase = 0.0f;
    Decay pitch(0.12f), cutoff(0.16f);
    AttackDecay bodyEnv(0.004f, 0.32f), rumbleEnv(0.006f, 0.42f), crackEnv(0.002f, 0.018f);
    for (size_t i = 0; i < buf.size(); ++i) {
        phase += (38.0f + 82.0f * pitch.Next()) / FS;
        const float body = SinCycle(phase) * bodyEnv.Next();
        const float c = cutoff.Next();
        if ((i & 15) == 0) rumble.Set(140.0f + 2400.0f * c, 0.8f);
        const float n = noise.Next();
        rumble.Process(n);
        crack.Process(n);
        const float rum = rumble.low * rumbleEnv.Next();
        const float cr = crack.high * crackEnv.Next();
        buf[i] = SoftClip(1.3f * (0.9f * body + 1.1f * rum + 0.35f * cr));
    }
    return buf;
}

// A crackling burst: a bright noise blast, then sparse sharp crackles thinning out,
// over a short thump and a mid noise body.
std::vector<float> Explosion2() {
    std::vector<float> buf(Frames(0.95f));
    Noise noise(0xC4AC7E02u);
    Noise sparks(0x0BADF00Du);
    Svf blast, body, grainHp;
    blast.Set(1800.0f, 0.9f);
    body.Set(900.0f, 0.7f);
    grainHp.Set(2500.0f, 0.7f);
    float grain = 0.0f;
    float grainDecay = 0.995f;
    float phase = 0.0f;
    Decay chance(0.32f), pitch(0.05f);
    AttackDecay thumpEnv(0.003f, 0.11f), blastEnv(0.002f, 0.06f), bodyEnv(0.01f, 0.22f);
    for (size_t i = 0; i < buf.size(); ++i) {
        const float t = float(i) / FS;
        const float n = noise.Next();
        blast.Process(n);
        body.Process(n);
        grainHp.Process(n);
        // A new crackle starts with a chance that falls over time.
        if (sparks.Unit() < 0.0035f * chance.Next() + 0.0002f) {
            grain = 0.3f + 0.7f * sparks.Unit();
            grainDecay = 1.0f - 1.0f / (FS * (0.0015f + 0.004f * sparks.Unit()));
        }
        grain *= grainDecay;
        phase += (45.0f + 35.0f * pitch.Next()) / FS;
        const float thump = SinCycle(phase) * thumpEnv.Next();
        const float v = 0.9f * blast.band * blastEnv.Next() + 0.6f * body.low * bodyEnv.Next() +
                        1.2f * grainHp.high * grain * std::min(1.0f, t / 0.02f) + 0.7f * thump;
        buf[i] = SoftClip(1.2f * v);
    }
    return buf;
}

// One soft "pew": a sine with a touch of its octave, its pitch falling quickly,
// and a breath of noise at the start.
std::vector<float> BallShot(int balls) {
    // Ratios of a major chord; each further ball comes in a few milliseconds later,
    // so a double or triple shot sounds fuller and slightly spread, not just louder.
    static constexpr float RATIO[3] = {1.0f, 1.5f, 1.26f};
    const float base = balls == 1 ? 560.0f : balls == 2 ? 470.0f : 400.0f;
    const float length = 0.11f + 0.03f * float(balls - 1);
    std::vector<float> buf(Frames(length));
    Noise noise(0x5407u + uint32_t(balls));
    Svf air;
    air.Set(4500.0f, 0.7f);
    float phase[3] = {0.0f, 0.25f, 0.5f};
    const float tau = 0.035f + 0.006f * float(balls);
    Decay pitch[3] = {Decay(0.022f), Decay(0.022f), Decay(0.022f)};
    AttackDecay env[3] = {{0.003f, tau}, {0.003f, tau}, {0.003f, tau}};
    AttackDecay airEnv(0.002f, 0.008f);
    const int stagger = Frames(0.014f);
    for (size_t i = 0; i < buf.size(); ++i) {
        float v = 0.0f;
        for (int b = 0; b < balls; ++b) {
            if (int(i) < stagger * b) continue;
            const float f = (base + 950.0f * pitch[b].Next()) * RATIO[b];
            phase[b] += f / FS;
            const float s = SinCycle(phase[b]) + 0.3f * SinCycle(2.0f * phase[b]);
            v += s * env[b].Next();
        }
        air.Process(noise.Next());
        v += 0.25f * air.low * airEnv.Next();
        buf[i] = v;
    }
    return buf;
}

// A sustained beam: three band-limited saws (root, fifth, octave, slightly detuned)
// gliding upwards, through a low-pass that wobbles at 9 Hz, over a thin high whine.
std::vector<float> LaserBeam() {
    const float length = 0.7f;
    std::vector<float> buf(Frames(length));
    static constexpr float RATIO[3] = {1.0f, 1.503f, 2.006f};
    float phase[3] = {0.0f, 0.33f, 0.66f};
    float whine = 0.0f;
    Svf lp;
    for (size_t i = 0; i < buf.size(); ++i) {
        const float t = float(i) / FS;
        const float f0 = 100.0f + 45.0f * (t / length);
        float saw = 0.0f;
        for (int v = 0; v < 3; ++v) {
            const float dt = f0 * RATIO[v] / FS;
            phase[v] += dt;
            if (phase[v] >= 1.0f) phase[v] -= 1.0f;
            saw += (2.0f * phase[v] - 1.0f - PolyBlep(phase[v], dt)) * (v == 0 ? 1.0f : 0.6f);
        }
        if ((i & 15) == 0) lp.Set(1500.0f + 1100.0f * SinCycle(9.0f * t), 1.4f);
        lp.Process(saw);
        whine += 1320.0f * (1.0f + 0.1f * t) / FS;
        const float attack = std::min(1.0f, t / 0.025f);
        const float release = std::min(1.0f, (length - t) / 0.15f);
        buf[i] = (lp.low + 0.08f * SinCycle(whine)) * attack * release;
    }
    return buf;
}

// A short zap: a band-limited square diving from 1.9 kHz, filtered brighter at the
// start, and one quieter repeat 60 ms later.
std::vector<float> LaserPulse() {
    std::vector<float> buf(Frames(0.22f));
    const int repeat = Frames(0.06f);
    std::vector<float> dry(buf.size());
    float phase = 0.0f;
    Svf lp;
    Decay pitch(0.03f), cutoff(0.04f);
    AttackDecay env(0.002f, 0.045f);
    for (size_t i = 0; i < dry.size(); ++i) {
        const float dt = (320.0f + 1600.0f * pitch.Next()) / FS;
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        float half = phase + 0.5f;
        if (half >= 1.0f) half -= 1.0f;
        float sq = phase < 0.5f ? 1.0f : -1.0f;
        sq += PolyBlep(phase, dt);
        sq -= PolyBlep(half, dt);
        const float c = cutoff.Next();
        if ((i & 15) == 0) lp.Set(900.0f + 5000.0f * c, 1.0f);
        lp.Process(sq);
        dry[i] = lp.low * env.Next();
    }
    for (size_t i = 0; i < buf.size(); ++i) {
        buf[i] = dry[i] + (int(i) >= repeat ? 0.35f * dry[i - size_t(repeat)] : 0.0f);
    }
    return buf;
}

// A rocket leaving the ship: an ignition thump, then a noise whoosh whose band rises
// from 400 Hz to 3.5 kHz, with a faint rising tone inside.
std::vector<float> RocketLaunch() {
    const float length = 0.9f;
    std::vector<float> buf(Frames(length));
    Noise noise(0x70C4E7u);
    Svf band;
    float thumpPhase = 0.0f;
    float tonePhase = 0.0f;
    Decay swell(0.04f), fade(0.5f), pitch(0.03f);
    AttackDecay thumpEnv(0.003f, 0.07f);
    for (size_t i = 0; i < buf.size(); ++i) {
        const float rise = float(i) / FS / length;
        if ((i & 15) == 0) band.Set(400.0f * std::exp2(3.13f * rise), 3.0f);  // to 3.5 kHz
        band.Process(noise.Next());
        const float whooshEnv = (1.0f - swell.Next()) * fade.Next();
        thumpPhase += (50.0f + 50.0f * pitch.Next()) / FS;
        tonePhase += (300.0f + 700.0f * rise) / FS;
        buf[i] = 1.5f * band.band * whooshEnv + 0.8f * SinCycle(thumpPhase) * thumpEnv.Next() +
                 0.06f * SinCycle(tonePhase) * whooshEnv;
    }
    return buf;
}

}  // namespace

eng::AudioClip SoundSynth::Make(Effect effect) {
    std::vector<float> buf;
    // Peaks: explosions near the limit, shots well below it because they repeat.
    switch (effect) {
        case Effect::Explosion1:
            buf = Explosion1();
            return Finish(effect, buf, 0.85f, 0.25f);
        case Effect::Explosion2:
            buf = Explosion2();
            return Finish(effect, buf, 0.82f, 0.2f);
        case Effect::SingleShot:
            buf = BallShot(1);
            return Finish(effect, buf, 0.5f, 0.03f);
        case Effect::DoubleShot:
            buf = BallShot(2);
            return Finish(effect, buf, 0.55f, 0.03f);
        case Effect::TripleShot:
            buf = BallShot(3);
            return Finish(effect, buf, 0.58f, 0.03f);
        case Effect::LaserBeam:
            buf = LaserBeam();
            return Finish(effect, buf, 0.5f, 0.02f);
        case Effect::LaserPulse:
            buf = LaserPulse();
            return Finish(effect, buf, 0.5f, 0.04f);
        case Effect::RocketLaunch:
            buf = RocketLaunch();
            return Finish(effect, buf, 0.7f, 0.15f);
    }
    eng::Log::Warn("SoundSynth: unknown effect " + std::to_string(int(effect)) +
                   ", giving a silent clip");
    eng::AudioClip silent;
    silent.name = "silence";
    silent.sampleRate = SAMPLE_RATE;
    return silent;
}

std::vector<eng::AudioClip> SoundSynth::MakeAll() {
    std::vector<eng::AudioClip> clips;
    clips.reserve(EFFECT_COUNT);
    for (int i = 0; i < EFFECT_COUNT; ++i) clips.push_back(Make(Effect(i)));
    return clips;
}
