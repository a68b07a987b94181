#pragma once
// Signal helpers shared by the sound effects and the songs: deterministic noise, a fast
// sine, the band-limiting correction for saw and square waves, and soft saturation.
// Everything is inline and free of state outside its arguments, so the synthesis loops
// stay fast and can run on several threads.

#include <cmath>
#include <cstdint>

namespace synth {

// Deterministic white noise; each voice seeds its own, so nothing depends on the order
// in which sounds are made.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    // Uniform in -1..1.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(int32_t(state)) * (1.0f / 2147483648.0f);
    }
    // Uniform in 0..1.
    float Unit() { return 0.5f * (Next() + 1.0f); }
};

// sin(2π p) for a phase p in cycles (|p| < 2^31); a refined parabola, error below 0.1 %.
inline float SinCycle(float p) {
    // Fractional part without floorf, which is a library call on plain x86-64.
    float whole = float(int32_t(p));
    if (whole > p) whole -= 1.0f;
    const float x = p - whole - 0.5f;
    float y = 8.0f * x - 16.0f * x * std::fabs(x);
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

// The correction that removes the aliasing step of a naive saw or square at a wrap.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Smooth saturation: a rational tanh, exactly ±1 from |x| = 3 on.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Two-pole state-variable filter (trapezoidal integration): low-, band- and high-pass
// outputs of one input. The caller turns its cutoff into g = tan(π · cutoff / rate) with
// the precision it needs and passes it to SetCoefficients.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float a1 = 0, a2 = 0, a3 = 0, k = 1;
    float low = 0, band = 0, high = 0;

    // q from 0.5 (soft) upwards (resonant).
    void SetCoefficients(float g, float q) {
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void Process(float v0) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = v0 - k * v1 - v2;
    }
};

}  // namespace synth
