#include "engine/core/Random.h"

namespace eng {

float SeededRandom::Value() {
    // 24 bits of the draw over 2^24 − 1, so that both 0 and 1 can come up.
    uint64_t bits = engine_() >> 40;
    return float(double(bits) / double((1u << 24) - 1));
}

int SeededRandom::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(engine_);
}

float SeededRandom::Range(float min, float max) { return min + (max - min) * Value(); }

namespace {
std::unique_ptr<RandomSource>& GameSlot() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededRandom>(0x5eed);
    return source;
}
std::unique_ptr<RandomSource>& VfxSlot() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededRandom>(0xf00d);
    return source;
}
}  // namespace

RandomSource& Random::Game() { return *GameSlot(); }
RandomSource& Random::Vfx() { return *VfxSlot(); }
void Random::SetGame(std::unique_ptr<RandomSource> source) { GameSlot() = std::move(source); }
void Random::SetVfx(std::unique_ptr<RandomSource> source) { VfxSlot() = std::move(source); }

void Random::Seed(uint64_t seed) {
    SetGame(std::make_unique<SeededRandom>(seed));
    SetVfx(std::make_unique<SeededRandom>(seed * 0x9E3779B97F4A7C15ull + 1));
}

}  // namespace eng
