#include "engine/core/Random.h"

#include "engine/core/Context.h"

namespace eng {

float SeededRandom::Value() {
    // 24 bits of the draw over 2^24 − 1, so that both 0 and 1 can come up.
    uint64_t bits = engine_() >> 40;
    return float(double(bits) / double((1u << 24) - 1));
}

int SeededRandom::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Our own mapping rather than std::uniform_int_distribution, whose algorithm each
    // standard library chooses for itself: the engine's output is fixed by the
    // standard, so a seed then means the same game with every compiler and platform.
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    return int(int64_t(min) + int64_t(Bounded(engine_(), span)));
}

namespace {

// The 128-bit product of a and b as its high and low halves, in plain 64-bit
// arithmetic (no compiler extension, so every target computes the same thing).
void Multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
    const uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
    const uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
    const uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const uint64_t middle = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    low = (middle << 32) | (ll & 0xffffffffu);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

}  // namespace

uint64_t SeededRandom::Bounded(uint64_t raw, uint64_t span) {
    // Lemire's nearly divisionless method: the high half of raw * span is uniform in
    // [0, span) once the few low halves that would favour some results are redrawn.
    uint64_t high, low;
    Multiply(raw, span, high, low);
    if (low < span) {
        const uint64_t threshold = (0 - span) % span;  // 2^64 mod span
        while (low < threshold) Multiply(engine_(), span, high, low);
    }
    return high;
}

float SeededRandom::Range(float min, float max) {
    return min + (max - min) * Value();
}

namespace {
// The two sources of the current game.
struct Sources {
    std::unique_ptr<RandomSource> game = std::make_unique<SeededRandom>(0x5eed);
    std::unique_ptr<RandomSource> vfx = std::make_unique<SeededRandom>(0xf00d);
};
std::unique_ptr<RandomSource>& GameSlot() {
    return Context::Current().Get<Sources>().game;
}
std::unique_ptr<RandomSource>& VfxSlot() {
    return Context::Current().Get<Sources>().vfx;
}
}  // namespace

RandomSource& Random::Game() {
    return *GameSlot();
}
RandomSource& Random::Vfx() {
    return *VfxSlot();
}
void Random::SetGame(std::unique_ptr<RandomSource> source) {
    GameSlot() = std::move(source);
}
void Random::SetVfx(std::unique_ptr<RandomSource> source) {
    VfxSlot() = std::move(source);
}

void Random::Seed(uint64_t seed) {
    SetGame(std::make_unique<SeededRandom>(seed));
    // The multiplication wraps at 64 bits. The two seeds always differ: 0 gives 0 and 1.
    SetVfx(std::make_unique<SeededRandom>(seed * 0x9E3779B97F4A7C15ull + 1));
}

}  // namespace eng
