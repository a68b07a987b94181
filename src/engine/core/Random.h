#pragma once
// Random sources.
//
// The game draws from one shared source, in the order the game defines, so a
// seeded run replays exactly. Particles and other purely visual effects draw
// from a second source, so adding a spark never shifts a gameplay draw.
// Tests install a scripted source (ScriptedRandom.h) that gives the draws they name.

#include <cstdint>
#include <memory>
#include <random>

namespace eng {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A float uniform in 0..1, both ends included.
    virtual float Value() = 0;
    // An integer uniform in [min, maxExclusive); returns min when the range is empty.
    virtual int Range(int min, int maxExclusive) = 0;
    // A float uniform in [min, max], both ends included.
    virtual float Range(float min, float max) = 0;
};

// A seeded 64-bit Mersenne twister. The draws are mapped from its raw numbers by
// our own arithmetic (no std:: distribution), so the same seed gives the same draws
// with every standard library: a float from the top 24 bits, an integer range by
// Lemire's bounded multiply.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    float Value() override;
    int Range(int min, int maxExclusive) override;
    float Range(float min, float max) override;

private:
    // `raw` mapped into [0, span), span > 0, drawing more raw numbers when needed.
    uint64_t Bounded(uint64_t raw, uint64_t span);

    std::mt19937_64 engine_;
};

// The two sources of the current game (see Context.h).
class Random {
public:
    static RandomSource& Game();
    static RandomSource& Vfx();
    static void SetGame(std::unique_ptr<RandomSource> source);
    static void SetVfx(std::unique_ptr<RandomSource> source);
    // Re-seeds both sources (the visual one with a derived seed).
    static void Seed(uint64_t seed);

    // Shorthands for the game source.
    static float Value() { return Game().Value(); }
    static int Range(int min, int maxExclusive) { return Game().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Game().Range(min, max); }
};

}  // namespace eng
